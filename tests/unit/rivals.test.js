// Rival drivers (target speed, rubber band, avoidance, lanes) and the autopilot.
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { assertClose } from '../fixtures/close.js';
import { fixMathRandom } from '../fixtures/random.js';
import { keys, racingRace, placeCar, clearRoad, parkRivals } from '../fixtures/race.js';
import { Race } from '../../web/js/engine.js';
import { STEP, PLAYER_Z } from '../../web/js/road.js';
import { DIFFS } from '../../web/js/catalog.js';


let restoreRandom = () => {};
afterEach(() => {
  restoreRandom();
  restoreRandom = () => {};
});

/**
 * A race with the player at segment 100 of track 0 (level and straight from 65 to 159),
 * standing still far to the side, and rival 0 at the given gap ahead with a skill of 9000.
 */
function rivalRace({ diff = 1, gap = 0, attract = false, speed = 0, offset = 0 } = {}) {
  const race = racingRace(0, 0, { diff, attract });
  clearRoad(race);
  placeCar(race, 100);
  race.playerX = 2.4;
  race.speed = 0;
  const r = race.rivals[0];
  r.skill = 9000;
  r.dist = race.playerDist + gap;
  r.speed = speed;
  r.offset = offset;
  r.lane = offset;
  return { race, r };
}

describe('rival speed', () => {
  test('the rubber band scales the target by the gap to the player', () => {
    const bands = [
      // gap, factor picker
      [6000, (d) => d.ahead[0]],
      [5000.5, (d) => d.ahead[0]],
      [5000, (d) => d.ahead[1]],
      [3000, (d) => d.ahead[1]],
      [2500, () => 1],
      [0, () => 1],
      [-2500, () => 1],
      [-3000, (d) => d.behind[1]],
      [-6000, (d) => d.behind[1]],
      [-6000.5, (d) => d.behind[0]],
      [-7000, (d) => d.behind[0]],
    ];
    for (let diff = 0; diff < 3; diff++) {
      for (const [gap, factor] of bands) {
        const { race, r } = rivalRace({ diff, gap });
        race.updateRivals(STEP);
        const target = 9000 * factor(DIFFS[diff]);
        assertClose(r.speed, target * STEP * 0.55, 1e-9, `diff ${diff} gap ${gap}`);
      }
      for (const [gap] of bands) {
        const { race, r } = rivalRace({ diff, gap, attract: true });
        race.updateRivals(STEP);
        assertClose(r.speed, 9000 * STEP * 0.55, 1e-9, `attract gap ${gap}`);
      }
    }
  });

  test('bends lower the target; above it the rival slows at the faster rate', () => {
    const { race, r } = rivalRace({ speed: 10000 });
    race.updateRivals(STEP);
    assertClose(r.speed, 10000 + (9000 - 10000) * STEP * 1.2);

    const bend = racingRace(0, 0);
    clearRoad(bend);
    placeCar(bend, 350);
    bend.playerX = 2.4;
    const b = bend.rivals[0];
    b.skill = 9000;
    b.dist = 355 * 200 + 50;
    assert.equal(bend.seg(b.dist).curve, 4);
    b.speed = 0;
    bend.updateRivals(STEP);
    assertClose(b.speed, 9000 * (1 - 4 * 0.008) * STEP * 0.55);
    assertClose(b.dist, 355 * 200 + 50 + b.speed * STEP);
  });

  test('from the grid a rival reaches about 42% of its target in one second', () => {
    restoreRandom = fixMathRandom(0.5);
    const race = new Race(0, 0, { attract: true });
    race.state = 'race';
    for (let i = 0; i < 60; i++) race.updateRivals(STEP);
    for (const r of race.rivals) assertClose(r.speed / r.skill, 1 - (1 - 0.55 / 60) ** 60, 1e-9);
    assertClose(race.rivals[0].speed / race.rivals[0].skill, 0.42, 0.005);
  });

  test('once both have finished a rival settles near 40% of the reference speed', () => {
    const { race, r } = rivalRace({ gap: 1000, speed: 9000 });
    race.state = 'finished';
    r.finished = true;
    const at = r.dist;
    for (let i = 0; i < 600; i++) {
      r.dist = at;
      race.updateRivals(STEP);
    }
    assertClose(r.speed, 4838.5, 1e-6);
    // A finished rival whose player is still racing keeps its pace.
    const { race: racing, r: r2 } = rivalRace({ gap: 1000, speed: 9000 });
    r2.finished = true;
    racing.updateRivals(STEP);
    assert.equal(r2.speed, 9000);
  });

  test('a rival that reaches the finish is marked with the race time', () => {
    const { race, r } = rivalRace({ speed: 9000 });
    r.dist = race.finishDist - 100;
    race.time = 42;
    race.updateRivals(STEP);
    assert.deepEqual([r.finished, r.finishTime], [true, 42]);
    race.time = 43;
    race.updateRivals(STEP);
    assert.equal(r.finishTime, 42);
  });
});

describe('rival avoidance and lanes', () => {
  /** Rival 0 at speed 9000 (its target) with rival 1 ahead of it. */
  function following({ x0, o, ahead, oSpeed = 5000 }) {
    const { race, r } = rivalRace({ speed: 9000, offset: x0 });
    const o1 = race.rivals[1];
    o1.dist = r.dist + ahead;
    o1.offset = o;
    o1.lane = o;
    o1.speed = oSpeed;
    o1.skill = oSpeed;
    race.updateRivals(STEP);
    return r;
  }

  test('dodge direction: away from a car near an edge, else away from its side', () => {
    const cases = [
      // own offset, other's offset, dodge
      [0.3, 0.5, -1],
      [0.6, 0.46, -1],
      [-0.3, -0.5, 1],
      [-0.6, -0.46, 1],
      [0.3, 0.2, 1],
      [0.1, 0.2, -1],
      [0.2, 0.2, -1],
      [-0.1, -0.2, 1],
    ];
    for (const [x0, o, dodge] of cases) {
      const r = following({ x0, o, ahead: 1000 });
      assertClose(r.offset, x0 + dodge * STEP, 1e-12, `${x0} behind ${o}`);
      assert.equal(r.speed, 9000);
    }
  });

  test('closer than two segments the rival is held to 98% of the car ahead plus 200', () => {
    const r = following({ x0: 0.2, o: 0.2, ahead: 399 });
    assertClose(r.speed, 5000 * 0.98 + 200);
    const far = following({ x0: 0.2, o: 0.2, ahead: 400 });
    assert.equal(far.speed, 9000);
  });

  test('no dodge: faster car, 18 segments or more ahead, a lap ahead, or clear to the side', () => {
    const cases = [
      ['faster', { x0: 0.2, o: 0.2, ahead: 1000, oSpeed: 9500 }],
      ['as fast', { x0: 0.2, o: 0.2, ahead: 1000, oSpeed: 9000 }],
      ['18 segments', { x0: 0.2, o: 0.2, ahead: 3600 }],
      ['a lap ahead', { x0: 0.2, o: 0.2, ahead: 1000 + 321600 }],
      ['clear', { x0: -0.3, o: 0.247, ahead: 1000 }],
      ['behind', { x0: 0.2, o: 0.2, ahead: -100 }],
    ];
    for (const [name, c] of cases) {
      const r = following(c);
      assertClose(r.offset, c.x0, 1e-12, name); // already in its lane: no easing either
    }
    const edge = following({ x0: -0.3, o: 0.246, ahead: 3599 });
    assertClose(edge.offset, -0.3 - STEP, 1e-12, 'lanes just overlapping');
  });

  test('rivals earlier in the loop have already moved; the player comes last', () => {
    // Rival 1 starts 3590 behind rival 0, which pulls away by 150 before rival 1 looks.
    const { race } = rivalRace({ speed: 9000, offset: 0.2 });
    const [r0, r1] = race.rivals;
    r1.skill = 12000;
    r1.speed = 12000;
    r1.offset = 0.2;
    r1.lane = 0.2;
    r1.dist = r0.dist - 3590;
    race.updateRivals(STEP);
    assertClose(r1.offset, 0.2, 1e-12);

    // The player is examined after the rivals: a slower rival ahead decides the direction.
    const { race: race2, r } = rivalRace({ speed: 9000, offset: 0.1 });
    race2.playerX = 0.5;
    race2.speed = 1000;
    race2.pdist = r.dist + 500 - PLAYER_Z;
    const blocker = race2.rivals[3];
    blocker.dist = r.dist + 800;
    blocker.offset = -0.2;
    blocker.lane = -0.2;
    blocker.speed = 5000;
    blocker.skill = 5000;
    race2.updateRivals(STEP);
    assertClose(r.offset, 0.1 + STEP, 1e-12, 'dodged the rival, not the player');

    const { race: race3, r: alone } = rivalRace({ speed: 9000, offset: 0.1 });
    race3.playerX = 0.5;
    race3.speed = 1000;
    race3.pdist = alone.dist + 500 - PLAYER_Z;
    race3.updateRivals(STEP);
    assertClose(alone.offset, 0.1 - STEP, 1e-12, 'dodged the player');
    assertClose(alone.speed, 9000);
  });

  test('easing back to the lane, held on the road, and a new lane on the side it ends up', () => {
    const cases = [
      // offset, lane, offset after, lane after
      [0.3, 0, 0.3 - 0.3 * STEP * 0.3, 0],
      [0, 0.55, 0.55 * STEP * 0.3, 0],
      [-0.3, 0.55, -0.3 + 0.85 * STEP * 0.3, -0.55],
      [0.3, -0.55, 0.3 - 0.85 * STEP * 0.3, 0.55],
      [0.2, -0.55, 0.2 - 0.75 * STEP * 0.3, 0],
      [0.9, 0.9, 0.82, 0.9],
      [-1, -1, -0.82, -1],
    ];
    for (const [x, lane, xAfter, laneAfter] of cases) {
      const { race, r } = rivalRace({ speed: 9000 });
      r.offset = x;
      r.lane = lane;
      race.updateRivals(STEP);
      assertClose(r.offset, xAfter, 1e-12, `from ${x} to lane ${lane}`);
      assert.equal(r.lane, laneAfter, `lane from ${x}, ${lane}`);
    }
  });

  test('a dodge never leaves the road', () => {
    const r = following({ x0: 0.82, o: 0.6, ahead: 1000 });
    assertClose(r.offset, 0.82 - STEP, 1e-12);
    const r2 = following({ x0: -0.82, o: -0.5, ahead: 1000 });
    assertClose(r2.offset, -0.82 + STEP, 1e-12);
    const r3 = following({ x0: 0.81, o: 0.44, ahead: 1000 });
    assert.equal(r3.offset, 0.82);
  });
});

describe('autopilot', () => {
  function autoRace(apLane = 0) {
    const race = racingRace(0, 0, { attract: true });
    clearRoad(race);
    parkRivals(race);
    placeCar(race, 100);
    race.apLane = apLane;
    return race;
  }

  test('lane rule: the lane farthest from a rival blocking the chosen one close ahead', () => {
    const cases = [
      // apLane, rival offset, ahead, new apLane
      [0, 0, 1000, -0.55],
      [0, 0.3, 1000, -0.55],
      [0, -0.1, 1000, 0.55],
      [0, 0.39, 1000, -0.55],
      [0, 0.4, 1000, 0],
      [0, 0, 2799, -0.55],
      [0, 0, 2800, 0],
      [0, 0, 0, 0],
      [0, 0, -50, 0],
      [0.55, 0.5, 1000, -0.55],
      [-0.55, -0.5, 1000, 0.55],
      [-0.55, -0.275, 1000, 0.55],
      [0.55, 0.275, 1000, -0.55],
      [0, 0, 1000 + 321600, 0],
    ];
    for (const [lane, offset, ahead, want] of cases) {
      const race = autoRace(lane);
      const r = race.rivals[2];
      r.dist = race.playerDist + ahead;
      r.offset = offset;
      race.autopilot();
      assert.equal(race.apLane, want, `lane ${lane}, rival at ${offset}, ${ahead} ahead`);
    }
  });

  test('later rivals are tested against the lane the earlier ones chose', () => {
    const race = autoRace(0);
    const [a, b] = race.rivals;
    a.dist = race.playerDist + 1500;
    a.offset = 0;
    b.dist = race.playerDist + 2000;
    b.offset = -0.5;
    race.autopilot();
    assert.equal(race.apLane, 0.55);
  });

  test('keys: up, steering toward the lane with a 0.06 dead band, aimed into the bend', () => {
    const cases = [
      // segment, apLane, playerX, left, right
      [100, 0, 0.07, true, false],
      [100, 0, 0.05, false, false],
      [100, 0, -0.05, false, false],
      [100, 0, -0.07, false, true],
      [100, -0.55, 0, true, false],
      [350, 0, 0.12, false, false],
      [350, 0, 0.19, true, false],
      [350, 0, 0.05, false, true],
      [430, 0.55, 0.43, false, false],
      [430, 0.55, 0.5, true, false],
      [430, 0.55, 0.36, false, true],
    ];
    for (const [seg, lane, x, left, right] of cases) {
      const race = autoRace(lane);
      placeCar(race, seg);
      race.playerX = x;
      const input = race.autopilot();
      assert.deepEqual(input, { up: true, down: false, left, right, nitro: false }, `seg ${seg} lane ${lane} x ${x}`);
    }
  });

  test('the attract race follows the autopilot, not the keys', () => {
    const race = autoRace(0.55);
    race.speed = 6000;
    race.update(STEP, keys({ left: true, down: true }));
    assert.equal(race.steer, 1);
    assert.equal(race.braking, false);
    assert.ok(race.speed > 6000);
  });
});
