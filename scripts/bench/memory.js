// Memory of the page over a long stretch of racing: the private memory (Private_Dirty +
// Private_Swap of /proc/PID/smaps_rollup, the pages nobody else shares) of the process that
// runs the page, printed every minute with its growth since the first minute. The script's
// heap levels off early; what this watches is what the engine holds for the page outside it
// (canvas backings, decoded pictures, audio graphs), which only a long run shows.
//
// It plays the way a player with the auto-accelerate assist on does: the save record it starts
// from has the assist on, so the car drives itself, with nobody steering (it wanders onto the
// grass and back, so a race takes about three minutes); the bench presses Enter from the splash
// screen through Play to the first track, and then every four seconds: a race ignores it, and
// on the results screen it presses the button that has the focus (Next Track, or Retry when
// the car missed the podium), so race follows race for the whole run, with the countdown,
// the music and sounds, the finish and the results of each.
//
//   ./bench memory                           the desktop host (WebKitGTK) under Xvfb, 30 minutes
//   BENCH_MINUTES=5 ./bench memory           a shorter run to iterate
//   BENCH_BROWSER=chromium ./bench memory    the same page in headless Chromium (its renderer)
//   BENCH_BINARY=/path/to/kelvo-dashmere ./bench memory     another build of the host
//   BENCH_WEB_ROOT=/path/to/web BENCH_BROWSER=chromium ./bench memory   another web root
//   BENCH_SHOTS=/some/folder ./bench memory  a picture of the window each minute, to see it race
// Target: after the first minute, at most 20 MB more over a 30-minute race.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  ROOT, GAME_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindow, activate, key, sleep, descendants, savePng, memoryRollup,
} from '../../tests/desktop/x11.js';

const MINUTES = Number(process.env.BENCH_MINUTES ?? 30);
const BROWSER = process.env.BENCH_BROWSER ?? 'host';
const SAMPLE_MS = 60000;
const PRESS_MS = 4000;
const TARGET_MB = 20;

// A fresh player's record with the assist on and both sound switches on.
const RECORD = {
  coins: 0,
  diff: 1,
  prog: Object.fromEntries(['easy', 'medium', 'hard'].map((d) => [d, { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 }])),
  car: 0,
  owned: [true, false, false, false],
  sfx: true,
  music: true,
  settings: { autoAccel: true },
};

const privateKiB = (pid) => {
  const r = memoryRollup(pid);
  return (r.Private_Dirty ?? 0) + (r.Private_Swap ?? 0);
};
const mb = (kib) => (kib / 1024).toFixed(1);
const cmdline = (pid) => {
  try { return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0'); } catch { return []; }
};

/**
 * Samples `pid` every minute for MINUTES minutes while `press` is called every few seconds;
 * prints a line per minute and returns the samples (KiB).
 * @param {() => number} pidOf the page's process now (0 when it is gone)
 * @param {() => Promise<void>} press
 * @param {() => string} [note] extra words for each line
 */
async function watch(pidOf, press, note = () => '', shoot = async (_m) => {}) {
  const samples = [];
  const t0 = performance.now();
  let nextSample = t0 + SAMPLE_MS;
  samples.push(privateKiB(pidOf()));
  console.log(`minute  0: ${mb(samples[0]).padStart(7)} MB private  ${note()}`);
  while (samples.length <= MINUTES) {
    await press().catch((e) => console.log(`  (a key press failed: ${e.message})`));
    const wait = Math.min(PRESS_MS, nextSample - performance.now());
    if (wait > 0) await sleep(wait);
    if (performance.now() >= nextSample) {
      const pid = pidOf();
      if (!pid) throw new Error('the page\'s process has gone');
      const kib = privateKiB(pid);
      samples.push(kib);
      const m = samples.length - 1;
      const growth = m >= 1 ? ` ${kib - samples[1] >= 0 ? '+' : ''}${mb(kib - samples[1])} MB since minute 1` : '';
      console.log(`minute ${String(m).padStart(2)}: ${mb(kib).padStart(7)} MB private ${growth}  ${note()}`);
      nextSample += SAMPLE_MS;
      await shoot(m).catch(() => {});
    }
  }
  return samples;
}

function summary(samples, what) {
  const last = samples[samples.length - 1];
  const growth = last - samples[1];
  const span = samples.length - 2;
  console.log(`\n${what}: ${mb(samples[1])} MB at minute 1, ${mb(last)} MB at minute ${samples.length - 1}`);
  console.log(`growth after the first minute: ${mb(growth)} MB over ${span} min (${(growth / 1024 / Math.max(1, span * 60)).toFixed(3)} MB/s)`);
  // The engine may give back a heap of memory at once (a collection), which the last minute
  // alone would hide: the highest minute says how far it got.
  const peak = Math.max(...samples.slice(1));
  console.log(`highest: ${mb(peak)} MB at minute ${samples.indexOf(peak)}, ${mb(peak - samples[1])} MB above minute 1`);
  if (span > 0) {
    const per30 = (growth / 1024 / span) * 29;
    const verdict = span >= 29 ? (growth / 1024 <= TARGET_MB ? 'met' : 'NOT met') : `a ${span}-minute run; at this rate ${per30.toFixed(1)} MB over 30 min`;
    console.log(`target at most ${TARGET_MB} MB more after the first minute of a 30-minute race: ${verdict}`);
  }
}

async function desktopHost() {
  const binary = process.env.BENCH_BINARY || GAME_BINARY;
  if (!process.env.BENCH_BINARY) execFileSync(path.join(ROOT, 'scripts', 'build-host.sh'), { stdio: 'inherit' });
  const appData = tempAppData('memory');
  fs.mkdirSync(path.dirname(saveFile(appData)), { recursive: true });
  fs.writeFileSync(saveFile(appData), JSON.stringify(RECORD));
  const screen = await startDisplay(1920, 1080);
  const host = startHost(screen, appData, binary);
  // A run stopped early (Ctrl+C) still ends the host, its view and the display it started.
  const stop = async () => {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
    process.exit(130);
  };
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
  try {
    const id = await findWindow(screen);
    // The web process appears once the view loads the page; the start screen needs its fonts.
    const webPid = () => descendants(host.proc.pid).find((p) => /^WebKitWebProces/.test(p.name))?.pid ?? 0;
    for (let i = 0; i < 200 && !webPid(); i++) await sleep(100);
    if (!webPid()) throw new Error('no WebKitWebProcess under the host');
    await sleep(4000);
    await activate(screen, id);
    // Splash (PLAY), the menu (Play), the track screen (the first track).
    for (const k of ['Return', 'Return', 'Return']) {
      await key(screen, k);
      await sleep(1500);
    }
    console.log(`host ${binary}, web process ${webPid()}; sampling every minute for ${MINUTES} min`);
    const others = () => descendants(host.proc.pid).filter((p) => p.pid !== webPid())
      .map((p) => `${p.name} ${mb(privateKiB(p.pid))}`).join(', ');
    const samples = await watch(webPid, async () => { await key(screen, 'Return'); }, () => `(others: host ${mb(privateKiB(host.proc.pid))}${others() ? ', ' + others() : ''})`,
      async (m) => { if (process.env.BENCH_SHOTS) await savePng(screen, id, path.join(process.env.BENCH_SHOTS, `memory-${m}.png`)); });
    summary(samples, 'WebKitWebProcess private memory (Private_Dirty + Private_Swap)');
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
}

async function chromium() {
  const { launchBrowser } = await import('../../tests/fixtures/browser.js');
  const { startServer } = await import('../serve.js');
  const { SAVE_KEY } = await import('../../web/js/save.js');
  const server = await startServer(process.env.BENCH_WEB_ROOT ? path.resolve(process.env.BENCH_WEB_ROOT) : undefined, 0);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 810 } });
    // A fresh profile each run: the record goes in before the page first reads it.
    await page.addInitScript(([k, text]) => { if (!localStorage.getItem(k)) localStorage.setItem(k, text); }, [SAVE_KEY, JSON.stringify(RECORD)]);
    await page.goto(server.url);
    await page.locator('#b-start:not(.hidden)').waitFor({ state: 'visible', timeout: 30000 });
    await sleep(1000);
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press('Enter');
      await sleep(1500);
    }
    // Chromium runs below this process (Playwright starts it as a child).
    const renderers = () => descendants(process.pid).filter((p) => cmdline(p.pid).join(' ').includes('--type=renderer'));
    // The page's renderer is the one that grows: the biggest of them once the race runs.
    const rendererPid = () => renderers().map((p) => ({ pid: p.pid, kib: privateKiB(p.pid) })).sort((a, b) => b.kib - a.kib)[0]?.pid ?? 0;
    const pid0 = rendererPid();
    console.log(`Chromium ${browser.version()}, page renderer ${pid0}; sampling every minute for ${MINUTES} min`);
    let races = 0, lastRace = null;
    const note = () => `(race ${races}, JS heap ${heap} MB)`;
    let heap = '?';
    const samples = await watch(() => pid0, async () => {
      await page.keyboard.press('Enter');
      const st = await page.evaluate(() => {
        const g = /** @type {any} */ (window).__game;
        const p = /** @type {any} */ (performance);
        return { state: g?.race?.state ?? null, heap: p.memory ? p.memory.usedJSHeapSize : 0 };
      }).catch(() => null);
      if (st) heap = (st.heap / 1048576).toFixed(1);
      if (st && st.state === 'countdown' && lastRace !== 'countdown') races++;
      if (st) lastRace = st.state;
    }, note, async (m) => { if (process.env.BENCH_SHOTS) await page.screenshot({ path: path.join(process.env.BENCH_SHOTS, `memory-chromium-${m}.png`) }); });
    summary(samples, 'Chromium renderer private memory (Private_Dirty + Private_Swap)');
  } finally {
    await browser.close();
    await server.close();
  }
}

console.log(`${os.cpus().length} cores, load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')} at the start`);
if (BROWSER === 'chromium') await chromium();
else await desktopHost();
console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
