// The ghost of a lap: the five driving flags of each step packed as text, the stored best
// lap of each track (repair, keep, drop) and the replay of a lap through the simulation.
//
// With no rivals on the road the player's driving is deterministic: a lap is fully described by
// the car's state as it crosses the line and the five driving flags of every step after it. The
// ghost is that lap replayed through the same simulation, in a second race nobody sees, so it
// takes exactly the line, the crashes and the bottles the player took. Nothing here touches the
// document.

import { Race, STEP, GATE_Z, PLAYER_Z, MAX_SPEED } from './engine.js';
import { CARS, LEVELS } from './levels.js';
import { levelOfTrack, repairRecipe } from './generate.js';
import { isObj, isNum, isWholeIn as wholeIn } from './util.js';

/** @typedef {import('./engine.js').InputState} InputState */
/** @typedef {import('./generate.js').MadeRecipe} MadeRecipe */
/** @typedef {import('./generate.js').TrackRef} TrackRef */
/** @typedef {import('./levels.js').Segment} Segment */
/** @typedef {import('./levels.js').Image} Image */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */

/**
 * The car's state just after the step that crossed the line: all a replay needs besides the
 * input. `cd` is the crash cooldown, which a crash just before the line leaves running.
 * @typedef {object} LineState
 * @property {number} pdist camera distance
 * @property {number} x lateral position
 * @property {number} speed
 * @property {number} nitro tank
 * @property {number} cd crash cooldown
 */

/**
 * One lap as stored in the save and carried by a challenge code.
 * @typedef {object} Ghost
 * @property {number} track the catalog track, -1 on a made track
 * @property {MadeRecipe} [made] the made track the lap was driven on
 * @property {number} car the car that drove it
 * @property {number} steps lap time in steps
 * @property {LineState} line
 * @property {string} input the driving flags of every step, run-length coded text
 */

/**
 * The trial's figures are Medium's (nitro refill, crash slowdown) whatever difficulty the
 * player has picked for races, so every lap and every challenge is timed under the same rules.
 */
export const TRIAL_DIFF = 1;
/** Longest lap kept as a ghost, in steps: ten minutes (a lap takes well under one). */
export const MAX_LAP_STEPS = 60 * 60 * 10;
/** Largest stored ghost, in characters of its text form. Six fit far inside the host's save cap. */
export const GHOST_CAP = 16 * 1024;
const TRACKS = LEVELS.length;

// ---- driving flags ----------------------------------------------------------------------------

const UP = 1;
const DOWN = 2;
const LEFT = 4;
const RIGHT = 8;
const NITRO = 16;

/** The five driving flags as one number 0 to 31. @param {InputState} input */
export function flagsOf(input) {
  return (input.up ? UP : 0) | (input.down ? DOWN : 0) | (input.left ? LEFT : 0) |
    (input.right ? RIGHT : 0) | (input.nitro ? NITRO : 0);
}

/**
 * Sets a record's five flags from their number and returns it.
 * @param {number} bits @param {InputState} into
 */
export function inputOf(bits, into) {
  into.up = (bits & UP) !== 0;
  into.down = (bits & DOWN) !== 0;
  into.left = (bits & LEFT) !== 0;
  into.right = (bits & RIGHT) !== 0;
  into.nitro = (bits & NITRO) !== 0;
  return into;
}

/** A record of five flags, none held. @returns {InputState} */
export const noInput = () => ({ up: false, down: false, left: false, right: false, nitro: false });

// ---- run-length coding ----------------------------------------------------------------------------

/** Text from the URL-safe base-64 alphabet: it survives JSON, chat programs and e-mail unchanged. */
export const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const VALUE = new Int8Array(128).fill(-1);
for (let i = 0; i < 64; i++) VALUE[ALPHABET.charCodeAt(i)] = i;

/** The value of the character at i in the base-64 alphabet, -1 for any other. @param {string} text @param {number} i */
export const valueAt = (text, i) => {
  const c = text.charCodeAt(i);
  return c < 128 ? VALUE[c] : -1;
};

/** Run lengths take at most three characters of five bits: up to 32768 steps a run. */
const MAX_RUN_CHARS = 3;
const LONGEST_RUN = 1 << (5 * MAX_RUN_CHARS);

/**
 * Packs the flags of a lap as runs: each run is one character for the flags, then its length
 * less one in five-bit digits, low digit first, every digit but the last carrying 32.
 * @param {ArrayLike<number>} flags
 */
export function packInput(flags) {
  const out = [];
  let i = 0;
  while (i < flags.length) {
    const v = flags[i];
    let j = i + 1;
    while (j < flags.length && flags[j] === v) j++;
    // A run longer than three digits can count is written as several runs of the same flags.
    for (let left = j - i; left > 0; left -= LONGEST_RUN) {
      out.push(ALPHABET[v & 31]);
      let m = Math.min(left, LONGEST_RUN) - 1;
      for (;;) {
        const d = m & 31;
        m >>>= 5;
        out.push(ALPHABET[d | (m ? 32 : 0)]);
        if (!m) break;
      }
    }
    i = j;
  }
  return out.join('');
}

/**
 * The flags of every step from packed text, or null when the text is not a whole packing or
 * holds more than maxSteps steps (so no text can make us allocate more than that).
 * @param {unknown} text @param {number} [maxSteps]
 * @returns {Uint8Array | null}
 */
export function unpackInput(text, maxSteps = MAX_LAP_STEPS) {
  if (typeof text !== 'string') return null;
  /** @type {number[]} */
  const runs = [];
  let total = 0;
  let i = 0;
  while (i < text.length) {
    const v = valueAt(text, i++);
    if (v < 0 || v > 31) return null;
    let m = 0;
    for (let k = 0; ; k++) {
      if (k === MAX_RUN_CHARS || i >= text.length) return null;
      const d = valueAt(text, i++);
      if (d < 0) return null;
      m += (d & 31) << (5 * k);
      if (!(d & 32)) break;
    }
    total += m + 1;
    if (total > maxSteps) return null;
    runs.push(v, m + 1);
  }
  const flags = new Uint8Array(total);
  let at = 0;
  for (let r = 0; r < runs.length; r += 2) {
    flags.fill(runs[r], at, at + runs[r + 1]);
    at += runs[r + 1];
  }
  return flags;
}

// ---- the stored ghosts ----------------------------------------------------------------------------

/**
 * A line state the simulation could have produced, as a clean record, or null.
 * @param {unknown} l
 * @returns {LineState | null}
 */
function cleanLine(l) {
  if (!isObj(l)) return null;
  const { pdist, x, speed, nitro, cd } = l;
  if (!isNum(pdist) || !isNum(x) || !isNum(speed) || !isNum(nitro) || !isNum(cd)) return null;
  // Past the line (a lap index of 0 or more), and within what the race's clamps allow.
  if (pdist + PLAYER_Z < GATE_Z || pdist > 1e9) return null;
  if (Math.abs(x) > 2.6 || speed < 0 || speed > MAX_SPEED * 1.4 || nitro < 0 || nitro > 1) return null;
  if (cd > 0.6 || cd < -1) return null;
  return { pdist, x, speed, nitro, cd };
}

/**
 * A ghost whose every field is usable and whose input holds exactly its steps, as a clean
 * record with only the fields we know; undefined for anything else.
 * @param {unknown} g
 * @returns {Ghost | undefined}
 */
export function repairGhost(g) {
  if (!isObj(g)) return undefined;
  const { track, car, steps, input } = g;
  // A lap on a made track carries what the track is made from, and no catalog track.
  let made = null;
  if (g.made !== undefined) {
    made = repairRecipe(g.made);
    if (!made || track !== -1) return undefined;
  } else if (!wholeIn(track, 0, TRACKS - 1)) {
    return undefined;
  }
  if (!wholeIn(car, 0, CARS.length - 1)) return undefined;
  if (!wholeIn(steps, 1, MAX_LAP_STEPS) || typeof input !== 'string' || input.length > GHOST_CAP) return undefined;
  const line = cleanLine(g.line);
  if (!line) return undefined;
  const flags = unpackInput(input);
  if (!flags || flags.length !== steps) return undefined;
  /** @type {Ghost} */
  const clean = made ? { track, car, steps, line, input, made } : { track, car, steps, line, input };
  return ghostSize(clean) <= GHOST_CAP ? clean : undefined;
}

/** A ghost's track as a race takes it: the catalog's number, or the made track's record. @param {Ghost} g */
export const raceTrackOf = (g) => levelOfTrack(trackRefOf(g));

/** A ghost's track as the session names it. @param {Ghost} g @returns {TrackRef} */
export const trackRefOf = (g) => g.made ?? g.track;

/** Characters a ghost takes in the save text. @param {Ghost} g */
export const ghostSize = (g) => JSON.stringify(g).length;

/**
 * The `ghosts` key of a loaded save: one ghost per track, keyed by track index. A damaged ghost
 * is dropped and the others kept; a value that is no map at all, or keeps no ghost, gives
 * undefined (the key is dropped). Never throws.
 * @param {unknown} value
 * @returns {Record<string, Ghost> | undefined}
 */
export function repairGhosts(value) {
  if (!isObj(value)) return undefined;
  /** @type {Record<string, Ghost>} */
  const out = {};
  let kept = 0;
  for (let t = 0; t < TRACKS; t++) {
    let g;
    try {
      g = repairGhost(value[t]);
    } catch {
      g = undefined;
    }
    if (g && g.track === t) {
      out[t] = g;
      kept++;
    }
  }
  return kept ? out : undefined;
}

/**
 * The stored ghost of a track, if any.
 * @param {{ghosts?: Record<string, Ghost>}} sv @param {number} track
 * @returns {Ghost | null}
 */
export const ghostOf = (sv, track) => sv.ghosts?.[track] ?? null;

/**
 * Keeps g as its track's ghost when it is faster than the one stored (or none is) and fits the
 * cap. Returns what happened, so that the player can be told when a lap was too long to keep.
 * @param {{ghosts?: Record<string, Ghost>}} sv @param {Ghost} g
 * @returns {'stored' | 'slower' | 'too-long'}
 */
export function storeGhost(sv, g) {
  const old = ghostOf(sv, g.track);
  if (old && old.steps <= g.steps) return 'slower';
  if (g.steps > MAX_LAP_STEPS || ghostSize(g) > GHOST_CAP) return 'too-long';
  sv.ghosts = { ...(sv.ghosts ?? {}), [g.track]: g };
  return 'stored';
}

/**
 * Forgets a track's ghost (one that no longer replays to its time, so is neither a ghost nor a
 * record any more).
 * @param {{ghosts?: Record<string, Ghost>}} sv @param {number} track
 */
export function dropGhost(sv, track) {
  if (!sv.ghosts?.[track]) return;
  const rest = { ...sv.ghosts };
  delete rest[track];
  sv.ghosts = Object.keys(rest).length ? rest : undefined;
}

// ---- replay -------------------------------------------------------------------------------------

/**
 * A ghost lap driven through the simulation in a race of its own that is never drawn or heard:
 * nothing listens to it, so it throws up no particles and makes no sound. It keeps its previous and current places so that a frame can draw it between steps.
 */
export class GhostCar {
  /** @param {Ghost} ghost @param {Uint8Array} flags its unpacked input */
  constructor(ghost, flags) {
    this.ghost = ghost;
    this.flags = flags;
    this.race = new Race(raceTrackOf(ghost), ghost.car, { diff: TRIAL_DIFF, rivals: false });
    this.race.state = 'race';
    this.race.countdown = 0;
    this.race.laps = Infinity; // never finishes, so the autopilot never takes over
    /** The race's one car, which drives the lap. */
    this.player = this.race.players[0];
    this.player.snow = []; // never drawn: its snowfall would only cost time
    this.input = noInput();
    this.i = 0;
    this.lap0 = 0;
    this.prevDist = 0;
    this.prevX = 0;
    /** Where a frame draws it, refilled by placeAt: one record, so drawing allocates nothing. */
    this.at = { d: 0, x: 0 };
    this.reset();
  }

  /** Takes another lap of the same car and track, back at its line. @param {Ghost} ghost @param {Uint8Array} flags */
  load(ghost, flags) {
    this.ghost = ghost;
    this.flags = flags;
    this.reset();
  }

  /** Back to the line, ready to drive the lap again. */
  reset() {
    const r = this.race;
    const car = this.player;
    const l = this.ghost.line;
    car.pdist = l.pdist;
    car.position = l.pdist % r.L;
    car.playerX = l.x;
    car.speed = l.speed;
    car.nitro = l.nitro;
    car.crashCD = l.cd;
    r.time = 0;
    // The lap's own pickups are all there at the line, as they were for the lap recorded.
    for (const s of r.segments) for (const sp of s.sprites) if (sp.kind) sp.takenLap = -1;
    this.i = 0;
    this.lap0 = car.lapIndex;
    this.prevDist = this.lapDist;
    this.prevX = car.playerX;
  }

  /** Distance past its own line. */
  get lapDist() {
    return this.player.playerDist - GATE_Z - this.lap0 * this.race.L;
  }

  get done() {
    return this.i >= this.flags.length;
  }

  /** One step of the recorded input; nothing once the lap is driven. */
  step() {
    if (this.done) return;
    this.prevDist = this.lapDist;
    this.prevX = this.player.playerX;
    this.race.update(STEP, inputOf(this.flags[this.i++], this.input));
  }

  /**
   * Where to draw it: f is the fraction of the next step already elapsed, 0 for the current
   * step; in between it carries on along its last step's motion.
   * @param {number} f
   */
  placeAt(f) {
    const d = this.lapDist;
    const x = this.player.playerX;
    this.at.d = d + (d - this.prevDist) * f;
    this.at.x = x + (x - this.prevX) * f;
    return this.at;
  }
}

/**
 * Drives a ghost's whole lap once: the step at which it crosses its next line (0 when it
 * never does) and the steps at which it passed each quarter of the lap.
 * @param {Ghost} ghost
 * @param {Uint8Array} [flags]
 */
export function replayLap(ghost, flags = unpackInput(ghost.input) ?? new Uint8Array(0)) {
  const car = new GhostCar(ghost, flags);
  const L = car.race.L;
  const quarters = [0, 0, 0, 0];
  let q = 0;
  let crossed = 0;
  while (!car.done) {
    car.step();
    while (q < 3 && car.lapDist >= ((q + 1) * L) / 4) quarters[q++] = car.i;
    if (car.player.lapIndex > car.lap0) {
      crossed = car.i;
      break;
    }
  }
  quarters[3] = crossed;
  return { crossed, quarters, car };
}
