// Race effects: particles, floaters, shake and snow.
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { assertClose } from '../fixtures/close.js';
import { fixMathRandom } from '../fixtures/random.js';
import { keys, racingRace, placeCar, clearRoad } from '../fixtures/race.js';
import { stateCtx, callsOf } from '../fixtures/draw-state.js';
import { Race } from '../../web/js/engine.js';
import { STEP, SEG_LEN } from '../../web/js/road.js';


let restoreRandom = () => {};
afterEach(() => {
  restoreRandom();
  restoreRandom = () => {};
});
const fixRandom = (u) => {
  restoreRandom();
  restoreRandom = fixMathRandom(u);
};

/** A fresh race on track 0 with empty effect lists. */
const quietRace = () => new Race(0);

describe('emitters', () => {
  test('dust, flames and sparks at the extremes of their random ranges', () => {
    for (const u of [0, 0.5, 0.999999]) {
      fixRandom(u);
      const race = quietRace();
      const v = (x) => x - 0.5;
      race.emitDust();
      race.emitFlame();
      race.emitSparks();
      const ps = race.particles;
      assert.equal(ps.length, 2 + 2 + 18);
      const expected = [];
      for (const sx of [-1, 1]) {
        expected.push({ x: 640 + sx * 110 + v(u) * 20, y: 690, vx: sx * 60 + v(u) * 80, vy: -60 - u * 80, g: 0, life: 1, decay: 1.6, size: 14 + u * 14, col: '#7fd04c', add: false, star: false });
      }
      const flameCol = ['#5fe1ff', '#ffffff', '#ffb21a'][Math.floor(u * 3)];
      for (const sx of [-1, 1]) {
        expected.push({ x: 640 + sx * 56 + v(u) * 6, y: 664, vx: sx * 20 + v(u) * 40, vy: 60 + u * 80, g: 0, life: 0.7, decay: 2.6, size: 16 + u * 12, col: flameCol, add: true, star: false });
      }
      for (let i = 0; i < 18; i++) {
        expected.push({ x: 640 + v(u) * 200, y: 600, vx: v(u) * 500, vy: -u * 400, g: 900, life: 0.8, decay: 1.5, size: 4, col: '#ffd23f', add: true, star: false });
      }
      assert.deepEqual(ps, expected, `u = ${u}`);
    }
  });

  test('dust takes the theme\'s first grass colour', () => {
    const race = new Race(5);
    race.emitDust();
    assert.ok(race.particles.every((p) => p.col === '#2b2e40'));
  });

  test('a sparkle bursts 14 stars outward: direction drawn first, then speed', () => {
    const draws = [0.1, 0.5, 0.25, 0, 0.75, 1 - 1e-9];
    let k = 0;
    const race = quietRace();
    const original = Math.random;
    Math.random = () => draws[k++ % draws.length];
    try {
      race.emitSparkle('#abcdef');
    } finally {
      Math.random = original;
    }
    assert.equal(race.particles.length, 14);
    race.particles.forEach((p, i) => {
      const a = draws[(2 * i) % 6] * Math.PI * 2;
      const v = 120 + draws[(2 * i + 1) % 6] * 200;
      assertClose(p.vx, Math.cos(a) * v);
      assertClose(p.vy, Math.sin(a) * v);
      assert.deepEqual({ ...p, vx: 0, vy: 0 }, { x: 640, y: 520, vx: 0, vy: 0, g: 0, life: 0.7, decay: 1.6, size: 5, col: '#abcdef', add: true, star: true });
    });
  });
});

describe('effect update', () => {
  /** Steps the effects until the list is empty; returns the lifetime in seconds. */
  const lifetime = (race, list) => {
    let steps = 0;
    while (race[list].length && steps < 1000) {
      race.updateEffects(STEP, 0);
      steps++;
    }
    return steps * STEP;
  };

  test('particle lifetimes: dust 0.625 s, flame 0.27 s, spark 0.53 s, sparkle 0.4375 s', () => {
    const cases = [
      ['emitDust', 0.625],
      ['emitFlame', 0.7 / 2.6],
      ['emitSparks', 0.8 / 1.5],
      ['emitSparkle', 0.4375],
    ];
    for (const [emit, seconds] of cases) {
      const race = quietRace();
      race[emit]('#fff');
      const t = lifetime(race, 'particles');
      // Gone in the first step at which its life reaches 0.
      assert.ok(t >= seconds - 1e-9 && t < seconds + STEP + 1e-9, `${emit} lived ${t}`);
    }
    assertClose(0.7 / 2.6, 0.27, 0.005);
    assertClose(0.8 / 1.5, 0.53, 0.005);
  });

  test('floater lifetimes: coin 1 s, bottle 1.2 s, lap message 1.8 s; they rise 40 per second', () => {
    for (const [life, text] of [[1, '+1'], [1.2, 'NITRO!'], [1.8, 'LAP 2']]) {
      const race = quietRace();
      race.floaters.push({ text, x: 640, y: 300, life, col: '#fff', big: false });
      race.updateEffects(STEP, 0);
      assertClose(race.floaters[0].y, 300 - 40 * STEP);
      const t = STEP + lifetime(race, 'floaters');
      assert.ok(Math.abs(t - life) <= STEP + 1e-9, `${text} lived ${t}`);
    }
  });

  test('particles move, then gravity acts; the survivors keep their order', () => {
    const race = quietRace();
    const mk = (id, life) => ({ x: id, y: 600, vx: 60, vy: -200, g: 900, life, decay: 1.5, size: 4, col: '#fff', add: true, star: false });
    race.particles.push(mk(1, 0.5), mk(2, 0.01), mk(3, 0.8), mk(4, 0.02), mk(5, 0.3));
    race.updateEffects(STEP, 0);
    assert.deepEqual(race.particles.map((p) => p.x - 60 * STEP), [1, 3, 5]);
    const p = race.particles[0];
    assertClose(p.y, 600 - 200 * STEP);
    assertClose(p.vy, -200 + 900 * STEP);
    assertClose(p.life, 0.5 - 1.5 * STEP);
  });

  test('the shake runs down and stops once at or below 0', () => {
    const race = quietRace();
    race.shake = 0.04;
    const seen = [];
    for (let i = 0; i < 6; i++) {
      race.updateEffects(STEP, 0);
      seen.push(race.shake);
    }
    assertClose(seen[0], 0.04 - STEP);
    assertClose(seen[2], 0.04 - 3 * STEP);
    assert.ok(seen[2] < 0 && seen[2] > -STEP);
    assert.deepEqual(seen.slice(3), [seen[2], seen[2], seen[2]]);
  });
});

describe('snow', () => {
  test('flakes fall, sway and slide against the steering', () => {
    const race = new Race(3);
    race.snow.length = 0;
    race.snow.push({ x: 0.5, y: 0.5, s: 2, v: 0.1 });
    race.steer = 1;
    race.updateEffects(STEP, 0.5);
    const y = 0.5 + 0.1 * STEP;
    assert.deepEqual(race.snow[0], { x: 0.5 + (Math.sin(y * 10) * 0.02 - 0.08 * 0.5) * STEP, y, s: 2, v: 0.1 });
  });

  test('a flake past the bottom restarts at the top at a new x; past a side it comes round', () => {
    fixRandom(0.3);
    const race = new Race(3);
    race.snow.length = 0;
    race.snow.push({ x: 0.5, y: 0.999, s: 2, v: 0.1 }, { x: 0.0001, y: 0.2, s: 1, v: 0 }, { x: 0.9999, y: 0.2, s: 1, v: 0 });
    race.steer = 1;
    race.updateEffects(STEP, 1);
    assert.deepEqual(race.snow[0], { x: 0.3, y: 0, s: 2, v: 0.1 });
    assertClose(race.snow[1].x, 1 + 0.0001 + (Math.sin(2) * 0.02 - 0.08) * STEP);
    race.steer = -1;
    race.updateEffects(STEP, 1);
    assertClose(race.snow[2].x, 0.9999 + (Math.sin(2) * 0.02 - 0.08) * STEP + (Math.sin(2) * 0.02 + 0.08) * STEP - 1);
  });

  test('a race step slides the flakes by its steering and its starting speed', () => {
    const race = racingRace(3, 0);
    clearRoad(race);
    placeCar(race, 40);
    race.speed = 6000;
    race.snow.length = 0;
    race.snow.push({ x: 0.5, y: 0.5, s: 2, v: 0 });
    race.update(STEP, keys({ right: true }));
    assertClose(race.snow[0].x, 0.5 + (Math.sin(5) * 0.02 - 0.08 * 0.5) * STEP);
  });
});

describe('effects pass', () => {
  test('particles: flames and stars fade additively and shrink, dust grows; snow on top; between headlights and speed lines', () => {
    fixRandom(0.3);
    const race = new Race(5); // the night city: headlight cone first
    race.position = 100 * SEG_LEN;
    race.pdist = race.position;
    race.nitroOn = true;
    race.particles.push(
      { x: 620, y: 664, vx: 0, vy: 0, g: 0, life: 0.5, decay: 2.6, size: 16, col: '#010101', add: true, star: false },
      { x: 600, y: 690, vx: 0, vy: 0, g: 0, life: 0.25, decay: 1.6, size: 20, col: '#020202', add: false, star: false },
      { x: 640, y: 520, vx: 0, vy: 0, g: 0, life: 0.5, decay: 1.6, size: 5, col: '#030303', add: true, star: true }
    );
    race.snow.push({ x: 0.25, y: 0.5, s: 2, v: 0.1 });
    const ctx = stateCtx(640, 360); // k = 0.5
    race.render(ctx, 640, 360);

    const circle = (col, alpha, op) => callsOf(ctx, 'arc', (s) => s.fill === col && s.alpha === alpha && s.op === op);
    const full = Math.PI * 2;
    // Additive: radius size x k x life. Normal (dust): size x k x (1.6 - life), blending set back.
    assert.deepEqual(circle('#010101', 0.5, 'lighter'), [[310, 332, 4, 0, full]]);
    assert.deepEqual(circle('#020202', 0.25, 'source-over'), [[300, 345, 13.5, 0, full]]);
    // A star: a plus sign of two bars, 2 x size x k long and 3k thick, turned by life x 6.
    const bars = callsOf(ctx, 'fillRect', (s) => s.fill === '#030303' && s.alpha === 0.5 && s.op === 'lighter');
    assert.deepEqual(bars, [[-2.5, -0.75, 5, 1.5], [-0.75, -2.5, 1.5, 5]]);
    const firstBar = ctx.log.findIndex((c) => c[0] === 'fillRect' && c.at(-1).fill === '#030303');
    assert.deepEqual(ctx.log[firstBar - 1].slice(0, 2), ['rotate', 3]);
    assert.deepEqual(ctx.log[firstBar - 2].slice(0, 3), ['translate', 320, 260]);
    // Snow: at its fraction of the surface, radius s x k, fully opaque once the particles are done.
    assert.deepEqual(circle('rgba(255,255,255,0.9)', 1, 'source-over'), [[160, 180, 1, 0, full]]);

    const at = (pred) => ctx.log.findIndex(pred);
    const cone = at((c) => c[0] === 'fill' && c.at(-1).op === 'lighter' && c.at(-1).fill.kind === 'linear');
    const flame = at((c) => c[0] === 'arc' && c.at(-1).fill === '#010101');
    const flake = at((c) => c[0] === 'arc' && c.at(-1).fill === 'rgba(255,255,255,0.9)');
    const line = at((c) => c[0] === 'stroke');
    assert.ok(cone >= 0 && cone < flame && flame < flake && flake < line, `order ${cone} ${flame} ${flake} ${line}`);
  });
});
