// Game core figures: track build time per track, race step time, and the heap after a
// day-long attract race. Prints medians; asserts nothing.
//   node scripts/bench/core.js [--soak-hours H]
import v8 from 'node:v8';
import vm from 'node:vm';
import '../../tests/fixtures/fake-canvas.js';
import { buildTrack, LEVELS, getTheme, shared } from '../../web/js/levels.js';
import { Race, STEP, MAX_SPEED } from '../../web/js/engine.js';

// A real collection before each heap reading, so the figures are settled.
v8.setFlagsFromString('--expose-gc');
const gc = vm.runInNewContext('gc');

const hoursArg = process.argv.indexOf('--soak-hours');
const SOAK_HOURS = hoursArg > 0 ? Number(process.argv[hoursArg + 1]) : 24;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};
const now = () => Number(process.hrtime.bigint()) / 1e6; // ms

// Paint everything first, as the page does at boot, so builds measure building only.
shared();
for (const l of LEVELS) getTheme(l.theme);

console.log('track build (median of 60 builds after 10 warm-up builds):');
for (let i = 0; i < LEVELS.length; i++) {
  for (let k = 0; k < 10; k++) buildTrack(i);
  const times = [];
  for (let k = 0; k < 60; k++) {
    const t0 = now();
    buildTrack(i);
    times.push(now() - t0);
  }
  const n = buildTrack(i).segments.length;
  console.log(`  track ${i} ${LEVELS[i].name.padEnd(14)} ${String(n).padStart(5)} segments  ${median(times).toFixed(3)} ms   (target < 2 ms)`);
}

// One step: a race past its countdown with up held and light steering, batches of steps
// timed and divided, median over the batches.
const keysUp = { up: true, down: false, left: false, right: false, nitro: false };
console.log('race step (median over 40 batches of 20000 steps):');
for (const [label, make] of [
  ['player race, track 0', () => new Race(0, 0, { diff: 1 })],
  ['player race, track 3 (snow)', () => new Race(3, 0, { diff: 1 })],
  ['attract race, track 5', () => new Race(5, 0, { attract: true })],
  ['two-player race, track 0', () => new Race(0, 0, { diff: 1, players: [{ car: 0 }, { car: 1 }] })],
]) {
  const race = make();
  for (let i = 0; i < 217; i++) race.update(STEP, keysUp);
  const batches = [];
  const BATCH = 20000;
  for (let b = 0; b < 41; b++) {
    const t0 = now();
    for (let i = 0; i < BATCH; i++) {
      keysUp.left = (i & 63) < 8 && race.playerX > -0.5;
      keysUp.right = (i & 63) > 55 && race.playerX < 0.5;
      race.update(STEP, keysUp);
      if (race.state === 'finished') {
        race.state = 'race';
        for (const car of race.players) {
          car.finished = false;
          car.pdist = 0;
          car.position = 0;
        }
        for (const r of race.rivals) r.dist = 3000;
      }
    }
    if (b > 0) batches.push(((now() - t0) / BATCH) * 1000);
  }
  console.log(`  ${label.padEnd(28)} ${median(batches).toFixed(3)} us   (target < 5 us)`);
}

// Soak: the attract race for SOAK_HOURS simulated hours, then the heap.
const race = new Race(3, 1, { attract: true });
race.speed = MAX_SPEED * 0.5;
const none = { up: false, down: false, left: false, right: false, nitro: false };
const steps = Math.round(SOAK_HOURS * 3600 * 60);
gc();
const heapBefore = process.memoryUsage().heapUsed;
const t0 = now();
for (let i = 0; i < steps; i++) race.update(STEP, none);
const seconds = (now() - t0) / 1000;
gc();
const heapAfter = process.memoryUsage().heapUsed;
const mb = (b) => (b / 1048576).toFixed(2);
console.log(`attract soak: ${SOAK_HOURS} simulated hours (${steps} steps) on track 3 in ${seconds.toFixed(1)} s`);
console.log(`  heap used before ${mb(heapBefore)} MiB, after ${mb(heapAfter)} MiB`);
console.log(`  particles ${race.particles.length}, floaters ${race.floaters.length}, laps wrapped distance ${(race.pdist / race.L).toFixed(2)} laps`);

// Recording's cost, paired against another checkout (the code before replays; by default
// /work/baseline when it is there, or --against DIR): the same race stepped by that checkout's
// engine, by this one's, and by this one's with each step's input recorded as the session
// records it, in interleaved rounds so that the machine's load falls on all three alike. Then
// what a step allocates on the heap, each way: a collection, steps with no collection between
// (watched), and the heap's growth divided by the steps. The recording's own bytes live in a
// typed array's buffer, outside the heap, and are counted apart.
const againstArg = process.argv.indexOf('--against');
const against = againstArg > 0 ? process.argv[againstArg + 1] : '/work/baseline';
const fs = await import('node:fs');
const path = await import('node:path');
const { pathToFileURL } = await import('node:url');
const { PerformanceObserver } = await import('node:perf_hooks');
const theirEngine = path.join(against, 'web', 'js', 'engine.js');
if (!fs.existsSync(theirEngine)) {
  console.log(`recording's cost: no checkout to pair against at ${against} (--against DIR)`);
} else {
  const { startRecording, recordStep } = await import('../../web/js/play/recorder.js');
  const Theirs = (await import(pathToFileURL(theirEngine).href)).Race;
  const ways = {
    before: { make: () => new Theirs(2, 0, { diff: 1 }), record: false },
    now: { make: () => new Race(2, 0, { diff: 1 }), record: false },
    'now, recorded': { make: () => new Race(2, 0, { diff: 1 }), record: true },
  };
  const STEPS = 5000;
  const ROUNDS = 30;
  const input = { up: true, down: false, left: false, right: false, nitro: false };
  const inputs = [input];
  /** One round of one way: a fresh race past its countdown, STEPS steps timed. */
  const round = (way) => {
    const race = way.make();
    for (let i = 0; i < 217; i++) race.update(STEP, input);
    const rec = way.record ? startRecording(/** @type {any} */ ({ kind: 'race', race, track: 2 })) : null;
    const t0 = now();
    for (let i = 0; i < STEPS; i++) {
      input.nitro = (i & 63) < 10;
      input.left = (i & 127) < 12 && race.playerX > -0.5;
      if (rec) recordStep(rec, inputs);
      race.update(STEP, input);
    }
    return ((now() - t0) / STEPS) * 1000;
  };
  const times = Object.fromEntries(Object.keys(ways).map((k) => [k, []]));
  for (let r = 0; r < ROUNDS + 2; r++) {
    // Each round in another order, so no way always runs first or last.
    const order = Object.keys(ways);
    for (let k = r % order.length; k > 0; k--) order.push(order.shift());
    for (const name of order) {
      const t = round(ways[name]);
      if (r >= 2) times[name].push(t);
    }
  }
  const diffs = (a, b) => times[a].map((t, i) => t - times[b][i]);
  console.log(`recording's cost per step, against ${against} (medians of ${ROUNDS} interleaved rounds of ${STEPS} steps, track 2):`);
  for (const name of Object.keys(ways)) console.log(`  ${name.padEnd(16)} ${median(times[name]).toFixed(3)} us`);
  console.log(`  recorded - before: ${median(diffs('now, recorded', 'before')).toFixed(3)} us (median of the rounds' differences)`);
  console.log(`  recorded - now:    ${median(diffs('now, recorded', 'now')).toFixed(3)} us`);

  const { performance } = await import('node:perf_hooks');
  /** When each collection ran, on the performance clock. @type {number[]} */
  const ran = [];
  const watch = new PerformanceObserver((list) => { for (const e of list.getEntries()) ran.push(e.startTime); });
  watch.observe({ entryTypes: ['gc'] });
  const HEAP_STEPS = 2000;
  const TRIALS = 25;
  console.log(`heap allocated per step (${TRIALS} trials of ${HEAP_STEPS} steps, each after a collection; trials a collection ran in are left out):`);
  for (const [name, way] of Object.entries(ways)) {
    const race = way.make();
    for (let i = 0; i < 217; i++) race.update(STEP, input);
    const rec = way.record ? startRecording(/** @type {any} */ ({ kind: 'race', race, track: 2 })) : null;
    // Warm: the first steps compile the code and fill the race's own pools.
    for (let i = 0; i < 2000; i++) {
      if (rec) recordStep(rec, inputs);
      race.update(STEP, input);
    }
    const bufferBefore = rec ? rec.bytes.byteLength : 0;
    const stepsBefore = rec ? rec.steps : 0;
    const clean = [];
    for (let t = 0; t < TRIALS; t++) {
      gc();
      await new Promise((r) => setImmediate(r));
      const t0 = performance.now();
      const h0 = process.memoryUsage().heapUsed;
      for (let i = 0; i < HEAP_STEPS; i++) {
        input.nitro = (i & 63) < 10;
        if (rec) recordStep(rec, inputs);
        race.update(STEP, input);
      }
      const h1 = process.memoryUsage().heapUsed;
      const t1 = performance.now();
      await new Promise((r) => setImmediate(r));
      await new Promise((r) => setTimeout(r, 0));
      if (!ran.some((t) => t >= t0 && t <= t1)) clean.push((h1 - h0) / HEAP_STEPS);
    }
    const extra = rec ? `; the recording's buffer (outside the heap) ${bufferBefore} -> ${rec.bytes.byteLength} bytes over ${rec.steps - stepsBefore} steps (1 byte a step, doubling when full)` : '';
    const figure = clean.length ? `${median(clean).toFixed(2)} bytes (median of ${clean.length} clean trials)` : 'no clean trial';
    console.log(`  ${name.padEnd(16)} ${figure}${extra}`);
  }
  watch.disconnect();
}
