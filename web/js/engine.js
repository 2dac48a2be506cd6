// The race: the Race class that simulates one race at a fixed 60 steps per second (the
// player's car, the rivals, pickups, laps and effects). It draws nothing and makes no sound: a
// RaceView (render.js) draws a race as seen from one car, and what the race tells as it steps
// (the countdown, crashes, pickups, laps ...) goes to the listeners attached to it, which make
// the sound (race-sound.js), the particles (race-particles.js) and the pads' rumble. The
// road's measures live in road.js, which the track builder imports as well.

import { buildTrack, shared } from './levels.js';
import { CARS, DIFFS, RIVAL_NAMES } from './catalog.js';
import { SEG_LEN, ROAD_W, MAX_SPEED, PLAYER_Z, CAR_HALF, GATE_Z, U } from './road.js';
import { flakeSway } from './effects.js';
import { emitDust, emitFlame, emitSparks, emitSparkle } from './race-particles.js';
import { viewOf } from './render.js';
import { playerImages } from './twoplayer.js';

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
/** @typedef {import('./levels.js').CarModel} CarModel */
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
 * @property {Track} [built] the level's road already built, to drive on instead of building it
 *   again (a server checking many runs on one track keeps it); its pickups must be laid back
 * @property {readonly number[]} [skillBump] extra skill per rival, as a fraction of the track's
 *   rival skill range (a championship's leader drives a little harder); none when absent
 * @property {readonly PlayerEntry[]} [players] the players, one entry each, when more than one
 *   drives: each takes a rival's place on the grid. Without it, the one player drives carIndex.
 */

/**
 * What a race tells as it steps, to each listener attached with Race.listen: every method is
 * optional, and each is called at the point of the step where what it tells happens, so that
 * what listens acts in the order the step does. A listener is a plain object made once; the
 * race allocates nothing to tell it.
 * @typedef {object} RaceListener
 * @property {(race: Race, n: number) => void} [count] the countdown reaches n (3, 2, then 1)
 * @property {(race: Race) => void} [go] the countdown is over: the race is on
 * @property {(car: PlayerCar) => void} [nitro] every step of a car, once its nitro is settled
 *   (`car.nitroOn` burning or not)
 * @property {(car: PlayerCar) => void} [verge] the car runs on the verge fast enough to throw up dust
 * @property {(car: PlayerCar) => void} [crash] the car crashed into the scenery
 * @property {(car: PlayerCar) => void} [bump] the car ran into the back of another, outside its cooldown
 * @property {(car: PlayerCar) => void} [coin] the car took a coin
 * @property {(car: PlayerCar) => void} [bottle] the car took a nitro bottle
 * @property {(car: PlayerCar, lap: number) => void} [lap] the car started lap `lap` (from 0) of
 *   those after the first: the lap message ("LAP 2", "FINAL LAP!")
 * @property {(car: PlayerCar) => void} [finish] the car crossed the finish line
 * @property {(car: PlayerCar, racing: boolean) => void} [engine] every step of a car, at its end
 *   (racing: past the countdown)
 */

/** @typedef {'nitro' | 'verge' | 'crash' | 'bump' | 'coin' | 'bottle' | 'finish'} CarEvent */

/**
 * A player of a race with more than one.
 * @typedef {object} PlayerEntry
 * @property {number} car CARS row of the player's car
 */

// The grid: segments ahead of the player's start, and starting lane, per rival.
const GRID_SEGS = [22, 22, 16, 16, 10];
const GRID_LANES = [-0.5, 0.5, -0.5, 0.5, 0.55];
const RIVAL_COUNT = 5;
const AP_LANES = [-0.55, 0, 0.55];
const SNOW_FLAKES = 140;
/**
 * Where the players start across the road, by how many there are: side by side at the back.
 * Four still fit without touching (a car is CAR_HALF * 2 = 0.42 wide), all on the tarmac.
 */
const START_LANES = [[0], [-0.35, 0.35], [-0.6, 0, 0.6], [-0.66, -0.22, 0.22, 0.66]];

/**
 * One player's car in a race: where it is and how it moves, its nitro and coins, its place and
 * finish, the effects around it, and what the drawing needs of its step before. A race holds
 * one per player in `players`; a view of the race follows one of them.
 */
export class PlayerCar {
  /**
   * @param {Race} race
   * @param {number} index player number from 0
   * @param {number} carIndex CARS row
   * @param {Image} img the picture the car is drawn with
   * @param {number} x starting offset across the road
   */
  constructor(race, index, carIndex, img, x) {
    this.race = race;
    this.index = index;
    /** @type {CarModel} */
    this.carStats = CARS[carIndex];
    this.carIndex = carIndex;
    this.carImg = img;
    this.topSpeed = MAX_SPEED * this.carStats.top;
    this.accel = (MAX_SPEED / 5) * this.carStats.accel;

    this.pdist = 0;
    this.position = 0;
    this.playerX = x;
    this.speed = 0;
    this.steer = 0;
    this.braking = false;
    this.nitro = 0.5;
    this.nitroOn = false;
    this.coins = 0;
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
    /** Whether this car has crossed the finish; the autopilot drives it on. */
    this.finished = false;
    this.finishRank = 0;
    this.finishTime = 0;
    this.lastLap = -1;
    this.apLane = 0;
    // Set by a crash or a bump in the step: the car was thrown, so frames do not carry that
    // step's sideways motion on.
    this.jolted = false;
    /** The speed fraction at the start of the step, which the snow slides by. */
    this.startPct = 0;
    /** The speed at the start of the step, at which another player meets it. */
    this.stepSpeed = 0;
    // The autopilot hands back this one record every step instead of a fresh one.
    /** @type {InputState} */
    this.apInput = { up: true, down: false, left: false, right: false, nitro: false };
    /** @type {StepBefore} */
    this.before = { pdist: 0, playerX: 0, steer: 0, lean: 0, skyOff: 0, farOff: 0, nearOff: 0 };
  }

  /** World distance of the car (its camera is PLAYER_Z behind it). */
  get playerDist() {
    return this.pdist + PLAYER_Z;
  }

  /** -1 before the first crossing of the line, then 0 in the first lap, and so on. */
  get lapIndex() {
    return Math.floor((this.playerDist - GATE_Z) / this.race.L);
  }

  get lapDisplay() {
    return U.clamp(this.lapIndex + 1, 1, this.race.laps);
  }

  get speedPct() {
    return this.speed / MAX_SPEED;
  }

  get kmh() {
    return Math.round((this.speed / MAX_SPEED) * 260);
  }

  /** How far the car leans, in radians: into the steering, more with speed. */
  get lean() {
    return this.steer * 0.035 * Math.min(1, 2 * this.speedPct);
  }

  // ---- effects ------------------------------------------------------------------------
  // Spawned by the race's particles (race-particles.js), which the race tells what happened.

  /**
   * Runs the car's shake down and moves and expires its particles, floaters and snow flakes.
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
}

/** One race: the track, the players' cars, the rivals, the clock and the finish. */
export class Race {
  /**
   * @param {number | Level} levelIndex track number 0 to 5, or a track's record of its own (one made from a word)
   * @param {number} [carIndex] CARS row of the player's car
   * @param {RaceOptions} [options]
   */
  constructor(levelIndex, carIndex = 0, options = {}) {
    this.levelIndex = levelIndex;
    /** @type {Track} */
    this.track = options.built ?? buildTrack(levelIndex);
    this.segments = this.track.segments;
    this.L = this.track.length;
    /** @type {Theme} */
    this.theme = this.track.theme;
    /** @type {Level} */
    this.level = this.track.level;
    this.laps = this.level.laps;
    this.attract = !!options.attract;
    /** What the race tells as it steps goes to these, in order (see listen). @type {RaceListener[]} */
    this.listeners = [];
    /** @type {Difficulty} */
    this.diff = DIFFS[options.diff ?? 1];
    const images = shared();

    // The players, each one car record; a race of one is its first entry, whose fields the
    // race also answers to by their old names (pdist, speed, rank, ...).
    const cars = options.players ? options.players.map((p) => p.car) : [carIndex];
    const pictures = playerImages(cars);
    const lanes = START_LANES[cars.length - 1];
    /** @type {PlayerCar[]} */
    this.players = cars.map((c, k) => new PlayerCar(this, k, c, pictures[k], lanes[k]));

    this.time = 0;
    /** @type {'countdown' | 'race' | 'finished'} */
    this.state = this.attract ? 'race' : 'countdown';
    this.countdown = 3.6;
    this.goFlash = 0;

    /** Told when every player has crossed the finish. @type {((race: Race) => void) | null} */
    this.onFinish = null;
    /**
     * Told each time a player's car crosses the line into a lap further than before.
     * @type {((race: Race, car: PlayerCar) => void) | null}
     */
    this.onLap = null;
    this.hideItems = false;
    /** A line the display shows under the track's name before the start: a series' race says which it is. */
    this.banner = '';
    /** @type {any} the shell's record of the finished race (RaceResult) */
    this.result = null;
    /** @type {RoadExtra | null} */
    this.ghost = null;

    const [lo, hi] = this.level.rivals;
    /** @type {Rival[]} */
    this.rivals = [];
    // Every player after the first takes the place of the slowest rival left on the grid.
    const rivalCount = options.rivals === false ? 0 : RIVAL_COUNT + 1 - cars.length;
    const bump = options.skillBump;
    for (let i = RIVAL_COUNT - rivalCount; i < RIVAL_COUNT; i++) {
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

    this.keepBefore();

    if (this.theme.snowfall) {
      // Each player sees snow of their own, falling past their own camera.
      for (const car of this.players) {
        for (let i = 0; i < SNOW_FLAKES; i++) {
          const x = Math.random();
          const y = Math.random();
          const s = 1 + Math.random() * 3;
          const v = 0.05 + Math.random() * 0.12;
          car.snow.push({ x, y, s, v });
        }
      }
    }
  }

  // ---- the first player's car, by the names the race has always had for it ------------------

  /** @returns {PlayerCar} */
  get car0() { return this.players[0]; }
  get carStats() { return this.car0.carStats; }
  set carStats(v) { this.car0.carStats = v; }
  get carImg() { return this.car0.carImg; }
  set carImg(v) { this.car0.carImg = v; }
  get topSpeed() { return this.car0.topSpeed; }
  set topSpeed(v) { this.car0.topSpeed = v; }
  get accel() { return this.car0.accel; }
  set accel(v) { this.car0.accel = v; }
  get pdist() { return this.car0.pdist; }
  set pdist(v) { this.car0.pdist = v; }
  get position() { return this.car0.position; }
  set position(v) { this.car0.position = v; }
  get playerX() { return this.car0.playerX; }
  set playerX(v) { this.car0.playerX = v; }
  get speed() { return this.car0.speed; }
  set speed(v) { this.car0.speed = v; }
  get steer() { return this.car0.steer; }
  set steer(v) { this.car0.steer = v; }
  get braking() { return this.car0.braking; }
  set braking(v) { this.car0.braking = v; }
  get nitro() { return this.car0.nitro; }
  set nitro(v) { this.car0.nitro = v; }
  get nitroOn() { return this.car0.nitroOn; }
  set nitroOn(v) { this.car0.nitroOn = v; }
  get coins() { return this.car0.coins; }
  set coins(v) { this.car0.coins = v; }
  get skyOff() { return this.car0.skyOff; }
  set skyOff(v) { this.car0.skyOff = v; }
  get farOff() { return this.car0.farOff; }
  set farOff(v) { this.car0.farOff = v; }
  get nearOff() { return this.car0.nearOff; }
  set nearOff(v) { this.car0.nearOff = v; }
  get shake() { return this.car0.shake; }
  set shake(v) { this.car0.shake = v; }
  get crashCD() { return this.car0.crashCD; }
  set crashCD(v) { this.car0.crashCD = v; }
  get particles() { return this.car0.particles; }
  set particles(v) { this.car0.particles = v; }
  get floaters() { return this.car0.floaters; }
  set floaters(v) { this.car0.floaters = v; }
  get snow() { return this.car0.snow; }
  set snow(v) { this.car0.snow = v; }
  get rank() { return this.car0.rank; }
  set rank(v) { this.car0.rank = v; }
  get finishRank() { return this.car0.finishRank; }
  set finishRank(v) { this.car0.finishRank = v; }
  get finishTime() { return this.car0.finishTime; }
  set finishTime(v) { this.car0.finishTime = v; }
  get lastLap() { return this.car0.lastLap; }
  set lastLap(v) { this.car0.lastLap = v; }
  get apLane() { return this.car0.apLane; }
  set apLane(v) { this.car0.apLane = v; }
  get jolted() { return this.car0.jolted; }
  set jolted(v) { this.car0.jolted = v; }
  get apInput() { return this.car0.apInput; }
  get before() { return this.car0.before; }

  // ---- derived values -------------------------------------------------------------------

  /** World distance of the player's car (the camera is PLAYER_Z behind it). */
  get playerDist() {
    return this.car0.playerDist;
  }

  /** -1 before the first crossing of the line, then 0 in the first lap, and so on. */
  get lapIndex() {
    return this.car0.lapIndex;
  }

  get lapDisplay() {
    return this.car0.lapDisplay;
  }

  get finishDist() {
    return GATE_Z + this.laps * this.L;
  }

  get speedPct() {
    return this.car0.speedPct;
  }

  get kmh() {
    return this.car0.kmh;
  }

  /** How far the player's car leans, in radians: into the steering, more with speed. */
  get lean() {
    return this.car0.lean;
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
   * Advances the race by dt seconds (always STEP in the game): every player's car in player
   * order, then the rivals, then places, laps and effects.
   * @param {number} dt
   * @param {InputState | readonly InputState[]} input one record per player (one record alone
   *   drives every player)
   */
  update(dt, input) {
    this.keepBefore();

    if (this.state === 'race') this.time += dt;

    if (this.state === 'countdown') {
      const before = Math.ceil(this.countdown);
      this.countdown -= dt;
      const after = Math.ceil(this.countdown);
      if (after !== before && after >= 1 && after <= 3) this.tellCount(after);
      if (this.countdown <= 0) {
        this.state = 'race';
        this.tellGo();
        this.goFlash = 1;
      }
    }

    if (this.goFlash !== 0) this.goFlash = Math.max(0, this.goFlash - dt);

    const racing = this.state !== 'countdown';
    const players = this.players;
    const each = Array.isArray(input);
    for (let k = 0; k < players.length; k++) {
      this.driveCar(players[k], dt, each ? /** @type {readonly InputState[]} */ (input)[k] : /** @type {InputState} */ (input), racing);
    }

    if (racing) this.updateRivals(dt);

    for (const car of players) this.placeOf(car);

    if (!this.attract && this.state === 'race') {
      for (const car of players) if (!car.finished && this.state === 'race') this.checkLaps(car);
    }

    for (const car of players) {
      // The demonstration race runs for as long as the menus are open: keep its distance small.
      if (this.attract && car.pdist > this.L * 50) car.pdist -= this.L * 40;

      this.tellEngine(car, racing);

      car.updateEffects(dt, car.startPct);
    }
  }

  /**
   * One player's car through one step: steering and the bend, nitro, speed, the verge and
   * the scenery, the other cars, pickups, and the move itself.
   * @param {PlayerCar} car
   * @param {number} dt
   * @param {InputState} input
   * @param {boolean} racing past the countdown
   */
  driveCar(car, dt, input, racing) {
    const auto = this.attract || this.state === 'finished' || car.finished;
    if (auto) input = this.autopilot(car);

    const pSeg = this.seg((car.position + PLAYER_Z) % this.L);
    const sp = car.speedPct;
    car.startPct = sp;
    const h = car.carStats.handling;

    // Steering, then the bend pushing the car outward (handling cancels out of the push).
    const dx = dt * 1.8 * Math.min(1, sp * 1.4) * h;
    car.steer = 0;
    if (racing) {
      if (input.left) {
        car.playerX -= dx;
        car.steer = -1;
      } else if (input.right) {
        car.playerX += dx;
        car.steer = 1;
      }
      car.playerX -= (dx * sp * pSeg.curve * 0.3) / h;
    }

    car.nitroOn = racing && !!input.nitro && car.nitro > 0.02 && !auto;
    if (car.nitroOn) {
      car.nitro = Math.max(0, car.nitro - dt * 0.38);
    } else {
      car.nitro = Math.min(1, car.nitro + dt * this.diff.regen);
    }
    this.tell('nitro', car);

    const limit = car.topSpeed * (car.nitroOn ? 1.3 : 1) * (auto && !this.attract ? 0.85 : 1);
    const acc = car.accel * (car.nitroOn ? 2.2 : 1);

    car.braking = false;
    if (racing) {
      if (input.up) {
        if (car.speed < limit) car.speed += acc * (1 - (0.5 * car.speed) / limit) * dt;
      } else if (input.down) {
        car.speed -= MAX_SPEED * dt;
        car.braking = true;
      } else {
        car.speed -= (MAX_SPEED / 5) * dt;
      }
      if (car.speed > limit) car.speed = Math.max(limit, car.speed - MAX_SPEED * 0.5 * dt);
    }

    if (Math.abs(car.playerX) > 1) this.offRoad(pSeg, dt, car);

    if (car.crashCD > 0) car.crashCD -= dt;

    this.bumpRivals(car);

    car.playerX = U.clamp(car.playerX, -2.6, 2.6);
    car.speed = U.clamp(car.speed, 0, MAX_SPEED * 1.4);

    this.collectPickups(pSeg, car);

    // Advance, and scroll the background layers with the bend at the start of the step.
    car.pdist += car.speed * dt;
    car.position = car.pdist % this.L;
    const turn = pSeg.curve * ((car.speed * dt) / SEG_LEN);
    car.skyOff = (car.skyOff + 0.0007 * turn + 1) % 1;
    car.farOff = (car.farOff + 0.0014 * turn + 1) % 1;
    car.nearOff = (car.nearOff + 0.0028 * turn + 1) % 1;
  }

  /**
   * A car's place: one more than the cars ahead of it, rivals and other players (of two
   * players level, the lower number).
   * @param {PlayerCar} car
   */
  placeOf(car) {
    const d = car.playerDist;
    let rank = 1;
    for (const r of this.rivals) if (r.dist > d) rank++;
    for (const o of this.players) if (o !== car && (o.playerDist > d || (o.playerDist === d && o.index < car.index))) rank++;
    car.rank = rank;
  }

  // ---- what the race tells -----------------------------------------------------------------

  /**
   * Attaches a listener: from the next step on it is told what happens, after the listeners
   * attached before it. A listener attached twice is told twice.
   * @param {RaceListener} listener
   * @returns {this}
   */
  listen(listener) {
    this.listeners.push(listener);
    return this;
  }

  /**
   * Detaches a listener (its latest attachment); nothing when it is not attached.
   * @param {RaceListener} listener
   */
  unlisten(listener) {
    const i = this.listeners.lastIndexOf(listener);
    if (i >= 0) this.listeners.splice(i, 1);
  }

  /** @param {CarEvent} what @param {PlayerCar} car */
  tell(what, car) {
    const ls = this.listeners;
    for (let i = 0; i < ls.length; i++) ls[i][what]?.(car);
  }

  /** @param {number} n */
  tellCount(n) {
    const ls = this.listeners;
    for (let i = 0; i < ls.length; i++) ls[i].count?.(this, n);
  }

  tellGo() {
    const ls = this.listeners;
    for (let i = 0; i < ls.length; i++) ls[i].go?.(this);
  }

  /** @param {PlayerCar} car @param {number} lap */
  tellLap(car, lap) {
    const ls = this.listeners;
    for (let i = 0; i < ls.length; i++) ls[i].lap?.(car, lap);
  }

  /** @param {PlayerCar} car @param {boolean} racing */
  tellEngine(car, racing) {
    const ls = this.listeners;
    for (let i = 0; i < ls.length; i++) ls[i].engine?.(car, racing);
  }

  /**
   * Off the road: the verge slows the car, throws up dust, and solid scenery makes it
   * crash (once, then a cooldown). The scenery tested is the car's segment and, above
   * top reference speed, every segment this step's move jumps over, so nothing solid
   * can be driven through at nitro speed.
   * @param {Segment} pSeg
   * @param {number} dt
   * @param {PlayerCar} [car]
   */
  offRoad(pSeg, dt, car = this.car0) {
    if (car.speed > MAX_SPEED / 4) car.speed -= (MAX_SPEED / 1.6) * dt;
    if (car.speed > 2000) this.tell('verge', car);
    if (car.crashCD > 0) return;
    const N = this.segments.length;
    const into = (car.position + PLAYER_Z) % this.L - pSeg.index * SEG_LEN;
    const jumped = Math.floor((into + car.speed * dt) / SEG_LEN) - 1;
    for (let k = 0; k <= Math.max(0, jumped); k++) {
      if (this.crashInto(this.segments[(pSeg.index + k) % N], car)) return;
    }
  }

  /**
   * Tests the solid scenery of one segment against the car and crashes it on the first hit.
   * @param {Segment} segment
   * @param {PlayerCar} [car]
   * @returns {boolean} whether the car crashed
   */
  crashInto(segment, car = this.car0) {
    for (const s of segment.sprites) {
      if (!s.solid || s.center) continue;
      const sw = s.w / ROAD_W;
      const cx = s.offset + (Math.sign(s.offset) * sw) / 2;
      if (U.overlap(car.playerX, CAR_HALF * 2, cx, sw * s.solid, 1)) {
        car.speed *= this.diff.crash;
        car.playerX -= Math.sign(car.playerX) * 0.25;
        car.shake = 0.4;
        car.crashCD = 0.6;
        car.jolted = true;
        this.tell('crash', car);
        return true;
      }
    }
    return false;
  }

  /**
   * Running into the back of a slower car, a rival or another player: the car takes that
   * car's speed less a bit, is set back by half the overlap and pushed aside. Outside the
   * cooldown it also jolts.
   * @param {PlayerCar} [car]
   */
  bumpRivals(car = this.car0) {
    // Every car is measured from where the car stood before the first bump set it back.
    const pd = car.playerDist;
    for (const r of this.rivals) this.bumpInto(car, pd, r.dist, r.offset, r.speed);
    // Another player is met where it stood at the start of the step, whichever moves first.
    for (const o of this.players) {
      if (o !== car) this.bumpInto(car, pd, o.before.pdist + PLAYER_Z, o.before.playerX, o.stepSpeed);
    }
  }

  /**
   * bumpRivals for one car ahead, at distance dist and offset x, driving at speed.
   * @param {PlayerCar} car
   * @param {number} pd the bumping car's distance at the start of its bumps
   * @param {number} dist @param {number} x @param {number} speed
   */
  bumpInto(car, pd, dist, x, speed) {
    const reach = SEG_LEN * 1.1;
    const gap = dist - pd;
    if (gap > 0 && gap < reach && car.speed > speed &&
      U.overlap(car.playerX, CAR_HALF * 2, x, CAR_HALF * 2, 0.85)) {
      car.speed = speed * 0.82;
      car.pdist -= (reach - gap) * 0.5;
      car.playerX += car.playerX >= x ? 0.08 : -0.08;
      car.jolted = true;
      if (car.crashCD <= 0) {
        car.shake = 0.25;
        car.crashCD = 0.4;
        this.tell('bump', car);
      }
    }
  }

  /**
   * Collects coins and bottles on the car's segment and the next one (so that even at
   * the speed clamp no segment slips by between two steps). Each item once per lap: the
   * road's pickups are one set, and the first car over an item takes it for that lap.
   * @param {Segment} pSeg
   * @param {PlayerCar} [car]
   */
  collectPickups(pSeg, car = this.car0) {
    const lap = car.lapIndex;
    this.collectFrom(pSeg, lap, car);
    this.collectFrom(this.segments[(pSeg.index + 1) % this.segments.length], lap, car);
  }

  /**
   * @param {Segment} segment
   * @param {number} lap
   * @param {PlayerCar} [car]
   */
  collectFrom(segment, lap, car = this.car0) {
    for (const s of segment.sprites) {
      if (!s.kind || s.takenLap === lap || Math.abs(car.playerX - s.offset) >= 0.32) continue;
      s.takenLap = lap;
      if (s.kind === 'coin') {
        // Coins were paid at the finish line; the car driving on still picks them up, but
        // the count (what the head-up display shows) stays the paid one.
        if (this.state !== 'finished' && !car.finished) {
          car.coins += 1;
          car.floaters.push({ text: '+1', x: 640 + (Math.random() - 0.5) * 60, y: 520, life: 1, col: '#ffd23f', big: false });
        }
        this.tell('coin', car);
      } else {
        car.nitro = Math.min(1, car.nitro + 0.4);
        car.floaters.push({ text: 'NITRO!', x: 640, y: 500, life: 1.2, col: '#5fe1ff', big: false });
        this.tell('bottle', car);
      }
    }
  }

  /**
   * Lap messages and the finish of one player's car. Rivals have already moved in this step,
   * so one that crosses the line in the same step counts as ahead; of two players crossing
   * in the same step, the one farther on. The race is finished once every player is.
   * @param {PlayerCar} car
   */
  checkLaps(car) {
    const lap = car.lapIndex;
    if (lap > car.lastLap) {
      if (lap >= 1 && lap < this.laps) {
        this.tellLap(car, lap);
        const text = lap === this.laps - 1 ? 'FINAL LAP!' : 'LAP ' + (lap + 1);
        car.floaters.push({ text, x: 640, y: 300, life: 1.8, col: '#ffffff', big: true });
      }
      car.lastLap = lap;
      if (this.onLap) this.onLap(this, car);
    }
    const d = car.playerDist;
    if (d >= this.finishDist) {
      car.finished = true;
      let ahead = 0;
      for (const r of this.rivals) if (r.finished) ahead++;
      for (const o of this.players) if (o !== car && this.finishedAhead(o, d, car.index)) ahead++;
      car.finishRank = 1 + ahead;
      car.finishTime = this.time;
      this.tell('finish', car);
      let all = true;
      for (const o of this.players) all &&= o.finished;
      if (all) {
        this.state = 'finished';
        if (this.onFinish) this.onFinish(this);
      }
    }
  }

  /**
   * Whether player o finishes ahead of a player crossing the line now at distance d: o crossed
   * in an earlier step, or crosses in this one farther on (on a tie, the lower number).
   * @param {PlayerCar} o @param {number} d @param {number} index the crossing player's number
   */
  finishedAhead(o, d, index) {
    if (o.finished && o.finishTime < this.time) return true;
    const od = o.playerDist;
    return od >= this.finishDist && (od > d || (od === d && o.index < index));
  }

  // ---- rivals and autopilot ------------------------------------------------------------

  /**
   * Moves the rivals one step: each chases its target speed (slower in bends, and outside
   * the attract race pulled toward the nearest player by the difficulty's rubber band),
   * steers round slower cars ahead and drifts back to its lane.
   * @param {number} dt
   */
  updateRivals(dt) {
    const rivals = this.rivals;
    const players = this.players;
    const { ahead: aheadF, behind: behindF } = this.diff;
    const bothDone = this.state === 'finished';
    for (let i = 0; i < rivals.length; i++) {
      const r = rivals[i];
      if (r.finished && bothDone) r.speed = Math.max(r.speed - MAX_SPEED * 0.3 * dt, MAX_SPEED * 0.4);

      let target = r.skill * (1 - Math.abs(this.seg(r.dist % this.L).curve) * 0.008);
      if (!this.attract) {
        const gap = r.dist - this.nearestPlayer(r.dist);
        if (gap > 5000) target *= aheadF[0];
        else if (gap > 2500) target *= aheadF[1];
        else if (gap < -6000) target *= behindF[0];
        else if (gap < -2500) target *= behindF[1];
      }
      r.speed += (target - r.speed) * dt * (r.speed < target ? 0.55 : 1.2);

      // The other cars in a fixed order, the players last; the first one in the way counts.
      let dodge = 0;
      for (let j = 0; j < rivals.length + players.length; j++) {
        if (j === i) continue;
        const isPlayer = j >= rivals.length;
        const p = isPlayer ? players[j - rivals.length] : null;
        const oDist = isPlayer ? p.playerDist : rivals[j].dist;
        const oX = isPlayer ? p.playerX : rivals[j].offset;
        const oSpeed = isPlayer ? p.speed : rivals[j].speed;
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
   * The world distance of the player nearest to distance d (the first player on a tie).
   * @param {number} d
   */
  nearestPlayer(d) {
    const players = this.players;
    let best = players[0].playerDist;
    for (let k = 1; k < players.length; k++) {
      const pd = players[k].playerDist;
      if (Math.abs(pd - d) < Math.abs(best - d)) best = pd;
    }
    return best;
  }

  /**
   * Drives a player's car in the attract race and after the finish: full throttle,
   * keeping to a lane that no car close ahead is blocking.
   * @param {PlayerCar} [car]
   * @returns {InputState}
   */
  autopilot(car = this.car0) {
    const pd = car.playerDist;
    for (const r of this.rivals) this.keepClear(car, r.dist - pd, r.offset);
    for (const o of this.players) if (o !== car) this.keepClear(car, o.playerDist - pd, o.playerX);
    // Aim slightly into the bend to make up for the outward drift.
    const c = this.seg((car.position + PLAYER_Z) % this.L).curve;
    const want = car.apLane + c * 0.03;
    const input = car.apInput;
    input.up = true;
    input.down = false;
    input.nitro = false;
    input.left = car.playerX > want + 0.06;
    input.right = car.playerX < want - 0.06;
    return input;
  }

  /**
   * The autopilot's lane rule for one car ahead by `ahead` at offset x: when it blocks the
   * chosen lane, the lane farthest from it (on a tie the earlier lane stays).
   * @param {PlayerCar} car @param {number} ahead @param {number} x
   */
  keepClear(car, ahead, x) {
    if (ahead > 0 && ahead < SEG_LEN * 14 && Math.abs(x - car.apLane) < 0.4) {
      let best = AP_LANES[0];
      for (let k = 1; k < AP_LANES.length; k++) {
        if (Math.abs(AP_LANES[k] - x) > Math.abs(best - x)) best = AP_LANES[k];
      }
      car.apLane = best;
    }
  }

  // ---- effects: each car's own (see PlayerCar) -----------------------------------------

  /** Dust behind the first player's car. */
  emitDust() {
    emitDust(this.car0);
  }

  /** Nitro flames from the first player's car. */
  emitFlame() {
    emitFlame(this.car0);
  }

  /** Sparks from the first player's car. */
  emitSparks() {
    emitSparks(this.car0);
  }

  /** A burst of stars above the first player's car. @param {string} col */
  emitSparkle(col) {
    emitSparkle(this.car0, col);
  }

  /**
   * Runs the first player's car's effects one step on.
   * @param {number} dt @param {number} sp speed fraction at the start of the step
   */
  updateEffects(dt, sp) {
    this.car0.updateEffects(dt, sp);
  }

  // ---- what a frame needs of the step before --------------------------------------------
  // A frame is drawn carried on from the last step by the fraction of a step the display clock
  // has run since, at the rate the last step moved (see render.js): the race keeps what each
  // player's car and each rival were before the step. It never reads what is drawn.

  /** Keeps what the drawing needs of the race as it stands before a step. */
  keepBefore() {
    for (const car of this.players) {
      const b = car.before;
      b.pdist = car.pdist;
      b.playerX = car.playerX;
      b.steer = car.steer;
      b.lean = car.lean;
      b.skyOff = car.skyOff;
      b.farOff = car.farOff;
      b.nearOff = car.nearOff;
      car.stepSpeed = car.speed;
      car.jolted = false;
    }
    for (const r of this.rivals) {
      r.wasDist = r.dist;
      r.wasOffset = r.offset;
    }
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
