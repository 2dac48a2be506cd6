// Whole races: a scripted player on every track and difficulty, and a day-long attract race.
import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { seedMathRandom } from '../fixtures/random.js';
import { withEffects } from '../fixtures/race.js';
import { Race } from '../../web/js/engine.js';
import { STEP, MAX_SPEED, PLAYER_Z, GATE_Z } from '../../web/js/road.js';
import { LEVELS, DIFFS } from '../../web/js/catalog.js';

let sound;
let restoreRandom = () => {};
beforeEach(() => {
  sound = recordSound();
});
afterEach(() => {
  sound.restore();
  restoreRandom();
});

const LANES = [-0.6, 0, 0.6];

/**
 * A simple human-like driver: full throttle, keeps to a lane, changes lane when a rival is
 * close ahead in it, leans into bends, and burns nitro on straights when the tank is full
 * enough. Works only from what a player sees: positions, the road, the tank.
 */
function makeDriver() {
  let lane = 0;
  return (race) => {
    const pd = race.playerDist;
    const blocked = (l) => race.rivals.some((r) => {
      const ahead = r.dist - pd;
      return ahead > 0 && ahead < 2500 && Math.abs(r.offset - l) < 0.45;
    });
    if (blocked(lane)) lane = LANES.find((l) => !blocked(l)) ?? lane;
    const curve = race.seg((race.position + PLAYER_Z) % race.L).curve;
    const target = lane + curve * 0.04;
    return {
      up: true,
      down: false,
      left: race.playerX > target + 0.05,
      right: race.playerX < target - 0.05,
      nitro: race.nitro > 0.4 && curve === 0,
    };
  };
}

describe('scripted races', () => {
  for (let level = 0; level < LEVELS.length; level++) {
    for (let diff = 0; diff < DIFFS.length; diff++) {
      test(`track ${level}, ${DIFFS[diff].name}: from the countdown to the finish`, () => {
        restoreRandom = seedMathRandom(100 + level * 10 + diff);
        const race = withEffects(new Race(level, level % 4, { diff }));
        const finishes = [];
        race.onFinish = (r) => finishes.push([r.finishRank, r.finishTime]);
        const drive = makeDriver();
        const laps = [];
        const messages = [];
        let lastIndex = race.lapIndex;
        let steps = 0;
        while (race.state !== 'finished' && steps < 60 * 600) {
          const floaters = race.floaters.length;
          race.update(STEP, drive(race));
          steps++;
          for (const f of race.floaters.slice(floaters)) if (f.big) messages.push(f.text);
          if (race.lapIndex !== lastIndex) {
            laps.push(race.lapIndex);
            lastIndex = race.lapIndex;
          }
          assert.ok(Number.isFinite(race.pdist) && Number.isFinite(race.playerX) && Number.isFinite(race.speed));
        }
        assert.equal(race.state, 'finished', `not finished after ${steps} steps`);
        assert.ok(race.finishRank >= 1 && race.finishRank <= 6);
        assert.ok(race.finishTime > 60, `finish time ${race.finishTime}`);
        assert.deepEqual(finishes, [[race.finishRank, race.finishTime]]);
        // The first pass of the line starts lap 0; three more crossings end the race.
        assert.deepEqual(laps, [0, 1, 2, 3]);
        assert.ok(race.playerDist >= GATE_Z + 3 * race.L);
        assert.deepEqual(messages, ['LAP 2', 'FINAL LAP!']);
        assert.equal(sound.count('lap'), 2);
        assert.deepEqual(sound.calls.filter((c) => c[0] === 'beep').map((c) => c[1]), [false, false, false, true]);
        assert.equal(sound.count('setEngine'), steps);
        assert.equal(race.rank, race.finishRank);

        // Behind the results screen the race drives on by itself, time frozen.
        const time = race.time;
        for (let i = 0; i < 600; i++) race.update(STEP, { up: false, down: true, left: true, right: false, nitro: true });
        assert.equal(race.time, time);
        assert.equal(race.state, 'finished');
        assert.ok(race.speed > race.topSpeed * 0.5);
      });
    }
  }
});

describe('the attract race over a day', () => {
  test('24 simulated hours: effects and distance stay bounded, no NaN', () => {
    restoreRandom = seedMathRandom(7);
    const level = 3; // the snow track: the most per-step work (falling flakes)
    const race = withEffects(new Race(level, 1, { attract: true }));
    race.speed = MAX_SPEED * 0.5;
    const input = { up: false, down: false, left: false, right: false, nitro: false };
    const L = race.L;
    const STEPS = 24 * 3600 * 60;
    let maxParticles = 0;
    let maxFloaters = 0;
    let maxPdist = 0;
    let wraps = 0;
    let coins = 0;
    for (let i = 1; i <= STEPS; i++) {
      const before = race.pdist;
      race.update(STEP, input);
      if (race.pdist < before) wraps++;
      if (i % 997 !== 0) continue;
      maxParticles = Math.max(maxParticles, race.particles.length);
      maxFloaters = Math.max(maxFloaters, race.floaters.length);
      maxPdist = Math.max(maxPdist, race.pdist);
      const values = [race.pdist, race.position, race.playerX, race.speed, race.nitro, race.skyOff, race.farOff,
        race.nearOff, race.shake, ...race.rivals.flatMap((r) => [r.dist, r.offset, r.speed])];
      if (!values.every(Number.isFinite)) assert.fail(`not a number after ${i} steps: ${values}`);
      for (const f of race.snow) if (!(f.x >= 0 && f.x <= 1 && f.y >= 0 && f.y <= 1)) assert.fail(`flake astray: ${f.x}, ${f.y}`);
      coins = race.coins;
    }
    assert.ok(maxPdist <= L * 50 + MAX_SPEED * 1.4 * STEP, `distance ${maxPdist}`);
    assert.ok(wraps > 10, `${wraps} wraps`);
    assert.ok(maxParticles < 200, `${maxParticles} particles`);
    assert.ok(maxFloaters < 20, `${maxFloaters} floaters`);
    assert.equal(race.state, 'race');
    assert.ok(coins > 1000, `${coins} coins collected`);
    assert.deepEqual(sound.calls, []);
  });
});
