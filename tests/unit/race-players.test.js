// A race's players: the one-player race, held to the bit against figures recorded from it
// before its player became one entry of a list.
import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { seedMathRandom } from '../fixtures/random.js';
import { Race, STEP, PLAYER_Z } from '../../web/js/engine.js';

let sound;
let restoreRandom = () => {};
beforeEach(() => {
  sound = recordSound();
});
afterEach(() => {
  sound.restore();
  restoreRandom();
  restoreRandom = () => {};
});

/**
 * A running digest (32-bit FNV-1a) over the exact bits of numbers and the characters of
 * strings: two runs agree only when every value fed in agrees to the bit.
 */
function digest() {
  let h = 0x811c9dc5;
  const view = new DataView(new ArrayBuffer(8));
  const byte = (b) => {
    h ^= b;
    h = Math.imul(h, 0x01000193) >>> 0;
  };
  return {
    num(x) {
      view.setFloat64(0, typeof x === 'boolean' ? Number(x) : x);
      for (let i = 0; i < 8; i++) byte(view.getUint8(i));
    },
    str(s) {
      for (let i = 0; i < s.length; i++) byte(s.charCodeAt(i) & 255);
    },
    get hex() {
      return h.toString(16).padStart(8, '0');
    },
  };
}

/** Every value of the race that a step can change, fed into the digest. */
function feedRace(d, race) {
  for (const k of ['pdist', 'position', 'playerX', 'speed', 'steer', 'braking', 'nitro', 'nitroOn', 'coins', 'time',
    'countdown', 'goFlash', 'skyOff', 'farOff', 'nearOff', 'shake', 'crashCD', 'rank', 'finishRank', 'finishTime',
    'lastLap', 'apLane', 'jolted', 'lean', 'kmh', 'lapIndex']) d.num(race[k]);
  d.str(race.state);
  for (const k of Object.keys(race.before)) d.num(race.before[k]);
  d.num(race.particles.length);
  for (const p of race.particles) for (const k of ['x', 'y', 'vx', 'vy', 'life', 'size']) d.num(p[k]);
  d.num(race.floaters.length);
  for (const f of race.floaters) {
    d.str(f.text);
    d.num(f.x);
    d.num(f.y);
    d.num(f.life);
  }
  for (const f of race.snow) for (const k of ['x', 'y']) d.num(f[k]);
  for (const r of race.rivals) {
    for (const k of ['dist', 'offset', 'lane', 'speed', 'skill', 'finished', 'finishTime', 'wasDist', 'wasOffset']) d.num(r[k]);
  }
}

/**
 * A driver that exercises every part of a step: lanes and bends, nitro, the brakes, now and
 * then a swerve off the road into the scenery, and a nudge into the car ahead.
 */
function roughDriver(seed) {
  let lane = 0;
  let n = seed;
  return (race) => {
    n++;
    const pd = race.playerDist;
    const close = race.rivals.find((r) => r.dist > pd && r.dist - pd < 2500);
    if (n % 400 === 0) lane = [-0.6, 0, 0.6][n % 3];
    const swerve = n % 1100 > 1000;
    const target = swerve ? 1.8 : close && n % 700 < 300 ? close.offset : lane;
    const curve = race.seg((race.position + PLAYER_Z) % race.L).curve;
    return {
      up: n % 500 > 20,
      down: n % 500 <= 20,
      left: race.playerX > target + curve * 0.04 + 0.05,
      right: race.playerX < target + curve * 0.04 - 0.05,
      nitro: race.nitro > 0.3 && n % 90 < 40,
    };
  };
}

describe('a one-player race steps as it always has', () => {
  // Digests of every step of these races, recorded before the player's car became the first
  // entry of the race's players: a change anywhere in one step's arithmetic or in the order of
  // its random draws changes them.
  const RECORDED = [
    // track, car, difficulty, digest of every step, steps to the finish, finish rank
    [0, 0, 1, 'bf76ecad', 8483, 4],
    [1, 1, 0, '70ba384b', 9482, 2],
    [2, 2, 2, '0d47d592', 8389, 5],
    [3, 3, 1, '685de884', 8032, 4],
    [4, 0, 2, '76758084', 10229, 6],
    [5, 1, 0, 'a84124d5', 10254, 6],
  ];
  for (const [track, car, diff, want, wantSteps, wantRank] of RECORDED) {
    test(`track ${track}, car ${car}, difficulty ${diff}: every step to the bit, and on past the finish`, () => {
      restoreRandom = seedMathRandom(9000 + track);
      const race = new Race(track, car, { diff });
      const drive = roughDriver(track * 37);
      const d = digest();
      let steps = 0;
      while (race.state !== 'finished' && steps < 60 * 400) {
        race.update(STEP, drive(race));
        steps++;
        feedRace(d, race);
      }
      const finishedAt = steps;
      for (let i = 0; i < 300; i++) {
        race.update(STEP, drive(race));
        feedRace(d, race);
      }
      for (const c of sound.calls) d.str(c.join(','));
      const got = [d.hex, finishedAt, race.finishRank];
      assert.deepEqual(got, [want, wantSteps, wantRank]);
    });
  }

  test('the attract race: every step to the bit', () => {
    restoreRandom = seedMathRandom(77);
    const race = new Race(3, 2, { attract: true });
    const d = digest();
    const input = { up: false, down: false, left: false, right: false, nitro: false };
    for (let i = 0; i < 3000; i++) {
      race.update(STEP, input);
      feedRace(d, race);
    }
    assert.equal(d.hex, '56c8ccd1');
  });
});
