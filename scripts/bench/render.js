// Frame time of the road renderer at 1280 x 720 in headless Chromium: a drive through each of
// the six tracks (the autopilot at the wheel), timing a view's draw() plus the head-up display when
// ui.js provides one, up to and including a one-pixel read-back that forces rasterisation.
// Also prints a split of the frame into its phases, the worker thread's CPU time per frame
// (which, unlike wall time, hardly changes when other programs load the machine), the bytes
// of JavaScript heap a frame allocates, and the time to paint the shared set and six themes.
// Targets on a quiet machine: median under 4.5 ms, 95th percentile under 7 ms.
//   ./bench render      or      FRAMES=600 HUD=0 node scripts/bench/render.js  (HUD=0: renderer alone)
//   LANG_CODE=he ./bench render      (the display in Hebrew, or any language of i18n.js)
//   BENCH_BASELINE=/path/to/an/older/checkout ./bench render
//       (draws every frame with both builds in turn, in the same worker, and prints this build's
//        times against the older one's: a machine whose speed drifts from minute to minute
//        weighs on both alike, which runs one after the other cannot promise)
//   LANG_CODE=he BENCH_BASELINE=. ./bench render
//       (this build's display in Hebrew against the same build's in English, loaded a second
//        time beside it, frame by frame in turn)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer } from '../serve.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const FRAMES = Number(process.env.FRAMES ?? 600);
const WARM = 30;
const SPLIT_FRAMES = Number(process.env.SPLIT_FRAMES ?? 200);
const ALLOC_FRAMES = Number(process.env.ALLOC_FRAMES ?? 200);
const PHASES = ['sky', 'layers', 'road', 'sprites', 'effects', 'hud'];
const HUD = process.env.HUD !== '0';
/** The display's language (i18n.js's code), English when unset; with a baseline, this build's only. */
const LANG = process.env.LANG_CODE ?? '';

const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};

// ---- CPU time of the benchmark's worker thread, read from /proc (Linux) -------------------

const TICK_MS = 10; // USER_HZ is 100 on Linux
const read = (f) => {
  try {
    return fs.readFileSync(f, 'utf8');
  } catch {
    return '';
  }
};
const parentOf = (pid) => Number(read(`/proc/${pid}/stat`).replace(/^.*\) /s, '').split(' ')[1]);

/** Threads named like a dedicated worker in processes started (at any depth) by this one. */
function workerThreads() {
  const mine = new Set([process.pid]);
  const pids = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map(Number).sort((a, b) => a - b);
  // Children have higher ids than their parents unless the ids wrapped; two passes cover that.
  for (let pass = 0; pass < 2; pass++) for (const p of pids) if (mine.has(parentOf(p))) mine.add(p);
  const out = [];
  for (const p of mine) {
    for (const t of fs.readdirSync(`/proc/${p}/task`, { withFileTypes: false })) {
      if (read(`/proc/${p}/task/${t}/comm`).startsWith('DedicatedWorker')) out.push(`/proc/${p}/task/${t}/stat`);
    }
  }
  return out;
}

/** User plus system CPU time, in ms, of the given threads. */
function cpuMs(stats) {
  let ticks = 0;
  for (const f of stats) {
    const fields = read(f).replace(/^.*\) /s, '').split(' ');
    ticks += Number(fields[11] ?? 0) + Number(fields[12] ?? 0);
  }
  return ticks * TICK_MS;
}

/** This build's frame times against the older build's, from a paired drive. */
function reportPaired(result) {
  const mine = [];
  const theirs = [];
  const against = BASELINE === ROOT ? `this build in English${LANG ? ` (this one in ${LANG})` : ''}` : BASELINE;
  console.log(`render: 1280 x 720, ${FRAMES} frames per track, each drawn by this build and by ${against} in turn`);
  for (const t of result.tracks) {
    mine.push(...t.times);
    theirs.push(...t.baseline);
    console.log(`render: ${t.name.padEnd(14)} median ${pct(t.times, 0.5).toFixed(2)} against ${pct(t.baseline, 0.5).toFixed(2)} ms  p95 ${pct(t.times, 0.95).toFixed(2)} against ${pct(t.baseline, 0.95).toFixed(2)} ms`);
  }
  const ratio = (p) => pct(mine, p) / pct(theirs, p);
  console.log(`render: all tracks     median ${pct(mine, 0.5).toFixed(2)} against ${pct(theirs, 0.5).toFixed(2)} ms (${ratio(0.5).toFixed(2)}x)  p95 ${pct(mine, 0.95).toFixed(2)} against ${pct(theirs, 0.95).toFixed(2)} ms (${ratio(0.95).toFixed(2)}x)`);
  const sum = (xs) => xs.reduce((s, v) => s + v, 0);
  console.log(`render: all tracks     mean ${(sum(mine) / mine.length).toFixed(2)} against ${(sum(theirs) / theirs.length).toFixed(2)} ms (${(sum(mine) / sum(theirs)).toFixed(2)}x)`);
}

/**
 * Frame times, phases, CPU time and heap allocated per frame, for this build alone.
 * @param {import('playwright-core').Page} page @param {any} result @param {number} cpuTotal
 */
async function report(page, result, cpuTotal) {
  // Heap allocated per frame, on the page's own thread, from V8's sampling heap profiler with
  // short-lived objects kept in the count: a drive that only steps the races is subtracted
  // from one that also draws them, which leaves what drawing allocates.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  await page.evaluate(async () => {
    const levels = await import('/web/js/levels.js');
    const engine = await import('/web/js/engine.js');
    const hud = await import('/web/js/hud.js').catch(() => null);
    levels.shared();
    /** @type {any} */ (window).benchDrive = (frames, draw) => {
      const ctx = /** @type {OffscreenCanvasRenderingContext2D} */ (new OffscreenCanvas(1280, 720).getContext('2d'));
      const input = { up: true, down: false, left: false, right: false, nitro: false };
      for (let i = 0; i < levels.LEVELS.length; i++) {
        const race = new engine.Race(i, 0, { attract: true });
        const view = new engine.RaceView(race);
        for (let f = 0; f < frames; f++) {
          race.update(engine.STEP, input);
          if (!draw) continue;
          view.draw(ctx, 0, 0, 1280, 720);
          if (hud) hud.drawHUD(race, ctx, 0, 0);
          ctx.getImageData(640, 360, 1, 1);
        }
      }
      return levels.LEVELS.length * frames;
    };
    /** @type {any} */ (window).benchDrive(30, true); // warm-up: images derived on first frames
  });
  /** Bytes allocated by one drive, by function, and the frames it ran. */
  const sampleDrive = async (draw) => {
    await cdp.send('HeapProfiler.startSampling', {
      samplingInterval: 128, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true,
    });
    const frames = await page.evaluate(({ n, draw }) => /** @type {any} */ (window).benchDrive(n, draw), { n: ALLOC_FRAMES, draw });
    const { profile } = await cdp.send('HeapProfiler.stopSampling');
    const byFn = new Map();
    let total = 0;
    const walk = (node) => {
      const f = node.callFrame;
      const key = `${f.functionName || '(anonymous)'} ${path.basename(f.url)}:${f.lineNumber + 1}`;
      byFn.set(key, (byFn.get(key) ?? 0) + node.selfSize);
      total += node.selfSize;
      for (const c of node.children) walk(c);
    };
    walk(profile.head);
    return { total, byFn, frames };
  };
  const stepped = await sampleDrive(false);
  const drawn = await sampleDrive(true);
  const alloc = { perFrame: (drawn.total - stepped.total) / drawn.frames, top: [] };
  for (const [key, bytes] of drawn.byFn) {
    const extra = (bytes - (stepped.byFn.get(key) ?? 0)) / drawn.frames;
    if (extra >= 64 && key.includes('.js:')) alloc.top.push([key, extra]);
  }
  alloc.top.sort((x, y) => y[1] - x[1]);

  const all = [];
  console.log(`render: 1280 x 720, ${FRAMES} frames per track after ${WARM} warm-up frames, HUD ${result.hud ? 'included (ui.js drawHUD)' : 'not drawn'}`);
  for (const t of result.tracks) {
    all.push(...t.times);
    console.log(`render: ${t.name.padEnd(14)} median ${pct(t.times, 0.5).toFixed(2)} ms  p95 ${pct(t.times, 0.95).toFixed(2)} ms  max ${pct(t.times, 1).toFixed(2)} ms`);
  }
  // Phase medians from the split drive (a read-back after each phase; see the worker).
  const split = PHASES.map((p) => `${p} ${pct(result.phases.map((f) => f[p]), 0.5).toFixed(2)}`).join(', ');
  const splitSum = pct(result.phases.map((f) => PHASES.reduce((s, p) => s + f[p], 0)), 0.5);
  const mean = all.reduce((s, v) => s + v, 0) / all.length;
  console.log(`render: all tracks     median ${pct(all, 0.5).toFixed(2)} ms  p95 ${pct(all, 0.95).toFixed(2)} ms  (targets 4.5 / 7 ms)`);
  console.log(`render: phases (median ms, each rasterised on its own; sum ${splitSum.toFixed(2)}): ${split}`);
  console.log(`render: worker CPU ${(cpuTotal / all.length).toFixed(2)} ms per frame against ${mean.toFixed(2)} ms mean wall time (CPU includes stepping the race; wall time well above CPU means other programs took the cores)`);
  const top = alloc.top.slice(0, 6).map(([k, b]) => `${k} ${(b / 1024).toFixed(1)}`).join(', ');
  console.log(`render: heap allocated by drawing ${(alloc.perFrame / 1024).toFixed(1)} KiB per frame (sampled; KiB per frame by function: ${top})`);
  console.log(`render: painting the shared set and six themes took ${result.paintMs.toFixed(1)} ms`);
}

const REPLAY_FRAMES = Number(process.env.REPLAY_FRAMES ?? 400);

/**
 * A replay's frame against its race's: a three-lap race driven by the autopilot and recorded as
 * the session records it, then watched through the replay mode. Each frame steps the replay
 * once and draws the race as raced (the player's view and the display, what the race itself
 * drew) and then the replay's frame from each camera, every draw timed up to a one-pixel
 * read-back, so the machine's load falls on all alike.
 * @param {import('playwright-core').Page} page
 */
async function replayFrames(page) {
  const out = await page.evaluate(async (frames) => {
    const { Race } = await import('/web/js/engine.js');
    const { STEP } = await import('/web/js/road.js');
    const { RaceView } = await import('/web/js/render.js');
    const { drawHUD } = await import('/web/js/hud.js');
    const { shared } = await import('/web/js/levels.js');
    const { startRecording, recordStep, replayOfRecording } = await import('/web/js/play/recorder.js');
    const { openReplay, replayMode, CAMERAS } = await import('/web/js/play/replay.js');
    shared();
    const ctx = /** @type {OffscreenCanvasRenderingContext2D} */ (new OffscreenCanvas(1280, 720).getContext('2d'));
    const result = [];
    for (const t of [0, 3, 5]) {
      const race = new Race(t, 0, { diff: 1 });
      const mode = { kind: 'race', race, track: t };
      const rec = /** @type {any} */ (startRecording(/** @type {any} */ (mode)));
      for (let n = 0; race.state !== 'finished'; n++) {
        const a = { ...race.autopilot(), nitro: n % 90 < 20 };
        recordStep(rec, [a]);
        race.update(STEP, a);
      }
      const opened = openReplay(JSON.parse(JSON.stringify(replayOfRecording(rec))));
      if (!opened.ok) throw new Error(opened.message);
      const watched = replayMode(opened.replayer, 'menu');
      const seen = opened.replayer.race;
      const asRaced = new RaceView(seen, seen.players[0]);
      // From a third of the way in: the field spread out, the display's figures live.
      opened.replayer.seek(Math.floor(opened.replayer.steps / 3));
      const times = { race: [], ...Object.fromEntries(CAMERAS.map((c) => [c, []])) };
      const timed = (list, draw) => {
        const a = performance.now();
        draw();
        ctx.getImageData(640, 360, 1, 1);
        list.push(performance.now() - a);
      };
      for (let f = 0; f < frames + 30; f++) {
        watched.step([]);
        const keep = f >= 30;
        const lists = keep ? times : { race: [], ...Object.fromEntries(CAMERAS.map((c) => [c, []])) };
        timed(lists.race, () => {
          asRaced.draw(ctx, 0, 0, 1280, 720, 0.5);
          drawHUD(seen, ctx, 0, seen.players[0].carIndex);
        });
        for (const c of CAMERAS) {
          watched.controls.camera = c;
          timed(lists[c], () => watched.draw(ctx, 0.5, 1 / 60, true));
        }
      }
      result.push({ track: t, times });
    }
    return result;
  }, REPLAY_FRAMES);
  console.log(`render: a replay's frame against its race's (${REPLAY_FRAMES} frames per track from a third of the way in, each drawn both ways in turn):`);
  const all = {};
  for (const r of out) {
    const line = Object.entries(r.times).map(([k, xs]) => {
      (all[k] ??= []).push(...xs);
      return `${k} ${pct(xs, 0.5).toFixed(2)}/${pct(xs, 0.95).toFixed(2)}`;
    });
    console.log(`render:   track ${r.track}  median/p95 ms: ${line.join(', ')}`);
  }
  const race = all.race;
  console.log(`render:   all tracks median/p95 ms: ${Object.entries(all).map(([k, xs]) => `${k} ${pct(xs, 0.5).toFixed(2)}/${pct(xs, 0.95).toFixed(2)}` + (k === 'race' ? '' : ` (${(pct(xs, 0.5) / pct(race, 0.5)).toFixed(2)}x)`)).join(', ')}`);
}

// The older checkout is served from inside this one, through a link in the test output.
const BASELINE = process.env.BENCH_BASELINE ? path.resolve(process.env.BENCH_BASELINE) : '';
const LINK = path.join(ROOT, 'test-results', 'bench-baseline');
if (BASELINE) {
  if (!fs.existsSync(path.join(BASELINE, 'web', 'js', 'engine.js'))) throw new Error(`no game under ${BASELINE}`);
  fs.mkdirSync(path.dirname(LINK), { recursive: true });
  fs.rmSync(LINK, { force: true });
  fs.symlinkSync(BASELINE, LINK);
}

if (LANG) console.log(`render: the display in ${LANG}`);
const server = await startServer(ROOT);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url + 'tests/fixtures/art-harness.html');
  let threads = [];
  let cpuAt = 0;
  let cpuTotal = 0;
  await page.exposeFunction('benchMark', (what) => {
    if (what === 'start') {
      threads = workerThreads();
      cpuAt = cpuMs(threads);
    } else cpuTotal += cpuMs(threads) - cpuAt;
  });
  const result = await page.evaluate(
    (opts) =>
      new Promise((resolve) => {
        const w = new Worker('/tests/fixtures/render-bench-worker.js', { type: 'module' });
        w.onmessage = async (e) => {
          if (e.data.mark) {
            await /** @type {any} */ (window).benchMark(e.data.mark);
            w.postMessage('ack');
          } else resolve(e.data);
        };
        w.onerror = (e) => resolve({ ok: false, error: e.message });
        w.postMessage(opts);
      }),
    { frames: FRAMES, warm: WARM, splitFrames: SPLIT_FRAMES, hud: HUD, ...(LANG ? { lang: LANG } : {}), ...(BASELINE ? { baseline: '/test-results/bench-baseline' } : {}) }
  );
  if (!result.ok) throw new Error(result.error);
  if (result.paired) reportPaired(result);
  else {
    await report(page, result, cpuTotal);
    await replayFrames(page);
  }
} finally {
  await browser.close();
  await server.close();
  if (BASELINE) fs.rmSync(LINK, { force: true });
}
