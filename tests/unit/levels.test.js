// The catalog, the theme / shared image caches and the track builder.
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import '../fixtures/fake-canvas.js';
import { close } from '../fixtures/close.js';
import { recordArt } from '../fixtures/art-recorder.js';
import { reachedFrom } from '../fixtures/module-graph.js';

// The painters are swapped for recorders before levels.js is even loaded, so the tests see
// every picture the catalog asks for, with its arguments and in order.
const art = recordArt();
const {
  CARS, DIFFS, RIVAL_COLORS, RIVAL_NAMES, LEVELS, THEMES, getTheme, shared, buildTrack, seededRandom, cosPi,
} = await import('../../web/js/levels.js');
const { SEG_LEN, ROAD_W, GATE_SEG, MAX_SPEED } = await import('../../web/js/engine.js');
const paintedAtImport = art.log.length;

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const WEB_ROOT = fileURLToPath(new URL('../../web', import.meta.url));

describe('catalog', () => {
  test('cars, with the race values they give', () => {
    const rows = [
      ['Kelvo Roadster', '#e8322a', '#ffffff', 0, 0.86, 0.95, 1.0, 10320, 2280],
      ['Blue Bolt', '#2a7de8', '#ffd23f', 400, 0.90, 1.05, 1.05, 10800, 2520],
      ['Lime Racer', '#4cc42a', '#1d1d26', 1200, 0.94, 1.12, 1.12, 11280, 2688],
      ['Purple Phantom', '#8b3fd9', '#ff9ef0', 2500, 0.99, 1.22, 1.2, 11880, 2928],
    ];
    assert.equal(CARS.length, 4);
    rows.forEach(([name, color, stripe, price, top, accel, handling, topSpeed, acc], i) => {
      assert.deepEqual(CARS[i], { name, color, stripe, price, top, accel, handling });
      assert.ok(close(MAX_SPEED * CARS[i].top, topSpeed, 1e-6), `top speed of ${name}`);
      assert.ok(close((MAX_SPEED / 5) * CARS[i].accel, acc, 1e-6), `acceleration of ${name}`);
    });
  });

  test('difficulties; a full tank refills in 25, 40 and 50 seconds', () => {
    assert.deepEqual(DIFFS, [
      { key: 'easy', name: 'Easy', rival: 0.9, ahead: [0.84, 0.93], behind: [1.04, 1.02], crash: 0.5, regen: 0.04, bonus: 1, col: '#4dbb22' },
      { key: 'medium', name: 'Medium', rival: 1.0, ahead: [0.9, 0.96], behind: [1.1, 1.04], crash: 0.3, regen: 0.025, bonus: 1.5, col: '#ff9a1a' },
      { key: 'hard', name: 'Hard', rival: 1.0, ahead: [0.96, 1.0], behind: [1.08, 1.04], crash: 0.2, regen: 0.02, bonus: 2, col: '#e8432a' },
    ]);
    assert.deepEqual(DIFFS.map((d) => 1 / d.regen), [25, 40, 50]);
  });

  test('rival liveries and names run in parallel', () => {
    assert.deepEqual(RIVAL_NAMES, ['Max', 'Rosa', 'Kenji', 'Lulu', 'Otto', 'Ivy']);
    assert.deepEqual(RIVAL_COLORS, [
      ['#ff8c1a', '#fff'], ['#ffd21a', '#1d1d26'], ['#1ac4b4', '#fff'],
      ['#ff4fa3', '#fff'], ['#f4f4f4', '#e8322a'], ['#3b4a6b', '#ffd23f'],
    ]);
  });

  test('tracks, and the rival base skills their ranges give', () => {
    const rows = [
      ['Kelvo Meadows', 'meadow', 11, [2, 3, 4], [10, 20, 30], 1300, [0.60, 0.78], [0.6, 0.645, 0.69, 0.735, 0.78]],
      ['Palm Beach', 'beach', 23, [2, 4, 5], [10, 20], 1400, [0.66, 0.82], [0.66, 0.7, 0.74, 0.78, 0.82]],
      ['Canyon Run', 'canyon', 37, [3, 4, 6], [20, 30, 45], 1500, [0.70, 0.86], [0.7, 0.74, 0.78, 0.82, 0.86]],
      ['Frosty Peaks', 'snow', 41, [3, 5, 6], [20, 40, 55], 1500, [0.73, 0.89], [0.73, 0.77, 0.81, 0.85, 0.89]],
      ['Autumn Woods', 'autumn', 59, [4, 5, 7], [20, 35, 50], 1600, [0.75, 0.91], [0.75, 0.79, 0.83, 0.87, 0.91]],
      ['Neon City', 'city', 73, [4, 6, 7], [15, 30, 45], 1700, [0.77, 0.93], [0.77, 0.81, 0.85, 0.89, 0.93]],
    ];
    assert.equal(LEVELS.length, 6);
    rows.forEach(([name, theme, seed, curves, hills, length, rivals, skills], i) => {
      assert.deepEqual(LEVELS[i], { name, theme, seed, curves, hills, length, laps: 3, rivals });
      const [lo, hi] = LEVELS[i].rivals;
      skills.forEach((s, k) => assert.ok(close(lo + ((hi - lo) * k) / 4, s), `${name} rival ${k}`));
    });
  });

  test('theme colours', () => {
    assert.deepEqual(Object.keys(THEMES), ['meadow', 'beach', 'canyon', 'snow', 'autumn', 'city']);
    const plain = Object.fromEntries(Object.entries(THEMES).map(([k, { assets: _a, ...row }]) => [k, row]));
    assert.deepEqual(plain, {
      meadow: {
        sky: ['#2f9ff0', '#bfe9ff'], sun: '#fff6b0', moon: null, clouds: '#ffffff', night: false,
        far: ['hills', '#8cb9e0', '#a9d0ec'], near: ['#5cbf4a', '#3e9a35', ['#2f8a3a', '#3fa34d', '#4bb04f']],
        grass: ['#7fd04c', '#72c442'], road: ['#6e7280', '#686c7a'], rumble: ['#ee4a3f', '#ffffff'],
        lane: '#ffffff', fog: '#d4f0ff', fogDensity: 3, snowfall: false,
      },
      beach: {
        sky: ['#14b4ff', '#c4f4ff'], sun: '#fffbd0', moon: null, clouds: '#ffffff', night: false,
        far: ['sea', '#2ec5e8', '#1192c8'], near: ['#f6dd9a', '#e9c879', null],
        grass: ['#f5d98d', '#efd081'], road: ['#727684', '#6b6f7d'], rumble: ['#ff7f2a', '#ffffff'],
        lane: '#ffffff', fog: '#d8f6ff', fogDensity: 3, snowfall: false,
      },
      canyon: {
        sky: ['#3aa6f0', '#ffe6bf'], sun: '#fff1a8', moon: null, clouds: '#fff4e6', night: false,
        far: ['mesa', '#d9774a', '#b9573a'], near: ['#e8a35a', '#d48a45', null],
        grass: ['#efb46a', '#e6aa60'], road: ['#7b7470', '#746d69'], rumble: ['#c0392b', '#f8ead0'],
        lane: '#fff3c8', fog: '#ffe9c8', fogDensity: 3, snowfall: false,
      },
      snow: {
        sky: ['#5cbcff', '#eef9ff'], sun: '#ffffff', moon: null, clouds: '#ffffff', night: false,
        far: ['peaks', '#8fa9d8', '#c8d8f0', 'snowcaps'], near: ['#f2f8ff', '#d8e8f6', ['#2f8a4a', '#1f7a3a']],
        grass: ['#f6fbff', '#e8f2fb'], road: ['#646b78', '#5e6572'], rumble: ['#2f7de1', '#ffffff'],
        lane: '#ffffff', fog: '#eef8ff', fogDensity: 3.5, snowfall: true,
      },
      autumn: {
        sky: ['#ff7e5f', '#ffd29a'], sun: '#fff0b0', moon: null, clouds: '#ffe2d0', night: false,
        far: ['hills', '#b8708a', '#d99a8a'], near: ['#c9873a', '#a86a2a', ['#e8572a', '#f2a01a', '#c9402a']],
        grass: ['#cfa14a', '#c39542'], road: ['#6e6a72', '#68646c'], rumble: ['#8e44ad', '#ffffff'],
        lane: '#ffffff', fog: '#ffd8b0', fogDensity: 3, snowfall: false,
      },
      city: {
        sky: ['#0b0f33', '#3b2a6e'], sun: null, moon: '#fff8d8', clouds: '#ffffff', night: true,
        far: ['city', '#1d1f4a', '#2b2d63'], near: ['#2a2350', '#1c1a3a', null],
        grass: ['#2b2e40', '#272a3b'], road: ['#363947', '#323543'], rumble: ['#ff2fd0', '#24e3ff'],
        lane: '#ffe9a8', fog: '#2a2050', fogDensity: 2.5, snowfall: false,
      },
    });
  });
});

describe('theme and shared images', () => {
  test('nothing is painted when the module loads', () => {
    assert.equal(paintedAtImport, 0);
  });

  // [painter, args, w, weight, placement, solid] in catalog order.
  const SCENERY = {
    meadow: [
      ['tree', [['#4bb04f', '#3fa34d', '#62c45a'], 1], 900, 5, 'normal', 0.3],
      ['tree', [['#7cc94a', '#5cb84a', '#9bd65a'], 2], 800, 4, 'normal', 0.3],
      ['bush', [['#4fb84a', '#3fa040', '#62c45a'], ['#ff5fa2', '#ffffff', '#ffd23f']], 600, 4, 'normal', 0],
      ['bush', [['#3fa040', '#4fb84a']], 550, 3, 'normal', 0],
      ['house', ['#fff1d6', '#e8483f'], 1300, 1.2, 'far', 0.9],
      ['house', ['#dff2ff', '#3f7de8'], 1300, 1, 'far', 0.9],
      ['billboard', ['TURBO COLA', '#ff5a3c', '#c2185b', '#fff'], 1500, 0.6, 'normal', 0.9],
      ['billboard', ['RACE ON!', '#2a7de8', '#1a3fa8', '#ffe23f'], 1500, 0.6, 'normal', 0.9],
      ['rock', ['#a8a39b'], 500, 1, 'normal', 0.8],
    ],
    beach: [
      ['palm', [1], 1000, 6, 'normal', 0.25],
      ['palm', [2], 1050, 5, 'normal', 0.25],
      ['umbrella', ['#ff4f6a', '#2ec5e8'], 650, 3, 'normal', 0],
      ['umbrella', ['#ffb21a', '#7cd84a'], 650, 3, 'normal', 0],
      ['bush', [['#56c24a', '#3fa040']], 500, 2, 'normal', 0],
      ['billboard', ['SURF & SUN', '#ffb21a', '#ff5a3c', '#fff'], 1500, 0.7, 'normal', 0.9],
      ['house', ['#fff6e0', '#2ec5e8'], 1300, 0.8, 'far', 0.9],
    ],
    canyon: [
      ['cactus', [], 650, 5, 'normal', 0.4],
      ['rock', ['#c9643c'], 800, 4, 'normal', 0.8],
      ['rock', ['#a8543a'], 1200, 2, 'far', 0.8],
      ['bush', [['#9aa84a', '#7f9440']], 450, 3, 'normal', 0],
      ['billboard', ['ZOOM!', '#ff9f1a', '#d9541a', '#fff'], 1400, 0.7, 'normal', 0.9],
      ['billboard', ['SUPER FUEL', '#1ac4b4', '#11806f', '#ffe23f'], 1500, 0.6, 'normal', 0.9],
    ],
    snow: [
      ['pine', [true, 1], 850, 7, 'normal', 0.3],
      ['pine', [false, 2], 800, 3, 'normal', 0.3],
      ['snowman', [], 500, 1.5, 'normal', 0.6],
      ['rock', ['#9aa6b8'], 600, 1.5, 'normal', 0.8],
      ['house', ['#c98b5a', '#f4f8ff'], 1300, 0.8, 'far', 0.9],
      ['billboard', ['HOT COCOA', '#e8322a', '#9a1414', '#fff'], 1500, 0.6, 'normal', 0.9],
    ],
    autumn: [
      ['tree', [['#e8572a', '#f2a01a', '#d9402a'], 3], 900, 5, 'normal', 0.3],
      ['tree', [['#f2c01a', '#f2a01a', '#e8872a'], 4], 850, 4, 'normal', 0.3],
      ['tree', [['#c9402a', '#a82a2a', '#e8572a'], 5], 850, 3, 'normal', 0.3],
      ['bush', [['#c9702a', '#a8542a']], 550, 3, 'normal', 0],
      ['house', ['#f4e2c0', '#8e44ad'], 1300, 1, 'far', 0.9],
      ['billboard', ['PUMPKIN PIE', '#ff9f1a', '#c2541a', '#fff'], 1500, 0.6, 'normal', 0.9],
    ],
    city: [
      ['lamp', [], 520, 6, 'near', 0.15],
      ['building', [1, true], 1600, 3, 'far', 1],
      ['building', [2, true], 1600, 3, 'far', 1],
      ['building', [3, true], 1600, 3, 'far', 1],
      ['billboard', ['NEON NIGHTS', '#ff2fd0', '#7a1aa8', '#fff'], 1500, 1, 'normal', 0.9],
      ['billboard', ['FAST LANE', '#24e3ff', '#1a4fa8', '#ffe23f'], 1500, 1, 'normal', 0.9],
    ],
  };
  const TOTALS = { meadow: 20.4, beach: 20.5, canyon: 15.3, snow: 14.4, autumn: 16.6, city: 17 };

  for (const key of Object.keys(SCENERY)) {
    test(`${key}: painted on first request, in order, then only looked up`, () => {
      const from = art.log.length;
      const theme = getTheme(key);
      const calls = art.log.slice(from);
      const row = THEMES[key];
      const rows = SCENERY[key];

      // A picture an earlier theme painted with the same arguments is shared, not painted again.
      const paintedBefore = (call) => art.log.slice(0, from).some((c) => JSON.stringify(c) === JSON.stringify(call));
      const expected = [
        ...rows.map(([painter, args]) => [painter, ...args]),
        ['cloudsLayer', row.clouds, row.night],
        ['farLayer', row.far[0], row.far[1], row.far[2], row.far[3]],
        ['nearLayer', row.near[0], row.near[1], row.near[2], row.grass[0]],
        ['chevron', -1],
        ['chevron', 1],
      ].filter((call, i) => i < rows.length || !['cloudsLayer', 'chevron'].includes(call[0]) || !paintedBefore(call));
      assert.deepEqual(calls, expected);

      assert.equal(theme.pool.length, rows.length);
      theme.pool.forEach((a, i) => {
        const [painter, args, w, weight, place, solid] = rows[i];
        assert.deepEqual(a.img, { painter, args });
        assert.deepEqual({ w: a.w, weight: a.weight, far: a.far, near: a.near, solid: a.solid },
          { w, weight, far: place === 'far', near: place === 'near', solid });
      });
      assert.ok(close(theme.pool.reduce((s, a) => s + a.weight, 0), TOTALS[key]));
      assert.deepEqual(theme.cloudImg.args, [row.clouds, row.night]);
      assert.deepEqual([theme.chevL.args, theme.chevR.args], [[-1], [1]]);

      // A shallow copy: the record is new, its lists are the catalog's own.
      assert.notEqual(theme, row);
      assert.equal(theme.sky, row.sky);
      assert.equal(theme.grass, row.grass);
      assert.equal(row.pool, undefined);

      const again = art.log.length;
      assert.equal(getTheme(key), theme);
      assert.equal(art.log.length, again);
    });
  }

  test('themes asking for the same picture share one painting, and only those', () => {
    const clouds = Object.fromEntries(Object.keys(THEMES).map((k) => [k, getTheme(k).cloudImg]));
    // White clouds by day in three themes; the night city has the same colour but stars.
    assert.equal(clouds.beach, clouds.meadow);
    assert.equal(clouds.snow, clouds.meadow);
    for (const k of ['canyon', 'autumn', 'city']) assert.notEqual(clouds[k], clouds.meadow, k);
    assert.deepEqual(clouds.city.args, ['#ffffff', true]);
    const signs = new Set(Object.keys(THEMES).flatMap((k) => [getTheme(k).chevL, getTheme(k).chevR]));
    assert.deepEqual([...signs].map((img) => img.args), [[-1], [1]]);
  });

  test('shared images: coin, bottle, gate, then the player and rival cars, once', () => {
    const from = art.log.length;
    const s = shared();
    assert.deepEqual(art.log.slice(from), [
      ['coin'], ['nitro'], ['gate'],
      ['car', '#e8322a', { stripe: '#ffffff', plate: 'KELVO 1' }],
      ['car', '#2a7de8', { stripe: '#ffd23f', plate: 'KELVO 2' }],
      ['car', '#4cc42a', { stripe: '#1d1d26', plate: 'KELVO 3' }],
      ['car', '#8b3fd9', { stripe: '#ff9ef0', plate: 'KELVO 4' }],
      ['car', '#ff8c1a', { stripe: '#fff', plate: 'MAX' }],
      ['car', '#ffd21a', { stripe: '#1d1d26', plate: 'ROSA' }],
      ['car', '#1ac4b4', { stripe: '#fff', plate: 'KENJI' }],
      ['car', '#ff4fa3', { stripe: '#fff', plate: 'LULU' }],
      ['car', '#f4f4f4', { stripe: '#e8322a', plate: 'OTTO' }],
      ['car', '#3b4a6b', { stripe: '#ffd23f', plate: 'IVY' }],
    ]);
    assert.equal(s.playerCars.length, 4);
    assert.equal(s.rivalCars.length, 6);
    const again = art.log.length;
    const s2 = shared();
    assert.equal(s2, s);
    assert.equal(s2.coin, s.coin);
    assert.equal(art.log.length, again);
  });
});

// Every track is built once (after the painting tests above have seen the first paints);
// the tests below read these builds.
/** @type {ReturnType<typeof buildTrack>[]} */
let TRACKS = [];
const heightAt = (t, i) => t.segments[i].p2.world.y;
const isScenery = (p) => !p.center && p.w !== 400;
const kinds = (t, kind) => t.segments.flatMap((s) => s.sprites.filter((p) => p.kind === kind).map((p) => [s.index, p]));

describe('track builder', () => {
  before(() => {
    TRACKS = LEVELS.map((_, i) => buildTrack(i));
  });

  test('the generator follows the 32-bit linear congruential recurrence', () => {
    const R = seededRandom(11 * 9973);
    let s = 109703n;
    for (let k = 0; k < 1000; k++) {
      s = (s * 1664525n + 1013904223n) % 4294967296n;
      assert.equal(R(), Number(s) / 4294967296);
    }
  });

  test('segment counts and lap lengths of the six tracks', () => {
    assert.deepEqual(TRACKS.map((t) => t.segments.length), [1608, 1816, 1883, 1821, 2011, 2057]);
    assert.deepEqual(TRACKS.map((t) => t.length), [321600, 363200, 376600, 364200, 402200, 411400]);
    TRACKS.forEach((t, i) => {
      assert.equal(t.level, LEVELS[i]);
      assert.equal(t.theme, getTheme(LEVELS[i].theme));
    });
  });

  test('a level record builds as its index does; another seed or other figures give another road', () => {
    const level = LEVELS[2];
    assert.deepEqual(buildTrack({ ...level }), { ...TRACKS[2], level: { ...level } });
    const curvesOf = (t) => t.segments.map((s) => s.curve);
    const cases = [
      ['seed', { seed: level.seed + 1 }],
      ['curves', { curves: [1, 2, 3] }],
      ['hills', { hills: [5, 60] }],
      ['length', { length: 900 }],
    ];
    for (const [what, change] of cases) {
      const t = buildTrack({ ...level, ...change });
      assert.notDeepEqual([curvesOf(t), t.segments.map((s) => s.p2.world.y)], [curvesOf(TRACKS[2]), TRACKS[2].segments.map((s) => s.p2.world.y)], what);
      assert.ok(Math.abs(t.segments.at(-1).p2.world.y) < 1, `${what}: the loop closes level, at ${t.segments.at(-1).p2.world.y}`);
    }
  });

  test('a steepest slope holds every segment to it, bumps and the sweep home too, and the loop still closes level', () => {
    const steepest = (t) => Math.max(...t.segments.map((s) => Math.abs(s.p2.world.y - s.p1.world.y) / SEG_LEN));
    // The sweep home: from the last level segment before the closing left bend to the last straight.
    const sweep = (t) => {
      const N = t.segments.length;
      let k = N - 61;
      while (t.segments[k].curve !== 0) k--;
      return N - 60 - k;
    };
    const rough = { ...LEVELS[3], seed: 979, hills: [40, 60, 80] };
    const free = buildTrack(rough);
    assert.ok(steepest(free) > 1.2, `the same road without a limit climbs ${steepest(free)} a segment`);
    assert.equal(sweep(free), 240);
    for (const maxSlope of [0.1, 0.3, 0.84]) {
      const t = buildTrack({ ...rough, maxSlope });
      assert.ok(steepest(t) <= maxSlope + 1e-12, `${maxSlope}: ${steepest(t)}`);
      // Held to a tenth, the way home from the heights takes longer than the usual 240 segments.
      assert.ok(maxSlope === 0.1 ? sweep(t) > 300 : sweep(t) === 240, `${maxSlope}: a sweep of ${sweep(t)}`);
      assert.ok(steepest(t) > maxSlope * 0.9, `${maxSlope}: the hills are held to the limit, not flattened, at ${steepest(t)}`);
      assert.ok(Math.abs(t.segments.at(-1).p2.world.y) < 1, `${maxSlope}: the loop closes at ${t.segments.at(-1).p2.world.y}`);
      for (let i = 0; i < 70; i++) assert.equal(heightAt(t, i), 0);
    }
  });

  test('the builder\'s cosine: Math.cos(pi p) to a unit or two in the last place, exact where the ease starts', () => {
    let worst = 0;
    for (let i = 0; i <= 20000; i++) {
      const p = i / 20000;
      worst = Math.max(worst, Math.abs(cosPi(p) - Math.cos(p * Math.PI)));
    }
    assert.ok(worst < 4.5e-16, `off by ${worst}`);
    // A section starts exactly level with the one before (ease 0 at p = 0); the turn points.
    assert.deepEqual([cosPi(0), cosPi(0.5), cosPi(1)], [1, 0, -1]);
  });

  test('the builder calls no library function that may round differently from one browser to another', () => {
    const names = ['sin', 'cos', 'tan', 'exp', 'pow', 'log', 'atan', 'atan2', 'hypot', 'cbrt', 'expm1', 'log1p', 'sinh', 'cosh', 'tanh', 'asin', 'acos'];
    const saved = names.map((n) => Math[n]);
    const called = new Set();
    names.forEach((n, i) => {
      Math[n] = (...a) => {
        called.add(n);
        return saved[i](...a);
      };
    });
    try {
      for (let i = 0; i < LEVELS.length; i++) buildTrack(i); // the themes are painted already
      buildTrack({ ...LEVELS[4], seed: 12345, curves: [1, 5, 7], hills: [5, 50] });
    } finally {
      names.forEach((n, i) => {
        Math[n] = saved[i];
      });
    }
    assert.deepEqual([...called], []);
  });

  test('two builds are identical, and each has its own segment list', () => {
    for (let i = 0; i < TRACKS.length; i++) {
      const again = buildTrack(i);
      assert.deepEqual(again, TRACKS[i]);
      assert.notEqual(again.segments, TRACKS[i].segments);
      const coin = again.segments.find((s) => s.sprites.some((p) => p.kind === 'coin'));
      const mine = coin.sprites.find((p) => p.kind === 'coin');
      mine.takenLap = 5;
      assert.equal(TRACKS[i].segments[coin.index].sprites.find((p) => p.kind === 'coin').takenLap, -1);
    }
  });

  test('segment records: points, stripes, chequers, a continuous road surface', () => {
    for (const t of TRACKS) {
      const segs = t.segments;
      assert.equal(segs[0].p1.world.y, 0);
      segs.forEach((s, i) => {
        assert.equal(s.index, i);
        assert.equal(s.p1.world.z, i * SEG_LEN);
        assert.equal(s.p2.world.z, (i + 1) * SEG_LEN);
        if (i > 0) assert.equal(s.p1.world.y, segs[i - 1].p2.world.y);
        assert.equal(s.dark, Math.floor(i / 3) % 2);
        assert.equal(s.checker, i === 30 || i === 31);
        assert.deepEqual([s.p1.camera, s.p1.screen, s.p2.camera, s.p2.screen], [{}, {}, {}, {}]);
      });
    }
  });

  test('the start straight is level and straight', () => {
    for (const t of TRACKS) {
      for (let i = 0; i < 70; i++) {
        assert.equal(t.segments[i].curve, 0);
        assert.equal(heightAt(t, i), 0);
      }
    }
  });

  test('track 0 opens with three bumps, then S-bends of 3 and of 4 with chevrons on the second', () => {
    const t = TRACKS[0];
    const segs = t.segments;
    // Bumps: up, down, up by six segment heights each, every section starting level.
    const ease = (p) => 0.5 - Math.cos(p * Math.PI) / 2;
    let y = 0;
    for (const [start, dy] of [[70, 6], [100, -6], [130, 6]]) {
      assert.equal(segs[start].p1.world.y, y);
      assert.equal(heightAt(t, start), y);
      for (let n = 0; n < 30; n++) {
        assert.equal(segs[start + n].curve, 0);
        assert.ok(close(heightAt(t, start + n), y + dy * SEG_LEN * ease(n / 30), 1e-6));
      }
      y = heightAt(t, start + 29);
    }
    // S-bends: hold parts at full curve, easing in over 25 and out over 25.
    const bends = [[160, 3], [240, -3], [320, 4], [400, -4]];
    for (const [start, c] of bends) {
      assert.equal(segs[start].curve, 0);
      assert.ok(close(segs[start + 24].curve, c * (24 / 25) ** 2));
      for (let n = 25; n < 55; n++) assert.equal(segs[start + n].curve, c);
      assert.equal(segs[start + 55].curve, c);
      assert.ok(close(segs[start + 79].curve, c * (0.5 + Math.cos((24 / 25) * Math.PI) / 2)));
      assert.equal(heightAt(t, start + 40), y);
    }
    const chevrons = segs.flatMap((s) => s.sprites.filter((p) => p.w === 400).map((p) => [s.index, p]));
    const firstTen = chevrons.slice(0, 10);
    assert.deepEqual(firstTen.map(([i]) => i), [345, 352, 359, 366, 373, 425, 432, 439, 446, 453]);
    firstTen.forEach(([i, p]) => {
      const right = i < 400;
      assert.equal(p.img, right ? t.theme.chevR : t.theme.chevL);
      assert.deepEqual([p.offset, p.solid], [right ? -1.15 : 1.15, 0.3]);
    });
  });

  test('chevrons stand only in the hold parts of bends of 4 or more, every 7 segments', () => {
    for (const t of TRACKS) {
      const segs = t.segments;
      for (const s of segs) {
        for (const p of s.sprites.filter((q) => q.w === 400)) {
          const c = s.curve;
          assert.ok(Math.abs(c) >= 4, `chevron on a bend of ${c} at ${s.index}`);
          assert.equal(p.offset, -Math.sign(c) * 1.15);
          assert.equal(p.img, c > 0 ? t.theme.chevR : t.theme.chevL);
          // The hold part starts where the curve first reaches its full strength; the
          // sign stands 0, 7, 14... segments into it.
          let start = s.index;
          while (segs[start - 1].curve === c) start--;
          assert.equal((s.index - start) % 7, 0, `chevron spacing at ${s.index}`);
        }
      }
      // Every full-strength stretch of a bend of 4 or more carries a sign at its start.
      for (let i = 1; i < segs.length; i++) {
        const c = segs[i].curve;
        if (Math.abs(c) >= 4 && Number.isInteger(c) && segs[i - 1].curve !== c) {
          assert.ok(segs[i].sprites.some((p) => p.w === 400), `no chevron at the start of a bend at ${i}`);
        }
      }
    }
  });

  test('the closing sweep starts at N - 300 and brings the road back to height 0', () => {
    const ends = [0.147, 0.066, 0.043, -0.329, 0.111, 0.157];
    TRACKS.forEach((t, k) => {
      const segs = t.segments;
      const N = segs.length;
      const startY = segs[N - 300].p1.world.y;
      assert.equal(segs[N - 300].curve, 0);
      assert.equal(heightAt(t, N - 300), startY);
      assert.ok(close(segs[N - 299].curve, -2 * (1 / 80) ** 2));
      for (let i = N - 220; i < N - 140; i++) assert.equal(segs[i].curve, -2);
      const last = startY * (1 - (0.5 - Math.cos((239 * Math.PI) / 240) / 2));
      for (let i = N - 60; i < N; i++) {
        assert.equal(segs[i].curve, 0);
        assert.ok(close(heightAt(t, i), last, 1e-9));
      }
      assert.ok(close(heightAt(t, N - 1), ends[k], 0.0005), `track ${k} ends at ${heightAt(t, N - 1)}`);
    });
  });

  test('heights wander as far as the hill rule lets curved hills take them', () => {
    const ys = (t) => t.segments.map((s) => s.p2.world.y);
    assert.ok(close(Math.max(...ys(TRACKS[1])), 9546, 1));
    assert.ok(close(Math.min(...ys(TRACKS[3])), -7999, 1));
  });

  test('the gate alone stands in the clear zone around the start line', () => {
    for (const t of TRACKS) {
      for (let i = 27; i <= 33; i++) {
        const sprites = t.segments[i].sprites;
        if (i !== GATE_SEG) {
          assert.deepEqual(sprites, []);
          continue;
        }
        assert.equal(sprites.length, 1);
        const [gate] = sprites;
        assert.equal(gate.img, shared().gate);
        assert.ok(close(gate.w, ROAD_W * 2.35));
        assert.deepEqual([gate.offset, gate.center, !!gate.solid], [0, true, false]);
      }
    }
  });

  test('scenery placement: distances, widths, second rows, left side before right', () => {
    for (const t of TRACKS) {
      const byImg = new Map(t.theme.pool.map((a) => [a.img, a]));
      let firstRows = 0;
      for (const s of t.segments) {
        const scenery = s.sprites.filter(isScenery);
        let lastSide = -1;
        for (let k = 0; k < scenery.length; k++) {
          const p = scenery[k];
          const a = byImg.get(p.img);
          assert.ok(a, 'scenery image from the theme pool');
          const side = Math.sign(p.offset);
          assert.ok(side >= lastSide, `left side first at ${s.index}`);
          lastSide = side;
          const d = Math.abs(p.offset);
          if (d >= 3) {
            // Second row: never a near row, unscaled, not solid, right after its first row.
            assert.ok(d < 5.5);
            assert.ok(!a.near);
            assert.equal(p.w, a.w);
            assert.equal(p.solid, 0);
            const prev = scenery[k - 1];
            assert.ok(prev && Math.sign(prev.offset) === side && Math.abs(prev.offset) < 3);
            assert.ok(!byImg.get(prev.img).near, 'no second row beside a near object');
            continue;
          }
          firstRows++;
          if (a.near) assert.equal(d, 1.12);
          else if (a.far) assert.ok(d >= 1.6 && d < 3.0);
          else assert.ok(d >= 1.15 && d < 2.25);
          assert.ok(p.w >= a.w * 0.9 - 1e-9 && p.w < a.w * 1.15);
          assert.equal(p.solid, a.solid);
        }
      }
      // Roughly one first-row object every 5 segments on each side.
      const N = t.segments.length;
      assert.ok(firstRows > (2 * N) / 7 && firstRows < (2 * N) / 2.9, `${firstRows} objects on ${N} segments`);
    }
  });

  test('city scenery: every 6 segments from 8 to 11 on each side, lamps at 1.12 alone', () => {
    const t = TRACKS[5];
    const N = t.segments.length;
    const lamp = t.theme.pool[0].img;
    for (const side of [-1, 1]) {
      const at = t.segments
        .filter((s) => s.sprites.some((p) => isScenery(p) && Math.sign(p.offset) === side && Math.abs(p.offset) < 3))
        .map((s) => s.index);
      const start = at[0];
      assert.ok(start >= 8 && start <= 11);
      const expected = [];
      for (let i = start; i < N; i += 6) if (Math.abs(i - GATE_SEG) > 3) expected.push(i);
      assert.deepEqual(at, expected);
    }
    let lamps = 0;
    for (const s of t.segments) {
      for (const side of [-1, 1]) {
        const mine = s.sprites.filter((p) => isScenery(p) && Math.sign(p.offset) === side);
        if (mine.some((p) => p.img === lamp)) {
          lamps++;
          assert.equal(mine.length, 1);
          assert.equal(Math.abs(mine[0].offset), 1.12);
        }
      }
    }
    assert.ok(lamps > 100);
  });

  test('track 0 has its first coin row in lane 0 at segments 110 to 130', () => {
    const coins = kinds(TRACKS[0], 'coin').slice(0, 6);
    assert.deepEqual(coins.map(([i]) => i), [110, 114, 118, 122, 126, 130]);
    for (const [, p] of coins) {
      assert.deepEqual(p, { img: shared().coin, w: 260, offset: 0, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1 });
    }
  });

  test('coin rows of six every 70 to 139 segments, bottles 40 after a row start', () => {
    for (const t of TRACKS) {
      const N = t.segments.length;
      const coins = kinds(t, 'coin');
      assert.equal(coins.length % 6, 0);
      const starts = [];
      for (let k = 0; k < coins.length; k += 6) {
        const row = coins.slice(k, k + 6);
        const i = row[0][0];
        assert.deepEqual(row.map(([j]) => j - i), [0, 4, 8, 12, 16, 20]);
        assert.ok(row.every(([, p]) => p.offset === row[0][1].offset && [-0.62, 0, 0.62].includes(p.offset)));
        starts.push(i);
      }
      assert.equal(starts[0], 110);
      assert.ok(starts.at(-1) < N - 60);
      for (let k = 1; k < starts.length; k++) {
        const step = starts[k] - starts[k - 1];
        assert.ok(step >= 70 && step <= 139);
      }
      // No room for another row after the last one.
      assert.ok(starts.at(-1) + 139 >= N - 60);
      const bottles = kinds(t, 'nitro');
      assert.ok(bottles.length > 0);
      for (const [i, p] of bottles) {
        assert.ok(starts.includes(i - 40), `bottle at ${i}`);
        assert.deepEqual({ ...p, offset: 0 }, { img: shared().nitro, w: 230, offset: 0, solid: 0, center: true, kind: 'nitro', lift: 60, takenLap: -1 });
        assert.ok([-0.62, 0, 0.62].includes(p.offset));
      }
      // Within a segment: gate, scenery, chevrons, coins, bottle.
      const rank = (p) => (p.img === shared().gate ? 0 : p.kind === 'nitro' ? 4 : p.kind === 'coin' ? 3 : p.w === 400 ? 2 : 1);
      for (const s of t.segments) {
        const ranks = s.sprites.map(rank);
        assert.deepEqual(ranks, [...ranks].sort((a, b) => a - b), `order at ${s.index}`);
      }
    }
  });
});

describe('module loading', () => {
  // Each module of the race loads first in a fresh process, and a race runs after it.
  for (const first of ['levels.js', 'engine.js', 'road.js', 'render.js']) {
    test(`${first} loads first and a race runs`, () => {
      const code = `
        await import('./tests/fixtures/fake-canvas.js');
        await import('./web/js/${first}');
        const { Race, STEP } = await import('./web/js/engine.js');
        const race = new Race(0);
        race.update(STEP, { up: true, down: false, left: false, right: false, nitro: false });
        console.log(race.segments.length, race.countdown.toFixed(4));
      `;
      const out = execFileSync(process.execPath, ['--input-type=module', '-e', code], { cwd: ROOT, encoding: 'utf8' });
      assert.equal(out.trim(), '1608 3.5833');
    });
  }

  test('the road, the builder, the effects and the renderer never import the race back', () => {
    // module, modules it must never reach by its static imports (all: it imports nothing)
    const cases = [
      ['js/road.js', 'all'],
      ['js/effects.js', 'all'],
      ['js/levels.js', ['js/engine.js', 'js/render.js']],
      ['js/render.js', ['js/engine.js']],
    ];
    for (const [mod, never] of cases) {
      const reached = [...reachedFrom(WEB_ROOT, mod)];
      if (never === 'all') assert.deepEqual(reached, [], mod);
      else assert.deepEqual(reached.filter((m) => never.includes(m)), [], `${mod} reaches ${reached.join(', ')}`);
    }
  });
});
