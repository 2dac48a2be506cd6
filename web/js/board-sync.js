// Sending the runs that wait in the save to their boards, and finding the board the game was
// served by. The game never waits on any of it: a send is kept in the save first, and the
// waiting runs go when a board screen opens, at start, and every minute while any wait; an
// answer only ever changes the save's `board` key and the line a board screen shows.

import { boardClient } from './board-client.js';
import { boardKey } from './runs.js';
import { boardOf, boardAddress, boardInUse, tidy, TOKEN_SHAPE, RETRY_MS } from './board.js';
import { getSave, writeSave } from './store.js';
import { inDesktopHost } from './host.js';
import { t } from './i18n.js';

/** @typedef {import('./save.js').SaveData} SaveData */
/** @typedef {import('./board.js').BoardRecord} BoardRecord */

/**
 * What became of one waiting run: sent (with the board's row for it), refused by the board
 * (and dropped, with its reason), or still waiting (the board away, failing or asking to
 * wait), each with the line to show.
 * @typedef {{ board: string, state: 'sent', entry: import('./board-client.js').BoardRow, held: boolean, message: string } |
 *   { board: string, state: 'refused' | 'waiting', message: string }} SendOutcome
 */

/** The player's token on the board at `to`, when they have one there. @param {BoardRecord} b @param {string} to */
export const tokenFor = (b, to) => (b.of === to ? b.token : undefined);

/**
 * Sends the waiting runs in turn, oldest first, and stops at the first that must wait (the
 * board away or busy: the ones after it would fare no better now). A run sent or refused
 * leaves the save; the first run a board takes gives the player's id and token there.
 * Changes the record; the caller writes the save when anything changed.
 * @param {SaveData} sv
 * @param {(base: string) => ReturnType<typeof boardClient>} [clientFor]
 * @returns {Promise<{ changed: boolean, outcomes: SendOutcome[] }>}
 */
export async function sendPending(sv, clientFor = (base) => boardClient(base)) {
  /** @type {SendOutcome[]} */
  const outcomes = [];
  let changed = false;
  for (;;) {
    const b = boardOf(sv);
    const p = b.pending?.[0];
    if (!p) break;
    const key = boardKey(p.run.track, p.run.day);
    const token = tokenFor(b, p.to);
    const got = await clientFor(p.to).submit(p.run, p.lap, token ? { token } : { name: b.name });
    if (got.ok === false && (got.kind === 'offline' || got.kind === 'server' || got.kind === 'limit')) {
      outcomes.push({ board: key, state: 'waiting', message: got.message });
      break;
    }
    // Answered, one way or the other: the run leaves the save.
    const now = boardOf(sv, true);
    if (now.pending) {
      const at = now.pending.indexOf(p);
      if (at >= 0) now.pending.splice(at, 1);
      if (now.pending.length === 0) delete now.pending;
    }
    changed = true;
    if (got.ok === false) {
      // A token the board no longer knows: the player starts afresh there with the next run.
      if (got.error === 'token' && now.of === p.to) {
        delete now.id;
        delete now.token;
        delete now.of;
      }
      outcomes.push({ board: key, state: 'refused', message: got.message });
      tidy(sv);
      continue;
    }
    const data = /** @type {any} */ (got.data);
    if (typeof data.token === 'string' && TOKEN_SHAPE.test(data.token) && Number.isSafeInteger(data.player?.id)) {
      now.id = data.player.id;
      now.token = data.token;
      now.of = p.to;
    }
    const held = data.state === 'review';
    outcomes.push({
      board: key,
      state: 'sent',
      entry: data.entry,
      held,
      message: held ? t('sync-held') : t('sync-ranked', { place: String(data.entry?.rank) }),
    });
  }
  return { changed, outcomes };
}

// ---- in the page --------------------------------------------------------------------------

/** @type {Promise<string | null> | null} the board that served the game, once asked */
let ownProbe = null;
/** @type {Promise<SendOutcome[]> | null} the sending under way */
let sending = null;
/** @type {((outcomes: SendOutcome[]) => void)[]} */
const listeners = [];

/**
 * The board the game was served by, or null. A game served by `./board` finds its board
 * answering `api/health` at its own address; anywhere else (another site, a plain file
 * server, the desktop window's own server) nothing answers there and the game has no board
 * until the player sets one. Asked the first time a board screen, Options or a send needs to
 * know, and once answered remembered while the page is open (so a board that goes down later
 * is still the game's); asked again when nothing could be reached.
 * @returns {Promise<string | null>}
 */
export function ownBoard() {
  if (ownProbe) return ownProbe;
  const here = typeof location !== 'undefined' ? location : null;
  if (!here || inDesktopHost() || (here.protocol !== 'http:' && here.protocol !== 'https:')) {
    ownProbe = Promise.resolve(null);
    return ownProbe;
  }
  const base = boardAddress(new URL('./', here.href).href);
  const probe = (async () => {
    if (!base) return null;
    const got = await boardClient(base).health();
    if (got.ok === true) return /** @type {any} */ (got.data).ok === true ? base : null;
    // Not reached at all: perhaps a board that is down. Asked again next time.
    if (got.kind === 'offline' || got.kind === 'server') ownProbe = null;
    return null;
  })();
  ownProbe = probe;
  return probe;
}

/** The board the game talks to now, or null when none is set or found. */
export async function boardNow() {
  return boardInUse(getSave(), await ownBoard());
}

/** Hears what became of every run sent from now on. @param {(outcomes: SendOutcome[]) => void} fn */
export function onSent(fn) {
  listeners.push(fn);
}

/**
 * Sends what waits, when anything does; one sending at a time (a second call shares the one
 * under way). Never throws; the save is written when it changed.
 * @returns {Promise<SendOutcome[]>}
 */
export function flushSends() {
  if (sending) return sending;
  if (!boardOf(getSave()).pending) return Promise.resolve([]);
  sending = (async () => {
    try {
      const { changed, outcomes } = await sendPending(getSave());
      if (changed) writeSave();
      for (const fn of listeners) fn(outcomes);
      return outcomes;
    } catch {
      return [];
    } finally {
      sending = null;
    }
  })();
  return sending;
}

/**
 * At start: the waiting runs are tried once the game is up, and every minute while any wait.
 * (Whether a board served the game is asked only once a board is needed: a game on a plain
 * file server asks its server for nothing it does not have.)
 */
export function startSends() {
  setTimeout(() => flushSends(), 3000);
  setInterval(() => flushSends(), RETRY_MS);
}
