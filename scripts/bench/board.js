// The online board's figures: runs checked per second on one core and with the pool on every
// core; with 1,000,000 entries on one board, the top ten and one player's rank with its
// neighbours (median and 99th percentile, through HTTP, and the rank query alone); and mixed
// submissions and reads under load from autocannon (20 % submissions), its throughput and 99th
// percentile, with no error allowed. It uses a throw-away PostgreSQL cluster under build/.
import crypto from 'node:crypto';
import '../../server/no-canvas.js';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import autocannon from 'autocannon';
import { TrialRun } from '../../web/js/trial.js';
import { seededRandom } from '../../web/js/levels.js';
import { runOfTrial, replayRun } from '../../web/js/runs.js';
import { makePool } from '../../server/pool.js';
import { Cluster } from '../../server/cluster.js';
import { openDb } from '../../server/db.js';
import { migrate } from '../../server/migrate.js';
import { buildApp, rankOf } from '../../server/app.js';

/** The bench's players' tokens: a fresh secret for each run, so no token is written down anywhere. */
const TOKEN_PREFIX = crypto.randomBytes(12).toString('hex') + '-';
/** @param {number} n */
const benchToken = (n) => TOKEN_PREFIX + String(n).padStart(20, '0');

const CORES = os.availableParallelism?.() ?? os.cpus().length;
const ENTRIES = Number(process.env.ENTRIES ?? 1_000_000);
const LOAD_RUNS = Number(process.env.LOAD_RUNS ?? 1500);
const ROOT = path.resolve(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), '..', '..');

const pct = (/** @type {number[]} */ xs, /** @type {number} */ p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};

/**
 * A run driven by the autopilot at a person's pace, made different from others by its seed:
 * it decides again after four to nine steps, drawn from the seed's own generator, and taps
 * nitro now and then.
 * @param {number} track @param {number} car @param {number} seed
 */
function personRun(track, car, seed) {
  const trial = new TrialRun(track, car);
  const R = seededRandom(seed + 1);
  let held = null;
  let wait = 0;
  while (!trial.finished) {
    if (wait-- <= 0) {
      held = { ...trial.race.autopilot(trial.race.car0) };
      held.nitro = R() < 0.05 && trial.race.nitro > 0.3;
      wait = 4 + Math.floor(R() * 6);
    }
    trial.step(/** @type {any} */ (held));
  }
  return { run: runOfTrial(trial), lap: trial.bestOfRun };
}

console.log(`machine: ${CORES} cores (${os.cpus()[0]?.model ?? 'unknown'}), Node ${process.version}`);

// ---- runs checked per second ----------------------------------------------------------------

const sample = [];
for (let i = 0; i < 12; i++) sample.push(personRun(i % 6, i % 3, i));
const tracks = new Map();
for (const s of sample) replayRun(s.run, { tracks }); // warm: tracks built, code compiled
let t0 = performance.now();
let n = 0;
while (performance.now() - t0 < 3000) {
  const r = replayRun(sample[n % sample.length].run, { tracks });
  if (!r.ok) throw new Error('a sample run did not replay');
  n++;
}
const oneCore = (n * 1000) / (performance.now() - t0);
console.log(`runs checked, one core:        ${oneCore.toFixed(0)} whole runs/s (${(1000 / oneCore).toFixed(2)} ms a run; 3 laps and the countdown, about 7,000 steps)`);

const pool = makePool(CORES);
await Promise.all(Array.from({ length: CORES * 4 }, (_, i) => pool.run({ run: sample[i % sample.length].run })));
t0 = performance.now();
const TASKS = Math.max(2000, Math.round(oneCore * CORES * 3));
let next = 0;
await Promise.all(Array.from({ length: CORES * 4 }, async () => {
  while (next < TASKS) {
    const i = next++;
    const r = await pool.run({ run: sample[i % sample.length].run });
    if (!r.ok) throw new Error('a sample run did not replay in the pool');
  }
}));
const all = (TASKS * 1000) / (performance.now() - t0);
console.log(`runs checked, pool of ${CORES}:     ${all.toFixed(0)} whole runs/s (${(all / CORES).toFixed(0)} per core)`);

// ---- a board of a million ---------------------------------------------------------------------

const dir = path.join(ROOT, 'build', 'bench-pg');
fs.rmSync(dir, { recursive: true, force: true });
const cluster = new Cluster(dir);
await cluster.init({ throwaway: true });
await cluster.start({ throwaway: true });
let app = null;
try {
  const admin = openDb(cluster.url('postgres'), { max: 1 });
  await admin.unsafe('CREATE DATABASE bench');
  await admin.end();
  const sql = openDb(cluster.url('bench'), { max: 20 });
  await migrate(sql);

  t0 = performance.now();
  const [board] = await sql`INSERT INTO boards (key, kind, track) VALUES ('track:0', 'track', '0') RETURNING id`;
  // A million players, each with one best lap; the counts are made in one pass, as the
  // trigger would have made them one row at a time.
  await sql`INSERT INTO players (token_hash, name)
    SELECT sha256((${TOKEN_PREFIX}::text || lpad(g::text, 20, '0'))::bytea), 'Driver ' || g FROM generate_series(1, ${ENTRIES}) g`;
  await sql`ALTER TABLE entries DISABLE TRIGGER entries_count`;
  await sql`INSERT INTO entries (board_id, player_id, lap, car, laps, run, code, lap_hash, state, best)
    SELECT ${board.id}, p.id, 1700 + (hashint4(p.id::int) & 2147483647) % 2400, p.id % 3, ARRAY[1], '{}', 'KD1-bench',
           sha256(('bench-lap-' || p.id)::bytea), 'ranked', true
    FROM players p`;
  await sql`ALTER TABLE entries ENABLE TRIGGER entries_count`;
  await sql`INSERT INTO board_laps (board_id, lap, n) SELECT board_id, lap, count(*) FROM entries WHERE best GROUP BY 1, 2`;
  await sql`VACUUM ANALYZE entries`;
  await sql`VACUUM ANALYZE board_laps`;
  const [laps] = await sql`SELECT count(*)::int AS n FROM board_laps`;
  const [size] = await sql`SELECT pg_size_pretty(pg_total_relation_size('entries')) AS s`;
  console.log(`board of ${ENTRIES.toLocaleString('en')} entries filled in ${((performance.now() - t0) / 1000).toFixed(1)} s (entries ${size.s}, ${laps.n} distinct lap times)`);

  const big = { submitIp: { max: 1e9, window: 60_000 }, submitPlayer: { max: 1e9, window: 60_000 }, readIp: { max: 1e9, window: 60_000 }, readPlayer: { max: 1e9, window: 60_000 }, nameIp: { max: 1e9, window: 60_000 } };
  app = await buildApp({ sql, pool, limits: big, webRoot: null });
  await app.listen({ host: '127.0.0.1', port: 0 });
  const base = `http://127.0.0.1:${/** @type {any} */ (app.server.address()).port}/`;

  /** @param {string} p @param {Record<string, string>} [headers] */
  const timed = async (p, headers = {}) => {
    const a = performance.now();
    const res = await fetch(base + p, { headers });
    if (res.status !== 200) throw new Error(`${p}: ${res.status}`);
    await res.json();
    return performance.now() - a;
  };
  for (let i = 0; i < 50; i++) await timed('api/boards/top?board=track:0');
  const topMs = [];
  for (let i = 0; i < 500; i++) topMs.push(await timed('api/boards/top?board=track:0'));
  const aroundMs = [];
  const rankMs = [];
  for (let i = 0; i < 500; i++) {
    const who = 1 + ((i * 7919) % ENTRIES);
    aroundMs.push(await timed('api/boards/around?board=track:0', { authorization: 'Bearer ' + benchToken(who) }));
    const [e] = await sql`SELECT id, lap FROM entries WHERE player_id = ${who}`;
    const a = performance.now();
    await rankOf(sql, board.id, e.lap, e.id);
    rankMs.push(performance.now() - a);
  }
  console.log(`top 10 (HTTP):                 median ${pct(topMs, 50).toFixed(2)} ms, p99 ${pct(topMs, 99).toFixed(2)} ms`);
  console.log(`rank and neighbours (HTTP):    median ${pct(aroundMs, 50).toFixed(2)} ms, p99 ${pct(aroundMs, 99).toFixed(2)} ms (${aroundMs.length} players from all over the board)`);
  console.log(`the rank query alone:          median ${pct(rankMs, 50).toFixed(2)} ms, p99 ${pct(rankMs, 99).toFixed(2)} ms`);

  // ---- mixed load ---------------------------------------------------------------------------

  t0 = performance.now();
  // Runs of distinct best laps only: the board takes a lap once.
  const bodies = [];
  const seenLaps = new Set();
  for (let i = 0; bodies.length < LOAD_RUNS; i++) {
    const r = personRun(i % 6, Math.floor(i / 6) % 3, 100 + i);
    const code = /** @type {any} */ (replayRun(r.run, { tracks })).code;
    if (seenLaps.has(code)) continue;
    seenLaps.add(code);
    bodies.push(JSON.stringify({ run: r.run, lap: r.lap }));
  }
  console.log(`load: ${LOAD_RUNS} runs of distinct laps driven for it in ${((performance.now() - t0) / 1000).toFixed(1)} s`);
  let sent = 0;
  const auth = { authorization: 'Bearer ' + benchToken(1), 'content-type': 'application/json' };
  const result = await autocannon({
    url: base,
    connections: 32,
    // A few runs to spare: connections do not all reach their submission at the same pace.
    amount: (LOAD_RUNS - 100) * 5,
    requests: [
      {
        method: 'POST', path: '/api/runs', headers: { 'content-type': 'application/json' },
        setupRequest: (req) => ({ ...req, body: bodies[sent++ % bodies.length] }),
      },
      { method: 'GET', path: '/api/boards/top?board=track:0' },
      { method: 'GET', path: '/api/boards/around?board=track:0', headers: auth },
      { method: 'GET', path: '/api/boards/page?board=track:0&after=2400.500000&size=20' },
      { method: 'GET', path: '/api/boards/top?board=track:3' },
    ],
  });
  const errors = result.errors + result.timeouts + result.non2xx;
  console.log(`load (autocannon, 32 connections, 20 % submissions): ${result.requests.average.toFixed(0)} requests/s, ` +
    `p99 ${result.latency.p99} ms, median ${result.latency.p50} ms, ${result.requests.total} requests, ` +
    `errors ${result.errors}, timeouts ${result.timeouts}, non-2xx ${result.non2xx}`);
  const [took] = await sql`SELECT count(*)::int AS n, count(*) FILTER (WHERE state = 'ranked')::int AS ranked FROM entries WHERE player_id > ${ENTRIES} OR board_id <> ${board.id}`;
  console.log(`load: ${took.n} submissions taken (${took.ranked} ranked, the rest held for review)`);
  if (errors) process.exitCode = 1;
  await app.close();
  app = null;
  await sql.end();
} finally {
  if (app) await app.close();
  await pool.destroy();
  await cluster.stop();
  fs.rmSync(dir, { recursive: true, force: true });
}
