// Made tracks in play: a time trial on one records laps that carry the track, challenge codes
// carry the word and choices (and the six tracks' codes stay as they were), the save keeps the
// twenty most recent made tracks and the last seven days with their best times and laps, drops
// a damaged record and keeps the rest, and races on made tracks pay as the nearest catalog
// track would, without stars or unlocks.
import { test, describe, before, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { seedMathRandom } from '../fixtures/random.js';
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { drawHUD } from '../../web/js/hud.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { buildTrack } from '../../web/js/levels.js';
import { PLAYER_Z } from '../../web/js/road.js';
import { Race } from '../../web/js/engine.js';
import { TrialRun } from '../../web/js/trial.js';
import { replayLap } from '../../web/js/ghost-car.js';
import { encodeChallenge, decodeChallenge, CODE_MESSAGES, MAX_CODE_LENGTH } from '../../web/js/codes.js';
import { packInput, GHOST_CAP } from '../../web/js/ghost.js';
import { makeRecipe, madeLevel, dayRecipe, recipeKey, levelOfTrack } from '../../web/js/generate.js';
import { trackTitle } from '../../web/js/screens/cards.js';
import {
  repairDays, pruneDays, madeEntry, dayEntry, entryOf, lapOf, keepLap, forgetLap, MADE_KEEP, DAYS_KEEP, MADE_GHOST_CAP,
} from '../../web/js/made.js';
import {
  parseSave, saveText, freshSave, applyRace, applyMadeRace, importedProgress, SAVE_TEXT_CAP, IMPORT_KEY_CAP,
} from '../../web/js/save.js';

let sound;
let restoreRandom = () => {};
beforeEach(() => {
  sound = recordSound();
  restoreRandom = seedMathRandom(5);
});
afterEach(() => {
  sound.restore();
  restoreRandom();
});

/** Every number of a built track, as one text: two tracks are the same road when these are equal. */
const roadOf = (level) => {
  const t = buildTrack(level);
  return JSON.stringify([t.length, t.segments.map((s) => [s.curve, s.p2.world.y, s.sprites.map((p) => [p.w, p.offset, p.solid])])]);
};

/** Drives a time trial on a track with a driver that keeps to the middle, until `laps` laps are kept; returns the best lap kept. */
function bestLap(track, laps = 1) {
  const kept = [];
  const trial = new TrialRun(track, 0, { onBest: (g) => kept.push(g) });
  for (let n = 0; n < 60 * 60 * 4 && trial.laps.length < laps; n++) {
    const r = trial.race;
    const aim = r.seg((r.position + PLAYER_Z) % r.L).curve * 0.04;
    trial.step({ up: true, down: false, left: r.playerX > aim + 0.05, right: r.playerX < aim - 0.05, nitro: r.nitro > 0.4 });
  }
  assert.ok(kept.length > 0, 'no lap kept');
  return kept.at(-1);
}

/** A lap whose input takes about `chars` characters: runs of one step each, so every two characters are a step. */
function bigLap(base, chars) {
  const flags = Array.from({ length: Math.floor(chars / 2) }, (_, i) => (i % 2 ? 1 : 3));
  return { ...base, steps: flags.length, input: packInput(flags) };
}

const RECIPE = makeRecipe('Banana Split', { theme: 'word', length: 'short', twist: 'wild', hills: 'mountains' });
let lap;
before(() => {
  lap = bestLap(RECIPE);
});

describe('a time trial on a made track', () => {
  test('records laps that carry the track and replay to their time', () => {
    assert.equal(lap.track, -1);
    assert.deepEqual(lap.made, RECIPE);
    assert.equal(replayLap(lap).crossed, lap.steps);
  });
});

describe('challenge codes', () => {
  test('a lap on a made track: a KD11- code carrying the word and choices, read back to the same lap on the same road', () => {
    const code = encodeChallenge(lap);
    assert.match(code, /^KD11-[A-Za-z0-9_-]+$/);
    const back = decodeChallenge(code);
    assert.deepEqual(back, { ok: true, ghost: lap });
    assert.equal(roadOf(levelOfTrack(back.ghost.made)), roadOf(madeLevel(RECIPE)));
    assert.equal(replayLap(back.ghost).crossed, lap.steps);
  });

  test('any word and every choice come through a code unchanged', () => {
    const words = ['x', 'ñandú ölberg', '東京 2026', 'zoom\u{1F3CE}', '<b>hi</b> & "you"', '\u{1F3CE}'.repeat(20), 'twenty characters ab'];
    const combos = [
      { theme: 'word', length: 'short', twist: 'gentle', hills: 'flat' },
      { theme: 'city', length: 'long', twist: 'wild', hills: 'mountains' },
      { theme: 'snow', length: 'medium', twist: 'twisty', hills: 'rolling' },
    ];
    words.forEach((w, i) => {
      const made = makeRecipe(w, combos[i % combos.length]);
      const g = { ...lap, made };
      const back = decodeChallenge(encodeChallenge(g));
      assert.deepEqual(back, { ok: true, ghost: g }, w);
    });
  });

  test('the catalog\'s codes are as they were: KD1-, no track but the number', () => {
    const g = { ...lap, track: 2 };
    delete g.made;
    const code = encodeChallenge(g);
    assert.match(code, /^KD1-/);
    assert.deepEqual(decodeChallenge(code), { ok: true, ghost: g });
  });

  test('refused: a newer generator with its own message, other versions, damage anywhere, a re-sealed code with impossible contents', () => {
    const code = encodeChallenge(lap);
    const body = code.slice(5);
    const flipped = [];
    for (const at of [5, 9, 30, 100, code.length - 1]) {
      const c = String.fromCharCode(code.charCodeAt(at) ^ 1);
      flipped.push(code.slice(0, at) + c + code.slice(at + 1));
    }
    const cases = [
      ['KD12-' + body, CODE_MESSAGES.generator],
      ['KD19-' + body, CODE_MESSAGES.generator],
      ['KD10-' + body, CODE_MESSAGES.version],
      ['KD111-' + body, CODE_MESSAGES.version],
      ['KD1-' + body, CODE_MESSAGES.damaged],
      ['KD11-', CODE_MESSAGES.damaged],
      ['KD11-AB', CODE_MESSAGES.damaged],
      [code.slice(0, 30), CODE_MESSAGES.damaged],
      [code.slice(0, -2), CODE_MESSAGES.damaged],
      ...flipped.map((c) => [c, CODE_MESSAGES.damaged]),
      [code + 'A'.repeat(MAX_CODE_LENGTH), CODE_MESSAGES.tooLong],
    ];
    for (const [text, error] of cases) assert.deepEqual(decodeChallenge(text), { ok: false, error }, text.slice(0, 40));
    // Sealed by the encoder, so only the checks of what it holds can catch them.
    const bad = [
      { ...lap, made: { ...RECIPE, word: 'Banana' } },
      { ...lap, made: { ...RECIPE, word: 'a'.repeat(21) } },
      { ...lap, made: { ...RECIPE, word: '' } },
      { ...lap, steps: lap.steps + 1 },
    ];
    for (const g of bad) assert.deepEqual(decodeChallenge(encodeChallenge(g)), { ok: false, error: CODE_MESSAGES.damaged }, JSON.stringify(g.made));
  });

  test('a code inside chat text is found and raced; text with none or with two different codes is refused, saying which', () => {
    const made = encodeChallenge(lap);
    const catalog = encodeChallenge({ ...lap, track: 2, made: undefined });
    const g = { ...lap, track: 2 };
    delete g.made;
    const broken = (code) => `${code.slice(0, 60)}\n${code.slice(60, 130)} ${code.slice(130)}`;
    const found = [
      // pasted text, the lap it holds
      [`Beat this! ${made} :)`, lap],
      [`"${made}"`, lap],
      [`\u201c${catalog}\u201d`, g],
      [`'${catalog}'`, g],
      [`<${made}>`, lap],
      [`my lap on the Banana road: ${broken(made)}\n\ngood luck, you will need it`, lap],
      [`${broken(catalog)} beat that`, g],
      [`try ${catalog}. And again: ${catalog}!`, g],
      [`${made}\n> ${made}`, lap],
    ];
    for (const [text, ghost] of found) assert.deepEqual(decodeChallenge(text), { ok: true, ghost }, text.slice(0, 50));
    const refused = [
      ['Beat this one, it is hard', CODE_MESSAGES.notCode],
      [`mine: ${made} and hers: ${catalog}`, CODE_MESSAGES.two],
      [`${catalog} ${encodeChallenge({ ...g, track: 3 })}`, CODE_MESSAGES.two],
      [`look ${made.slice(0, -4)} :)`, CODE_MESSAGES.damaged],
      [`see KD2-${catalog.slice(4)} ok`, CODE_MESSAGES.version],
    ];
    for (const [text, error] of refused) assert.deepEqual(decodeChallenge(text), { ok: false, error }, text.slice(0, 50));
    // Each message that speaks of a code's start names both kinds of code.
    for (const why of ['notCode', 'version']) {
      assert.match(CODE_MESSAGES[why], /KD1- or KD11-/, why);
    }
    assert.notEqual(CODE_MESSAGES.two, CODE_MESSAGES.notCode);
  });

  test('the longest code this game writes is one it reads', () => {
    const g = bigLap({ ...lap, made: makeRecipe('\u{1F3CE}'.repeat(20)) }, GHOST_CAP - 400);
    const code = encodeChallenge(g);
    assert.ok(code.length <= MAX_CODE_LENGTH, `${code.length}`);
    assert.deepEqual(decodeChallenge(code), { ok: true, ghost: g });
  });
});

describe('the save', () => {
  /** Recipes of n different words. */
  const recipes = (n, prefix = 'road') => Array.from({ length: n }, (_, i) => makeRecipe(`${prefix} ${i}`));

  test('made tracks, best times and laps come back from the saved text; each track is the same road', () => {
    const sv = freshSave();
    const a = madeEntry(sv, RECIPE);
    a.best = 95.5;
    assert.equal(keepLap(sv, lap), 'stored');
    const other = makeRecipe('kiwi', { theme: 'beach' });
    madeEntry(sv, other).best = 0;
    const back = parseSave(saveText(sv));
    assert.deepEqual(back.made, sv.made);
    assert.deepEqual(back.made.map((e) => e.track), [other, RECIPE]);
    assert.deepEqual(lapOf(back, RECIPE), lap);
    assert.equal(roadOf(levelOfTrack(back.made[1].track)), roadOf(madeLevel(RECIPE)));
    assert.equal(replayLap(lapOf(back, RECIPE)).crossed, lap.steps);
  });

  test('the twenty most recent made tracks are kept; racing an old one puts it first', () => {
    const sv = freshSave();
    const list = recipes(MADE_KEEP + 5);
    for (const s of list) madeEntry(sv, s);
    assert.equal(sv.made.length, MADE_KEEP);
    assert.deepEqual(sv.made.map((e) => e.track), list.slice(5).reverse());
    madeEntry(sv, list[10]);
    assert.deepEqual(sv.made[0].track, list[10]);
    assert.equal(sv.made.length, MADE_KEEP);
    // A stored list longer than that (written by hand, or by another version) is cut to the first twenty.
    const stored = parseSave(JSON.stringify({ ...freshSave(), made: list.map((track) => ({ track, best: 0 })) }));
    assert.deepEqual(stored.made.map((e) => e.track), list.slice(0, MADE_KEEP));
  });

  test('a damaged record is dropped and the rest kept; a damaged time or lap loses only itself', () => {
    const good = { track: RECIPE, best: 95.5, ghost: lap };
    const cases = [
      ['a record that is no record', 'road'],
      ['no track', { best: 90 }],
      ['a generator this game does not have', { track: { ...RECIPE, v: 2 }, best: 90 }],
      ['a word not as the game keeps it', { track: { ...RECIPE, word: ' Banana' }, best: 90 }],
      ['a choice not offered', { track: { ...RECIPE, hills: 'cliffs' }, best: 90 }],
      ['the same track twice', good],
    ];
    const stored = [good, ...cases.map(([, e]) => e), { track: makeRecipe('kiwi'), best: 80, ghost: { ...lap, steps: 3 } },
      { track: makeRecipe('lime'), best: -4, ghost: lap }, { track: makeRecipe('plum'), best: 0.5 }];
    const sv = parseSave(JSON.stringify({ ...freshSave(), coins: 12, made: stored }));
    assert.equal(sv.coins, 12);
    assert.deepEqual(sv.made, [
      good,
      { track: makeRecipe('kiwi'), best: 80 }, // a lap that is not whole is dropped
      { track: makeRecipe('lime'), best: 0 }, // a lap on another track is dropped, and an impossible time
      { track: makeRecipe('plum'), best: 0 }, // faster than the speed clamp allows
    ]);
    for (const bad of ['many', 7, null, {}, []]) {
      const s = parseSave(JSON.stringify({ ...freshSave(), made: bad }));
      assert.equal('made' in s, false, JSON.stringify(bad));
    }
  });

  test('the last seven days are kept, newest first, and older days go as today moves on', () => {
    const sv = freshSave();
    const days = ['2026-12-01', '2026-12-05', '2026-12-09', '2026-12-10', '2026-12-11', '2026-12-12', '2026-12-13', '2026-12-14', '2026-12-15'];
    for (const d of days) dayEntry(sv, d).best = 100;
    assert.deepEqual(sv.days.map((e) => e.day), days.slice(2).reverse());
    dayEntry(sv, '2026-12-17');
    assert.deepEqual(sv.days.map((e) => e.day), ['2026-12-17', '2026-12-15', '2026-12-14', '2026-12-13', '2026-12-12', '2026-12-11']);
    // A day after today (a clock that was wrong) goes too.
    dayEntry(sv, '2026-12-14');
    assert.deepEqual(sv.days.map((e) => e.day), ['2026-12-14', '2026-12-13', '2026-12-12', '2026-12-11']);
    // Days pass without a race: the old ones go all the same, and with them the key.
    assert.equal(pruneDays(sv, '2026-12-14'), false);
    assert.equal(pruneDays(sv, '2026-12-19'), true);
    assert.deepEqual(sv.days.map((e) => e.day), ['2026-12-14', '2026-12-13']);
    assert.equal(pruneDays(sv, '2027-01-01'), true);
    assert.equal('days' in sv, false);
    // Stored: damaged days dropped, each day once, the newest seven.
    const stored = [...days, '2026-02-30', 'monday', '2026-12-15'].map((day) => ({ day, best: 100 }));
    assert.deepEqual(repairDays([...stored, 5, null]).map((e) => e.day), days.slice(2).reverse());
    assert.equal(repairDays([]), undefined);
    assert.equal(repairDays(stored).length, DAYS_KEEP);
  });

  test('the day\'s laps and times go to the day\'s record, a made track\'s to its own', () => {
    const sv = freshSave();
    const day = '2026-03-01';
    const onDay = bestLap(dayRecipe(day));
    dayEntry(sv, day);
    assert.equal(keepLap(sv, onDay), 'stored');
    assert.equal(keepLap(sv, lap), 'stored');
    assert.deepEqual([sv.days[0].ghost, sv.made.length, sv.made[0].ghost], [onDay, 1, lap]);
    assert.deepEqual(entryOf(sv, dayRecipe(day)), sv.days[0]);
    // A slower lap is not kept; a faster one is; one over the made tracks' cap is refused.
    assert.equal(keepLap(sv, { ...onDay, steps: onDay.steps + 1 }), 'slower');
    const faster = bestLap(dayRecipe(day), 2); // the second lap, not from the grid
    assert.ok(faster.steps < onDay.steps);
    assert.equal(keepLap(sv, faster), 'stored');
    assert.equal(lapOf(sv, dayRecipe(day)), faster);
    // Forgetting one track's lap leaves the others; a lap over the made tracks' cap is not kept.
    forgetLap(sv, RECIPE);
    assert.deepEqual([lapOf(sv, RECIPE), lapOf(sv, dayRecipe(day))], [null, faster]);
    assert.equal(keepLap(sv, bigLap(lap, MADE_GHOST_CAP)), 'too-long');
    assert.equal(lapOf(sv, RECIPE), null);
    const back = parseSave(saveText(sv));
    assert.deepEqual(back.days, sv.days);
  });

  test('twenty made tracks and seven days with the longest laps, and the six tracks\' longest laps, fit well inside the save cap', () => {
    const sv = freshSave();
    for (const s of recipes(MADE_KEEP, '\u{1F3CE}'.repeat(15))) keepLap(sv, bigLap({ ...lap, made: s }, MADE_GHOST_CAP - 600));
    for (let d = 1; d <= DAYS_KEEP; d++) {
      const day = `2026-12-1${d}`;
      dayEntry(sv, day);
      assert.equal(keepLap(sv, bigLap({ ...lap, made: dayRecipe(day) }, MADE_GHOST_CAP - 300)), 'stored');
    }
    sv.ghosts = {};
    for (let t = 0; t < 6; t++) {
      const g = bigLap({ ...lap, track: t }, GHOST_CAP - 300);
      delete g.made;
      sv.ghosts[t] = g;
    }
    const text = saveText(sv);
    const back = parseSave(text);
    assert.equal(back.made.length, MADE_KEEP);
    assert.ok(back.made.every((e) => e.ghost), 'every made lap kept');
    assert.ok(back.days.every((e) => e.ghost), 'every day\'s lap kept');
    assert.equal(Object.keys(back.ghosts).length, 6);
    assert.ok(text.length < SAVE_TEXT_CAP / 2, `${text.length} characters`);
  });

  test('an imported file keeps its made tracks and days, however big', () => {
    const file = freshSave();
    for (const s of recipes(MADE_KEEP)) keepLap(file, bigLap({ ...lap, made: s }, MADE_GHOST_CAP - 600));
    dayEntry(file, '2026-03-01');
    assert.ok(JSON.stringify(file.made).length > IMPORT_KEY_CAP);
    const rec = importedProgress(parseSave(saveText(file)), freshSave());
    assert.deepEqual([rec.made.length, rec.days.length], [MADE_KEEP, 1]);
  });
});

describe('races on made tracks', () => {
  test('pay what a race on the nearest catalog track pays at each difficulty, with no stars and nothing unlocked', () => {
    for (const diff of [0, 1, 2]) {
      for (const rank of [1, 3, 6]) {
        const a = freshSave();
        const b = freshSave();
        a.diff = diff;
        b.diff = diff;
        const like = madeLevel(RECIPE).like;
        const there = applyRace(a, like, rank, 120, 17);
        const here = applyMadeRace(b, RECIPE, rank, 120, 17);
        assert.equal(b.coins, a.coins, `diff ${diff} rank ${rank}`);
        assert.deepEqual([here.bonus, here.coins, here.stars, here.newTrack], [there.bonus, 17, 0, false]);
        assert.deepEqual(b.prog, freshSave().prog);
      }
    }
  });

  test('keep the best time in the track\'s record', () => {
    const sv = freshSave();
    assert.equal(applyMadeRace(sv, RECIPE, 4, 130, 0).newBest, true);
    assert.equal(applyMadeRace(sv, RECIPE, 2, 140, 0).newBest, false);
    assert.equal(applyMadeRace(sv, RECIPE, 1, 120.25, 0).newBest, true);
    assert.deepEqual(sv.made, [{ track: RECIPE, best: 120.25 }]);
    dayEntry(sv, '2026-03-01');
    applyMadeRace(sv, dayRecipe('2026-03-01'), 3, 150, 0);
    assert.deepEqual([sv.days[0].best, sv.made.length], [150, 1]);
    assert.equal(recipeKey(sv.made[0].track), recipeKey(RECIPE));
  });

  test('the head-up display names the track under the countdown, a made one in its word\'s letters', () => {
    const named = (race) => {
      const c = new FakeContext2D(null);
      drawHUD(race, /** @type {any} */ (c), 0, 0, true);
      return c.log.filter((e) => e[0] === 'fillText' && e[2] === 640 && e[3] === 470).map((e) => e[1]);
    };
    const recipe = makeRecipe('<i>hi</i>', { theme: 'city' });
    const race = new Race(madeLevel(recipe), 0);
    assert.deepEqual(named(race), [madeLevel(recipe).name]);
    assert.match(madeLevel(recipe).name, /^<i>hi<\/i> (City|Avenue|Lights)$/);
    assert.deepEqual(named(new Race(3, 0)), ['Frosty Peaks']);
    race.state = 'race';
    assert.deepEqual(named(race), [], 'gone once the race is on');
  });

  test('are raced on the made road, against the rivals of the nearest catalog track', () => {
    const lv = madeLevel(RECIPE);
    const r = new TrialRun(RECIPE, 1).race;
    assert.equal(r.level.name, lv.name);
    assert.deepEqual(r.level.rivals, lv.rivals);
    assert.equal(roadOf(r.level), roadOf(lv));
  });
});

describe('a made track\'s title', () => {
  test('names the choices that differ from what a word gets by itself, so two tracks of one word tell apart', () => {
    const snowy = makeRecipe('zoom', { theme: 'snow', hills: 'flat' });
    const cases = [
      [makeRecipe('zoom'), 'Zoom Fields'],
      [makeRecipe('zoom', { length: 'long', twist: 'wild' }), 'Zoom Fields · Long · Wild'],
      [makeRecipe('zoom', { hills: 'mountains' }), 'Zoom Fields · Mountains'],
      [snowy, `${madeLevel(snowy).name} · Snow · Flat`],
      [1, 'Palm Beach'],
    ];
    for (const [track, want] of cases) assert.equal(trackTitle(/** @type {any} */ (track)), want);
  });
});
