// A race's players: the one-player race, held to the bit against figures recorded from it
// before its player became one entry of a list; races of two players; and of three and four,
// as the shared screen runs them.
import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import '../fixtures/fake-canvas.js';
import { recordSound } from '../fixtures/sound-recorder.js';
import { seedMathRandom } from '../fixtures/random.js';
import { assertClose } from '../fixtures/close.js';
import { withEffects } from '../fixtures/race.js';
import { Race } from '../../web/js/engine.js';
import { STEP, PLAYER_Z, SEG_LEN, MAX_SPEED, CAR_HALF } from '../../web/js/road.js';
import { CARS, DIFFS, LEVELS, RIVAL_NAMES } from '../../web/js/catalog.js';
import { shared, buildTrack } from '../../web/js/levels.js';
import { twinImage, PLAYER_COLORS } from '../../web/js/twoplayer.js';
import { sharedRace } from '../../web/js/play/shared.js';
import { makeRecipe, madeLevel } from '../../web/js/generate.js';
import { getSave } from '../../web/js/store.js';
import { saveText } from '../../web/js/save.js';
import { keys } from '../fixtures/race.js';
import { LANGUAGES, setLanguage, language } from '../../web/js/i18n.js';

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
  // entry of the race's players (on the track builder with its own cosine): a change anywhere in
  // one step's arithmetic or in the order of its random draws changes them.
  const RECORDED = [
    // track, car, difficulty, digest of every step, steps to the finish, finish rank
    [0, 0, 1, 'fefd1fc4', 8483, 4],
    [1, 1, 0, 'e5f20aa0', 9482, 2],
    [2, 2, 2, '6b32d8c4', 8389, 5],
    [3, 3, 1, '8db4c868', 8032, 4],
    [4, 0, 2, 'a9647bf4', 10229, 6],
    [5, 1, 0, 'f7d0f7e0', 10254, 6],
  ];
  for (const [track, car, diff, want, wantSteps, wantRank] of RECORDED) {
    test(`track ${track}, car ${car}, difficulty ${diff}: every step to the bit, and on past the finish`, () => {
      restoreRandom = seedMathRandom(9000 + track);
      const race = withEffects(new Race(track, car, { diff }));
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
    const race = withEffects(new Race(3, 2, { attract: true }));
    const d = digest();
    const input = { up: false, down: false, left: false, right: false, nitro: false };
    for (let i = 0; i < 3000; i++) {
      race.update(STEP, input);
      feedRace(d, race);
    }
    assert.equal(d.hex, '187b9b39');
  });
});

// ---- two players ------------------------------------------------------------------------------

/** A race of two players on track `level`, cars c1 and c2. */
const twoPlayers = (level = 0, c1 = 0, c2 = 1, options = {}) => withEffects(new Race(level, 0, { ...options, players: [{ car: c1 }, { car: c2 }] }));

/** A two-player race past its countdown with the rivals parked far behind and the road bare. */
function openRoad(level = 0) {
  const race = twoPlayers(level);
  race.state = 'race';
  race.countdown = 0;
  race.rivals.forEach((r, i) => {
    r.dist = -1e7 - i * 1000;
  });
  for (const s of race.segments) s.sprites.length = 0;
  return race;
}

/** Every value of both players' cars and of the rivals, fed into the digest. */
function feedPlayers(d, race) {
  d.str(race.state);
  d.num(race.time);
  for (const car of race.players) {
    for (const k of ['pdist', 'position', 'playerX', 'speed', 'steer', 'nitro', 'coins', 'shake', 'crashCD', 'rank',
      'finished', 'finishRank', 'finishTime', 'lastLap', 'apLane', 'skyOff']) d.num(car[k]);
    d.num(car.particles.length);
    for (const p of car.particles) d.num(p.x);
    for (const f of car.snow) d.num(f.x);
  }
  for (const r of race.rivals) for (const k of ['dist', 'offset', 'speed', 'finished']) d.num(r[k]);
}

/** What the rough driver reads of a race, for player k's car. */
function carView(race, k) {
  const car = race.players[k];
  return {
    get playerDist() { return car.playerDist; },
    get playerX() { return car.playerX; },
    get position() { return car.position; },
    get nitro() { return car.nitro; },
    rivals: race.rivals,
    seg: (z) => race.seg(z),
    L: race.L,
  };
}

describe('a race of two players', () => {
  test('a new race: two cars side by side at the back, four rivals in the places of the last four', () => {
    const draws = [];
    const original = Math.random;
    Math.random = () => {
      const u = ((draws.length * 7) % 1000) / 1000;
      draws.push(u);
      return u;
    };
    let race;
    try {
      race = twoPlayers(3, 2, 2, { diff: 0 });
    } finally {
      Math.random = original;
    }
    assert.equal(race.players.length, 2);
    assert.deepEqual(race.players.map((c) => [c.index, c.carIndex, c.playerX, c.pdist, c.rank]), [[0, 2, -0.35, 0, 6], [1, 2, 0.35, 0, 6]]);
    assert.deepEqual(race.rivals.map((r) => r.name), RIVAL_NAMES.slice(1, 5));
    assert.deepEqual(race.rivals.map((r) => (r.dist - PLAYER_Z) / SEG_LEN), [22, 16, 16, 10]);
    // One draw per rival, then every flake of the first player's snow, then the second's.
    assert.equal(draws.length, 4 + 2 * 140 * 4);
    assert.deepEqual(race.players[1].snow[0], { x: draws[564], y: draws[565], s: 1 + draws[566] * 3, v: 0.05 + draws[567] * 0.12 });
    const [lo, hi] = LEVELS[3].rivals;
    race.rivals.forEach((r, i) => {
      assertClose(r.skill, (lo + ((hi - lo) * (i + 1)) / 4) * DIFFS[0].rival * MAX_SPEED * (0.98 + draws[i] * 0.04), 1e-6);
    });
    // The same car twice: the second is drawn from a tinted copy of the picture, the first as it is.
    assert.equal(race.players[0].carImg, shared().playerCars[2]);
    assert.notEqual(race.players[1].carImg, shared().playerCars[2]);
    assert.equal(race.players[1].carImg, twinImage(2));
    assert.equal(twoPlayers(0, 1, 3).players[1].carImg, shared().playerCars[3]);
    // Level on the grid, the two still have two places: a tie goes to the lower number.
    race.update(STEP, { up: false, down: false, left: false, right: false, nitro: false });
    assert.equal(race.players[0].playerDist, race.players[1].playerDist);
    assert.deepEqual(race.players.map((c) => c.rank), [5, 6]);
    // The race's own names for its player are the first player's car.
    race.speed = 1234;
    assert.equal(race.players[0].speed, 1234);
    assert.equal(race.carStats, CARS[2]);
  });

  test('two scripted players drive a whole race to its finish, twice, with identical steps', () => {
    const runRace = () => {
      restoreRandom();
      restoreRandom = seedMathRandom(4242);
      sound.clear();
      const race = twoPlayers(4, 1, 1, { diff: 2 });
      // Each player drives as the rough driver does, from what it sees of its own car.
      const seen = [carView(race, 0), carView(race, 1)];
      const drivers = [roughDriver(3), roughDriver(500)];
      const finishes = [];
      const laps = [];
      race.onFinish = (r) => finishes.push(r.players.map((c) => [c.finishRank, c.finishTime]));
      race.onLap = (r, car) => laps.push([car.index, car.lastLap]);
      const d = digest();
      const inputs = [null, null];
      let steps = 0;
      while (race.state !== 'finished' && steps < 60 * 600) {
        inputs[0] = drivers[0](seen[0]);
        inputs[1] = drivers[1](seen[1]);
        race.update(STEP, inputs);
        steps++;
        feedPlayers(d, race);
      }
      for (const c of sound.calls) d.str(c.join(','));
      return { race, steps, hex: d.hex, finishes, laps };
    };
    const a = runRace();
    const b = runRace();
    assert.deepEqual([b.hex, b.steps, b.finishes, b.laps], [a.hex, a.steps, a.finishes, a.laps]);

    const { race, finishes, laps } = a;
    assert.equal(race.state, 'finished');
    assert.equal(finishes.length, 1, 'the race is over once, when the second player finishes');
    // Every car has a place of its own, the rivals that finished before a player ahead of it.
    const ranks = race.players.map((c) => c.finishRank);
    assert.notEqual(ranks[0], ranks[1]);
    for (const car of race.players) {
      const rivalsAhead = race.rivals.filter((r) => r.finished && r.finishTime <= car.finishTime).length;
      const playersAhead = race.players.filter((o) => o !== car && o.finishTime < car.finishTime).length;
      assert.equal(car.finishRank, 1 + rivalsAhead + playersAhead, `player ${car.index}`);
      assert.ok(car.finishTime > 60);
    }
    // Each player's laps are told apart: 0 at the first crossing, then three more each.
    for (const k of [0, 1]) assert.deepEqual(laps.filter(([i]) => i === k).map(([, l]) => l), [0, 1, 2, 3]);
    // Each player's engine and hiss are voices of their own, every step.
    const engines = sound.calls.filter((c) => c[0] === 'setEngine');
    assert.deepEqual([...new Set(engines.map((c) => c[3]))], [0, 1]);
    assert.equal(engines.length, 2 * a.steps);
    assert.deepEqual(sound.calls.filter((c) => c[0] === 'beep').map((c) => c[1]), [false, false, false, true]);
  });

  test('the players bump into each other as into a rival, and rivals make way for either', () => {
    const cases = [
      // who is behind, speeds [behind, ahead], gap, offsets [behind, ahead], bumped
      ['the second runs into the first', 1, [9000, 5000], 150, [0, 0.1], true],
      ['the first runs into the second', 0, [9000, 5000], 150, [0.1, 0], true],
      ['the one behind is slower', 1, [4000, 5000], 150, [0, 0], false],
      ['side by side in their lanes', 1, [9000, 5000], 150, [-0.35, 0.35], false],
      ['too far behind', 0, [9000, 5000], 260, [0, 0], false],
    ];
    for (const [name, behind, [vb, va], gap, [xb, xa], bumped] of cases) {
      sound.clear();
      const race = openRoad();
      const back = race.players[behind];
      const front = race.players[1 - behind];
      back.pdist = 5000;
      front.pdist = 5000 + gap;
      back.speed = vb;
      front.speed = va;
      back.playerX = xb;
      front.playerX = xa;
      const p0 = back.pdist;
      const none = { up: false, down: false, left: false, right: false, nitro: false };
      race.update(STEP, [none, none]);
      if (bumped) {
        assertClose(back.speed, va * 0.82, 1e-9, name);
        assertClose(back.pdist, p0 - (SEG_LEN * 1.1 - gap) * 0.5 + back.speed * STEP, 1e-6, name);
        assert.equal(back.playerX, xb + (xb >= xa ? 0.08 : -0.08), name);
        assert.equal(sound.count('bump'), 1, name);
        assert.deepEqual([back.shake, back.crashCD].map((v) => v > 0), [true, true], name);
      } else {
        assert.equal(sound.count('bump'), 0, name);
        assert.equal(back.crashCD, 0, name);
      }
      // The car ahead never feels a bump from behind.
      assert.equal(front.crashCD, 0, name);
    }

    // A rival closing on the second player steers round it.
    const race = openRoad();
    const r = race.rivals[0];
    const p2 = race.players[1];
    p2.pdist = 5000;
    p2.speed = 3000;
    p2.playerX = 0.5;
    race.players[0].pdist = 1000;
    r.dist = p2.playerDist - 1000;
    r.offset = 0.5;
    r.lane = 0.5;
    r.speed = 9000;
    race.updateRivals(STEP);
    assert.ok(r.offset < 0.5, 'dodged away from the edge it shares with the car');
  });

  test('the autopilot of a finished player keeps clear of the other player ahead in its lane', () => {
    const race = openRoad();
    const [a, b] = race.players;
    a.finished = true;
    a.apLane = 0;
    a.pdist = 8000;
    b.pdist = 8000 + 5 * SEG_LEN;
    b.playerX = 0.1;
    race.autopilot(a);
    assert.equal(a.apLane, -0.55);
  });

  test('the finish: either player first, or both in the same step, and the race over only with both', () => {
    for (const first of [0, 1]) {
      const race = openRoad();
      let over = 0;
      race.onFinish = () => over++;
      race.rivals[0].finished = true;
      race.rivals[0].dist = race.finishDist + 1e5;
      const winner = race.players[first];
      const other = race.players[1 - first];
      winner.pdist = race.finishDist - PLAYER_Z - 10;
      winner.speed = 6000;
      winner.lastLap = 2;
      other.pdist = race.finishDist - PLAYER_Z - 20000;
      other.speed = 6000;
      other.lastLap = 2;
      race.time = 80;
      const go = { up: true, down: false, left: false, right: false, nitro: true };
      race.update(STEP, [go, go]);
      assert.deepEqual([winner.finished, winner.finishRank, winner.finishTime, other.finished], [true, 2, race.time, false]);
      assertClose(race.time, 80 + STEP);
      assert.deepEqual([race.state, over], ['race', 0], 'one player still racing');

      // The finished player is driven on by the autopilot, whatever its keys say; the clock runs on.
      for (let i = 0; i < 30; i++) race.update(STEP, [go, go]);
      assert.equal(winner.nitroOn, false);
      assert.equal(other.nitroOn || other.nitro <= 0.02, true);
      assertClose(race.time, 80 + 31 * STEP);
      assertClose(winner.finishTime, 80 + STEP);

      other.pdist = race.finishDist - PLAYER_Z - 5;
      race.update(STEP, [go, go]);
      assert.deepEqual([other.finished, other.finishRank, other.finishTime], [true, 3, race.time]);
      assertClose(race.time, 80 + 32 * STEP);
      assert.deepEqual([race.state, over], ['finished', 1]);
      const t = race.time;
      race.update(STEP, [go, go]);
      assert.equal(race.time, t, 'the clock stops once both are over');
      assert.equal(over, 1);
    }

    // Both over the line in one step: the one farther on is ahead, whichever player number it has.
    for (const [far, want] of [[0, [1, 2]], [1, [2, 1]]]) {
      const race = openRoad();
      const [a, b] = race.players;
      for (const car of [a, b]) {
        car.speed = 6000;
        car.lastLap = 2;
      }
      a.pdist = race.finishDist - PLAYER_Z - (far === 0 ? 1 : 30);
      b.pdist = race.finishDist - PLAYER_Z - (far === 1 ? 1 : 30);
      const none = { up: false, down: false, left: false, right: false, nitro: false };
      race.update(STEP, [none, none]);
      assert.deepEqual(race.players.map((c) => c.finishRank), want);
      assert.equal(race.state, 'finished');
    }
  });

  test('coins count for the car that takes them, and a coin taken is gone for the other that lap', () => {
    const race = openRoad();
    const coin = { img: shared().coin, w: 260, offset: 0, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1 };
    race.segments[120].sprites.push(coin);
    const [a, b] = race.players;
    const put = (car, d) => {
      car.pdist = d;
      car.position = d % race.L;
      car.playerX = 0;
    };
    put(a, 120 * SEG_LEN + 10 - PLAYER_Z);
    put(b, 118 * SEG_LEN - PLAYER_Z);
    const none = { up: false, down: false, left: false, right: false, nitro: false };
    race.update(STEP, [none, none]);
    assert.deepEqual([a.coins, b.coins, a.floaters.length, b.floaters.length], [1, 0, 1, 0]);
    put(b, a.pdist);
    race.update(STEP, [none, none]);
    assert.deepEqual([a.coins, b.coins], [1, 0]);
    // The next lap the coin is there again, for whoever comes first.
    put(b, a.pdist + race.L);
    race.update(STEP, [none, none]);
    assert.deepEqual([a.coins, b.coins], [1, 1]);
    assert.equal(sound.count('coin'), 2, 'heard once a coin, for both');
  });
});

// ---- three and four players -------------------------------------------------------------------

describe('races of three and four players on one screen', () => {
  const DEVICES = [{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }, { kind: 'pad', index: 0 }, { kind: 'pad', index: 3 }];

  /** A shared-screen race of n players, as the players' screen starts one. */
  const onScreen = (n, track = 4, cars = [1, 0, 1, 1], diff = 2) =>
    sharedRace({ track, cars: cars.slice(0, n), devices: DEVICES.slice(0, n) }, diff);

  test('the grid: the players side by side at the back in lanes of their own, in the places of the slowest rivals', () => {
    for (const [n, lanes] of [[3, [-0.6, 0, 0.6]], [4, [-0.66, -0.22, 0.22, 0.66]]]) {
      const { race } = onScreen(n);
      assert.deepEqual(race.players.map((c) => [c.playerX, c.pdist]), lanes.map((x) => [x, 0]), `${n} players`);
      assert.deepEqual(race.rivals.map((r) => r.name), RIVAL_NAMES.slice(n - 1, 5), `${n} players`);
      assert.equal(race.players.length + race.rivals.length, 6);
      // No two players' cars overlap at the start, and all stand on the tarmac.
      for (let k = 1; k < n; k++) assert.ok(lanes[k] - lanes[k - 1] > CAR_HALF * 2);
      assert.ok(Math.abs(lanes[0]) + CAR_HALF < 1);
    }
  });

  for (const n of [3, 4]) {
    test(`${n} scripted players drive a whole race to its results, twice, with identical steps, and nothing is paid`, () => {
      const before = saveText(getSave());
      const runRace = () => {
        restoreRandom();
        restoreRandom = seedMathRandom(900 + n);
        sound.clear();
        const mode = onScreen(n);
        const { race } = mode;
        const seen = race.players.map((_, k) => carView(race, k));
        const drivers = race.players.map((_, k) => roughDriver(3 + 211 * k));
        const finishes = [];
        const laps = [];
        const inner = race.onFinish;
        race.onFinish = (r) => {
          finishes.push(r.players.map((c) => [c.finishRank, c.finishTime]));
          inner(r);
        };
        // The lap hook speaks to the page's announcer; here it counts each player's laps.
        race.onLap = (r, car) => laps.push([car.index, car.lastLap]);
        const d = digest();
        const inputs = race.players.map(() => null);
        let steps = 0;
        while (race.state !== 'finished' && steps < 60 * 600) {
          for (let k = 0; k < n; k++) inputs[k] = drivers[k](seen[k]);
          mode.step(inputs);
          steps++;
          feedPlayers(d, race);
        }
        for (const c of sound.calls) d.str(c.join(','));
        return { race, steps, hex: d.hex, finishes, laps };
      };
      const a = runRace();
      const b = runRace();
      assert.deepEqual([b.hex, b.steps, b.finishes, b.laps], [a.hex, a.steps, a.finishes, a.laps]);
      for (let k = 0; k < n; k++) assert.deepEqual(a.laps.filter(([i]) => i === k).map(([, l]) => l), [0, 1, 2, 3], `player ${k}'s laps`);

      const { race } = a;
      assert.equal(race.state, 'finished');
      assert.equal(a.finishes.length, 1, 'over once, when the last player finishes');
      const ranks = race.players.map((c) => c.finishRank);
      assert.equal(new Set(ranks).size, n, 'each player a place of their own');
      for (const car of race.players) {
        const rivalsAhead = race.rivals.filter((r) => r.finished && r.finishTime <= car.finishTime).length;
        const playersAhead = race.players.filter((o) => o !== car && o.finishTime < car.finishTime).length;
        assert.equal(car.finishRank, 1 + rivalsAhead + playersAhead, `player ${car.index}`);
      }
      // The results: every player by label and colour, in player order, and no prize.
      assert.deepEqual(race.result, {
        players: race.players.map((c, k) => ({
          label: `P${k + 1}`, color: PLAYER_COLORS[k], car: c.carIndex, rank: c.finishRank, time: c.finishTime,
        })),
        coins: 0,
        stars: 0,
      });
      assert.ok(race.players.some((c) => c.coins > 0), 'coins were picked up on the way');
      assert.equal(saveText(getSave()), before, 'the save is left exactly as it was');
      // Each player's engine is a voice of its own, every step.
      const engines = sound.calls.filter((c) => c[0] === 'setEngine');
      assert.deepEqual([...new Set(engines.map((c) => c[3]))], [...Array(n).keys()]);
      assert.equal(engines.length, n * a.steps);
    });
  }

  test('the finish: whichever player is last, the race ends with that player and not before', () => {
    for (const n of [3, 4]) {
      for (let last = 0; last < n; last++) {
        const { race } = onScreen(n);
        race.state = 'race';
        race.countdown = 0;
        race.rivals.forEach((r, i) => {
          r.dist = -1e7 - i * 1000;
        });
        let over = 0;
        const inner = race.onFinish;
        race.onFinish = (r) => {
          over++;
          inner(r);
        };
        race.players.forEach((car, k) => {
          car.lastLap = 2;
          car.speed = 6000;
          // The others cross one by one, a step apart; the last player is far behind.
          car.pdist = race.finishDist - PLAYER_Z - (k === last ? 30000 : 1 + 120 * ((k - (k > last ? 1 : 0)) % n));
          car.playerX = -0.66 + 0.44 * k;
        });
        const go = keys({ up: true });
        const inputs = race.players.map(() => go);
        for (let i = 0; i < 30; i++) race.update(STEP, inputs);
        const others = race.players.filter((c) => c.index !== last);
        assert.deepEqual(others.map((c) => c.finished), others.map(() => true), `${n} players, last ${last}`);
        assert.deepEqual([race.players[last].finished, race.state, over], [false, 'race', 0], `${n} players, last ${last}`);
        // Those over the line are driven on by the autopilot; the places so far are 1st, 2nd ...
        assert.deepEqual(others.map((c) => c.finishRank).sort(), [...Array(n - 1).keys()].map((i) => i + 1));
        race.players[last].pdist = race.finishDist - PLAYER_Z - 5;
        race.update(STEP, inputs);
        assert.deepEqual([race.players[last].finishRank, race.state, over], [n, 'finished', 1], `${n} players, last ${last}`);
        assert.deepEqual(race.result.players.map((p) => p.rank), race.players.map((c) => c.finishRank));
      }
    }
  });

  test('a made track shared: its own road and name, raced to the results and again, the save untouched', () => {
    const before = saveText(getSave());
    const recipe = makeRecipe('Banana', { theme: 'snow', length: 'short', twist: 'wild', hills: 'flat' });
    const mode = sharedRace({ track: recipe, cars: [0, 0, 0, 0], devices: DEVICES }, 1);
    const { race } = mode;
    race.onLap = null;
    assert.equal(race.level.name, madeLevel(recipe).name);
    assert.deepEqual(race.level.made, recipe);
    assert.equal(race.L, buildTrack(madeLevel(recipe)).length);
    assert.equal(mode.track, recipe);
    // Four players in one car: four colours, the first the car's own.
    const pictures = race.players.map((c) => c.carImg);
    assert.equal(pictures[0], shared().playerCars[0]);
    assert.equal(new Set(pictures).size, 4);
    race.state = 'race';
    race.countdown = 0;
    race.players.forEach((car, k) => {
      car.lastLap = race.laps - 1;
      car.speed = 6000;
      car.pdist = race.finishDist - PLAYER_Z - 40 * (k + 1);
    });
    const go = keys({ up: true });
    for (let i = 0; i < 20 && race.state !== 'finished'; i++) mode.step([go, go, go, go]);
    assert.equal(race.state, 'finished');
    assert.deepEqual(race.result.players.map((p) => p.label), ['P1', 'P2', 'P3', 'P4']);
    assert.equal(saveText(getSave()), before, 'no made track recorded, no best time kept');
    // Rematch: the same road and players from the start.
    const again = mode.again();
    assert.deepEqual([again.track, again.race.players.length, again.race.state, again.race.L], [recipe, 4, 'countdown', race.L]);
  });
});

// ---- the language ------------------------------------------------------------------------------

describe('a race is the same in every language', () => {
  // The simulation never reads the language: the display says the race's messages (LAP 2,
  // NITRO!) in the language in use as it draws them, and the race keeps its own. Each language
  // drives a recorded race of the table above with the same seed and driver as English does.
  /** Every step of one race on `track` to the finish and past it, as a digest. @param {number} track */
  const raceDigest = (track) => {
    restoreRandom = seedMathRandom(9000 + track);
    const race = withEffects(new Race(track, track % CARS.length, { diff: track % 3 }));
    const drive = roughDriver(track * 37);
    const d = digest();
    for (let steps = 0; race.state !== 'finished' && steps < 60 * 400; steps++) {
      race.update(STEP, drive(race));
      feedRace(d, race);
    }
    for (let i = 0; i < 300; i++) {
      race.update(STEP, drive(race));
      feedRace(d, race);
    }
    for (const c of sound.calls) d.str(c.join(','));
    restoreRandom();
    sound.restore();
    sound = recordSound();
    return [d.hex, race.finishRank, race.floaters.length];
  };
  afterEach(async () => {
    assert.ok(await setLanguage('en'));
  });
  for (const [i, { code }] of LANGUAGES.entries()) {
    // Hebrew and German (a right-to-left language and a long-worded one) on every track.
    const tracks = code === 'he' || code === 'de' ? LEVELS.map((_, t) => t) : [i % LEVELS.length];
    test(`${code}: ${tracks.length === 1 ? `track ${tracks[0]}` : 'every track'} to the bit as in English`, async () => {
      const english = tracks.map(raceDigest);
      assert.ok(await setLanguage(code));
      assert.equal(language(), code);
      assert.deepEqual(tracks.map(raceDigest), english);
    });
  }
});
