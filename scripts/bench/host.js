// Desktop host benchmark: time from starting the program to the first painted frame of the
// game in its window, and the memory of the host once the start screen is up: the host
// process's own private pages (not the shared libraries it maps) beside the proportional share
// (PSS) of the whole process tree, browser view included. Runs the real binary in a private
// Xvfb + openbox, with its start-up trace on (KELVO_TRACE_STARTUP): the host's steps, the
// page's (navigation timing, every file, the boot steps), and how long the window thread was
// held at a time until PLAY showed.
// Targets: first frame under 1 s (median, on a quiet machine); host process under 40 MB
// private; the window thread never held 50 ms at a time.
//   ./bench host            (builds the host first if needed)
//   BENCH_RUNS=9 ./bench host
//   BENCH_BINARY=/path/to/kelvo-dashmere ./bench host     (another build instead of this one)
//   BENCH_BASELINE=/path/to/old/kelvo-dashmere ./bench host
//       (runs the two alternately, baseline first in odd runs, this build first in even ones,
//        and prints their medians side by side)
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  ROOT, GAME_BINARY, startDisplay, startHost, tempAppData, findWindow, geometry, grab, regionStats, sleep, descendants, memoryRollup,
} from '../../tests/desktop/x11.js';

const RUNS = Number(process.env.BENCH_RUNS ?? 7);
const TARGET_MS = 1000;
const HOLD_MS = 50;

const BINARY = process.env.BENCH_BINARY || GAME_BINARY;
const BASELINE = process.env.BENCH_BASELINE || '';
if (!process.env.BENCH_BINARY) execFileSync(path.join(ROOT, 'scripts', 'build-host.sh'), { stdio: 'inherit' });

const privateKiB = (r) => (r.Private_Clean ?? 0) + (r.Private_Dirty ?? 0);

// CPU time a process has used so far (user + system, ms; 0 when it is gone). Unlike the wall
// clock it hardly depends on what else the machine is doing, so it compares two builds fairly
// on a busy machine.
const TICK_MS = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim() || 100);
function cpuMs(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) * TICK_MS;
  } catch {
    return 0;
  }
}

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

// The window thread's holds: "window-thread held MS ms (CPU_MS ms on the CPU) until EPOCH_MS",
// then "window-thread longest hold MS ms, longest on the CPU CPU_MS ms" once PLAY shows.
function windowThread(stderr, t0Epoch) {
  const holds = [...stderr.matchAll(/window-thread held ([\d.]+) ms \(([\d.]+) ms on the CPU\) until ([\d.]+)/g)]
    .map((m) => ({ ms: Number(m[1]), cpu: Number(m[2]), at: Number(m[3]) - t0Epoch }));
  const end = /window-thread longest hold ([\d.]+) ms, longest on the CPU ([\d.]+) ms/.exec(stderr);
  return { holds, longest: end ? Number(end[1]) : NaN, longestCpu: end ? Number(end[2]) : NaN };
}

// A desktop session has a D-Bus session bus. Without one GLib goes looking for a bus by running
// dbus-launch, from inside the view's first navigation, which no player's start pays for; so the
// builds run on a private session bus, when dbus-daemon is there.
async function startSessionBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  const close = () => { try { process.kill(-bus.pid, 'SIGTERM'); } catch { /* ended */ } };
  try {
    const address = await new Promise((resolve, reject) => {
      let out = '';
      bus.stdout.on('data', (d) => {
        out += d;
        if (out.includes('\n')) resolve(out.slice(0, out.indexOf('\n')).trim());
      });
      bus.once('error', reject);
      bus.once('exit', () => reject(new Error('dbus-daemon ended')));
      setTimeout(() => reject(new Error('dbus-daemon gave no address')), 5000);
    });
    return { address: /** @type {string} */ (address), close };
  } catch (e) {
    close();
    console.log(`no session bus (${e.message}): the builds run without one`);
    return { address: '', close };
  }
}

/** How long the grab that found each run's first frame took. */
const grabMs = [];

async function runOnce(screen, bus, binary) {
  const appData = tempAppData('bench');
  const t0 = performance.now();
  const t0Epoch = Date.now();
  const env = { KELVO_TRACE_STARTUP: '1', ...(bus.address ? { DBUS_SESSION_BUS_ADDRESS: bus.address } : {}) };
  const host = startHost(screen, appData, binary, env);
  try {
    const id = await findWindow(screen);
    const mapped = performance.now() - t0;
    // The first grab that is not one flat colour: the page has painted. The window keeps its
    // place and size meanwhile, so its geometry is read once (again only if it changes) and
    // each grab is a single call.
    let where = await geometry(screen, id);
    let firstFrame = null;
    let lastGrab = 0;
    while (firstFrame === null && performance.now() - t0 < 20000) {
      const from = performance.now();
      const img = await grab(screen, id, where).catch(() => null);
      lastGrab = performance.now() - from;
      if (img) where = img.geometry;
      if (img && regionStats(img, { x: 0, y: 0, width: img.width, height: img.height }).spread > 8) firstFrame = performance.now() - t0;
    }
    if (firstFrame === null) throw new Error('no frame painted within 20 s');
    grabMs.push(lastGrab);
    // Memory once the start screen is up and settled: PLAY shown (the page's trace has come,
    // when the build traces it) and 3 s more.
    for (const end = performance.now() + 30000; performance.now() < end && !/page-play-shown/.test(host.stderr());) await sleep(100);
    await sleep(3000);
    const pids = [host.proc.pid, ...descendants(host.proc.pid).map((p) => p.pid)];
    const own = memoryRollup(host.proc.pid);
    const tree = pids.map(memoryRollup);
    const stderr = host.stderr();
    return {
      firstFrame,
      hostCpu: cpuMs(host.proc.pid),
      treeCpu: pids.reduce((sum, pid) => sum + cpuMs(pid), 0),
      own,
      tree,
      pss: tree.reduce((s, r) => s + (r.Pss ?? 0), 0),
      marks: { ...startupMarks(stderr, t0Epoch), 'window-found': mapped },
      thread: windowThread(stderr, t0Epoch),
    };
  } finally {
    await host.kill();
    fs.rmSync(appData, { recursive: true, force: true });
  }
}

const builds = BASELINE ? [{ name: 'baseline', binary: BASELINE }, { name: 'this build', binary: BINARY }] : [{ name: 'this build', binary: BINARY }];
for (const b of builds) Object.assign(b, { firstFrames: [], hostPrivate: [], treePss: [], hostCpu: [], treeCpu: [], longest: [], longestCpu: [], phases: {} });

console.log(`${os.cpus().length} cores, load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')} at the start`);
const screen = await startDisplay(1920, 1080);
const bus = await startSessionBus();
try {
  for (let i = 0; i < RUNS; i++) {
    const order = i % 2 ? [...builds].reverse() : builds;
    for (const b of order) {
      const r = await runOnce(screen, bus, b.binary);
      b.firstFrames.push(r.firstFrame);
      b.hostPrivate.push(privateKiB(r.own));
      b.treePss.push(r.pss);
      b.hostCpu.push(r.hostCpu);
      b.treeCpu.push(r.treeCpu);
      b.longest.push(r.thread.longest);
      b.longestCpu.push(r.thread.longestCpu);
      for (const [k, v] of Object.entries(r.marks)) (b.phases[k] ??= []).push(v);
      const steps = Object.entries(r.marks).sort((a, c) => a[1] - c[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ');
      const holds = r.thread.holds.filter((h) => h.ms >= HOLD_MS).map((h) => `${h.ms.toFixed(0)} (${h.cpu.toFixed(0)} CPU) until ${h.at.toFixed(0)}`).join(', ');
      console.log(`run ${i + 1}, ${b.name}: first frame ${r.firstFrame.toFixed(0)} ms; host private ${mb(privateKiB(r.own))} MB (PSS ${mb(r.own.Pss ?? 0)} MB, RSS ${mb(r.own.Rss ?? 0)} MB); tree PSS ${mb(r.pss)} MB in ${r.tree.length} processes; CPU time host ${r.hostCpu.toFixed(0)} ms, tree ${r.treeCpu.toFixed(0)} ms; load ${os.loadavg()[0].toFixed(2)}`);
      if (steps) console.log(`       steps (ms from spawn): ${steps}`);
      if (Number.isFinite(r.thread.longest)) console.log(`       window thread: longest hold ${r.thread.longest.toFixed(0)} ms (longest on the CPU ${r.thread.longestCpu.toFixed(0)} ms); holds of ${HOLD_MS} ms or more (ms): ${holds || 'none'}`);
    }
  }
} finally {
  bus.close();
  await screen.close();
}

for (const b of builds) {
  const ff = median(b.firstFrames), hp = median(b.hostPrivate);
  console.log(`\n${b.name} (${b.binary}):`);
  console.log('start-up steps, median ms from spawn:');
  for (const [k, v] of Object.entries(b.phases).map(([k, v]) => [k, median(v)]).sort((a, c) => a[1] - c[1])) console.log(`  ${k.padEnd(30)} ${v.toFixed(0)}`);
  console.log(`first painted frame (median of ${RUNS}): ${ff.toFixed(0)} ms  (target ${TARGET_MS} ms: ${ff < TARGET_MS ? 'met' : 'NOT met'}; runs ${b.firstFrames.map((x) => x.toFixed(0)).join(' ')})`);
  console.log(`host process private memory (median, Private_Clean + Private_Dirty): ${mb(hp)} MB  (target 40 MB: ${hp / 1024 < 40 ? 'met' : 'NOT met'})`);
  console.log(`whole process tree proportional memory (median, PSS of host + browser view): ${mb(median(b.treePss))} MB`);
  console.log(`CPU time used by the start screen (median, user + system): host ${median(b.hostCpu).toFixed(0)} ms, whole tree ${median(b.treeCpu).toFixed(0)} ms`);
  const traced = b.longest.filter(Number.isFinite), tracedCpu = b.longestCpu.filter(Number.isFinite);
  if (traced.length) console.log(`window thread, longest hold per run (median of ${traced.length}): ${median(traced).toFixed(0)} ms; longest stretch on the CPU (median): ${median(tracedCpu).toFixed(0)} ms  (target under ${HOLD_MS} ms)`);
  else console.log('window thread: not watched by this build');
}
if (BASELINE) {
  const ratio = median(builds[1].firstFrames) / median(builds[0].firstFrames);
  console.log(`\nfirst painted frame, this build / baseline: ${ratio.toFixed(2)}x  (target at most 0.65x)`);
  console.log(`CPU time to the start screen, this build / baseline: host ${(median(builds[1].hostCpu) / median(builds[0].hostCpu)).toFixed(2)}x, whole tree ${(median(builds[1].treeCpu) / median(builds[0].treeCpu)).toFixed(2)}x`);
}
console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
console.log(`(first frame is measured by grabbing the window until it stops being one flat colour; the grab that saw it took ${median(grabMs).toFixed(0)} ms (median), so figures are upper bounds by up to that much)`);
