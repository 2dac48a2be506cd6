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
