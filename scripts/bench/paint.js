// How long the page takes to paint every image it needs at start-up: the shared sprite set
// (coin, bottle, gate, ten cars) and all six themes (scenery pools, three layers, two signs).
// Each run is a fresh page load in headless Chromium; the median of the runs is printed.
// "painted" is the time the painting calls take; "ready" adds reading back one pixel of every
// image, which makes the canvas rasterise whatever it deferred. Target: ready under 250 ms.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer } from '../serve.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const RUNS = Number(process.env.RUNS ?? 7);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await startServer(ROOT);
const browser = await launchBrowser();
const painted = [];
const ready = [];
let count = 0;
try {
  for (let run = 0; run < RUNS; run++) {
    const page = await browser.newPage();
    await page.goto(server.url + 'tests/fixtures/art-harness.html');
    await page.evaluate(() => window.harnessReady);
    const r = await page.evaluate(async () => {
      const { shared, getTheme, THEMES } = await import('/web/js/levels.js');
      const t0 = performance.now();
      const s = shared();
      const themes = Object.keys(THEMES).map((key) => getTheme(key));
      const t1 = performance.now();
      const images = [s.coin, s.nitro, s.gate, ...s.playerCars, ...s.rivalCars];
      for (const t of themes) images.push(...t.pool.map((a) => a.img), t.cloudImg, t.farImg, t.nearImg, t.chevL, t.chevR);
      for (const img of images) img.getContext('2d').getImageData(0, 0, 1, 1);
      const t2 = performance.now();
      return { painted: t1 - t0, ready: t2 - t0, count: images.length };
    });
    painted.push(r.painted);
    ready.push(r.ready);
    count = r.count;
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const fmt = (xs) => xs.map((x) => x.toFixed(1)).join(' ');
console.log(`paint: ${count} images, ${RUNS} page loads`);
console.log(`paint: painted median ${median(painted).toFixed(1)} ms  (runs: ${fmt(painted)})`);
console.log(`paint: ready   median ${median(ready).toFixed(1)} ms  (runs: ${fmt(ready)})  target < 250 ms`);
