// Tracks made from a word: a word and four choices (theme, length, twistiness, hilliness) give
// a level record that the track builder builds like any of the catalog's, the same road on
// every machine and in every later version of the game. The word's hash is integer arithmetic
// alone (Math.imul), and the figures each generator version draws from are a frozen table:
// a track records the version that made it, and that version's table is never changed, so a
// word raced today, kept in a save or carried by a challenge code, is the same road tomorrow.
// A later version that wants other figures adds a table of its own beside this one.
//
// Also here: the track of the day (a word made from the date in UTC), the catalog track a
// made track pays like, and the few measures the quality checks and the preview share.
// Nothing here touches the document.

import { LEVELS } from './catalog.js';
import { SEG_LEN, MAX_SPEED, GATE_SEG } from './road.js';

/** @typedef {import('./levels.js').Level} Level */
/** @typedef {import('./levels.js').Track} Track */

/** The version of the generator this game makes new tracks with. */
export const GEN_VERSION = 1;

/** The player's choices, in the order the custom-track screen offers them. */
export const CHOICES = Object.freeze({
  theme: /** @type {const} */ (['word', 'meadow', 'beach', 'canyon', 'snow', 'autumn', 'city']),
  length: /** @type {const} */ (['short', 'medium', 'long']),
  twist: /** @type {const} */ (['gentle', 'twisty', 'wild']),
  hills: /** @type {const} */ (['flat', 'rolling', 'mountains']),
});

/**
 * Everything a made track is made from: the generator version, the word as kept (see
 * cleanWord) and the four choices. The theme 'word' lets the word pick one.
 * @typedef {object} MadeRecipe
 * @property {number} v generator version
 * @property {string} word
 * @property {typeof CHOICES.theme[number]} theme
 * @property {typeof CHOICES.length[number]} length
 * @property {typeof CHOICES.twist[number]} twist
 * @property {typeof CHOICES.hills[number]} hills
 */

/** A track the game races: one of the catalog's by number, or one made from a word by its recipe. @typedef {number | MadeRecipe} TrackRef */

/**
 * A level record made from a word: the catalog's fields, plus what it was made from and the
 * catalog track it is raced and paid like.
 * @typedef {Level & { made: MadeRecipe, like: number }} MadeLevel
 */

/** Longest word kept, in characters (code points). */
export const WORD_MAX = 20;

/**
 * @template T
 * @param {T} o
 * @returns {T}
 */
function deepFreeze(o) {
  if (o && typeof o === 'object') {
    for (const v of Object.values(o)) deepFreeze(v);
    Object.freeze(o);
  }
  return o;
}

// The figures of generator version 1. Frozen for good: every track made by version 1, in this
// game and in every later one, is made from exactly these. Change nothing here; a new version
// gets a table of its own.
const V1 = deepFreeze({
  /** The six themes in the order a word picks from. */
  themes: ['meadow', 'beach', 'canyon', 'snow', 'autumn', 'city'],
  /** What the name calls the place, by theme; the word picks one. */
  nouns: {
    meadow: ['Meadows', 'Fields', 'Downs'],
    beach: ['Beach', 'Bay', 'Coast'],
    canyon: ['Canyon', 'Mesa', 'Gulch'],
    snow: ['Peaks', 'Pass', 'Slopes'],
    autumn: ['Woods', 'Forest', 'Hollow'],
    city: ['City', 'Avenue', 'Lights'],
  },
  /** Segments the section loop must reach: the least, and how many more the word may add. */
  length: { short: [700, 200], medium: [1150, 300], long: [1650, 300] },
  /** Curve strengths to pick from; the catalog's sharpest bend is 7. */
  twist: { gentle: [1, 2, 3], twisty: [2, 4, 5], wild: [4, 6, 7] },
  /** Hill sizes to pick from, in segment lengths of height. */
  hills: { flat: [2, 4], rolling: [8, 16, 24], mountains: [25, 40, 55] },
  /** Steepest climb of one segment, in segment lengths; the mountains' is below the catalog's steepest. */
  maxSlope: { flat: 0.2, rolling: 0.6, mountains: 0.84 },
  laps: 3,
  /** The day's track: a word of three syllables drawn from the date, at medium length. */
  day: {
    syllables: ['ka', 'lo', 'mi', 'ren', 'zu', 'ta', 'vi', 'dor', 'shi', 'pel', 'gra', 'nu', 'bo', 'fe', 'quin', 'sar'],
    length: 'medium',
  },
});

// ---- the word -----------------------------------------------------------------------------

/**
 * The word as a track keeps it: white space trimmed and runs of it made one space, control
 * characters and broken surrogate halves dropped, A to Z made lower case (only those: the
 * case of other letters is not the same in every engine's tables), at most WORD_MAX
 * characters. Empty text gives ''.
 * @param {unknown} text
 */
export function cleanWord(text) {
  if (typeof text !== 'string') return '';
  const w = withoutHalves(text.slice(0, 64 * WORD_MAX))
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u001f\u007f-\u009f]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()
    .replace(/[A-Z]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 32));
  return Array.from(w).slice(0, WORD_MAX).join('').trim();
}

/** Text without the halves of surrogate pairs that stand alone (no character, and no UTF-8). @param {string} t */
function withoutHalves(t) {
  let out = '';
  for (let i = 0; i < t.length; i++) {
    const c = t.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff) {
      const next = t.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) out += t[i] + t[++i];
    } else if (c < 0xdc00 || c > 0xdfff) {
      out += t[i];
    }
  }
  return out;
}

/**
 * A 32-bit FNV-1a hash of a word's UTF-16 code units: integer arithmetic alone, so the same
 * number in every engine.
 * @param {string} word
 */
export function hashWord(word) {
  let h = 0x811c9dc5;
  for (let i = 0; i < word.length; i++) h = Math.imul(h ^ word.charCodeAt(i), 0x01000193) >>> 0;
  return h;
}

/** The word with the first letter of each part in capitals, for names. @param {string} word */
function titled(word) {
  return word.replace(/(^|[\s-])(\S)/gu, (_, sep, c) => sep + c.toUpperCase());
}

// ---- made recipes --------------------------------------------------------------------------

/**
 * A recipe with every field usable (the word as cleanWord keeps it, choices from CHOICES, a
 * generator version this game has), as a clean record with only those fields; null otherwise.
 * A version this game does not know is not usable: see knownVersion.
 * @param {unknown} s
 * @returns {MadeRecipe | null}
 */
export function repairRecipe(s) {
  if (s === null || typeof s !== 'object' || Array.isArray(s)) return null;
  const r = /** @type {Record<string, unknown>} */ (s);
  if (!knownVersion(r.v)) return null;
  if (typeof r.word !== 'string' || r.word === '' || cleanWord(r.word) !== r.word) return null;
  /** @param {keyof typeof CHOICES} k */
  const ok = (k) => /** @type {readonly unknown[]} */ (CHOICES[k]).includes(r[k]);
  if (!ok('theme') || !ok('length') || !ok('twist') || !ok('hills')) return null;
  return /** @type {MadeRecipe} */ ({ v: r.v, word: r.word, theme: r.theme, length: r.length, twist: r.twist, hills: r.hills });
}

/** Whether this game has generator version v. @param {unknown} v */
export const knownVersion = (v) => v === 1;

/**
 * The recipe of a word and choices with this game's generator, or null when the word is empty.
 * @param {string} text the word as typed
 * @param {Partial<Omit<MadeRecipe, 'v' | 'word'>>} [choices] missing ones take the first offered
 */
export function makeRecipe(text, choices = {}) {
  return repairRecipe({
    v: GEN_VERSION,
    word: cleanWord(text),
    theme: choices.theme ?? CHOICES.theme[0],
    length: choices.length ?? CHOICES.length[1],
    twist: choices.twist ?? CHOICES.twist[1],
    hills: choices.hills ?? CHOICES.hills[1],
  });
}

/** One text per recipe, the same for equal recipes: keys the save's records. @param {MadeRecipe} s */
export const recipeKey = (s) => [s.v, s.theme, s.length, s.twist, s.hills, s.word].join('|');

/** Whether two recipes make the same track. @param {MadeRecipe} a @param {MadeRecipe} b */
export const sameRecipe = (a, b) => recipeKey(a) === recipeKey(b);

// ---- the level record -------------------------------------------------------------------------

/**
 * The catalog track nearest to a made one: the closest in length, sharpest bend and highest
 * hill, where a hundred segments of length, one curve strength and ten heights of hill each
 * count as one step; on a tie the earlier (gentler) one. A made track is raced against that
 * track's rivals, so a race on it pays as a race there would.
 * @param {number} length segments its section loop reaches
 * @param {number} sharpest its strongest curve
 * @param {number} highest its biggest hill size
 */
export function nearestTrack(length, sharpest, highest) {
  let best = 0;
  let bestD = Infinity;
  LEVELS.forEach((lv, i) => {
    const d = Math.abs(length - lv.length) / 100 + Math.abs(sharpest - Math.max(...lv.curves)) +
      Math.abs(highest - Math.max(...lv.hills)) / 10;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  });
  return best;
}

/**
 * The level record of a recipe, made by the generator version the recipe names.
 * @param {MadeRecipe} recipe a repaired recipe (see repairRecipe)
 * @returns {MadeLevel}
 */
export function madeLevel(recipe) {
  const t = V1;
  const h = hashWord(recipe.word);
  const theme = recipe.theme === 'word' ? t.themes[h % t.themes.length] : recipe.theme;
  const [least, more] = t.length[recipe.length];
  const length = least + ((h >>> 8) % more);
  const nouns = t.nouns[/** @type {keyof typeof t.nouns} */ (theme)];
  const curves = [...t.twist[recipe.twist]];
  const hills = [...t.hills[recipe.hills]];
  const like = nearestTrack(length, Math.max(...curves), Math.max(...hills));
  return {
    name: titled(recipe.word) + ' ' + nouns[(h >>> 20) % nouns.length],
    theme,
    seed: h,
    curves,
    hills,
    length,
    laps: t.laps,
    rivals: [...LEVELS[like].rivals],
    maxSlope: t.maxSlope[recipe.hills],
    made: { ...recipe },
    like,
  };
}

/** A track as a race takes it: the catalog's number, or the made track's record. @param {TrackRef} t */
export const levelOfTrack = (t) => (typeof t === 'number' ? t : madeLevel(t));

/** The name of a track, catalog or made. @param {TrackRef} t */
export const trackName = (t) => (typeof t === 'number' ? LEVELS[t].name : madeLevel(t).name);

// ---- the track of the day ---------------------------------------------------------------------

/** The day of a moment in UTC, as YYYY-MM-DD. @param {Date | number} when */
export function dayOf(when) {
  const d = new Date(when);
  const pad = (/** @type {number} */ n) => String(n).padStart(2, '0');
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

/** Whether text is a day as dayOf writes it. @param {unknown} day */
export const isDay = (day) => typeof day === 'string' && /^\d{4}-\d\d-\d\d$/.test(day) && dayOf(Date.parse(day + 'T00:00:00Z')) === day;

/**
 * The track of a day (YYYY-MM-DD, UTC), the same for everyone that day: the hash of "day-" and
 * the date picks a word of three syllables, a twistiness and a hilliness; the theme comes from
 * the word, the length is medium.
 * @param {string} day
 * @returns {MadeRecipe}
 */
export function dayRecipe(day) {
  const h = hashWord('day-' + day);
  const syl = V1.day.syllables;
  const word = syl[h & 15] + syl[(h >>> 4) & 15] + syl[(h >>> 8) & 15];
  return {
    v: 1,
    word,
    theme: 'word',
    length: /** @type {MadeRecipe['length']} */ (V1.day.length),
    twist: CHOICES.twist[(h >>> 16) % 3],
    hills: CHOICES.hills[(h >>> 24) % 3],
  };
}

// ---- measures ---------------------------------------------------------------------------------

/**
 * The pace of the checks and the preview: the middle of the skills the catalog gives its
 * rivals at Medium (0.60 to 0.93 of top speed), slowed in bends as the rivals slow.
 */
export const MEDIUM_PACE = 0.765;

/**
 * Seconds a lap takes at a steady pace (a fraction of MAX_SPEED), slowed in bends the way the
 * rivals slow: by 0.8 % of the speed per unit of curve.
 * @param {Track} track @param {number} [pace]
 */
export function lapSeconds(track, pace = MEDIUM_PACE) {
  let t = 0;
  for (const s of track.segments) t += SEG_LEN / (pace * MAX_SPEED * (1 - Math.abs(s.curve) * 0.008));
  return t;
}

/**
 * The figures of a built track that the quality rules are about.
 * @param {Track} track
 */
export function measureTrack(track) {
  const segs = track.segments;
  const N = segs.length;
  let sharpest = 0;
  let steepest = 0;
  let sceneryIn = Infinity; // the nearest any scenery's road-side edge comes to the middle
  let pickupOut = 0; // the farthest any pickup's edge lies from the middle
  for (const s of segs) {
    sharpest = Math.max(sharpest, Math.abs(s.curve));
    steepest = Math.max(steepest, Math.abs(s.p2.world.y - s.p1.world.y) / SEG_LEN);
    for (const p of s.sprites) {
      if (p.kind) pickupOut = Math.max(pickupOut, Math.abs(p.offset) + p.w / 4000);
      else if (!p.center) sceneryIn = Math.min(sceneryIn, Math.abs(p.offset));
    }
  }
  // The start and finish: how far either side of the line the road runs straight and level.
  let straight = 0;
  const level = (/** @type {number} */ i) => {
    const s = segs[((i % N) + N) % N];
    return s.curve === 0 && s.p1.world.y === s.p2.world.y;
  };
  while (straight < N / 2 && level(GATE_SEG - straight - 1) && level(GATE_SEG + straight)) straight++;
  return { segments: N, sharpest, steepest, sceneryIn, pickupOut, straight, lap: lapSeconds(track) };
}
