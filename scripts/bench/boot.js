// Boot time: from the start of the page load to the PLAY button being shown (after the
// fonts, the save, every sprite and theme image and the attract race), in headless
// Chromium, for several fresh loads. Prints every load and the median; the target is a
// median under 600 ms.
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer } from '../serve.js';

const LOADS = Number(process.env.LOADS ?? 7);
const TARGET_MS = 600;

const server = await startServer();
const browser = await launchBrowser();
const rows = [];
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.addInitScript(() => {
      const w = /** @type {any} */ (window);
      w.__playAt = null;
      w.__paintedAt = null;
      // Watch from before the page is parsed, so a boot that ends early is still seen.
      new MutationObserver((records) => {
        for (const rec of records) {
          const b = /** @type {Element} */ (rec.target);
          if (w.__playAt !== null || b.id !== 'b-start' || b.classList.contains('hidden')) continue;
          w.__playAt = performance.now();
          // The next frame is the first one that shows the button on screen.
          requestAnimationFrame(() => { w.__paintedAt = performance.now(); });
        }
      }).observe(document, { attributes: true, attributeFilter: ['class'], subtree: true });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => /** @type {any} */ (window).__paintedAt !== null, null, { timeout: 20000 });
    const r = await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      const nav = /** @type {PerformanceNavigationTiming} */ (performance.getEntriesByType('navigation')[0]);
      return { play: w.__playAt, painted: w.__paintedAt, dom: nav ? nav.domContentLoadedEventEnd : NaN };
    });
    rows.push(r);
    console.log(`load ${i + 1}: DOM ready ${r.dom.toFixed(0)} ms, PLAY shown ${r.play.toFixed(0)} ms, on screen ${r.painted.toFixed(0)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const play = median(rows.map((r) => r.play));
const painted = median(rows.map((r) => r.painted));
console.log(`median of ${rows.length} loads: PLAY shown ${play.toFixed(0)} ms, on screen ${painted.toFixed(0)} ms (target under ${TARGET_MS} ms: ${painted < TARGET_MS ? 'met' : 'NOT met'})`);
