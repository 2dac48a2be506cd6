// Boot time: from the start of the page load to the PLAY button being shown (after the
// fonts, the save, every sprite and theme image and the attract race), in headless
// Chromium, for several fresh loads. Prints every load and the median; the target is a
// median under 600 ms.
//   ./bench boot
//   LOADS=15 ./bench boot
//   LANG_CODE=de ./bench boot          (the browser asks for German, as a German player's does)
//   BENCH_BASELINE=/path/to/an/older/checkout ./bench boot
//       (loads this build's web root and the older one's alternately, the older one first in odd
//        pairs and this one first in even ones, and prints the two medians side by side: a
//        machine whose load changes from second to second weighs on both alike)
//   BOOT_TRACE=1 ./bench boot         (also prints each load's timeline: the boot's marks, the
//        first paint, and when each file of the page was asked for and came in)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer, WEB_ROOT } from '../serve.js';

const LOADS = Number(process.env.LOADS ?? 7);
const TARGET_MS = 600;
const LANG = process.env.LANG_CODE ?? '';
const TRACE = process.env.BOOT_TRACE === '1';
const BASELINE = process.env.BENCH_BASELINE ? path.resolve(process.env.BENCH_BASELINE) : '';
const BASE_ROOT = BASELINE ? path.join(BASELINE, 'web') : '';
if (BASELINE && !fs.existsSync(path.join(BASE_ROOT, 'index.html'))) throw new Error(`no game under ${BASELINE}`);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const load = () => os.loadavg().map((v) => v.toFixed(2)).join(' ');

/**
 * One fresh load of the page at `url`: when PLAY was shown and when the frame showing it came.
 * @param {import('playwright-core').Browser} browser @param {string} url
 */
async function bootOnce(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...(LANG ? { locale: LANG } : {}) });
  const page = await context.newPage();
  await page.addInitScript(() => {
    const w = /** @type {any} */ (window);
    // The page's first canvas is made as its script starts: the end of the modules' load,
    // in either build, on the timeline.
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      HTMLCanvasElement.prototype.getContext = getContext;
      performance.mark('first canvas');
      return getContext.apply(this, /** @type {any} */ (args));
    };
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
  await page.goto(url);
  await page.waitForFunction(() => /** @type {any} */ (window).__paintedAt !== null, null, { timeout: 20000 });
  const r = await page.evaluate((trace) => {
    const w = /** @type {any} */ (window);
    const nav = /** @type {PerformanceNavigationTiming} */ (performance.getEntriesByType('navigation')[0]);
    const out = { play: w.__playAt, painted: w.__paintedAt, dom: nav ? nav.domContentLoadedEventEnd : NaN, timeline: /** @type {string[]} */ ([]) };
    if (trace) {
      const rows = [];
      for (const e of performance.getEntriesByType('paint')) rows.push([e.startTime, `${e.name}`]);
      for (const e of performance.getEntriesByType('mark')) rows.push([e.startTime, `mark ${e.name}`]);
      for (const e of /** @type {PerformanceResourceTiming[]} */ (performance.getEntriesByType('resource'))) {
        rows.push([e.startTime, `${new URL(e.name).pathname} (${e.initiatorType}) asked ${e.startTime.toFixed(0)}, in ${e.responseEnd.toFixed(0)}`]);
      }
      rows.push([nav.domInteractive, 'DOM interactive'], [nav.domContentLoadedEventEnd, 'DOMContentLoaded done']);
      rows.sort((a, b) => a[0] - b[0]);
      out.timeline = rows.map(([at, what]) => `${at.toFixed(0).padStart(5)}  ${what}`);
    }
    return out;
  }, TRACE);
  await context.close();
  return r;
}

const servers = { mine: await startServer(WEB_ROOT) };
if (BASE_ROOT) servers.base = await startServer(BASE_ROOT);
const browser = await launchBrowser();
/** @type {Record<string, {play: number, painted: number, dom: number}[]>} */
const rows = { mine: [], base: [] };
console.log(`boot: ${LOADS} loads${BASE_ROOT ? ` of each build, alternating with ${BASELINE}` : ''}${LANG ? `, the browser asking for ${LANG}` : ''}; load average ${load()}`);
try {
  for (let i = 0; i < LOADS; i++) {
    const order = !BASE_ROOT ? ['mine'] : i % 2 === 0 ? ['base', 'mine'] : ['mine', 'base'];
    for (const who of order) {
      const r = await bootOnce(browser, servers[who].url);
      rows[who].push(r);
      const name = BASE_ROOT ? (who === 'mine' ? 'this build' : 'baseline  ') + ' ' : '';
      console.log(`load ${i + 1}: ${name}DOM ready ${r.dom.toFixed(0)} ms, PLAY shown ${r.play.toFixed(0)} ms, on screen ${r.painted.toFixed(0)} ms`);
      if (TRACE) for (const line of r.timeline) console.log(`    ${line}`);
    }
  }
} finally {
  await browser.close();
  for (const s of Object.values(servers)) await s.close();
}

const play = median(rows.mine.map((r) => r.play));
const painted = median(rows.mine.map((r) => r.painted));
console.log(`median of ${rows.mine.length} loads: PLAY shown ${play.toFixed(0)} ms, on screen ${painted.toFixed(0)} ms (target under ${TARGET_MS} ms: ${painted < TARGET_MS ? 'met' : 'NOT met'})`);
if (BASE_ROOT) {
  const bPlay = median(rows.base.map((r) => r.play));
  const bPainted = median(rows.base.map((r) => r.painted));
  const dom = median(rows.mine.map((r) => r.dom));
  const bDom = median(rows.base.map((r) => r.dom));
  console.log(`baseline median of ${rows.base.length} loads: PLAY shown ${bPlay.toFixed(0)} ms, on screen ${bPainted.toFixed(0)} ms`);
  console.log(`paired: DOM ready ${dom.toFixed(0)} against ${bDom.toFixed(0)} ms, on screen ${painted.toFixed(0)} against ${bPainted.toFixed(0)} ms (${(painted / bPainted).toFixed(2)}x)`);
}
console.log(`boot: load average after ${load()}`);
