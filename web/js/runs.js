// A submitted run: everything a board needs to see a time trial for itself. It is the driving
// flags of every step from the standing start, the track (a catalog track's number, or a made
// track's recipe with its generator version), the car and the version of the game's rules,
// and never a time or a car's state: replayRun drives it through the game's own time trial
// and measures the laps itself. The record is plain JSON and carries its own version, so the
// replay of a whole race can later use the same encoding. Nothing here touches the document.

import { TrialRun, TRIAL_LAPS } from './trial.js';
import { inputOf, noInput, unpackInput, MAX_LAP_STEPS } from './ghost.js';
import { encodeChallenge } from './codes.js';
import { repairRecipe, recipeKey, levelOfTrack, dayRecipe, sameRecipe, isDay } from './generate.js';
import { buildTrack } from './levels.js';
import { CARS, LEVELS } from './catalog.js';
import { isObj, isWholeIn } from './util.js';

/** @typedef {import('./generate.js').TrackRef} TrackRef */
/** @typedef {import('./generate.js').MadeRecipe} MadeRecipe */
/** @typedef {import('./ghost.js').Ghost} Ghost */
/** @typedef {import('./levels.js').Track} Track */

/** The record's own layout; another is refused rather than misread. */
export const RUN_VERSION = 1;
/**
 * The version of the rules that move a car (the simulation, the trial's rules, the tracks).
 * A run is only ever replayed by the rules it was driven under: any change that moves a car by
 * a bit raises it, and a board refuses runs of a version it does not have.
 */
export const GAME_VERSION = 1;
/** A minute for the countdown and the run to the line, and three laps each as long as a kept lap can be. */
export const MAX_RUN_STEPS = 60 * 60 + TRIAL_LAPS * MAX_LAP_STEPS;
/** Largest packed input taken, in characters: a real run is two or three thousand. */
export const RUN_INPUT_CAP = 48 * 1024;

/**
 * A time trial as a board takes it.
 * @typedef {object} Run
 * @property {number} v RUN_VERSION
 * @property {number} game GAME_VERSION of the game that drove it
 * @property {TrackRef} track
 * @property {string} [day] YYYY-MM-DD: the run was on that day's track of the day
 * @property {number} car
 * @property {string} input the flags of every step from the standing start, packed (packInput)
 */

/** Why a run cannot be replayed, and what its sender is told. */
export const RUN_MESSAGES = {
  version: 'This run comes from another version of the game, which this board cannot replay.',
  damaged: 'This run is damaged: it is not a run the game records.',
  tooLong: 'This run is too long: a run is the countdown and three laps of at most ten minutes each.',
  noLap: 'This run has no finished lap to rank.',
};

/**
 * The run of a time trial so far, as the game sends it to a board.
 * @param {TrialRun} trial @param {string} [day] the day whose track of the day it was driven on
 * @returns {Run}
 */
export function runOfTrial(trial, day) {
  const { track, car, input } = trial.recorded();
  /** @type {Run} */
  const run = { v: RUN_VERSION, game: GAME_VERSION, track: typeof track === 'number' ? track : { ...track }, car, input };
  if (day !== undefined) run.day = day;
  return run;
}

/**
 * Checks a run's fields without replaying it: the clean record and its unpacked flags, or
 * why it is refused.
 * @param {unknown} value
 * @returns {{ok: true, run: Run, flags: Uint8Array} | {ok: false, why: keyof typeof RUN_MESSAGES}}
 */
export function readRun(value) {
  /** @param {keyof typeof RUN_MESSAGES} why */
  const refuse = (why) => ({ ok: /** @type {const} */ (false), why });
  if (!isObj(value)) return refuse('damaged');
  if (value.v !== RUN_VERSION || value.game !== GAME_VERSION) return refuse('version');
  /** @type {TrackRef | null} */
  let track = null;
  if (isWholeIn(value.track, 0, LEVELS.length - 1)) track = /** @type {number} */ (value.track);
  else if (isObj(value.track)) track = repairRecipe(value.track);
  if (track === null || !isWholeIn(value.car, 0, CARS.length - 1)) return refuse('damaged');
  if (typeof value.input !== 'string') return refuse('damaged');
  if (value.input.length > RUN_INPUT_CAP) return refuse('tooLong');
  /** @type {Run} */
  const run = { v: RUN_VERSION, game: GAME_VERSION, track, car: /** @type {number} */ (value.car), input: value.input };
  if (value.day !== undefined) {
    // A day's run is on that day's road, and only a made track can be.
    if (!isDay(value.day) || typeof track === 'number' || !sameRecipe(dayRecipe(/** @type {string} */ (value.day)), track)) {
      return refuse('damaged');
    }
    run.day = /** @type {string} */ (value.day);
  }
  // One step more than the longest run is enough to tell "too long" from "damaged".
  const flags = unpackInput(run.input, MAX_RUN_STEPS + 1);
  if (!flags) return unpackInput(run.input, Infinity) ? refuse('tooLong') : refuse('damaged');
  if (flags.length > MAX_RUN_STEPS) return refuse('tooLong');
  return { ok: true, run, flags };
}

/** One text per track, the same for the same road: keys a kept built track. @param {TrackRef} t */
export const trackKey = (t) => (typeof t === 'number' ? 'track:' + t : 'made:' + recipeKey(t));

/**
 * The board a run is ranked on: a catalog track's, a made track's (by recipe and generator
 * version), or a day's track of the day.
 * @param {TrackRef} track @param {string} [day]
 */
export const boardKey = (track, day) => (day !== undefined ? 'day:' + day : trackKey(track));

/**
 * The board a key names, or null when it names none: a catalog track, a made track's recipe,
 * or a day.
 * @param {unknown} key
 * @returns {{kind: 'track', track: number} | {kind: 'made', track: MadeRecipe} | {kind: 'day', track: MadeRecipe, day: string} | null}
 */
export function parseBoardKey(key) {
  if (typeof key !== 'string') return null;
  const [kind] = key.split(':', 1);
  const rest = key.slice(kind.length + 1);
  if (kind === 'track' && /^\d$/.test(rest) && Number(rest) < LEVELS.length) return { kind, track: Number(rest) };
  if (kind === 'day' && isDay(rest)) return { kind, track: dayRecipe(rest), day: rest };
  if (kind !== 'made') return null;
  const parts = rest.split('|');
  if (parts.length < 6) return null;
  const [v, theme, length, twist, hills] = parts;
  const recipe = repairRecipe({ v: Number(v), theme, length, twist, hills, word: parts.slice(5).join('|') });
  // Only the one key each recipe has: no second spelling of a board.
  return recipe && trackKey(recipe) === key ? { kind, track: recipe } : null;
}

/**
 * What replayRun measured: every lap the run finished, in steps, the best of them and that lap
 * as a ghost with its challenge code.
 * @typedef {object} Replay
 * @property {true} ok
 * @property {Run} run the clean record
 * @property {Uint8Array} flags its unpacked input
 * @property {number[]} laps
 * @property {number} best
 * @property {Ghost} ghost
 * @property {string} code
 * @property {boolean} finished whether it drove all three laps
 */

/**
 * A built track kept for replays: it is built once, and a replay lays its pickups back.
 * @param {Map<string, Track> | null} tracks kept tracks, by trackKey; null builds every time
 * @param {TrackRef} t
 */
function builtTrack(tracks, t) {
  if (!tracks) return undefined;
  const key = trackKey(t);
  let track = tracks.get(key);
  if (!track) {
    track = buildTrack(levelOfTrack(t));
    tracks.set(key, track);
  }
  for (const s of track.segments) for (const sp of s.sprites) if (sp.kind) sp.takenLap = -1;
  return track;
}

/**
 * Drives a run through the game's own time trial from the standing start, exactly as the game
 * stepped it, and measures its laps. The trial runs as a challenge without a ghost, so the
 * run's own best laps are never driven again beside it: nobody sees this race. Steps after
 * the finish are not driven (the game records none).
 * @param {unknown} value the run as sent
 * @param {{tracks?: Map<string, Track>}} [opts] built tracks to keep and reuse
 * @returns {Replay | {ok: false, why: keyof typeof RUN_MESSAGES, message: string}}
 */
export function replayRun(value, opts = {}) {
  const read = readRun(value);
  if (read.ok === false) return { ok: false, why: read.why, message: RUN_MESSAGES[read.why] };
  const { run, flags } = read;
  const trial = new TrialRun(run.track, run.car, { challenge: true, built: builtTrack(opts.tracks ?? null, run.track) });
  trial.race.snow = []; // never drawn: its snowfall would only cost time
  const input = noInput();
  for (let i = 0; i < flags.length && !trial.finished; i++) trial.step(inputOf(flags[i], input));
  const best = trial.bestOfRun;
  const ghost = trial.lastGhost;
  // A best lap too long to keep as a ghost has no ghost of its own: nothing to race or rank.
  if (!best || !ghost || ghost.steps !== best) return { ok: false, why: 'noLap', message: RUN_MESSAGES.noLap };
  return { ok: true, run, flags, laps: [...trial.laps], best, ghost, code: encodeChallenge(ghost), finished: trial.finished };
}
