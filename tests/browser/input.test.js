// The game without a mouse: every screen and a whole race by keyboard alone with the focus
// ring showing; a stand-in gamepad walking the menus and driving a race to the finish,
// unplugged and plugged back in; a phone's touch screen with its on-screen controls; and
// the stage fully visible at phone sizes. Screenshots go to test-results/input/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, openGame, takeSounds, frames, shown, settled, raceField, runUntilState, nearFinish, runUntilResults,
} from './ui-helpers.js';
import { plugPad, unplugPad, replugPad, padSet, padTap, A, B, X, LT, RT, START, UP, DOWN, RIGHT } from './pad-helpers.js';

const SHOTS = 'test-results/input';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** The id, or else the text, of the element that has the focus. */
const focusedName = (page) => page.evaluate(() => {
  const a = document.activeElement;
  if (!a || a === document.body) return null;
  return a.id || a.textContent.trim();
});
const ringShows = (page) => page.evaluate(() => {
  const a = document.activeElement;
  const st = getComputedStyle(a);
  return document.body.classList.contains('nav') && st.outlineStyle === 'solid' && st.outlineWidth === '5px';
});
/** The shell's driving input as the race reads it. */
const driving = (page) => page.evaluate(async () => {
  const { input } = await import('/js/ui.js');
  return { up: input.up, down: input.down, left: input.left, right: input.right, nitro: input.nitro };
});
const soundNames = async (page, names) => (await takeSounds(page, names)).map((s) => s.n);

/** Presses keys one after another. */
async function keys(page, ...list) {
  for (const k of list) await page.keyboard.press(k);
}

describe('keyboard alone', () => {
  test('every screen and a race from start to finish, never touching the mouse', async () => {
    const { page, context, errors } = await openGame(env);
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    await takeSounds(page);

    // The menu opens with Play in a visible ring; arrows move it, with a hover sound per move.
    await frames(page, 1);
    assert.equal(await focusedName(page), 'Play');
    assert.ok(await ringShows(page));
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedName(page), 'Garage');
    assert.deepEqual(await soundNames(page), ['hover']);
    assert.ok(await ringShows(page));
    await settled(page, '#s-menu .menu-col .btn:nth-child(2)');
    await page.screenshot({ path: `${SHOTS}/focus-menu.png` });

    // Garage: its first arrow takes the focus; ▶ shows the next car; Escape is Back.
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-garage']);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'g-prev');
    await keys(page, 'ArrowRight');
    assert.equal(await focusedName(page), 'g-next');
    await takeSounds(page);
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#g-name'), 'Blue Bolt');
    assert.deepEqual(await soundNames(page, ['click']), ['click']);
    await keys(page, 'ArrowRight');
    assert.equal(await focusedName(page), 'g-action');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-menu']);

    // How to Play, shown with the focus on Got it!, which Enter takes.
    await frames(page, 1);
    assert.equal(await focusedName(page), 'Garage', 'going back, the button the player came from');
    await keys(page, 'ArrowDown', 'Enter');
    assert.deepEqual(await shown(page), ['s-howto']);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'Got it!');
    await settled(page, '#s-howto .panel');
    await page.screenshot({ path: `${SHOTS}/howto.png` });
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);

    // Options: Space flips the focused switch once; Left and Right stay in their row; OK goes back.
    await frames(page, 1);
    assert.equal(await focusedName(page), 'How to Play');
    await keys(page, 'ArrowDown', 'Enter');
    assert.deepEqual(await shown(page), ['s-options']);
    await frames(page, 1);
    assert.equal(await focusedName(page), 't-sfx');
    await keys(page, 'ArrowDown', 'Space');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.save.music), false);
    await keys(page, 'ArrowRight');
    assert.equal(await focusedName(page), 't-music', 'right at the row end stays');
    await keys(page, 'ArrowLeft');
    assert.equal(await focusedName(page), 'v-music');
    // Down one row at a time, through the board's address and the progress file's row (Import
    // sits under the address), to OK (Replays sits beside it, at the left).
    const passed = [];
    for (let i = 0; i < 9; i++) {
      await keys(page, 'ArrowDown');
      passed.push(await focusedName(page));
    }
    assert.deepEqual(passed, ['t-motion', 't-assist', 'b-controls', 'b-full', 'b-reset', 'o-board', 'b-lang', 'b-import', 'OK']);
    assert.equal(await focusedName(page), 'OK');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    await frames(page, 1);
    await keys(page, 'ArrowUp', 'ArrowUp', 'ArrowUp');
    assert.equal(await focusedName(page), 'Play');

    // The track screen: cards in a grid; a locked card takes the focus and does nothing.
    await frames(page, 1);
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-levels']);
    await frames(page, 1);
    assert.equal(await focusedName(page), await page.textContent('#level-grid .lvl:nth-child(1)'));
    await page.keyboard.press('ArrowRight');
    assert.ok(await page.$eval('#level-grid .lvl:nth-child(2)', (e) => e === document.activeElement && e.classList.contains('locked')));
    await takeSounds(page);
    await keys(page, 'Enter', 'Space');
    assert.deepEqual(await shown(page), ['s-levels']);
    assert.deepEqual(await soundNames(page), ['nope', 'nope'], 'a locked card answers softly');
    assert.equal(await page.textContent('#lvl-note'), 'Finish in the top 3 on Kelvo Meadows to unlock Palm Beach');
    assert.ok(await page.isVisible('#lvl-note'));
    await page.keyboard.press('ArrowLeft');
    await settled(page, '#level-grid .lvl:nth-child(1)');
    await page.screenshot({ path: `${SHOTS}/focus-track.png` });
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);

    // The race: the keyboard drives as always; pause and resume by keys.
    await page.keyboard.down('ArrowUp');
    await runUntilState(page, 'race', 300);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'b-resume');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    await frames(page, 60);
    assert.ok((await raceField(page, 'speed')) > 1000);
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    await page.keyboard.up('ArrowUp');
    await runUntilResults(page);

    // Results: a podium that unlocked the next track waits on Next Track.
    await frames(page, 1);
    assert.equal(await focusedName(page), 'b-r-next');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await raceField(page, 'state'), 'countdown');
    await page.keyboard.press('Escape');
    await frames(page, 1);
    // Resume, Restart, Photo, Options, Main Menu.
    await keys(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown');
    assert.equal(await focusedName(page), 'b-tomenu');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await raceField(page, 'attract'), true);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the ring shows for the keyboard and goes away when the mouse moves', async () => {
    const { page, context } = await openGame(env);
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowDown');
    assert.ok(await ringShows(page));
    await page.mouse.move(100, 100);
    await page.mouse.move(140, 120);
    assert.equal(await page.evaluate(() => document.body.classList.contains('nav')), false);
    assert.equal(await page.$eval('#s-menu .btn', (e) => getComputedStyle(e).outlineStyle), 'none');
    await context.close();
  });

  test('a screen opened by a mouse click focuses its first or default action, so Enter acts', async () => {
    const { page, context, errors } = await openGame(env);
    await page.click('#b-start');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await focusedName(page), 'Play', 'the menu');
    assert.equal(await page.evaluate(() => document.body.classList.contains('nav')), false, 'no ring for the mouse');
    await page.click('#s-menu [data-go="levels"]');
    assert.equal(await focusedName(page), await page.$eval('#s-levels .lvl', (e) => e.id || e.textContent.trim()), 'the track screen');
    // A race from the first card; the pause menu opened by its button waits on Resume.
    await page.click('#s-levels .lvl');
    await runUntilState(page, 'race', 300);
    await page.click('#b-pause');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    assert.equal(await focusedName(page), 'b-resume', 'the pause menu');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud'], 'Enter resumed');
    // The results after a click-driven race: Enter takes their default button.
    await page.evaluate(() => { /** @type {any} */ (window).__game.race.players[0].pdist = 0; });
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    await runUntilResults(page);
    const first = await page.$eval('#s-results', (e) => e.dataset.first);
    assert.equal(await focusedName(page), first, 'the results');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// ---- gamepad ----------------------------------------------------------------------------

describe('gamepad', () => {
  test('walks the menus, drives a race to the finish, rumbles on a bump, pauses when unplugged', async () => {
    const { page, context, errors } = await openGame(env);
    await plugPad(page);
    await padTap(page, START);
    assert.deepEqual(await shown(page), ['s-menu'], 'Start presses PLAY');
    assert.deepEqual(await soundNames(page, ['init', 'click']), ['init', 'click']);

    // Menus: Play holds the focus; the d-pad moves it, A takes it, B goes back.
    assert.equal(await focusedName(page), 'Play');
    await padTap(page, DOWN);
    await padTap(page, A);
    assert.deepEqual(await shown(page), ['s-garage']);
    await frames(page, 1);
    await padTap(page, RIGHT);
    await padTap(page, A);
    assert.equal(await page.textContent('#g-name'), 'Blue Bolt');
    await padTap(page, B);
    assert.deepEqual(await shown(page), ['s-menu']);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'Garage');
    await padTap(page, DOWN);
    await padTap(page, DOWN);
    await padTap(page, A);
    assert.deepEqual(await shown(page), ['s-options']);
    await padTap(page, B);
    assert.deepEqual(await shown(page), ['s-menu'], 'B takes OK on the options');
    // The stick moves the menu too: up from Options to How to Play, then the d-pad to Play.
    await frames(page, 1);
    await padSet(page, {}, [0, -1, 0, 0]);
    await frames(page, 1);
    await padSet(page, {}, [0, 0, 0, 0]);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'How to Play');
    await padTap(page, UP);
    await padTap(page, UP);
    assert.equal(await focusedName(page), 'Play');
    await padTap(page, A);
    assert.deepEqual(await shown(page), ['s-levels']);
    await frames(page, 1);
    await padTap(page, RIGHT);
    await padTap(page, A);
    assert.deepEqual(await shown(page), ['s-levels'], 'a locked card starts nothing');
    assert.ok(await page.isVisible('#lvl-note'), 'and says why');
    await padTap(page, UP);
    await padSet(page, { 14: 1 });
    await frames(page, 1);
    await padSet(page, { 14: 0 });
    await padTap(page, A);
    assert.deepEqual(await shown(page), ['s-hud']);

    // Driving: right trigger, stick beyond its dead zone, X for nitro.
    await padSet(page, { [RT]: 1 });
    await runUntilState(page, 'race', 300);
    await frames(page, 60);
    assert.ok((await raceField(page, 'speed')) > 1000, 'the right trigger accelerates');
    await padSet(page, {}, [-0.2, 0, 0, 0]);
    await frames(page, 1);
    assert.equal((await driving(page)).left, false, 'inside the dead zone');
    const x0 = await raceField(page, 'playerX');
    await padSet(page, {}, [-0.9, 0, 0, 0]);
    await frames(page, 1);
    assert.deepEqual(await driving(page), { up: true, down: false, left: true, right: false, nitro: false });
    await frames(page, 20);
    assert.ok((await raceField(page, 'playerX')) < x0 - 0.05, 'the stick steers');
    await padSet(page, { [X]: 1, [LT]: 1 }, [0, 0, 0, 0]);
    await frames(page, 1);
    assert.deepEqual(await driving(page), { up: true, down: true, left: false, right: false, nitro: true });
    await padSet(page, { [X]: 0, [LT]: 0 });

    // A bump into a slower rival: a short, light rumble.
    await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      r.crashCD = 0;
      r.speed = 9000;
      r.playerX = 0;
      Object.assign(r.rivals[0], { dist: r.playerDist + 100, offset: 0, speed: 2000 });
    });
    await takeSounds(page);
    let bumps = 0;
    for (let n = 0; n < 10 && bumps === 0; n++) {
      await frames(page, 1);
      bumps = (await soundNames(page, ['bump'])).length;
    }
    assert.equal(bumps, 1, 'the car bumped the rival');
    await frames(page, 1);
    const rumbles = await page.evaluate(() => /** @type {any} */ (window).__rumbles);
    assert.equal(rumbles.length, 1);
    assert.equal(rumbles[0].type, 'dual-rumble');
    assert.ok(rumbles[0].duration <= 200 && rumbles[0].strongMagnitude <= 0.5, JSON.stringify(rumbles[0]));

    // Start pauses and resumes.
    await padTap(page, START);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await padTap(page, START);
    assert.deepEqual(await shown(page), ['s-hud']);

    // Pulled out mid-race: the race pauses; plugged back in, Start goes on.
    await unplugPad(page);
    await frames(page, 1);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    assert.equal(await page.textContent('#pause-note'), 'Controller disconnected: plug it back in, or carry on with another.',
      'the pause menu says why the race stopped');
    assert.equal(await page.isVisible('#pause-note'), true);
    await settled(page, '#s-pause .panel');
    await page.screenshot({ path: `${SHOTS}/pad-unplugged.png` });
    assert.equal((await driving(page)).up, false, 'a lost pad holds nothing down');
    await replugPad(page);
    await frames(page, 1);
    await padTap(page, START);
    assert.deepEqual(await shown(page), ['s-hud']);

    // To the finish on the trigger; the results wait on Next Track, and B goes to the menu.
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    assert.equal(await raceField(page, 'finishRank'), 1);
    await padSet(page, { [RT]: 0 });
    await runUntilResults(page);
    await frames(page, 1);
    assert.equal(await focusedName(page), 'b-r-next');
    await padTap(page, B);
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the pads are asked for only while one is announced, and once after the last has gone', async () => {
    const { page, context, errors } = await openGame(env);
    // Counts the page's getGamepads() calls, whichever function answers them.
    const counting = () => page.evaluate(() => {
      const w = /** @type {any} */ (window);
      const answer = navigator.getGamepads.bind(navigator);
      w.__padCalls = 0;
      navigator.getGamepads = () => { w.__padCalls++; return answer(); };
    });
    const calls = () => page.evaluate(() => /** @type {any} */ (window).__padCalls);
    await counting();
    await page.keyboard.press('Enter');
    await frames(page, 30);
    assert.equal(await calls(), 0, 'no pad announced: nothing to poll');
    await plugPad(page);
    await counting();
    await frames(page, 30);
    assert.ok((await calls()) >= 25, `a pad: polled every frame (${await calls()} in 30)`);
    await padTap(page, DOWN);
    assert.equal(await focusedName(page), 'Garage', 'the pad moves the focus');
    await unplugPad(page);
    await counting();
    await frames(page, 30);
    assert.ok((await calls()) <= 2, `gone: one last poll, ${await calls()} in 30 frames`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// ---- touch and the stage ------------------------------------------------------------------

/** The centre of an element in window pixels. */
const centre = (page, selector) => page.$eval(selector, (el) => {
  const r = el.getBoundingClientRect();
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
});

/** Puts fingers (id: point) on the screen, or lifts them, through the browser's touch input. */
async function fingers(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: Object.entries(points).map(([id, p]) => ({ x: p.x, y: p.y, id: Number(id) })),
  });
}

/** The stage's box in the window. */
const stageRect = (page) => page.$eval('#stage', (el) => {
  const r = el.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height };
});

/** Every on-screen control's box and the head-up boxes it must keep clear of, in window pixels. */
const touchBoxes = (page) => page.evaluate(async () => {
  const { HUD_ZONES } = await import('/js/input/touch.js');
  const st = document.getElementById('stage').getBoundingClientRect();
  const s = st.width / 1280;
  const hud = HUD_ZONES.map((z) => ({ name: z.name, x: st.x + z.x * s, y: st.y + z.y * s, w: z.w * s, h: z.h * s }));
  const controls = [...document.querySelectorAll('#touch [data-touch]')].map((el) => {
    const r = el.getBoundingClientRect();
    return { name: /** @type {HTMLElement} */ (el).dataset.touch, x: r.x, y: r.y, w: r.width, h: r.height, opacity: Number(getComputedStyle(el).opacity) };
  });
  return { hud, controls };
});

function assertClearOfHud({ hud, controls }, vw, vh) {
  const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  assert.deepEqual(controls.map((c) => c.name), ['left', 'right', 'brake', 'accel', 'nitro', 'pause']);
  for (const c of controls) {
    assert.ok(c.w >= 40 && c.x >= 0 && c.y >= 0 && c.x + c.w <= vw + 0.5 && c.y + c.h <= vh + 0.5, JSON.stringify(c));
    assert.ok(c.opacity > 0.3 && c.opacity < 0.9, 'semi-transparent');
    for (const z of hud) assert.ok(!overlaps(c, z), `${c.name} covers the ${z.name} box`);
  }
}

describe('touch', () => {
  test('a phone held sideways: the whole stage, taps through the menus, thumbs drive a race to the finish', async () => {
    const viewport = { width: 844, height: 390 };
    const { page, context, errors } = await openGame(env, { touch: true, viewport });
    const st = await stageRect(page);
    assert.ok(Math.abs(st.h - 390) < 0.5 && st.y > -0.5 && st.x >= 0 && st.x + st.w <= 844.5, `stage ${JSON.stringify(st)}`);
    assert.ok(await page.isHidden('#touch'), 'no controls over the menus');

    await page.tap('#b-start');
    assert.deepEqual(await shown(page), ['s-menu']);
    await page.tap('#s-menu [data-go="levels"]', { force: true });
    assert.deepEqual(await shown(page), ['s-levels']);
    await settled(page, '#level-grid .lvl:nth-child(1)');
    await page.tap('#level-grid .lvl:nth-child(1)');
    assert.deepEqual(await shown(page), ['s-hud']);
    await frames(page, 1);
    assert.ok(await page.isVisible('#touch'));
    assert.equal(await page.evaluate(() => document.body.classList.contains('nav')), false, 'no focus ring for a finger');
    assertClearOfHud(await touchBoxes(page), 844, 390);

    // Three thumbs at once: accelerate, steer right and nitro.
    const cdp = await context.newCDPSession(page);
    const acc = await centre(page, '[data-touch="accel"]');
    const right = await centre(page, '[data-touch="right"]');
    const nitro = await centre(page, '[data-touch="nitro"]');
    await fingers(cdp, 'touchStart', { 1: acc });
    await fingers(cdp, 'touchStart', { 1: acc, 2: right });
    await fingers(cdp, 'touchStart', { 1: acc, 2: right, 3: nitro });
    assert.deepEqual(await driving(page), { up: true, down: false, left: false, right: true, nitro: true });
    await runUntilState(page, 'race', 300);
    const x0 = await raceField(page, 'playerX');
    await frames(page, 30);
    await page.screenshot({ path: `${SHOTS}/touch-844x390.png` });
    assert.ok((await raceField(page, 'playerX')) > x0 + 0.05, 'steered right');
    await fingers(cdp, 'touchEnd', { 2: right, 3: nitro });
    assert.deepEqual(await driving(page), { up: true, down: false, left: false, right: false, nitro: false });
    await frames(page, 30);
    assert.ok((await raceField(page, 'speed')) > 1000, 'accelerated');

    // The pause control, then Resume by tap.
    await takeSounds(page);
    await page.tap('[data-touch="pause"]');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await frames(page, 1);
    assert.ok(await page.isHidden('#touch'));
    assert.equal((await driving(page)).up, false, 'hidden controls hold nothing down');
    await fingers(cdp, 'touchEnd', { 1: acc });
    await page.tap('#b-resume', { force: true });
    assert.deepEqual(await shown(page), ['s-hud']);
    await frames(page, 1);

    await fingers(cdp, 'touchStart', { 1: acc });
    await nearFinish(page);
    await runUntilState(page, 'finished', 300);
    await fingers(cdp, 'touchEnd', { 1: acc });
    await runUntilResults(page);
    await frames(page, 1);
    assert.ok(await page.isHidden('#touch'));
    await settled(page, '#b-r-menu');
    await page.tap('#b-r-menu');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  for (const [w, h] of [[390, 844], [1024, 768]]) {
    test(`${w}x${h}: the whole stage shows and the controls sit clear of the display`, async () => {
      const { page, context } = await openGame(env, { touch: true, viewport: { width: w, height: h } });
      const st = await stageRect(page);
      const s = Math.min(w / 1280, h / 720);
      assert.ok(Math.abs(st.w - 1280 * s) < 0.5 && Math.abs(st.h - 720 * s) < 0.5, JSON.stringify(st));
      assert.ok(st.x > -0.5 && st.y > -0.5 && st.x + st.w < w + 0.5 && st.y + st.h < h + 0.5, JSON.stringify(st));
      assert.equal(await page.isVisible('#rotate'), h > w, 'upright, the player is asked to turn the device');
      await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
      await frames(page, 90);
      assert.ok(await page.isVisible('#touch'));
      assertClearOfHud(await touchBoxes(page), w, h);
      await page.screenshot({ path: `${SHOTS}/touch-${w}x${h}.png` });
      await context.close();
    });
  }

  test('with a mouse and no touch screen there are no on-screen controls', async () => {
    const { page, context } = await openGame(env, { viewport: { width: 844, height: 390 } });
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await frames(page, 2);
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.ok(await page.isHidden('#touch'));
    assert.ok(await page.isHidden('#rotate'));
    await context.close();
  });
});
