// The board against a real PostgreSQL of its own: the schema from empty, runs driven by the
// game's own driver submitted, replayed and ranked, every refusal with its reason and nothing
// stored, the same inputs twice, the day's board at midnight by a clock the test sets, tokens
// kept only as hashes, the limits across two copies, the reads, and the moderator's tool.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { throwawayCluster, startBoard, drivenRun, request, ROOT } from './helpers.js';
import { makePool } from '../../server/pool.js';
import { openDb } from '../../server/db.js';
import { migrate, migrationFiles } from '../../server/migrate.js';
import { decodeChallenge } from '../../web/js/codes.js';
import { replayLap } from '../../web/js/ghost-car.js';
import { dayRecipe, makeRecipe } from '../../web/js/generate.js';
import { boardKey, RUN_INPUT_CAP } from '../../web/js/runs.js';
import { BODY_LIMIT, DAY_GRACE_S } from '../../server/app.js';

const run = promisify(execFile);

/** @type {Awaited<ReturnType<typeof throwawayCluster>>} */
let pg;
/** @type {any} */
let pool;
before(async () => {
  pg = await throwawayCluster('board');
  pool = makePool(2);
});
after(async () => {
  await pool?.destroy();
  await pg?.stop();
});

/** Rows of the tables a refused run must leave alone. @param {any} sql */
async function stored(sql) {
  const [r] = await sql`SELECT (SELECT count(*) FROM players)::int AS players, (SELECT count(*) FROM entries)::int AS entries,
    (SELECT count(*) FROM boards)::int AS boards`;
  return r;
}

describe('the schema', () => {
  test('every migration applies once from an empty database, in order, and again applies nothing', async () => {
    const sql = openDb(await pg.database(), { max: 1 });
    try {
      const files = migrationFiles();
      assert.deepEqual(await migrate(sql), files.map((f) => f.name));
      assert.deepEqual(await migrate(sql), []);
      const noted = await sql`SELECT version FROM schema_migrations ORDER BY version`;
      assert.deepEqual(noted.map((r) => r.version), files.map((f) => f.version));
      const tables = await sql`SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1`;
      assert.deepEqual(tables.map((t) => t.tablename), ['board_laps', 'boards', 'entries', 'players', 'rate_hits', 'schema_migrations']);
    } finally {
      await sql.end();
    }
  });
});

describe('a run driven by the game', () => {
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  before(async () => {
    b = await startBoard(await pg.database(), { pool });
  });
  after(() => b.close());

  test('is replayed, ranked, and its entry races as a ghost of the lap the server measured', async () => {
    const d = drivenRun(0, 1);
    assert.equal(d.laps.length, 3);
    const res = await request(b.base, 'POST', 'api/runs', { body: { run: d.run, lap: d.best, name: 'Kel Vo' } });
    assert.equal(res.status, 201, res.text);
    assert.equal(res.json.state, 'ranked');
    assert.equal(res.json.board, 'track:0');
    assert.deepEqual(res.json.laps, d.laps);
    assert.equal(res.json.entry.rank, 1);
    assert.equal(res.json.entry.lap, d.best);
    assert.equal(res.json.player.name, 'Kel Vo');
    assert.match(res.json.token, /^[A-Za-z0-9_-]{43}$/);
    assert.equal(res.headers.get('set-cookie'), null);

    const top = await request(b.base, 'GET', 'api/boards/top?board=track:0');
    assert.equal(top.status, 200);
    assert.deepEqual(top.json.rows.map((r) => [r.rank, r.name, r.lap, r.car]), [[1, 'Kel Vo', d.best, 1]]);
    assert.match(top.json.rows[0].date, /^\d{4}-\d\d-\d\d$/);

    const code = await request(b.base, 'GET', top.json.rows[0].ghost.replace(/^\//, ''));
    assert.equal(code.status, 200);
    const read = decodeChallenge(code.json.code);
    assert.ok(read.ok);
    const ghost = /** @type {any} */ (read).ghost;
    assert.equal(ghost.steps, d.best);
    assert.equal(ghost.car, 1);
    // The ghost drives its lap to the line in exactly the steps ranked.
    assert.equal(replayLap(ghost).crossed, d.best);

    // The same player's faster lap on another car replaces their row; a slower one does not.
    const token = res.json.token;
    const again = drivenRun(0, 2, { hold: 5 });
    const res2 = await request(b.base, 'POST', 'api/runs', { body: { run: again.run, lap: again.best }, token });
    assert.equal(res2.status, 201, res2.text);
    assert.equal(res2.json.player.id, res.json.player.id);
    assert.equal(res2.json.token, undefined, 'a known player gets no new token');
    const rows = (await request(b.base, 'GET', 'api/boards/top?board=track:0')).json.rows;
    assert.equal(rows.length, 1);
    assert.equal(rows[0].lap, Math.min(d.best, again.best));
  });

  test('a made track has a board of its own, by its recipe', async () => {
    const recipe = makeRecipe('gravel', { theme: 'canyon', length: 'short' });
    const d = drivenRun(recipe, 0);
    const res = await request(b.base, 'POST', 'api/runs', { body: { run: d.run, lap: d.best } });
    assert.equal(res.status, 201, res.text);
    assert.equal(res.json.board, boardKey(recipe));
    const top = await request(b.base, 'GET', 'api/boards/top?' + new URLSearchParams({ board: boardKey(recipe) }));
    assert.deepEqual(top.json.rows.map((r) => r.lap), [d.best]);
    assert.match(top.json.rows[0].name, /^Driver \d+$/, 'a player who chose no name has a neutral one');
  });
});

describe('refusals', () => {
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  /** @type {ReturnType<typeof drivenRun>} */
  let good;
  before(async () => {
    b = await startBoard(await pg.database(), { pool });
    good = drivenRun(1, 0);
  });
  after(() => b.close());

  const cases = [
    {
      name: 'a replay that does not reach the lap claimed', status: 422, error: 'not-reproduced', message: /replayed this run and its best lap is 0:\d\d\.\d\d, not the 0:\d\d\.\d\d sent/,
      body: () => ({ run: good.run, lap: good.best - 1 }),
    },
    { name: 'an unknown version of the game', status: 400, error: 'version', message: /another version of the game/, body: () => ({ run: { ...good.run, game: 99 }, lap: good.best }) },
    { name: 'an unknown version of the record', status: 400, error: 'version', message: /another version/, body: () => ({ run: { ...good.run, v: 2 }, lap: good.best }) },
    { name: 'an input over the cap', status: 400, error: 'too-long', message: /too long/, body: () => ({ run: { ...good.run, input: 'A'.repeat(RUN_INPUT_CAP + 1) }, lap: good.best }) },
    { name: 'more steps than three laps can take', status: 400, error: 'too-long', message: /too long/, body: () => ({ run: { ...good.run, input: 'B__f'.repeat(4) }, lap: good.best }) },
    { name: 'a body over the limit', status: 413, error: 'too-long', message: /too long/, raw: () => JSON.stringify({ run: { ...good.run, input: 'A'.repeat(BODY_LIMIT) }, lap: 1 }) },
    { name: 'input that is no packing', status: 400, error: 'damaged', message: /damaged/, body: () => ({ run: { ...good.run, input: good.run.input.slice(0, -1) + '!' }, lap: good.best }) },
    { name: 'a track that does not exist', status: 400, error: 'damaged', message: /damaged/, body: () => ({ run: { ...good.run, track: 6 }, lap: good.best }) },
    { name: 'a field of the wrong type', status: 400, error: 'damaged', message: /damaged/, body: () => ({ run: { ...good.run, car: '0' }, lap: good.best }) },
    { name: 'a field the record has not', status: 400, error: 'damaged', message: /damaged/, body: () => ({ run: { ...good.run, laps: [1] }, lap: good.best }) },
    { name: 'a body that is not JSON', status: 400, error: 'damaged', message: /not JSON/, raw: () => '{"run": <script>' },
    { name: 'a run with no finished lap', status: 422, error: 'no-lap', message: /no finished lap/, body: () => ({ run: drivenRun(1, 0, { steps: 600 }).run, lap: 1 }) },
    { name: 'a run that claims a day whose track it is not on', status: 400, error: 'damaged', message: /damaged/, body: () => ({ run: { ...good.run, day: '2025-01-04' }, lap: good.best }) },
    { name: 'a rude name', status: 400, error: 'name', message: /not allowed/, body: () => ({ run: good.run, lap: good.best, name: 'sh1t head' }) },
    { name: 'a name that is markup', status: 400, error: 'name', message: /3 to 16 letters/, body: () => ({ run: good.run, lap: good.best, name: '<b>Kel</b>' }) },
  ];
  for (const c of cases) {
    test(`${c.name}: ${c.status} ${c.error}, and nothing stored`, async () => {
      const before = await stored(b.sql);
      const res = await request(b.base, 'POST', 'api/runs', c.raw ? { raw: c.raw() } : { body: c.body() });
      assert.equal(res.status, c.status, res.text);
      assert.equal(res.json.error, c.error);
      assert.match(res.json.message, c.message);
      assert.match(res.headers.get('content-type') ?? '', /^application\/json/);
      assert.ok(!res.text.includes('<script>') && !res.text.includes('<b>'), 'nothing sent is echoed back');
      assert.deepEqual(await stored(b.sql), before);
    });
  }

  test('the same inputs twice: the second is told which entry it repeats, not whose', async () => {
    const first = await request(b.base, 'POST', 'api/runs', { body: { run: good.run, lap: good.best, name: 'Rosa Rapid' } });
    assert.equal(first.status, 201, first.text);
    const before = await stored(b.sql);
    for (const token of [undefined, first.json.token]) {
      const second = await request(b.base, 'POST', 'api/runs', { body: { run: good.run, lap: good.best, name: 'Copy Cat' }, token });
      assert.equal(second.status, 409);
      assert.equal(second.json.error, 'repeat');
      assert.equal(second.json.message, `This run repeats entry ${first.json.entry.id} on the board track:1, ranked 1: the same inputs are taken once.`);
      assert.ok(!second.text.includes('Rosa'));
    }
    // Steps sent past the finish are not driven: they do not make the same run another.
    const padded = { ...good.run, input: good.run.input + 'BA' };
    const third = await request(b.base, 'POST', 'api/runs', { body: { run: padded, lap: good.best } });
    assert.equal(third.status, 409);
    assert.deepEqual(await stored(b.sql), before);
  });

  test('a token the board does not know is refused; a token is never taken from the address', async () => {
    const before = await stored(b.sql);
    const res = await request(b.base, 'POST', 'api/runs', { body: { run: good.run, lap: good.best }, token: 'x'.repeat(43) });
    assert.equal(res.status, 401);
    assert.equal(res.json.error, 'token');
    const inAddress = await request(b.base, 'GET', 'api/boards/around?board=track:1&token=' + 'x'.repeat(43));
    assert.equal(inAddress.status, 400);
    assert.deepEqual(await stored(b.sql), before);
  });
});

describe('the day\'s board', () => {
  const DAY = '2031-05-06';
  const midnight = Date.parse('2031-05-07T00:00:00Z');
  let clock = 0;
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  before(async () => {
    b = await startBoard(await pg.database(), { pool, now: () => clock });
  });
  after(() => b.close());

  test('takes the day\'s runs on that day, and after midnight only those started before it', async () => {
    const recipe = dayRecipe(DAY);
    const runs = [5, 6, 7, 8].map((hold) => drivenRun(recipe, 0, { hold, day: DAY }));
    const seconds = runs[0].run.input && runs[0].trial.allSteps / 60;
    const send = async (/** @type {number} */ at, /** @type {any} */ d) => {
      clock = at;
      return request(b.base, 'POST', 'api/runs', { body: { run: d.run, lap: d.best } });
    };
    const before = await send(Date.parse('2031-05-05T23:59:00Z'), runs[0]);
    assert.equal(before.status, 400);
    assert.equal(before.json.error, 'day');
    assert.match(before.json.message, /not open yet/);

    const on = await send(midnight - 60_000, runs[0]);
    assert.equal(on.status, 201, on.text);
    assert.equal(on.json.board, 'day:' + DAY);

    // Just after midnight: a run that started before it still goes on.
    const late = await send(midnight + 30_000, runs[1]);
    assert.equal(late.status, 201, late.text);
    const edge = await send(midnight + (seconds + DAY_GRACE_S - 5) * 1000, runs[2]);
    assert.equal(edge.status, 201, edge.text);

    const n = await stored(b.sql);
    const closed = await send(midnight + (seconds + DAY_GRACE_S + 60) * 1000, runs[3]);
    assert.equal(closed.status, 400);
    assert.equal(closed.json.error, 'day');
    assert.match(closed.json.message, /closed at midnight/);
    assert.deepEqual(await stored(b.sql), n);

    const top = await request(b.base, 'GET', 'api/boards/top?board=day:' + DAY);
    assert.equal(top.json.rows.length, 3);
  });
});

describe('players and their tokens', () => {
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  before(async () => {
    b = await startBoard(await pg.database(), { pool });
  });
  after(() => b.close());

  test('only the token\'s hash is stored; the token alone names the player', async () => {
    const reg = await request(b.base, 'POST', 'api/players', { body: { name: 'Lulu  Looper ' } });
    assert.equal(reg.status, 201, reg.text);
    assert.equal(reg.json.player.name, 'Lulu Looper');
    const token = reg.json.token;
    const [row] = await b.sql`SELECT token_hash, name FROM players WHERE id = ${reg.json.player.id}`;
    assert.deepEqual(Buffer.from(row.token_hash), crypto.createHash('sha256').update(token).digest());
    // Nowhere in the database is the token itself.
    const dump = await b.sql`SELECT string_agg(t::text, '|') AS all FROM (SELECT p::text AS t FROM players p UNION ALL SELECT e::text FROM entries e) x`;
    assert.ok(!(dump[0].all ?? '').includes(token));
    assert.ok(!(dump[0].all ?? '').includes(Buffer.from(token).toString('hex')));

    const renamed = await request(b.base, 'PATCH', 'api/players/me', { body: { name: 'Lulu_2' }, token });
    assert.equal(renamed.status, 200, renamed.text);
    assert.equal(renamed.json.player.name, 'Lulu_2');
    const nobody = await request(b.base, 'PATCH', 'api/players/me', { body: { name: 'Lulu_3' } });
    assert.equal(nobody.status, 401);
  });
});

describe('the limits', () => {
  test('per address and per player, across two copies of the service, each with "try again in N s"', async () => {
    const url = await pg.database();
    const limits = { submitIp: { max: 3, window: 60_000 }, submitPlayer: { max: 2, window: 60_000 }, readIp: { max: 4, window: 60_000 } };
    const one = await startBoard(url, { pool, limits, trustProxy: true });
    const two = await startBoard(url, { pool, limits, trustProxy: true });
    try {
      // Reads from one address: four between the two copies, then the fifth is refused.
      const from = { 'x-forwarded-for': '203.0.113.7' };
      const reads = [];
      for (const base of [one.base, two.base, one.base, two.base, one.base]) {
        reads.push(await request(base, 'GET', 'api/boards/top?board=track:2', { headers: from }));
      }
      assert.deepEqual(reads.map((r) => r.status), [200, 200, 200, 200, 429]);
      const limited = reads[4];
      assert.equal(limited.json.error, 'limit');
      assert.match(limited.json.message, /^Too many requests: try again in \d+ s\.$/);
      assert.ok(limited.json.retryAfter > 50 && limited.json.retryAfter <= 60);
      assert.equal(limited.headers.get('retry-after'), String(limited.json.retryAfter));
      // Another address still reads.
      assert.equal((await request(two.base, 'GET', 'api/boards/top?board=track:2', { headers: { 'x-forwarded-for': '203.0.113.8' } })).status, 200);

      // A player's submissions with their token are counted whatever address they come from.
      const runs = [4, 5, 6, 7].map((hold) => drivenRun(2, 0, { hold }));
      const first = await request(one.base, 'POST', 'api/runs', { body: { run: runs[0].run, lap: runs[0].best }, headers: { 'x-forwarded-for': '198.51.100.1' } });
      assert.equal(first.status, 201, first.text);
      const token = first.json.token;
      const second = await request(two.base, 'POST', 'api/runs', { body: { run: runs[1].run, lap: runs[1].best }, token, headers: { 'x-forwarded-for': '198.51.100.2' } });
      assert.equal(second.status, 201, second.text);
      const third = await request(one.base, 'POST', 'api/runs', { body: { run: runs[2].run, lap: runs[2].best }, token, headers: { 'x-forwarded-for': '198.51.100.3' } });
      assert.equal(third.status, 201, third.text);
      const fourth = await request(two.base, 'POST', 'api/runs', { body: { run: runs[3].run, lap: runs[3].best }, token, headers: { 'x-forwarded-for': '198.51.100.4' } });
      assert.equal(fourth.status, 429);
      assert.match(fourth.json.message, /try again in \d+ s/);
      const [n] = await one.sql`SELECT count(*)::int AS n FROM entries`;
      assert.equal(n.n, 3);
    } finally {
      await one.close();
      await two.close();
    }
  });
});

describe('reading a board', () => {
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  /** @type {{ id: number, token: string, lap: number }[]} */
  const players = [];
  before(async () => {
    b = await startBoard(await pg.database(), { pool, limits: { nameIp: { max: 100, window: 60_000 } } });
    // Twenty-five players on track 3, with ties, put straight into the tables: the reads are
    // about order and rank, not replays.
    const [board] = await b.sql`INSERT INTO boards (key, kind, track) VALUES ('track:3', 'track', '3') RETURNING id`;
    for (let i = 0; i < 25; i++) {
      const reg = await request(b.base, 'POST', 'api/players', { body: { name: `Racer ${i}` }, headers: {} });
      const lap = 2000 + Math.floor(i / 3) * 7; // three of each lap time
      for (const extra of [40, 0]) {
        await b.sql`INSERT INTO entries (board_id, player_id, lap, car, laps, run, code, lap_hash, state)
          VALUES (${board.id}, ${reg.json.player.id}, ${lap + extra}, 0, ${[lap + extra]}, '{}', 'KD1-x', ${crypto.randomBytes(32)}, 'ranked')`;
        await b.sql`SELECT refresh_best(${board.id}, ${reg.json.player.id})`;
      }
      players.push({ id: reg.json.player.id, token: reg.json.token, lap });
    }
  });
  after(() => b.close());

  test('the top ten, in order of lap and then of arrival, one row per player', async () => {
    const top = await request(b.base, 'GET', 'api/boards/top?board=track:3');
    assert.deepEqual(top.json.rows.map((r) => [r.rank, r.name, r.lap]), players.slice(0, 10).map((p, i) => [i + 1, `Racer ${i}`, p.lap]));
  });

  test('keyset pages walk the whole board once, each rank one more than the last', async () => {
    const seen = [];
    let after = null;
    for (let guard = 0; guard < 10; guard++) {
      const q = new URLSearchParams({ board: 'track:3', size: '7' });
      if (after) q.set('after', after);
      const page = await request(b.base, 'GET', 'api/boards/page?' + q);
      assert.equal(page.status, 200, page.text);
      seen.push(...page.json.rows);
      after = page.json.next;
      if (!after) break;
    }
    assert.deepEqual(seen.map((r) => r.rank), Array.from({ length: 25 }, (_, i) => i + 1));
    assert.deepEqual(seen.map((r) => r.name), players.map((_, i) => `Racer ${i}`));
    const bad = await request(b.base, 'GET', 'api/boards/page?board=track:3&after=1%20OR%201=1');
    assert.equal(bad.status, 400);
  });

  test('around me: the player\'s row with its rank and the rows just above and below', async () => {
    const me = players[13];
    const res = await request(b.base, 'GET', 'api/boards/around?board=track:3', { token: me.token });
    assert.equal(res.status, 200, res.text);
    assert.equal(res.json.me.rank, 14);
    assert.equal(res.json.me.name, 'Racer 13');
    assert.deepEqual(res.json.rows.map((r) => r.rank), [11, 12, 13, 14, 15, 16, 17]);
    const first = await request(b.base, 'GET', 'api/boards/around?board=track:3', { token: players[0].token });
    assert.deepEqual(first.json.rows.map((r) => r.rank), [1, 2, 3, 4]);
    const none = await request(b.base, 'GET', 'api/boards/around?board=track:4', { token: me.token });
    assert.equal(none.json.me, null);
  });

  test('a board that is no board is refused with its reason', async () => {
    for (const key of ['track:9', 'made:1|word|medium|twisty|rolling|UPPER', 'day:2031-02-30', "track:0' OR '1'='1"]) {
      const res = await request(b.base, 'GET', 'api/boards/top?' + new URLSearchParams({ board: key }));
      assert.equal(res.status, 400, key);
      assert.equal(res.json.error, 'board');
    }
  });
});

describe('the moderator\'s tool', () => {
  test('lists a run no person could drive, lets it in, hides an entry and renames a player', async () => {
    const url = await pg.database();
    const b = await startBoard(url, { pool });
    const tool = async (/** @type {string[]} */ args) => {
      try {
        const { stdout } = await run('node', ['server/moderate.js', ...args], { cwd: ROOT, env: { ...process.env, DATABASE_URL: url } });
        return { code: 0, out: stdout };
      } catch (err) {
        const e = /** @type {any} */ (err);
        return { code: e.code, out: e.stdout + e.stderr };
      }
    };
    try {
      // The autopilot deciding every step changes its keys some fifty times a second.
      const bot = drivenRun(4, 0, { hold: 1 });
      const held = await request(b.base, 'POST', 'api/runs', { body: { run: bot.run, lap: bot.best, name: 'Fast Fingers' } });
      assert.equal(held.status, 201, held.text);
      assert.equal(held.json.state, 'review');
      assert.match(held.json.review, /inputs change \d+ times a second/);
      const id = held.json.entry.id;
      assert.deepEqual((await request(b.base, 'GET', 'api/boards/top?board=track:4')).json.rows, []);
      assert.equal((await request(b.base, 'GET', `api/entries/${id}/code`)).status, 404);
      const pending = await request(b.base, 'GET', 'api/boards/around?board=track:4', { token: held.json.token });
      assert.equal(pending.json.pending, 1);

      const list = await tool(['list']);
      assert.equal(list.code, 0);
      assert.match(list.out, new RegExp(`entry ${id}  track:4  player ${held.json.player.id} "Fast Fingers"  lap ${bot.best} steps .* inputs change`));

      assert.equal((await tool(['admit', String(id)])).code, 0);
      const top = (await request(b.base, 'GET', 'api/boards/top?board=track:4')).json.rows;
      assert.deepEqual(top.map((r) => [r.rank, r.id]), [[1, id]]);
      assert.match((await tool(['list'])).out, /No runs are held/);

      // A person's run from another player, then the first entry hidden: the board closes up.
      const person = drivenRun(4, 2);
      const other = await request(b.base, 'POST', 'api/runs', { body: { run: person.run, lap: person.best } });
      assert.equal(other.status, 201, other.text);
      assert.equal((await tool(['hide', String(id)])).code, 0);
      const after = (await request(b.base, 'GET', 'api/boards/top?board=track:4')).json.rows;
      assert.deepEqual(after.map((r) => [r.rank, r.id]), [[1, other.json.entry.id]]);
      assert.equal((await request(b.base, 'GET', `api/entries/${id}/code`)).status, 404);

      assert.equal((await tool(['rename', String(other.json.player.id)])).code, 0);
      assert.equal((await request(b.base, 'GET', 'api/boards/top?board=track:4')).json.rows[0].name, `Driver ${other.json.player.id}`);

      const wrong = await tool(['hide', '999999']);
      assert.equal(wrong.code, 1);
      assert.match(wrong.out, /no entry 999999/);
      assert.equal((await tool(['admit', 'x; DROP TABLE entries'])).code, 1);
      const [n] = await b.sql`SELECT count(*)::int AS n FROM entries`;
      assert.equal(n.n, 2);
    } finally {
      await b.close();
    }
  });
});
