// Beyond one machine: a primary and a streaming standby made from it (pg_basebackup -R), and
// two copies of the service: runs go in through one, which writes to the primary, and the
// other reads the boards from the standby. Neither copy keeps anything of its own.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { Cluster } from '../../server/cluster.js';
import { openDb } from '../../server/db.js';
import { makePool } from '../../server/pool.js';
import { throwawayCluster, startBoard, drivenRun, request, TEST_PG } from './helpers.js';

/** @type {(() => Promise<void>)[]} */
const cleanup = [];
after(async () => {
  for (const f of cleanup.reverse()) await f().catch(() => {});
});

test('submitted through one copy on the primary, read through another from the standby', async () => {
  const primary = await throwawayCluster('primary');
  cleanup.push(() => primary.stop());
  const url = await primary.database();
  const pool = makePool(2);
  cleanup.push(() => pool.destroy());
  const writer = await startBoard(url, { pool });
  cleanup.push(() => writer.close());

  const dir = path.join(TEST_PG, `standby-${process.pid}-${crypto.randomBytes(3).toString('hex')}`);
  const standby = new Cluster(dir);
  cleanup.push(async () => {
    await standby.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  await standby.standbyOf(primary.cluster);
  await standby.start({ throwaway: true });
  const standbyUrl = standby.url(new URL(url).pathname.slice(1));
  const check = openDb(standbyUrl, { max: 1 });
  cleanup.push(() => check.end());
  const [rec] = await check`SELECT pg_is_in_recovery() AS r`;
  assert.equal(rec.r, true, 'the standby is a standby');

  // The reading copy's limits and tokens go to the primary; its boards come from the standby.
  const reader = await startBoard(url, { pool, readUrl: standbyUrl });
  cleanup.push(() => reader.close());

  const d = drivenRun(5, 1);
  const sent = await request(writer.base, 'POST', 'api/runs', { body: { run: d.run, lap: d.best, name: 'Ivy Ice' } });
  assert.equal(sent.status, 201, sent.text);

  // Streaming takes a moment: read until the entry arrives (bounded).
  let rows = [];
  for (let i = 0; i < 100 && !rows.length; i++) {
    rows = (await request(reader.base, 'GET', 'api/boards/top?board=track:5')).json.rows;
    if (!rows.length) await new Promise((r) => setTimeout(r, 50));
  }
  assert.deepEqual(rows.map((r) => [r.rank, r.name, r.lap]), [[1, 'Ivy Ice', d.best]]);
  const mine = await request(reader.base, 'GET', 'api/boards/around?board=track:5', { token: sent.json.token });
  assert.equal(mine.json.me.rank, 1);
  const code = await request(reader.base, 'GET', `api/entries/${rows[0].id}/code`);
  assert.equal(code.status, 200);

  // The standby refuses writes, so the reads really came from it.
  await assert.rejects(check`INSERT INTO players (token_hash, name) VALUES ('\\x00', 'x')`, /read-only transaction/);

  // A second run through the reading copy goes to the primary and shows up on both.
  const e = drivenRun(5, 2);
  const sent2 = await request(reader.base, 'POST', 'api/runs', { body: { run: e.run, lap: e.best }, token: sent.json.token });
  assert.equal(sent2.status, 201, sent2.text);
  const [n] = await writer.sql`SELECT count(*)::int AS n FROM entries`;
  assert.equal(n.n, 2);
});
