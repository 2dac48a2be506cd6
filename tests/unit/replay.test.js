// Replays of whole races: every kind of race recorded as the session records it (the input of
// each step, before the mode steps with it) and played back to the same state at every step;
// seeking to any moment lands where playing there from the start does; replays of another
// version, of another track maker, damaged or misplaying are refused; the save keeps the last
// five and five kept ones, within its caps even when every one is as long as a replay can be.
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { seedMathRandom } from '../fixtures/random.js';
import { singleRace } from '../../web/js/play/race.js';
import { champRace } from '../../web/js/play/champ.js';
import { trialMode } from '../../web/js/play/trial.js';
import { sharedRace } from '../../web/js/play/shared.js';
import { startRecording, recordStep, replayOfRecording } from '../../web/js/play/recorder.js';
import { Replayer, openReplay, replayMode, CAMERAS } from '../../web/js/play/replay.js';
import {
  readReplay, addReplay, toggleKeep, repairReplays, readReplayFile, replayFileText, REPLAY_MESSAGES,
  REPLAY_INPUT_CAP, RECENT_KEEP, KEPT_MAX, MAX_REPLAY_STEPS,
} from '../../web/js/replays.js';
import { packInput, ALPHABET } from '../../web/js/ghost.js';
import { GAME_VERSION } from '../../web/js/runs.js';
import { newSeason } from '../../web/js/championship.js';
import { makeRecipe, dayRecipe, WORD_MAX } from '../../web/js/generate.js';
import { freshSave, saveText, parseSave, SAVE_TEXT_CAP } from '../../web/js/save.js';
import { FakeContext2D } from '../fixtures/fake-canvas.js';

// The modes say each lap to screen readers through the page's live region.
globalThis.document ??= /** @type {any} */ ({ getElementById: () => ({ textContent: '' }) });

let restore = () => {};
afterEach(() => {
  restore();
  restore = () => {};
});

/** Every figure of the race that the game reads: the cars', the rivals', the pickups' and the clock's. */
function stateOf(race) {
  const out = [race.time, race.state, race.countdown];
  for (const p of race.players) {
    out.push(p.pdist, p.playerX, p.speed, p.nitro, p.nitroOn, p.coins, p.crashCD, p.rank, p.finished, p.finishRank,
      p.finishTime, p.lastLap, p.steer, p.shake, p.skyOff, p.before.pdist);
  }
  for (const r of race.rivals) out.push(r.dist, r.offset, r.speed, r.skill, r.finished, r.finishTime, r.lane);
  for (const s of race.segments) for (const sp of s.sprites) if (sp.kind) out.push(sp.takenLap);
  return out.join(',');
}

/**
 * Drives a mode to its finish as the session does, recording each step's input before the
 * step: the autopilot's line with nitro and swerves from a seeded generator, so every race
 * takes bumps, crashes and bottles of its own. Returns the state after every step.
 */
function driveAndRecord(mode, seed) {
  const rec = startRecording(mode);
  const race = mode.race;
  let s = seed >>> 0;
  const rnd = () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 4294967296);
  const states = [stateOf(race)];
  for (let i = 0; i < MAX_REPLAY_STEPS && race.state !== 'finished'; i++) {
    const inputs = race.players.map((p) => {
      // The autopilot's lane is the car's own state: the driver reads its line and leaves it be.
      const lane = p.apLane;
      const a = { ...race.autopilot(p) };
      p.apLane = lane;
      const swerve = rnd();
      return { up: a.up, down: rnd() < 0.02, left: swerve < 0.05 || a.left, right: (swerve > 0.95 || a.right) && swerve >= 0.05, nitro: rnd() < 0.3 };
    });
    recordStep(rec, inputs);
    mode.step(inputs);
    states.push(stateOf(race));
  }
  assert.equal(race.state, 'finished', 'the drive finishes the race');
  return { replay: replayOfRecording(rec, 1767225600000), states };
}

const KINDS = [
  ['a single race', () => singleRace(2, 1, 2)],
  ['a made track', () => singleRace(makeRecipe('lighthouse'), 0, 1)],
  ['the track of the day', () => singleRace(dayRecipe('2026-03-14'), 2, 0)],
  ['a championship race', () => champRace({ ...newSeason(1, 0, 77), next: 4, points: [30, 20, 18, 10, 8, 6] }, () => {})],
  ['a time trial', () => trialMode(1, 3)],
  ['two players', () => sharedRace({ track: 3, cars: [0, 2], devices: [{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }] }, 1)],
  ['three players', () => sharedRace({ track: 1, cars: [1, 1, 3], devices: [{ kind: 'keys', half: 0 }, { kind: 'pad', index: 0 }, { kind: 'keys', half: 1 }] }, 2)],
  ['four players on a made track', () => sharedRace({
    // A short road: this driver flicks its nitro nearly every step, so its input packs far worse
    // than a person's, and four of it would pass a replay's cap on a longer one.
    track: makeRecipe('quartet', { length: 'short' }), cars: [0, 1, 2, 0],
    devices: [{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }, { kind: 'pad', index: 0 }, { kind: 'pad', index: 1 }],
  }, 0)],
];

describe('every kind of race replays to the same state at every step', () => {
  for (const [name, make] of KINDS) {
    test(name, () => {
      restore = seedMathRandom(11);
      const { replay, states } = driveAndRecord(make(), 5);
      assert.ok(replay, 'the race is kept');
      // Another draw of random numbers at the replay: the rivals' skills must come from the record.
      restore();
      restore = seedMathRandom(999);
      const text = JSON.parse(JSON.stringify(replay));
      const opened = openReplay(text);
      assert.equal(opened.ok, true, opened.message);
      const rp = opened.replayer;
      assert.equal(rp.steps, states.length - 1);
      for (let i = 0; i <= rp.steps; i++) {
        if (stateOf(rp.race) !== states[i]) assert.fail(`step ${i} differs`);
        if (i < rp.steps) rp.advance();
      }
      const p = rp.race.players[0];
      assert.deepEqual([p.finishRank, p.finishTime, p.coins], [replay.place, replay.time, p.coins]);
      assert.equal(p.finishTime, replay.time);
    });
  }
});

test('seeking forward and back to 20 random moments gives the state of playing there from the start', () => {
  restore = seedMathRandom(3);
  const { replay, states } = driveAndRecord(singleRace(4, 2, 1), 9);
  const rp = new Replayer(replay, readReplay(replay).flags);
  let s = 12345;
  const rnd = () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 4294967296);
  const moments = Array.from({ length: 20 }, () => Math.floor(rnd() * (rp.steps + 1)));
  // The last moments of the race and its very start, where an off-by-one would show.
  moments.push(rp.steps, 0, 1, rp.steps - 1);
  let back = 0;
  for (const n of moments) {
    if (n < rp.at) back++;
    rp.seek(n);
    assert.equal(rp.at, n);
    assert.equal(stateOf(rp.race), states[n], `seek to ${n}`);
  }
  assert.ok(back >= 5, 'the moments go backward too');
  // A step on from a seek is the recorded next step.
  rp.seek(500);
  rp.advance();
  assert.equal(stateOf(rp.race), states[501]);
});

describe('replays that cannot be played are refused with the reason', () => {
  restore = seedMathRandom(4);
  const { replay } = driveAndRecord(singleRace(makeRecipe('harbour'), 0, 1), 2);
  restore();
  const cases = [
    ['another version of the game', { ...replay, game: GAME_VERSION + 1 }, REPLAY_MESSAGES.version],
    ['another layout of the record', { ...replay, v: 2 }, REPLAY_MESSAGES.version],
    ['a track maker this game lacks', { ...replay, track: { ...replay.track, v: 99 } }, REPLAY_MESSAGES.maker],
    ['input one step short', { ...replay, steps: replay.steps + 1 }, REPLAY_MESSAGES.damaged],
    ['input not packed flags', { ...replay, input: ['!!' + replay.input[0]] }, REPLAY_MESSAGES.damaged],
    ['a rival missing', { ...replay, skills: replay.skills.slice(1) }, REPLAY_MESSAGES.damaged],
    ['a car the game lacks', { ...replay, cars: [9] }, REPLAY_MESSAGES.damaged],
    ['two players in a single race', { ...replay, cars: [0, 1], input: [replay.input[0], replay.input[0]] }, REPLAY_MESSAGES.damaged],
    ['a place it did not reach', { ...replay, place: replay.place === 1 ? 2 : 1 }, REPLAY_MESSAGES.misplayed],
    ['a faster rival than it raced', { ...replay, skills: replay.skills.map((x) => x * 1.2) }, REPLAY_MESSAGES.misplayed],
    ['no record at all', 'replay', REPLAY_MESSAGES.damaged],
  ];
  for (const [name, value, message] of cases) {
    test(name, () => {
      const got = openReplay(value);
      assert.equal(got.ok, false);
      assert.equal(got.message, message);
    });
  }
  test('a file: read back whole, refused when cut short, changed or another file', () => {
    const text = replayFileText({ ...replay, keep: true });
    const back = readReplayFile(text);
    assert.equal(back.ok, true);
    assert.deepEqual(back.replay, replay, 'the same replay, without its keep mark');
    for (const bad of [text.slice(0, -5), text.replace('"kelvo-dashmere-replay"', '"other"'), '{}', 'x'.repeat(1e6)]) {
      assert.equal(readReplayFile(bad).ok, false);
    }
  });
});

test('a replay mode draws from every camera following a player and a rival, and plays at each speed', () => {
  restore = seedMathRandom(6);
  const { replay } = driveAndRecord(singleRace(5, 0, 1), 3);
  const mode = replayMode(openReplay(replay).replayer, 'results');
  const c = mode.controls;
  const ctx = new FakeContext2D(1280, 720);
  // Four frames' steps at each speed, from a quarter to four times.
  for (const [speed, steps] of [[0, 1], [1, 2], [2, 4], [3, 8], [4, 16]]) {
    c.speed = speed;
    const at = c.replayer.at;
    for (let i = 0; i < 4; i++) mode.step([]);
    assert.equal(c.replayer.at - at, steps, `speed ${speed}`);
  }
  c.paused = true;
  const at = c.replayer.at;
  mode.step([]);
  assert.equal(c.replayer.at, at, 'paused, it stands still');
  c.replayer.seek(3000);
  for (const follow of [0, 3]) {
    for (const camera of CAMERAS) {
      c.follow = follow;
      c.camera = camera;
      mode.draw(ctx, 0.5, 1 / 60, true);
    }
  }
});

describe('the save keeps the last races and the kept ones', () => {
  const r = (at) => ({ v: 1, game: GAME_VERSION, kind: 'race', track: 0, cars: [0], diff: 1, skills: [1, 1, 1, 1, 1], at, place: 1, time: 60, steps: 2, input: [packInput([1, 1])] });
  test('older races drop first; kept ones stay; at most five kept', () => {
    const sv = freshSave();
    for (let i = 0; i < 4; i++) addReplay(sv, r(i));
    assert.equal(toggleKeep(sv, sv.replays[3]), true);
    for (let i = 4; i < 12; i++) addReplay(sv, r(i));
    assert.deepEqual(sv.replays.map((x) => x.at), [11, 10, 9, 8, 7, 0]);
    for (const x of sv.replays.slice(0, 4)) assert.equal(toggleKeep(sv, x), true);
    assert.equal(toggleKeep(sv, sv.replays[4]), false, 'a sixth is not kept');
    addReplay(sv, r(12));
    assert.deepEqual(sv.replays.map((x) => [x.at, !!x.keep]),
      [[12, false], [11, true], [10, true], [9, true], [8, true], [7, false], [0, true]]);
    // Let go, a kept one goes back among the recent ones, and past the last five it drops.
    assert.equal(toggleKeep(sv, sv.replays[6]), true);
    for (let i = 13; i < 17; i++) addReplay(sv, r(i));
    assert.equal(sv.replays.length, KEPT_MAX - 1 + RECENT_KEEP);
    assert.ok(!sv.replays.some((x) => x.at === 0));
  });
  test('an older save without replays is written back byte for byte', () => {
    const old = saveText(parseSave(JSON.stringify({ coins: 5, diff: 0 })));
    assert.equal(saveText(parseSave(old)), old);
    assert.ok(!old.includes('replays'));
  });
  test('repair drops damaged ones and those past the caps, keeps other versions as stored', () => {
    const other = { ...r(50), game: GAME_VERSION + 1 };
    const later = { ...r(51), v: 7, future: true };
    const list = [r(1), { ...r(2), input: ['??'] }, other, later, ...[3, 4, 5, 6, 7].map(r)];
    const got = repairReplays(list);
    assert.deepEqual(got.map((x) => x.at), [1, 50, 51, 3, 4]);
    assert.equal(got[2].future, true);
    assert.equal(repairReplays('x'), undefined);
  });
  test('ten replays of the longest input fit well inside the save cap', () => {
    // Alternating flags pack to two characters a step: the worst a race can pack to.
    const steps = Math.floor(REPLAY_INPUT_CAP / 8);
    const flags = Array.from({ length: steps }, (_, i) => (i % 2 ? 31 : 0));
    const half = packInput(flags);
    assert.ok(half.length * 4 <= REPLAY_INPUT_CAP + 8 && half.length * 4 > REPLAY_INPUT_CAP - 8);
    const longest = (at, keep) => {
      const x = { v: 1, game: GAME_VERSION, kind: 'shared', track: { v: 1, word: 'w'.repeat(WORD_MAX), theme: 'meadow', length: 'long', twist: 'wild', hills: 'mountains' },
        cars: [0, 1, 2, 3], diff: 2, skills: [1.5, 1.5], at, place: 6, time: 1799.99, steps, input: [half, half, half, half.slice(0, -2) + ALPHABET[0] + ALPHABET[0]], banner: 'x'.repeat(120) };
      if (keep) x.keep = true;
      return x;
    };
    const sv = freshSave();
    sv.replays = Array.from({ length: 10 }, (_, i) => longest(i, i < 5));
    const text = saveText(parseSave(saveText(sv)));
    assert.equal(parseSave(text).replays?.length, 10, 'every one is kept');
    const bytes = Buffer.byteLength(text, 'utf8');
    assert.ok(bytes < SAVE_TEXT_CAP / 1.5, `${bytes} bytes`);
    console.log(`ten of the longest replays: ${bytes} bytes of save (cap ${1024 * 1024})`);
  });
});
