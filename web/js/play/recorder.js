// Recording a race as it is played: the session hands every step's input here before the mode
// steps its race, whatever kind of race it is, so one place records them all. A step costs one
// byte a player written into a buffer that doubles when full (nothing else is allocated); the
// rivals' skills, which the race drew at random when it was built, are read at the start.

import { flagsOf } from '../ghost.js';
import { GAME_VERSION } from '../runs.js';
import { REPLAY_KINDS, MAX_REPLAY_STEPS, replayOf, addReplay } from '../replays.js';
import { getSave, writeSave } from '../store.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../engine.js').InputState} InputState */
/** @typedef {import('../replays.js').Replay} Replay */
/** @typedef {import('../replays.js').ReplayKind} ReplayKind */

/**
 * A race being recorded.
 * @typedef {object} Recording
 * @property {Mode} mode
 * @property {ReplayKind} kind
 * @property {number} players
 * @property {number[]} skills
 * @property {Uint8Array} bytes the flags of step i of player k at i * players + k
 * @property {number} steps
 * @property {boolean} full past the longest race recorded: no replay is made
 */

/** Steps the buffer first holds: a minute. */
const FIRST_STEPS = 60 * 60;

/**
 * Starts recording the race of a mode, or null for a mode that is not a race the players drive
 * (the attract race, a replay).
 * @param {Mode} mode
 * @returns {Recording | null}
 */
export function startRecording(mode) {
  const kind = REPLAY_KINDS.find((k) => k === mode.kind);
  if (!kind) return null;
  const players = mode.race.players.length;
  return {
    mode, kind, players, skills: mode.race.rivals.map((r) => r.skill),
    bytes: new Uint8Array(FIRST_STEPS * players), steps: 0, full: false,
  };
}

/**
 * Records one step's input, before the mode steps with it.
 * @param {Recording} rec @param {readonly InputState[]} inputs each player's, by player
 */
export function recordStep(rec, inputs) {
  if (rec.full) return;
  if (rec.steps >= MAX_REPLAY_STEPS) {
    rec.full = true;
    return;
  }
  const n = rec.players;
  let at = rec.steps * n;
  if (at + n > rec.bytes.length) {
    const more = new Uint8Array(rec.bytes.length * 2);
    more.set(rec.bytes);
    rec.bytes = more;
  }
  for (let k = 0; k < n; k++) rec.bytes[at++] = inputs[k] ? flagsOf(inputs[k]) : 0;
  rec.steps++;
}

/**
 * Each player's flags so far, one list each.
 * @param {Recording} rec
 */
export function flagsOfRecording(rec) {
  const out = [];
  for (let k = 0; k < rec.players; k++) {
    const f = new Uint8Array(rec.steps);
    for (let i = 0; i < rec.steps; i++) f[i] = rec.bytes[i * rec.players + k];
    out.push(f);
  }
  return out;
}

/**
 * The replay of a recorded race, once it is over; null when it ran too long to keep.
 * @param {Recording} rec @param {number} [at] when it was raced
 * @returns {Replay | null}
 */
export function replayOfRecording(rec, at = Date.now()) {
  if (rec.full) return null;
  const m = rec.mode;
  return replayOf({ kind: rec.kind, race: m.race, track: m.track, skills: rec.skills, at, game: GAME_VERSION }, flagsOfRecording(rec));
}

/**
 * Keeps a finished race's replay at the head of the save's replays and writes the save.
 * @param {Recording} rec
 * @returns {Replay | null} the replay, or null when it could not be kept
 */
export function keepRecording(rec) {
  const replay = replayOfRecording(rec);
  if (!replay) return null;
  addReplay(getSave(), replay);
  writeSave();
  return replay;
}
