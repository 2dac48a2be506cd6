// Time trial: three laps alone on the road against the ghost of the best lap ever driven on the
// track, and challenge codes that carry such a lap to a friend.
//
// With no rivals on the road the player's driving is deterministic: a lap is fully described by
// the car's state as it crosses the line and the five driving flags of every step after it. The
// ghost is that lap replayed through the same simulation, in a second race nobody sees, so it
// takes exactly the line, the crashes and the bottles the player took.
//
// Everything here but the screen functions at the end works without a document, so Node tests
// the rules, the recorder, the replay, the packing and the codes directly.

import { Race, STEP, GATE_Z, PLAYER_Z, SEG_LEN, MAX_SPEED, CAR_W, ROAD_W } from './engine.js';
import { CARS, LEVELS, shared } from './levels.js';
import { Art, makeHalvings } from './art.js';

/** @typedef {import('./engine.js').InputState} InputState */
/** @typedef {import('./render.js').RaceView} RaceView */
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
 * @property {number} track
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
export const TRIAL_LAPS = 3;
/** Longest lap kept as a ghost, in steps: ten minutes (a lap takes well under one). */
export const MAX_LAP_STEPS = 60 * 60 * 10;
/** Largest stored ghost, in characters of its text form. Six fit far inside the host's save cap. */
export const GHOST_CAP = 16 * 1024;
/** A ghost that is this far behind the player is not drawn. */
const BEHIND = SEG_LEN;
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

/** @returns {InputState} */
const noInput = () => ({ up: false, down: false, left: false, right: false, nitro: false });

// ---- run-length coding ----------------------------------------------------------------------------

// Text from the URL-safe base-64 alphabet: it survives JSON, chat programs and e-mail unchanged.
const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const VALUE = new Int8Array(128).fill(-1);
for (let i = 0; i < 64; i++) VALUE[ALPHABET.charCodeAt(i)] = i;

/** @param {string} text @param {number} i */
const valueAt = (text, i) => {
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

/** @param {unknown} v @returns {v is Record<string, any>} */
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
/** @param {unknown} v @returns {v is number} */
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
/** @param {unknown} v @param {number} lo @param {number} hi @returns {v is number} */
const wholeIn = (v, lo, hi) => Number.isInteger(v) && /** @type {number} */ (v) >= lo && /** @type {number} */ (v) <= hi;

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
  if (!wholeIn(track, 0, TRACKS - 1) || !wholeIn(car, 0, CARS.length - 1)) return undefined;
  if (!wholeIn(steps, 1, MAX_LAP_STEPS) || typeof input !== 'string' || input.length > GHOST_CAP) return undefined;
  const line = cleanLine(g.line);
  if (!line) return undefined;
  const flags = unpackInput(input);
  if (!flags || flags.length !== steps) return undefined;
  const clean = { track, car, steps, line, input };
  return ghostSize(clean) <= GHOST_CAP ? clean : undefined;
}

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
 * A ghost lap driven through the simulation in a race of its own that is never drawn or heard.
 * It keeps its previous and current places so that a frame can draw it between steps.
 */
export class GhostCar {
  /** @param {Ghost} ghost @param {Uint8Array} flags its unpacked input */
  constructor(ghost, flags) {
    this.ghost = ghost;
    this.flags = flags;
    this.race = new Race(ghost.track, ghost.car, { diff: TRIAL_DIFF, rivals: false, silent: true });
    this.race.state = 'race';
    this.race.countdown = 0;
    this.race.laps = Infinity; // never finishes, so the autopilot never takes over
    this.race.snow = []; // never drawn: its snowfall would only cost time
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
    const l = this.ghost.line;
    r.pdist = l.pdist;
    r.position = l.pdist % r.L;
    r.playerX = l.x;
    r.speed = l.speed;
    r.nitro = l.nitro;
    r.crashCD = l.cd;
    r.time = 0;
    // The lap's own pickups are all there at the line, as they were for the lap recorded.
    for (const s of r.segments) for (const sp of s.sprites) if (sp.kind) sp.takenLap = -1;
    this.i = 0;
    this.lap0 = r.lapIndex;
    this.prevDist = this.lapDist;
    this.prevX = r.playerX;
  }

  /** Distance past its own line. */
  get lapDist() {
    return this.race.playerDist - GATE_Z - this.lap0 * this.race.L;
  }

  get done() {
    return this.i >= this.flags.length;
  }

  /** One step of the recorded input; nothing once the lap is driven. */
  step() {
    if (this.done) return;
    this.prevDist = this.lapDist;
    this.prevX = this.race.playerX;
    this.race.update(STEP, inputOf(this.flags[this.i++], this.input));
  }

  /**
   * Where to draw it: f is the fraction of the next step already elapsed, 0 for the current
   * step; in between it carries on along its last step's motion.
   * @param {number} f
   */
  placeAt(f) {
    const d = this.lapDist;
    const x = this.race.playerX;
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
    if (car.race.lapIndex > car.lap0) {
      crossed = car.i;
      break;
    }
  }
  quarters[3] = crossed;
  return { crossed, quarters, car };
}

// ---- the mode -------------------------------------------------------------------------------------

/**
 * @typedef {object} TrialOptions
 * @property {Ghost | null} [ghost] the lap to race against
 * @property {boolean} [challenge] the ghost came from a code: it stays the same all session
 * @property {number} [ownBest] steps of the player's stored best lap on the track, 0 for none
 * @property {(g: Ghost) => void} [onBest] called with every lap that beats the best so far
 */

/** A gap in seconds, its sign first: −0.42 ahead (a true minus), +0.42 behind. @param {number} s */
export function fmtGap(s) {
  const h = Math.round(Math.abs(s) * 100);
  const text = (h / 100).toFixed(2);
  if (h === 0) return '±' + text;
  return (s < 0 ? '\u2212' : '+') + text;
}

/**
 * One time trial: the race (three laps, no rivals, Medium's rules), the recorder and the ghost.
 * The shell steps it instead of the race and draws the race as usual; the race draws the
 * ghost through its `ghost` hook.
 */
export class TrialRun {
  /**
   * @param {number} track @param {number} car
   * @param {TrialOptions} [opts]
   */
  constructor(track, car, opts = {}) {
    this.track = track;
    this.car = car;
    this.race = new Race(track, car, { diff: TRIAL_DIFF, rivals: false });
    this.race.ghost = this;
    this.challenge = !!opts.challenge;
    this.onBest = opts.onBest ?? null;
    /** @type {Ghost | null} the lap on the road */
    this.ghost = null;
    /** @type {GhostCar | null} */
    this.ghostCar = null;
    /** Whether the ghost drives the current lap beside the player. */
    this.ghostLive = false;
    /** Steps at which the ghost passed each quarter and the line. */
    this.ghostQuarters = [0, 0, 0, 0];
    /** @type {Ghost | null} the ghost the run started with (Race the ghost again) */
    this.startGhost = null;
    if (opts.ghost) this.setGhost(opts.ghost);
    this.startGhost = this.ghost;
    /** The player's best lap in steps before this run, 0 for none. */
    this.bestBefore = opts.ownBest ?? 0;
    this.best = this.bestBefore;
    /** @type {number[]} each finished lap in steps */
    this.laps = [];
    this.newBest = false;
    this.tooLong = false;
    /** @type {Ghost | null} the best lap of this run, as a ghost */
    this.lastGhost = null;
    this.input = noInput();
    /** @type {Uint8Array} */
    this.rec = new Uint8Array(MAX_LAP_STEPS);
    this.n = 0;
    /** @type {LineState | null} the state at the line of the lap being driven */
    this.line = null;
    this.lap = this.race.lapIndex;
    this.quarter = 0;
    /** Steps at which the player passed each quarter of the current lap. */
    this.myQuarters = [0, 0, 0, 0];
    /** @type {number | null} the last gap to the ghost, seconds */
    this.gap = null;
    /** Quarter of the lap the gap was taken at (1 to 4). */
    this.gapAt = 0;
    /** @type {import('./hud.js').TrialHud} what the head-up display shows, refilled by hud() */
    this.hudInfo = { lapTime: 0, best: 0, ghost: 0, challenge: false, gap: null, gapText: '', ghostDist: null };
  }

  /**
   * Puts a lap on the road as the ghost, from the next lap on, if it replays to its recorded
   * time; otherwise (a lap the simulation cannot reproduce) none. Returns whether it did.
   * @param {Ghost} g
   */
  setGhost(g) {
    const flags = unpackInput(g.input);
    if (!flags || flags.length !== g.steps) return false;
    const run = replayLap(g, flags);
    if (run.crossed !== g.steps) return false;
    this.ghost = g;
    this.ghostQuarters = run.quarters;
    run.car.reset();
    this.ghostCar = run.car;
    this.ghostLive = false;
    return true;
  }

  /**
   * Puts a lap just driven on the road as the ghost. It needs no trial replay: the player's
   * own quarters are the ghost's, and its race is reused when the car is the same, so a new
   * best lap costs no pause at the line.
   * @param {Ghost} g @param {Uint8Array} flags @param {number[]} quarters
   */
  setOwnLap(g, flags, quarters) {
    this.ghost = g;
    this.ghostQuarters = quarters;
    if (this.ghostCar && this.ghostCar.ghost.car === g.car) this.ghostCar.load(g, flags);
    else this.ghostCar = new GhostCar(g, flags);
    this.ghostLive = false;
  }

  /** The player's kept lap turned out not to replay: race as if there were none. */
  forgetBest() {
    this.bestBefore = 0;
    this.best = 0;
  }

  /** Steps into the lap being driven. */
  get lapSteps() {
    return this.n;
  }

  get finished() {
    return this.race.state === 'finished';
  }

  /** The player's distance past the line of the lap being driven. */
  get lapDist() {
    return this.race.playerDist - GATE_Z - this.lap * this.race.L;
  }

  /**
   * One step: exactly the flags read here are what the race receives and what is recorded.
   * @param {InputState} input
   */
  step(input) {
    const bits = flagsOf(input);
    const r = this.race;
    const racing = r.state === 'race';
    r.update(STEP, inputOf(bits, this.input));
    if (this.line) {
      if (this.n < MAX_LAP_STEPS) this.rec[this.n] = bits;
      this.n++;
    }
    if (this.ghostLive && this.ghostCar) this.ghostCar.step();
    if (racing && r.lapIndex > this.lap) this.crossLine();
    else if (this.line) this.passQuarters();
  }

  passQuarters() {
    const L = this.race.L;
    while (this.quarter < 3 && this.lapDist >= ((this.quarter + 1) * L) / 4) {
      this.myQuarters[this.quarter++] = this.n;
      this.takeGap(this.quarter);
    }
  }

  /** @param {number} q quarter 1 to 4 */
  takeGap(q) {
    if (!this.ghostLive || !this.ghost) return;
    this.gap = (this.n - this.ghostQuarters[q - 1]) * STEP;
    this.gapAt = q;
  }

  crossLine() {
    const r = this.race;
    if (this.line) this.endLap();
    this.lap = r.lapIndex;
    if (r.state === 'finished') {
      this.line = null;
      this.ghostLive = false;
      return;
    }
    this.line = { pdist: r.pdist, x: r.playerX, speed: r.speed, nitro: r.nitro, cd: r.crashCD };
    this.n = 0;
    this.quarter = 0;
    if (this.ghostCar) {
      this.ghostCar.reset();
      this.ghostLive = true;
    }
  }

  endLap() {
    const steps = this.n;
    this.laps.push(steps);
    this.takeGap(4);
    if (this.best !== 0 && steps >= this.best) return;
    this.best = steps;
    this.newBest = true;
    this.race.floaters.push({ text: 'NEW BEST LAP!', x: 640, y: 210, life: 2, col: '#ffe23f', big: true });
    if (steps > MAX_LAP_STEPS) {
      this.tooLong = true;
      return;
    }
    /** @type {Ghost} */
    const g = {
      track: this.track,
      car: this.car,
      steps,
      line: /** @type {LineState} */ (this.line),
      input: packInput(this.rec.subarray(0, steps)),
    };
    if (ghostSize(g) > GHOST_CAP) {
      this.tooLong = true;
      return;
    }
    this.lastGhost = g;
    // Your own best lap becomes the ghost of the laps that follow; a challenge stays.
    if (!this.challenge) this.setOwnLap(g, this.rec.slice(0, steps), [...this.myQuarters.slice(0, 3), steps]);
    if (this.onBest) this.onBest(g);
  }

  /** Whether the ghost is driving the lap beside the player now. */
  get ghostRunning() {
    return !!this.ghostCar && this.ghostLive && !this.ghostCar.done && this.line !== null;
  }

  /** The best of this run's laps, in steps (0 before the first lap is done). */
  get bestOfRun() {
    return this.laps.length ? Math.min(...this.laps) : 0;
  }

  /** Whether this run set a new best lap on the track. */
  get recordFell() {
    return this.bestOfRun > 0 && (this.bestBefore === 0 || this.bestOfRun < this.bestBefore);
  }

  /** What the head-up display shows. @returns {import('./hud.js').TrialHud} */
  hud() {
    // Asked for every frame: one record refilled, and the gap's text made only when it changes.
    const h = this.hudInfo;
    h.lapTime = this.line ? this.n * STEP : this.laps.length ? this.laps[this.laps.length - 1] * STEP : 0;
    h.best = this.best * STEP;
    h.ghost = (this.ghost ? this.ghost.steps : 0) * STEP;
    h.challenge = this.challenge;
    if (h.gap !== this.gap) {
      h.gap = this.gap;
      h.gapText = this.gap === null ? '' : fmtGap(this.gap);
    }
    h.ghostDist = this.ghostRunning ? GATE_Z + this.lap * this.race.L + /** @type {GhostCar} */ (this.ghostCar).lapDist : null;
    return h;
  }

  // ---- drawing the ghost on the road ----

  /**
   * Called by the sprite pass of a view of the race for each segment, far to near: draws the
   * ghost on the segment it is on, or on the player's own segment (so behind the player's car)
   * when level or a little behind; not when farther behind or when no ghost lap is running.
   * @param {RaceView} view @param {Ctx2D} ctx @param {number} W @param {Segment} s
   * @param {number} [f] blend fraction
   */
  drawOn(view, ctx, W, s, f = view.drawn.alpha) {
    const car = this.ghostCar;
    if (!car || !this.ghostRunning) return;
    // Both cars as this frame draws them: the player's from the view's drawn camera, the
    // ghost carried on by the same fraction of a step.
    const at = car.placeAt(f);
    const race = view.race;
    const L = race.L;
    const pd = view.drawn.pdist + PLAYER_Z;
    const gd = GATE_Z + this.lap * L + at.d;
    if (gd < pd - BEHIND) return;
    const N = race.segments.length;
    const slot = gd <= pd ? race.seg((view.drawn.position + PLAYER_Z) % L) : race.seg(gd % L);
    if (s !== slot) return;
    let pct = ((gd % L) - s.index * SEG_LEN) / SEG_LEN;
    if (pct > N / 2) pct -= N;
    const p1 = s.p1.screen;
    const p2 = s.p2.screen;
    const scale = p1.scale + (p2.scale - p1.scale) * pct;
    const x = p1.x + (p2.x - p1.x) * pct + scale * at.x * ROAD_W * (W / 2);
    const y = p1.y + (p2.y - p1.y) * pct;
    view.drawSprite(ctx, W, ghostImage(this.ghost?.car ?? 0, this.challenge), CAR_W, scale, x, y, -0.5, -1, s.clip, s.fog);
  }
}

/** See-through car pictures, one per car and kind, painted on first use. @type {Map<string, Image>} */
const ghostImages = new Map();
/** The tint of a friend's ghost, so it never looks like your own. */
export const CHALLENGE_TINT = '#d23cff';

/**
 * The ghost picture of a car: the car, paler and half see-through; a challenge's in purple.
 * @param {number} car @param {boolean} challenge
 * @returns {Image}
 */
export function ghostImage(car, challenge) {
  const key = car + (challenge ? 'c' : 'o');
  let img = ghostImages.get(key);
  if (img) return img;
  const src = /** @type {OffscreenCanvas} */ (shared().playerCars[car]);
  img = Art.mk(src.width, src.height, (c, w, h) => {
    c.drawImage(src, 0, 0);
    c.globalCompositeOperation = 'source-atop';
    c.fillStyle = challenge ? 'rgba(210,60,255,0.55)' : 'rgba(200,235,255,0.45)';
    c.fillRect(0, 0, w, h);
    // Half see-through: keep 55 % of every pixel's cover.
    c.globalCompositeOperation = 'destination-in';
    c.fillStyle = 'rgba(0,0,0,0.55)';
    c.fillRect(0, 0, w, h);
  });
  // Drawn small far up the road, as the rivals are: from pre-shrunk copies.
  ghostImages.set(key, makeHalvings(img));
  return img;
}

// ---- challenge codes ------------------------------------------------------------------------------

/** The code's version: a code of another version is refused rather than misread. */
export const CODE_VERSION = 1;
const CODE_HEAD = 'KD';
/** Bytes of the header: track, car, steps (2), five numbers of the line state (8 each), CRC (4). */
const HEADER_BYTES = 48;
const HEADER_CHARS = (HEADER_BYTES / 3) * 4;
/** Longest code we read: the header and the largest ghost's input, with room for the prefix. */
export const MAX_CODE_LENGTH = 16 + HEADER_CHARS + GHOST_CAP;

export const CODE_MESSAGES = {
  empty: 'Paste a challenge code first.',
  notCode: 'That is not a challenge code: a code starts with KD1-.',
  version: 'That challenge code is from another version of the game, so it cannot be raced here.',
  damaged: 'That challenge code is damaged. Copy it again, whole, and paste it here.',
  tooLong: 'That text is far too long to be a challenge code.',
};

const CRC_TABLE = new Uint32Array(256);
for (let n = 0; n < 256; n++) {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  CRC_TABLE[n] = c >>> 0;
}

/**
 * CRC-32 of some bytes: it catches every change of up to 32 bits in a row, so any single
 * mistyped or altered character of a code.
 * @param {Uint8Array} bytes
 */
export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** @param {Uint8Array} bytes */
function toBase64(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += ALPHABET[(n >> 18) & 63] + ALPHABET[(n >> 12) & 63] + ALPHABET[(n >> 6) & 63] + ALPHABET[n & 63];
  }
  return out;
}

/** @param {string} text a multiple of four characters @returns {Uint8Array | null} */
function fromBase64(text) {
  const out = new Uint8Array((text.length / 4) * 3);
  for (let i = 0, o = 0; i < text.length; i += 4, o += 3) {
    let n = 0;
    for (let k = 0; k < 4; k++) {
      const v = valueAt(text, i + k);
      if (v < 0) return null;
      n = (n << 6) | v;
    }
    out[o] = (n >> 16) & 255;
    out[o + 1] = (n >> 8) & 255;
    out[o + 2] = n & 255;
  }
  return out;
}

/** The checked part of a code: the header before its CRC, then the input's characters. @param {Uint8Array} head @param {string} input */
function checkedBytes(head, input) {
  const bytes = new Uint8Array(HEADER_BYTES - 4 + input.length);
  bytes.set(head.subarray(0, HEADER_BYTES - 4));
  for (let i = 0; i < input.length; i++) bytes[HEADER_BYTES - 4 + i] = input.charCodeAt(i) & 255;
  return bytes;
}

const LINE_FIELDS = /** @type {const} */ (['pdist', 'x', 'speed', 'nitro', 'cd']);

/**
 * The challenge code of a ghost: "KD1-", then the header in base 64, then the packed input.
 * @param {Ghost} g
 */
export function encodeChallenge(g) {
  const head = new Uint8Array(HEADER_BYTES);
  const view = new DataView(head.buffer);
  view.setUint8(0, g.track);
  view.setUint8(1, g.car);
  view.setUint16(2, g.steps);
  LINE_FIELDS.forEach((f, i) => view.setFloat64(4 + 8 * i, g.line[f]));
  view.setUint32(HEADER_BYTES - 4, crc32(checkedBytes(head, g.input)));
  return CODE_HEAD + CODE_VERSION + '-' + toBase64(head) + g.input;
}

/**
 * Reads a pasted challenge code. Spaces and line breaks that chat programs add are ignored;
 * the code is only ever read as data.
 * @param {unknown} text
 * @returns {{ok: true, ghost: Ghost} | {ok: false, error: string}}
 */
export function decodeChallenge(text) {
  /** @param {keyof typeof CODE_MESSAGES} why */
  const refuse = (why) => ({ ok: /** @type {const} */ (false), error: CODE_MESSAGES[why] });
  if (typeof text !== 'string') return refuse('empty');
  if (text.length > 4 * MAX_CODE_LENGTH) return refuse('tooLong');
  const code = text.replace(/\s+/g, '');
  if (code === '') return refuse('empty');
  if (code.length > MAX_CODE_LENGTH) return refuse('tooLong');
  const m = /^KD(\d{1,6})-/i.exec(code);
  if (!m || code.slice(0, 2) !== CODE_HEAD) return refuse('notCode');
  if (Number(m[1]) !== CODE_VERSION) return refuse('version');
  const body = code.slice(m[0].length);
  if (body.length <= HEADER_CHARS) return refuse('damaged');
  const head = fromBase64(body.slice(0, HEADER_CHARS));
  if (!head) return refuse('damaged');
  const input = body.slice(HEADER_CHARS);
  const view = new DataView(head.buffer);
  if (view.getUint32(HEADER_BYTES - 4) !== crc32(checkedBytes(head, input))) return refuse('damaged');
  /** @type {Record<string, number>} */
  const line = {};
  LINE_FIELDS.forEach((f, i) => {
    line[f] = view.getFloat64(4 + 8 * i);
  });
  const ghost = repairGhost({ track: view.getUint8(0), car: view.getUint8(1), steps: view.getUint16(2), line, input });
  if (!ghost) return refuse('damaged');
  return { ok: true, ghost };
}

// ---- screens ----------------------------------------------------------------------------------------
// Called by the shell only, in a page: the time trial screen and the trial's results.

/**
 * What the shell lends the trial screens.
 * @typedef {object} TrialShell
 * @property {{ghosts?: Record<string, Ghost>, prog: Record<string, {unlocked: number}>}} save
 * @property {(i: number) => CanvasImageSource} thumb a track's thumbnail
 * @property {(i: number, challenge: Ghost | null) => boolean} start starts a trial; false when
 *   the challenge's lap does not replay here
 * @property {() => void} toTracks back to the time trial screen, with the menus' race behind it
 * @property {() => void} click the click sound
 */

/** @type {TrialShell | null} */
let shell = null;
/** @type {TrialRun | null} the run whose results are up */
let shownRun = null;

/** @param {string} id @returns {HTMLElement} */
const byId = (id) => /** @type {HTMLElement} */ (document.getElementById(id));

/**
 * How many tracks are open to time trials: those unlocked at any difficulty.
 * @param {TrialShell['save']} sv
 */
export function trialTracks(sv) {
  let n = 1;
  for (const p of Object.values(sv.prog)) n = Math.max(n, p.unlocked);
  return Math.min(TRACKS, n);
}

/**
 * Wires the trial screens' controls once. @param {TrialShell} s
 */
export function initTrialScreens(s) {
  shell = s;
  const field = /** @type {HTMLInputElement} */ (byId('c-code'));
  byId('b-challenge').addEventListener('click', () => {
    s.click();
    raceChallenge(field.value);
  });
  // Typing a code is not driving or menu travel: keep its keys to the field.
  field.addEventListener('keydown', (e) => {
    e.stopPropagation();
    if (e.key === 'Enter') byId('b-challenge').click();
  });
  byId('b-tr-copy').addEventListener('click', () => {
    s.click();
    copyCode();
  });
  const codeOut = /** @type {HTMLInputElement} */ (byId('tr-code'));
  codeOut.addEventListener('keydown', (e) => e.stopPropagation());
  codeOut.addEventListener('focus', () => codeOut.select());
  byId('b-tr-levels').addEventListener('click', () => {
    s.click();
    s.toTracks();
  });
  byId('b-tr-retry').addEventListener('click', () => {
    s.click();
    if (shownRun) s.start(shownRun.track, null);
  });
  byId('b-tr-ghost').addEventListener('click', () => {
    s.click();
    if (shownRun) s.start(shownRun.track, shownRun.challenge ? shownRun.startGhost : null);
  });
}

/** @param {string} msg */
function challengeMessage(msg) {
  byId('c-msg').textContent = msg;
}

/**
 * Races the ghost of a pasted code, or says why not. Nothing is stored: a code only ever
 * becomes a ghost on the road.
 * @param {string} text
 */
export function raceChallenge(text) {
  if (!shell) return;
  const got = decodeChallenge(text);
  if ('error' in got) {
    challengeMessage(got.error);
    return;
  }
  const t = got.ghost.track;
  if (t >= trialTracks(shell.save)) {
    challengeMessage('Unlock ' + LEVELS[t].name + ' to race this challenge.');
    return;
  }
  if (!shell.start(t, got.ghost)) {
    challengeMessage(CODE_MESSAGES.damaged);
    return;
  }
  challengeMessage('');
}

/**
 * Fills the time trial screen: a card for every track open to trials, with its best lap.
 */
export function buildTrialScreen() {
  if (!shell) return;
  const s = shell;
  const grid = byId('trial-grid');
  grid.replaceChildren();
  const n = trialTracks(s.save);
  for (let i = 0; i < n; i++) {
    const card = document.createElement('div');
    card.className = 'lvl';
    card.tabIndex = 0;
    card.setAttribute('role', 'button');
    const cv = document.createElement('canvas');
    cv.width = 400;
    cv.height = 225;
    cv.getContext('2d')?.drawImage(s.thumb(i), 0, 0);
    const num = document.createElement('div');
    num.className = 'num';
    num.textContent = String(i + 1);
    const ln = document.createElement('div');
    ln.className = 'ln';
    ln.textContent = LEVELS[i].name;
    const best = document.createElement('div');
    best.className = 'best';
    const g = ghostOf(s.save, i);
    best.textContent = 'Best lap: ' + (g ? fmtSteps(g.steps) + ' · ' + CARS[g.car].name : 'none yet');
    card.append(cv, num, ln, best);
    card.setAttribute('aria-label', LEVELS[i].name + ', ' + best.textContent);
    card.addEventListener('click', () => {
      s.click();
      s.start(i, null);
    });
    grid.append(card);
  }
  challengeMessage('');
}

/** A lap time of so many steps as m:ss.hh. @param {number} steps */
export function fmtSteps(steps) {
  if (!(steps > 0)) return '--:--';
  const hundredths = Math.floor(steps * STEP * 100 + 0.5);
  const m = Math.floor(hundredths / 6000);
  const sec = Math.floor((hundredths % 6000) / 100);
  return m + ':' + String(sec).padStart(2, '0') + '.' + String(hundredths % 100).padStart(2, '0');
}

/**
 * The results of a finished trial: every lap with the best marked, the total, whether a
 * record fell, and the challenge code of the track's best lap.
 * @param {TrialRun} run
 */
export function showTrialResults(run) {
  if (!shell) return;
  shownRun = run;
  const best = run.bestOfRun;
  const rows = byId('tr-laps');
  rows.replaceChildren();
  /** @param {string} label @param {string} value @param {boolean} [mark] */
  const row = (label, value, mark = false) => {
    const div = document.createElement('div');
    const name = document.createElement('span');
    name.textContent = label;
    const b = document.createElement('b');
    b.textContent = value;
    if (mark) {
      div.className = 'best-lap';
      const tag = document.createElement('em');
      tag.textContent = '★ best';
      name.append(' ', tag);
    }
    div.append(name, b);
    rows.append(div);
  };
  run.laps.forEach((steps, i) => row('Lap ' + (i + 1), fmtSteps(steps), steps === best));
  row('Total', fmtSteps(run.laps.reduce((a, b) => a + b, 0)));

  let line;
  if (run.tooLong) line = 'That lap was too long to keep as a ghost.';
  else if (run.recordFell) line = run.bestBefore ? 'New best lap! ' + fmtSteps(best) + ' beats ' + fmtSteps(run.bestBefore) : 'First best lap set: ' + fmtSteps(best);
  else line = 'Best lap stays ' + fmtSteps(run.bestBefore) + ' (' + fmtGap((best - run.bestBefore) * STEP) + ')';
  if (run.challenge && run.startGhost) {
    const d = (best - run.startGhost.steps) * STEP;
    line += d < 0 ? ' · Challenge beaten by ' + fmtGap(d).slice(1) + '!' : ' · The challenge stands: ' + fmtGap(d);
  }
  byId('tr-record').textContent = line;
  byId('tr-title').textContent = run.recordFell ? 'New Record!' : 'Time Trial';
  byId('tr-track').textContent = LEVELS[run.track].name + ' · ' + CARS[run.car].name;

  const own = ghostOf(shell.save, run.track);
  const copy = /** @type {HTMLButtonElement} */ (byId('b-tr-copy'));
  copy.disabled = !own;
  copy.classList.toggle('gray', !own);
  byId('tr-code').classList.add('hidden');
  byId('tr-copied').textContent = own ? '' : 'No lap kept on this track yet.';
  byId('b-tr-ghost').textContent = run.challenge ? 'Race the challenge again' : 'Race the ghost again';
}

/**
 * Puts the track's best lap on the clipboard as a challenge code. Where the page may not
 * write the clipboard, the code is shown selected in a field to copy by hand; it is shown
 * either way, so the player can see what was copied.
 */
async function copyCode() {
  if (!shell || !shownRun) return;
  const own = ghostOf(shell.save, shownRun.track);
  if (!own) return;
  const code = encodeChallenge(own);
  const field = /** @type {HTMLInputElement} */ (byId('tr-code'));
  const status = byId('tr-copied');
  field.value = code;
  field.classList.remove('hidden');
  let copied = false;
  try {
    await navigator.clipboard.writeText(code);
    copied = true;
  } catch {
    copied = false;
  }
  field.focus();
  field.select();
  if (!copied) {
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
  }
  status.textContent = copied
    ? 'Challenge code copied! Send it to a friend.'
    : 'Copying is not allowed here: press Ctrl+C to copy the selected code.';
}
