// Drawing between fixed steps: what a frame draws a fraction of a step past the last step,
// driven by the main loop's clock from a fake display clock; and the clock itself.
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { FakeOffscreenCanvas } from '../fixtures/fake-canvas.js';
import { fixMathRandom, fixClock, seedMathRandom } from '../fixtures/random.js';
import { keys, racingRace, placeCar, clearRoad, parkRivals } from '../fixtures/race.js';
import { Race } from '../../web/js/engine.js';
import { drawing, viewOf } from '../../web/js/render.js';
import { STEP, SEG_LEN, MAX_SPEED } from '../../web/js/road.js';

// These tests read the calls each frame makes; a frame that copies the backdrop from the one
// before makes other calls for the same picture (its own test is in render.test.js).
drawing.reuseBackdrop = false;
import { Clock } from '../../web/js/clock.js';

const W = 320;
const H = 180;
const newCtx = () => new FakeOffscreenCanvas(W, H).getContext('2d');

/** Random numbers and the wall clock held still, so two drawings of one state can be compared. */
let restores = [];
const holdStill = () => restores.push(fixMathRandom(0.3), fixClock(5000));
afterEach(() => {
  for (const r of restores.reverse()) r();
  restores = [];
});

/**
 * A display at hz frames a second whose time stamps wobble by up to half a millisecond,
 * driving a race through the game's clock as the main loop does. Calls each(frame) after
 * every frame with the steps run, the drawn view and the race.
 * @param {{ race: () => Race, hz: number, frames: number, input?: any, seed?: number,
 *   each?: (f: { steps: number, race: Race, k: number, clock: any }) => void | Race }} o
 */
function drive({ race: make, hz, frames, input = keys({ up: true }), seed = 1, each = () => {} }) {
  const clock = Clock.create(0);
  const wobble = seedMathRandom(seed);
  const jitter = [];
  for (let k = 0; k < frames; k++) jitter.push(Math.random() - 0.5);
  wobble();
  let race = make();
  for (let k = 0; k < frames; k++) {
    const dt = Clock.tick(clock, 1000 + (k * 1000) / hz + jitter[k]);
    const steps = Clock.steps(clock, dt);
    for (let n = 0; n < steps; n++) race.update(STEP, input);
    race.render(newCtx(), W, H, Clock.alpha(clock));
    race = each({ steps, race, k, clock }) ?? race;
  }
  return race;
}

describe('drawing between steps', () => {
  test('a frame owing no time draws exactly the last step, whatever the step before it', () => {
    holdStill();
    // Snow, steering, nitro flames, rivals on the move: everything the blend touches.
    const race = racingRace(3);
    race.rivals.forEach((r, i) => {
      r.dist = 3000 + 900 * i;
    });
    for (let i = 0; i < 150; i++) race.update(STEP, keys({ up: true, nitro: i > 60, left: i % 40 > 20 }));
    assert.ok(race.particles.length > 0 && race.speed > 3000 && race.steer !== 0, 'the fixture moves');

    const frame = (alpha) => {
      const ctx = newCtx();
      race.render(ctx, W, H, alpha);
      return ctx.log;
    };
    const atZero = frame(0);
    assert.deepEqual(frame(undefined), atZero, 'left out is 0');
    // Whatever the step before was, a frame owing no time draws only the last step.
    Object.assign(race.before, { pdist: -5e4, playerX: 2, steer: -race.steer, lean: 1, skyOff: 0.5, farOff: 0.5, nearOff: 0.5 });
    for (const r of race.rivals) Object.assign(r, { wasDist: r.dist - 4000, wasOffset: -r.offset });
    race.jolted = false;
    assert.deepEqual(frame(0), atZero);
    const view = viewOf(race);
    assert.equal(view.drawn.position, race.position);
    assert.equal(view.drawn.playerX, race.playerX);
    race.rivals.forEach((r, i) => assert.deepEqual([view.drawnRivals[i].dist, view.drawnRivals[i].offset], [r.dist, r.offset]));
    assert.notDeepEqual(frame(0.6), atZero, 'a fraction of a step does draw further on');
  });

  test('half a step on, things are drawn half of the last step\'s move further on', () => {
    const race = racingRace(0);
    // A rival just ahead in the player's lane, so that it steers round him.
    race.rivals[0].dist = race.playerDist + 1500;
    race.rivals[0].offset = 0;
    for (let i = 0; i < 30; i++) race.update(STEP, keys({ up: true, right: i > 20 }));
    const b = race.before;
    race.render(newCtx(), W, H, 0.5);
    const v = viewOf(race).drawn;
    const rival = race.rivals[0];
    const drawnRival = viewOf(race).drawnRivals[0];
    // what, drawn, after the last step, before it
    const cases = [
      ['camera', v.pdist, race.pdist, b.pdist],
      ['lateral', v.playerX, race.playerX, b.playerX],
      ['rival', drawnRival.dist, rival.dist, rival.wasDist],
      ['rival lateral', drawnRival.offset, rival.offset, rival.wasOffset],
    ];
    for (const [what, got, now, was] of cases) {
      assert.notEqual(now, was, `${what}: the fixture moves it`);
      assert.ok(Math.abs(got - (now + (now - was) / 2)) < 1e-9, `${what}: drawn at ${got}, last step ${was} to ${now}`);
    }
  });

  // Each case: how the race is made, what happens to it, and how many frames to watch.
  const journeys = [
    ['the lap wrap', () => {
      const r = racingRace(0);
      placeCar(r, r.segments.length - 30);
      r.speed = MAX_SPEED;
      return r;
    }, 80],
    ['the countdown and the start', () => {
      const r = new Race(1, 0);
      parkRivals(r);
      return r;
    }, 300],
    ['a crash into a tree at speed', () => {
      const r = racingRace(0);
      clearRoad(r);
      placeCar(r, 40);
      r.segments[52].sprites.push({ img: new FakeOffscreenCanvas(90, 120), w: 900, offset: 1.2, solid: 0.3 });
      r.playerX = 1.4;
      r.speed = MAX_SPEED;
      return r;
    }, 120],
    ['the finish', () => {
      const r = racingRace(0);
      r.pdist = r.finishDist - 600 - 2 * SEG_LEN * 30;
      r.position = r.pdist % r.L;
      r.lastLap = r.laps - 1;
      r.speed = MAX_SPEED;
      return r;
    }, 200],
  ];

  for (const [what, make, frames] of journeys) {
    test(`${what}: the drawn camera never goes back, at 60, 144 and 240 Hz`, () => {
      for (const hz of [60, 144, 240]) {
        let last = -Infinity;
        let lastPos = NaN;
        const states = new Set();
        let crashed = false;
        const race = drive({
          race: make, hz, frames: Math.round((frames * hz) / 60), input: keys({ up: true }),
          each: ({ race: r }) => {
            const v = viewOf(r).drawn;
            assert.ok(v.pdist >= last, `${what} at ${hz} Hz: drawn at ${v.pdist} after ${last}`);
            // On the loop, the drawn position moves on by the same amount, across the wrap too.
            if (!Number.isNaN(lastPos)) {
              const moved = (v.position - lastPos + r.L) % r.L;
              assert.ok(Math.abs(moved - (v.pdist - last)) < 1e-6, `${what} at ${hz} Hz: position moved ${moved}`);
            }
            last = v.pdist;
            lastPos = v.position;
            states.add(r.state);
            crashed ||= r.shake > 0.3;
          },
        });
        if (what.startsWith('the lap')) assert.ok(race.lapIndex >= 1, 'the fixture crosses the line');
        if (what.startsWith('the countdown')) assert.ok(states.has('countdown') && states.has('race'));
        if (what.startsWith('a crash')) assert.ok(crashed, 'the fixture crashes');
        if (what.startsWith('the finish')) assert.ok(states.has('race') && states.has('finished'));
      }
    });
  }

  test('a restart draws the new race where it stands, whatever fraction of a step is owed', () => {
    let restarted = null;
    const drawn = [];
    drive({
      race: () => racingRace(2), hz: 144, frames: 300, input: keys({ up: true }),
      each: ({ race, k, clock }) => {
        if (restarted) drawn.push(viewOf(race).drawn.pdist);
        if (k !== 150) return undefined;
        clock.acc = 0.8 * STEP; // a frame deep into its step when the race is restarted
        restarted = new Race(2, 0);
        return restarted;
      },
    });
    assert.equal(drawn[0], 0, 'the first frame of the new race shows its start');
    for (let i = 1; i < drawn.length; i++) assert.ok(drawn[i] >= drawn[i - 1]);
  });

  test('a paused race draws the same frame again and again', () => {
    holdStill();
    const logs = [];
    let paused = false;
    const clock = Clock.create(0);
    const race = racingRace(3); // snow falling, flakes drawn between steps as well
    for (let k = 0; k < 200; k++) {
      const dt = Clock.tick(clock, 1000 + k * (1000 / 144) + ((k * 7) % 5) * 0.2);
      if (k === 150) paused = true;
      if (!paused) for (let n = Clock.steps(clock, dt); n > 0; n--) race.update(STEP, keys({ up: true, right: true }));
      const ctx = newCtx();
      race.render(ctx, W, H, Clock.alpha(clock));
      if (k >= 149) logs.push(ctx.log);
    }
    assert.ok(Clock.alpha(clock) > 0, 'paused part way into a step');
    for (let i = 1; i < logs.length; i++) assert.deepEqual(logs[i], logs[0], `paused frame ${i}`);
  });

  test('drawing between steps changes nothing in the race', () => {
    holdStill();
    const run = (draw) => {
      const race = new Race(4, 1, { diff: 2 });
      const clock = Clock.create(0);
      for (let k = 0; k < 700; k++) {
        const dt = Clock.tick(clock, 1000 + k * (1000 / 165));
        for (let n = Clock.steps(clock, dt); n > 0; n--) race.update(STEP, keys({ up: true, nitro: k % 100 < 30, left: k % 50 < 10 }));
        if (draw) race.render(newCtx(), W, H, Clock.alpha(clock));
      }
      return JSON.stringify([race.pdist, race.playerX, race.speed, race.nitro, race.time, race.rank, race.coins,
        race.particles, race.rivals.map((r) => [r.dist, r.offset, r.speed, r.lane])]);
    };
    assert.equal(run(true), run(false));
  });
});

describe('the frame clock', () => {
  /** Steps run by each frame of a display at hz with the given wobble per stamp (ms). */
  const stepsAt = (hz, frames, wobble = () => 0, start = 0) => {
    const c = Clock.create(start);
    const out = [];
    for (let k = 0; k < frames; k++) out.push(Clock.steps(c, Clock.tick(c, 1000 + (k * 1000) / hz + wobble(k))));
    return { out, c };
  };
  const jitter = (seed) => {
    const restore = seedMathRandom(seed);
    const xs = Array.from({ length: 5000 }, () => Math.random() - 0.5);
    restore();
    return (k) => xs[k];
  };

  test('a 60 Hz display whose stamps wobble by half a millisecond runs one step every frame', () => {
    // Seeds and a start chosen across the step so the wobble meets the boundary.
    for (let seed = 1; seed <= 12; seed++) {
      const { out } = stepsAt(60, 600, jitter(seed), seed * 1.37);
      const after = out.slice(60); // once the clock has learned the display, within a second
      assert.deepEqual([...new Set(after)], [1], `seed ${seed}: steps ${after.join('')}`);
    }
  });

  test('the steps a display\'s frames run add up to its real time, at every rate', () => {
    for (const hz of [50, 59.94, 60, 75, 90, 120, 144, 165, 240]) {
      const frames = Math.round(hz * 20);
      const { out, c } = stepsAt(hz, frames, jitter(hz));
      const ran = out.reduce((s, n) => s + n, 0) + Clock.alpha(c);
      // The first frame owes the time since the clock was made, cut to 0.1 s: six steps.
      const real = 6 + ((frames - 1) / hz) * 60;
      // Running a step a hair early now and then may put the clock ahead, never by a step.
      assert.ok(Math.abs(ran - real) < 1, `${hz} Hz: ${ran} steps for ${real}`);
    }
  });

  test('a missed frame runs two steps and the next one; a stall is cut to a tenth of a second', () => {
    const cases = [
      // name, stamps after a steady 60 Hz run, steps wanted from them
      ['missed frame', [1000 / 60 * 2, 1000 / 60], [2, 1]],
      ['stall of two seconds', [2000, 1000 / 60, 1000 / 60], [6, 1, 1]],
    ];
    for (const [name, gaps, want] of cases) {
      const c = Clock.create(0);
      let t = 1000;
      for (let k = 0; k < 120; k++) Clock.steps(c, Clock.tick(c, (t += 1000 / 60)));
      const got = gaps.map((g) => Clock.steps(c, Clock.tick(c, (t += g))));
      assert.deepEqual(got, want, name);
    }
  });

  test('moved to a screen of another rate, the clock learns it within a few frames', () => {
    const c = Clock.create(0);
    let t = 1000;
    for (let k = 0; k < 300; k++) Clock.steps(c, Clock.tick(c, (t += 1000 / 144)));
    const got = [];
    for (let k = 0; k < 60; k++) got.push(Clock.steps(c, Clock.tick(c, (t += 1000 / 60))));
    assert.deepEqual([...new Set(got.slice(5))], [1], `steps ${got}`);
    assert.ok(Math.abs(c.period - 1000 / 60) < 0.05, `period ${c.period}`);
  });
});
