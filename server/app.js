// The board's HTTP service (Fastify): players, submissions checked by replaying them in the
// worker pool, the boards' reads, and the web game's files. It keeps nothing of its own between
// requests: players, entries and the limits' counters are all in PostgreSQL, so any number of
// copies can serve side by side. Reads of the boards may go to a hot standby (`read`).
//
// Every body, query and answer has a JSON schema; a bad request gets a 4xx with a reason as
// JSON and never has its text sent back. Every query is a tagged template (parameters only).
import crypto from 'node:crypto';
import fs from 'node:fs/promises';
import path from 'node:path';
import Fastify from 'fastify';
import rateLimit from '@fastify/rate-limit';
import { boardKey, parseBoardKey, RUN_INPUT_CAP, RUN_MESSAGES, GAME_VERSION } from '../web/js/runs.js';
import { dayOf } from '../web/js/generate.js';
import { STEP } from '../web/js/road.js';
import { checkName, neutralName } from './names.js';
import { pgRateStore } from './ratestore.js';
import { WEB_ROOT, CONTENT_SECURITY_POLICY } from '../scripts/serve.js';

/** Largest body taken: a run's input at its cap and the rest of the record. */
export const BODY_LIMIT = RUN_INPUT_CAP + 16 * 1024;
/** A day's run is taken after that day's midnight (UTC) for as long as the run itself lasted, and this much more. */
export const DAY_GRACE_S = 120;
/** Days a day's board is kept. */
export const DAYS_KEPT = 30;
const TOP = 10;
const AROUND = 3;
const PAGE_MAX = 50;

/**
 * How many requests each key may make per window: per address (ip) and per player, for
 * submitting, reading and naming.
 * @typedef {{ max: number, window: number }} Limit
 * @typedef {{ submitIp: Limit, submitPlayer: Limit, readIp: Limit, readPlayer: Limit, nameIp: Limit }} Limits
 */
/** @type {Limits} */
export const LIMITS = {
  submitIp: { max: 30, window: 60_000 },
  submitPlayer: { max: 12, window: 60_000 },
  readIp: { max: 300, window: 60_000 },
  readPlayer: { max: 150, window: 60_000 },
  nameIp: { max: 10, window: 3_600_000 },
};

const TYPES = /** @type {Record<string, string>} */ ({
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.woff2': 'font/woff2', '.png': 'image/png', '.json': 'application/json', '.ftl': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
});

/** A lap in steps as m:ss.hh, for messages. @param {number} steps */
function lapText(steps) {
  const h = Math.floor(steps * STEP * 100 + 0.5);
  return `${Math.floor(h / 6000)}:${String(Math.floor((h % 6000) / 100)).padStart(2, '0')}.${String(h % 100).padStart(2, '0')}`;
}

/** The hash a token is kept as. @param {string} token */
export const tokenHash = (token) => crypto.createHash('sha256').update(token, 'utf8').digest();

// ---- schemas ----------------------------------------------------------------------------------

const ERROR = {
  type: 'object',
  properties: { error: { type: 'string' }, message: { type: 'string' }, retryAfter: { type: 'integer' } },
  required: ['error', 'message'],
};
const ROW = {
  type: 'object',
  properties: {
    rank: { type: 'integer' }, id: { type: 'integer' }, name: { type: 'string' }, lap: { type: 'integer' },
    car: { type: 'integer' }, date: { type: 'string' }, ghost: { type: 'string' },
  },
  required: ['rank', 'id', 'name', 'lap', 'car', 'date', 'ghost'],
};
const PLAYER = { type: 'object', properties: { id: { type: 'integer' }, name: { type: 'string' } }, required: ['id', 'name'] };
const RECIPE = {
  type: 'object',
  additionalProperties: false,
  required: ['v', 'word', 'theme', 'length', 'twist', 'hills'],
  properties: {
    v: { type: 'integer' }, word: { type: 'string', maxLength: 200 }, theme: { type: 'string', maxLength: 20 },
    length: { type: 'string', maxLength: 20 }, twist: { type: 'string', maxLength: 20 }, hills: { type: 'string', maxLength: 20 },
  },
};
const RUN = {
  type: 'object',
  additionalProperties: false,
  required: ['v', 'game', 'track', 'car', 'input'],
  properties: {
    v: { type: 'integer' }, game: { type: 'integer' },
    track: { anyOf: [{ type: 'integer' }, RECIPE] },
    day: { type: 'string', maxLength: 10 },
    car: { type: 'integer' },
    // Longer than the cap, so that a run over it is told it is too long rather than damaged.
    input: { type: 'string', maxLength: BODY_LIMIT },
  },
};
const NAME = { type: 'string', maxLength: 64 };
const BOARD_QUERY = {
  type: 'object',
  additionalProperties: false,
  required: ['board'],
  properties: { board: { type: 'string', maxLength: 300 } },
};
const errors = { 400: ERROR, 401: ERROR, 404: ERROR, 409: ERROR, 413: ERROR, 422: ERROR, 429: ERROR, 500: ERROR };

// ---- the service ------------------------------------------------------------------------------

/**
 * @typedef {object} BoardOptions
 * @property {import('postgres').Sql} sql the primary: every write, the limits' counters, tokens
 * @property {import('postgres').Sql} [read] where the boards are read from (a standby); the primary when absent
 * @property {{ run: (task: {run: unknown}) => Promise<any> }} pool the checking pool (piscina)
 * @property {() => number} [now] the clock, in ms since 1970 (UTC decides the day's board)
 * @property {Partial<Limits>} [limits]
 * @property {string | null} [webRoot] the game's files to serve beside the board; null serves none
 * @property {boolean} [logger]
 * @property {boolean | string} [trustProxy] behind a load balancer: whose forwarded address to believe
 */

/** @param {BoardOptions} o */
export async function buildApp(o) {
  const { sql, pool } = o;
  const read = o.read ?? sql;
  const now = o.now ?? Date.now;
  const limits = { ...LIMITS, ...(o.limits ?? {}) };
  const webRoot = o.webRoot === undefined ? WEB_ROOT : o.webRoot;

  const app = Fastify({
    logger: o.logger ?? false,
    bodyLimit: BODY_LIMIT,
    trustProxy: o.trustProxy ?? false,
    // Exactly the types the schemas say: no text turned into numbers, no field quietly dropped.
    ajv: { customOptions: { coerceTypes: false, removeAdditional: false, allErrors: false } },
  });

  app.addHook('onSend', async (req, reply) => {
    reply.header('X-Content-Type-Options', 'nosniff');
    // A game served from another address (the desktop window's own) reads the board too. No
    // cookie is ever set or read, so any page may ask; the token travels only in its header.
    if (req.url.startsWith('/api/')) reply.header('Access-Control-Allow-Origin', '*');
  });
  app.options('/api/*', async (_req, reply) => reply.code(204)
    .header('Access-Control-Allow-Methods', 'GET, POST, PATCH')
    .header('Access-Control-Allow-Headers', 'Authorization, Content-Type')
    .header('Access-Control-Max-Age', '600')
    .send());

  /** @param {any} reply @param {number} status @param {string} error @param {string} message */
  const refuse = (reply, status, error, message) => reply.code(status).send({ error, message });

  app.setNotFoundHandler((_req, reply) => refuse(reply, 404, 'not-found', 'There is nothing at this address.'));
  app.setErrorHandler((err, req, reply) => {
    const e = /** @type {any} */ (err);
    if (e.validation) return refuse(reply, 400, 'damaged', `This request is damaged: ${e.validationContext ?? 'body'} ${e.validation[0]?.message ?? 'is not as expected'}.`);
    if (e.code === 'FST_ERR_CTP_BODY_TOO_LARGE') return refuse(reply, 413, 'too-long', RUN_MESSAGES.tooLong);
    if (e.statusCode === 429) {
      const s = Math.max(1, Number(e.retryAfter) || 1);
      return reply.code(429).header('Retry-After', String(s)).send({ error: 'limit', message: `Too many requests: try again in ${s} s.`, retryAfter: s });
    }
    if (e.code === 'FST_ERR_CTP_INVALID_MEDIA_TYPE') return refuse(reply, 415, 'damaged', 'A request to the board is JSON.');
    // Bodies that are not JSON, and the like: said in our words, never with the body's text.
    if (e.statusCode >= 400 && e.statusCode < 500) return refuse(reply, e.statusCode, 'damaged', 'This request is damaged: its body is not JSON the board reads.');
    req.log.error(err);
    return refuse(reply, 500, 'server', 'The board had a problem; try again later.');
  });

  await app.register(rateLimit, {
    global: false,
    store: pgRateStore(sql),
    // Counting is the database's: a copy that cannot count refuses rather than lets all through.
    skipOnError: false,
    errorResponseBuilder: (_req, ctx) => {
      const err = /** @type {any} */ (new Error('limit'));
      err.statusCode = 429;
      err.retryAfter = Math.ceil(ctx.ttl / 1000);
      return err;
    },
  });

  // Per address: the plugin's hook, before the body is even read.
  /** @param {string} name @param {Limit} l */
  const byIp = (name, l) => app.rateLimit({ max: l.max, timeWindow: l.window, keyGenerator: (req) => `${name}:${req.ip}` });
  const submitIp = byIp('submit-ip', limits.submitIp);
  const readIp = byIp('read-ip', limits.readIp);
  const nameIp = byIp('name-ip', limits.nameIp);
  // Per player: counted in the same store once the token has named the player. The plugin
  // runs one of its hooks per request, so this second count goes to the store directly.
  const Store = pgRateStore(sql);
  /** @param {string} name @param {Limit} l */
  const byPlayer = (name, l) => {
    const store = new Store({ timeWindow: l.window });
    return async (/** @type {any} */ req) => {
      if (!req.player) return;
      /** @type {{ current: number, ttl: number }} */
      const hit = await new Promise((resolve, reject) => store.incr(`${name}:${req.player.id}`, (err, res) => (err ? reject(err) : resolve(res))));
      if (hit.current <= l.max) return;
      const err = /** @type {any} */ (new Error('limit'));
      err.statusCode = 429;
      err.retryAfter = Math.ceil(hit.ttl / 1000);
      throw err;
    };
  };
  const submitPlayer = byPlayer('submit-player', limits.submitPlayer);
  const readPlayer = byPlayer('read-player', limits.readPlayer);

  // ---- players: a bearer token, never in an address, never a cookie ----

  /** The player a request's bearer token names; undefined without one. Refuses a token that names none. */
  const auth = (/** @type {boolean} */ required) => async (/** @type {any} */ req, /** @type {any} */ reply) => {
    const h = req.headers.authorization;
    if (h === undefined) {
      if (required) return refuse(reply, 401, 'token', 'This needs the player\'s token: send a run first to get one.');
      return;
    }
    const m = /^Bearer ([A-Za-z0-9_-]{20,100})$/.exec(h);
    const rows = m ? await sql`SELECT id, name FROM players WHERE token_hash = ${tokenHash(m[1])}` : [];
    if (!rows.length) return refuse(reply, 401, 'token', 'This board does not know that player\'s token.');
    req.player = { id: Number(rows[0].id), name: rows[0].name };
  };

  /** A new player's id and token; only the token's hash is stored. @param {any} tx @param {string | null} name */
  async function newPlayer(tx, name) {
    const token = crypto.randomBytes(32).toString('base64url');
    const [p] = await tx`INSERT INTO players (token_hash, name) VALUES (${tokenHash(token)}, ${name ?? ''}) RETURNING id`;
    const id = Number(p.id);
    if (!name) await tx`UPDATE players SET name = ${neutralName(id)} WHERE id = ${id}`;
    return { id, name: name ?? neutralName(id), token };
  }

  app.post('/api/players', {
    onRequest: [nameIp],
    schema: {
      body: { type: 'object', additionalProperties: false, required: ['name'], properties: { name: NAME } },
      response: { 201: { type: 'object', properties: { player: PLAYER, token: { type: 'string' } } }, ...errors },
    },
  }, async (req, reply) => {
    const n = checkName(/** @type {any} */ (req.body).name);
    if (n.ok === false) return refuse(reply, 400, n.error, n.message);
    const p = await newPlayer(sql, n.name);
    return reply.code(201).send({ player: { id: p.id, name: p.name }, token: p.token });
  });

  app.patch('/api/players/me', {
    onRequest: [nameIp],
    preHandler: [auth(true)],
    schema: {
      body: { type: 'object', additionalProperties: false, required: ['name'], properties: { name: NAME } },
      response: { 200: { type: 'object', properties: { player: PLAYER } }, ...errors },
    },
  }, async (req, reply) => {
    const r = /** @type {any} */ (req);
    const n = checkName(r.body.name);
    if (n.ok === false) return refuse(reply, 400, n.error, n.message);
    await sql`UPDATE players SET name = ${n.name} WHERE id = ${r.player.id}`;
    return { player: { id: r.player.id, name: n.name } };
  });

  // ---- submissions ----

  /** The board's id for a key, made on first use. @param {any} tx @param {string} key */
  async function boardId(tx, key) {
    const b = /** @type {NonNullable<ReturnType<typeof parseBoardKey>>} */ (parseBoardKey(key));
    const day = b.kind === 'day' ? b.day : null;
    const [row] = await tx`
      INSERT INTO boards (key, kind, track, day) VALUES (${key}, ${b.kind}, ${tx.json(b.track)}, ${day})
      ON CONFLICT (key) DO UPDATE SET key = EXCLUDED.key RETURNING id`;
    return row.id;
  }

  /**
   * Whether a day's run may still go on its board at this moment: on its day, or after that
   * day's midnight for no longer than the run itself took and the grace. Refused before its day.
   * @param {string} day @param {number} steps the run's length
   */
  function dayOpen(day, steps) {
    const t = now();
    if (day > dayOf(t)) return 'That day\'s board is not open yet.';
    if (day === dayOf(t) || day === dayOf(t - (steps * STEP + DAY_GRACE_S) * 1000)) return null;
    return 'That day\'s board closed at midnight (UTC): the track of the day has changed.';
  }

  /** What a repeated lap is told: the entry it repeats, on which board, at what rank, never whose. @param {any} row */
  const repeats = (row) => `This run repeats entry ${row.id} on the board ${row.key}` +
    (row.rank ? `, ranked ${row.rank}` : '') + ': the same inputs are taken once.';

  app.post('/api/runs', {
    onRequest: [submitIp],
    preHandler: [auth(false), submitPlayer],
    schema: {
      body: {
        type: 'object',
        additionalProperties: false,
        required: ['run', 'lap'],
        properties: { run: RUN, lap: { type: 'integer', minimum: 1, maximum: 1e6 }, name: NAME },
      },
      response: {
        201: {
          type: 'object',
          properties: {
            board: { type: 'string' },
            state: { type: 'string' },
            review: { type: 'string' },
            entry: ROW,
            laps: { type: 'array', items: { type: 'integer' } },
            player: PLAYER,
            token: { type: 'string' },
          },
        },
        ...errors,
      },
    },
  }, async (req, reply) => {
    const r = /** @type {any} */ (req);
    const { run, lap, name } = r.body;
    /** @type {string | null} */
    let chosen = null;
    if (!r.player && name !== undefined) {
      const n = checkName(name);
      if (n.ok === false) return refuse(reply, 400, n.error, n.message);
      chosen = n.name;
    }
    const checked = await pool.run({ run });
    if (!checked.ok) {
      const code = { version: 'version', damaged: 'damaged', tooLong: 'too-long', noLap: 'no-lap' }[/** @type {string} */ (checked.why)];
      return refuse(reply, checked.why === 'noLap' ? 422 : 400, code ?? 'damaged', checked.message);
    }
    if (checked.best !== lap) {
      return refuse(reply, 422, 'not-reproduced',
        `The board replayed this run and its best lap is ${lapText(checked.best)}, not the ${lapText(lap)} sent: it is not taken.`);
    }
    const clean = checked.run;
    if (clean.day !== undefined) {
      const closed = dayOpen(clean.day, checked.steps);
      if (closed) return refuse(reply, 400, 'day', closed);
    }
    const key = boardKey(clean.track, clean.day);
    const hash = crypto.createHash('sha256').update(checked.code).digest();
    const repeat = async () => {
      const [row] = await sql`SELECT e.id, e.board_id, e.lap, e.best, b.key FROM entries e JOIN boards b ON b.id = e.board_id WHERE e.lap_hash = ${hash}`;
      if (!row) return null;
      const rank = row.best ? await rankOf(sql, row.board_id, row.lap, row.id) : null;
      return refuse(reply, 409, 'repeat', repeats({ ...row, rank }));
    };
    const seen = await repeat();
    if (seen) return seen;

    const state = checked.review ? 'review' : 'ranked';
    /** @type {{ id: number, name: string, token?: string }} */
    let player = r.player;
    let entryId;
    let bId;
    try {
      await sql.begin(async (tx) => {
        bId = await boardId(tx, key);
        if (!player) player = await newPlayer(tx, chosen);
        // One submission of a player at a time: their best on the board is worked out in turn.
        await tx`SELECT 1 FROM players WHERE id = ${player.id} FOR UPDATE`;
        const [e] = await tx`
          INSERT INTO entries (board_id, player_id, lap, car, laps, run, code, lap_hash, state, review)
          VALUES (${bId}, ${player.id}, ${checked.best}, ${clean.car}, ${checked.laps}, ${tx.json(clean)}, ${checked.code},
                  ${hash}, ${state}, ${checked.review})
          RETURNING id`;
        entryId = Number(e.id);
        if (state === 'ranked') await tx`SELECT refresh_best(${bId}, ${player.id})`;
      });
    } catch (err) {
      // Sent twice at the same moment: the second finds the first once it has gone in.
      if (/** @type {any} */ (err).code === '23505' && /lap_hash/.test(/** @type {any} */ (err).constraint_name ?? '')) {
        const again = await repeat();
        if (again) return again;
      }
      throw err;
    }
    const [row] = await rows(sql, sql`e.id = ${entryId}`);
    const rank = state === 'ranked' && row.best ? await rankOf(sql, bId, checked.best, entryId) : 0;
    /** @type {Record<string, unknown>} */
    const answer = {
      board: key, state, entry: rowOut(row, rank), laps: checked.laps,
      player: { id: player.id, name: player.name },
    };
    if (checked.review) answer.review = 'Held for a moderator: ' + checked.review + '.';
    if (player.token) answer.token = player.token;
    return reply.code(201).send(answer);
  });

  // ---- reads ----

  /** @param {any} db @param {any} where */
  function rows(db, where) {
    return db`SELECT e.id, e.lap, e.car, e.best, e.board_id, to_char(e.created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS date, p.name
      FROM entries e JOIN players p ON p.id = e.player_id WHERE ${where}`;
  }

  /** @param {any} row @param {number} rank */
  const rowOut = (row, rank) => ({
    rank, id: Number(row.id), name: row.name, lap: row.lap, car: row.car, date: row.date, ghost: `/api/entries/${row.id}/code`,
  });

  /** The board a query names, or a refusal. @param {any} req @param {any} reply */
  async function boardOf(req, reply) {
    const key = req.query.board;
    if (!parseBoardKey(key)) {
      refuse(reply, 400, 'board', 'There is no such board: a board is a catalog track, a made track or a day.');
      return undefined;
    }
    const [b] = await read`SELECT id FROM boards WHERE key = ${key}`;
    return { key, id: b ? b.id : null };
  }

  const boardAnswer = (/** @type {Record<string, unknown>} */ extra) => ({
    200: { type: 'object', properties: { board: { type: 'string' }, rows: { type: 'array', items: ROW }, ...extra } },
    ...errors,
  });

  app.get('/api/boards/top', {
    onRequest: [readIp],
    schema: { querystring: BOARD_QUERY, response: boardAnswer({}) },
  }, async (req, reply) => {
    const b = await boardOf(req, reply);
    if (!b) return reply;
    if (b.id === null) return { board: b.key, rows: [] };
    const top = await read`SELECT e.id, e.lap, e.car, to_char(e.created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS date, p.name
      FROM entries e JOIN players p ON p.id = e.player_id
      WHERE e.board_id = ${b.id} AND e.best ORDER BY e.lap, e.id LIMIT ${TOP}`;
    return { board: b.key, rows: top.map((row, i) => rowOut(row, i + 1)) };
  });

  app.get('/api/boards/around', {
    onRequest: [readIp],
    preHandler: [auth(true), readPlayer],
    schema: {
      querystring: BOARD_QUERY,
      response: boardAnswer({ me: { anyOf: [ROW, { type: 'null' }] }, pending: { type: 'integer' } }),
    },
  }, async (req, reply) => {
    const r = /** @type {any} */ (req);
    const b = await boardOf(req, reply);
    if (!b) return reply;
    if (b.id === null) return { board: b.key, me: null, rows: [] };
    const [mine] = await read`SELECT e.id, e.lap FROM entries e WHERE e.board_id = ${b.id} AND e.player_id = ${r.player.id} AND e.best`;
    const [held] = await read`SELECT count(*)::int AS n FROM entries WHERE board_id = ${b.id} AND player_id = ${r.player.id} AND state = 'review'`;
    if (!mine) return { board: b.key, me: null, rows: [], pending: held.n };
    const rank = await rankOf(read, b.id, mine.lap, mine.id);
    const cols = read`e.id, e.lap, e.car, to_char(e.created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS date, p.name`;
    const above = await read`SELECT ${cols} FROM entries e JOIN players p ON p.id = e.player_id
      WHERE e.board_id = ${b.id} AND e.best AND (e.lap, e.id) < (${mine.lap}, ${mine.id})
      ORDER BY e.lap DESC, e.id DESC LIMIT ${AROUND}`;
    const rest = await read`SELECT ${cols} FROM entries e JOIN players p ON p.id = e.player_id
      WHERE e.board_id = ${b.id} AND e.best AND (e.lap, e.id) >= (${mine.lap}, ${mine.id})
      ORDER BY e.lap, e.id LIMIT ${AROUND + 1}`;
    const list = [...above.reverse().map((row, i) => rowOut(row, rank - above.length + i)), ...rest.map((row, i) => rowOut(row, rank + i))];
    return { board: b.key, me: list[above.length], rows: list, pending: held.n };
  });

  app.get('/api/boards/page', {
    onRequest: [readIp],
    schema: {
      querystring: {
        type: 'object',
        additionalProperties: false,
        required: ['board'],
        properties: {
          board: { type: 'string', maxLength: 300 },
          after: { type: 'string', pattern: '^[0-9]{1,9}\\.[0-9]{1,18}$' },
          size: { type: 'string', pattern: '^[0-9]{1,2}$' },
        },
      },
      response: boardAnswer({ next: { anyOf: [{ type: 'string' }, { type: 'null' }] } }),
    },
  }, async (req, reply) => {
    const q = /** @type {any} */ (req.query);
    const b = await boardOf(req, reply);
    if (!b) return reply;
    const size = Math.min(PAGE_MAX, Math.max(1, Number(q.size ?? 20)));
    if (b.id === null) return { board: b.key, rows: [], next: null };
    // The page starts after the row the cursor names (its lap and id): never an offset to walk.
    const [lap, id] = q.after ? q.after.split('.').map(Number) : [0, 0];
    const page = await read`SELECT e.id, e.lap, e.car, to_char(e.created_at AT TIME ZONE 'UTC', 'YYYY-MM-DD') AS date, p.name
      FROM entries e JOIN players p ON p.id = e.player_id
      WHERE e.board_id = ${b.id} AND e.best AND (e.lap, e.id) > (${lap}, ${id})
      ORDER BY e.lap, e.id LIMIT ${size + 1}`;
    const shown = page.slice(0, size);
    const first = shown.length ? await rankOf(read, b.id, shown[0].lap, shown[0].id) : 0;
    const last = shown[shown.length - 1];
    return {
      board: b.key,
      rows: shown.map((row, i) => rowOut(row, first + i)),
      next: page.length > size ? `${last.lap}.${last.id}` : null,
    };
  });

  app.get('/api/entries/:id/code', {
    onRequest: [readIp],
    schema: {
      params: { type: 'object', properties: { id: { type: 'string', pattern: '^[0-9]{1,18}$' } }, required: ['id'] },
      response: {
        200: { type: 'object', properties: { id: { type: 'integer' }, code: { type: 'string' }, lap: { type: 'integer' }, car: { type: 'integer' }, board: { type: 'string' } } },
        ...errors,
      },
    },
  }, async (req, reply) => {
    const id = /** @type {any} */ (req.params).id;
    // Only an entry on a board: one held for review or hidden is nobody's to race.
    const [e] = await read`SELECT e.id, e.code, e.lap, e.car, b.key FROM entries e JOIN boards b ON b.id = e.board_id
      WHERE e.id = ${id} AND e.state = 'ranked'`;
    if (!e) return refuse(reply, 404, 'not-found', 'There is no such entry on the board.');
    return { id: Number(e.id), code: e.code, lap: e.lap, car: e.car, board: e.key };
  });

  app.get('/api/health', {
    schema: { response: { 200: { type: 'object', properties: { ok: { type: 'boolean' }, game: { type: 'integer' } } } } },
  }, async () => ({ ok: true, game: GAME_VERSION }));

  // ---- the game's files ----

  if (webRoot) {
    const root = path.resolve(webRoot);
    app.get('/*', async (req, reply) => {
      let rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      let body = null;
      if (file.startsWith(root + path.sep)) body = await fs.readFile(file).catch(() => null);
      if (!body) return refuse(reply, 404, 'not-found', 'There is nothing at this address.');
      return reply
        .header('Content-Type', TYPES[path.extname(file)] ?? 'application/octet-stream')
        .header('Content-Security-Policy', CONTENT_SECURITY_POLICY)
        .header('Cache-Control', 'no-cache')
        .send(body);
    });
  }

  return app;
}

/**
 * The rank of a best lap on a board: one more than the best laps before it, summed from the
 * board's counts of each lap and a count among the equal laps that came earlier.
 * @param {any} db @param {number | string} board @param {number} lap @param {number | string} id
 */
export async function rankOf(db, board, lap, id) {
  const [r] = await db`SELECT 1
      + coalesce((SELECT sum(n) FROM board_laps WHERE board_id = ${board} AND lap < ${lap}), 0)
      + (SELECT count(*) FROM entries WHERE board_id = ${board} AND best AND lap = ${lap} AND id < ${id}) AS rank`;
  return Number(r.rank);
}

/** Drops the days' boards older than the days kept (their entries go with them). @param {import('postgres').Sql} sql @param {number} at */
export async function pruneDays(sql, at) {
  const oldest = dayOf(at - (DAYS_KEPT - 1) * 86_400_000);
  const gone = await sql`DELETE FROM boards WHERE kind = 'day' AND day < ${oldest}::date RETURNING id`;
  return gone.length;
}
