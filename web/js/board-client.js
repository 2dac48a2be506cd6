// Talking to an online board: sending a run, reading a board (the top ten, the player's own
// place with the entries around it, any page after a row), downloading an entry as a challenge
// code, and choosing a name. It takes the board's address and a fetch function, and touches no
// document. Nothing here ever throws: every failure, from no network to a board that refuses,
// comes back as a value that says what happened in one line, so the game can show it and go on.

import { t } from './i18n.js';

/** @typedef {import('./runs.js').Run} Run */

/**
 * A row of a board.
 * @typedef {object} BoardRow
 * @property {number} rank
 * @property {number} id the entry, whose code races its ghost
 * @property {string} name shown as text, never as markup
 * @property {number} lap best lap in steps
 * @property {number} car
 * @property {string} date YYYY-MM-DD
 */

/**
 * What a call gives: the board's answer, or why there is none. `offline`: the board could not
 * be reached; `refused`: it answered that the request is wrong (its reason in `error`);
 * `limit`: too many requests, try again in `retryAfter` seconds; `server`: the board failed.
 * @template T
 * @typedef {{ ok: true, data: T } |
 *   { ok: false, kind: 'offline' | 'refused' | 'limit' | 'server', status: number, error: string, message: string, retryAfter?: number }} Result
 */

/** How long a call waits for the board before calling it unreachable. */
export const BOARD_TIMEOUT_MS = 8000;

/** The game's own words for a failure (a board's refusal is said in the board's words). */
export const CLIENT_MESSAGES = {
  get offline() { return t('client-offline'); },
  get server() { return t('client-server'); },
  get answer() { return t('client-answer'); },
};

/**
 * A client of the board at `base` (such as "http://127.0.0.1:8787/").
 * @param {string} base
 * @param {typeof fetch} [fetchFn]
 */
export function boardClient(base, fetchFn = globalThis.fetch) {
  const root = base.endsWith('/') ? base : base + '/';

  /**
   * @template T
   * @param {string} method @param {string} path @param {{ body?: unknown, token?: string, query?: Record<string, string> }} [o]
   * @returns {Promise<Result<T>>}
   */
  async function call(method, path, o = {}) {
    /** @type {Record<string, string>} */
    const headers = { Accept: 'application/json' };
    if (o.body !== undefined) headers['Content-Type'] = 'application/json';
    // The token goes in a header only: never in an address, where logs and histories keep it.
    if (o.token) headers.Authorization = 'Bearer ' + o.token;
    let url;
    try {
      url = new URL('api/' + path, root);
    } catch {
      return fail('offline', 0, 'address', CLIENT_MESSAGES.offline);
    }
    if (o.query) for (const [k, v] of Object.entries(o.query)) url.searchParams.set(k, v);
    /** @type {Response} */
    let res;
    try {
      /** @type {RequestInit} */
      const init = { method, headers, credentials: 'omit' };
      if (o.body !== undefined) init.body = JSON.stringify(o.body);
      if (typeof AbortSignal !== 'undefined' && AbortSignal.timeout) init.signal = AbortSignal.timeout(BOARD_TIMEOUT_MS);
      res = await fetchFn(url.href, init);
    } catch {
      return fail('offline', 0, 'offline', CLIENT_MESSAGES.offline);
    }
    /** @type {any} */
    let data = null;
    try {
      data = await res.json();
    } catch {
      data = null;
    }
    if (res.ok) return data !== null && typeof data === 'object' ? { ok: true, data } : fail('server', res.status, 'answer', CLIENT_MESSAGES.answer);
    const error = typeof data?.error === 'string' ? data.error : 'http-' + res.status;
    if (res.status === 429) {
      const after = Number(data?.retryAfter ?? res.headers.get('retry-after'));
      const s = Number.isFinite(after) && after > 0 ? Math.ceil(after) : 1;
      return fail('limit', 429, error, t('client-limit', { s }), s);
    }
    if (res.status >= 500) return fail('server', res.status, error, CLIENT_MESSAGES.server);
    return fail('refused', res.status, error, typeof data?.message === 'string' ? data.message : t('client-refused', { status: String(res.status) }));
  }

  return {
    /**
     * Sends a run with the best lap the game timed; the board replays it and ranks what it
     * measures. Without a token the board makes the player and answers with their token.
     * @param {Run} run @param {number} lap steps @param {{ token?: string, name?: string }} [who]
     */
    submit: (run, lap, who = {}) => {
      /** @type {Record<string, unknown>} */
      const body = { run, lap };
      if (!who.token && who.name) body.name = who.name;
      return call('POST', 'runs', { body, token: who.token });
    },
    /** The first ten of a board. @param {string} board its key (boardKey) */
    top: (board) => call('GET', 'boards/top', { query: { board } }),
    /** The player's own row and those just above and below it. @param {string} board @param {string} token */
    around: (board, token) => call('GET', 'boards/around', { query: { board }, token }),
    /**
     * The rows after a row (its `next` cursor from the page before), from the top without one.
     * @param {string} board @param {string | null} [after] @param {number} [size]
     */
    page: (board, after = null, size = 20) => {
      /** @type {Record<string, string>} */
      const query = { board, size: String(size) };
      if (after) query.after = after;
      return call('GET', 'boards/page', { query });
    },
    /** An entry's lap as a challenge code, to race as a ghost. @param {number} id */
    code: (id) => call('GET', `entries/${encodeURIComponent(String(id))}/code`),
    /** A new player with a name; the answer holds the token to keep. @param {string} name */
    register: (name) => call('POST', 'players', { body: { name } }),
    /** @param {string} token @param {string} name */
    rename: (token, name) => call('PATCH', 'players/me', { body: { name }, token }),
    /** Whether the board answers. */
    health: () => call('GET', 'health'),
  };
}

/**
 * @param {'offline' | 'refused' | 'limit' | 'server'} kind @param {number} status @param {string} error @param {string} message
 * @param {number} [retryAfter]
 * @returns {{ ok: false, kind: 'offline' | 'refused' | 'limit' | 'server', status: number, error: string, message: string, retryAfter?: number }}
 */
function fail(kind, status, error, message, retryAfter) {
  return retryAfter === undefined ? { ok: false, kind, status, error, message } : { ok: false, kind, status, error, message, retryAfter };
}
