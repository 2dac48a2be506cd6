// Tracks made from words as a player meets them: the custom-track screen (a word typed, the
// choices picked, the preview), a race on the made track to its results, a time trial on it
// and its challenge code, that code raced in a fresh profile on the same road, and the track
// of the day on the menu. Screenshots go to test-results/words/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, atMenu, press, frames, shown, saves, nearFinish, runUntilResults, settled, driveTrialToFinish, saveWith,
} from './ui-helpers.js';
import { makeRecipe, madeLevel, dayRecipe } from '../../web/js/generate.js';

const SHOTS = 'test-results/words';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** How many pixels of a canvas on the page are not fully transparent. */
const paintedPixels = (page, id) => page.$eval(id, (cv) => {
  const d = /** @type {HTMLCanvasElement} */ (cv).getContext('2d').getImageData(0, 0, cv.width, cv.height).data;
  let n = 0;
  for (let i = 3; i < d.length; i += 4) if (d[i] > 0) n++;
  return n;
});

/** A digest of the road of the race on the road: every curve and height, and the lap's length. */
const roadDigest = (page) => page.evaluate(() => {
  const r = /** @type {any} */ (window).__game.race;
  let h = 0x811c9dc5;
  const add = (v) => {
    const s = String(v);
    for (let i = 0; i < s.length; i++) h = Math.imul(h ^ s.charCodeAt(i), 0x01000193) >>> 0;
  };
  add(r.L);
  for (const s of r.segments) {
    add(s.curve);
    add(s.p2.world.y);
  }
  return h;
});

/** Runs frames until a screen shows. */
async function untilShown(page, id, maxFrames = 400) {
  for (let n = 0; n < maxFrames; n++) {
    if ((await shown(page)).includes(id)) return;
    await page.clock.fastForward(50);
  }
  throw new Error('never shown: ' + id);
}

/** Opens the custom-track screen from the menu. */
async function toCustom(page) {
  await press(page, '[data-go="levels"]');
  await press(page, '#b-custom');
  assert.deepEqual(await shown(page), ['s-custom']);
}

describe('a track made from a word', () => {
  test('typed, previewed, raced to the results, driven in a trial, and its code raced in a fresh profile', async () => {
    const { page, context, errors } = await atMenu(env);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await toCustom(page);
    // Nothing to race before there is a word.
    assert.equal(await page.textContent('#cu-card'), 'Type a word to make a track');
    assert.equal(await page.$eval('#b-cu-race', (b) => /** @type {HTMLButtonElement} */ (b).disabled), true);

    // A word typed, with markup in it: the preview names the track in the word's letters.
    const word = 'Wild <b>Ride</b>';
    await page.focus('#cu-word');
    await page.keyboard.type(word);
    await page.clock.runFor(400);
    await press(page, '#cu-choices [data-value="snow"]');
    await press(page, '#cu-choices [data-value="long"]');
    await press(page, '#cu-choices [data-value="mountains"]');
    const recipe = makeRecipe(word, { theme: 'snow', length: 'long', twist: 'twisty', hills: 'mountains' });
    const name = madeLevel(recipe).name;
    assert.match(name, /^Wild <b>ride<\/b> (Peaks|Pass|Slopes)$/);
    // On its track card: the name, the line under it, and no number (it is no catalog track).
    assert.equal(await page.textContent('#cu-card .lvl .ln'), name);
    assert.equal(await page.textContent('#cu-card .lvl .best'), 'Best time --:-- · Best lap --:--');
    assert.equal(await page.$$eval('#cu-card .num', (els) => els.length), 0);
    assert.equal(await page.$$eval('#s-custom b', (els) => els.length), 0, 'the word made no element');
    assert.deepEqual(await page.$$eval('#cu-choices button.on', (els) => els.map((e) => e.dataset.value)), ['snow', 'long', 'twisty', 'mountains']);
    assert.ok(await paintedPixels(page, '#cu-card canvas') > 400 * 225 * 0.9, 'the thumbnail is painted');
    const outline = await paintedPixels(page, '#cu-map');
    assert.ok(outline > 2000 && outline < 400 * 150 * 0.5, `the outline covers ${outline} pixels`);
    await settled(page, '#s-custom .panel');
    await page.screenshot({ path: `${SHOTS}/custom-screen.png` });

    // Raced against rivals at the difficulty picked here (the track screen's too), shortened
    // to its last stretch.
    await press(page, '#cu-diff .d-hard');
    assert.equal(JSON.parse((await saves(page)).at(-1)).diff, 2);
    await press(page, '#b-cu-race');
    assert.deepEqual(await shown(page), ['s-hud']);
    const raced = await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      return { name: r.level.name, rivals: r.rivals.length, diff: r.diff.name };
    });
    assert.deepEqual(raced, { name, rivals: 5, diff: 'Hard' });
    const road = await roadDigest(page);
    await frames(page, 240);
    await nearFinish(page);
    await runUntilResults(page);
    assert.deepEqual(await shown(page), ['s-hud', 's-results']);
    const rank = await page.evaluate(() => /** @type {any} */ (window).__game.race.finishRank);
    const sv = JSON.parse((await saves(page)).at(-1));
    assert.deepEqual(sv.made.map((e) => e.track), [recipe]);
    assert.ok(sv.made[0].best > 0);
    assert.deepEqual(sv.prog.medium.stars, [0, 0, 0, 0, 0, 0], 'no stars');
    assert.equal(sv.prog.medium.unlocked, 1, 'nothing unlocked');
    assert.equal(await page.$eval('.bigstar.on', () => true).catch(() => false), false);
    assert.equal(await page.textContent('#r-pos'), `${rank}${['st', 'nd', 'rd'][rank - 1] ?? 'th'} of 6`);
    assert.equal(await page.isVisible('#b-r-next'), false, 'no next track after a made one');
    assert.equal(await page.isVisible('.r-stars'), false, 'no stars to earn');
    await page.clock.runFor(1500);
    await settled(page, '#s-results .panel');
    await page.screenshot({ path: `${SHOTS}/made-results.png` });

    // Retry races the same road again, and so does Restart from the pause menu.
    await press(page, '#b-r-retry');
    assert.equal(await roadDigest(page), road);
    await page.keyboard.press('Escape');
    await press(page, '#b-restart');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await roadDigest(page), road);

    // A time trial on it, from the custom screen: its best lap is kept, and its code copied.
    await page.keyboard.press('Escape');
    await press(page, '#b-tomenu');
    await toCustom(page);
    assert.equal(await page.inputValue('#cu-word'), word);
    assert.deepEqual(await page.$$eval('#cu-recent .cu-chip', (els) => els.map((e) => [e.children[0].textContent, e.children[1].textContent])),
      [[recipe.word, 'Snow · Long · Twisty · Mountains']]);
    await press(page, '#b-cu-trial');
    assert.equal(await roadDigest(page), road);
    await driveTrialToFinish(page);
    await untilShown(page, 's-tresults');
    // The name alone would not tell this track from the word's own: the choices follow it.
    assert.equal(await page.textContent('#tr-track'), `${name} · Snow · Long · Mountains · Kelvo Roadster`);
    await press(page, '#b-tr-copy');
    await page.waitForFunction(() => document.getElementById('tr-copied').textContent !== '');
    const code = await page.inputValue('#tr-code');
    assert.match(code, /^KD11-/);
    const kept = JSON.parse((await saves(page)).at(-1)).made[0];
    assert.deepEqual(kept.track, recipe);
    assert.equal(kept.ghost.made.word, recipe.word);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
    // The custom screen shows the lap and copies its code too.
    // Track Select after a trial on a made track goes back to the custom track's screen as it
    // was left, and its Back to the track screen.
    await press(page, '#b-tr-levels');
    assert.deepEqual(await shown(page), ['s-custom']);
    assert.equal(await page.inputValue('#cu-word'), word);
    await press(page, '#b-cu-back');
    assert.deepEqual(await shown(page), ['s-levels']);
    await press(page, '#b-custom');
    assert.match(await page.textContent('#cu-card .lvl .best'), /^Best time \d:\d\d\.\d\d · Best lap \d:\d\d\.\d\d$/);
    await press(page, '#b-cu-copy');
    await page.waitForFunction(() => document.getElementById('cu-msg').textContent !== '');
    assert.equal(await page.inputValue('#cu-code'), code);
    assert.deepEqual(errors, []);
    await context.close();

    // A friend with a fresh profile pastes the code: the same road, against the same lap.
    const friend = await atMenu(env);
    await press(friend.page, '[data-go="levels"]');
    await press(friend.page, '#b-trial');
    await friend.page.fill('#c-code', code);
    await friend.page.press('#c-code', 'Enter');
    assert.deepEqual(await shown(friend.page), ['s-hud']);
    const theirs = await friend.page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return { name: g.race.level.name, challenge: g.trial.challenge, steps: g.trial.ghost.steps, made: g.trial.ghost.made };
    });
    assert.deepEqual(theirs, { name, challenge: true, steps: kept.ghost.steps, made: recipe });
    assert.equal(await roadDigest(friend.page), road);
    await driveTrialToFinish(friend.page);
    await untilShown(friend.page, 's-tresults');
    assert.match(await friend.page.textContent('#tr-record'), /challenge/i);
    assert.deepEqual(friend.errors, []);
    await friend.context.close();
  });

  test('three made tracks in three themes, on the road', async () => {
    const { page, context, errors } = await atMenu(env);
    const tracks = [['sunny side', 'beach', 'short', 'gentle', 'flat'], ['pumpkin', 'autumn', 'medium', 'wild', 'rolling'], ['midnight', 'city', 'long', 'twisty', 'mountains']];
    for (const [word, theme, length, twist, hills] of tracks) {
      await toCustom(page);
      await page.fill('#cu-word', word);
      for (const v of [theme, length, twist, hills]) await press(page, `#cu-choices [data-value="${v}"]`);
      await press(page, '#b-cu-race');
      await page.keyboard.down('ArrowUp');
      await frames(page, 420);
      await page.keyboard.up('ArrowUp');
      const on = await page.evaluate(() => {
        const r = /** @type {any} */ (window).__game.race;
        return { theme: r.level.theme, name: r.level.name, moving: r.speed > 0 };
      });
      assert.deepEqual(on, { theme, name: madeLevel(makeRecipe(word, { theme, length, twist, hills })).name, moving: true });
      await page.screenshot({ path: `${SHOTS}/track-${theme}.png` });
      await page.keyboard.press('Escape');
      await press(page, '#b-tomenu');
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the custom-track screen keeps to what a word makes', () => {
  const recentTwice = saveWith((r) => {
    r.made = [
      { track: { v: 1, word: 'kiwi', theme: 'word', length: 'short', twist: 'wild', hills: 'flat' }, best: 0 },
      { track: { v: 1, word: 'kiwi', theme: 'beach', length: 'long', twist: 'gentle', hills: 'mountains' }, best: 0 },
    ];
  });

  test('the focus comes back to the word, chips name their choices, the word takes what counts, the preview shows the climbs', async () => {
    const { page, context, errors } = await atMenu(env, { stored: recentTwice });
    const focusedId = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.textContent?.trim() || '');
    await page.evaluate(() => document.body.classList.add('nav'));
    await toCustom(page);
    assert.equal(await focusedId(), 'cu-word');

    // Coming back after Random had the focus: the word field has it, so Enter keeps the word.
    await page.fill('#cu-word', 'kiwi');
    await page.focus('#b-cu-random');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-levels']);
    await page.focus('#b-custom');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-custom']);
    assert.equal(await focusedId(), 'cu-word');
    assert.equal(await page.inputValue('#cu-word'), 'kiwi');

    // One word, two roads: each chip says which, and so does its title.
    const chips = await page.$$eval('#cu-recent .cu-chip', (els) => els.map((e) => [e.children[0].textContent, e.children[1].textContent, e.title]));
    assert.deepEqual(chips.map((c) => c.slice(0, 2)), [['kiwi', 'Short · Wild · Flat'], ['kiwi', 'Beach · Long · Gentle · Mountains']]);
    assert.notEqual(chips[0][2], chips[1][2]);

    // Down from a choice at the right of the theme row finds the row below, not the foot.
    await page.focus('#cu-choices [data-value="canyon"]');
    await page.keyboard.press('ArrowDown');
    const below = await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).dataset.value ?? document.activeElement.textContent);
    assert.ok(['snow', 'autumn', 'city'].includes(below), `Down from Canyon went to ${below}`);
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).dataset.group), 'length');

    // The field takes the twenty letters a word counts, and says so when more are typed.
    await page.fill('#cu-word', '');
    await page.focus('#cu-word');
    await page.keyboard.type('abcdefghijklmnopqrstuvwxy');
    assert.equal(await page.inputValue('#cu-word'), 'abcdefghijklmnopqrst');
    await page.clock.runFor(400);
    assert.equal(await page.textContent('#cu-msg'), 'A word counts 20 letters: the rest was left out.');
    // Twenty characters of two UTF-16 units each are twenty letters, all kept.
    await page.fill('#cu-word', '\u{1F3CE}'.repeat(20));
    assert.equal(await page.inputValue('#cu-word'), '\u{1F3CE}'.repeat(20));
    await page.fill('#cu-word', 'twenty characters ab and more');
    assert.equal(await page.inputValue('#cu-word'), 'twenty characters ab');
    await page.fill('#cu-word', 'short one');
    await page.clock.runFor(400);
    assert.equal(await page.textContent('#cu-msg'), '');

    // The climbs: the strip under the outline holds the road's height, mountains above flat.
    const climb = async (hills) => {
      await press(page, `#cu-choices [data-value="${hills}"]`);
      return page.$eval('#cu-map', (cv) => {
        const c = /** @type {HTMLCanvasElement} */ (cv);
        const d = c.getContext('2d').getImageData(0, c.height - 40, c.width, 40).data;
        // The highest painted row of the strip, counted from its foot.
        for (let y = 0; y < 40; y++) {
          for (let x = 0; x < c.width; x++) if (d[(y * c.width + x) * 4 + 3] > 0) return 40 - y;
        }
        return 0;
      });
    };
    const flat = await climb('flat');
    const mountains = await climb('mountains');
    assert.ok(flat > 0, 'a flat road is drawn too');
    assert.ok(mountains > flat + 10, `mountains stand ${mountains} px, flat ${flat} px`);
    assert.match(await page.getAttribute('#cu-map', 'aria-label'), /climbs: mountains$/);
    await settled(page, '#s-custom .panel');
    await page.screenshot({ path: `${SHOTS}/custom-recent.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the day\'s line says its hills in plain words', async () => {
    // Days after the page's own (1 March 2026) whose road is flat and mountainous.
    const DAY = 86400000;
    const start = Date.parse('2026-03-01T12:00:00Z');
    const find = (hills) => {
      for (let n = 1; n < 400; n++) if (dayRecipe(new Date(start + n * DAY).toISOString().slice(0, 10)).hills === hills) return n;
      throw new Error('no day with ' + hills);
    };
    const lines = [];
    for (const hills of ['mountains', 'flat']) {
      const { page, context } = await atMenu(env);
      await page.clock.fastForward(find(hills) * DAY);
      await press(page, '#day-card');
      lines.push(await page.$eval('#cu-day p:nth-child(2)', (p) => p.textContent));
      await context.close();
    }
    assert.match(lines[0], / · Mountains$/);
    assert.match(lines[1], / · Flat road$/);
  });
});

describe('the track of the day', () => {
  test('on the menu, the same road for everyone today, its best time kept for the day', async () => {
    // The page's clock stands at 1 March 2026, 10:00 UTC.
    const recipe = dayRecipe('2026-03-01');
    const name = madeLevel(recipe).name;
    const { page, context, errors } = await atMenu(env);
    assert.equal(await page.textContent('#day-name'), name);
    assert.equal(await page.textContent('#day-best'), 'Not raced yet today');
    assert.ok(await paintedPixels(page, '#day-thumb') > 400 * 225 * 0.9);
    await settled(page, '#day-card');
    await page.screenshot({ path: `${SHOTS}/menu-day.png` });

    await press(page, '#day-card');
    assert.deepEqual(await shown(page), ['s-custom']);
    assert.equal(await page.textContent('#cu-title'), 'Track of the Day');
    assert.equal(await page.isVisible('#cu-word'), false, 'the day\'s word is the day\'s');
    assert.equal(await page.textContent('#cu-card .lvl .ln'), name);
    await settled(page, '#s-custom .panel');
    await page.screenshot({ path: `${SHOTS}/day-screen.png` });
    // The card races it too, as on the track screen.
    await press(page, '#cu-card .lvl');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.level.name), name);
    await frames(page, 240);
    await nearFinish(page);
    await runUntilResults(page);
    const sv = JSON.parse((await saves(page)).at(-1));
    assert.equal(sv.days.length, 1);
    assert.equal(sv.days[0].day, '2026-03-01');
    assert.ok(sv.days[0].best > 0);
    assert.equal(sv.made, undefined, 'the day\'s track is not one of the player\'s own');
    await press(page, '#b-r-menu');
    assert.match(await page.textContent('#day-best'), /^Best time \d:\d\d\.\d\d · Best lap --:--$/);
    // Back on the day's screen, the day is listed with its best time.
    await press(page, '#day-card');
    assert.match(await page.textContent('#cu-day .cu-days'), new RegExp(`^Sun 1 Mar${name}\\d:\\d\\d\\.\\d\\d--:--$`));
    // A trial on the day's road: Track Select comes back to the day's screen, not the word's.
    await press(page, '#b-cu-trial');
    await driveTrialToFinish(page);
    await untilShown(page, 's-tresults');
    await press(page, '#b-tr-levels');
    assert.deepEqual(await shown(page), ['s-custom']);
    assert.equal(await page.textContent('#cu-title'), 'Track of the Day');
    await press(page, '#b-cu-back');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
