// Replays: opening one (the whole race stepped once, its states kept every two seconds), seeking
// to 200 random moments of a three-lap race (median and worst), and what recording costs a step
// (the race step alone against the step with its input recorded, alternated in rounds).
import '../../tests/fixtures/fake-canvas.js';
import { performance } from 'node:perf_hooks';
import { Race } from '../../web/js/engine.js';
import { STEP } from '../../web/js/road.js';
import { startRecording, recordStep, replayOfRecording } from '../../web/js/play/recorder.js';
import { openReplay } from '../../web/js/play/replay.js';

globalThis.document ??= /** @type {any} */ ({ getElementById: () => ({ textContent: '' }) });

/** A three-lap race on track t driven by the autopilot with nitro, recorded as the session records. */
function recorded(t) {
  const race = new Race(t, 0, { diff: 1 });
  const mode = { kind: 'race', race, track: t, step: (/** @type {any} */ i) => race.update(STEP, i[0]) };
  const rec = startRecording(/** @type {any} */ (mode));
  let n = 0;
  while (race.state !== 'finished') {
    const a = { ...race.autopilot(), nitro: n++ % 90 < 20 };
    recordStep(/** @type {any} */ (rec), [a]);
    mode.step([a]);
  }
  return replayOfRecording(/** @type {any} */ (rec));
}

const q = (/** @type {number[]} */ xs, /** @type {number} */ p) => xs.slice().sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(p * xs.length))];
for (const t of [0, 3, 5]) {
  const replay = recorded(t);
  const t0 = performance.now();
  const opened = openReplay(JSON.parse(JSON.stringify(replay)));
  const openMs = performance.now() - t0;
  if (!opened.ok) throw new Error(opened.message);
  const rp = opened.replayer;
  let s = 7;
  const times = [];
  for (let i = 0; i < 200; i++) {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    const to = s % (rp.steps + 1);
    const a = performance.now();
    rp.seek(to);
    times.push(performance.now() - a);
  }
  console.log(`track ${t}: ${rp.steps} steps, ${replay.input[0].length} chars of input, ${JSON.stringify(replay).length} bytes stored; ` +
    `open ${openMs.toFixed(1)} ms; seek median ${q(times, 0.5).toFixed(2)} ms, 90% ${q(times, 0.9).toFixed(2)} ms, worst ${Math.max(...times).toFixed(2)} ms`);
}

// Recording's cost per step: the same race stepped without and with recording, in alternating rounds.
const ROUNDS = 8;
const STEPS = 6000;
const plain = [];
const withRec = [];
for (let r = 0; r < ROUNDS; r++) {
  for (const recording of [false, true]) {
    const race = new Race(2, 0, { diff: 1 });
    const rec = recording ? startRecording(/** @type {any} */ ({ kind: 'race', race, track: 2 })) : null;
    const inputs = [{ up: true, down: false, left: false, right: false, nitro: false }];
    const a = performance.now();
    for (let i = 0; i < STEPS; i++) {
      inputs[0].nitro = (i & 63) < 10;
      if (rec) recordStep(rec, inputs);
      race.update(STEP, inputs[0]);
    }
    (recording ? withRec : plain).push(((performance.now() - a) * 1000) / STEPS);
  }
}
console.log(`race step: ${q(plain, 0.5).toFixed(2)} µs alone, ${q(withRec, 0.5).toFixed(2)} µs recorded (medians of ${ROUNDS} rounds of ${STEPS} steps)`);
