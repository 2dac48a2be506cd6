// Tracks made from words: the word as kept and its hash, the recipes, the level records, the
// track of the day, and the quality of what the generator makes, whatever the word: ten
// thousand words checked against every rule, the worst case of each printed.
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { assertClose } from '../fixtures/close.js';
import { seedMathRandom } from '../fixtures/random.js';
import { buildTrack } from '../../web/js/levels.js';
import { LEVELS, DIFFS } from '../../web/js/catalog.js';
import { Race } from '../../web/js/engine.js';
import { STEP, GATE_Z, SEG_LEN, MAX_SPEED } from '../../web/js/road.js';
import {
  GEN_VERSION, CHOICES, WORD_MAX, cleanWord, hashWord, makeRecipe, repairRecipe, madeLevel, recipeKey, nearestTrack,
  dayOf, isDay, dayRecipe, lapSeconds, measureTrack, MEDIUM_PACE,
} from '../../web/js/generate.js';

/** A 32-bit FNV-1a digest of every number of a track the race reads or the renderer places. */
function trackDigest(t) {
  const view = new DataView(new ArrayBuffer(8));
  let h = 0x811c9dc5;
  const add = (v) => {
    view.setFloat64(0, v, true);
    for (let i = 0; i < 8; i++) h = Math.imul(h ^ view.getUint8(i), 0x01000193) >>> 0;
  };
  add(t.length);
  for (const s of t.segments) {
    add(s.curve);
    add(s.p1.world.y);
    add(s.p2.world.y);
    for (const p of s.sprites) {
      add(p.w);
      add(p.offset);
      add(p.solid);
    }
  }
  return h.toString(16).padStart(8, '0');
}

/** Every combination of the four choices, in a fixed order. */
const COMBOS = CHOICES.theme.flatMap((theme) => CHOICES.length.flatMap((length) =>
  CHOICES.twist.flatMap((twist) => CHOICES.hills.map((hills) => ({ theme, length, twist, hills })))));

/**
 * `n` different words as players might type them: one to twenty characters of letters, digits,
 * spaces, hyphens, capitals, accented and other scripts' letters, and a character beyond the
 * BMP, drawn from a fixed generator.
 */
function manyWords(n) {
  const chars = [...'abcdefghijklmnopqrstuvwxyzaeiouaeiou0123456789 -ABCZéßñ東京', '\u{1F3CE}'];
  let s = 12345;
  const R = () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
  const out = new Set();
  while (out.size < n) {
    const len = 1 + Math.floor(R() * R() * WORD_MAX);
    let w = '';
    for (let i = 0; i < len; i++) w += chars[Math.floor(R() * chars.length)];
    const clean = cleanWord(w);
    if (clean) out.add(clean);
  }
  return [...out];
}

describe('the word', () => {
  test('kept trimmed, one space between parts, A to Z in lower case, controls and broken halves dropped, at most 20 characters', () => {
    const cases = [
      ['Banana', 'banana'],
      ['  Big   Red\tHill \n', 'big red hill'],
      ['ÑANDÚ Ölberg', 'ÑandÚ Ölberg'],
      ['a\u0000b\u0007c', 'a b c'],
      ['x\uD800y', 'xy'],
      ['x\uDC00y', 'xy'],
      ['zoom\u{1F3CE}', 'zoom\u{1F3CE}'],
      ['a'.repeat(30), 'a'.repeat(20)],
      ['\u{1F3CE}'.repeat(25), '\u{1F3CE}'.repeat(20)],
      ['nineteen letters ab c', 'nineteen letters ab'],
      ['   ', ''],
      [42, ''],
      [null, ''],
    ];
    for (const [typed, kept] of cases) assert.equal(cleanWord(typed), kept, JSON.stringify(typed));
  });

  test('its hash is 32-bit FNV-1a over the UTF-16 code units', () => {
    // The published test vectors of FNV-1a 32, and a character beyond the BMP (two code units).
    const cases = [['', 0x811c9dc5], ['a', 0xe40c292c], ['foobar', 0xbf9cf968]];
    for (const [w, h] of cases) assert.equal(hashWord(w), h, w);
    let h = 0x811c9dc5;
    for (const u of [0xd83c, 0xdfce]) h = Math.imul(h ^ u, 0x01000193) >>> 0;
    assert.equal(hashWord('\u{1F3CE}'), h);
  });
});

describe('recipes', () => {
  test('a word and choices make a recipe of this generator; an empty word none', () => {
    assert.deepEqual(makeRecipe(' Banana ', { theme: 'snow', length: 'long', twist: 'wild', hills: 'flat' }),
      { v: GEN_VERSION, word: 'banana', theme: 'snow', length: 'long', twist: 'wild', hills: 'flat' });
    assert.deepEqual(makeRecipe('x'), { v: 1, word: 'x', theme: 'word', length: 'medium', twist: 'twisty', hills: 'rolling' });
    assert.equal(makeRecipe('  '), null);
  });

  test('a damaged recipe is refused: unknown version, a word not as kept, a choice not offered, extra fields dropped', () => {
    const good = makeRecipe('banana');
    assert.deepEqual(repairRecipe({ ...good, extra: 1 }), good);
    const bad = [
      null, 'banana', [good], { ...good, v: 2 }, { ...good, v: '1' }, { ...good, word: 'Banana' }, { ...good, word: '' },
      { ...good, word: ' banana' }, { ...good, word: 'a'.repeat(21) }, { ...good, theme: 'moon' }, { ...good, length: 'huge' },
      { ...good, twist: 3 }, { ...good, hills: undefined }, { ...good, theme: 'constructor' },
    ];
    for (const b of bad) assert.equal(repairRecipe(b), null, JSON.stringify(b));
  });

  test('the key tells every field apart', () => {
    const base = makeRecipe('banana');
    const keys = new Set([base, ...Object.keys(CHOICES).map((k) => ({ ...base, [k]: CHOICES[k].at(-1) })), { ...base, word: 'banan' }].map(recipeKey));
    assert.equal(keys.size, 2 + Object.keys(CHOICES).length);
  });
});

describe('level records', () => {
  test('name, theme, figures and rivals from the word and the choices', () => {
    const lv = madeLevel(makeRecipe('banana split', { theme: 'canyon', length: 'short', twist: 'gentle', hills: 'mountains' }));
    assert.match(lv.name, /^Banana Split (Canyon|Mesa|Gulch)$/);
    assert.equal(lv.theme, 'canyon');
    assert.equal(lv.seed, hashWord('banana split'));
    assert.deepEqual([lv.curves, lv.hills, lv.laps], [[1, 2, 3], [25, 40, 55], 3]);
    assert.ok(lv.length >= 700 && lv.length < 900);
    assert.deepEqual(lv.rivals, LEVELS[lv.like].rivals);
    assert.deepEqual(lv.made, makeRecipe('banana split', { theme: 'canyon', length: 'short', twist: 'gentle', hills: 'mountains' }));
    // "From the word": the word picks one of the six.
    const themes = new Set(manyWords(200).map((w) => madeLevel(makeRecipe(w)).theme));
    assert.deepEqual([...themes].sort(), ['autumn', 'beach', 'canyon', 'city', 'meadow', 'snow']);
  });

  test('the name is the word in capitals and a place; markup in a word stays letters', () => {
    const lv = madeLevel(makeRecipe('<b>hi</b> there', { theme: 'city' }));
    assert.match(lv.name, /^<b>hi<\/b> There (City|Avenue|Lights)$/);
    assert.match(madeLevel(makeRecipe('rock-and-roll', { theme: 'meadow' })).name, /^Rock-And-Roll (Meadows|Fields|Downs)$/);
  });

  test('each catalog track is its own nearest; a made track\'s nearest is the closest in length, sharpest bend and highest hill', () => {
    LEVELS.forEach((lv, i) => assert.equal(nearestTrack(lv.length, Math.max(...lv.curves), Math.max(...lv.hills)), i, lv.name));
    const cases = [
      [700, 3, 4, 0], [1380, 5, 24, 1], [1480, 6, 40, 2], [1480, 6, 55, 3], [1650, 7, 55, 4], [1900, 7, 24, 5], [1300, 7, 55, 3],
    ];
    for (const [length, sharpest, highest, want] of cases) {
      assert.equal(nearestTrack(length, sharpest, highest), want, `${length} ${sharpest} ${highest}`);
    }
  });

  // Version 1 tracks are the same road in every later version of the game: these digests of
  // the whole track may never change. A change of the builder or of the generator's table
  // that moves any of them breaks tracks players have kept, and codes they have sent.
  test('version 1 makes exactly these tracks', () => {
    const cases = [
      ['banana', {}, ['Banana Woods', 'autumn', 1437, 'b5302dc1']],
      ['Kelvo Dashmere', { theme: 'city', length: 'long', twist: 'wild', hills: 'mountains' }, ['Kelvo Dashmere City', 'city', 1901, '5637722b']],
      ['sunny', { theme: 'beach', length: 'short', twist: 'gentle', hills: 'flat' }, ['Sunny Coast', 'beach', 894, 'c921f212']],
      ['東京 2026', { theme: 'word', length: 'medium', twist: 'wild', hills: 'rolling' }, ['東京 2026 Downs', 'meadow', 1373, '44f89ca9']],
      [dayRecipe('2026-03-01').word, dayRecipe('2026-03-01'), ['Shishisar Pass', 'snow', 1419, '8f4979f1']],
    ];
    const got = cases.map(([w, choices]) => {
      const lv = madeLevel(/** @type {any} */ (makeRecipe(w, choices)));
      return [lv.name, lv.theme, lv.length, trackDigest(buildTrack(lv))];
    });
    assert.deepEqual(got, cases.map(([, , want]) => want));
  });
});

describe('the track of the day', () => {
  test('the day is the date in UTC, whatever the clock\'s zone', () => {
    const cases = [
      ['2026-12-16T23:59:59Z', '2026-12-16'],
      ['2026-12-16T23:59:59-05:00', '2026-12-17'],
      ['2026-12-17T00:30:00+02:00', '2026-12-16'],
      ['2028-02-29T12:00:00Z', '2028-02-29'],
    ];
    for (const [when, day] of cases) assert.equal(dayOf(new Date(when)), day, when);
    for (const d of ['2026-12-16', '2028-02-29']) assert.ok(isDay(d), d);
    for (const d of ['2026-13-01', '2026-02-30', '2026-1-1', 'today', 20261216, '2026-12-16T00:00']) assert.ok(!isDay(d), String(d));
  });

  test('each day has its own road, from a word the date picks, the same for everyone', () => {
    const recipe = dayRecipe('2026-12-16');
    assert.deepEqual(repairRecipe(recipe), recipe);
    assert.match(recipe.word, /^[a-z]{6,12}$/);
    assert.deepEqual([recipe.theme, recipe.length], ['word', 'medium']);
    assert.deepEqual(dayRecipe('2026-12-16'), recipe);
    const week = ['2026-12-10', '2026-12-11', '2026-12-12', '2026-12-13', '2026-12-14', '2026-12-15', '2026-12-16'];
    const roads = new Set(week.map((d) => trackDigest(buildTrack(madeLevel(dayRecipe(d))))));
    assert.equal(roads.size, week.length);
  });
});

describe('quality, whatever the word', () => {
  /** The catalog's own figures: what no made track may go beyond. */
  let hand;
  before(() => {
    const m = LEVELS.map((_, i) => measureTrack(buildTrack(i)));
    hand = { sharpest: Math.max(...m.map((x) => x.sharpest)), steepest: Math.max(...m.map((x) => x.steepest)), laps: m.map((x) => x.lap) };
  });

  test('the catalog\'s laps take 30 to 45 seconds at Medium pace', () => {
    for (const lap of hand.laps) assert.ok(lap > 30 && lap < 47, `${lap}`);
    assert.ok(hand.sharpest === 7 && hand.steepest > 0.8 && hand.steepest < 0.9, JSON.stringify(hand));
  });

  test('10,000 words: lap 20 to 60 s, no bend sharper nor hill steeper than the catalog\'s, a straight start, scenery off the road and pickups on it, rivals round every lap', (t) => {
    const words = manyWords(10000);
    /** The worst case of each rule: its value, and the word and choices it came from. */
    const worst = {};
    const keep = (rule, value, higherIsWorse, what) => {
      const w = worst[rule];
      if (!w || (higherIsWorse ? value > w.value : value < w.value)) worst[rule] = { value, what };
    };
    const failures = [];
    words.forEach((word, i) => {
      const combo = COMBOS[i % COMBOS.length];
      const lv = madeLevel(makeRecipe(word, combo));
      const m = measureTrack(buildTrack(lv));
      const what = `"${word}" ${Object.values(combo).join('/')}`;
      // The slowest rival: the lowest skill, at Easy, held back by the rubber band all lap.
      const slowest = lv.rivals[0] * DIFFS[0].rival * DIFFS[0].ahead[0];
      const rivalLap = (m.lap * MEDIUM_PACE) / slowest;
      keep('shortest lap (s)', m.lap, false, what);
      keep('longest lap (s)', m.lap, true, what);
      keep('sharpest bend', m.sharpest, true, what);
      keep('steepest segment (heights per segment)', m.steepest, true, what);
      keep('shortest straight either side of the line (segments)', m.straight, false, what);
      keep('scenery nearest the middle (road offsets; the edge is 1)', m.sceneryIn, false, what);
      keep('pickup farthest from the middle (road offsets)', m.pickupOut, true, what);
      keep('slowest rival lap (s)', rivalLap, true, what);
      const broken = [];
      if (!(m.lap >= 20 && m.lap <= 60)) broken.push(`lap ${m.lap}`);
      if (m.sharpest > hand.sharpest) broken.push(`bend ${m.sharpest}`);
      if (m.steepest > hand.steepest) broken.push(`slope ${m.steepest}`);
      if (m.straight < 20) broken.push(`straight ${m.straight}`);
      if (!(m.sceneryIn >= 1)) broken.push(`scenery at ${m.sceneryIn}`);
      if (!(m.pickupOut > 0 && m.pickupOut <= 1)) broken.push(`pickup at ${m.pickupOut}`);
      if (!(rivalLap < 120)) broken.push(`rival lap ${rivalLap}`);
      if (broken.length) failures.push(`${what}: ${broken.join(', ')}`);
    });
    for (const [rule, w] of Object.entries(worst)) t.diagnostic(`worst ${rule}: ${+w.value.toFixed(3)} for ${w.what}`);
    t.diagnostic(`catalog: sharpest bend ${hand.sharpest}, steepest segment ${+hand.steepest.toFixed(3)}`);
    assert.deepEqual(failures.slice(0, 20), []);
  });

  test('rivals come round every lap, in real races on the longest, twistiest and hilliest words', (t) => {
    // The rivals' skills have a little of the platform's randomness in them: held to one draw.
    t.after(seedMathRandom(77));
    // For each length, twistiness and hilliness, the word of a thousand whose lap is longest:
    // a race of it at Easy with the player parked on the grid, so the rubber band holds every
    // rival back, run until all five have finished.
    const words = manyWords(1000);
    const picks = [];
    for (const length of CHOICES.length) {
      for (const twist of CHOICES.twist) {
        for (const hills of CHOICES.hills) {
          let best = null;
          for (const w of words.slice(0, 40)) {
            const lv = madeLevel(makeRecipe(w, { theme: 'word', length, twist, hills }));
            const lap = lapSeconds(buildTrack(lv));
            if (!best || lap > best.lap) best = { lv, lap, what: `"${w}" ${length}/${twist}/${hills}` };
          }
          picks.push(best);
        }
      }
    }
    let slowest = { lap: 0, what: '' };
    const idle = { up: false, down: false, left: false, right: false, nitro: false };
    for (const { lv, what } of picks) {
      const race = new Race(lv, 0, { diff: 0 });
      race.state = 'race';
      race.countdown = 0;
      const crossed = race.rivals.map(() => /** @type {number[]} */ ([]));
      for (let n = 0; n < 60 * 600 && !race.rivals.every((r) => r.finished); n++) {
        race.update(STEP, idle);
        race.rivals.forEach((r, i) => {
          while (r.dist >= GATE_Z + (crossed[i].length + 1) * race.L) crossed[i].push(race.time);
        });
      }
      race.rivals.forEach((r, i) => {
        assert.ok(r.finished, `${r.name} never finished ${what}`);
        assert.equal(crossed[i].length, race.laps, `${r.name} on ${what}`);
        // Each lap from line to line (the first from the grid, just past the line).
        crossed[i].forEach((at, k) => {
          const lap = at - (k ? crossed[i][k - 1] : 0);
          assert.ok(lap < 120, `${r.name} lap ${k + 1} took ${lap} s on ${what}`);
          if (lap > slowest.lap) slowest = { lap, what: `${what}, ${r.name} lap ${k + 1}` };
        });
      });
    }
    t.diagnostic(`slowest rival lap in a race: ${slowest.lap.toFixed(2)} s (${slowest.what})`);
  });
});

test('seconds a lap at a pace: the length over the speed, slower in bends as rivals are', () => {
  const straight = { segments: Array.from({ length: 100 }, () => ({ curve: 0 })) };
  assertClose(lapSeconds(/** @type {any} */ (straight), 0.5), (100 * SEG_LEN) / (0.5 * MAX_SPEED));
  const bent = { segments: Array.from({ length: 100 }, () => ({ curve: -5 })) };
  assertClose(lapSeconds(/** @type {any} */ (bent), 0.5), (100 * SEG_LEN) / (0.5 * MAX_SPEED * 0.96));
});
