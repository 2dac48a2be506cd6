// The race: the Race class that simulates one race at a fixed 60 steps per second (the
// player's car, the rivals, pickups, laps and effects). It draws nothing: a RaceView
// (render.js) draws a race as seen from one car. The road's measures live in road.js, which
// the track builder imports as well.

import { Sound } from './audio.js';
import { buildTrack, CARS, DIFFS, RIVAL_NAMES, shared } from './levels.js';
import { SEG_LEN, ROAD_W, MAX_SPEED, PLAYER_Z, CAR_HALF, GATE_Z, U } from './road.js';
import { flakeSway } from './effects.js';
import { viewOf } from './render.js';

// The road's measures and helpers, and the renderer's switches and names, are importable
// from here as well, where they were first defined.
export {
  SEG_LEN, ROAD_W, RUMBLE_LEN, LANES, GATE_SEG, STEP, MAX_SPEED, CAM_HEIGHT, FOV, CAM_DEPTH, PLAYER_Z,
  DRAW_DIST, CAR_W, CAR_HALF, GATE_Z, U,
} from './road.js';
export { motion, drawing, fogged, RaceView, viewOf } from './render.js';

/** @typedef {import('./levels.js').Track} Track */
/** @typedef {import('./levels.js').Segment} Segment */
/** @typedef {import('./levels.js').Theme} Theme */
/** @typedef {import('./levels.js').Level} Level */
/** @typedef {import('./levels.js').Difficulty} Difficulty */
/** @typedef {import('./levels.js').CarSpec} CarSpec */
/** @typedef {import('./levels.js').Image} Image */
/** @typedef {import('./effects.js').Particle} Particle */
/** @typedef {import('./effects.js').Floater} Floater */
/** @typedef {import('./effects.js').SnowFlake} SnowFlake */
/** @typedef {import('./render.js').RoadExtra} RoadExtra */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */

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
 * @typedef {object} RaceOptions
 * @property {boolean} [attract] the self-driving race behind the menus (and thumbnails)
 * @property {number} [diff] difficulty index, Medium when absent
 * @property {boolean} [rivals] false for a road without rivals (the time trial)
 * @property {boolean} [silent] makes no sound (a race replayed out of sight)
 * @property {readonly number[]} [skillBump] extra skill per rival, as a fraction of the track's
 *   rival skill range (a championship's leader drives a little harder); none when absent
 */

// The grid: segments ahead of the player's start, and starting lane, per rival.
const GRID_SEGS = [22, 22, 16, 16, 10];
const GRID_LANES = [-0.5, 0.5, -0.5, 0.5, 0.55];
const RIVAL_COUNT = 5;
const AP_LANES = [-0.55, 0, 0.55];
const FLAME_COLS = ['#5fe1ff', '#ffffff', '#ffb21a'];
const SNOW_FLAKES = 140;

/** One race: the player's car, the rivals, pickups, laps and effects, stepped 60 times a second. */
export class Race {
  /**
   * @param {number | Level} levelIndex track number 0 to 5, or a track's record of its own (one made from a word)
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
      });
    }

    /** @type {StepBefore} */
    this.before = { pdist: 0, playerX: 0, steer: 0, lean: 0, skyOff: 0, farOff: 0, nearOff: 0 };
    this.keepBefore();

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

  // ---- what a frame needs of the step before --------------------------------------------
  // A frame is drawn carried on from the last step by the fraction of a step the display clock
  // has run since, at the rate the last step moved (see render.js): the race keeps what its
  // player's side and each rival were before the step. It never reads what is drawn.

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
   * Draws one frame of the race onto a W x H surface as its own player sees it, alpha of a
   * step past the last step: the race's own view (viewOf) drawing the whole surface.
   * @param {Ctx2D} ctx
   * @param {number} W
   * @param {number} H
   * @param {number} [alpha]
   */
  render(ctx, W, H, alpha = 0) {
    viewOf(this).draw(ctx, 0, 0, W, H, alpha);
  }
}
