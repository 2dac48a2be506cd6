// Time trial: the mode's rules, the recorder and the ghost's replay, the packing of a lap's
// input, the ghosts in the save, and challenge codes.
import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { drawHUD } from '../../web/js/hud.js';
import { SHARED } from '../../web/js/levels.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { seedMathRandom } from '../fixtures/random.js';
import { STEP, PLAYER_Z, GATE_Z } from '../../web/js/road.js';
import { viewOf } from '../../web/js/render.js';
import { LEVELS, DIFFS } from '../../web/js/catalog.js';
import { TrialRun, ghostImage, fmtGap, TRIAL_LAPS } from '../../web/js/trial.js';
import { GhostCar, replayLap } from '../../web/js/ghost-car.js';
import {
  packInput, unpackInput, repairGhosts, storeGhost, dropGhost, flagsOf, MAX_LAP_STEPS, GHOST_CAP,
} from '../../web/js/ghost.js';
import { encodeChallenge, decodeChallenge, CODE_MESSAGES, MAX_CODE_LENGTH } from '../../web/js/codes.js';
import { parseSave, saveText, freshSave } from '../../web/js/save.js';

let sound;
let restoreRandom = () => {};
beforeEach(() => {
  sound = recordSound();
  restoreRandom = seedMathRandom(21);
});
afterEach(() => {
  sound.restore();
  restoreRandom();
});

/**
 * A driver that keeps to the middle and leans into bends, burns nitro whenever the tank allows,
 * and once in every lap, 4 s after the line, heads far out to one side until it has hit a
 * piece of scenery (or given up on that side) and comes back.
 */
function makeDriver() {
  let sinceLine = 0;
  let lap = -99;
  let side = 1.9;
  let outFor = 0;
  let crashedThisLap = false;
  return (race) => {
    if (race.lapIndex !== lap) {
      lap = race.lapIndex;
      sinceLine = 0;
      crashedThisLap = false;
    }
    sinceLine++;
    if (race.crashCD > 0.55) crashedThisLap = true;
    let target = race.seg((race.position + PLAYER_Z) % race.L).curve * 0.04;
    if (lap >= 0 && sinceLine > 240 && !crashedThisLap) {
      target = side;
      if (++outFor > 400) {
        side = -side; // nothing solid out there: try the other verge
        outFor = 0;
      }
    }
    return {
      up: true,
      down: sinceLine % 97 === 0, // a touch of the brake now and then
      left: race.playerX > target + 0.05,
      right: race.playerX < target - 0.05,
      nitro: race.nitro > 0.3,
    };
  };
}

/**
 * Drives a trial by the scripted driver for `laps` laps, keeping each lap's step-by-step
 * trajectory and what happened in it.
 * @param {number} track @param {number} car @param {number} laps
 */
function driveTrial(track, car, laps, opts = {}) {
  const bests = [];
  const trial = new TrialRun(track, car, { ...opts, onBest: (g) => bests.push(g) });
  const drive = makeDriver();
  const lapsDone = [];
  let cur = null;
  let lapIndex = trial.race.lapIndex;
  for (let n = 0; n < 60 * 60 * 8 && lapsDone.length < laps; n++) {
    const input = drive(trial.race);
    const wasCd = trial.race.crashCD;
    trial.step(input);
    const r = trial.race;
    if (cur) {
      cur.path.push([r.pdist, r.playerX, r.speed, r.nitro]);
      if (input.nitro && r.nitroOn) cur.nitro++;
      if (Math.abs(r.playerX) > 1) cur.offRoad++;
      if (r.crashCD > wasCd + 0.1) cur.crashes++;
    }
    if (r.lapIndex !== lapIndex) {
      lapIndex = r.lapIndex;
      if (cur) lapsDone.push(cur);
      cur = { path: [], nitro: 0, offRoad: 0, crashes: 0 };
    }
  }
  return { trial, bests, laps: lapsDone };
}

describe('replay through the same simulation', () => {
  for (let track = 0; track < LEVELS.length; track++) {
    test(`track ${track}: a lap with nitro, off-road driving and a crash replays step for step`, () => {
      const { trial, bests, laps } = driveTrial(track, track % 4, 1);
      assert.equal(laps.length, 1);
      const lap = laps[0];
      assert.ok(lap.nitro > 30, `nitro steps ${lap.nitro}`);
      assert.ok(lap.offRoad > 5, `off-road steps ${lap.offRoad}`);
      assert.ok(lap.crashes >= 1, 'no crash into scenery');
      assert.equal(bests.length, 1);
      const g = bests[0];
      assert.equal(g.steps, lap.path.length);
      assert.deepEqual(trial.laps, [g.steps]);

      // Straight from the save text and from a challenge code, the replay follows the lap
      // exactly and crosses the line on the recorded step, not one before or after.
      const fromSave = repairGhosts(JSON.parse(JSON.stringify({ [track]: g })))[track];
      const decoded = decodeChallenge(encodeChallenge(g));
      assert.ok(decoded.ok);
      for (const ghost of [fromSave, decoded.ghost]) {
        const car = new GhostCar(ghost, unpackInput(ghost.input));
        for (let i = 0; i < lap.path.length; i++) {
          car.step();
          const r = car.race;
          assert.deepEqual([r.pdist, r.playerX, r.speed, r.nitro], lap.path[i], `step ${i + 1}`);
          assert.equal(r.lapIndex > car.lap0, i === lap.path.length - 1, `line crossed at step ${i + 1}`);
        }
        assert.equal(replayLap(ghost).crossed, g.steps);
      }
    });
  }

  test('the ghost replays the same lap again after a reset (its pickups come back)', () => {
    const { bests } = driveTrial(3, 0, 1);
    const g = bests[0];
    const car = new GhostCar(g, unpackInput(g.input));
    const drive = () => {
      const coins = car.race.coins;
      const path = [];
      while (!car.done) {
        car.step();
        path.push([car.race.nitro, car.race.coins - coins]);
      }
      return path;
    };
    const once = drive();
    assert.ok(once[once.length - 1][1] > 0, 'the lap collected no coin');
    car.reset();
    const again = drive();
    assert.deepEqual(again, once);
  });

  test('a ghost whose lap does not replay to its time is not put on the road', () => {
    const { bests } = driveTrial(0, 0, 1);
    const g = bests[0];
    const flags = unpackInput(g.input);
    // Two seconds without throttle in the middle of the lap: it would take longer.
    for (let i = 0; i < 120; i++) flags[Math.floor(flags.length / 2) + i] &= ~1;
    const forged = { ...g, input: packInput(flags) };
    assert.notEqual(replayLap(forged).crossed, g.steps);
    const trial = new TrialRun(0, 0, { ghost: forged });
    assert.equal(trial.ghost, null);
    assert.equal(new TrialRun(0, 0, { ghost: g }).ghost, g);
  });
});

describe('the mode', () => {
  test('three laps alone on Medium rules, whatever car; the ghost runs from each new line and gaps are taken at every quarter', () => {
    const { trial, bests } = driveTrial(1, 2, TRIAL_LAPS, {});
    const r = trial.race;
    assert.equal(r.rivals.length, 0);
    assert.equal(r.diff, DIFFS[1]);
    assert.equal(r.state, 'finished');
    assert.equal(trial.laps.length, TRIAL_LAPS);
    // Each new best becomes the ghost; with it on the road every quarter gave a gap.
    assert.ok(bests.length >= 1);
    assert.deepEqual(bests.map((g) => g.steps), trial.laps.filter((s, i) => s < Math.min(Infinity, ...trial.laps.slice(0, i))));
    assert.equal(trial.best, Math.min(...trial.laps));
    assert.equal(trial.recordFell, true);
    // The gap at the last line is the lap time against the ghost's (the best before it); the
    // bubble itself is cleared at the line.
    const ghostBefore = Math.min(trial.laps[0], trial.laps[1]);
    assert.ok(Math.abs(trial.lineGap - (trial.laps[2] - ghostBefore) * STEP) < 1e-9);
    assert.deepEqual([trial.gap, trial.gapAt], [null, 0]);
  });

  test('coins are collected but never paid: the save is untouched by a whole trial', () => {
    const sv = freshSave();
    const before = saveText(sv);
    const trial = new TrialRun(0, 0, { onBest: (g) => storeGhost(sv, g) });
    const drive = makeDriver();
    for (let n = 0; n < 60 * 600 && trial.race.state !== 'finished'; n++) trial.step(drive(trial.race));
    assert.equal(trial.race.state, 'finished');
    assert.ok(trial.race.coins > 0, 'the driver picked up no coin');
    assert.equal(sv.coins, 0);
    const after = JSON.parse(saveText(sv));
    delete after.ghosts;
    assert.equal(JSON.stringify(after), before);
    assert.equal(sv.ghosts[0].steps, trial.best);
  });

  test('the recorder keeps exactly the flags the race was given', () => {
    const trial = new TrialRun(0, 0);
    const seen = [];
    const update = trial.race.update.bind(trial.race);
    trial.race.update = (dt, input) => {
      seen.push(flagsOf(input));
      update(dt, input);
    };
    // An input whose getters change on every read, as live keys may between two reads.
    let reads = 0;
    const flaky = {};
    for (const k of ['up', 'down', 'left', 'right', 'nitro']) {
      Object.defineProperty(flaky, k, { get: () => (reads++ % 3 === 0) });
    }
    const drive = makeDriver();
    for (let n = 0; n < 60 * 600 && trial.laps.length < 1; n++) trial.step(n % 10 === 5 ? flaky : drive(trial.race));
    assert.equal(trial.laps.length, 1);
    const lapFlags = unpackInput(trial.lastGhost.input);
    assert.deepEqual([...lapFlags], seen.slice(seen.length - lapFlags.length));
  });

  test('gap text: the sign carries the meaning', () => {
    const cases = [[-0.42, '\u22120.42'], [0.42, '+0.42'], [0, '±0.00'], [-0.004, '±0.00'], [1.005 + 1e-9, '+1.01'], [-12.3, '\u221212.30']];
    for (const [s, text] of cases) assert.equal(fmtGap(s), text, String(s));
  });
});

describe('the ghost on the road', () => {
  /**
   * A trial in its second lap with its ghost running, the ghost put `ahead` world units
   * before (or, negative, behind) the player's car; returns what the sprite pass drew, in
   * order: 'ghost' (with its width in pixels) and 'player'.
   */
  function drawnWith(ahead, challenge = false) {
    const ghost = sampleGhost();
    const trial = new TrialRun(0, 0, { ghost, challenge });
    const drive = makeDriver();
    while (trial.race.lapIndex < 1) trial.step(drive(trial.race));
    for (let n = 0; n < 30; n++) trial.step(drive(trial.race));
    assert.ok(trial.ghostRunning);
    const g = trial.ghostCar;
    g.race.pdist += trial.lapDist + ahead - g.lapDist;
    g.prevDist = g.lapDist;
    const race = trial.race;
    // (Your own first lap may have become the ghost by now, in its own car.)
    const img = ghostImage(trial.ghost.car, challenge);
    const order = [];
    const view = viewOf(race);
    const drawSprite = view.drawSprite.bind(view);
    view.drawSprite = (ctx, W, pic, worldW, scale, ...rest) => {
      if (pic === img) order.push(['ghost', Math.round(worldW * scale * W / 2)]);
      drawSprite(ctx, W, pic, worldW, scale, ...rest);
    };
    const drawPlayer = view.drawPlayer.bind(view);
    view.drawPlayer = (...a) => {
      order.push(['player']);
      drawPlayer(...a);
    };
    race.render(new OffscreenCanvas(1280, 720).getContext('2d'), 1280, 720);
    return order;
  }

  test('drawn by depth: ahead before the player\'s car, level or a little behind under it, far behind not at all', () => {
    const cases = [
      // ahead (world units), drawn, drawn before the player's car
      [3000, true],
      [200, true],
      [0, true],
      [-150, true],
      [-400, false],
      [-5000, false],
    ];
    for (const [ahead, drawn] of cases) {
      const order = drawnWith(ahead);
      const names = order.map((o) => o[0]);
      assert.deepEqual(names, drawn ? ['ghost', 'player'] : ['player'], `ghost ${ahead} ahead`);
    }
    // Nearer is bigger: the car's width shrinks with its distance.
    const widths = [0, 200, 3000].map((a) => drawnWith(a)[0][1]);
    assert.ok(widths[0] > widths[1] && widths[1] > widths[2], String(widths));
  });

  test('a friend\'s ghost is drawn in its own colour', () => {
    assert.deepEqual(drawnWith(500, true).map((o) => o[0]), ['ghost', 'player']);
    assert.notEqual(ghostImage(0, true), ghostImage(0, false));
  });
});

describe('run-length coding', () => {
  const cases = {
    empty: [],
    single: [5],
    'one long run': new Array(5000).fill(1),
    'longer than one run can count': new Array(MAX_LAP_STEPS).fill(17),
    'every value in turn': Array.from({ length: 640 }, (_, i) => i % 32),
    'runs of 32 and 33': [...new Array(32).fill(3), ...new Array(33).fill(4), ...new Array(1024).fill(0), ...new Array(1025).fill(9)],
  };
  for (const [name, flags] of Object.entries(cases)) {
    test(`round trip: ${name}`, () => {
      const text = packInput(flags);
      assert.match(text, /^[A-Za-z0-9_-]*$/);
      assert.deepEqual([...unpackInput(text)], flags);
    });
  }

  test('a busy ten-minute lap still fits a ghost\'s cap; more steps than the longest lap are refused', () => {
    // A lap of ten minutes changing its flags every 4 steps (more often than a player does).
    const flags = Array.from({ length: MAX_LAP_STEPS }, (_, i) => [1, 5, 17, 9][Math.floor(i / 4) % 4]);
    assert.ok(packInput(flags.slice(0, 60 * 60)).length < GHOST_CAP);
    assert.equal(unpackInput(packInput([...flags, 1])), null);
    assert.equal(unpackInput(packInput(new Array(MAX_LAP_STEPS + 1).fill(0))), null);
  });

  test('broken packings give nothing', () => {
    for (const bad of ['B', 'Bg', 'B!', 'gA', 'Bggg', 'BA ', 'BAé', 42, null]) {
      assert.equal(unpackInput(bad), null, String(bad));
    }
  });
});

/** A small valid ghost of a track, recorded from a real lap once per file. */
let sample;
function sampleGhost() {
  sample ??= driveTrial(0, 1, 1).bests[0];
  return sample;
}

describe('ghosts in the save', () => {
  test('round trip: a damaged ghost is dropped, the other ghosts and the rest of the save kept', () => {
    const g = sampleGhost();
    const other = { ...g, track: 2 };
    const damaged = [
      { ...g, track: 1, steps: g.steps + 1 }, // input shorter than the lap
      { ...g, track: 3, input: g.input.slice(0, -1) + '!' },
      { ...g, track: 4, line: { ...g.line, speed: -5 } },
      { ...g, track: 5, car: 9 },
    ];
    const sv = freshSave();
    sv.coins = 77;
    sv.ghosts = { 0: g, 2: other };
    for (const d of damaged) sv.ghosts[d.track] = d;
    const text = saveText(sv).replace('"music":true', '"music":true,"later":[1]');
    const back = parseSave(text);
    assert.equal(back.coins, 77);
    assert.deepEqual(back.later, [1]);
    assert.deepEqual(Object.keys(back.ghosts), ['0', '2']);
    assert.deepEqual(back.ghosts[0], g);
    assert.equal(saveText(parseSave(saveText(back))), saveText(back));
  });

  test('any value under the key loads without throwing; a save without ghosts loads as before', () => {
    const g = sampleGhost();
    const values = [null, 3, 'x', [g], { 0: null }, { 0: { ...g, track: 1 } }, { 0: { ...g, input: 'A'.repeat(GHOST_CAP + 1) } },
      { 0: { ...g, line: null } }, { 0: { ...g, steps: 1.5 } }];
    for (const v of values) {
      assert.equal(repairGhosts(v), undefined, JSON.stringify(v)?.slice(0, 60));
      const sv = parseSave(JSON.stringify({ coins: 5, ghosts: v }));
      assert.equal(sv.coins, 5);
      assert.equal(sv.ghosts, undefined);
      assert.doesNotMatch(saveText(sv), /ghosts/);
    }
    assert.equal(saveText(parseSave(saveText(freshSave()))), saveText(freshSave()));
  });

  test('only a faster lap replaces a track\'s ghost, and one over the cap is not kept', () => {
    const g = sampleGhost();
    const sv = freshSave();
    assert.equal(storeGhost(sv, g), 'stored');
    assert.equal(storeGhost(sv, { ...g, car: 3 }), 'slower');
    assert.equal(sv.ghosts[0].car, g.car);
    assert.equal(storeGhost(sv, { ...g, steps: g.steps - 1, input: 'A'.repeat(GHOST_CAP) }), 'too-long');
    assert.equal(sv.ghosts[0], g);
    // A dropped ghost (one that stopped replaying) makes room for any lap; the others stay.
    storeGhost(sv, { ...g, track: 4 });
    dropGhost(sv, 0);
    assert.deepEqual(Object.keys(sv.ghosts), ['4']);
    assert.equal(storeGhost(sv, { ...g, steps: g.steps + 100 }), 'stored');
    dropGhost(sv, 0);
    dropGhost(sv, 4);
    assert.equal(sv.ghosts, undefined);
    assert.doesNotMatch(saveText(sv), /ghosts/);
  });
});

describe('challenge codes', () => {
  test('a valid code carries its track, car, lap time and the whole lap', () => {
    const g = sampleGhost();
    const code = encodeChallenge(g);
    assert.match(code, /^KD1-[A-Za-z0-9_-]+$/);
    assert.ok(code.length < 4000, `code of ${code.length} characters`);
    const back = decodeChallenge(`  ${code.slice(0, 30)}\n${code.slice(30)}  `);
    assert.deepEqual(back, { ok: true, ghost: g });
  });

  test('wrong, truncated, bit-flipped, other-version and oversized codes are refused with their reason', () => {
    const g = sampleGhost();
    const code = encodeChallenge(g);
    const flipped = [];
    for (const at of [4, 20, 70, code.length - 1]) {
      for (const bit of [1, 8, 32]) {
        const c = String.fromCharCode(code.charCodeAt(at) ^ bit);
        flipped.push(code.slice(0, at) + c + code.slice(at + 1));
      }
    }
    const cases = [
      ['', CODE_MESSAGES.empty],
      ['hello there', CODE_MESSAGES.notCode],
      ['<script>alert(1)</script>', CODE_MESSAGES.notCode],
      ['KD2-' + code.slice(4), CODE_MESSAGES.version],
      ['KD0-' + code.slice(4), CODE_MESSAGES.version],
      [code.slice(0, 40), CODE_MESSAGES.damaged],
      [code.slice(0, -3), CODE_MESSAGES.damaged],
      [code + 'A', CODE_MESSAGES.damaged],
      ...flipped.map((c) => [c, c.startsWith('KD1-') ? CODE_MESSAGES.damaged : CODE_MESSAGES.notCode]),
      [code + 'A'.repeat(MAX_CODE_LENGTH), CODE_MESSAGES.tooLong],
      [' '.repeat(5 * MAX_CODE_LENGTH), CODE_MESSAGES.tooLong],
    ];
    for (const [text, error] of cases) {
      assert.deepEqual(decodeChallenge(text), { ok: false, error }, text.slice(0, 50));
    }
  });

  test('a code with a well-formed checksum but impossible values is still refused', () => {
    // Re-sealed by the encoder, so only the value checks can catch them.
    const g = sampleGhost();
    const bad = [{ ...g, track: 6 }, { ...g, steps: g.steps + 5 }, { ...g, line: { ...g.line, x: 40 } }, { ...g, line: { ...g.line, pdist: 0 } }];
    for (const b of bad) assert.deepEqual(decodeChallenge(encodeChallenge(b)), { ok: false, error: CODE_MESSAGES.damaged });
  });
});

test('the ghost lap starts on the line: its first state is just past it', () => {
  const g = sampleGhost();
  const car = new GhostCar(g, unpackInput(g.input));
  assert.ok(car.lapDist >= 0 && car.lapDist < 300);
  assert.ok(car.race.playerDist >= GATE_Z);
});

describe('what the display shows at the line and at the finish', () => {
  /** Steps a trial with the test driver until cond holds. @param {any} trial @param {(t: any) => boolean} cond */
  function driveUntil(trial, cond) {
    const drive = makeDriver();
    for (let n = 0; n < 60 * 60 * 8 && !cond(trial); n++) trial.step(drive(trial.race));
    assert.ok(cond(trial), 'never happened');
  }
  /** The texts one head-up frame of the trial draws, with the results wait at timer. */
  function hudTexts(trial, timer) {
    const c = new FakeContext2D();
    drawHUD(trial.race, c, timer, 0, true, trial.hud());
    return { texts: c.log.filter((e) => e[0] === 'fillText').map((e) => e[1]), images: c.log.filter((e) => e[0] === 'drawImage').map((e) => e[1]) };
  }

  test('a new lap starts without the last lap\'s gap; its first quarter gives the next one', () => {
    const trial = new TrialRun(0, 0);
    // Two lines crossed: the second lap ran beside the first lap's ghost.
    driveUntil(trial, (t) => t.race.lapIndex === 2);
    assert.equal(typeof trial.lineGap, 'number');
    assert.deepEqual([trial.gap, trial.hud().gap, trial.hud().gapText], [null, null, '']);
    assert.ok(!hudTexts(trial, 0).texts.some((t) => /^[\u2212+±]\d/.test(t)), 'a gap bubble at the line');
    driveUntil(trial, (t) => t.gapAt === 1);
    assert.equal(typeof trial.gap, 'number');
  });

  test('a best lap on the last lap: FINISH! first, then NEW BEST LAP! in its place, never both', () => {
    const trial = new TrialRun(0, 0);
    driveUntil(trial, (t) => t.race.lapIndex === 2);
    const floaters = trial.race.floaters.length;
    trial.best = 1e9; // whatever the last lap takes is a new best
    driveUntil(trial, (t) => t.race.state === 'finished');
    assert.equal(trial.bestAtFinish, true);
    assert.equal(trial.race.floaters.filter((f) => f.text === 'NEW BEST LAP!').length, 0, 'no floater over FINISH!');
    assert.ok(trial.race.floaters.length <= floaters + 1);
    const cases = [[1.5, 'FINISH!'], [0.5, 'FINISH!'], [0.3, 'NEW BEST LAP!'], [-0.7, 'NEW BEST LAP!']];
    for (const [timer, want] of cases) {
      const { texts } = hudTexts(trial, timer);
      const shown = texts.filter((t) => t === 'FINISH!' || t === 'NEW BEST LAP!');
      assert.deepEqual(shown, [want], `at ${timer}`);
      assert.ok(!texts.some((t) => /^[\u2212+±]\d/.test(t)), 'no gap bubble under the banner');
    }
  });

  test('a trial counts no coins on the display; a race does', () => {
    const trial = new TrialRun(0, 0);
    driveUntil(trial, (t) => t.race.coins > 0);
    const { texts, images } = hudTexts(trial, 0);
    assert.ok(!texts.includes(String(trial.race.coins)));
    assert.ok(!images.includes(SHARED.coin));
    const c = new FakeContext2D();
    drawHUD(trial.race, c, 0, 0, true);
    assert.ok(c.log.some((e) => e[0] === 'fillText' && e[1] === String(trial.race.coins)));
  });
});
