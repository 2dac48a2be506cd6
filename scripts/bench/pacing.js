// Frame pacing: how evenly the drawn road moves from one display frame to the next.
// A race at top speed on a straight is driven from a fake display clock at 60 to 240 Hz whose
// time stamps wobble by up to half a millisecond either way (as real displays' do), once by
// the main loop as it was before frames were drawn between steps (steps from the raw stamps,
// each frame drawing the last step) and once by the game's loop (its clock, and the race
// drawn the fraction of a step past the last one). For each rate it prints the drawn camera's
// advance per frame: mean, coefficient of variation, largest over smallest, and how many
// frames ran 0, 1, 2 or more steps. A third row draws between steps from the raw stamps, the
// game's drawing without its clock. Target for the game's loop: CV under 3 % at every rate.
//   ./bench pacing      or      SECONDS=20 node scripts/bench/pacing.js
import '../../tests/fixtures/fake-canvas.js';
import { seedMathRandom } from '../../tests/fixtures/random.js';
import { Race, RaceView, STEP } from '../../web/js/engine.js';
import { Clock } from '../../web/js/clock.js';

const RATES = [60, 75, 90, 120, 144, 165, 240];
const SECONDS = Number(process.env.SECONDS ?? 20);
const WARM = 1; // seconds left out at the start, while a clock learns the display
const WOBBLE_MS = 0.5;

/** A race at its top speed on a straight, nobody in the way. */
function steadyRace() {
  const race = new Race(0, 0, { diff: 1 });
  for (const s of race.segments) s.curve = 0;
  race.state = 'race';
  race.countdown = 0;
  race.rivals.forEach((r, i) => {
    r.dist = -1e7 - i * 1000;
  });
  race.speed = race.topSpeed;
  race.keepBefore();
  return race;
}

const input = { up: true, down: false, left: false, right: false, nitro: false };

/**
 * The main loop as it was: steps from the raw stamps; a frame draws the last step, or with
 * `between`, the fraction of a step past it (which shows what the clock's smoothing adds).
 */
function oldLoop(between = false) {
  const race = steadyRace();
  const view = new RaceView(race);
  let last = 0;
  let acc = 0;
  return (/** @type {number} */ now) => {
    const dt = Math.min(0.1, (now - last) / 1000);
    last = now;
    acc += dt;
    let n = 0;
    while (acc >= STEP) {
      race.update(STEP, input);
      acc -= STEP;
      n++;
    }
    view.blend(between ? acc / STEP : 0);
    return { steps: n, drawn: view.drawn.pdist };
  };
}

/** The game's loop: its clock, and the race drawn the fraction of a step past the last one. */
function newLoop() {
  const race = steadyRace();
  const view = new RaceView(race);
  const clock = Clock.create(0);
  return (/** @type {number} */ now) => {
    const n = Clock.steps(clock, Clock.tick(clock, now));
    for (let i = 0; i < n; i++) race.update(STEP, input);
    view.blend(Clock.alpha(clock));
    return { steps: n, drawn: view.drawn.pdist };
  };
}

/**
 * Runs one loop at hz and returns the figures of the drawn advance per frame.
 * @param {() => (now: number) => { steps: number, drawn: number }} make
 * @param {number} hz @param {number[]} wobble per frame, ms
 */
function measure(make, hz, wobble) {
  const frame = make();
  const frames = Math.round(hz * (WARM + SECONDS));
  const advance = [];
  const stepCounts = [0, 0, 0, 0];
  let before = NaN;
  for (let k = 0; k < frames; k++) {
    const { steps, drawn } = frame(1000 + (k * 1000) / hz + wobble[k]);
    if (k >= hz * WARM) {
      advance.push(drawn - before);
      stepCounts[Math.min(3, steps)]++;
    }
    before = drawn;
  }
  const mean = advance.reduce((s, v) => s + v, 0) / advance.length;
  const sd = Math.sqrt(advance.reduce((s, v) => s + (v - mean) ** 2, 0) / advance.length);
  const max = Math.max(...advance);
  const min = Math.min(...advance);
  return { mean, cv: (100 * sd) / mean, ratio: min > 0 ? max / min : Infinity, stepCounts };
}

const fmt = (/** @type {ReturnType<typeof measure>} */ m) =>
  `mean ${m.mean.toFixed(1).padStart(6)}  CV ${m.cv.toFixed(2).padStart(6)} %  max/min ${(m.ratio === Infinity ? 'inf' : m.ratio.toFixed(3)).padStart(6)}` +
  `  frames of 0/1/2/3+ steps ${m.stepCounts.join('/')}`;

console.log(`pacing: drawn camera advance per frame (world units; ${(steadyRace().topSpeed * STEP).toFixed(1)} per step), top speed on a straight,`);
console.log(`pacing: time stamps wobbling by up to ${WOBBLE_MS} ms either way, ${SECONDS} s per rate after ${WARM} s left out`);
let worst = 0;
for (const hz of RATES) {
  const restore = seedMathRandom(hz);
  const wobble = Array.from({ length: Math.ceil(hz * (WARM + SECONDS)) + 1 }, () => (2 * Math.random() - 1) * WOBBLE_MS);
  restore();
  const old = measure(oldLoop, hz, wobble);
  const raw = measure(() => oldLoop(true), hz, wobble);
  const now = measure(newLoop, hz, wobble);
  worst = Math.max(worst, now.cv);
  console.log(`pacing: ${String(hz).padStart(3)} Hz  before:        ${fmt(old)}`);
  console.log(`pacing: ${String(hz).padStart(3)} Hz  raw + between: ${fmt(raw)}`);
  console.log(`pacing: ${String(hz).padStart(3)} Hz  now:           ${fmt(now)}`);
}
console.log(`pacing: largest CV now ${worst.toFixed(2)} % (target under 3 % at every rate)`);
