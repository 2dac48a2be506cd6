// Tracks made from words as a player meets them: the custom-track screen (a word typed, the
// choices picked, the preview), a race on the made track to its results, a time trial on it
// and its challenge code, that code raced in a fresh profile on the same road, and the track
// of the day on the menu. Screenshots go to test-results/words/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, atMenu, press, frames, shown, saves, nearFinish, runUntilResults, settled, driveTrialToFinish,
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
    assert.deepEqual(await page.$$eval('#cu-recent .cu-chip', (els) => els.map((e) => e.textContent)), [recipe.word]);
    await press(page, '#b-cu-trial');
    assert.equal(await roadDigest(page), road);
    await driveTrialToFinish(page);
    await untilShown(page, 's-tresults');
    assert.equal(await page.textContent('#tr-track'), `${name} · Kelvo Roadster`);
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
