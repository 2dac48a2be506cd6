// A ghost lap on the road: the lap driven again through the simulation, in a race of its own
// that nobody sees or hears, so it takes exactly the line, the crashes and the bottles the
// player took; and the replay of a whole lap to check that it reproduces its time.

import { Race } from './engine.js';
import { STEP, GATE_Z } from './road.js';
import { TRIAL_DIFF, noInput, inputOf, raceTrackOf, unpackInput } from './ghost.js';

/** @typedef {import('./ghost.js').Ghost} Ghost */
/** @typedef {import('./ghost.js').LineState} LineState */

/**
 * A ghost lap driven through the simulation in a race of its own that is never drawn or heard:
 * nothing listens to it, so it throws up no particles and makes no sound. It keeps its previous
 * and current places so that a frame can draw it between steps.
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
