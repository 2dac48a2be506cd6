// Game data and tracks: the themes, the deterministic track builder, and the theme / shared
// image caches that the builder and the races hand their pictures from. The catalog's tables
// are catalog.js's, which draws nothing.
// The road's measures come from road.js, which the race and the renderer share.

import { Art, sunGlow } from './art.js';
import { SEG_LEN, ROAD_W, RUMBLE_LEN, GATE_SEG } from './road.js';
import { CARS, RIVAL_COLORS, RIVAL_NAMES, LEVELS } from './catalog.js';
import { seededRandom } from './seeded.js';

// The catalog's tables, importable from here too, where the game has always had them.
export { CARS, DIFFS, RIVAL_COLORS, RIVAL_NAMES, LEVELS } from './catalog.js';
export { seededRandom } from './seeded.js';

/** @typedef {import('./catalog.js').Image} Image */
/** @typedef {import('./catalog.js').CarModel} CarModel */
/** @typedef {import('./catalog.js').Difficulty} Difficulty */
/** @typedef {import('./catalog.js').Level} Level */

/**
 * One kind of roadside object of a theme, with its painted image.
 * @typedef {object} SceneryAsset
 * @property {Image} img
 * @property {number} w base width in world units
 * @property {number} weight relative chance of being picked
 * @property {boolean} far stands 1.6 to 3.0 road offsets out
 * @property {boolean} near stands at exactly 1.12, never in a second row
 * @property {number} solid crashable fraction of the width; 0 when not solid
 */

/**
 * @param {Image} img
 * @param {number} w
 * @param {number} weight
 * @param {'normal' | 'far' | 'near'} place
 * @param {number} [solid]
 * @returns {SceneryAsset}
 */
function asset(img, w, weight, place, solid = 0) {
  return { img, w, weight, far: place === 'far', near: place === 'near', solid };
}

/**
 * @typedef {object} ThemeRow
 * @property {[string, string]} sky top and horizon colours
 * @property {string | null} sun
 * @property {string | null} moon
 * @property {string} clouds
 * @property {boolean} night
 * @property {[string, string, string, (string | undefined)?]} far kind, colour 1, colour 2, optional extra
 * @property {[string, string, string[] | null]} near colour 1, colour 2, dot colours or null
 * @property {[string, string]} grass
 * @property {[string, string]} road
 * @property {[string, string]} rumble
 * @property {string} lane
 * @property {string} fog
 * @property {number} fogDensity
 * @property {boolean} snowfall
 * @property {() => SceneryAsset[]} assets paints the scenery list, in catalog order
 */

// The row order inside each scenery list matters: the builder's weighted pick walks it
// from the top, so reordering rows would change every track.
/** @type {Readonly<Record<string, ThemeRow>>} */
export const THEMES = {
  meadow: {
    sky: ['#2f9ff0', '#bfe9ff'], sun: '#fff6b0', moon: null, clouds: '#ffffff', night: false,
    far: ['hills', '#8cb9e0', '#a9d0ec'],
    near: ['#5cbf4a', '#3e9a35', ['#2f8a3a', '#3fa34d', '#4bb04f']],
    grass: ['#7fd04c', '#72c442'], road: ['#6e7280', '#686c7a'], rumble: ['#ee4a3f', '#ffffff'],
    lane: '#ffffff', fog: '#d4f0ff', fogDensity: 3, snowfall: false,
    assets: () => [
      asset(Art.tree(['#4bb04f', '#3fa34d', '#62c45a'], 1), 900, 5, 'normal', 0.3),
      asset(Art.tree(['#7cc94a', '#5cb84a', '#9bd65a'], 2), 800, 4, 'normal', 0.3),
      asset(Art.bush(['#4fb84a', '#3fa040', '#62c45a'], ['#ff5fa2', '#ffffff', '#ffd23f']), 600, 4, 'normal'),
      asset(Art.bush(['#3fa040', '#4fb84a']), 550, 3, 'normal'),
      asset(Art.house('#fff1d6', '#e8483f'), 1300, 1.2, 'far', 0.9),
      asset(Art.house('#dff2ff', '#3f7de8'), 1300, 1, 'far', 0.9),
      asset(Art.billboard('TURBO COLA', '#ff5a3c', '#c2185b', '#fff'), 1500, 0.6, 'normal', 0.9),
      asset(Art.billboard('RACE ON!', '#2a7de8', '#1a3fa8', '#ffe23f'), 1500, 0.6, 'normal', 0.9),
      asset(Art.rock('#a8a39b'), 500, 1, 'normal', 0.8),
    ],
  },
  beach: {
    sky: ['#14b4ff', '#c4f4ff'], sun: '#fffbd0', moon: null, clouds: '#ffffff', night: false,
    far: ['sea', '#2ec5e8', '#1192c8'],
    near: ['#f6dd9a', '#e9c879', null],
    grass: ['#f5d98d', '#efd081'], road: ['#727684', '#6b6f7d'], rumble: ['#ff7f2a', '#ffffff'],
    lane: '#ffffff', fog: '#d8f6ff', fogDensity: 3, snowfall: false,
    assets: () => [
      asset(Art.palm(1), 1000, 6, 'normal', 0.25),
      asset(Art.palm(2), 1050, 5, 'normal', 0.25),
      asset(Art.umbrella('#ff4f6a', '#2ec5e8'), 650, 3, 'normal'),
      asset(Art.umbrella('#ffb21a', '#7cd84a'), 650, 3, 'normal'),
      asset(Art.bush(['#56c24a', '#3fa040']), 500, 2, 'normal'),
      asset(Art.billboard('SURF & SUN', '#ffb21a', '#ff5a3c', '#fff'), 1500, 0.7, 'normal', 0.9),
      asset(Art.house('#fff6e0', '#2ec5e8'), 1300, 0.8, 'far', 0.9),
    ],
  },
  canyon: {
    sky: ['#3aa6f0', '#ffe6bf'], sun: '#fff1a8', moon: null, clouds: '#fff4e6', night: false,
    far: ['mesa', '#d9774a', '#b9573a'],
    near: ['#e8a35a', '#d48a45', null],
    grass: ['#efb46a', '#e6aa60'], road: ['#7b7470', '#746d69'], rumble: ['#c0392b', '#f8ead0'],
    lane: '#fff3c8', fog: '#ffe9c8', fogDensity: 3, snowfall: false,
    assets: () => [
      asset(Art.cactus(), 650, 5, 'normal', 0.4),
      asset(Art.rock('#c9643c'), 800, 4, 'normal', 0.8),
      asset(Art.rock('#a8543a'), 1200, 2, 'far', 0.8),
      asset(Art.bush(['#9aa84a', '#7f9440']), 450, 3, 'normal'),
      asset(Art.billboard('ZOOM!', '#ff9f1a', '#d9541a', '#fff'), 1400, 0.7, 'normal', 0.9),
      asset(Art.billboard('SUPER FUEL', '#1ac4b4', '#11806f', '#ffe23f'), 1500, 0.6, 'normal', 0.9),
    ],
  },
  snow: {
    sky: ['#5cbcff', '#eef9ff'], sun: '#ffffff', moon: null, clouds: '#ffffff', night: false,
    far: ['peaks', '#8fa9d8', '#c8d8f0', 'snowcaps'],
    near: ['#f2f8ff', '#d8e8f6', ['#2f8a4a', '#1f7a3a']],
    grass: ['#f6fbff', '#e8f2fb'], road: ['#646b78', '#5e6572'], rumble: ['#2f7de1', '#ffffff'],
    lane: '#ffffff', fog: '#eef8ff', fogDensity: 3.5, snowfall: true,
    assets: () => [
      asset(Art.pine(true, 1), 850, 7, 'normal', 0.3),
      asset(Art.pine(false, 2), 800, 3, 'normal', 0.3),
      asset(Art.snowman(), 500, 1.5, 'normal', 0.6),
      asset(Art.rock('#9aa6b8'), 600, 1.5, 'normal', 0.8),
      asset(Art.house('#c98b5a', '#f4f8ff'), 1300, 0.8, 'far', 0.9),
      asset(Art.billboard('HOT COCOA', '#e8322a', '#9a1414', '#fff'), 1500, 0.6, 'normal', 0.9),
    ],
  },
  autumn: {
    sky: ['#ff7e5f', '#ffd29a'], sun: '#fff0b0', moon: null, clouds: '#ffe2d0', night: false,
    far: ['hills', '#b8708a', '#d99a8a'],
    near: ['#c9873a', '#a86a2a', ['#e8572a', '#f2a01a', '#c9402a']],
    grass: ['#cfa14a', '#c39542'], road: ['#6e6a72', '#68646c'], rumble: ['#8e44ad', '#ffffff'],
    lane: '#ffffff', fog: '#ffd8b0', fogDensity: 3, snowfall: false,
    assets: () => [
      asset(Art.tree(['#e8572a', '#f2a01a', '#d9402a'], 3), 900, 5, 'normal', 0.3),
      asset(Art.tree(['#f2c01a', '#f2a01a', '#e8872a'], 4), 850, 4, 'normal', 0.3),
      asset(Art.tree(['#c9402a', '#a82a2a', '#e8572a'], 5), 850, 3, 'normal', 0.3),
      asset(Art.bush(['#c9702a', '#a8542a']), 550, 3, 'normal'),
      asset(Art.house('#f4e2c0', '#8e44ad'), 1300, 1, 'far', 0.9),
      asset(Art.billboard('PUMPKIN PIE', '#ff9f1a', '#c2541a', '#fff'), 1500, 0.6, 'normal', 0.9),
    ],
  },
  city: {
    sky: ['#0b0f33', '#3b2a6e'], sun: null, moon: '#fff8d8', clouds: '#ffffff', night: true,
    far: ['city', '#1d1f4a', '#2b2d63'],
    near: ['#2a2350', '#1c1a3a', null],
    grass: ['#2b2e40', '#272a3b'], road: ['#363947', '#323543'], rumble: ['#ff2fd0', '#24e3ff'],
    lane: '#ffe9a8', fog: '#2a2050', fogDensity: 2.5, snowfall: false,
    assets: () => [
      asset(Art.lamp(), 520, 6, 'near', 0.15),
      asset(Art.building(1, true), 1600, 3, 'far', 1),
      asset(Art.building(2, true), 1600, 3, 'far', 1),
      asset(Art.building(3, true), 1600, 3, 'far', 1),
      asset(Art.billboard('NEON NIGHTS', '#ff2fd0', '#7a1aa8', '#fff'), 1500, 1, 'normal', 0.9),
      asset(Art.billboard('FAST LANE', '#24e3ff', '#1a4fa8', '#ffe23f'), 1500, 1, 'normal', 0.9),
    ],
  },
};

// ---------------------------------------------------------------------------------------
// Theme and shared images: painted on first request, then kept for the life of the page.

/**
 * A theme row completed with its painted images.
 * @typedef {ThemeRow & {
 *   pool: SceneryAsset[], cloudImg: Image, farImg: Image, nearImg: Image, chevL: Image, chevR: Image
 * }} Theme
 */

/** @type {Map<string, Theme>} */
export const themeCache = new Map();

// Pictures that several themes ask for with the same arguments (the daytime white clouds, the
// two chevron signs) are painted for the first and shared: a painter given the same arguments
// paints the same picture, so only the start-up time and the memory differ.
/** @type {Map<string, Image>} */
const alike = new Map();

/** @param {string} key painter and arguments @param {() => Image} paint */
function paintedOnce(key, paint) {
  let img = alike.get(key);
  if (!img) alike.set(key, (img = paint()));
  return img;
}

/**
 * Returns the theme of a THEMES key, painting its images the first time it is asked for.
 * @param {string} key
 * @returns {Theme}
 */
export function getTheme(key) {
  const cached = themeCache.get(key);
  if (cached) return cached;
  const row = THEMES[key];
  // A shallow copy: the colour lists stay shared with the catalog row, which stays plain data.
  const theme = /** @type {Theme} */ ({ ...row });
  theme.pool = row.assets();
  theme.cloudImg = paintedOnce(`clouds ${row.clouds} ${row.night}`, () => Art.cloudsLayer(row.clouds, row.night));
  const [kind, c1, c2, extra] = row.far;
  theme.farImg = Art.farLayer(kind, c1, c2, extra);
  theme.nearImg = Art.nearLayer(row.near[0], row.near[1], row.near[2], row.grass[0]);
  theme.chevL = paintedOnce('chevron -1', () => Art.chevron(-1));
  theme.chevR = paintedOnce('chevron 1', () => Art.chevron(1));
  themeCache.set(key, theme);
  return theme;
}

/**
 * @typedef {object} SharedImages
 * @property {Image | null} coin
 * @property {Image | null} nitro
 * @property {Image | null} gate
 * @property {Image[]} playerCars one per CARS row
 * @property {Image[]} rivalCars one per RIVAL_COLORS entry
 * @property {Image | null} glow the glow around the sun or moon
 */

/** @type {SharedImages} */
export const SHARED = { coin: null, nitro: null, gate: null, playerCars: [], rivalCars: [], glow: null };

/**
 * The images every race uses whatever its theme, painted on the first call.
 * @returns {SharedImages}
 */
export function shared() {
  if (SHARED.coin) return SHARED;
  SHARED.coin = Art.coin();
  SHARED.nitro = Art.nitro();
  SHARED.gate = Art.gate();
  SHARED.playerCars = CARS.map((c, i) => Art.car(c.color, { stripe: c.stripe, plate: 'KELVO ' + (i + 1) }));
  SHARED.rivalCars = RIVAL_COLORS.map(([body, stripe], i) =>
    Art.car(body, { stripe, plate: RIVAL_NAMES[i].toUpperCase() }));
  SHARED.glow = sunGlow();
  return SHARED;
}

// ---------------------------------------------------------------------------------------
// Track builder

/**
 * @typedef {object} SpritePlacement
 * @property {Image} img
 * @property {number} w width in world units
 * @property {number} offset lateral position in road offsets (edge nearest the road, or the middle when centred)
 * @property {number} solid crashable fraction of the width; 0 when not solid
 * @property {boolean} [center] gate and pickups: centred on offset, never an obstacle
 * @property {'coin' | 'nitro'} [kind] pickups only
 * @property {number} [lift] pickups only: float height in world units
 * @property {number} [takenLap] pickups only: lap index of the last collection, -1 when built
 */

/**
 * @typedef {{ y: number, z: number }} WorldPoint
 * @typedef {{ x?: number, y?: number, z?: number }} CameraPoint
 * @typedef {{ x?: number, y?: number, w?: number, scale?: number }} ScreenPoint
 * @typedef {{ world: WorldPoint, camera: CameraPoint, screen: ScreenPoint }} RoadPoint
 */

/**
 * @typedef {object} Segment
 * @property {number} index
 * @property {number} curve positive bends right
 * @property {RoadPoint} p1 near edge
 * @property {RoadPoint} p2 far edge
 * @property {number} dark stripe number, 0 or 1
 * @property {boolean} checker start/finish chequers
 * @property {SpritePlacement[]} sprites in drawing order
 * @property {boolean} [looped] renderer, per frame
 * @property {number} [fog] renderer, per frame
 * @property {number} [clip] renderer, per frame
 */

/**
 * @typedef {object} Track
 * @property {Segment[]} segments
 * @property {number} length world length of one lap
 * @property {Theme} theme
 * @property {Level} level
 */


// A track must come out to the same bits in every browser, and a library cosine is not bound
// to round the same in each: the easing uses the builder's own, from + - * / alone.

/** Taylor coefficients of cos x and of sin x / x, in powers of x squared. */
const COS_TERMS = new Float64Array(10);
const SIN_TERMS = new Float64Array(10);
for (let k = 0, c = 1, s = 1; k < 10; k++) {
  COS_TERMS[k] = c;
  SIN_TERMS[k] = s;
  c = -c / ((2 * k + 1) * (2 * k + 2));
  s = -s / ((2 * k + 2) * (2 * k + 3));
}

/** @param {Float64Array} terms @param {number} xx */
function series(terms, xx) {
  let v = terms[terms.length - 1];
  for (let k = terms.length - 2; k >= 0; k--) v = v * xx + terms[k];
  return v;
}

/**
 * cos(pi p) for p from 0 to 1, from arithmetic alone (the same bits in every engine), within
 * a unit or two in the last place of Math.cos: the series of cos up to a quarter turn, of sin
 * from there to half way, and the mirror image beyond. Exactly 1 at 0.
 * @param {number} p
 * @returns {number}
 */
export function cosPi(p) {
  if (p > 0.5) return -cosPi(1 - p);
  if (p > 0.25) {
    const x = (0.5 - p) * Math.PI;
    return x * series(SIN_TERMS, x * x);
  }
  const x = p * Math.PI;
  return series(COS_TERMS, x * x);
}

const easeIn = (a, b, p) => a + (b - a) * p * p;
const easeInOut = (a, b, p) => a + (b - a) * (0.5 - cosPi(p) / 2);

const SECTION_LENGTHS = [25, 40, 50, 70];
const PICKUP_LANES = [-0.62, 0, 0.62];

/**
 * Builds the closed road loop of one track, with gate, scenery, chevrons and pickups.
 * Every choice comes from the track's seeded generator, drawn in a fixed order.
 * @param {number | Level} levelIndex track number 0 to 5, or a track's record of its own
 * @returns {Track}
 */
export function buildTrack(levelIndex) {
  const level = typeof levelIndex === 'number' ? LEVELS[levelIndex] : levelIndex;
  const theme = getTheme(level.theme);
  const images = shared();
  const R = seededRandom(level.seed * 9973);
  /** @template T @param {readonly T[]} list @returns {T} */
  const pick = (list) => list[Math.floor(R() * list.length)];

  /** @type {Segment[]} */
  const segments = [];
  /** @type {{ start: number, end: number, dir: number }[]} */
  const zones = [];
  const lastY = () => (segments.length ? segments[segments.length - 1].p2.world.y : 0);

  const addSegment = (curve, y) => {
    const n = segments.length;
    segments.push({
      index: n,
      curve,
      p1: { world: { y: lastY(), z: n * SEG_LEN }, camera: {}, screen: {} },
      p2: { world: { y, z: (n + 1) * SEG_LEN }, camera: {}, screen: {} },
      dark: Math.floor(n / RUMBLE_LEN) % 2,
      checker: false,
      sprites: [],
    });
  };

  // The ease climbs at most pi/2 times its mean rate, so a section of n segments climbs no
  // segment by more than dy * (pi/2) / n: `steepest` is the most a section of n may climb.
  const maxSlope = level.maxSlope ?? 0;
  const steepest = (/** @type {number} */ n) => (maxSlope * n) / (Math.PI / 2);
  /** A hill's climb dy over n segments, held to the steepest slope when there is one. */
  const held = (/** @type {number} */ dy, /** @type {number} */ n) => {
    if (maxSlope === 0) return dy;
    const most = steepest(n);
    return Math.max(-most, Math.min(most, dy));
  };

  // Each segment's height is the ease taken at its own start fraction, so a section begins
  // level with the one before and stops just short of its end height.
  const addRoad = (enter, hold, leave, curve, dy) => {
    enter = Math.round(enter);
    hold = Math.round(hold);
    leave = Math.round(leave);
    const startY = lastY();
    const endY = startY + dy * SEG_LEN;
    const total = enter + hold + leave;
    if (Math.abs(curve) >= 4) {
      const at = segments.length + enter;
      zones.push({ start: at, end: at + hold, dir: Math.sign(curve) });
    }
    for (let n = 0; n < enter; n++) addSegment(easeIn(0, curve, n / enter), easeInOut(startY, endY, n / total));
    for (let n = 0; n < hold; n++) addSegment(curve, easeInOut(startY, endY, (enter + n) / total));
    for (let n = 0; n < leave; n++) {
      addSegment(easeInOut(curve, 0, n / leave), easeInOut(startY, endY, (enter + hold + n) / total));
    }
  };

  addRoad(0, 70, 0, 0, 0);
  while (segments.length < level.length) {
    const r = R();
    const len = pick(SECTION_LENGTHS);
    const dir = R() < 0.5 ? -1 : 1;
    if (r < 0.35) {
      // curved hill
      const curve = dir * pick(level.curves);
      let sign = R() < 0.5 ? 1 : -1;
      if (maxSlope > 0) {
        const y = lastY();
        if (y > 30 * SEG_LEN) sign = -1;
        else if (y < -10 * SEG_LEN) sign = 1;
      }
      const size = pick(level.hills);
      const factor = R();
      addRoad(len / 2, len, len / 2, curve, held(sign * size * factor, 2 * Math.round(len / 2) + len));
    } else if (r < 0.55) {
      // S-bend
      const c = pick(level.curves);
      addRoad(25, 30, 25, dir * c, 0);
      addRoad(25, 30, 25, -dir * c, 0);
    } else if (r < 0.75) {
      // hill, steered back toward the middle heights when the road has wandered far
      const h = pick(level.hills);
      const y = lastY();
      let up;
      if (y > 30 * SEG_LEN) up = false;
      else if (y < -10 * SEG_LEN) up = true;
      else up = R() < 0.6;
      addRoad(len, len, len, 0, held((up ? 1 : -1) * h, 3 * len));
    } else if (r < 0.87) {
      addRoad(12, 6, 12, 0, held(6, 30));
      addRoad(12, 6, 12, 0, held(-6, 30));
      addRoad(12, 6, 12, 0, held(6, 30));
    } else {
      addRoad(len, len, len, 0, 0);
    }
  }
  // A long left sweep back down (or up) to height 0, then a last straight into the seam.
  const back = -lastY() / SEG_LEN;
  // Held to a steepest slope, the sweep takes as long as the way back needs (whole thirds).
  const third = maxSlope > 0 ? Math.max(80, Math.ceil(Math.abs(back) / steepest(3))) : 80;
  addRoad(third, third, third, -2, back);
  addRoad(0, 60, 0, 0, 0);
  const N = segments.length;

  for (const s of segments) s.checker = s.index === GATE_SEG || s.index === GATE_SEG + 1;
  segments[GATE_SEG].sprites.push({ img: images.gate, w: ROAD_W * 2.35, offset: 0, solid: 0, center: true });

  placeScenery(segments, theme, R);

  for (const z of zones) {
    const img = z.dir > 0 ? theme.chevR : theme.chevL;
    for (let i = z.start; i < z.end && i < N; i += 7) {
      segments[i].sprites.push({ img, w: 400, offset: -z.dir * 1.15, solid: 0.3 });
    }
  }

  for (let i = 110; i < N - 60;) {
    const lane = pick(PICKUP_LANES);
    for (let k = 0; k <= 20; k += 4) {
      segments[i + k].sprites.push({
        img: images.coin, w: 260, offset: lane, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1,
      });
    }
    if (R() < 0.3) {
      segments[i + 40].sprites.push({
        img: images.nitro, w: 230, offset: pick(PICKUP_LANES), solid: 0, center: true,
        kind: 'nitro', lift: 60, takenLap: -1,
      });
    }
    i += 70 + Math.floor(R() * 70);
  }

  return { segments, length: N * SEG_LEN, theme, level };
}

/**
 * Lines both sides of the road with the theme's scenery, left side first. The few
 * segments around the gate stay clear so the start line reads cleanly.
 * @param {Segment[]} segments
 * @param {Theme} theme
 * @param {() => number} R the track's generator
 */
function placeScenery(segments, theme, R) {
  const pool = theme.pool;
  let total = 0;
  for (const a of pool) total += a.weight;
  const weighted = () => {
    let r = R() * total;
    for (const a of pool) {
      r -= a.weight;
      if (r <= 0) return a;
    }
    return pool[0];
  };
  const N = segments.length;
  for (const side of [-1, 1]) {
    let i = 8 + Math.floor(R() * 4);
    while (i < N) {
      if (Math.abs(i - GATE_SEG) > 3) {
        const a = weighted();
        const dist = a.near ? 1.12 : a.far ? 1.6 + R() * 1.4 : 1.15 + R() * 1.1;
        const w = a.w * (0.9 + R() * 0.25);
        const sprites = segments[i].sprites;
        sprites.push({ img: a.img, w, offset: side * dist, solid: a.solid });
        if (!a.near && R() < 0.4) {
          const b = weighted();
          if (!b.near) sprites.push({ img: b.img, w: b.w, offset: side * (3 + R() * 2.5), solid: 0 });
        }
      }
      i += theme.night ? 6 : 3 + Math.floor(R() * 5);
    }
  }
}
