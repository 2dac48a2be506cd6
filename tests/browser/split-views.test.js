// The shared screen's views in real Chromium, for two players (halves) and three or four
// (quarters): each view follows its own player's car, drawn at the bottom middle of that view in
// that player's colour; and on the grid no box of any view's display covers a player's car.
// Screenshots go to test-results/split-views/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'split-views');
const save = (name, b64) => fs.writeFile(path.join(OUT_DIR, name), Buffer.from(b64, 'base64'));

describe('the shared screen\'s views in Chromium', () => {
  let harness;
  let page;

  before(async () => {
    await fs.mkdir(OUT_DIR, { recursive: true });
    harness = await openArtHarness(ROOT);
    page = harness.page;
    assert.equal(harness.fontsReady, true);
  });

  after(async () => {
    await harness?.close();
  });

  test('each view follows its own car: at the bottom middle of the view, in the player\'s colour', async () => {
    // Bare straight roads (no scenery, pickups or rivals, the verges' red stripes well off to the
    // sides), the cars far apart: each view can show only its own car. The same car taken twice
    // or four times is drawn in tints of its own.
    const CASES = [
      [[0, 0], 'same-car'], [[0, 1], 'two-cars'], [[2, 3], 'two-other-cars'], [[2, 2], 'the-same-green-car'],
      [[3, 1, 3], 'three-players'], [[0, 1, 2, 3], 'four-cars'], [[0, 0, 0, 0], 'one-car-four-times'],
    ];
    for (const [cars, what] of CASES) {
      const found = await page.evaluate(async (cars) => {
        const { Race, SEG_LEN, STEP } = await import('/web/js/engine.js');
        const { SplitScreen } = await import('/web/js/split.js');
        const { carColor } = await import('/web/js/twoplayer.js');
        /** @type {any} */ (window).seedRandom(5);
        const race = new Race(0, 0, { players: cars.map((car) => ({ car })) });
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
        const split = new SplitScreen(race);
        split.draw(ctx, 0, false, STEP);
        // A colour's hue in degrees, and its saturation: a car is told by the hue of its paint.
        const hueOf = (r, g, b) => {
          const max = Math.max(r, g, b);
          const d = max - Math.min(r, g, b);
          const sat = max === 0 ? 0 : d / max;
          if (d === 0) return [0, 0];
          const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
          return [(h * 60 + 360) % 360, sat];
        };
        const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
        const hues = cars.map((_, k) => hueOf(...hex(carColor(cars, k)))[0]);
        // count[c][v]: pixels of player c's paint in view v's bottom middle (where a player's car
        // stands: 100 pixels either side of the view's centre, its lowest third), and where on
        // average, in the view's own coordinates.
        const data = ctx.getImageData(0, 0, 1280, 720).data;
        const views = split.parts.slice(0, cars.length);
        const count = hues.map(() => views.map(() => ({ n: 0, x: 0, y: 0 })));
        views.forEach(([vx, vy, vw, vh], v) => {
          for (let y = vy + Math.round((vh * 2) / 3); y < vy + vh; y++) {
            for (let x = vx + vw / 2 - 100; x < vx + vw / 2 + 100; x++) {
              const i = (y * 1280 + x) * 4;
              const [h, sat] = hueOf(data[i], data[i + 1], data[i + 2]);
              if (sat < 0.5 || data[i] + data[i + 1] + data[i + 2] < 120) continue;
              hues.forEach((want, c) => {
                if (Math.min(Math.abs(h - want), 360 - Math.abs(h - want)) > 12) return;
                const at = count[c][v];
                at.n++;
                at.x += x - vx;
                at.y += y - vy;
              });
            }
          }
        });
        for (const row of count) for (const at of row) if (at.n) Object.assign(at, { x: at.x / at.n, y: at.y / at.n });
        return { count, views, png: await /** @type {any} */ (window).png(canvas) };
      }, cars);
      await save(`views-${what}.png`, found.png);
      for (let k = 0; k < cars.length; k++) {
        const own = found.count[k][k];
        const [, , w, h] = found.views[k];
        assert.ok(own.n > 1500, `${what}: player ${k + 1}'s colour in its own view (${own.n} pixels)`);
        for (let c = 0; c < cars.length; c++) {
          if (c === k) continue;
          // Tail lights are red on every car: another colour may show, but never as a body does.
          const other = found.count[c][k].n;
          assert.ok(own.n > 2.5 * other, `${what}: view ${k + 1} shows its own player's car (${own.n} against player ${c + 1}'s ${other} pixels)`);
        }
        assert.ok(Math.abs(own.x - w / 2) < 20, `${what}: player ${k + 1}'s car in the middle (x ${own.x.toFixed(1)} of ${w})`);
        assert.ok(own.y > h * 0.75 && own.y < h * 0.97, `${what}: at the bottom of the view (y ${own.y.toFixed(1)} of ${h})`);
      }
    }
  });

  test('on the grid no box of any view\'s display covers a player\'s car', async () => {
    // Each car's pixels are those that change when that car alone is drawn blank; none of them
    // may change when the displays are drawn over the picture. Two players stand side by side
    // and each half shows both cars; a quarter shows at least its own player's car.
    const CASES = [[0, [0, 1]], [2, [2, 3]], [4, [1, 1]], [5, [3, 0]], [0, [0, 1, 2, 3]], [3, [2, 2, 2, 2]], [5, [1, 3, 0]], [2, [3, 0, 1]]];
    for (const [track, cars] of CASES) {
      const found = await page.evaluate(async ([track, cars]) => {
        const { Race, STEP } = await import('/web/js/engine.js');
        const { SplitScreen } = await import('/web/js/split.js');
        /** @type {any} */ (window).seedRandom(11);
        const race = new Race(track, 0, { players: cars.map((car) => ({ car })) });
        const none = { up: false, down: false, left: false, right: false, nitro: false };
        // Early in the countdown, before its digits: the cars stand on the grid side by side.
        for (let i = 0; i < 20; i++) race.update(STEP, cars.map(() => none));
        const frame = (hud) => {
          const canvas = new OffscreenCanvas(1280, 720);
          const ctx = canvas.getContext('2d');
          new SplitScreen(race).draw(ctx, 0, hud, STEP);
          return { canvas, data: ctx.getImageData(0, 0, 1280, 720).data };
        };
        // The first frames make the pictures' shrunk copies, which later frames draw from.
        frame(true);
        frame(false);
        const bare = frame(false);
        const shown = frame(true);
        // A few pixels of the far road come out a little differently from one view to the next:
        // only pixels that two views draw alike are told apart.
        const again = frame(false).data;
        const differs = (a, b, i) => Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 12;
        const views = new SplitScreen(race).parts.slice(0, cars.length);
        const viewOf = (i) => {
          const x = (i / 4) % 1280;
          const y = Math.floor(i / 4 / 1280);
          return views.findIndex(([vx, vy, vw, vh]) => x >= vx && x < vx + vw && y >= vy && y < vy + vh);
        };
        // covered[k][v]: of player k's car's pixels in view v, how many, and how many covered.
        const covered = race.players.map((car) => {
          const img = car.carImg;
          car.carImg = new OffscreenCanvas(img.width, img.height);
          const without = frame(false).data;
          car.carImg = img;
          const at = views.map(() => ({ n: 0, hidden: 0 }));
          for (let i = 0; i < without.length; i += 4) {
            if (!differs(bare.data, without, i) || differs(bare.data, again, i)) continue;
            const v = viewOf(i);
            if (v < 0) continue;
            at[v].n++;
            if (differs(bare.data, shown.data, i)) at[v].hidden++;
          }
          return at;
        });
        return { covered, png: await /** @type {any} */ (window).png(shown.canvas) };
      }, [track, cars]);
      await save(`grid-track-${track}-${cars.length}.png`, found.png);
      found.covered.forEach((at, k) => {
        at.forEach(({ n, hidden }, v) => {
          if (cars.length === 2 || v === k) assert.ok(n > 1000, `track ${track}, ${cars.length} players: player ${k + 1}'s car seen in view ${v + 1} (${n} pixels)`);
          assert.equal(hidden, 0, `track ${track}, ${cars.length} players: ${hidden} of player ${k + 1}'s ${n} car pixels in view ${v + 1} under a display's box`);
        });
      });
    }
  });
});
