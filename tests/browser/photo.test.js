// Photo mode from a paused race: the pause menu's Photo hides the menu, the display and the
// pause button, moves the camera with the keys and the on-screen buttons, and takes a picture
// of the stage's size. In a browser the picture is downloaded; in the desktop window (its host
// function stood in for here) the page hands the host the PNG as base64 and says where it went.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { setup, atMenu, frames, shown, press, runUntilState } from './ui-helpers.js';

const SHOTS = 'test-results/photo';
let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** The width and height a PNG's header gives. @param {Buffer} b */
const pngSize = (b) => {
  assert.equal(b.subarray(1, 4).toString('latin1'), 'PNG');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
};

/**
 * How far apart two pictures are in a box of the stage, as the mean difference of their
 * channels (0 to 255). Each is the page's canvas as it stands ('stage') or a PNG as base64.
 */
const apart = (page, a, b, box) => page.evaluate(async ({ a, b, box }) => {
  const pixels = async (src) => {
    const c = new OffscreenCanvas(1280, 720);
    const g = /** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d'));
    if (src === 'stage') g.drawImage(/** @type {HTMLCanvasElement} */ (document.getElementById('game')), 0, 0, 1280, 720);
    else {
      const bytes = Uint8Array.from(atob(src), (ch) => ch.charCodeAt(0));
      g.drawImage(await createImageBitmap(new Blob([bytes], { type: 'image/png' })), 0, 0);
    }
    return g.getImageData(box.x, box.y, box.w, box.h).data;
  };
  const [p, q] = [await pixels(a), await pixels(b)];
  let sum = 0;
  for (let i = 0; i < p.length; i++) if (i % 4 !== 3) sum += Math.abs(p[i] - q[i]);
  return sum / (p.length * 0.75);
}, { a, b, box });

test('a paused race photographed without its display, the camera moved, the picture kept', async () => {
  const { page, errors } = await atMenu(env);
  await press(page, '[data-go="levels"]');
  await frames(page, 20);
  await press(page, '#level-grid .lvl:nth-child(1)');
  await runUntilState(page, 'race');
  await page.keyboard.down('ArrowUp');
  await frames(page, 150);
  await page.keyboard.up('ArrowUp');
  await page.keyboard.press('Escape');
  await frames(page, 30);
  assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
  const stage = await page.evaluate(() => {
    const c = /** @type {HTMLCanvasElement} */ (document.getElementById('game'));
    return c.toDataURL('image/png').slice('data:image/png;base64,'.length);
  });

  // The desktop window's host function, stood in for: it takes the name and the PNG's base64.
  await page.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.__pictures = [];
    w.goSavePicture = (name, base64) => {
      w.__pictures.push({ name, base64 });
      return Promise.resolve(`/home/player/Pictures/${name}`);
    };
  });
  await press(page, '#b-pause-photo');
  await frames(page, 30);
  assert.deepEqual(await shown(page), ['s-photo'], 'the menu and the pause button are gone');
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'b-ph-shoot');
  const race = await page.evaluate(() => { const r = /** @type {any} */ (window).__game.race; return { time: r.time, state: r.state }; });
  await page.screenshot({ path: `${SHOTS}/photo-mode.png` });

  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /** @type {any} */ (window).__pictures.length === 1);
  await page.waitForFunction(() => /Pictures/.test(document.getElementById('ph-note').textContent));
  const [asRaced] = await page.evaluate(() => /** @type {any} */ (window).__pictures);
  assert.match(asRaced.name, /^kelvo-Kelvo-Meadows-0-0\d-\d\d-20260301-\d{6}\.png$/);
  const png = Buffer.from(asRaced.base64, 'base64');
  assert.deepEqual(pngSize(png), [1280, 720]);
  fs.writeFileSync(`${SHOTS}/as-raced.png`, png);
  assert.equal(await page.$eval('#ph-note', (e) => e.textContent), `Picture saved as /home/player/Pictures/${asRaced.name}`);
  // The same moment as the paused stage, without the display: the road ahead alike, the
  // speedometer's corner and the lap box not.
  assert.ok(await apart(page, stage, asRaced.base64, { x: 300, y: 300, w: 680, h: 180 }) < 2, 'the same road');
  assert.ok(await apart(page, stage, asRaced.base64, { x: 22, y: 504, w: 204, h: 204 }) > 20, 'no speedometer');
  assert.ok(await apart(page, stage, asRaced.base64, { x: 530, y: 16, w: 220, h: 92 }) > 20, 'no lap box');

  // Moved with the keys (up, aside, back) and a button (closer): another picture, and the race
  // itself has not moved on.
  for (const k of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'KeyS', 'KeyS']) await page.keyboard.press(k);
  await press(page, '#b-ph-left');
  await frames(page, 4);
  await page.screenshot({ path: `${SHOTS}/photo-moved.png` });
  await press(page, '#b-ph-shoot');
  await page.waitForFunction(() => /** @type {any} */ (window).__pictures.length === 2);
  const moved = (await page.evaluate(() => /** @type {any} */ (window).__pictures))[1];
  fs.writeFileSync(`${SHOTS}/moved.png`, Buffer.from(moved.base64, 'base64'));
  assert.ok(await apart(page, asRaced.base64, moved.base64, { x: 0, y: 200, w: 1280, h: 520 }) > 10, 'the camera moved');
  assert.deepEqual(await page.evaluate(() => { const r = /** @type {any} */ (window).__game.race; return { time: r.time, state: r.state }; }), race);

  // In a browser, without the host's function, the picture is downloaded.
  await page.evaluate(() => { delete /** @type {any} */ (window).goSavePicture; });
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  await download.saveAs(`${SHOTS}/downloaded.png`);
  assert.deepEqual(pngSize(fs.readFileSync(`${SHOTS}/downloaded.png`)), [1280, 720]);
  assert.match(download.suggestedFilename(), /^kelvo-Kelvo-Meadows-.*\.png$/);

  // Escape: the pause menu again, and Resume drives on from where the race stood.
  await page.keyboard.press('Escape');
  await frames(page, 10);
  assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
  await press(page, '#b-resume');
  await frames(page, 30);
  assert.ok((await page.evaluate(() => /** @type {any} */ (window).__game.race.time)) > race.time);
  assert.deepEqual(errors, []);
});
