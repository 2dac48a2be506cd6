// Time trial: three laps alone on the road against the ghost of the best lap ever driven on the
// track. The ghost itself is ghost.js (packing, storage) and ghost-car.js (its replay), the
// challenge codes codes.js and the screens screens/trial.js and screens/trial-results.js.

import { Race } from './engine.js';
import { STEP, GATE_Z, PLAYER_Z, SEG_LEN, CAR_W, ROAD_W } from './road.js';
import { LEVELS } from './catalog.js';
import { shared } from './levels.js';
import { Art, makeHalvings } from './art.js';
import {
  TRIAL_DIFF, MAX_LAP_STEPS, GHOST_CAP, flagsOf, inputOf, noInput, packInput, unpackInput, ghostSize,
} from './ghost.js';
import { GhostCar, replayLap } from './ghost-car.js';
import { levelOfTrack } from './generate.js';
import { MADE_GHOST_CAP } from './made.js';
import { decimalSign } from './i18n.js';

/** @typedef {import('./engine.js').InputState} InputState */
/** @typedef {import('./ghost.js').Ghost} Ghost */
/** @typedef {import('./ghost.js').LineState} LineState */
/** @typedef {import('./ghost.js').TrackRef} TrackRef */
/** @typedef {import('./render.js').RaceView} RaceView */
/** @typedef {import('./levels.js').Segment} Segment */
/** @typedef {import('./levels.js').Image} Image */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */
export const TRIAL_LAPS = 3;
/** A ghost that is this far behind the player is not drawn. */
const BEHIND = SEG_LEN;
const TRACKS = LEVELS.length;

// ---- the mode -------------------------------------------------------------------------------------

/**
 * @typedef {object} TrialOptions
 * @property {Ghost | null} [ghost] the lap to race against
 * @property {boolean} [challenge] the ghost came from a code: it stays the same all session
 * @property {number} [ownBest] steps of the player's stored best lap on the track, 0 for none
 * @property {(g: Ghost) => void} [onBest] called with every lap that beats the best so far
 * @property {import('./levels.js').Track} [built] the track already built (see RaceOptions)
 */

/** A gap in seconds, its sign first: −0.42 ahead (a true minus), +0.42 behind. @param {number} s */
export function fmtGap(s) {
  const h = Math.round(Math.abs(s) * 100);
  const text = (h / 100).toFixed(2).replace('.', decimalSign());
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
   * @param {TrackRef} track a catalog track's number, or a made track's recipe
   * @param {number} car
   * @param {TrialOptions} [opts]
   */
  constructor(track, car, opts = {}) {
    this.track = track;
    this.car = car;
    this.race = new Race(levelOfTrack(track), car, { diff: TRIAL_DIFF, rivals: false, built: opts.built });
    this.race.ghost = this;
    /** The race's one car, the player's. */
    this.player = this.race.players[0];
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
    /** The last lap, the one that finished the trial, was a new best: the display says so after FINISH!. */
    this.bestAtFinish = false;
    /** @type {number | null} seconds behind the ghost at the last line crossed (negative: ahead) */
    this.lineGap = null;
    this.tooLong = false;
    /** @type {Ghost | null} the best lap of this run, as a ghost */
    this.lastGhost = null;
    this.input = noInput();
    /** @type {Uint8Array} */
    this.rec = new Uint8Array(MAX_LAP_STEPS);
    this.n = 0;
    /** Every step's flags from the standing start to the finish: the whole run, as a board replays it. */
    this.all = new Uint8Array(4096);
    this.allSteps = 0;
    /** @type {LineState | null} the state at the line of the lap being driven */
    this.line = null;
    this.lap = this.player.lapIndex;
    this.quarter = 0;
    /** Steps at which the player passed each quarter of the current lap. */
    this.myQuarters = [0, 0, 0, 0];
    /** @type {number | null} the last gap to the ghost, seconds */
    this.gap = null;
    /** Quarter of the lap the gap was taken at (1 to 4). */
    this.gapAt = 0;
    /** @type {import('./hud.js').TrialHud} what the head-up display shows, refilled by hud() */
    this.hudInfo = { lapTime: 0, best: 0, ghost: 0, challenge: false, gap: null, gapText: '', ghostDist: null, bestAtFinish: false };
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
    return this.player.playerDist - GATE_Z - this.lap * this.race.L;
  }

  /**
   * One step: exactly the flags read here are what the race receives and what is recorded.
   * @param {InputState} input
   */
  step(input) {
    const bits = flagsOf(input);
    const r = this.race;
    const racing = r.state === 'race';
    if (r.state !== 'finished') this.keepStep(bits);
    r.update(STEP, inputOf(bits, this.input));
    if (this.line) {
      if (this.n < MAX_LAP_STEPS) this.rec[this.n] = bits;
      this.n++;
    }
    if (this.ghostLive && this.ghostCar) this.ghostCar.step();
    if (racing && this.player.lapIndex > this.lap) this.crossLine();
    else if (this.line) this.passQuarters();
  }

  /** @param {number} bits */
  keepStep(bits) {
    if (this.allSteps === this.all.length) {
      const more = new Uint8Array(this.all.length * 2);
      more.set(this.all);
      this.all = more;
    }
    this.all[this.allSteps++] = bits;
  }

  /**
   * The run so far as a board takes it (see runs.js): the track, the car and the flags of every
   * step from the standing start, packed as a ghost's are.
   * @returns {{track: TrackRef, car: number, input: string}}
   */
  recorded() {
    return { track: this.track, car: this.car, input: packInput(this.all.subarray(0, this.allSteps)) };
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
    // The gap of the lap just done is kept, but the bubble clears: the next lap's first quarter
    // gives the next gap, and nothing stale stands over the finish.
    this.gap = null;
    this.gapAt = 0;
    const car = this.player;
    this.lap = car.lapIndex;
    if (r.state === 'finished') {
      this.line = null;
      this.ghostLive = false;
      return;
    }
    this.line = { pdist: car.pdist, x: car.playerX, speed: car.speed, nitro: car.nitro, cd: car.crashCD };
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
    this.lineGap = null;
    this.takeGap(4);
    if (this.gapAt === 4) this.lineGap = this.gap;
    if (this.best !== 0 && steps >= this.best) return;
    this.best = steps;
    this.newBest = true;
    // On the last lap FINISH! comes first, and the display then says it in its place.
    if (this.race.state === 'finished') this.bestAtFinish = true;
    else this.player.floaters.push({ text: 'NEW BEST LAP!', x: 640, y: 210, life: 2, col: '#ffe23f', big: true });
    if (steps > MAX_LAP_STEPS) {
      this.tooLong = true;
      return;
    }
    const made = typeof this.track === 'number' ? null : this.track;
    /** @type {Ghost} */
    const g = {
      track: made ? -1 : /** @type {number} */ (this.track),
      car: this.car,
      steps,
      line: /** @type {LineState} */ (this.line),
      input: packInput(this.rec.subarray(0, steps)),
    };
    if (made) g.made = made;
    if (ghostSize(g) > (made ? MADE_GHOST_CAP : GHOST_CAP)) {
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
    h.bestAtFinish = this.bestAtFinish;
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

// ---- the tracks and the times it shows ---------------------------------------------------------

/**
 * How many tracks are open to time trials: those unlocked at any difficulty.
 * @param {{prog: Record<string, {unlocked: number}>}} sv
 */
export function trialTracks(sv) {
  let n = 1;
  for (const p of Object.values(sv.prog)) n = Math.max(n, p.unlocked);
  return Math.min(TRACKS, n);
}

/** A lap time of so many steps as m:ss.hh. @param {number} steps */
export function fmtSteps(steps) {
  if (!(steps > 0)) return '--:--';
  const hundredths = Math.floor(steps * STEP * 100 + 0.5);
  const m = Math.floor(hundredths / 6000);
  const sec = Math.floor((hundredths % 6000) / 100);
  return m + ':' + String(sec).padStart(2, '0') + decimalSign() + String(hundredths % 100).padStart(2, '0');
}
