// What a race tells its listeners as it steps: each event at its point of the step, for the car
// it happened to, and nothing of the race itself hanging on who listens.
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { seedMathRandom } from '../fixtures/random.js';
import { keys, racingRace, placeCar, clearRoad } from '../fixtures/race.js';
import { Race, STEP, PLAYER_Z } from '../../web/js/engine.js';
import { raceSound } from '../../web/js/race-sound.js';
import { raceParticles } from '../../web/js/race-particles.js';

let restoreRandom = () => {};
afterEach(() => {
  restoreRandom();
  restoreRandom = () => {};
});

/**
 * A listener that logs every event with what its car showed when told, so that a test sees
 * the point of the step each came at.
 */
function recorder() {
  const log = [];
  const car = (name) => (c) => log.push([name, c.index, c.crashCD, c.coins, c.nitro, c.finishRank]);
  return {
    log,
    count: (race, n) => log.push(['count', n, race.state]),
    go: (race) => log.push(['go', race.state]),
    nitro: car('nitro'),
    verge: car('verge'),
    crash: car('crash'),
    bump: car('bump'),
    coin: car('coin'),
    bottle: car('bottle'),
    finish: car('finish'),
    lap: (c, lap) => log.push(['lap', c.index, lap, c.lastLap]),
    engine: (c, racing) => log.push(['engine', c.index, racing]),
  };
}

/** Drives a car along lane `lane` with nitro now and then, swerving into the verge at times. */
const driver = (race, k) => {
  let n = k * 131;
  return () => {
    n++;
    const car = race.players[k];
    const want = n % 900 > 820 ? 1.9 : (k === 0 ? -0.3 : 0.3);
    const c = race.seg((car.position + PLAYER_Z) % race.L).curve * 0.04;
    return keys({ up: true, left: car.playerX > want + c + 0.05, right: car.playerX < want + c - 0.05, nitro: n % 120 < 40 });
  };
};

describe('a race tells what happened', () => {
  test('a whole two-player race: each event at its point of the step, for its own car', () => {
    restoreRandom = seedMathRandom(31);
    const race = new Race(1, 0, { diff: 2, players: [{ car: 1 }, { car: 2 }] });
    const rec = recorder();
    race.listen(rec);
    const drive = [driver(race, 0), driver(race, 1)];
    let steps = 0;
    const stepOf = [];
    while (race.state !== 'finished' && steps < 60 * 400) {
      const before = rec.log.length;
      race.update(STEP, [drive[0](), drive[1]()]);
      steps++;
      for (let i = before; i < rec.log.length; i++) stepOf[i] = steps;
    }
    assert.equal(race.state, 'finished');
    const of = (name) => rec.log.filter((e) => e[0] === name);

    // The countdown: 3, 2, 1 and the start, on the steps the beeps always came.
    const calls = rec.log.map((e, i) => [e, stepOf[i]]).filter(([e]) => e[0] === 'count' || e[0] === 'go');
    assert.deepEqual(calls, [[['count', 3, 'countdown'], 37], [['count', 2, 'countdown'], 97], [['count', 1, 'countdown'], 157], [['go', 'race'], 217]]);

    // Every step, each car is told its nitro and then its engine, player by player.
    for (const k of [0, 1]) {
      assert.equal(of('nitro').filter((e) => e[1] === k).length, steps);
      assert.equal(of('engine').filter((e) => e[1] === k).length, steps);
    }
    assert.deepEqual(of('engine').slice(0, 2).map((e) => e.slice(1)), [[0, false], [1, false]]);
    assert.deepEqual(of('engine').at(-1).slice(1), [1, true]);
    const firstEngine = rec.log.findIndex((e) => e[0] === 'engine');
    assert.ok(rec.log.findIndex((e) => e[0] === 'nitro' && e[1] === 1) < firstEngine, 'both cars drive before the engines are told');

    // Told once what they tell has happened to the car: a crash's and a bump's cooldown started.
    assert.ok(of('crash').length > 0 && of('bump').length > 0 && of('verge').length > 0, 'the drive crashes, bumps and runs on the verge');
    for (const e of of('crash')) assert.equal(e[2], 0.6);
    for (const e of of('bump')) assert.equal(e[2], 0.4);
    // A coin is told counted (until the finish, when the count stays the paid one).
    for (const e of of('coin')) assert.ok(e[3] > 0);

    // The lap messages: laps 1 and 2 of a three-lap race, each car once, its lap count not yet moved on.
    for (const k of [0, 1]) {
      assert.deepEqual(of('lap').filter((e) => e[1] === k).map((e) => e.slice(2)), [[1, 0], [2, 1]]);
    }
    // Each car's finish once, its place already given.
    assert.deepEqual(of('finish').map((e) => [e[1], e[5]]).sort(), race.players.map((c) => [c.index, c.finishRank]).sort());
  });

  test('who listens changes nothing of how the race runs', () => {
    const CAR_KEYS = ['pdist', 'playerX', 'speed', 'nitro', 'nitroOn', 'coins', 'crashCD', 'shake', 'rank', 'finishRank', 'finishTime', 'lastLap'];
    const run = (listeners) => {
      restoreRandom();
      restoreRandom = seedMathRandom(5);
      const race = new Race(2, 3, { players: [{ car: 3 }, { car: 0 }] });
      for (const l of listeners) race.listen(l);
      const drive = [driver(race, 0), driver(race, 1)];
      const states = [];
      for (let i = 0; i < 5000; i++) {
        race.update(STEP, [drive[0](), drive[1]()]);
        if (i % 50 === 0) states.push([race.state, ...race.players.flatMap((c) => CAR_KEYS.map((k) => c[k])), ...race.rivals.map((r) => r.dist)]);
      }
      return { states, particles: race.players[0].particles.length + race.players[1].particles.length };
    };
    const bare = run([]);
    const heard = run([raceParticles, raceSound, recorder()]);
    assert.deepEqual(heard.states, bare.states);
    assert.equal(bare.particles, 0, 'no particles without their listener');
  });

  test('listeners are told in the order attached; one detached is told no more', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    const told = [];
    const a = { engine: () => told.push('a') };
    const b = { engine: () => told.push('b'), nitro: () => told.push('b nitro') };
    assert.equal(race.listen(a).listen(b), race);
    race.update(STEP, keys());
    race.unlisten(a);
    race.unlisten({});
    race.update(STEP, keys());
    assert.deepEqual(told, ['b nitro', 'a', 'b', 'b nitro', 'b']);
  });

  test('a crash is told to every listener once, the sound and the sparks among them', () => {
    const race = racingRace(0, 0);
    clearRoad(race);
    race.segments[40].sprites.push({ img: null, w: 400, offset: 1.3, solid: 1, center: false });
    placeCar(race, 40);
    race.playerX = 1.3;
    race.speed = 6000;
    const rec = recorder();
    race.listen(rec);
    race.update(STEP, keys());
    assert.deepEqual(rec.log.filter((e) => e[0] === 'crash').map((e) => e[1]), [0]);
    assert.equal(race.players[0].particles.filter((p) => p.g === 900).length, 18, 'the sparks of one crash');
  });
});
