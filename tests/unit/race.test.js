// The race: constants, helpers, construction, derived values and the player's step.
import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { assertClose } from '../fixtures/close.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { fixMathRandom, seedMathRandom } from '../fixtures/random.js';
import { keys, racingRace, placeCar, clearRoad, withEffects } from '../fixtures/race.js';
import { Race } from '../../web/js/engine.js';
import {
  U, SEG_LEN, ROAD_W, RUMBLE_LEN, LANES, GATE_SEG, STEP, MAX_SPEED, CAM_HEIGHT, FOV, CAM_DEPTH, PLAYER_Z, DRAW_DIST, CAR_W, CAR_HALF, GATE_Z,
} from '../../web/js/road.js';
import { CARS, DIFFS, LEVELS, RIVAL_NAMES } from '../../web/js/catalog.js';
import { shared } from '../../web/js/levels.js';


let sound;
let restoreRandom = () => {};
beforeEach(() => {
  sound = recordSound();
});
afterEach(() => {
  sound.restore();
  restoreRandom();
  restoreRandom = () => {};
});
const fixRandom = (u) => {
  restoreRandom();
  restoreRandom = fixMathRandom(u);
};

describe('constants and helpers', () => {
  test('shared constants', () => {
    assert.deepEqual(
      [SEG_LEN, ROAD_W, RUMBLE_LEN, LANES, GATE_SEG, MAX_SPEED, CAM_HEIGHT, FOV, DRAW_DIST, CAR_W, CAR_HALF, GATE_Z],
      [200, 2000, 3, 3, 30, 12000, 1000, 100, 300, 420, 0.21, 6000],
    );
    assert.equal(STEP, 1 / 60);
    assertClose(CAM_DEPTH, 0.8391, 1e-4);
    assertClose(PLAYER_Z, 839.1, 0.01);
    assertClose(PLAYER_Z, CAM_HEIGHT * CAM_DEPTH);
  });

  test('clamp, interp and fog', () => {
    assert.deepEqual([U.clamp(5, 0, 3), U.clamp(-1, 0, 3), U.clamp(2, 0, 3)], [3, 0, 2]);
    assert.deepEqual([U.interp(10, 20, 0), U.interp(10, 20, 0.25), U.interp(10, 20, 1)], [10, 12.5, 20]);
    assertClose(U.fog(0, 3), 1);
    assertClose(U.fog(0.5, 3), Math.exp(-0.75));
    assertClose(U.fog(1, 2.5), Math.exp(-2.5));
  });

  test('overlap of two centred spans', () => {
    const cases = [
      // x1, w1, x2, w2, pct, overlapping
      [0, 0.42, 0.42, 0.42, undefined, true], // edges touch
      [0, 0.42, 0.4201, 0.42, undefined, false],
      [0, 0.42, -0.4201, 0.42, undefined, false],
      [0, 0.42, 0.357, 0.42, 0.85, true],
      [0, 0.42, 0.358, 0.42, 0.85, false],
      [0, 0.42, 0.546, 0.42, 1.3, true],
      [0, 0.42, 0.547, 0.42, 1.3, false],
      [1.4, 0.42, 1.425, 0.135, 1, true],
      [5, 1, 0, 1, undefined, false],
    ];
    for (const [x1, w1, x2, w2, pct, want] of cases) {
      assert.equal(U.overlap(x1, w1, x2, w2, pct), want, `${x1},${w1} vs ${x2},${w2} at ${pct}`);
      assert.equal(U.overlap(x2, w2, x1, w1, pct), want, 'symmetric');
    }
  });

  test('ordinals', () => {
    const cases = [[1, '1st'], [2, '2nd'], [3, '3rd'], [4, '4th'], [6, '6th'], [11, '11th'], [12, '12th'],
      [13, '13th'], [21, '21st'], [22, '22nd'], [23, '23rd'], [101, '101st'], [111, '111th'], [112, '112th']];
    for (const [n, s] of cases) assert.equal(U.ord(n), s);
  });
});

describe('a new race', () => {
  test('fields, grid and derived values', () => {
    fixRandom(0.5);
    const race = new Race(2, 1, { diff: 2 });
    assert.equal(race.levelIndex, 2);
    assert.equal(race.level, LEVELS[2]);
    assert.equal(race.L, race.segments.length * SEG_LEN);
    assert.equal(race.segments, race.track.segments);
    assert.equal(race.theme, race.track.theme);
    assert.equal(race.laps, 3);
    assert.equal(race.diff, DIFFS[2]);
    assert.equal(race.carStats, CARS[1]);
    assert.equal(race.carImg, shared().playerCars[1]);
    assertClose(race.topSpeed, 10800, 1e-6);
    assertClose(race.accel, 2520, 1e-6);
    assert.deepEqual(
      [race.pdist, race.position, race.playerX, race.speed, race.steer, race.braking, race.nitro, race.nitroOn,
        race.coins, race.time, race.state, race.countdown, race.goFlash, race.skyOff, race.farOff, race.nearOff,
        race.shake, race.crashCD, race.rank, race.finishRank, race.finishTime, race.lastLap, race.apLane, race.attract],
      [0, 0, 0, 0, 0, false, 0.5, false, 0, 0, 'countdown', 3.6, 0, 0, 0, 0, 0, 0, 6, 0, 0, -1, 0, false],
    );
    assert.deepEqual([race.particles, race.floaters, race.snow], [[], [], []]);

    const grid = [[22, -0.5], [22, 0.5], [16, -0.5], [16, 0.5], [10, 0.55]];
    race.rivals.forEach((r, i) => {
      assert.equal(r.name, RIVAL_NAMES[i]);
      assert.equal(r.img, shared().rivalCars[i]);
      assertClose(r.dist, grid[i][0] * SEG_LEN + PLAYER_Z);
      assert.deepEqual([r.offset, r.lane, r.speed, r.finished, r.finishTime], [grid[i][1], grid[i][1], 0, false, 0]);
    });
    assertClose(race.rivals[0].dist, 5239.1, 0.01);

    assertClose(race.playerDist, 839.1, 0.01);
    assert.equal(race.lapIndex, -1);
    assert.equal(race.lapDisplay, 1);
    assert.equal(race.finishDist, GATE_Z + 3 * race.L);
  });

  test('a race without options is Medium with the Kelvo Roadster', () => {
    const race = new Race(0);
    assert.equal(race.diff, DIFFS[1]);
    assert.equal(race.carStats, CARS[0]);
    assert.equal(new Race(0, 0, { attract: true }).state, 'race');
  });

  test('rival skills: track range, difficulty factor and a 2% random spread', () => {
    for (let level = 0; level < LEVELS.length; level++) {
      const [lo, hi] = LEVELS[level].rivals;
      for (let d = 0; d < 3; d++) {
        for (const [u, f] of [[0, 0.98], [0.5, 1], [0.999999, 1.02]]) {
          fixRandom(u);
          const race = new Race(level, 0, { diff: d });
          race.rivals.forEach((r, i) => {
            const base = (lo + ((hi - lo) * i) / 4) * DIFFS[d].rival;
            assertClose(r.skill, base * MAX_SPEED * f, 1e-3, `track ${level} diff ${d} rival ${i}`);
          });
        }
      }
      fixRandom(0.25);
      const attract = new Race(level, 0, { attract: true, diff: 0 });
      for (const r of attract.rivals) assertClose(r.skill, 0.72 * MAX_SPEED * 0.99, 1e-6);
    }
  });

  test('random draws: one per rival in grid order, then four per snow flake', () => {
    const draws = [];
    const original = Math.random;
    let k = 0;
    Math.random = () => {
      const u = (++k % 1000) / 1000;
      draws.push(u);
      return u;
    };
    let race;
    try {
      race = new Race(3, 0, { diff: 1 });
    } finally {
      Math.random = original;
    }
    assert.equal(draws.length, 5 + 140 * 4);
    const [lo, hi] = LEVELS[3].rivals;
    race.rivals.forEach((r, i) => {
      assertClose(r.skill, (lo + ((hi - lo) * i) / 4) * MAX_SPEED * (0.98 + draws[i] * 0.04), 1e-6);
    });
    assert.equal(race.snow.length, 140);
    race.snow.forEach((f, i) => {
      const [x, y, s, v] = draws.slice(5 + i * 4, 9 + i * 4);
      assert.deepEqual(f, { x, y, s: 1 + s * 3, v: 0.05 + v * 0.12 });
    });
    for (const level of [0, 1, 2, 4, 5]) assert.deepEqual(new Race(level).snow, []);
  });

  test('speed readings and segment lookup', () => {
    const race = new Race(0);
    const cases = [[0, 0, 0], [MAX_SPEED, 260, 1], [MAX_SPEED * 1.4, 364, 1.4], [6000, 130, 0.5], [1000, 22, 1000 / 12000]];
    for (const [speed, kmh, pct] of cases) {
      race.speed = speed;
      assert.equal(race.kmh, kmh);
      assertClose(race.speedPct, pct);
    }
    race.speed = 46.15384615; // 0.99999... km/h rounds up to 1
    assert.equal(race.kmh, 1);
    const N = race.segments.length;
    assert.equal(race.seg(0), race.segments[0]);
    assert.equal(race.seg(199.9), race.segments[0]);
    assert.equal(race.seg(200), race.segments[1]);
    assert.equal(race.seg(race.L + 450), race.segments[2]);
    assert.equal(race.seg(N * SEG_LEN - 1), race.segments[N - 1]);
    // A distance just short of 0 still lands on the loop.
    assert.equal(race.seg(-1), race.segments[N - 1]);
  });

  test('lap index and lap display around the line', () => {
    const race = new Race(0);
    const cases = [[GATE_Z - 1, -1, 1], [GATE_Z, 0, 1], [GATE_Z + race.L - 1, 0, 1], [GATE_Z + race.L, 1, 2],
      [GATE_Z + 2 * race.L, 2, 3], [GATE_Z + 3 * race.L, 3, 3], [GATE_Z + 7 * race.L, 7, 3]];
    for (const [d, lap, shown] of cases) {
      race.pdist = d - PLAYER_Z;
      assert.equal(race.lapIndex, lap, `lap at ${d}`);
      assert.equal(race.lapDisplay, shown);
    }
  });
});

describe('countdown', () => {
  test('beeps on steps 37, 97 and 157, starts on 217; nothing moves before', () => {
    const race = withEffects(new Race(0, 0, { diff: 0 }));
    const rivals0 = race.rivals.map((r) => r.dist);
    const beeps = [];
    let start = 0;
    for (let step = 1; step <= 217; step++) {
      sound.clear();
      race.update(STEP, keys({ up: true, left: true }));
      for (const [name, arg] of sound.calls) if (name === 'beep') beeps.push([step, arg]);
      if (race.state === 'race' && !start) start = step;
      if (step < 217) {
        assert.equal(race.state, 'countdown');
        assert.deepEqual(sound.calls.filter((c) => c[0] !== 'beep'), [['setNitro', false], ['setEngine', 0, false]]);
      }
      if (step === 216) {
        assert.deepEqual([race.speed, race.playerX, race.steer, race.time, race.pdist], [0, 0, 0, 0, 0]);
        assert.deepEqual(race.rivals.map((r) => r.dist), rivals0);
        assert.deepEqual(race.rivals.map((r) => r.speed), [0, 0, 0, 0, 0]);
      }
    }
    assert.deepEqual(beeps, [[37, false], [97, false], [157, false], [217, true]]);
    assert.equal(start, 217);
    // The start step already drives but adds no time; the flash starts falling at once.
    assert.equal(race.time, 0);
    assertClose(race.goFlash, 1 - STEP);
    assert.ok(race.speed > 0);
    race.update(STEP, keys());
    assert.equal(race.time, STEP);
    for (let i = 0; i < 70; i++) race.update(STEP, keys());
    assert.equal(race.goFlash, 0);
  });

  test('the nitro tank refills through the countdown: 0.644, 0.59, 0.572 at the start', () => {
    [0.644, 0.59, 0.572].forEach((tank, d) => {
      const race = new Race(1, 0, { diff: d });
      for (let i = 0; i < 216; i++) race.update(STEP, keys({ nitro: true }));
      assertClose(race.nitro, tank, 1e-9, `difficulty ${d}`);
      race.update(STEP, keys());
      assert.equal(race.state, 'race');
      assertClose(race.nitro, tank + STEP * DIFFS[d].regen);
    });
  });
});

describe('steering, nitro and speed', () => {
  test('steering: left over right; the step rate scales with speed and handling', () => {
    const cases = [
      // car, speed, held, dx sign, steer
      [0, 6000, { left: true }, -1, -1],
      [0, 6000, { right: true }, 1, 1],
      [0, 6000, { left: true, right: true }, -1, -1],
      [0, 6000, {}, 0, 0],
      [3, 6000, { right: true }, 1, 1],
      [2, 1200, { left: true }, -1, -1],
      [1, 11000, { right: true }, 1, 1],
    ];
    for (const [car, speed, held, sign, steer] of cases) {
      const race = racingRace(0, car);
      clearRoad(race);
      placeCar(race, 40);
      race.speed = speed;
      race.playerX = 0.2;
      race.update(STEP, keys(held));
      const sp = speed / MAX_SPEED;
      const dx = STEP * 1.8 * Math.min(1, sp * 1.4) * CARS[car].handling;
      assertClose(race.playerX, 0.2 + sign * dx, 1e-12, JSON.stringify([car, speed, held]));
      assert.equal(race.steer, steer);
    }
  });

  test('a bend pushes the car outward by the same amount whatever the handling', () => {
    for (const [car, segIndex, curve] of [[0, 350, 4], [3, 350, 4], [1, 430, -4], [2, 200, 3]]) {
      const race = racingRace(0, car);
      clearRoad(race);
      placeCar(race, segIndex);
      assert.equal(race.segments[segIndex].curve, curve);
      race.speed = 6000;
      race.update(STEP, keys());
      const drift = 0.54 * STEP * Math.min(1, 0.5 * 1.4) * 0.5 * curve;
      assertClose(race.playerX, -drift, 1e-12, `car ${car} on curve ${curve}`);
    }
  });

  test('speed: accelerate, brake, coast, and the pull back to the limit', () => {
    const top = 10320;
    const acc = 2280;
    const cases = [
      // start speed, held, end speed, braking
      [6000, { up: true }, 6000 + acc * (1 - (0.5 * 6000) / top) * STEP, false],
      [6000, { up: true, down: true }, 6000 + acc * (1 - (0.5 * 6000) / top) * STEP, false],
      [6000, { down: true }, 5800, true],
      [6000, {}, 6000 - 2400 * STEP, false],
      [top, { up: true }, top, false],
      [11000, { up: true }, 10900, false],
      [10350, { up: true }, top, false],
      [100, { down: true }, 0, true],
      [0, {}, 0, false],
      [6000, { up: true, nitro: true }, 6000 + acc * 2.2 * (1 - (0.5 * 6000) / (top * 1.3)) * STEP, false],
      [13000, { up: true, nitro: true }, 13000 + acc * 2.2 * (1 - (0.5 * 13000) / (top * 1.3)) * STEP, false],
      [14000, { up: true, nitro: true }, 13900, false],
      [20000, { up: true }, MAX_SPEED * 1.4, false],
    ];
    for (const [v, held, want, braking] of cases) {
      const race = racingRace(0, 0);
      clearRoad(race);
      placeCar(race, 40);
      const p0 = race.pdist;
      race.speed = v;
      race.update(STEP, keys(held));
      assertClose(race.speed, want, 1e-9, `${v} with ${JSON.stringify(held)}`);
      assert.equal(race.braking, braking);
      assertClose(race.pdist, p0 + want * STEP, 1e-6);
      assertClose(race.position, race.pdist % race.L);
    }
  });

  test('nitro burns above 0.02 of a tank, drains 0.38 per second, and flames in half the steps', () => {
    const cases = [
      // tank, random, on, tank after, particles
      [0.5, 0.4, true, 0.5 - 0.38 * STEP, 2],
      [0.5, 0.6, true, 0.5 - 0.38 * STEP, 0],
      [0.021, 0.6, true, 0.021 - 0.38 * STEP, 0],
      [0.02, 0.4, false, 0.02 + 0.025 * STEP, 0],
      [0.9999, 0.6, false, 1, 0],
    ];
    for (const [tank, u, on, after, flames] of cases) {
      fixRandom(u);
      const race = racingRace(0, 0);
      clearRoad(race);
      placeCar(race, 40);
      race.speed = 6000;
      race.nitro = tank;
      sound.clear();
      race.update(STEP, keys({ up: true, nitro: tank !== 0.9999 }));
      assert.equal(race.nitroOn, on, `tank ${tank}`);
      assertClose(race.nitro, after);
      assert.equal(race.particles.length, flames);
      assert.deepEqual(sound.calls.filter((c) => c[0] === 'setNitro'), [['setNitro', on]]);
    }
    // With a long step the drain stops at an empty tank.
    const race = racingRace(0, 0);
    race.nitro = 0.03;
    race.update(0.1, keys({ nitro: true }));
    assert.equal(race.nitro, 0);
  });

  test('the countdown blocks nitro', () => {
    const race = new Race(0);
    race.update(STEP, keys({ nitro: true, up: true }));
    assert.equal(race.nitroOn, false);
    assertClose(race.nitro, 0.5 + 0.025 * STEP);
  });
});

describe('off road, crashes and bumps', () => {
  test('off road with up held the speed settles just above a quarter of top reference speed', () => {
    for (const car of [0, 3]) {
      fixRandom(0.9); // no dust: this is about speed
      const race = racingRace(0, car);
      clearRoad(race);
      placeCar(race, 40);
      race.speed = 10000;
      const seen = [];
      for (let i = 0; i < 600; i++) {
        race.playerX = 1.5;
        race.update(STEP, keys({ up: true }));
        if (i >= 300) seen.push(race.speed);
      }
      const acc = (MAX_SPEED / 5) * CARS[car].accel;
      assert.ok(Math.max(...seen) <= MAX_SPEED / 4 + acc * STEP, `car ${car} peaks at ${Math.max(...seen)}`);
      assert.ok(Math.min(...seen) >= MAX_SPEED / 4 - 7500 * STEP, `car ${car} dips to ${Math.min(...seen)}`);
      const mean = seen.reduce((a, b) => a + b) / seen.length;
      assert.ok(mean > 2900 && mean < 3000, `mean ${mean}`);
    }
  });

  test('dust flies off road above 2000 in 60% of steps', () => {
    const cases = [[0.59, 3000, 2], [0.61, 3000, 0], [0.1, 1900, 0], [0.1, 2200, 2]];
    for (const [u, speed, n] of cases) {
      fixRandom(u);
      const race = racingRace(0, 0);
      clearRoad(race);
      placeCar(race, 40);
      race.playerX = 1.3;
      race.speed = speed;
      race.update(STEP, keys({ up: true }));
      assert.equal(race.particles.length, n, `u ${u} speed ${speed}`);
    }
  });

  // A roadside object on segment 40: 900 wide, edge at 1.2 (middle 1.425), solid 0.3.
  const crashRace = (diff, sprites, playerX, crashCD = 0) => {
    fixRandom(0.9); // no dust
    const race = racingRace(0, 0, { diff });
    clearRoad(race);
    placeCar(race, 40);
    race.segments[40].sprites.push(...sprites);
    race.playerX = playerX;
    race.speed = 8000;
    race.crashCD = crashCD;
    sound.clear();
    race.update(STEP, keys());
    return race;
  };
  const tree = (offset, extra = {}) => ({ img: null, w: 900, offset, solid: 0.3, ...extra });

  test('a solid object crashes the car: slowed by the difficulty, pushed back, sparks and shake', () => {
    const afterVerge = 8000 - 2400 * STEP - 7500 * STEP;
    for (const [diff, factor] of [[0, 0.5], [1, 0.3], [2, 0.2]]) {
      for (const side of [1, -1]) {
        const race = crashRace(diff, [tree(side * 1.2)], side * 1.4);
        assertClose(race.speed, afterVerge * factor, 1e-9, `diff ${diff}`);
        assertClose(race.playerX, side * 1.15, 1e-12);
        assertClose(race.shake, 0.4 - STEP);
        assertClose(race.crashCD, 0.6 - STEP);
        assert.equal(sound.count('crash'), 1);
        assert.equal(race.particles.length, 18);
        assert.ok(race.particles.every((p) => p.col === '#ffd23f' && p.g === 900));
      }
    }
  });

  test('no crash: not solid, centred, out of reach, on the road, or in the cooldown', () => {
    const cases = [
      ['not solid', [tree(1.2, { solid: 0 })], 1.4, 0],
      ['no solid field', [{ img: null, w: 900, offset: 1.2 }], 1.4, 0],
      ['centred item', [tree(1.2, { center: true })], 1.4, 0],
      ['beside it', [tree(1.2)], 1.14, 0],
      ['on the road', [tree(0.8)], 0.99, 0],
      ['cooling down', [tree(1.2)], 1.4, 0.1],
      ['other side', [tree(-1.2)], 1.4, 0],
    ];
    for (const [name, sprites, x, cd] of cases) {
      const race = crashRace(1, sprites, x, cd);
      assert.equal(sound.count('crash'), 0, name);
      assert.equal(race.shake, 0, name);
      assertClose(race.playerX, x, 1e-12, name);
    }
  });

  test('one crash per step, however many objects are hit', () => {
    const race = crashRace(1, [tree(1.2), tree(1.2), tree(1.3)], 1.4);
    assert.equal(sound.count('crash'), 1);
    assertClose(race.playerX, 1.15, 1e-12);
    assertClose(race.speed, (8000 - 9900 * STEP) * 0.3, 1e-9);
  });

  test('after a crash the next one waits out the 0.6 s cooldown', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    race.segments[40].sprites.push(tree(1.2));
    const crashes = [];
    for (let step = 0; step < 80; step++) {
      placeCar(race, 40);
      race.playerX = 1.4;
      race.speed = 8000;
      sound.clear();
      race.update(STEP, keys());
      if (sound.count('crash')) crashes.push(step);
    }
    assert.equal(crashes[0], 0);
    assert.ok(crashes[1] === 36 || crashes[1] === 37, `second crash at ${crashes[1]}`);
  });

  test('at nitro speed the car cannot jump over solid scenery, from any start in the segment before it', () => {
    // The fastest car on nitro covers about 1.3 segments a step, so from some starts it
    // never begins a step on segment 41; the crash must still happen.
    const starts = [0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 199.9];
    const missed = [];
    for (const into of starts) {
      fixRandom(0.9);
      const race = racingRace(0, 3);
      clearRoad(race);
      race.segments[41].sprites.push(tree(1.2));
      placeCar(race, 40, into);
      race.speed = race.topSpeed * 1.3;
      race.nitro = 1;
      sound.clear();
      let crashedAt = -1;
      for (let step = 0; step < 4 && crashedAt < 0; step++) {
        race.playerX = 1.5;
        race.update(STEP, keys({ up: true, nitro: true }));
        if (sound.count('crash')) crashedAt = step;
      }
      if (crashedAt < 0) missed.push(into);
      else assertClose(race.playerX, 1.25, 1e-12, `start ${into}`);
    }
    assert.deepEqual(missed, [], 'starts that drove through the object');
  });

  test('below top reference speed only the segment under the car can crash it', () => {
    // The object lies on the next segment; the car reaches it in this step but starts
    // the step short of it, so this step does not crash.
    fixRandom(0.9);
    const race = racingRace(0, 3);
    clearRoad(race);
    race.segments[41].sprites.push(tree(1.2));
    placeCar(race, 40, 150);
    race.speed = MAX_SPEED - 1;
    race.playerX = 1.5;
    race.update(STEP, keys({ up: true }));
    assert.equal(sound.count('crash'), 0);
    race.playerX = 1.5;
    race.update(STEP, keys({ up: true }));
    assert.equal(sound.count('crash'), 1);
  });

  // Rival 0 directly ahead of the player by `gap`, in the same lane.
  const bumpRace = (gap, rivalSpeed, crashCD = 0) => {
    const race = racingRace(0, 0);
    clearRoad(race);
    placeCar(race, 60);
    race.speed = 8000;
    race.playerX = 0;
    race.crashCD = crashCD;
    const r = race.rivals[0];
    r.dist = race.playerDist + gap;
    r.offset = 0;
    r.lane = 0;
    r.speed = rivalSpeed;
    sound.clear();
    return race;
  };

  test('bumping a slower rival: its speed less 18%, set back half the overlap, pushed aside', () => {
    const race = bumpRace(100, 5000);
    const p0 = race.pdist;
    race.update(STEP, keys());
    assertClose(race.speed, 4100);
    assertClose(race.pdist, p0 - 60 + 4100 * STEP, 1e-6);
    assertClose(race.playerX, 0.08);
    assert.equal(sound.count('bump'), 1);
    assertClose(race.shake, 0.25 - STEP);
    assert.equal(race.crashCD, 0.4); // set after this step's cooldown tick
    assert.equal(race.particles.length, 18);
  });

  test('a bump in the cooldown still slows and sets back, silently', () => {
    const race = bumpRace(100, 5000, 0.3);
    race.rivals[0].offset = 0.1; // the player is left of it: pushed further left
    const p0 = race.pdist;
    race.update(STEP, keys());
    assertClose(race.speed, 4100);
    assertClose(race.pdist, p0 - 60 + 4100 * STEP, 1e-6);
    assertClose(race.playerX, -0.08);
    assert.equal(sound.count('bump'), 0);
    assert.equal(race.shake, 0);
    assert.equal(race.particles.length, 0);
    assertClose(race.crashCD, 0.3 - STEP);
  });

  test('each rival is tested against the speed the previous bump left', () => {
    for (const [secondSpeed, want, setBack] of [[4500, 4100, 60], [4000, 3280, 60 + 35]]) {
      const race = bumpRace(100, 5000);
      const r1 = race.rivals[1];
      r1.dist = race.playerDist + 150;
      r1.offset = 0;
      r1.speed = secondSpeed;
      const p0 = race.pdist;
      race.update(STEP, keys());
      assertClose(race.speed, want);
      assertClose(race.pdist, p0 - setBack + want * STEP, 1e-6);
      assert.equal(sound.count('bump'), 1);
    }
  });

  test('no bump: faster rival, out of reach, a lap apart, or beside the car', () => {
    const cases = [
      ['faster', 100, 9000, 0],
      ['level', 0, 5000, 0],
      ['too far', 221, 5000, 0],
      ['lap ahead', 100 + 321600, 5000, 0],
      ['behind', -100, 5000, 0],
      ['beside', 100, 5000, 0.358],
    ];
    for (const [name, gap, rs, offset] of cases) {
      const race = bumpRace(gap, rs);
      race.rivals[0].offset = offset;
      race.update(STEP, keys());
      assertClose(race.speed, 8000 - 2400 * STEP, 1e-9, name);
      assert.equal(sound.count('bump'), 0, name);
    }
    const edge = bumpRace(219, 5000);
    edge.rivals[0].offset = 0.357;
    edge.update(STEP, keys());
    assertClose(edge.speed, 4100);
  });

  test('the car is kept within 2.6 road offsets and below 1.4 times the reference speed', () => {
    for (const x of [3, -3]) {
      const race = racingRace(0, 0);
      clearRoad(race);
      placeCar(race, 40);
      race.playerX = x;
      race.update(STEP, keys());
      assert.equal(race.playerX, Math.sign(x) * 2.6);
      assert.equal(race.speed, 0);
    }
  });
});

describe('pickups', () => {
  const coinRace = (segIndex, playerX = 0) => {
    const race = racingRace(0, 0);
    placeCar(race, segIndex);
    race.playerX = playerX;
    race.speed = 0;
    sound.clear();
    return race;
  };

  test('a coin under the car: counted, a "+1" floater and a gold sparkle', () => {
    fixRandom(0.75);
    const race = coinRace(110);
    race.update(STEP, keys());
    assert.equal(race.coins, 1);
    assert.equal(sound.count('coin'), 1);
    assert.deepEqual(race.floaters, [{ text: '+1', x: 640 + 0.25 * 60, y: 520 - 40 * STEP, life: 1 - STEP, col: '#ffd23f', big: false }]);
    assert.equal(race.particles.length, 14);
    assert.ok(race.particles.every((p) => p.col === '#ffe066' && p.star && p.add));
    assert.equal(race.segments[110].sprites.find((p) => p.kind === 'coin').takenLap, 0);
  });

  test('the segment ahead is covered too, within 0.32 of the item', () => {
    const cases = [[109, 0, 1], [110, 0.319, 1], [110, -0.319, 1], [110, 0.32, 0], [108, 0, 0], [111, 0, 0]];
    for (const [i, x, n] of cases) {
      const race = coinRace(i, x);
      race.update(STEP, keys());
      assert.equal(race.coins, n, `segment ${i} at ${x}`);
    }
  });

  test('once per lap: collectable again in the next lap', () => {
    const race = coinRace(110);
    race.update(STEP, keys());
    race.update(STEP, keys());
    assert.equal(race.coins, 1);
    placeCar(race, 110 + race.segments.length);
    race.update(STEP, keys());
    assert.equal(race.coins, 2);
    assert.equal(race.segments[110].sprites.find((p) => p.kind === 'coin').takenLap, 1);
  });

  test('a bottle adds 0.4 of a tank, with its floater and a blue sparkle', () => {
    const probe = new Race(0);
    const seg = probe.segments.find((s) => s.sprites.some((p) => p.kind === 'nitro'));
    const bottle = seg.sprites.find((p) => p.kind === 'nitro');
    for (const [tank, want] of [[0.3, 0.3 + 0.025 * STEP + 0.4], [0.8, 1]]) {
      const race = coinRace(seg.index, bottle.offset);
      race.nitro = tank;
      race.update(STEP, keys());
      assertClose(race.nitro, want);
      assert.equal(sound.count('powerup'), 1);
      assert.deepEqual(race.floaters, [{ text: 'NITRO!', x: 640, y: 500 - 40 * STEP, life: 1.2 - STEP, col: '#5fe1ff', big: false }]);
      assert.ok(race.particles.length === 14 && race.particles.every((p) => p.col === '#7fe8ff' && p.star));
    }
  });

  test('the segment after the last one is the first one', () => {
    const race = coinRace(0);
    const N = race.segments.length;
    race.segments[0].sprites.push({ img: null, w: 260, offset: 0, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1 });
    placeCar(race, N - 1);
    race.update(STEP, keys());
    assert.equal(race.coins, 1);
  });

  test('collected in the attract race (silently) and after the finish', () => {
    const attract = racingRace(0, 0, { attract: true });
    placeCar(attract, 110);
    attract.speed = 0;
    attract.update(STEP, keys());
    assert.equal(attract.coins, 1);
    assert.deepEqual(sound.calls, []);

    // After the finish the coin is still picked up (gone from the road, with its sound),
    // but the count stays at what was paid at the line, and no "+1" pretends otherwise.
    const done = coinRace(110);
    done.state = 'finished';
    done.coins = 79;
    done.update(STEP, keys());
    assert.equal(done.coins, 79);
    assert.equal(done.segments[110].sprites.find((p) => p.kind === 'coin').takenLap, done.lapIndex);
    assert.equal(sound.count('coin'), 1);
    assert.deepEqual(done.floaters, []);
  });
});

describe('advance, ranking, laps and finish', () => {
  test('background layers scroll with the bend at the start of the step, staying in [0, 1)', () => {
    for (const [i, c] of [[350, 4], [430, -4], [40, 0]]) {
      const race = racingRace(0, 0);
      clearRoad(race);
      placeCar(race, i, 190);
      race.speed = 6000;
      race.update(STEP, keys());
      const moved = ((6000 - 2400 * STEP) * STEP) / SEG_LEN;
      const want = (f) => (f * c * moved + 1) % 1;
      assertClose(race.skyOff, want(0.0007));
      assertClose(race.farOff, want(0.0014));
      assertClose(race.nearOff, want(0.0028));
      assert.ok([race.skyOff, race.farOff, race.nearOff].every((v) => v >= 0 && v < 1));
    }
  });

  test('rank counts the rivals ahead', () => {
    const race = racingRace(0, 0);
    placeCar(race, 100);
    race.rivals[2].dist = race.playerDist + 5000;
    race.rivals[4].dist = race.playerDist + 9000;
    race.update(STEP, keys());
    assert.equal(race.rank, 3);
  });

  test('lap messages: none for the first lap, "LAP 2", "FINAL LAP!", none at the finish', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    const finishes = [];
    race.onFinish = (r) => finishes.push(r);
    const crossings = [];
    // Jump to 10 units before each line and drive over it.
    for (let lap = 0; lap <= 3; lap++) {
      race.pdist = GATE_Z + lap * race.L - 10 - PLAYER_Z;
      race.position = race.pdist % race.L;
      race.speed = 6000;
      sound.clear();
      race.time = 60 * lap + 1;
      race.update(STEP, keys({ up: true }));
      race.update(STEP, keys({ up: true })); // staying in the lap says nothing more
      crossings.push([race.lapIndex, sound.count('lap'), race.floaters.filter((f) => f.big).map((f) => f.text)]);
      race.floaters.length = 0;
    }
    assert.deepEqual(crossings, [[0, 0, []], [1, 1, ['LAP 2']], [2, 1, ['FINAL LAP!']], [3, 0, []]]);
    assert.equal(race.state, 'finished');
    assert.equal(race.finishRank, 1);
    assertClose(race.finishTime, 181 + STEP);
    assert.deepEqual(finishes, [race]);
    assert.equal(race.lapDisplay, 3);
  });

  test('the lap message record', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    race.pdist = GATE_Z + race.L - 10 - PLAYER_Z;
    race.position = race.pdist % race.L;
    race.speed = 6000;
    race.update(STEP, keys());
    assert.deepEqual(race.floaters, [{ text: 'LAP 2', x: 640, y: 300 - 40 * STEP, life: 1.8 - STEP, col: '#ffffff', big: true }]);
  });

  test('finish place counts rivals that finished, also in the same step', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    race.pdist = race.finishDist - 10 - PLAYER_Z;
    race.position = race.pdist % race.L;
    race.speed = 6000;
    race.playerX = -0.6;
    race.rivals[3].finished = true;
    race.rivals[3].dist = race.finishDist + 5000;
    const same = race.rivals[1];
    same.dist = race.finishDist - 5;
    same.offset = 0.6;
    same.lane = 0.6;
    same.speed = 6000;
    race.time = 99;
    race.update(STEP, keys({ up: true }));
    assert.equal(race.state, 'finished');
    assert.equal(same.finished, true);
    assert.equal(same.finishTime, 99 + STEP);
    assert.equal(race.finishRank, 3);
    assert.equal(race.finishTime, 99 + STEP);
  });

  test('after the finish: autopilot at 85% of top speed, no nitro, time frozen, no messages', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    race.state = 'finished';
    race.time = 50;
    race.finishTime = 50;
    race.lastLap = 3;
    placeCar(race, 100);
    race.playerX = 0;
    race.speed = race.topSpeed;
    let finishes = 0;
    race.onFinish = () => finishes++;
    race.update(STEP, keys({ left: true, nitro: true, down: true }));
    assertClose(race.speed, race.topSpeed - 100);
    assert.equal(race.nitroOn, false);
    assert.equal(race.steer, 0);
    for (let i = 0; i < 4000; i++) race.update(STEP, keys({ nitro: true, down: true }));
    assertClose(race.speed, race.topSpeed * 0.85, 1);
    assert.deepEqual([race.time, race.finishTime, finishes, race.floaters.length], [50, 50, 0, 0]);
    assert.ok(sound.count('setEngine') > 0);
    assert.equal(sound.count('lap'), 0);
  });

  test('every step asks once for the nitro hiss and once for the engine, after moving', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    placeCar(race, 40);
    race.speed = 6000;
    race.update(STEP, keys({ up: true }));
    assert.deepEqual(sound.calls, [['setNitro', false], ['setEngine', race.speed / MAX_SPEED, true]]);
  });
});

describe('the attract race', () => {
  test('silent, never finishes, full top speed without nitro, distance pulled back after 50 laps', (t) => {
    // Seeded: the speed is sampled at one moment, which a chance bump with a rival can spoil.
    t.after(seedMathRandom(20261215));
    const race = new Race(0, 2, { attract: true });
    race.speed = MAX_SPEED * 0.5;
    const L = race.L;
    let maxPdist = 0;
    for (let i = 0; i < 20000; i++) {
      race.update(STEP, keys({ nitro: true, down: true, left: true }));
      maxPdist = Math.max(maxPdist, race.pdist);
      assert.equal(race.nitroOn, false);
    }
    assert.deepEqual(sound.calls, []);
    assert.equal(race.state, 'race');
    assert.ok(race.speed > race.topSpeed * 0.9, `speed ${race.speed}`);

    race.pdist = L * 50 - 1;
    race.position = race.pdist % L;
    const rivalDist = race.rivals.map((r) => r.dist + r.speed * STEP);
    race.update(STEP, keys());
    assert.ok(race.pdist > L * 10 - 1 && race.pdist < L * 10 + 300, `pdist ${race.pdist}`);
    // Rivals keep their own distance (they only moved by one step).
    race.rivals.forEach((r, i) => assert.ok(Math.abs(r.dist - rivalDist[i]) < 200));
    assert.equal(race.lastLap, -1);
  });
});
