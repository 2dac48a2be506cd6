// A race watched again: driven with the keyboard to its finish, Watch Replay from its results,
// each speed, pause and steps, the timeline, each camera, a rival followed, the display hidden,
// a picture taken (a PNG of the stage's size), and the replay exported and imported in a fresh
// profile. Screenshots of each camera and of the controls go to test-results/replay/.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { setup, openGame, atMenu, frames, shown, press } from './ui-helpers.js';

const SHOTS = 'test-results/replay';
let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** Drives the race on the road with the arrow keys, keeping to the road's line, until its results open. */
async function driveToResults(page) {
  await page.keyboard.down('ArrowUp');
  let held = '';
  for (let n = 0; n < 60 * 60 * 6; n += 10) {
    const want = await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      const aim = r.seg((r.position + 839.1) % r.L).curve * 0.04;
      return r.playerX > aim + 0.08 ? 'ArrowLeft' : r.playerX < aim - 0.08 ? 'ArrowRight' : '';
    });
    if (want !== held) {
      if (held) await page.keyboard.up(held);
      if (want) await page.keyboard.down(want);
      held = want;
    }
    await frames(page, 10);
    if ((await shown(page)).includes('s-results')) {
      if (held) await page.keyboard.up(held);
      await page.keyboard.up('ArrowUp');
      return;
    }
  }
  throw new Error('the race never finished');
}

const controls = (page) => page.evaluate(() => {
  const m = /** @type {any} */ (window).__game.mode;
  const c = m.controls;
  return { kind: m.kind, at: c.replayer.at, steps: c.replayer.steps, paused: c.paused, speed: c.speed, camera: c.camera, follow: c.follow, clean: c.clean };
});

/** The width and height a PNG's header gives. @param {Buffer} b */
const pngSize = (b) => {
  assert.equal(b.subarray(1, 4).toString('latin1'), 'PNG');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
};

test('a race watched again with every control, a picture, and the replay carried to a fresh profile', async () => {
  const { page, context, errors } = await atMenu(env);
  await press(page, '[data-go="levels"]');
  await page.waitForTimeout(300);
  await press(page, '#level-grid .lvl:nth-child(1)');
  await driveToResults(page);
  const raced = await page.evaluate(() => {
    const r = /** @type {any} */ (window).__game.race;
    return { place: r.players[0].finishRank, time: r.players[0].finishTime, coins: r.players[0].coins };
  });
  const saved = JSON.parse(await page.evaluate(() => /** @type {any} */ (window).__saves.at(-1)));
  assert.equal(saved.replays?.length, 1, 'the race is kept in the save');
  assert.equal(saved.replays[0].place, raced.place);

  await press(page, '#b-r-replay');
  await frames(page, 2);
  assert.deepEqual(await shown(page), ['s-replay']);
  let c = await controls(page);
  assert.equal(c.kind, 'replay');
  assert.equal(c.at < 5, true, 'from the start');

  // Each speed: sixty frames step the race by a quarter to four times sixty steps.
  for (const [i, per] of [[0, 0.25], [1, 0.5], [2, 1], [3, 2], [4, 4]]) {
    await press(page, `#s-replay .rp-speed[data-speed="${i}"]`);
    const from = (await controls(page)).at;
    await frames(page, 60);
    const moved = (await controls(page)).at - from;
    assert.ok(Math.abs(moved - 60 * per) <= 2 * per + 1, `speed ${per}: ${moved} steps`);
  }
  await press(page, '#s-replay .rp-speed[data-speed="2"]');

  // Pause, a step forward and back.
  await page.keyboard.press('Space');
  c = await controls(page);
  assert.equal(c.paused, true);
  await frames(page, 30);
  assert.equal((await controls(page)).at, c.at, 'paused, it stands');
  await page.keyboard.press('ArrowRight');
  assert.equal((await controls(page)).at, c.at + 1);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.equal((await controls(page)).at, c.at - 1);
  await page.screenshot({ path: `${SHOTS}/controls.png` });
  // The controls leave the display's speedometer and nitro gauge in sight, at any window size.
  for (const [w, h] of [[1280, 720], [1000, 700], [1600, 900]]) {
    await page.setViewportSize({ width: w, height: h });
    await frames(page, 2);
    const overlaps = await page.evaluate(async () => {
      const { STAGE_LAYOUT } = await import('/js/hud.js');
      const stage = document.getElementById('stage').getBoundingClientRect();
      const k = stage.width / STAGE_LAYOUT.w;
      const bar = document.getElementById('rp-bar').getBoundingClientRect();
      const b = { x: (bar.left - stage.left) / k, y: (bar.top - stage.top) / k, w: bar.width / k, h: bar.height / k };
      const hit = (r) => b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h;
      return { bar: b, speed: hit(STAGE_LAYOUT.speedBox), nitro: hit(STAGE_LAYOUT.nitro.box) };
    });
    assert.equal(overlaps.speed || overlaps.nitro, false, `${w}x${h}: ${JSON.stringify(overlaps)}`);
  }
  await page.setViewportSize({ width: 1280, height: 720 });

  // The timeline: to the middle and back near the start, the race as it stood there.
  const mid = Math.floor(c.steps / 2);
  await page.$eval('#rp-seek', (el, v) => {
    /** @type {HTMLInputElement} */ (el).value = String(v);
    el.dispatchEvent(new Event('input'));
  }, mid);
  assert.equal((await controls(page)).at, mid);
  const time = await page.evaluate(() => /** @type {any} */ (window).__game.race.time);
  await page.$eval('#rp-seek', (el) => {
    /** @type {HTMLInputElement} */ (el).value = '200';
    el.dispatchEvent(new Event('input'));
  });
  await page.$eval('#rp-seek', (el, v) => {
    /** @type {HTMLInputElement} */ (el).value = String(v);
    el.dispatchEvent(new Event('input'));
  }, mid);
  assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.time), time, 'the same moment, seeked back to');

  // Each camera, following the player and then a rival.
  await page.keyboard.press('Space');
  for (const follow of ['You', 'rival']) {
    for (const camera of ['Behind', 'High Behind', 'Far Behind', 'Roadside']) {
      assert.equal(await page.$eval('#b-rp-camera', (b) => b.textContent), camera);
      await frames(page, 20);
      await page.screenshot({ path: `${SHOTS}/camera-${follow}-${camera.replace(' ', '-').toLowerCase()}.png` });
      await press(page, '#b-rp-camera');
    }
    if (follow === 'You') await press(page, '#b-rp-follow');
    assert.equal((await controls(page)).follow, 1);
  }
  assert.match(await page.$eval('#b-rp-follow', (b) => b.getAttribute('aria-label')), /^Following: /);

  // Hidden: no display drawn and no controls shown; a key brings them back.
  await page.keyboard.press('KeyH');
  assert.equal((await controls(page)).clean, true);
  assert.equal(await page.$eval('#rp-bar', (e) => getComputedStyle(e).display), 'none');
  await frames(page, 4);
  await page.screenshot({ path: `${SHOTS}/clean.png` });
  await page.keyboard.press('KeyA');
  assert.equal((await controls(page)).clean, false);

  // A picture from photo mode, the camera moved up and aside.
  await page.keyboard.press('KeyP');
  assert.equal((await controls(page)).paused, true);
  for (const k of ['ArrowUp', 'ArrowUp', 'ArrowLeft', 'KeyS']) await page.keyboard.press(k);
  const [pic] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  await pic.saveAs(`${SHOTS}/picture.png`);
  const png = fs.readFileSync(`${SHOTS}/picture.png`);
  assert.deepEqual(pngSize(png), [1280, 720]);
  assert.match(pic.suggestedFilename(), /^kelvo-Meadow.*\.png$|^kelvo-.*\.png$/);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await frames(page, 2);
  assert.ok((await shown(page)).includes('s-results'), 'back to the results');

  // Exported from the Replays screen, imported in a fresh profile and watched there.
  await page.evaluate(() => { /** @type {any} */ (window).goExport = undefined; });
  await press(page, '#b-r-menu');
  await press(page, '[data-go="options"]');
  await press(page, '#b-replays');
  assert.match(await page.$eval('#rps-list', (e) => e.textContent), /Race/);
  const [file] = await Promise.all([page.waitForEvent('download'), press(page, '#rps-list li button:nth-of-type(3)')]);
  const exported = `${SHOTS}/exported.json`;
  await file.saveAs(exported);
  assert.deepEqual(errors, []);
  await context.close();

  const fresh = await openGame(env, { host: false });
  await press(fresh.page, '#b-start');
  await press(fresh.page, '[data-go="options"]');
  await press(fresh.page, '#b-replays');
  assert.match(await fresh.page.$eval('#rps-list', (e) => e.textContent), /No replays yet/);
  // A damaged file first: refused with its reason.
  fs.writeFileSync(`${SHOTS}/damaged.json`, fs.readFileSync(exported, 'utf8').replace(/"input":\["./, '"input":["!'));
  await fresh.page.setInputFiles('#rps-file', `${SHOTS}/damaged.json`);
  await fresh.page.waitForFunction(() => document.getElementById('rps-note').textContent !== '');
  assert.match(await fresh.page.$eval('#rps-note', (e) => e.textContent), /damaged/);
  await fresh.page.setInputFiles('#rps-file', exported);
  await fresh.page.waitForFunction(() => /imported/.test(document.getElementById('rps-note').textContent));
  await fresh.page.screenshot({ path: `${SHOTS}/replays-screen.png` });
  await press(fresh.page, '#rps-list li button:nth-of-type(1)');
  await frames(fresh.page, 2);
  assert.deepEqual(await shown(fresh.page), ['s-replay']);
  // Played to its end in the fresh profile, the race comes to the same place and time.
  await fresh.page.evaluate(() => {
    const c = /** @type {any} */ (window).__game.mode.controls;
    c.replayer.seek(c.replayer.steps);
  });
  const again = await fresh.page.evaluate(() => {
    const p = /** @type {any} */ (window).__game.race.players[0];
    return { place: p.finishRank, time: p.finishTime, coins: p.coins };
  });
  assert.deepEqual(again, raced);
  assert.deepEqual(fresh.errors, []);
  await fresh.context.close();
});
