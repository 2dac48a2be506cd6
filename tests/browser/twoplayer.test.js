// Two players on one screen in real Chromium: each half follows its own car, drawn at the bottom
// middle of that half in that player's colour. Frames go to test-results/twoplayer/ for a person
// to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'twoplayer');
const save = (name, b64) => fs.writeFile(path.join(OUT_DIR, name), Buffer.from(b64, 'base64'));

describe('the shared screen in Chromium', () => {
  let harness;
  let page;

  before(async () => {
    await fs.mkdir(OUT_DIR, { recursive: true });
    harness = await openArtHarness(ROOT);
    page = harness.page;
    assert.equal(harness.fontsReady, true);
    await page.evaluate(async () => {
      const { seedMathRandom } = await import('/tests/fixtures/random.js');
      /** @type {any} */ (window).seedRandom = seedMathRandom;
      /** @type {any} */ (window).png = async (canvas) => {
        const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
        let bin = '';
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(bin);
      };
    });
  });

  after(async () => {
    await harness?.close();
  });

  test('each half follows its own car: at the bottom middle of the half, in the player\'s colour', async () => {
    // Two bare straight roads (no scenery, pickups or rivals, the verges' red stripes well off to
    // the sides), the cars far apart: each half can show only its own car. The same car twice (the second in its twin colour), then two different cars.
    const CASES = [[0, 0, 'same car'], [0, 1, 'two cars'], [2, 3, 'two other cars'], [2, 2, 'the same green car']];
    for (const [c1, c2, what] of CASES) {
      const found = await page.evaluate(async ([c1, c2]) => {
        const { Race, SEG_LEN, STEP } = await import('/web/js/engine.js');
        const { SplitScreen } = await import('/web/js/split.js');
        const { carColor } = await import('/web/js/twoplayer.js');
        /** @type {any} */ (window).seedRandom(5);
        const race = new Race(0, 0, { players: [{ car: c1 }, { car: c2 }] });
        for (const s of race.segments) {
          s.sprites = [];
          s.curve = 0;
        }
        race.rivals = [];
        race.players.forEach((car, k) => {
          car.pdist = (40 + 200 * k) * SEG_LEN;
          car.position = car.pdist;
        });
        race.keepBefore();
        const canvas = new OffscreenCanvas(1280, 720);
        const ctx = canvas.getContext('2d');
        new SplitScreen(race).draw(ctx, 0, false, STEP);
        // A colour's hue in degrees, and its saturation: a car is told by the hue of its paint.
        const hueOf = (r, g, b) => {
          const max = Math.max(r, g, b);
          const min = Math.min(r, g, b);
          const d = max - min;
          const sat = max === 0 ? 0 : d / max;
          if (d === 0) return [0, 0];
          const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
          return [(h * 60 + 360) % 360, sat];
        };
        const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
        const hues = [carColor([c1, c2], 0), carColor([c1, c2], 1)].map((h) => hueOf(...hex(h))[0]);
        // Pixels of each car's paint in each half's bottom middle, where a player's car stands:
        // how many, and where they lie on average.
        const data = ctx.getImageData(0, 0, 1280, 720).data;
        const count = hues.map(() => [0, 0].map(() => ({ n: 0, x: 0, y: 0 })));
        for (let y = 0; y < 720; y++) {
          if (y % 360 < 240) continue;
          for (let x = 540; x < 740; x++) {
            const i = (y * 1280 + x) * 4;
            const [h, sat] = hueOf(data[i], data[i + 1], data[i + 2]);
            if (sat < 0.5 || data[i] + data[i + 1] + data[i + 2] < 120) continue;
            hues.forEach((want, c) => {
              if (Math.min(Math.abs(h - want), 360 - Math.abs(h - want)) > 12) return;
              const at = count[c][y < 360 ? 0 : 1];
              at.n++;
              at.x += x;
              at.y += y % 360;
            });
          }
        }
        for (const row of count) for (const at of row) if (at.n) Object.assign(at, { x: at.x / at.n, y: at.y / at.n });
        return { count, png: await /** @type {any} */ (window).png(canvas) };
      }, [c1, c2]);
      await save(`halves-${what.replace(/ /g, '-')}.png`, found.png);
      for (const k of [0, 1]) {
        const own = found.count[k][k];
        const other = found.count[1 - k][k];
        assert.ok(own.n > 1500, `${what}: player ${k + 1}'s colour in its own half (${own.n} pixels)`);
        // Tail lights are red on every car: the other colour may show, but never as a body does.
        assert.ok(own.n > 2.5 * other.n, `${what}: half ${k + 1} shows its own player's car (${own.n} against ${other.n} pixels)`);
        assert.ok(Math.abs(own.x - 640) < 20, `${what}: player ${k + 1}'s car in the middle (x ${own.x.toFixed(1)})`);
        assert.ok(own.y > 270 && own.y < 350, `${what}: at the bottom of the half (y ${own.y.toFixed(1)})`);
      }
    }
  });
});
