// A run as a board takes it: what the trial hands over, its reading, and its replay, which
// must measure the very laps the player drove, on a fresh track or on one kept from before.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { TrialRun } from '../../web/js/trial.js';
import { decodeChallenge } from '../../web/js/codes.js';
import { replayLap } from '../../web/js/ghost-car.js';
import { runOfTrial, readRun, replayRun, boardKey, parseBoardKey, RUN_VERSION, GAME_VERSION, RUN_INPUT_CAP } from '../../web/js/runs.js';
import { makeRecipe, dayRecipe } from '../../web/js/generate.js';

/** The trial driven by the autopilot, deciding every `hold` steps, for at most `steps`. */
function drive(track, car, hold = 6, steps = Infinity) {
  const trial = new TrialRun(track, car);
  let held = null;
  for (let n = 0; !trial.finished && n < steps; n++) {
    if (n % hold === 0) held = { ...trial.race.autopilot(trial.race.car0) };
    trial.step(held);
  }
  return trial;
}

describe('a run', () => {
  test('replays to the laps the player drove, on a catalog and a made track, with a track kept or not', () => {
    const tracks = new Map();
    for (const [track, car] of [[0, 0], [3, 2], [makeRecipe('pebble', { hills: 'mountains' }), 1]]) {
      const trial = drive(track, car);
      // Steps after the finish, which the autopilot drives, are not part of the run.
      for (let i = 0; i < 100; i++) trial.step(trial.race.autopilot(trial.race.car0));
      const run = runOfTrial(trial);
      assert.equal(run.v, RUN_VERSION);
      assert.equal(run.game, GAME_VERSION);
      assert.deepEqual(JSON.parse(JSON.stringify(run)), run, 'a plain JSON record');
      const fresh = replayRun(run);
      const kept = [replayRun(run, { tracks }), replayRun(run, { tracks })];
      for (const r of [fresh, ...kept]) {
        assert.ok(r.ok);
        assert.deepEqual(r.laps, trial.laps);
        assert.equal(r.best, trial.bestOfRun);
        assert.equal(r.finished, true);
        // The code is the replay's own best lap: it races as a ghost to the same time.
        const lap = decodeChallenge(r.code);
        assert.ok(lap.ok);
        assert.equal(replayLap(lap.ghost).crossed, r.best);
      }
    }
  });

  test('a run stopped after its first lap ranks that lap; one before any line has none', () => {
    const one = drive(1, 0, 6, 2600);
    assert.equal(one.laps.length, 1);
    const r = replayRun(runOfTrial(one));
    assert.ok(r.ok && r.best === one.laps[0] && !r.finished);
    const none = replayRun(runOfTrial(drive(1, 0, 6, 300)));
    assert.deepEqual(none, { ok: false, why: 'noLap', message: 'This run has no finished lap to rank.' });
  });

  test('a different input gives a different lap: the replay believes only the flags', () => {
    const trial = drive(2, 0);
    const run = runOfTrial(trial);
    const same = replayRun(run);
    const other = replayRun({ ...run, input: runOfTrial(drive(2, 0, 9)).input });
    assert.ok(same.ok && other.ok);
    assert.notEqual(other.code, same.code);
    assert.equal(replayRun({ ...run, input: runOfTrial(drive(2, 0, 9)).input }).code, other.code, 'and the same flags the same lap');
  });

  const good = { v: RUN_VERSION, game: GAME_VERSION, track: 0, car: 0, input: 'BA' };
  const cases = [
    ['not a record', null, 'damaged'],
    ['another record version', { ...good, v: 2 }, 'version'],
    ['another game version', { ...good, game: 0 }, 'version'],
    ['no such track', { ...good, track: 6 }, 'damaged'],
    ['a damaged recipe', { ...good, track: { ...makeRecipe('x'), theme: 'moon' } }, 'damaged'],
    ['no such car', { ...good, car: 99 }, 'damaged'],
    ['input that is no packing', { ...good, input: 'B' }, 'damaged'],
    ['input over the cap', { ...good, input: 'BA'.repeat(RUN_INPUT_CAP) }, 'tooLong'],
    ['more steps than a run takes', { ...good, input: 'B__f'.repeat(4) }, 'tooLong'],
    ['a day on a catalog track', { ...good, day: '2030-01-01' }, 'damaged'],
    ['a day whose track it is not', { ...good, track: dayRecipe('2030-01-02'), day: '2030-01-01' }, 'damaged'],
  ];
  for (const [name, value, why] of cases) {
    test(`is refused: ${name}`, () => {
      const r = readRun(value);
      assert.equal(r.ok, false);
      assert.equal(/** @type {any} */ (r).why, why);
    });
  }

  test('a day\'s run on that day\'s track is read with its day', () => {
    const r = readRun({ ...good, track: dayRecipe('2030-01-01'), day: '2030-01-01' });
    assert.ok(r.ok && r.run.day === '2030-01-01');
  });
});

describe('board keys', () => {
  test('each track and day has one key, read back to the same board', () => {
    const recipe = makeRecipe('Zig|Zag', { theme: 'snow' });
    for (const [track, day] of [[4, undefined], [recipe, undefined], [dayRecipe('2030-03-04'), '2030-03-04']]) {
      const key = boardKey(track, day);
      const b = parseBoardKey(key);
      assert.ok(b);
      assert.deepEqual(b.track, track);
      assert.equal(boardKey(b.track, /** @type {any} */ (b).day), key);
    }
    for (const key of ['track:6', 'track:01', 'day:2030-13-01', 'made:1|word|medium|twisty|rolling|Zig', 'made:2|word|medium|twisty|rolling|zig', 'nope', 7]) {
      assert.equal(parseBoardKey(key), null, String(key));
    }
  });
});
