// Desktop host benchmark: time from starting the program to the first painted frame of the
// game in its window, and the memory of the host once the start screen is up: the host
// process's own private pages (not the shared libraries it maps) beside the proportional share
// (PSS) of the whole process tree, browser view included. Runs the real binary in a private
// Xvfb + openbox.
// Targets: first frame within 1.5 s (median); host process under 40 MB private.
//   ./bench host            (builds the host first if needed)
//   BENCH_RUNS=9 ./bench host
//   BENCH_BINARY=/path/to/kelvo-dashmere ./bench host   (another build, e.g. an older one)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  ROOT, GAME_BINARY, startDisplay, startHost, tempAppData, findWindow, grab, regionStats, sleep, descendants,
} from '../../tests/desktop/x11.js';

const RUNS = Number(process.env.BENCH_RUNS ?? 7);

const BINARY = process.env.BENCH_BINARY || GAME_BINARY;
if (!process.env.BENCH_BINARY) execFileSync(path.join(ROOT, 'scripts', 'build-host.sh'), { stdio: 'inherit' });

/** Fields of /proc/PID/smaps_rollup in KiB (Pss, Private_Clean, ...); empty when it is gone. */
function rollup(pid) {
  /** @type {Record<string, number>} */
  const out = {};
  try {
    for (const m of fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').matchAll(/^(\w+):\s+(\d+) kB/gm)) out[m[1]] = Number(m[2]);
  } catch { /* ended meanwhile */ }
  return out;
}
const privateKiB = (r) => (r.Private_Clean ?? 0) + (r.Private_Dirty ?? 0);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (kib) => (kib / 1024).toFixed(1);

// The host's own start-up steps, printed on standard error when KELVO_TRACE_STARTUP is set:
// "kelvo-dashmere: startup NAME EPOCH_MS".
function startupMarks(stderr, t0Epoch) {
  /** @type {Record<string, number>} */
  const marks = {};
  for (const m of stderr.matchAll(/startup (\S+) ([\d.]+)/g)) {
    if (!(m[1] in marks)) marks[m[1]] = Number(m[2]) - t0Epoch;
  }
  return marks;
}

const screen = await startDisplay(1920, 1080);
const firstFrames = [];
const hostPrivate = [];
const treePss = [];
/** @type {Record<string, number[]>} */
const phases = {};
try {
  for (let i = 0; i < RUNS; i++) {
    const appData = tempAppData('bench');
    const t0 = performance.now();
    const t0Epoch = Date.now();
    const host = startHost(screen, appData, BINARY, { KELVO_TRACE_STARTUP: '1' });
    try {
      const id = await findWindow(screen);
      const mapped = performance.now() - t0;
      // The first grab that is not one flat colour: the page has painted.
      let firstFrame = null;
      while (firstFrame === null && performance.now() - t0 < 20000) {
        const img = await grab(screen, id).catch(() => null);
        if (img && regionStats(img, { x: 0, y: 0, width: img.width, height: img.height }).spread > 8) firstFrame = performance.now() - t0;
      }
      if (firstFrame === null) throw new Error('no frame painted within 20 s');
      await sleep(3000);
      const own = rollup(host.proc.pid);
      const tree = [host.proc.pid, ...descendants(host.proc.pid).map((p) => p.pid)].map(rollup);
      const pss = tree.reduce((s, r) => s + (r.Pss ?? 0), 0);
      firstFrames.push(firstFrame);
      hostPrivate.push(privateKiB(own));
      treePss.push(pss);
      const marks = { ...startupMarks(host.stderr(), t0Epoch), 'window-found': mapped };
      for (const [k, v] of Object.entries(marks)) (phases[k] ??= []).push(v);
      const steps = Object.entries(marks).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ');
      console.log(`run ${i + 1}: first frame ${firstFrame.toFixed(0)} ms; host private ${mb(privateKiB(own))} MB (PSS ${mb(own.Pss ?? 0)} MB, RSS ${mb(own.Rss ?? 0)} MB); tree PSS ${mb(pss)} MB in ${tree.length} processes`);
      if (steps) console.log(`       steps (ms from spawn): ${steps}`);
    } finally {
      await host.kill();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  }
} finally {
  await screen.close();
}

const ff = median(firstFrames), hp = median(hostPrivate);
console.log('start-up steps, median ms from spawn:');
for (const [k, v] of Object.entries(phases).map(([k, v]) => [k, median(v)]).sort((a, b) => a[1] - b[1])) console.log(`  ${k.padEnd(22)} ${v.toFixed(0)}`);
console.log(`first painted frame (median of ${RUNS}): ${ff.toFixed(0)} ms  (target 1500 ms: ${ff <= 1500 ? 'met' : 'NOT met'}; runs ${firstFrames.map((x) => x.toFixed(0)).join(' ')})`);
console.log(`host process private memory (median, Private_Clean + Private_Dirty): ${mb(hp)} MB  (target 40 MB: ${hp / 1024 < 40 ? 'met' : 'NOT met'})`);
console.log(`whole process tree proportional memory (median, PSS of host + browser view): ${mb(median(treePss))} MB`);
console.log('(first frame is measured by grabbing the window until it stops being one flat colour; grabs take tens of ms, so figures are upper bounds)');
