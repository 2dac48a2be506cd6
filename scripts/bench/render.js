// Frame time of the road renderer at 1280 x 720 in headless Chromium: a drive through each of
// the six tracks (the autopilot at the wheel), timing render() plus the head-up display when
// ui.js provides one, up to and including a one-pixel read-back that forces rasterisation.
// Also prints the time to paint the shared sprite set and all six themes.
// Targets: median under 7 ms, 95th percentile under 10 ms.
//   ./bench render      or      FRAMES=600 HUD=0 node scripts/bench/render.js  (HUD=0: renderer alone)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer } from '../serve.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const FRAMES = Number(process.env.FRAMES ?? 600);
const WARM = 30;
const SPLIT_FRAMES = Number(process.env.SPLIT_FRAMES ?? 200);
const PHASES = ['sky', 'layers', 'road', 'sprites', 'effects', 'hud'];

const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};

const server = await startServer(ROOT);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url + 'tests/fixtures/art-harness.html');
  const result = await page.evaluate(
    (opts) =>
      new Promise((resolve) => {
        const w = new Worker('/tests/fixtures/render-bench-worker.js', { type: 'module' });
        w.onmessage = (e) => resolve(e.data);
        w.onerror = (e) => resolve({ ok: false, error: e.message });
        w.postMessage(opts);
      }),
    { frames: FRAMES, warm: WARM, splitFrames: SPLIT_FRAMES, hud: process.env.HUD !== '0' }
  );
  if (!result.ok) throw new Error(result.error);
  const all = [];
  console.log(`render: 1280 x 720, ${FRAMES} frames per track after ${WARM} warm-up frames, HUD ${result.hud ? 'included (ui.js drawHUD)' : 'not drawn'}`);
  for (const t of result.tracks) {
    all.push(...t.times);
    console.log(`render: ${t.name.padEnd(14)} median ${pct(t.times, 0.5).toFixed(2)} ms  p95 ${pct(t.times, 0.95).toFixed(2)} ms  max ${pct(t.times, 1).toFixed(2)} ms`);
  }
  // Phase medians from the split drive (a read-back after each phase; see the worker).
  const split = PHASES.map((p) => `${p} ${pct(result.phases.map((f) => f[p]), 0.5).toFixed(2)}`).join(', ');
  const splitSum = pct(result.phases.map((f) => PHASES.reduce((s, p) => s + f[p], 0)), 0.5);
  console.log(`render: all tracks     median ${pct(all, 0.5).toFixed(2)} ms  p95 ${pct(all, 0.95).toFixed(2)} ms  (targets 4.5 / 7 ms)`);
  console.log(`render: phases (median ms, each rasterised on its own; sum ${splitSum.toFixed(2)}): ${split}`);
  console.log(`render: painting the shared set and six themes took ${result.paintMs.toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}
