// The game's board client (web/js/board-client.js) against the real board: every call's answer,
// and every failure (no board, a refusal with its reason, the limit's wait, a failing board)
// as a value, never thrown.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { throwawayCluster, startBoard, drivenRun } from './helpers.js';
import { makePool } from '../../server/pool.js';
import { boardClient } from '../../web/js/board-client.js';
import { boardKey } from '../../web/js/runs.js';
import { decodeChallenge } from '../../web/js/codes.js';

/** @type {Awaited<ReturnType<typeof throwawayCluster>>} */
let pg;
/** @type {any} */
let pool;
before(async () => {
  pg = await throwawayCluster('client');
  pool = makePool(2);
});
after(async () => {
  await pool?.destroy();
  await pg?.stop();
});

describe('the board client', () => {
  /** @type {Awaited<ReturnType<typeof startBoard>>} */
  let b;
  before(async () => {
    b = await startBoard(await pg.database(), { pool, limits: { readIp: { max: 12, window: 30_000 } } });
  });
  after(() => b.close());

  test('sends a run, reads the board three ways, downloads the entry as a code, and names the player', async () => {
    const c = boardClient(b.base.replace(/\/$/, ''), fetch);
    const d = drivenRun(2, 0);
    const sent = await c.submit(d.run, d.best, { name: 'Otto Oval' });
    assert.equal(sent.ok, true, JSON.stringify(sent));
    const { token, entry } = /** @type {any} */ (sent).data;
    const key = boardKey(d.run.track);

    const top = /** @type {any} */ (await c.top(key));
    assert.deepEqual(top.data.rows.map((r) => [r.rank, r.name, r.lap]), [[1, 'Otto Oval', d.best]]);
    const around = /** @type {any} */ (await c.around(key, token));
    assert.equal(around.data.me.id, entry.id);
    const page = /** @type {any} */ (await c.page(key, null, 5));
    assert.equal(page.data.rows[0].id, entry.id);
    assert.equal(page.data.next, null);

    const code = /** @type {any} */ (await c.code(entry.id));
    const lap = decodeChallenge(code.data.code);
    assert.ok(lap.ok && lap.ghost.steps === d.best);

    const renamed = /** @type {any} */ (await c.rename(token, 'Otto Two'));
    assert.equal(renamed.data.player.name, 'Otto Two');
    const reg = /** @type {any} */ (await c.register('Max Mile'));
    assert.match(reg.data.token, /^[A-Za-z0-9_-]{43}$/);
  });

  test('a refusal comes back with the board\'s reason', async () => {
    const c = boardClient(b.base, fetch);
    const d = drivenRun(3, 0, { hold: 7 });
    const r = await c.submit(d.run, d.best + 3);
    assert.deepEqual({ ...r, message: undefined }, { ok: false, kind: 'refused', status: 422, error: 'not-reproduced', message: undefined });
    assert.match(/** @type {any} */ (r).message, /best lap is/);
    const name = await c.register('<img src=x>');
    assert.equal(/** @type {any} */ (name).error, 'name');
    const none = await c.code(987654);
    assert.equal(/** @type {any} */ (none).kind, 'refused');
    assert.equal(/** @type {any} */ (none).status, 404);
  });

  test('the limit says how long to wait', async () => {
    const c = boardClient(b.base, fetch);
    let last;
    for (let i = 0; i < 14; i++) last = await c.top('track:1');
    assert.equal(/** @type {any} */ (last).kind, 'limit');
    const s = /** @type {any} */ (last).retryAfter;
    assert.ok(s >= 1 && s <= 30);
    assert.equal(/** @type {any} */ (last).message, `Too many requests: try again in ${s} s.`);
  });
});

test('no board at the address, and a board that fails, are values too', async () => {
  // A port that was free a moment ago: nothing listens there.
  const port = await new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const p = /** @type {net.AddressInfo} */ (s.address()).port;
      s.close(() => resolve(p));
    });
  });
  const offline = await boardClient(`http://127.0.0.1:${port}/`, fetch).top('track:0');
  assert.deepEqual(offline, { ok: false, kind: 'offline', status: 0, error: 'offline', message: 'The board cannot be reached right now.' });
  const thrown = await boardClient('http://127.0.0.1:1/', () => { throw new TypeError('no network'); }).health();
  assert.equal(/** @type {any} */ (thrown).kind, 'offline');

  // A board whose database has gone: it answers 500, and the client says so in one line.
  const b = await startBoard(await pg.database(), { pool });
  await b.sql.end();
  b.sql = /** @type {any} */ ({ end: async () => {} });
  try {
    const r = await boardClient(b.base, fetch).top('track:0');
    assert.deepEqual(r, { ok: false, kind: 'server', status: 500, error: 'server', message: 'The board is having trouble; try again later.' });
  } finally {
    await b.close();
  }
});
