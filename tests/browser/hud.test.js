// The head-up display in real Chromium: the shadowed boxes copied from their images against
// the same boxes painted afresh on every frame, in every race state, over a real race frame.
// Both pictures of each state are saved under test-results/hud/.
//
// Chromium blends a shadowed fill onto the canvas with more precision than an 8-bit image
// keeps, so a box copied from its image (with its rim and what on it never changes) can differ
// from one painted in place by a level or two of a colour channel (of 255). Outside the boxes
// and their shadows everything, the lettering, bars and markers included, must come out bit
// for bit the same.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'hud');

/** The shadowed bodies (panels and the speedometer) with the room their shadows take. */
const BODIES = [
  [18, 16, 190, 92], [530, 16, 220, 92], [1050, 16, 140, 64], [936, 616, 332, 72], [560, 150, 160, 60],
  [22, 504, 204, 204],
];
const ROOM = 32;

const BASE = {
  state: 'race', rank: 4, finishRank: 0, lapDisplay: 1, laps: 3, time: 12.34, finishTime: 0,
  playerDist: 40000, L: 120000, coins: 3, speed: 6000, kmh: 130, nitro: 0.5, nitroOn: false,
  countdown: 0, goFlash: 0, floaters: [], playerX: 0.2,
};
const FLOATERS = [
  { text: '+1', x: 630, y: 520, life: 0.3, col: '#ffd23f', big: false },
  { text: 'FINAL LAP!', x: 640, y: 300, life: 1.4, col: '#ffffff', big: true },
];

// Drawn in this order on one page, so each state follows another whose texts differ.
const STATES = [
  ['countdown-dark', { state: 'countdown', countdown: 3.6, rank: 6, time: 0, speed: 0, kmh: 0, coins: 0, nitro: 0.5 }],
  ['countdown-3', { state: 'countdown', countdown: 2.5, rank: 6, time: 0, speed: 0, kmh: 0, coins: 0 }],
  ['countdown-1', { state: 'countdown', countdown: 0.4, rank: 6, time: 0, speed: 0, kmh: 0, coins: 0, nitro: 0.01 }],
  ['go', { goFlash: 0.6, rank: 5, time: 0.4, speed: 900, kmh: 20, nitro: 0.02 }],
  ['racing', { rank: 3, coins: 12, speed: 9000, kmh: 195 }],
  ['nitro', { rank: 1, nitroOn: true, nitro: 0.7, speed: 16000, kmh: 347, coins: 27 }],
  ['floaters', { rank: 2, lapDisplay: 3, floaters: FLOATERS }],
  ['off-road', { playerX: -1.2, speed: 4000, kmh: 87 }],
  ['paused', { rank: 2, lapDisplay: 2, coins: 104, playerX: 1.3 }],
  ['finish', { state: 'finished', rank: 5, finishRank: 2, time: 99, finishTime: 83.456, coins: 31 }, 1.5],
  ['results-behind', { state: 'finished', rank: 3, finishRank: 1, time: 140, finishTime: 101.2, coins: 31 }, -0.3],
];

let harness;
let page;

before(async () => {
  harness = await openArtHarness(ROOT);
  page = harness.page;
  assert.equal(harness.fontsReady, true);
  await fs.mkdir(OUT_DIR, { recursive: true });
});

after(async () => {
  await harness?.close();
});

describe('head-up display in Chromium', () => {
  test('copied boxes match boxes painted afresh in every race state', async () => {
    const results = await page.evaluate(async ({ BASE, STATES, BODIES, ROOM }) => {
      const { drawHUD } = await import('/web/js/hud.js');
      const { Race, STEP } = await import('/web/js/engine.js');
      const { shared, DIFFS } = await import('/web/js/levels.js');
      shared();
      // A busy background: a race a few seconds in, rivals and scenery about.
      Math.random = () => 0.5;
      const race = new Race(1, 0);
      for (let i = 0; i < 60 * 6; i++) race.update(STEP, { up: true, down: false, left: false, right: false, nitro: false });
      const bg = new OffscreenCanvas(1280, 720);
      race.render(bg.getContext('2d'), 1280, 720);
      const rivals = race.rivals.map((r) => ({ dist: r.dist }));
      const { png } = /** @type {any} */ (window);
      const out = [];
      for (const [name, over, timer = 0] of STATES) {
        const r = { ...BASE, diff: DIFFS[(out.length % 3)], rivals, ...over };
        const frame = (direct) => {
          const c = new OffscreenCanvas(1280, 720);
          const ctx = c.getContext('2d');
          ctx.drawImage(bg, 0, 0);
          drawHUD(/** @type {any} */ (r), ctx, timer, out.length % 4, direct);
          return c;
        };
        // Copied twice: the second frame draws from images the first one made.
        frame(false);
        const copied = frame(false);
        const painted = frame(true);
        const a = copied.getContext('2d').getImageData(0, 0, 1280, 720).data;
        const b = painted.getContext('2d').getImageData(0, 0, 1280, 720).data;
        const inBody = (x, y) => BODIES.some(([bx, by, bw, bh]) =>
          x >= bx - ROOM && x < bx + bw + ROOM && y >= by - ROOM && y < by + bh + ROOM);
        let outside = 0;
        let worst = 0;
        let firstOutside = null;
        for (let i = 0; i < a.length; i++) {
          const d = Math.abs(a[i] - b[i]);
          if (d === 0) continue;
          const p = i >> 2;
          const x = p % 1280;
          const y = Math.floor(p / 1280);
          if (inBody(x, y)) worst = Math.max(worst, d);
          else {
            outside++;
            firstOutside ??= [x, y];
          }
        }
        out.push({ name, outside, worst, firstOutside, pngCopied: await png(copied), pngPainted: await png(painted) });
      }
      return out;
    }, { BASE, STATES, BODIES, ROOM });

    for (const { name, outside, worst, firstOutside, pngCopied, pngPainted } of results) {
      await fs.writeFile(path.join(OUT_DIR, `${name}.png`), Buffer.from(pngCopied, 'base64'));
      await fs.writeFile(path.join(OUT_DIR, `${name}-painted.png`), Buffer.from(pngPainted, 'base64'));
      assert.equal(outside, 0, `${name}: ${outside} channel values differ outside the boxes, first at ${firstOutside}`);
      assert.ok(worst <= 2, `${name}: a box differs by ${worst} levels`);
    }
  });
});
