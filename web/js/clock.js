// The main loop's clock: turns the display's frame time stamps into the race's fixed steps
// and the fraction of a step a frame draws past the last one.
//
// A display shows frames at an even rate, but the time stamps it hands over wobble by half a
// millisecond or so. Taken as they come, that wobble makes a 60 Hz frame run two steps and
// the next none, and on a 144 Hz screen it moves the drawn road by uneven amounts. So the
// clock learns the display's frame period and steers a smoothed time along it, pulled a
// little toward each stamp: the wobble is damped tenfold while the clock keeps to real time.
// A stamp far off the expected one (a missed frame, a stall, a tab coming back) is taken as
// it is. On top of that, a frame about a step long that falls short of a whole step by a
// hair runs the step all the same, so a 60 Hz display that runs a touch fast or slow locks
// onto one step a frame instead of drifting across the boundary.

import { STEP } from './road.js';

/** Longest time a frame may owe: after a stall the race goes on rather than racing to catch up. */
const MAX_FRAME = 0.1;
/** How much of the gap between the smoothed time and each stamp is closed per frame. */
const PULL = 0.1;
/** How fast the learned frame period follows the stamps. */
const LEARN = 0.01;
/** Shortfall of a step, in seconds, that a frame about a step long may run the step with. */
const SNAP = 0.00025;

/**
 * @typedef {object} FrameClock
 * @property {number} raw the last frame's time stamp as handed over, ms (NaN before the first)
 * @property {number} stamp the last frame's smoothed time, ms
 * @property {number} period the display's frame period as learned, ms (0 until learned)
 * @property {number} misses frames in a row whose stamp lay far off the expected one
 * @property {number} acc seconds owed to the race, below one STEP after every frame
 */

/**
 * A clock whose first frame comes at or after `start` (ms).
 * @param {number} start
 * @returns {FrameClock}
 */
function create(start) {
  return { raw: NaN, stamp: start, period: 0, misses: 0, acc: 0 };
}

/**
 * Takes a frame's time stamp (ms) and returns the seconds since the last frame, smoothed and
 * cut to MAX_FRAME.
 * @param {FrameClock} c @param {number} now
 */
function tick(c, now) {
  const interval = now - c.raw;
  c.raw = now;
  let next = now;
  if (c.period > 0) {
    const expected = c.stamp + c.period;
    const off = now - expected;
    if (Math.abs(off) < c.period / 2) {
      next = expected + off * PULL;
      c.period += off * LEARN;
      c.misses = 0;
    } else if (++c.misses >= 2 && interval > 0) {
      // Twice in a row far off: the display's rate has changed (a window moved to another
      // screen), not just a frame missed. Start again from its new interval.
      c.period = interval;
      c.misses = 0;
    }
  } else if (interval > 0) {
    // The first interval between two frames seeds the period (the first frame's own time
    // since start-up says nothing about the display).
    c.period = interval;
  }
  const dt = Math.max(0, Math.min(MAX_FRAME, (next - c.stamp) / 1000));
  c.stamp = next;
  return dt;
}

/**
 * Adds a frame's time to what the race is owed and returns how many steps to run now.
 * @param {FrameClock} c @param {number} dt seconds, from tick
 */
function steps(c, dt) {
  const snap = dt >= STEP - SNAP ? SNAP : 0;
  c.acc += dt;
  let n = 0;
  while (c.acc >= STEP - snap) {
    c.acc -= STEP;
    n++;
  }
  if (c.acc < 0) c.acc = 0;
  return n;
}

/** The fraction of a step the race is owed, which a frame draws past the last step. @param {FrameClock} c */
function alpha(c) {
  return c.acc / STEP;
}

/** The frame clock's functions: make one, tick it with a frame's time, its steps, its blend fraction. */
export const Clock = { create, tick, steps, alpha };
