// The save's `board` key: the online board's address the player set, the name they chose, the
// player id and token the board gave for the first run sent, and the runs waiting to be sent.
// A run to send is kept here first and goes whenever the board answers (board-sync.js), so
// nothing in the game waits on the network. Pure: no document, no network, no sound.

import { repairRecipe } from './generate.js';
import { CARS, LEVELS } from './catalog.js';
import { MAX_LAP_STEPS } from './ghost.js';
import { isObj, isWholeIn } from './util.js';
import { t } from './i18n.js';

/** @typedef {import('./runs.js').Run} Run */
/** @typedef {import('./save.js').SaveData} SaveData */

/**
 * A run the player chose to send, kept until the board has answered it.
 * @typedef {object} PendingSend
 * @property {string} to the board's address it was meant for
 * @property {Run} run
 * @property {number} lap the best lap the game timed, in steps
 */

/**
 * The save's `board` key. Every field is optional and the key itself is only stored once one
 * of them has something.
 * @typedef {object} BoardRecord
 * @property {string} [address] the board the player set in Options (normalised, see boardAddress)
 * @property {string} [name] the display name the player chose
 * @property {number} [id] the player's id on the board at `of`
 * @property {string} [token] the player's secret token there: sent as a bearer header only
 * @property {string} [of] the board the id and token belong to
 * @property {PendingSend[]} [pending] runs waiting to be sent, oldest first
 */

/** Runs that may wait at once: a player sends a handful at most while the board is away. */
export const PENDING_MAX = 4;
/**
 * The packed input of a waiting run is kept up to this many characters. A real run's is two or
 * three thousand; the cap keeps four waiting runs far inside the save's room.
 */
export const PENDING_INPUT_CAP = 12 * 1024;
/** Longest address kept. */
export const ADDRESS_MAX = 200;
/** How often the game tries the waiting runs again while any wait, in milliseconds. */
export const RETRY_MS = 60_000;

/** The names the board takes: 3 to 16 letters, digits, spaces, - or _. */
const NAME_SHAPE = /^[\p{L}\p{N} _-]{3,16}$/u;
export const TOKEN_SHAPE = /^[A-Za-z0-9_-]{20,100}$/;

/** What the player is told, in the language in use at the moment it is said. */
export const BOARD_MESSAGES = {
  get noAddress() { return t('board-no-address'); },
  get badAddress() { return t('board-bad-address'); },
  get name() { return t('board-bad-name'); },
  get full() { return t('board-full', { n: PENDING_MAX }); },
  get tooLong() { return t('board-too-long'); },
};

/**
 * A board's address as kept: its origin and path, ending with '/', for http or https only;
 * null when the text is not one (a host alone is taken as http).
 * @param {unknown} text
 * @returns {string | null}
 */
export function boardAddress(text) {
  if (typeof text !== 'string') return null;
  let t = text.trim();
  if (t === '' || t.length > ADDRESS_MAX) return null;
  if (!/^[a-z][a-z0-9+.-]*:\/\//i.test(t)) t = 'http://' + t;
  let u;
  try {
    u = new URL(t);
  } catch {
    return null;
  }
  if ((u.protocol !== 'http:' && u.protocol !== 'https:') || !u.hostname || u.username || u.password) return null;
  const path = u.pathname.endsWith('/') ? u.pathname : u.pathname + '/';
  return u.origin + path;
}

/** A display name as the board will keep it (no spaces at its ends or twice), or null. @param {unknown} text */
export function cleanName(text) {
  if (typeof text !== 'string') return null;
  const name = text.normalize('NFC').trim().replace(/ {2,}/g, ' ');
  return NAME_SHAPE.test(name) ? name : null;
}

/** A stored run if it is a run the game could have sent, else null. @param {unknown} v @returns {Run | null} */
function repairRun(v) {
  // Versions are the board's to judge: a run of an older game is refused there with its reason.
  if (!isObj(v) || !isWholeIn(v.v, 1, 1e6) || !isWholeIn(v.game, 1, 1e6)) return null;
  /** @type {import('./generate.js').TrackRef | null} */
  let track = null;
  if (isWholeIn(v.track, 0, LEVELS.length - 1)) track = /** @type {number} */ (v.track);
  else if (isObj(v.track)) track = repairRecipe(v.track);
  if (track === null || !isWholeIn(v.car, 0, CARS.length - 1)) return null;
  if (typeof v.input !== 'string' || v.input.length === 0 || v.input.length > PENDING_INPUT_CAP) return null;
  /** @type {Run} */
  const run = { v: /** @type {number} */ (v.v), game: /** @type {number} */ (v.game), track, car: /** @type {number} */ (v.car), input: v.input };
  if (v.day !== undefined) {
    if (typeof v.day !== 'string' || !/^\d{4}-\d\d-\d\d$/.test(v.day) || typeof track === 'number') return null;
    run.day = v.day;
  }
  return run;
}

/**
 * The `board` key of a loaded save: what of it can be used; undefined when nothing is left
 * (the key is dropped). A damaged field only loses that field, a damaged waiting run only that
 * run; an id without its token (or the reverse) is dropped as a pair. Never throws.
 * @param {unknown} value
 * @returns {BoardRecord | undefined}
 */
export function repairBoard(value) {
  if (!isObj(value)) return undefined;
  /** @type {BoardRecord} */
  const out = {};
  const address = boardAddress(value.address);
  if (address) out.address = address;
  const name = cleanName(value.name);
  if (name) out.name = name;
  const of = boardAddress(value.of);
  if (of && Number.isSafeInteger(value.id) && /** @type {number} */ (value.id) > 0 &&
      typeof value.token === 'string' && TOKEN_SHAPE.test(value.token)) {
    out.id = /** @type {number} */ (value.id);
    out.token = value.token;
    out.of = of;
  }
  if (Array.isArray(value.pending)) {
    /** @type {PendingSend[]} */
    const pending = [];
    for (const p of value.pending) {
      if (pending.length === PENDING_MAX) break;
      if (!isObj(p)) continue;
      const to = boardAddress(p.to);
      const run = repairRun(p.run);
      if (!to || !run || !isWholeIn(p.lap, 1, MAX_LAP_STEPS)) continue;
      pending.push({ to, run, lap: /** @type {number} */ (p.lap) });
    }
    if (pending.length) out.pending = pending;
  }
  return Object.keys(out).length ? out : undefined;
}

/** The save's board record, made (empty) when `make`. @param {SaveData} sv @param {boolean} [make] */
export function boardOf(sv, make = false) {
  const rec = /** @type {Record<string, any>} */ (sv);
  if (!isObj(rec.board)) {
    if (!make) return /** @type {BoardRecord} */ ({});
    rec.board = {};
  }
  return /** @type {BoardRecord} */ (rec.board);
}

/** Drops the key again once nothing is left in it. @param {SaveData} sv */
export function tidy(sv) {
  const rec = /** @type {Record<string, any>} */ (sv);
  if (isObj(rec.board) && Object.keys(rec.board).length === 0) delete rec.board;
}

/**
 * The board the game talks to: the one the player set, else the one that served the game
 * (`own`, found at start), else none.
 * @param {SaveData} sv @param {string | null} own
 * @returns {string | null}
 */
export const boardInUse = (sv, own) => boardOf(sv).address ?? own;

/**
 * Sets (or with empty text clears) the board's address. The answer says what happened.
 * @param {SaveData} sv @param {string} text
 * @returns {{ ok: true, address: string | null } | { ok: false, message: string }}
 */
export function setAddress(sv, text) {
  if (text.trim() === '') {
    delete boardOf(sv, true).address;
    tidy(sv);
    return { ok: true, address: null };
  }
  const address = boardAddress(text);
  if (!address) return { ok: false, message: BOARD_MESSAGES.badAddress };
  boardOf(sv, true).address = address;
  return { ok: true, address };
}

/**
 * Keeps a run to send to the board at `to`: it waits in the save until the board answers it.
 * @param {SaveData} sv @param {string} to @param {Run} run @param {number} lap @param {string} name
 * @returns {{ ok: true } | { ok: false, message: string }}
 */
export function queueSend(sv, to, run, lap, name) {
  const clean = cleanName(name);
  if (!clean) return { ok: false, message: BOARD_MESSAGES.name };
  if (run.input.length > PENDING_INPUT_CAP) return { ok: false, message: BOARD_MESSAGES.tooLong };
  const b = boardOf(sv);
  if ((b.pending?.length ?? 0) >= PENDING_MAX) return { ok: false, message: BOARD_MESSAGES.full };
  const rec = boardOf(sv, true);
  rec.name = clean;
  (rec.pending ??= []).push({ to, run: { ...run }, lap });
  return { ok: true };
}

/** The player's token on the board at `to`, when they have one there. @param {BoardRecord} b @param {string} to */
export const tokenFor = (b, to) => (b.of === to ? b.token : undefined);
