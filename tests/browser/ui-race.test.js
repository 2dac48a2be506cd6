// Races as a player drives them: the countdown and its head-up display, racing, pausing,
// the finish, the results screen with its stars, and where its buttons lead. Screenshots of
// every screen and head-up state go to test-results/ui/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, openGame, takeSounds, frames, shown, press, saves, saveWith, raceField, listenTexts, SHOTS,
  atMenu, runUntilState, nearFinish, runUntilResults, inEveryEngine,
} from './ui-helpers.js';

const UI_SHOTS = SHOTS;
let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS + '/firefox', { recursive: true });
});
after(async () => { await env.close(); });

/** Notes the page time at which the results screen opens. */
async function watchResults(page) {
  await page.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.__resultsAt = null;
    new MutationObserver(() => {
      if (w.__resultsAt === null && document.getElementById('s-results').classList.contains('show')) w.__resultsAt = performance.now();
    }).observe(document.getElementById('s-results'), { attributes: true });
  });
}

const sinceResults = (page) => page.evaluate(() => performance.now() - /** @type {any} */ (window).__resultsAt);
const litStars = (page) => page.$$eval('.bigstar', (s) => s.map((e) => e.classList.contains('on')));
const resultTexts = (page) => page.evaluate(() => Object.fromEntries(
  ['r-title', 'r-pos', 'r-diff', 'r-time', 'r-coins', 'r-bonus', 'r-unlock'].map((id) => [id, document.getElementById(id).textContent]),
));

describe('a race from the track screen to the results', () => {
  inEveryEngine('countdown, racing with the keyboard, finish, results with stars and Next Track', async (env, engine) => {
    const SHOTS = engine === 'firefox' ? `${UI_SHOTS}/firefox` : UI_SHOTS;
    const { page, context, errors } = await atMenu(env);
    await press(page, '[data-go="levels"]');
    await page.waitForTimeout(600);
    await page.screenshot({ path: `${SHOTS}/levels.png` });
    await press(page, '#level-grid .lvl:nth-child(1)');
    assert.deepEqual(await shown(page), ['s-hud']);
    await page.keyboard.down('ArrowUp');
    const texts = await listenTexts(page);

    // First frames: no digit yet, all lights dark, the start values.
    await frames(page, 6);
    let t = await texts();
    let strings = new Set(t.map((x) => x.t));
    // ("POS", "/6" and "km/h" never change: they come with their boxes' images, not lettered
    // every frame.)
    for (const s of ['6th', 'MEDIUM', 'LAP 1/3', '--:--', '0', 'NITRO · SPACE']) assert.ok(strings.has(s), s);
    assert.ok(!strings.has('3') && !strings.has('GO!'));
    assert.equal(t.find((x) => x.t === '6th').fill, '#d0301a');
    assert.equal(await raceField(page, 'speed'), 0);

    // The digits 3, 2, 1 in turn, then GO!
    await frames(page, 40);
    await texts();
    await frames(page, 1);
    const three = (await texts()).find((x) => x.t === '3');
    assert.ok(three, 'digit 3 once below 3.0 s');
    assert.equal(three.font, '170px LilitaOne, Impact, sans-serif');
    assert.equal(three.fill, '#ffe23f');
    // Countdown lights, sampled on the canvas: the left one red, the other two dark.
    const lights = await page.evaluate(() => {
      const c = /** @type {HTMLCanvasElement} */ (document.getElementById('game')).getContext('2d');
      return [600, 640, 680].map((x) => Array.from(c.getImageData(x, 180, 1, 1).data.slice(0, 3)));
    });
    assert.deepEqual(lights, [[0xff, 0x4a, 0x2a], [0x5a, 0x30, 0x30], [0x5a, 0x30, 0x30]]);
    await page.screenshot({ path: `${SHOTS}/hud-countdown.png` });
    await frames(page, 60);
    assert.equal((await texts()).filter((x) => x.t === '2').length > 0, true);
    await frames(page, 60);
    assert.equal((await texts()).filter((x) => x.t === '1').length > 0, true);
    await runUntilState(page, 'race', 120);
    await frames(page, 12);
    t = await texts();
    assert.ok(t.some((x) => x.t === 'GO!'));
    await page.screenshot({ path: `${SHOTS}/hud-go.png` });
    await frames(page, 60);
    await texts();
    await frames(page, 1);
    assert.ok(!(await texts()).some((x) => x.t === 'GO!'), 'GO! lasts one second');
    assert.ok((await raceField(page, 'speed')) > 1000, 'ArrowUp drives the car');
    assert.ok((await raceField(page, 'time')) > 1.1, 'the race clock runs');
    await page.screenshot({ path: `${SHOTS}/hud-race.png` });

    // Across the line: rewards written at once, FINISH!, results 1.6 s later.
    await watchResults(page);
    await nearFinish(page);
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      const pay = w.__game.race.onFinish;
      w.__game.race.onFinish = (r) => { w.__finishAt = performance.now(); pay(r); };
    });
    const before = (await saves(page)).length;
    await runUntilState(page, 'finished', 300);
    const writes = await saves(page);
    assert.equal(writes.length, before + 1);
    const fin = await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      return { rank: r.finishRank, time: r.finishTime, coins: r.coins, result: r.result };
    });
    assert.equal(fin.rank, 1);
    assert.deepEqual(fin.result, { rank: 1, stars: 3, bonus: 225, newTrack: true, coins: fin.coins });
    const saved = JSON.parse(writes.at(-1));
    assert.equal(saved.coins, fin.coins + 225);
    assert.deepEqual(saved.prog.medium, { stars: [3, 0, 0, 0, 0, 0], best: [fin.time, 0, 0, 0, 0, 0], unlocked: 2 });
    await frames(page, 1);
    t = await texts();
    assert.ok(t.some((x) => x.t === 'FINISH!'));
    assert.ok(t.some((x) => x.t === '1st'), 'the place shown is the finishing place');
    await frames(page, 20);
    await page.screenshot({ path: `${SHOTS}/hud-finish.png` });
    await runUntilResults(page);
    const wait = await page.evaluate(() => { const w = /** @type {any} */ (window); return (w.__resultsAt - w.__finishAt) / 1000; });
    // The finishing frame already counts its own time off the 1.6 s.
    assert.ok(wait > 1.55 && wait <= 1.6 + 1e-9, `results ${wait} s after the finish`);
    assert.deepEqual(await shown(page), ['s-hud', 's-results']);

    const fmt = await page.evaluate(async (time) => (await import('/js/ui.js')).fmtTime(time), fin.time);
    assert.deepEqual(await resultTexts(page), {
      'r-title': '1st Place!',
      'r-pos': '1st of 6',
      'r-diff': 'Medium',
      'r-time': fmt,
      'r-coins': '+' + fin.coins,
      'r-bonus': '+225',
      'r-unlock': 'New track unlocked: Palm Beach!',
    });
    assert.equal(await page.$eval('#r-diff', (e) => getComputedStyle(e).color), 'rgb(168, 90, 0)');
    assert.ok(await page.isVisible('#b-r-next'));
    assert.deepEqual((await takeSounds(page, ['win', 'lose'])).map((s) => s.n), ['win']);

    // Stars light at 400, 750 and 1100 ms, each with its sound.
    const lit = [];
    for (const at of [400, 750, 1100]) {
      await page.clock.runFor(at - 1 - (await sinceResults(page)));
      const beforeLit = (await litStars(page)).filter(Boolean).length;
      await page.clock.runFor(1);
      lit.push([beforeLit, (await litStars(page)).filter(Boolean).length]);
    }
    assert.deepEqual(lit, [[0, 1], [1, 2], [2, 3]]);
    assert.deepEqual((await takeSounds(page, ['star'])).map((s) => s.a[0]), [0, 1, 2]);
    await page.keyboard.up('ArrowUp');
    await page.waitForTimeout(700);
    await page.screenshot({ path: `${SHOTS}/results.png` });

    // Escape does nothing on the results screen; Next Track starts track 2.
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-results']);
    await press(page, '#b-r-next');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await raceField(page, 'levelIndex'), 1);
    assert.equal(await raceField(page, 'state'), 'countdown');
    assert.deepEqual(errors, []);
    await context.close();
  }, { before, after, test, describe });

  test('4th place: Race Over, no stars, the lose sound, no Next Track; Retry and Menu', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race', 300);
    await nearFinish(page);
    await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      for (const rv of r.rivals.slice(0, 3)) {
        rv.finished = true;
        rv.dist = r.finishDist + 5000;
      }
    });
    await runUntilState(page, 'finished', 300);
    await watchResults(page);
    await runUntilResults(page);
    const coins = await page.evaluate(() => /** @type {any} */ (window).__game.race.result.coins);
    const r = await resultTexts(page);
    assert.deepEqual([r['r-title'], r['r-pos'], r['r-bonus'], r['r-coins'], r['r-unlock']],
      ['Race Over', '4th of 6', '+38', '+' + coins, 'Finish in the top 3 to earn stars!']);
    assert.ok(await page.isHidden('#b-r-next'));
    assert.deepEqual((await takeSounds(page, ['win', 'lose'])).map((s) => s.n), ['lose']);
    await page.clock.runFor(1300);
    assert.deepEqual(await litStars(page), [false, false, false]);
    assert.deepEqual(await takeSounds(page, ['star']), []);
    const saved = JSON.parse((await saves(page)).at(-1));
    assert.deepEqual(saved.prog.medium, { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 });

    await press(page, '#b-r-retry');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await raceField(page, 'levelIndex'), 0);
    assert.equal(await raceField(page, 'state'), 'countdown');
    await context.close();
  });

  test('a podium on the last track crowns the champion; leaving early keeps the star timers', async () => {
    const stored = saveWith((r) => { r.prog.medium.unlocked = 6; });
    const { page, context } = await atMenu(env, { stored });
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(5));
    await runUntilState(page, 'race', 300);
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    await watchResults(page);
    await runUntilResults(page);
    const r = await resultTexts(page);
    assert.deepEqual([r['r-title'], r['r-unlock']], ['1st Place!', 'Champion of Kelvo Dashmere!']);
    assert.ok(await page.isHidden('#b-r-next'));
    await page.clock.runFor(500);
    await takeSounds(page);
    await press(page, '#b-r-menu');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await raceField(page, 'attract'), true);
    await page.clock.runFor(700);
    assert.deepEqual((await takeSounds(page, ['star'])).map((s) => s.a[0]), [1, 2]);
    await context.close();
  });

  test('pausing between the finish line and the results freezes the wait', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race', 300);
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    await frames(page, 30);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await frames(page, 300);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await page.keyboard.press('Escape');
    const more = await runUntilResults(page);
    assert.ok(more > 50 && more < 80, `the rest of the wait took ${more} frames`);
    await context.close();
  });
});

describe('main loop', () => {
  test('a frame 2 s after the last advances the race by at most 0.1 s', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race', 300);
    await frames(page, 3);
    const t0 = await raceField(page, 'time');
    await page.clock.fastForward(2000);
    const dt = (await raceField(page, 'time')) - t0;
    assert.ok(dt > 0.08 && dt <= 0.1 + 1e-9, `advanced ${dt} s`);
    await context.close();
  });
});

describe('head-up display in each race state', () => {
  test('off-road hint at 1.06 but not at 1.03; pause screen over the frozen race', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(3));
    await runUntilState(page, 'race', 300);
    await frames(page, 80);
    await page.keyboard.press('Escape');
    const texts = await listenTexts(page);
    const hint = async (x) => {
      await page.evaluate((x) => { /** @type {any} */ (window).__game.race.playerX = x; }, x);
      await texts();
      await frames(page, 1);
      return (await texts()).filter((t) => t.t === 'Get back on the road!');
    };
    assert.equal((await hint(1.03)).length, 0);
    const shownHint = await hint(1.06);
    assert.ok(shownHint.length >= 1);
    assert.deepEqual([shownHint[0].x, shownHint[0].y, shownHint[0].font], [640, 420, '34px LilitaOne, Impact, sans-serif']);
    assert.ok((await hint(-1.2)).length >= 1);
    await page.waitForTimeout(500);
    await page.screenshot({ path: `${SHOTS}/pause.png` });
    await page.keyboard.press('Escape');
    await frames(page, 1);
    await page.screenshot({ path: `${SHOTS}/hud-offroad.png` });
    await context.close();
  });

  test('screenshots of the start screen and every menu screen', async () => {
    const { page, context } = await openGame(env, { stored: saveWith((r) => {
      r.coins = 1450;
      r.owned[1] = true;
      r.prog.medium = { stars: [3, 2, 1, 0, 0, 0], best: [83.41666666666322, 95.5, 101.25, 0, 0, 0], unlocked: 4 };
    }) });
    await frames(page, 60);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: `${SHOTS}/splash.png` });
    await press(page, '#b-start');
    await frames(page, 30);
    await page.waitForTimeout(800);
    await page.screenshot({ path: `${SHOTS}/menu.png` });
    for (const [name, go] of [['levels-progress', 'levels'], ['garage', 'garage'], ['howto', 'howto'], ['options', 'options']]) {
      await press(page, '#s-menu [data-go="' + go + '"]');
      await frames(page, 20);
      await page.waitForTimeout(700);
      await page.screenshot({ path: `${SHOTS}/${name}.png` });
      await press(page, `#s-${go} [data-go="${go === 'options' ? 'back' : 'menu'}"]`);
    }
    await press(page, '#s-menu [data-go="garage"]');
    await press(page, '#g-next');
    await press(page, '#g-next');
    await page.waitForTimeout(500);
    await page.screenshot({ path: `${SHOTS}/garage-locked.png` });
    await context.close();
  });
});
