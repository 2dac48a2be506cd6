// Players on one screen against one: the frame time of the shared screen of two (two 1280 x 360
// views, each with its player's display), three (three 640 x 360 quarters and the map) and four
// (four quarters) against one player's whole stage (one 1280 x 720 view and the head-up
// display), drawn from the same drive in one worker in headless Chromium, and the heap each
// allocates per frame. Targets: two players at most 1.35 times one player's frame, four at most
// 1.8 times, three no more than four; and no more allocated per frame.
//   ./bench split      or      FRAMES=600 ALLOC_ROUNDS=3 node scripts/bench/split.js
//   BENCH_BASELINE=/path/to/an/older/checkout ./bench split   draws the shared screen with both
//   builds in turn from the same drive and prints this one's times against the older one's
//   (of two players; BENCH_PLAYERS=3 or 4 for three or four)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../tests/fixtures/browser.js';
import { startServer } from '../serve.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const FRAMES = Number(process.env.FRAMES ?? 600);
const WARM = 30;
const ALLOC_FRAMES = Number(process.env.ALLOC_FRAMES ?? 200);
const ALLOC_ROUNDS = Math.max(1, Number(process.env.ALLOC_ROUNDS ?? 3));
const ALLOC_WARM = Number(process.env.ALLOC_WARM ?? 120);

const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};
const sum = (xs) => xs.reduce((s, v) => s + v, 0);

/**
 * Heap allocated per frame by each way of drawing, on the page's own thread, from V8's sampling
 * heap profiler with short-lived objects kept in the count: a drive that only steps the race is
 * subtracted from one that also draws it. What a frame allocates in a race under way is what
 * counts: every way of drawing has its races, one per track, made and drawn for a while before
 * anything is counted, and all of them are kept to the end, so that no round pays for the code
 * the engine makes afresh for a new race's objects (a fresh race throws out code made for
 * objects that are gone, and the frames until it is made again allocate most numbers they
 * work out, kilobytes a frame, whichever way of drawing came first).
 * @param {import('playwright-core').Page} page
 */
async function allocation(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  await page.evaluate(async (warm) => {
    const levels = await import('/web/js/levels.js');
    const engine = await import('/web/js/engine.js');
    const { drawHUD } = await import('/web/js/hud.js');
    const { SplitScreen } = await import('/web/js/split.js');
    levels.shared();
    const ctx = /** @type {OffscreenCanvasRenderingContext2D} */ (new OffscreenCanvas(1280, 720).getContext('2d'));
    const input = { up: true, down: false, left: false, right: false, nitro: false };
    const n = { one: 2, step: 2, split: 2, step3: 3, three: 3, step4: 4, four: 4 };
    /** Each way's races, one per track, with their views. @type {Record<string, {race: any, one: any, split: any}[]>} */
    const drives = {};
    for (const mode of Object.keys(n)) {
      drives[mode] = levels.LEVELS.map((_, i) => {
        const race = new engine.Race(i, 0, { attract: true, players: [0, 1, 2, 3].slice(0, n[mode]).map((car) => ({ car })) });
        return { race, one: new engine.RaceView(race, race.players[0]), split: new SplitScreen(race) };
      });
    }
    /** @type {any} */ (window).benchDrive = (frames, mode) => {
      for (const { race, one, split } of drives[mode]) {
        for (let f = 0; f < frames; f++) {
          race.update(engine.STEP, input);
          if (mode === 'one') {
            one.draw(ctx, 0, 0, 1280, 720);
            drawHUD(race, ctx, 0, 0);
          } else if (!mode.startsWith('step')) {
            split.draw(ctx, 0, true, engine.STEP);
          }
          if (!mode.startsWith('step')) ctx.getImageData(640, 180, 1, 1);
        }
      }
      return levels.LEVELS.length * frames;
    };
    // Images derived on first frames; the engine's code made for every way of drawing.
    for (const mode of Object.keys(n)) /** @type {any} */ (window).benchDrive(warm, mode);
  }, ALLOC_WARM);
  const sample = async (mode) => {
    await cdp.send('HeapProfiler.startSampling', {
      samplingInterval: 128, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true,
    });
    const frames = await page.evaluate(({ n, mode }) => /** @type {any} */ (window).benchDrive(n, mode), { n: ALLOC_FRAMES, mode });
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
  // Each drawing against a drive of as many players that only steps, in rounds; the median
  // round of each is its figure, and the rounds' spread says how far to trust it.
  /** @type {Record<string, {perFrame: number, top: [string, number][]}[]>} */
  const rounds = { one: [], split: [], three: [], four: [] };
  for (let round = 0; round < ALLOC_ROUNDS; round++) {
    const stepped = {};
    for (const [mode, n] of [['step', 2], ['step3', 3], ['step4', 4]]) stepped[n] = await sample(mode);
    for (const [mode, n] of [['one', 2], ['split', 2], ['three', 3], ['four', 4]]) {
      const drawn = await sample(mode);
      const base = stepped[n];
      /** @type {[string, number][]} */
      const top = [];
      for (const [key, bytes] of drawn.byFn) {
        const extra = (bytes - (base.byFn.get(key) ?? 0)) / drawn.frames;
        if (extra >= 64 && key.includes('.js:')) top.push([key, extra]);
      }
      top.sort((x, y) => y[1] - x[1]);
      rounds[mode].push({ perFrame: (drawn.total - base.total) / drawn.frames, top });
    }
  }
  const out = {};
  for (const [mode, all] of Object.entries(rounds)) {
    const sorted = [...all].sort((a, b) => a.perFrame - b.perFrame);
    out[mode] = { ...sorted[(sorted.length - 1) >> 1], low: sorted[0].perFrame, high: sorted[sorted.length - 1].perFrame };
  }
  return out;
}

// The older checkout is served from inside this one, through a link in the test output.
const BASELINE = process.env.BENCH_BASELINE ? path.resolve(process.env.BENCH_BASELINE) : '';
const PAIRED_PLAYERS = Number(process.env.BENCH_PLAYERS ?? 2);
const LINK = path.join(ROOT, 'test-results', 'bench-baseline-split');
if (BASELINE) {
  if (!fs.existsSync(path.join(BASELINE, 'web', 'js', 'split.js'))) throw new Error(`no shared screen under ${BASELINE}`);
  fs.mkdirSync(path.dirname(LINK), { recursive: true });
  fs.rmSync(LINK, { force: true });
  fs.symlinkSync(BASELINE, LINK);
}

/** This build's shared screen against the older one's, frame by frame. @param {any} result */
function reportPaired(result) {
  const mine = [];
  const theirs = [];
  console.log(`split: ${FRAMES} frames per track after ${WARM} warm-up frames, the shared screen of ${PAIRED_PLAYERS} players drawn by this build and by ${BASELINE} in turn`);
  for (const t of result.tracks) {
    mine.push(...t.split);
    theirs.push(...t.baseline);
    console.log(`split: ${t.name.padEnd(14)} median ${pct(t.split, 0.5).toFixed(2)} ms against ${pct(t.baseline, 0.5).toFixed(2)} ms (${(pct(t.split, 0.5) / pct(t.baseline, 0.5)).toFixed(3)}x)`);
  }
  const r = (p) => (pct(mine, p) / pct(theirs, p)).toFixed(3);
  console.log(`split: all tracks     median ${pct(mine, 0.5).toFixed(2)} against ${pct(theirs, 0.5).toFixed(2)} ms (${r(0.5)}x)  p95 ${pct(mine, 0.95).toFixed(2)} against ${pct(theirs, 0.95).toFixed(2)} ms (${r(0.95)}x)  mean ${(sum(mine) / mine.length).toFixed(2)} against ${(sum(theirs) / theirs.length).toFixed(2)} ms (${(sum(mine) / sum(theirs)).toFixed(3)}x)`);
}

const server = await startServer(ROOT);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url + 'tests/fixtures/art-harness.html');
  if (BASELINE) {
    const result = await page.evaluate(
      (opts) =>
        new Promise((resolve) => {
          const w = new Worker('/tests/fixtures/split-bench-worker.js', { type: 'module' });
          w.onmessage = (e) => resolve(e.data);
          w.onerror = (e) => resolve({ ok: false, error: e.message });
          w.postMessage(opts);
        }),
      { frames: FRAMES, warm: WARM, baseline: '/test-results/bench-baseline-split', players: PAIRED_PLAYERS },
    );
    if (!result.ok) throw new Error(result.error);
    reportPaired(result);
  }
  const result = await page.evaluate(
    (opts) =>
      new Promise((resolve) => {
        const w = new Worker('/tests/fixtures/split-bench-worker.js', { type: 'module' });
        w.onmessage = (e) => resolve(e.data);
        w.onerror = (e) => resolve({ ok: false, error: e.message });
        w.postMessage(opts);
      }),
    { frames: FRAMES, warm: WARM },
  );
  if (!result.ok) throw new Error(result.error);
  const all = { one: [], split: [], three: [], four: [] };
  console.log(`split: ${FRAMES} frames per track after ${WARM} warm-up frames, each drawn as one player's stage and as the shared screen of two, three and four in turn`);
  const med = (xs) => pct(xs, 0.5).toFixed(2);
  for (const t of result.tracks) {
    for (const k of Object.keys(all)) all[k].push(...t[k]);
    // The worker's clock counts in tenths of a millisecond, a step of several per cent of a
    // median this short: the means, finer, follow.
    const m = (xs) => sum(xs) / xs.length;
    const means = `means ${m(t.one).toFixed(2)} ms, ${(m(t.split) / m(t.one)).toFixed(2)}x, ${(m(t.three) / m(t.one)).toFixed(2)}x, ${(m(t.four) / m(t.one)).toFixed(2)}x`;
    console.log(`split: ${t.name.padEnd(14)} one player median ${med(t.one)} ms, two ${med(t.split)} ms (${(pct(t.split, 0.5) / pct(t.one, 0.5)).toFixed(2)}x), three ${med(t.three)} ms (${(pct(t.three, 0.5) / pct(t.one, 0.5)).toFixed(2)}x), four ${med(t.four)} ms (${(pct(t.four, 0.5) / pct(t.one, 0.5)).toFixed(2)}x); ${means}`);
  }
  const { one, split } = all;
  const ratio = (p) => pct(split, p) / pct(one, p);
  console.log(`split: all tracks     median ${pct(one, 0.5).toFixed(2)} against ${pct(split, 0.5).toFixed(2)} ms (${ratio(0.5).toFixed(2)}x)  p95 ${pct(one, 0.95).toFixed(2)} against ${pct(split, 0.95).toFixed(2)} ms (${ratio(0.95).toFixed(2)}x)  mean ${(sum(one) / one.length).toFixed(2)} against ${(sum(split) / split.length).toFixed(2)} ms (${(sum(split) / sum(one)).toFixed(2)}x)  (two players, target at most 1.35x)`);
  for (const [k, target] of [['three', 'no more than four players'], ['four', 'at most 1.8x']]) {
    const xs = all[k];
    const r = (p) => (pct(xs, p) / pct(one, p)).toFixed(2);
    console.log(`split: all tracks     ${k} players median ${med(xs)} ms (${r(0.5)}x one)  p95 ${pct(xs, 0.95).toFixed(2)} ms (${r(0.95)}x)  mean ${(sum(xs) / xs.length).toFixed(2)} ms (${(sum(xs) / sum(one)).toFixed(2)}x)  (target ${target})`);
  }
  console.log(`split: three players against four: median ${(pct(all.three, 0.5) / pct(all.four, 0.5)).toFixed(2)}x, mean ${(sum(all.three) / sum(all.four)).toFixed(2)}x (target at most 1)`);
  const alloc = await allocation(page);
  const labels = { one: 'one player   ', split: 'two players  ', three: 'three players', four: 'four players ' };
  for (const mode of ['one', 'split', 'three', 'four']) {
    const a = alloc[mode];
    const top = a.top.slice(0, 5).map(([k, b]) => `${k} ${(b / 1024).toFixed(2)}`).join(', ');
    const spread = ALLOC_ROUNDS > 1 ? `, median of ${ALLOC_ROUNDS} rounds from ${(a.low / 1024).toFixed(2)} to ${(a.high / 1024).toFixed(2)}` : '';
    console.log(`split: heap allocated by drawing, ${labels[mode]} ${(a.perFrame / 1024).toFixed(2)} KiB per frame (sampled${spread}; by function: ${top || 'none over 64 bytes'})`);
  }
} finally {
  await browser.close();
  await server.close();
  if (BASELINE) fs.rmSync(LINK, { force: true });
}
