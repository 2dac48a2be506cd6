// Time trial costs, per track, in Node: how large a lap is as a stored ghost and as a challenge
// code (against the 16 KiB cap), how long starting a trial against a ghost takes (the hidden
// race is built and the ghost's lap replayed once to check it), and what a step costs with the
// ghost driving beside the player compared with a plain race step.
import '../../tests/fixtures/fake-canvas.js';
import { Race, STEP, PLAYER_Z } from '../../web/js/engine.js';
import { LEVELS } from '../../web/js/levels.js';
import { TrialRun, ghostSize, encodeChallenge, GHOST_CAP } from '../../web/js/trial.js';

const RUNS = Number(process.env.RUNS ?? 5);

/** A driver that keeps to the middle, leans into bends and burns nitro when it can. @param {Race} r */
function drive(r) {
  const aim = r.seg((r.position + PLAYER_Z) % r.L).curve * 0.04;
  return { up: true, down: false, left: r.playerX > aim + 0.05, right: r.playerX < aim - 0.05, nitro: r.nitro > 0.5 };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

console.log(`ghost cap ${GHOST_CAP} characters; times are medians of ${RUNS} runs`);
console.log('track              lap      ghost chars  code chars  start (ms)  step plain (us)  step with ghost (us)');
for (let t = 0; t < LEVELS.length; t++) {
  const first = new TrialRun(t, 0);
  while (first.laps.length < 2) first.step(drive(first.race));
  const g = /** @type {import('../../web/js/trial.js').Ghost} */ (first.lastGhost);

  const starts = [];
  for (let i = 0; i < RUNS; i++) {
    const t0 = performance.now();
    new TrialRun(t, 0, { ghost: g });
    starts.push(performance.now() - t0);
  }

  const plain = [];
  const ghosted = [];
  for (let i = 0; i < RUNS; i++) {
    const race = new Race(t, 0, { diff: 1, rivals: false });
    let t0 = performance.now();
    for (let n = 0; n < 3000; n++) race.update(STEP, drive(race));
    plain.push(((performance.now() - t0) * 1000) / 3000);
    const run = new TrialRun(t, 0, { ghost: g });
    // From the first line on the ghost drives too.
    while (run.race.lapIndex < 0) run.step(drive(run.race));
    t0 = performance.now();
    for (let n = 0; n < 3000; n++) run.step(drive(run.race));
    ghosted.push(((performance.now() - t0) * 1000) / 3000);
  }
  const row = [
    LEVELS[t].name.padEnd(18),
    (g.steps * STEP).toFixed(2).padStart(6) + ' s',
    String(ghostSize(g)).padStart(12),
    String(encodeChallenge(g).length).padStart(11),
    median(starts).toFixed(1).padStart(11),
    median(plain).toFixed(1).padStart(16),
    median(ghosted).toFixed(1).padStart(21),
  ];
  console.log(row.join(' '));
}
