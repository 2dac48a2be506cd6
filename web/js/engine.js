// The race: road constants, small helpers and the Race class that simulates one race at a
// fixed 60 steps per second (the player's car, the rivals, pickups, laps and effects).
//
// levels.js imports the constants below while this module imports its builder and tables:
// a cycle that ES modules resolve as long as no top-level code here reads a levels.js
// binding (and the other way round). Keep such uses inside functions and methods.

import { Sound } from './audio.js';
import { buildTrack, CARS, DIFFS, RIVAL_NAMES, shared, SHARED } from './levels.js';
import { copyFor, fillGlow, makeHalvings, partsOf } from './art.js';

/** @typedef {import('./levels.js').Track} Track */
/** @typedef {import('./levels.js').Segment} Segment */
/** @typedef {import('./levels.js').Theme} Theme */
/** @typedef {import('./levels.js').Level} Level */
/** @typedef {import('./levels.js').Difficulty} Difficulty */
/** @typedef {import('./levels.js').CarSpec} CarSpec */
/** @typedef {import('./levels.js').Image} Image */

export const SEG_LEN = 200;
export const ROAD_W = 2000;
export const RUMBLE_LEN = 3;
export const LANES = 3;
export const GATE_SEG = 30;
export const STEP = 1 / 60;
export const MAX_SPEED = SEG_LEN / STEP;
export const CAM_HEIGHT = 1000;
export const FOV = 100;
export const CAM_DEPTH = 1 / Math.tan(((FOV / 2) * Math.PI) / 180);
export const PLAYER_Z = CAM_HEIGHT * CAM_DEPTH;
export const DRAW_DIST = 300;
export const CAR_W = 420;
export const CAR_HALF = CAR_W / ROAD_W;
export const GATE_Z = GATE_SEG * SEG_LEN;

/** Small numeric helpers shared by the race, the renderer and the head-up display. */
export const U = {
  /** @param {number} v @param {number} a @param {number} b */
  clamp: (v, a, b) => Math.max(a, Math.min(b, v)),
  /** @param {number} a @param {number} b @param {number} p */
  interp: (a, b, p) => a + (b - a) * p,
  /**
   * Whether two spans (centre, width) overlap, each width scaled by pct.
   * @param {number} x1 @param {number} w1 @param {number} x2 @param {number} w2 @param {number} [pct]
   */
  overlap(x1, w1, x2, w2, pct = 1) {
    const h1 = (w1 * pct) / 2;
    const h2 = (w2 * pct) / 2;
    return !(x1 + h1 < x2 - h2 || x1 - h1 > x2 + h2);
  },
  /** @param {number} d distance fraction @param {number} density */
  fog: (d, density) => 1 / Math.pow(Math.E, d * d * density),
  /** English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st... @param {number} n */
  ord(n) {
    const teen = Math.abs(n) % 100;
    if (teen >= 11 && teen <= 13) return n + 'th';
    const last = Math.abs(n) % 10;
    return n + (last === 1 ? 'st' : last === 2 ? 'nd' : last === 3 ? 'rd' : 'th');
  },
};

/**
 * @typedef {object} InputState
 * @property {boolean} up
 * @property {boolean} down
 * @property {boolean} left
 * @property {boolean} right
 * @property {boolean} nitro
 */

/**
 * @typedef {object} Rival
 * @property {string} name
 * @property {Image} img
 * @property {number} dist world distance of the car itself; never wraps
 * @property {number} offset lateral position in road offsets
 * @property {number} lane where it drifts back to when nothing is in the way
 * @property {number} speed world units per second
 * @property {number} skill base target speed
 * @property {boolean} finished
 * @property {number} finishTime
 * @property {number} wasDist dist before the last step, for drawing between steps
 * @property {number} wasOffset offset before the last step
 * @property {number} drawDist where the last frame drew the car
 * @property {number} drawOffset
 * @property {number} drawFrom dist when the last frame drew it
 */

/**
 * What the player's side of the race looked like before the last step: a frame carries the
 * last step's motion on by the fraction of a step the display clock has run past it.
 * @typedef {object} StepBefore
 * @property {number} pdist
 * @property {number} playerX
 * @property {number} steer
 * @property {number} lean
 * @property {number} skyOff
 * @property {number} farOff
 * @property {number} nearOff
 */

/**
 * What a frame draws where the race stands between two steps. Filled by blend() on every
 * frame (the same record each time); the simulation never reads it.
 * @typedef {object} DrawnView
 * @property {number} alpha fraction of a step run since the last one, 0 to 1
 * @property {number} pdist camera distance; never wraps
 * @property {number} position the same, wrapped to the loop
 * @property {number} lapIndex lap of the drawn camera, as lapIndex
 * @property {number} playerX
 * @property {number} skyOff
 * @property {number} farOff
 * @property {number} nearOff
 * @property {number} drawnFrom pdist of the race when the camera was last drawn at pdist
 */

/**
 * @typedef {object} Particle
 * @property {number} x design space
 * @property {number} y
 * @property {number} vx per second
 * @property {number} vy per second, positive is down
 * @property {number} g downward acceleration
 * @property {number} life also the opacity; gone at 0
 * @property {number} decay life lost per second
 * @property {number} size radius or star arm
 * @property {string} col
 * @property {boolean} add additive blending
 * @property {boolean} star spinning cross
 */

/**
 * @typedef {object} Floater
 * @property {string} text
 * @property {number} x design space
 * @property {number} y
 * @property {number} life seconds
 * @property {string} col
 * @property {boolean} big lap messages
 */

/**
 * @typedef {object} SnowFlake
 * @property {number} x fraction of the surface width
 * @property {number} y fraction of the surface height
 * @property {number} s radius in design units
 * @property {number} v fall speed, surface heights per second
 */

/**
 * Reduced motion, for players whom a moving picture makes ill: the camera neither shakes nor
 * tilts and no speed lines burst. The shell sets it from the player's settings; the race
 * itself runs the same either way.
 */
export const motion = { reduced: false };

/**
 * Whether a frame may copy the picture behind the road from the frame before when nothing in
 * it has moved (always, in the game; tests that read the calls a frame makes turn it off).
 */
export const drawing = { reuseBackdrop: true };

/**
 * @typedef {object} RaceOptions
 * @property {boolean} [attract] the self-driving race behind the menus (and thumbnails)
 * @property {number} [diff] difficulty index, Medium when absent
 * @property {boolean} [rivals] false for a road without rivals (the time trial)
 * @property {boolean} [silent] makes no sound (a race replayed out of sight)
 * @property {readonly number[]} [skillBump] extra skill per rival, as a fraction of the track's
 *   rival skill range (a championship's leader drives a little harder); none when absent
 */

/**
 * Something else drawn on the road by depth, such as the time trial's ghost car: the sprite
 * pass hands it every segment it visits, far to near, just before the player's car.
 * @typedef {object} RoadExtra
 * @property {(race: Race, ctx: Ctx2D, W: number, s: Segment) => void} drawOn
 */

// The grid: segments ahead of the player's start, and starting lane, per rival.
const GRID_SEGS = [22, 22, 16, 16, 10];
const GRID_LANES = [-0.5, 0.5, -0.5, 0.5, 0.55];
const RIVAL_COUNT = 5;
const AP_LANES = [-0.55, 0, 0.55];
const FLAME_COLS = ['#5fe1ff', '#ffffff', '#ffb21a'];
const SNOW_FLAKES = 140;

export class Race {
  /**
   * @param {number} levelIndex track number 0 to 5
   * @param {number} [carIndex] CARS row of the player's car
   * @param {RaceOptions} [options]
   */
  constructor(levelIndex, carIndex = 0, options = {}) {
    this.levelIndex = levelIndex;
    /** @type {Track} */
    this.track = buildTrack(levelIndex);
    this.segments = this.track.segments;
    this.L = this.track.length;
    /** @type {Theme} */
    this.theme = this.track.theme;
    // Scenery is mostly drawn far away and small, so the renderer draws it from pre-shrunk
    // copies. They are made here, by the first race of each theme, rather than when the theme
    // is painted: making them reads every picture back at once, which would hold up the first
    // frame after start-up by the five themes that no race shows yet.
    for (const a of this.theme.pool) makeHalvings(a.img);
    makeHalvings(this.theme.chevL);
    makeHalvings(this.theme.chevR);
    /** @type {Level} */
    this.level = this.track.level;
    this.laps = this.level.laps;
    this.attract = !!options.attract;
    this.silent = !!options.silent;
    /** @type {Difficulty} */
    this.diff = DIFFS[options.diff ?? 1];
    /** @type {CarSpec} */
    this.carStats = CARS[carIndex];
    const images = shared();
    this.carImg = images.playerCars[carIndex];
    // The same for the pickups, the arch and the cars, made by the first race that shows them.
    for (const img of [images.coin, images.nitro, images.gate, this.carImg, ...images.rivalCars]) makeHalvings(img);
    this.topSpeed = MAX_SPEED * this.carStats.top;
    this.accel = (MAX_SPEED / 5) * this.carStats.accel;

    this.pdist = 0;
    this.position = 0;
    this.playerX = 0;
    this.speed = 0;
    this.steer = 0;
    this.braking = false;
    this.nitro = 0.5;
    this.nitroOn = false;
    this.coins = 0;
    this.time = 0;
    /** @type {'countdown' | 'race' | 'finished'} */
    this.state = this.attract ? 'race' : 'countdown';
    this.countdown = 3.6;
    this.goFlash = 0;
    this.skyOff = 0;
    this.farOff = 0;
    this.nearOff = 0;
    this.shake = 0;
    this.crashCD = 0;
    /** @type {Particle[]} */
    this.particles = [];
    /** @type {Floater[]} */
    this.floaters = [];
    /** @type {SnowFlake[]} */
    this.snow = [];
    this.rank = 6;
    this.finishRank = 0;
    this.finishTime = 0;
    this.lastLap = -1;
    this.apLane = 0;
    // Set by a crash or a bump in the step: the car was thrown, so frames do not carry that
    // step's sideways motion on.
    this.jolted = false;

    /** @type {((race: Race) => void) | null} */
    this.onFinish = null;
    /** Told each time the player's car crosses the line into a lap further than before. @type {((race: Race) => void) | null} */
    this.onLap = null;
    this.hideItems = false;
    /** @type {any} the shell's record of the finished race (RaceResult) */
    this.result = null;
    /** @type {RoadExtra | null} */
    this.ghost = null;

    // The autopilot hands back this one record every step instead of a fresh one.
    /** @type {InputState} */
    this.apInput = { up: true, down: false, left: false, right: false, nitro: false };

    const [lo, hi] = this.level.rivals;
    /** @type {Rival[]} */
    this.rivals = [];
    const rivalCount = options.rivals === false ? 0 : RIVAL_COUNT;
    const bump = options.skillBump;
    for (let i = 0; i < rivalCount; i++) {
      const base = this.attract ? 0.72 : (lo + ((hi - lo) * i) / 4) * this.diff.rival;
      // Added after the random spread, so a race without a bump keeps its skills to the bit.
      const extra = (bump?.[i] ?? 0) * (hi - lo) * MAX_SPEED;
      this.rivals.push({
        name: RIVAL_NAMES[i],
        img: images.rivalCars[i],
        dist: GRID_SEGS[i] * SEG_LEN + PLAYER_Z,
        offset: GRID_LANES[i],
        lane: GRID_LANES[i],
        speed: 0,
        skill: base * MAX_SPEED * (0.98 + Math.random() * 0.04) + extra,
        finished: false,
        finishTime: 0,
        wasDist: 0,
        wasOffset: 0,
        drawDist: 0,
        drawOffset: 0,
        drawFrom: 0,
      });
    }

    /** @type {StepBefore} */
    this.before = { pdist: 0, playerX: 0, steer: 0, lean: 0, skyOff: 0, farOff: 0, nearOff: 0 };
    // Where the sprite pass draws its next sprite (see place); fractions from the start, so the
    // record holds its numbers in place.
    this.placing = { worldW: 0.5, scale: 0.5, x: 0.5, y: 0.5, clipY: 0.5, fog: 0.5 };
    /** @type {DrawnView} */
    this.view = {
      alpha: 0, pdist: 0, position: 0, lapIndex: -1, playerX: 0, skyOff: 0, farOff: 0, nearOff: 0, drawnFrom: 0,
    };
    this.keepBefore();
    this.blend(0);

    if (this.theme.snowfall) {
      for (let i = 0; i < SNOW_FLAKES; i++) {
        const x = Math.random();
        const y = Math.random();
        const s = 1 + Math.random() * 3;
        const v = 0.05 + Math.random() * 0.12;
        this.snow.push({ x, y, s, v });
      }
    }
  }

  // ---- derived values -------------------------------------------------------------------

  /** World distance of the player's car (the camera is PLAYER_Z behind it). */
  get playerDist() {
    return this.pdist + PLAYER_Z;
  }

  /** -1 before the first crossing of the line, then 0 in the first lap, and so on. */
  get lapIndex() {
    return Math.floor((this.playerDist - GATE_Z) / this.L);
  }

  get lapDisplay() {
    return U.clamp(this.lapIndex + 1, 1, this.laps);
  }

  get finishDist() {
    return GATE_Z + this.laps * this.L;
  }

  get speedPct() {
    return this.speed / MAX_SPEED;
  }

  get kmh() {
    return Math.round((this.speed / MAX_SPEED) * 260);
  }

  /** How far the player's car leans, in radians: into the steering, more with speed. */
  get lean() {
    return this.steer * 0.035 * Math.min(1, 2 * this.speedPct);
  }

  /**
   * The segment at world distance z. Distances are never negative in a race, but a
   * negative one still lands on the loop instead of off the end of the list.
   * @param {number} z
   * @returns {Segment}
   */
  seg(z) {
    const n = this.segments.length;
    let i = Math.floor(z / SEG_LEN) % n;
    if (i < 0) i += n;
    return this.segments[i];
  }

  // ---- one simulation step -------------------------------------------------------------

  /**
   * Advances the race by dt seconds (always STEP in the game).
   * @param {number} dt
   * @param {InputState} input
   */
  update(dt, input) {
    const quiet = this.attract || this.silent; // the attract race and a replay out of sight are silent
    this.keepBefore();

    if (this.state === 'race') this.time += dt;

    if (this.state === 'countdown') {
      const before = Math.ceil(this.countdown);
      this.countdown -= dt;
      const after = Math.ceil(this.countdown);
      if (after !== before && after >= 1 && after <= 3 && !quiet) Sound.beep(false);
      if (this.countdown <= 0) {
        this.state = 'race';
        if (!quiet) Sound.beep(true);
        this.goFlash = 1;
      }
    }

    if (this.goFlash !== 0) this.goFlash = Math.max(0, this.goFlash - dt);

    const racing = this.state !== 'countdown';
    const auto = this.attract || this.state === 'finished';
    if (auto) input = this.autopilot();

    const pSeg = this.seg((this.position + PLAYER_Z) % this.L);
    const sp = this.speedPct;
    const h = this.carStats.handling;

    // Steering, then the bend pushing the car outward (handling cancels out of the push).
    const dx = dt * 1.8 * Math.min(1, sp * 1.4) * h;
    this.steer = 0;
    if (racing) {
      if (input.left) {
        this.playerX -= dx;
        this.steer = -1;
      } else if (input.right) {
        this.playerX += dx;
        this.steer = 1;
      }
      this.playerX -= (dx * sp * pSeg.curve * 0.3) / h;
    }

    this.nitroOn = racing && !!input.nitro && this.nitro > 0.02 && !auto;
    if (this.nitroOn) {
      this.nitro = Math.max(0, this.nitro - dt * 0.38);
      if (Math.random() < 0.5) this.emitFlame();
    } else {
      this.nitro = Math.min(1, this.nitro + dt * this.diff.regen);
    }
    if (!quiet) Sound.setNitro(this.nitroOn);

    const limit = this.topSpeed * (this.nitroOn ? 1.3 : 1) * (auto && !this.attract ? 0.85 : 1);
    const acc = this.accel * (this.nitroOn ? 2.2 : 1);

    this.braking = false;
    if (racing) {
      if (input.up) {
        if (this.speed < limit) this.speed += acc * (1 - (0.5 * this.speed) / limit) * dt;
      } else if (input.down) {
        this.speed -= MAX_SPEED * dt;
        this.braking = true;
      } else {
        this.speed -= (MAX_SPEED / 5) * dt;
      }
      if (this.speed > limit) this.speed = Math.max(limit, this.speed - MAX_SPEED * 0.5 * dt);
    }

    if (Math.abs(this.playerX) > 1) this.offRoad(pSeg, dt, quiet);

    if (this.crashCD > 0) this.crashCD -= dt;

    this.bumpRivals(quiet);

    this.playerX = U.clamp(this.playerX, -2.6, 2.6);
    this.speed = U.clamp(this.speed, 0, MAX_SPEED * 1.4);

    this.collectPickups(pSeg, quiet);

    // Advance, and scroll the background layers with the bend at the start of the step.
    this.pdist += this.speed * dt;
    this.position = this.pdist % this.L;
    const turn = pSeg.curve * ((this.speed * dt) / SEG_LEN);
    this.skyOff = (this.skyOff + 0.0007 * turn + 1) % 1;
    this.farOff = (this.farOff + 0.0014 * turn + 1) % 1;
    this.nearOff = (this.nearOff + 0.0028 * turn + 1) % 1;

    if (racing) this.updateRivals(dt);

    const d = this.playerDist;
    let rank = 1;
    for (const r of this.rivals) if (r.dist > d) rank++;
    this.rank = rank;

    if (!this.attract && this.state === 'race') this.checkLaps(d);

    // The demonstration race runs for as long as the menus are open: keep its distance small.
    if (this.attract && this.pdist > this.L * 50) this.pdist -= this.L * 40;

    if (!quiet) Sound.setEngine(this.speedPct, racing);

    this.updateEffects(dt, sp);
  }

  /**
   * Off the road: the verge slows the car, throws up dust, and solid scenery makes it
   * crash (once, then a cooldown). The scenery tested is the car's segment and, above
   * top reference speed, every segment this step's move jumps over, so nothing solid
   * can be driven through at nitro speed.
   * @param {Segment} pSeg
   * @param {number} dt
   * @param {boolean} quiet
   */
  offRoad(pSeg, dt, quiet) {
    if (this.speed > MAX_SPEED / 4) this.speed -= (MAX_SPEED / 1.6) * dt;
    if (this.speed > 2000 && Math.random() < 0.6) this.emitDust();
    if (this.crashCD > 0) return;
    const N = this.segments.length;
    const into = (this.position + PLAYER_Z) % this.L - pSeg.index * SEG_LEN;
    const jumped = Math.floor((into + this.speed * dt) / SEG_LEN) - 1;
    for (let k = 0; k <= Math.max(0, jumped); k++) {
      if (this.crashInto(this.segments[(pSeg.index + k) % N], quiet)) return;
    }
  }

  /**
   * Tests the solid scenery of one segment against the car and crashes it on the first hit.
   * @param {Segment} segment
   * @param {boolean} quiet
   * @returns {boolean} whether the car crashed
   */
  crashInto(segment, quiet) {
    for (const s of segment.sprites) {
      if (!s.solid || s.center) continue;
      const sw = s.w / ROAD_W;
      const cx = s.offset + (Math.sign(s.offset) * sw) / 2;
      if (U.overlap(this.playerX, CAR_HALF * 2, cx, sw * s.solid, 1)) {
        this.speed *= this.diff.crash;
        this.playerX -= Math.sign(this.playerX) * 0.25;
        this.shake = 0.4;
        this.crashCD = 0.6;
        this.jolted = true;
        if (!quiet) Sound.crash();
        this.emitSparks();
        return true;
      }
    }
    return false;
  }

  /**
   * Running into the back of a slower rival: the car takes the rival's speed less a bit,
   * is set back by half the overlap and pushed aside. Outside the cooldown it also jolts.
   * @param {boolean} quiet
   */
  bumpRivals(quiet) {
    const pd = this.playerDist;
    const reach = SEG_LEN * 1.1;
    for (const r of this.rivals) {
      const gap = r.dist - pd;
      if (gap > 0 && gap < reach && this.speed > r.speed &&
        U.overlap(this.playerX, CAR_HALF * 2, r.offset, CAR_HALF * 2, 0.85)) {
        this.speed = r.speed * 0.82;
        this.pdist -= (reach - gap) * 0.5;
        this.playerX += this.playerX >= r.offset ? 0.08 : -0.08;
        this.jolted = true;
        if (this.crashCD <= 0) {
          if (!quiet) Sound.bump();
          this.shake = 0.25;
          this.crashCD = 0.4;
          this.emitSparks();
        }
      }
    }
  }

  /**
   * Collects coins and bottles on the car's segment and the next one (so that even at
   * the speed clamp no segment slips by between two steps). Each item once per lap.
   * @param {Segment} pSeg
   * @param {boolean} quiet
   */
  collectPickups(pSeg, quiet) {
    const lap = this.lapIndex;
    this.collectFrom(pSeg, lap, quiet);
    this.collectFrom(this.segments[(pSeg.index + 1) % this.segments.length], lap, quiet);
  }

  /**
   * @param {Segment} segment
   * @param {number} lap
   * @param {boolean} quiet
   */
  collectFrom(segment, lap, quiet) {
    for (const s of segment.sprites) {
      if (!s.kind || s.takenLap === lap || Math.abs(this.playerX - s.offset) >= 0.32) continue;
      s.takenLap = lap;
      if (s.kind === 'coin') {
        // Coins were paid at the finish line; the car driving on still picks them up, but
        // the count (what the head-up display shows) stays the paid one.
        if (this.state !== 'finished') {
          this.coins += 1;
          this.floaters.push({ text: '+1', x: 640 + (Math.random() - 0.5) * 60, y: 520, life: 1, col: '#ffd23f', big: false });
        }
        if (!quiet) Sound.coin();
        this.emitSparkle('#ffe066');
      } else {
        this.nitro = Math.min(1, this.nitro + 0.4);
        if (!quiet) Sound.powerup();
        this.floaters.push({ text: 'NITRO!', x: 640, y: 500, life: 1.2, col: '#5fe1ff', big: false });
        this.emitSparkle('#7fe8ff');
      }
    }
  }

  /**
   * Lap messages and the finish. Rivals have already moved in this step, so one that
   * crosses the line in the same step counts as ahead.
   * @param {number} d the player's distance
   */
  checkLaps(d) {
    const lap = this.lapIndex;
    if (lap > this.lastLap) {
      if (lap >= 1 && lap < this.laps) {
        if (!this.silent) Sound.lap();
        const text = lap === this.laps - 1 ? 'FINAL LAP!' : 'LAP ' + (lap + 1);
        this.floaters.push({ text, x: 640, y: 300, life: 1.8, col: '#ffffff', big: true });
      }
      this.lastLap = lap;
      if (this.onLap) this.onLap(this);
    }
    if (d >= this.finishDist) {
      this.state = 'finished';
      let ahead = 0;
      for (const r of this.rivals) if (r.finished) ahead++;
      this.finishRank = 1 + ahead;
      this.finishTime = this.time;
      if (this.onFinish) this.onFinish(this);
    }
  }

  // ---- rivals and autopilot ------------------------------------------------------------

  /**
   * Moves the five rivals one step: each chases its target speed (slower in bends, and
   * outside the attract race pulled toward the player by the difficulty's rubber band),
   * steers round slower cars ahead and drifts back to its lane.
   * @param {number} dt
   */
  updateRivals(dt) {
    const pd = this.playerDist;
    const rivals = this.rivals;
    const { ahead: aheadF, behind: behindF } = this.diff;
    const bothDone = this.state === 'finished';
    for (let i = 0; i < rivals.length; i++) {
      const r = rivals[i];
      if (r.finished && bothDone) r.speed = Math.max(r.speed - MAX_SPEED * 0.3 * dt, MAX_SPEED * 0.4);

      let target = r.skill * (1 - Math.abs(this.seg(r.dist % this.L).curve) * 0.008);
      if (!this.attract) {
        const gap = r.dist - pd;
        if (gap > 5000) target *= aheadF[0];
        else if (gap > 2500) target *= aheadF[1];
        else if (gap < -6000) target *= behindF[0];
        else if (gap < -2500) target *= behindF[1];
      }
      r.speed += (target - r.speed) * dt * (r.speed < target ? 0.55 : 1.2);

      // The other cars in a fixed order, the player's last; the first one in the way counts.
      let dodge = 0;
      for (let j = 0; j <= rivals.length; j++) {
        if (j === i) continue;
        const isPlayer = j === rivals.length;
        const oDist = isPlayer ? pd : rivals[j].dist;
        const oX = isPlayer ? this.playerX : rivals[j].offset;
        const oSpeed = isPlayer ? this.speed : rivals[j].speed;
        const ahead = oDist - r.dist;
        if (ahead > 0 && ahead < SEG_LEN * 18 && r.speed > oSpeed &&
          U.overlap(r.offset, CAR_HALF * 2, oX, CAR_HALF * 2, 1.3)) {
          if (oX > 0.45) dodge = -1;
          else if (oX < -0.45) dodge = 1;
          else dodge = r.offset > oX ? 1 : -1;
          if (ahead < SEG_LEN * 2) r.speed = Math.min(r.speed, oSpeed * 0.98 + 200);
          break;
        }
      }

      if (dodge !== 0) r.offset += dodge * dt * 1.0;
      else r.offset += (r.lane - r.offset) * dt * 0.3;
      r.offset = U.clamp(r.offset, -0.82, 0.82);
      if (Math.abs(r.offset - r.lane) > 0.5) r.lane = r.offset > 0.25 ? 0.55 : r.offset < -0.25 ? -0.55 : 0;

      r.dist += r.speed * dt;
      if (!r.finished && r.dist >= this.finishDist) {
        r.finished = true;
        r.finishTime = this.time;
      }
    }
  }

  /**
   * Drives the player's car in the attract race and after the finish: full throttle,
   * keeping to a lane that no rival close ahead is blocking.
   * @returns {InputState}
   */
  autopilot() {
    const pd = this.playerDist;
    for (const r of this.rivals) {
      const ahead = r.dist - pd;
      if (ahead > 0 && ahead < SEG_LEN * 14 && Math.abs(r.offset - this.apLane) < 0.4) {
        // The lane farthest from the blocking car; on a tie the earlier lane stays.
        let best = AP_LANES[0];
        for (let k = 1; k < AP_LANES.length; k++) {
          if (Math.abs(AP_LANES[k] - r.offset) > Math.abs(best - r.offset)) best = AP_LANES[k];
        }
        this.apLane = best;
      }
    }
    // Aim slightly into the bend to make up for the outward drift.
    const c = this.seg((this.position + PLAYER_Z) % this.L).curve;
    const want = this.apLane + c * 0.03;
    const input = this.apInput;
    input.up = true;
    input.down = false;
    input.nitro = false;
    input.left = this.playerX > want + 0.06;
    input.right = this.playerX < want - 0.06;
    return input;
  }

  // ---- effects -------------------------------------------------------------------------

  /** Dust thrown up behind both rear wheels when driving on the verge. */
  emitDust() {
    const col = this.theme.grass[0];
    for (let sx = -1; sx <= 1; sx += 2) {
      const x = 640 + sx * 110 + (Math.random() - 0.5) * 20;
      const vx = sx * 60 + (Math.random() - 0.5) * 80;
      const vy = -60 - Math.random() * 80;
      const size = 14 + Math.random() * 14;
      this.particles.push({ x, y: 690, vx, vy, g: 0, life: 1, decay: 1.6, size, col, add: false, star: false });
    }
  }

  /** Nitro flames from both exhausts. */
  emitFlame() {
    for (let sx = -1; sx <= 1; sx += 2) {
      const x = 640 + sx * 56 + (Math.random() - 0.5) * 6;
      const vx = sx * 20 + (Math.random() - 0.5) * 40;
      const vy = 60 + Math.random() * 80;
      const size = 16 + Math.random() * 12;
      const col = FLAME_COLS[Math.floor(Math.random() * 3)];
      this.particles.push({ x, y: 664, vx, vy, g: 0, life: 0.7, decay: 2.6, size, col, add: true, star: false });
    }
  }

  /** A shower of sparks from the car's body, at a crash or a bump. */
  emitSparks() {
    for (let i = 0; i < 18; i++) {
      const x = 640 + (Math.random() - 0.5) * 200;
      const vx = (Math.random() - 0.5) * 500;
      const vy = -Math.random() * 400;
      this.particles.push({ x, y: 600, vx, vy, g: 900, life: 0.8, decay: 1.5, size: 4, col: '#ffd23f', add: true, star: false });
    }
  }

  /**
   * A burst of spinning stars above the car when a pickup is collected.
   * @param {string} col
   */
  emitSparkle(col) {
    for (let i = 0; i < 14; i++) {
      const a = Math.random() * Math.PI * 2;
      const v = 120 + Math.random() * 200;
      this.particles.push({
        x: 640, y: 520, vx: Math.cos(a) * v, vy: Math.sin(a) * v, g: 0, life: 0.7, decay: 1.6, size: 5, col, add: true, star: true,
      });
    }
  }

  /**
   * Runs the shake down and moves and expires particles, floaters and snow flakes.
   * @param {number} dt
   * @param {number} sp speed fraction at the start of the step
   */
  updateEffects(dt, sp) {
    if (this.shake > 0) this.shake -= dt;

    // Moved and aged in place; survivors keep their order, nothing is allocated.
    const ps = this.particles;
    let n = 0;
    for (let i = 0; i < ps.length; i++) {
      const p = ps[i];
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.vy += p.g * dt;
      p.life -= dt * p.decay;
      if (p.life > 0) ps[n++] = p;
    }
    ps.length = n;

    const fs = this.floaters;
    n = 0;
    for (let i = 0; i < fs.length; i++) {
      const f = fs[i];
      f.y -= 40 * dt;
      f.life -= dt;
      if (f.life > 0) fs[n++] = f;
    }
    fs.length = n;

    // Flakes sway, and slide against the steering; past an edge they come back opposite.
    const slide = this.steer * 0.08 * sp;
    const snow = this.snow;
    for (let i = 0; i < snow.length; i++) {
      const f = snow[i];
      f.y += f.v * dt;
      f.x += flakeSway(f.y, slide) * dt;
      if (f.y > 1) {
        f.y = 0;
        f.x = Math.random();
      }
      if (f.x < 0) f.x += 1;
      if (f.x > 1) f.x -= 1;
    }
  }

  // ---- drawing between steps -----------------------------------------------------------
  // The race steps 60 times a second; displays show 60 to 240 frames. A frame draws the
  // race carried on from the last step by the fraction of a step the display clock has run
  // since (alpha), at the rate the last step moved: at alpha 0 exactly the last step, and
  // from one step to the next no jump, since a step moves things as far as the frames
  // before it carried them. The simulation never reads what is drawn.

  /** Keeps what the drawing needs of the race as it stands before a step. */
  keepBefore() {
    const b = this.before;
    b.pdist = this.pdist;
    b.playerX = this.playerX;
    b.steer = this.steer;
    b.lean = this.lean;
    b.skyOff = this.skyOff;
    b.farOff = this.farOff;
    b.nearOff = this.nearOff;
    for (const r of this.rivals) {
      r.wasDist = r.dist;
      r.wasOffset = r.offset;
    }
    this.jolted = false;
  }

  /**
   * Fills the view (and each rival's drawn place) for a frame alpha of a step past the last
   * step. Allocates nothing.
   * @param {number} alpha
   */
  blend(alpha) {
    const a = alpha > 0 ? Math.min(alpha, 1) : 0;
    const v = this.view;
    const b = this.before;
    v.alpha = a;
    const d = onward(this.pdist, b.pdist, a, v.pdist, v.drawnFrom);
    v.drawnFrom = this.pdist;
    v.pdist = d;
    // Wrapped from the race's own position, so that alpha 0 draws exactly what it holds.
    const pos = this.position + (d - this.pdist);
    v.position = pos >= this.L ? pos - this.L : pos;
    v.lapIndex = Math.floor((d + PLAYER_Z - GATE_Z) / this.L);
    v.playerX = this.jolted ? this.playerX : this.playerX + (this.playerX - b.playerX) * a;
    v.skyOff = scrolled(this.skyOff, b.skyOff, a);
    v.farOff = scrolled(this.farOff, b.farOff, a);
    v.nearOff = scrolled(this.nearOff, b.nearOff, a);
    for (const r of this.rivals) {
      const rd = onward(r.dist, r.wasDist, a, r.drawDist, r.drawFrom);
      r.drawFrom = r.dist;
      r.drawDist = rd;
      r.drawOffset = r.offset + (r.offset - r.wasOffset) * a;
    }
  }

  /**
   * The player's car's lean as drawn: carried on with the speed, but a flick of the steering
   * or a jolt is drawn as it is, never overshot.
   */
  drawnLean() {
    const b = this.before;
    const lean = this.lean;
    if (this.jolted || this.steer !== b.steer) return lean;
    return lean + (lean - b.lean) * this.view.alpha;
  }

  // ---- drawing ---------------------------------------------------------------------------
  // A frame is drawn straight from the segments and the images painted at start-up: nothing
  // is painted here, and the context's state is handed back as it came.

  /**
   * Draws one frame of the race onto a W x H surface, alpha of a step past the last step
   * (0, or left out: the last step exactly).
   * @param {Ctx2D} ctx
   * @param {number} W
   * @param {number} H
   * @param {number} [alpha]
   */
  render(ctx, W, H, alpha = 0) {
    this.blend(alpha);
    const v = this.view;
    const th = this.theme;
    const k = W / 1280;
    const hz = H / 2;
    ctx.save();
    const shaking = this.shake > 0 && !motion.reduced;
    if (shaking) {
      const u1 = Math.random();
      const u2 = Math.random();
      ctx.translate((u1 - 0.5) * 16 * this.shake * k, (u2 - 0.5) * 16 * this.shake * k);
    }

    // Sky, sun and the three layers behind the road. They only move on curves: on a straight
    // the same picture is copied from the one made on the frame before, whole.
    const bd = BACKDROP;
    const still = drawing.reuseBackdrop && !shaking && bd.theme === th && bd.W === W && bd.H === H &&
      bd.sky === v.skyOff && bd.far === v.farOff && bd.near === v.nearOff;
    if (still && bd.ready && bd.image) {
      ctx.drawImage(bd.image, -20, -20);
    } else if (still) {
      // Everything the backdrop draws lies between 20 pixels above the surface and the near
      // layer's foot.
      const h = Math.ceil(hz + 70 * k) + 21;
      if (!bd.image || bd.image.width !== W + 40 || bd.image.height !== h) bd.image = new OffscreenCanvas(W + 40, h);
      const bc = /** @type {OffscreenCanvasRenderingContext2D} */ (bd.image.getContext('2d'));
      bc.clearRect(0, 0, W + 40, h);
      bc.save();
      bc.translate(20, 20);
      this.drawBackdrop(bc, W, H, false);
      bc.restore();
      bd.ready = true;
      ctx.drawImage(bd.image, -20, -20);
    } else {
      this.drawBackdrop(ctx, W, H, shaking);
      bd.theme = shaking ? null : th;
      bd.W = W;
      bd.H = H;
      bd.sky = v.skyOff;
      bd.far = v.farOff;
      bd.near = v.nearOff;
      bd.ready = false;
    }
    ctx.fillStyle = th.grass[0];
    ctx.fillRect(-20, hz + 69 * k, W + 40, H);

    const pSeg = this.roadPass(ctx, W, H);
    this.spritePass(ctx, W, H, pSeg);

    if (th.night) this.drawHeadlights(ctx, W, H, k);
    this.drawEffects(ctx, W, H, k);
    if (this.nitroOn && !motion.reduced) this.drawSpeedLines(ctx, W, hz, k);
    ctx.restore();
  }

  /**
   * Sky, sun or moon, and the three layers; whole tiles while the picture shakes.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {boolean} whole
   */
  drawBackdrop(ctx, W, H, whole) {
    const v = this.view;
    const th = this.theme;
    const k = W / 1280;
    const hz = H / 2;
    // The sky never moves: its gradient is filled once per theme and size, then copied.
    ctx.drawImage(cachedImage(th, W + 40, hz + 80, paintSky, th), -20, -20);
    this.drawSun(ctx, W, hz, k);
    this.drawLayer(ctx, th.cloudImg, v.skyOff, hz - 130 * k, k, W, 0.9, whole);
    this.drawLayer(ctx, th.farImg, v.farOff, hz + 24 * k, k, W, 0.8, whole);
    this.drawLayer(ctx, th.nearImg, v.nearOff, hz + 70 * k, k, W, 0.75, whole);
  }

  /**
   * The sun, or the smaller moon with two craters, and the glow around either.
   * @param {Ctx2D} ctx @param {number} W @param {number} hz @param {number} k
   */
  drawSun(ctx, W, hz, k) {
    const th = this.theme;
    const sx = 0.72 * W - this.view.skyOff * 0.5 * W;
    const sy = 0.42 * hz;
    if (k === 1) {
      // On the stage the glow, the same gradient every frame, is copied from its picture on
      // whole pixels (it moves by less than half a pixel). Thumbnails, drawn once, fill it.
      ctx.drawImage(SHARED.glow ?? shared().glow, Math.round(sx - 160), Math.round(sy - 160));
    } else {
      fillGlow(ctx, sx, sy, k);
    }
    disc(ctx, sx, sy, (th.moon ? 34 : 46) * k, th.moon || th.sun);
    if (!th.moon) return;
    disc(ctx, sx - 10 * k, sy - 6 * k, 8 * k, 'rgba(180,170,140,0.35)');
    disc(ctx, sx + 12 * k, sy + 10 * k, 6 * k, 'rgba(180,170,140,0.35)');
  }

  /**
   * Tiles one background layer across the width; off is its scroll fraction in [0, 1).
   * @param {Ctx2D} ctx @param {Image} img @param {number} off @param {number} bottomY
   * @param {number} k @param {number} W @param {number} scale
   * @param {boolean} [whole] whole tiles, not only their painted parts
   */
  drawLayer(ctx, img, off, bottomY, k, W, scale, whole = false) {
    const f = k * scale;
    const pic = /** @type {Sized} */ (img);
    const tw = pic.width * f;
    const th = pic.height * f;
    const x0 = ((((-off * tw) % tw) + tw) % tw) - tw;
    // The tiles come from a copy scaled once to the tile size (one pixel wider, which closes
    // the seams between tiles) and are placed on whole pixels: a scaled or sub-pixel blit of
    // three screen-wide layers costs several milliseconds a frame in software rendering, a
    // whole-pixel copy a tenth of that, and the picture moves by less than half a pixel.
    const tile = scaledTile(img, tw + 1, th);
    const y = Math.round(bottomY - th);
    // Most of a layer is clear sky. Copied on whole pixels, a tile drawn as its painted spans
    // gives the same pixels as the whole tile, without blending the clear ones.
    const spans = whole ? null : paintedSpans(tile);
    for (let x = x0; x < W; x += tw) {
      const left = Math.round(x);
      if (!spans || (spans.length === 4 && spans[2] === tile.width && spans[3] === tile.height)) {
        ctx.drawImage(tile, left, y);
        continue;
      }
      for (let i = 0; i < spans.length; i += 4) {
        const sx = spans[i];
        const sw = spans[i + 2];
        if (left + sx >= W || left + sx + sw <= 0) continue;
        ctx.drawImage(tile, sx, spans[i + 1], sw, spans[i + 3], left + sx, y + spans[i + 1], sw, spans[i + 3]);
      }
    }
  }

  /**
   * Fills p.camera and p.screen of one segment edge point for a camera at lateral position
   * camX, height camY and track distance camZ.
   * @param {import("./levels.js").RoadPoint} p @param {number} camX @param {number} camY @param {number} camZ
   * @param {number} W @param {number} H
   */
  project(p, camX, camY, camZ, W, H) {
    const cam = p.camera;
    const scr = p.screen;
    cam.x = -camX; // the centre line lies at world x 0
    cam.y = (p.world.y || 0) - camY;
    cam.z = (p.world.z || 0) - camZ;
    scr.scale = CAM_DEPTH / cam.z;
    scr.x = Math.round(W / 2 + scr.scale * cam.x * (W / 2));
    scr.y = Math.round(H / 2 - scr.scale * cam.y * (H / 2));
    scr.w = Math.round(scr.scale * ROAD_W * (W / 2));
  }

  /**
   * Projects the road ahead near to far and draws the segments not hidden behind a nearer
   * one. Returns the segment under the player's car.
   * @param {Ctx2D} ctx @param {number} W @param {number} H
   * @returns {Segment}
   */
  roadPass(ctx, W, H) {
    const segs = this.segments;
    const N = segs.length;
    const pos = this.view.position;
    const baseIndex = Math.floor(pos / SEG_LEN) % N;
    const base = segs[baseIndex];
    const basePct = (pos % SEG_LEN) / SEG_LEN;
    const pz = (pos + PLAYER_Z) % this.L;
    const pSeg = segs[Math.floor(pz / SEG_LEN) % N];
    const pPct = ((pos + PLAYER_Z) % SEG_LEN) / SEG_LEN;
    const y1 = pSeg.p1.world.y || 0;
    const playerY = y1 + ((pSeg.p2.world.y || 0) - y1) * pPct;
    const camX = this.view.playerX * ROAD_W;
    const camY = playerY + CAM_HEIGHT;
    const density = this.theme.fogDensity;
    let x = 0;
    let dx = -(base.curve * basePct);
    let maxy = H;
    for (let n = 0; n < DRAW_DIST; n++) {
      const s = segs[(baseIndex + n) % N];
      s.looped = s.index < baseIndex;
      s.fog = U.fog(n / DRAW_DIST, density);
      s.clip = maxy;
      const camZ = s.looped ? pos - this.L : pos;
      this.project(s.p1, camX - x, camY, camZ, W, H);
      this.project(s.p2, camX - x - dx, camY, camZ, W, H);
      x += dx;
      dx += s.curve;
      const sy1 = s.p1.screen.y;
      const sy2 = s.p2.screen.y;
      if (s.p1.camera.z <= CAM_DEPTH || sy2 >= sy1 || sy2 >= maxy) continue;
      this.renderSegment(ctx, W, s);
      maxy = sy1;
    }
    return pSeg;
  }

  /**
   * Draws one segment: verge band, rumble strips, road, edge lines, then the chequered line or
   * the lane dashes, each in its colour mixed with the fog as far as the segment is fogged.
   * @param {Ctx2D} ctx @param {number} W @param {Segment} s
   */
  renderSegment(ctx, W, s) {
    const th = this.theme;
    const d = s.dark;
    // Fog so thin that it cannot change a pixel leaves the colours as they are. Thicker fog is
    // mixed into every colour the band is drawn in, which is what a fog-coloured layer of that
    // opacity over the band would give, without blending the band's pixels a second time.
    const fl = Math.round((1 - s.fog) * 255);
    const fog = th.fog;
    const a = s.p1.screen;
    const b = s.p2.screen;
    const x1 = a.x;
    const w1 = a.w;
    const y1 = a.y + 1; // one pixel of overlap against the nearer band
    const x2 = b.x;
    const w2 = b.w;
    const y2 = b.y;

    ctx.fillStyle = fogged(th.grass[d], fog, fl);
    ctx.fillRect(-20, y2, W + 40, y1 - y2);

    const r1 = w1 / 6;
    const r2 = w2 / 6;
    ctx.fillStyle = fogged(th.rumble[d], fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1 - r1, x1 - w1, y1, x2 - w2, x2 - w2 - r2, y2);
    quadPath(ctx, x1 + w1 + r1, x1 + w1, y1, x2 + w2, x2 + w2 + r2, y2);
    ctx.fill();

    ctx.fillStyle = fogged(th.road[d], fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1, x1 + w1, y1, x2 + w2, x2 - w2, y2);
    ctx.fill();

    const e1 = w1 / 28;
    const e2 = w2 / 28;
    ctx.fillStyle = fogged(th.lane, fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1 + 0.6 * e1, x1 - w1 + 1.6 * e1, y1, x2 - w2 + 1.6 * e2, x2 - w2 + 0.6 * e2, y2);
    quadPath(ctx, x1 + w1 - 0.6 * e1, x1 + w1 - 1.6 * e1, y1, x2 + w2 - 1.6 * e2, x2 + w2 - 0.6 * e2, y2);
    ctx.fill();

    if (s.checker) {
      ctx.fillStyle = fogged('#ffffff', fog, fl);
      ctx.beginPath();
      for (let j = 0; j < 2; j++) {
        const fa = j / 2;
        const fb = (j + 1) / 2;
        const ya = y1 + (y2 - y1) * fa;
        const yb = y1 + (y2 - y1) * fb;
        const xa = x1 + (x2 - x1) * fa;
        const xb = x1 + (x2 - x1) * fb;
        const wa = w1 + (w2 - w1) * fa;
        const wb = w1 + (w2 - w1) * fb;
        for (let i = (j + (s.index % 2)) % 2; i < 12; i += 2) {
          const la = xa - wa + (2 * wa * i) / 12;
          const ra = xa - wa + (2 * wa * (i + 1)) / 12;
          const lb = xb - wb + (2 * wb * i) / 12;
          const rb = xb - wb + (2 * wb * (i + 1)) / 12;
          quadPath(ctx, la, ra, ya, rb, lb, yb);
        }
      }
      ctx.fill();
    } else if (d === 0) {
      ctx.fillStyle = fogged(th.lane, fog, fl);
      ctx.beginPath();
      for (let j = 1; j < LANES; j++) {
        const c1 = x1 - w1 + (j * 2 * w1) / LANES;
        const c2 = x2 - w2 + (j * 2 * w2) / LANES;
        const h1 = w1 / 80;
        const h2 = w2 / 80;
        quadPath(ctx, c1 - h1, c1 + h1, y1, c2 + h2, c2 - h2, y2);
      }
      ctx.fill();
    }
  }

  /**
   * Draws scenery, pickups and rivals far to near, and the player's car on its own segment.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {Segment} pSeg
   */
  spritePass(ctx, W, H, pSeg) {
    const segs = this.segments;
    const N = segs.length;
    const L = this.L;
    const v = this.view;
    const baseIndex = Math.floor(v.position / SEG_LEN) % N;
    const t = performance.now() / 1000;
    // Built pickups carry lap -1, which is also the lap index before the car first crosses
    // the line: only a real lap can hide an item, or every coin would pop up at the line.
    const lap = v.lapIndex >= 0 ? v.lapIndex : NaN;
    const half = W / 2;
    for (let n = DRAW_DIST - 1; n >= 1; n--) {
      const s = segs[(baseIndex + n) % N];
      const p1 = s.p1.screen;
      const scale = p1.scale;
      for (const sp of s.sprites) {
        if (sp.kind && (this.hideItems || sp.takenLap === lap)) continue;
        const x = p1.x + scale * sp.offset * ROAD_W * half;
        let y = p1.y;
        if (sp.lift) y -= sp.lift * scale * (H / 2) * (1 + 0.15 * Math.sin(4 * t + s.index));
        let w = sp.w;
        if (sp.kind === 'coin') w *= Math.max(0.15, Math.abs(Math.cos(3 * t + 0.4 * s.index)));
        const ox = sp.center ? -0.5 : sp.offset < 0 ? -1 : 0;
        this.place(w, scale, x, y, s);
        this.drawPlaced(ctx, W, sp.img, ox, -1);
      }
      for (const r of this.rivals) {
        const d = ((r.drawDist % L) + L) % L;
        if (Math.floor(d / SEG_LEN) !== s.index) continue;
        const pct = (d % SEG_LEN) / SEG_LEN;
        const p2 = s.p2.screen;
        const rs = p1.scale + (p2.scale - p1.scale) * pct;
        const rx = p1.x + (p2.x - p1.x) * pct + rs * r.drawOffset * ROAD_W * half;
        const ry = p1.y + (p2.y - p1.y) * pct;
        this.place(CAR_W, rs, rx, ry, s);
        this.drawPlaced(ctx, W, r.img, -0.5, -1);
      }
      if (this.ghost) this.ghost.drawOn(this, ctx, W, s);
      if (s === pSeg) this.drawPlayer(ctx, W, H, pSeg);
    }
  }

  /**
   * Draws a world-sized image standing on (x, y), cut off below clipY and faded by fog.
   * ox and oy are anchor fractions of the drawn width and height.
   * @param {Ctx2D} ctx @param {number} W @param {Image} img @param {number} worldW
   * @param {number} scale @param {number} x @param {number} y @param {number} ox
   * @param {number} oy @param {number} clipY @param {number} fog
   */
  drawSprite(ctx, W, img, worldW, scale, x, y, ox, oy, clipY, fog) {
    const p = this.placing;
    p.worldW = worldW;
    p.scale = scale;
    p.x = x;
    p.y = y;
    p.clipY = clipY;
    p.fog = fog;
    this.drawPlaced(ctx, W, img, ox, oy);
  }

  /**
   * Notes where the sprite pass draws its next sprite, on segment s. Fractional numbers handed
   * to a method are each made into a number object, a hundred sprites a frame; written into
   * the one placing record they are not.
   * @param {number} worldW @param {number} scale @param {number} x @param {number} y @param {Segment} s
   */
  place(worldW, scale, x, y, s) {
    const p = this.placing;
    p.worldW = worldW;
    p.scale = scale;
    p.x = x;
    p.y = y;
    p.clipY = s.clip;
    p.fog = s.fog;
  }

  /**
   * drawSprite for the sprite noted in the placing record.
   * @param {Ctx2D} ctx @param {number} W @param {Image} img @param {number} ox @param {number} oy
   */
  drawPlaced(ctx, W, img, ox, oy) {
    const { worldW, scale, x, y, clipY, fog } = this.placing;
    const dw = worldW * scale * (W / 2);
    if (dw < 1 || dw > 6 * W) return;
    const pic = /** @type {Sized} */ (img);
    const dh = (dw * pic.height) / pic.width;
    const dx = x + dw * ox;
    const dy = y + dh * oy;
    const clipH = Math.max(0, dy + dh - clipY);
    if (clipH >= dh) return;
    // Wholly beside the picture (with room for the camera shake) or faded out: nothing to draw.
    if (dx >= W + 20 || dx + dw <= -20) return;
    const alpha = fog < 0.55 ? Math.max(0, fog / 0.55) : 1;
    if (alpha * 255 < 0.5) return;
    // A sliver left above the clip line, too thin to change a pixel, is not drawn either.
    if ((dh - clipH) * alpha * 255 < 0.5) return;
    // Drawn from the smallest pre-shrunk copy still as wide as the sprite, when it has copies,
    // and part by part when the picture lists its parts.
    const src = /** @type {Sized} */ (copyFor(pic, dw));
    if (alpha !== 1) ctx.globalAlpha = alpha;
    const cuts = partsOf(pic);
    if (!cuts) {
      // As drawCut does, written out here: the common case, with no call to pass numbers to.
      const left = Math.round(dx);
      const top = Math.round(dy);
      const w = Math.round(dx + dw) - left;
      const h = Math.round(dy + dh - clipH) - top;
      if (w > 0 && h > 0) ctx.drawImage(src, 0, 0, src.width, src.height * (1 - clipH / dh), left, top, w, h);
    } else {
      const kx = dw / pic.width;
      const ky = dh / pic.height;
      const fx = src.width / pic.width;
      const fy = src.height / pic.height;
      for (let i = 0; i < cuts.length; i++) {
        const [px, py, pw, ph] = cuts[i];
        const left = dx + px * kx;
        const w = pw * kx;
        if (left >= W + 20 || left + w <= -20) continue;
        drawCut(ctx, src, px * fx, py * fy, pw * fx, ph * fy, left, dy + py * ky, w, ph * ky, clipY);
      }
    }
    if (alpha !== 1) ctx.globalAlpha = 1;
  }

  /**
   * Draws the player's car at its fixed place at the bottom of the picture, leaning into
   * steering and stretched by the slope, with tail-light glows when braking or at night.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {Segment} pSeg
   */
  drawPlayer(ctx, W, H, pSeg) {
    const k = W / 1280;
    const img = /** @type {Sized} */ (this.carImg);
    const dw = 330 * k;
    const dh = (dw * img.height) / img.width;
    const bounce =
      this.speed > 100 ? (2 * Math.random() - 1) * 1.6 * this.speedPct * (Math.abs(this.playerX) > 1 ? 3 : 1) * k : 0;
    ctx.save();
    ctx.translate(W / 2, H - 14 * k + (motion.reduced ? 0 : bounce));
    if (!motion.reduced) ctx.rotate(this.drawnLean());
    const up = (pSeg.p2.world.y || 0) - (pSeg.p1.world.y || 0);
    ctx.scale(1, 1 + U.clamp(up / 4000, -0.04, 0.06));
    ctx.drawImage(/** @type {Sized} */ (copyFor(img, dw)), -dw / 2, -dh, dw, dh);
    if (this.braking || this.theme.night) {
      ctx.globalCompositeOperation = 'lighter';
      const inner = this.braking ? 'rgba(255,80,60,0.9)' : 'rgba(255,60,40,0.45)';
      for (const q of TAIL_LIGHTS) {
        const gx = q * dw;
        const gy = -0.45 * dh;
        const g = ctx.createRadialGradient(gx, gy, 2, gx, gy, 60 * k);
        g.addColorStop(0, inner);
        g.addColorStop(1, 'rgba(255,0,0,0)');
        ctx.fillStyle = g;
        ctx.fillRect(gx - 60 * k, gy - 60 * k, 120 * k, 120 * k);
      }
      ctx.globalCompositeOperation = 'source-over';
    }
    ctx.restore();
  }

  /**
   * The night headlight cone, added onto the road ahead.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {number} k
   */
  drawHeadlights(ctx, W, H, k) {
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    const g = ctx.createLinearGradient(0, H, 0, 0.55 * H);
    g.addColorStop(0, 'rgba(255,240,180,0.18)');
    g.addColorStop(1, 'rgba(255,240,180,0)');
    ctx.fillStyle = g;
    ctx.beginPath();
    quadPath(ctx, W / 2 - 200 * k, W / 2 + 200 * k, H, W / 2 + 90 * k, W / 2 - 90 * k, 0.55 * H);
    ctx.fill();
    ctx.restore();
  }

  /**
   * Particles (dust, flames, sparks, sparkles) and falling snow.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {number} k
   */
  drawEffects(ctx, W, H, k) {
    // Particles and flakes move on as the next step will move them, for the part of a step
    // that has run; one that the next step would put out is not drawn.
    const ahead = this.view.alpha * STEP;
    for (const p of this.particles) {
      const life = p.life - p.decay * ahead;
      if (life <= 0) continue;
      const x = p.x + p.vx * ahead;
      const y = p.y + p.vy * ahead;
      ctx.globalAlpha = U.clamp(life, 0, 1);
      if (p.add) ctx.globalCompositeOperation = 'lighter';
      ctx.fillStyle = p.col;
      if (p.star) {
        ctx.save();
        ctx.translate(x * k, y * k);
        ctx.rotate(life * 6);
        ctx.fillRect(-p.size * k, -1.5 * k, 2 * p.size * k, 3 * k);
        ctx.fillRect(-1.5 * k, -p.size * k, 3 * k, 2 * p.size * k);
        ctx.restore();
      } else {
        disc(ctx, x * k, y * k, p.size * k * (p.add ? life : 1.6 - life));
      }
      ctx.globalCompositeOperation = 'source-over';
    }
    ctx.globalAlpha = 1;
    if (this.snow.length === 0) return;
    ctx.fillStyle = 'rgba(255,255,255,0.9)';
    const slide = this.steer * 0.08 * this.speedPct;
    // All the flakes are one path, filled once: a hundred and forty fills of a few pixels each
    // cost more than the pixels do. Only where two flakes overlap is the white not doubled.
    ctx.beginPath();
    for (const f of this.snow) {
      const y = f.y + f.v * ahead;
      let x = ahead === 0 ? f.x : f.x + flakeSway(y, slide) * ahead;
      if (x < 0) x += 1;
      else if (x > 1) x -= 1;
      const r = f.s * k;
      ctx.moveTo(x * W + r, y * H);
      ctx.arc(x * W, y * H, r, 0, Math.PI * 2);
    }
    ctx.fill();
  }

  /**
   * Nitro speed lines bursting from around the horizon's centre, new ones every frame.
   * @param {Ctx2D} ctx @param {number} W @param {number} hz @param {number} k
   */
  drawSpeedLines(ctx, W, hz, k) {
    ctx.strokeStyle = 'rgba(255,255,255,0.5)';
    ctx.lineWidth = 3 * k;
    for (let i = 0; i < 14; i++) {
      const a = 2 * Math.PI * Math.random();
      const r1 = (260 + 200 * Math.random()) * k;
      const r2 = r1 + (120 + 200 * Math.random()) * k;
      const c = Math.cos(a);
      const sn = Math.sin(a);
      ctx.beginPath();
      ctx.moveTo(W / 2 + r1 * c, hz + 0.6 * r1 * sn);
      ctx.lineTo(W / 2 + r2 * c, hz + 0.6 * r2 * sn);
      ctx.stroke();
    }
  }
}

// ---- drawing helpers -----------------------------------------------------------------------

/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */
/** Every image of the game is a canvas of known size. @typedef {OffscreenCanvas | HTMLCanvasElement} Sized */

/** Tail-light centres, as fractions of the car image's width either side of its centre. */
const TAIL_LIGHTS = [-0.31, 0.31];

/**
 * Draws the (sx, sy, sw, sh) part of src onto (dx, dy, dw, dh), cut off below clipY. The
 * edges are placed on whole pixels: the canvas fills whole pixels either way, and whole
 * numbers reach it without a number object made for each, where a hundred sprites a frame
 * would otherwise leave kilobytes of them behind.
 * @param {Ctx2D} ctx @param {Sized} src
 * @param {number} sx @param {number} sy @param {number} sw @param {number} sh
 * @param {number} dx @param {number} dy @param {number} dw @param {number} dh @param {number} clipY
 */
function drawCut(ctx, src, sx, sy, sw, sh, dx, dy, dw, dh, clipY) {
  const cut = Math.max(0, dy + dh - clipY);
  if (cut >= dh) return;
  const left = Math.round(dx);
  const top = Math.round(dy);
  const w = Math.round(dx + dw) - left;
  const h = Math.round(dy + dh - cut) - top;
  if (w <= 0 || h <= 0) return;
  ctx.drawImage(src, sx, sy, sw, sh * (1 - cut / dh), left, top, w, h);
}

/**
 * A snow flake's sideways speed at height y (surface heights), in surface widths per second:
 * a sway, less the slide against the steering.
 * @param {number} y @param {number} slide
 */
function flakeSway(y, slide) {
  return Math.sin(y * 10) * 0.02 - slide;
}

/**
 * Where a distance that moves forward (the camera's, a rival's) is drawn, a of a step past
 * the step that took it from was to now: carried on at that step's rate, and never short of
 * where the last frame drew it (drawn), as long as the race has not since moved it back on
 * purpose (a bump, a new start: now below from, its value at that frame). After a sudden
 * slowdown, such as a crash, it holds there for a moment instead of jumping back.
 * @param {number} now @param {number} was @param {number} a
 * @param {number} drawn @param {number} from
 */
function onward(now, was, a, drawn, from) {
  const moved = now - was;
  if (!(moved > 0)) return now;
  const d = now + moved * a;
  return from <= now && d < drawn ? drawn : d;
}

/**
 * A scroll fraction in [0, 1) carried on by a of the last step's change, the short way round.
 * @param {number} now @param {number} was @param {number} a
 */
function scrolled(now, was, a) {
  let moved = now - was;
  if (moved > 0.5) moved -= 1;
  else if (moved < -0.5) moved += 1;
  const v = now + moved * a;
  return v - Math.floor(v);
}

/**
 * Adds a quadrilateral with a horizontal near side (a to b at ya) and far side (c to d at yb).
 * @param {Ctx2D} ctx
 * @param {number} ax @param {number} bx @param {number} ya
 * @param {number} cx @param {number} dx @param {number} yb
 */
function quadPath(ctx, ax, bx, ya, cx, dx, yb) {
  ctx.moveTo(ax, ya);
  ctx.lineTo(bx, ya);
  ctx.lineTo(cx, yb);
  ctx.lineTo(dx, yb);
  ctx.closePath();
}

/**
 * Fills a circle.
 * @param {Ctx2D} ctx @param {number} x @param {number} y @param {number} r @param {string} [col]
 */
function disc(ctx, x, y, r, col) {
  ctx.beginPath();
  ctx.arc(x, y, r, 0, Math.PI * 2);
  if (col) ctx.fillStyle = col;
  ctx.fill();
}

/** Pictures derived from a theme or an image, made on the first frame that needs each size. */
const derived = new WeakMap();

/**
 * A w x h picture (rounded to whole pixels) belonging to owner, painted by paint(ctx, w, h,
 * arg) the first time and kept. Two sizes are kept per owner, the stage's and the track
 * thumbnails', so neither pushes the other out.
 * @template T
 * @param {object} owner @param {number} w @param {number} h
 * @param {(ctx: OffscreenCanvasRenderingContext2D, w: number, h: number, arg: T) => void} paint
 * @param {T} arg
 * @returns {Sized}
 */
function cachedImage(owner, w, h, paint, arg) {
  const cw = Math.max(1, Math.round(w));
  const ch = Math.max(1, Math.round(h));
  /** @type {Sized[]} */
  let kept = derived.get(owner);
  if (!kept) derived.set(owner, (kept = []));
  for (const c of kept) if (c.width === cw && c.height === ch) return c;
  const c = new OffscreenCanvas(cw, ch);
  paint(/** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d')), cw, ch, arg);
  kept.push(c);
  if (kept.length > 2) kept.shift();
  return c;
}

/**
 * The sky gradient of a theme, for a picture drawn 20 pixels up and left of the surface:
 * from the top of the surface (y 20 here) to 40 pixels below the horizon (h - 20 here).
 * @param {OffscreenCanvasRenderingContext2D} ctx @param {number} w @param {number} h @param {Theme} th
 */
function paintSky(ctx, w, h, th) {
  const g = ctx.createLinearGradient(0, 20, 0, h - 20);
  g.addColorStop(0, th.sky[0]);
  g.addColorStop(1, th.sky[1]);
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, w, h);
}

/**
 * A layer image scaled to its tile size.
 * @param {OffscreenCanvasRenderingContext2D} ctx @param {number} w @param {number} h @param {Image} img
 */
function paintScaled(ctx, w, h, img) {
  ctx.drawImage(img, 0, 0, w, h);
}

/**
 * Colours mixed with a fog colour, by fog colour, colour and fog level: made as first asked for.
 * @type {Map<string, Map<string, string[]>>}
 */
const FOGGED = new Map();

/**
 * colour ('#rrggbb') mixed with fog ('#rrggbb') level/255 of the way, as '#rrggbb'; colour
 * itself at level 0. Looked up without making a string once each mix has been asked for.
 * @param {string} colour @param {string} fog @param {number} level 0 to 255
 * @returns {string}
 */
export function fogged(colour, fog, level) {
  if (level <= 0) return colour;
  let byColour = FOGGED.get(fog);
  if (!byColour) FOGGED.set(fog, (byColour = new Map()));
  let row = byColour.get(colour);
  if (!row) byColour.set(colour, (row = new Array(256)));
  const l = Math.min(255, level);
  let mixed = row[l];
  if (mixed === undefined) {
    mixed = '#';
    for (let i = 1; i < 7; i += 2) {
      const c = parseInt(colour.slice(i, i + 2), 16);
      const f = parseInt(fog.slice(i, i + 2), 16);
      mixed += Math.round((c * (255 - l) + f * l) / 255).toString(16).padStart(2, '0');
    }
    row[l] = mixed;
  }
  return mixed;
}

/** The picture behind the road as last drawn, and what it was drawn for. */
const BACKDROP = {
  /** @type {OffscreenCanvas | null} */ image: null,
  ready: false,
  /** @type {Theme | null} */ theme: null,
  W: 0,
  H: 0,
  sky: NaN,
  far: NaN,
  near: NaN,
};

/** Columns a layer tile is cut into when finding its painted spans. */
const SPAN_COLUMN = 32;
/** A draw call costs about as much as blending this many pixels: spans closer than that merge. */
const SPAN_CALL_PX = 6000;
/** @type {WeakMap<object, Int32Array>} */
const spansOf = new WeakMap();

/**
 * The rectangles of a tile that hold its painted (not wholly clear) pixels, as x, y, w, h
 * runs: the tile is cut into columns, each trimmed to its painted rows, and neighbouring
 * columns are joined wherever one call costs less than the clear pixels it adds. Read from
 * the tile once.
 * @param {Sized} tile
 * @returns {Int32Array}
 */
function paintedSpans(tile) {
  let spans = spansOf.get(tile);
  if (spans) return spans;
  const w = tile.width;
  const h = tile.height;
  const data = /** @type {OffscreenCanvas} */ (tile).getContext('2d')?.getImageData(0, 0, w, h).data;
  if (!data) {
    spans = Int32Array.of(0, 0, w, h);
    spansOf.set(tile, spans);
    return spans;
  }
  /** @type {number[]} */
  const out = [];
  let run = null;
  for (let x0 = 0; x0 < w; x0 += SPAN_COLUMN) {
    const x1 = Math.min(w, x0 + SPAN_COLUMN);
    let top = h;
    let bottom = -1;
    for (let y = 0; y < h; y++) {
      for (let x = x0; x < x1; x++) {
        if (data[(y * w + x) * 4 + 3] !== 0) {
          if (y < top) top = y;
          bottom = y;
          break;
        }
      }
    }
    if (bottom < 0) continue;
    if (run && run.x + run.w === x0) {
      const t = Math.min(run.y, top);
      const b = Math.max(run.y + run.h, bottom + 1);
      const joined = (x1 - run.x) * (b - t);
      if (joined <= run.area + (x1 - x0) * (bottom + 1 - top) + SPAN_CALL_PX) {
        Object.assign(run, { w: x1 - run.x, y: t, h: b - t, area: joined });
        continue;
      }
    }
    if (run) out.push(run.x, run.y, run.w, run.h);
    run = { x: x0, y: top, w: x1 - x0, h: bottom + 1 - top, area: (x1 - x0) * (bottom + 1 - top) };
  }
  if (run) out.push(run.x, run.y, run.w, run.h);
  spans = Int32Array.from(out);
  spansOf.set(tile, spans);
  return spans;
}

/**
 * The image scaled to w x h (rounded to whole pixels), made once per size.
 * @param {Image} img @param {number} w @param {number} h
 * @returns {Sized}
 */
function scaledTile(img, w, h) {
  return cachedImage(/** @type {object} */ (img), w, h, paintScaled, img);
}
