// The championship's rules: points and the table with its tie-breaks and movement, trophies
// and their bonus, the leading rival's extra skill (and a single race left exactly as it
// was), a whole season played through the save text with a resume half-way, and stored
// seasons that are damaged.
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { test, describe, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { assertClose } from '../fixtures/close.js';
import { fixMathRandom, seedMathRandom } from '../fixtures/random.js';
import {
  POINTS, DRIVERS, LEADER_BUMP, FORM_SPREAD, newSeason, recordRace, standings, finishOrder, skillBumps, nextRace,
  trophyFor, trophyBonus, keepTrophy, closeSeason, lockReason, repairSeason, repairTrophies, repairChampSave,
  seasonOver, seasonForms, bumpedRival, RACES,
} from '../../web/js/championship.js';
import { freshSave, parseSave, saveText, applyRace, garageAction } from '../../web/js/save.js';
import { Race } from '../../web/js/engine.js';
import { STEP, MAX_SPEED } from '../../web/js/road.js';
import { DIFFS, LEVELS, RIVAL_NAMES } from '../../web/js/catalog.js';
import { drawHUD } from '../../web/js/hud.js';

let restoreRandom = () => {};
afterEach(() => {
  restoreRandom();
  restoreRandom = () => {};
});

/** A season at a difficulty with the given finishing orders recorded, in the starter car. */
function played(orders, diff = 1, seed = 7) {
  let s = newSeason(diff, 0, seed);
  for (const o of orders) s = recordRace(s, o);
  return s;
}

/** A finishing order written as a string of driver ids, winner first: 'you r0 r1 ...'. */
const ord = (text) => text.split(' ').map((t) => (t === 'you' ? 'you' : 'rival' + t.slice(1)));

// A season in which rival 4 leads after three races, the player draws level on points and
// wins in the fourth (and leads on the last-race tie-break), and takes the title at the end.
const SEASON = [
  ord('r4 you r0 r1 r2 r3'),
  ord('r4 r0 you r1 r3 r2'),
  ord('you r4 r1 r0 r2 r3'),
  ord('you r0 r4 r1 r2 r3'),
  ord('r4 you r0 r2 r1 r3'),
  ord('you r0 r4 r1 r3 r2'),
];

const table = (s) => standings(s).map((r) => [r.id, r.points, r.wins, r.last, r.move]);

describe('points and the table', () => {
  test('a race pays its places by the points table and leaves the earlier record alone', () => {
    assert.deepEqual(POINTS, [10, 8, 6, 4, 2, 1]);
    const before = newSeason(2, 1, 99);
    const after = recordRace(before, ord('r2 r0 you r4 r3 r1'));
    assert.deepEqual(before, newSeason(2, 1, 99));
    assert.deepEqual(after, {
      diff: 2, car: 1, seed: 99, next: 1,
      points: { you: 6, rival0: 8, rival1: 1, rival2: 10, rival3: 2, rival4: 4 },
      places: { you: [3], rival0: [2], rival1: [6], rival2: [1], rival3: [5], rival4: [4] },
    });
    // No table before the first race, so no movement after it.
    assert.deepEqual(table(after), [
      ['rival2', 10, 1, 10, 0], ['rival0', 8, 0, 8, 0], ['you', 6, 0, 6, 0],
      ['rival4', 4, 0, 4, 0], ['rival3', 2, 0, 2, 0], ['rival1', 1, 0, 1, 0],
    ]);
    assert.deepEqual(standings(after).map((r) => r.name), ['Kenji', 'Max', 'You', 'Otto', 'Lulu', 'Rosa']);
  });

  test('orders that do not name the six drivers once each are refused, as is a seventh race', () => {
    const bad = [
      ['you', 'rival0', 'rival1', 'rival2', 'rival3'],
      ['you', 'rival0', 'rival1', 'rival2', 'rival3', 'rival3'],
      ['you', 'rival0', 'rival1', 'rival2', 'rival3', 'rival5'],
      ['you', 'rival0', 'rival1', 'rival2', 'rival3', 'rival4', 'you'],
    ];
    for (const o of bad) assert.throws(() => recordRace(newSeason(1, 0), o), /once/, o.join());
    const full = played(SEASON);
    assert.ok(seasonOver(full));
    assert.throws(() => recordRace(full, SEASON[0]), /over/);
  });

  test('ties on points go to more wins, then to the better place in the last race', () => {
    const cases = [
      // orders, the two tied drivers with the one expected ahead first, why
      [[ord('you r1 r0 r2 r3 r4'), ord('r2 r1 r0 r3 you r4')], ['you', 'rival0'], 'one win beats none, though beaten last'],
      [[ord('r4 r0 you r1 r2 r3'), ord('r3 r2 you r0 r1 r4')], ['you', 'rival0'], 'no wins; ahead in the last race'],
      [[ord('r4 you r0 r1 r2 r3'), ord('r3 r2 r0 you r1 r4')], ['rival0', 'you'], 'no wins; behind in the last race'],
      [[ord('you r0 r1 r2 r3 r4'), ord('r0 you r1 r2 r3 r4')], ['rival0', 'you'], 'a win each; the last race decides'],
    ];
    for (const [orders, [first, second], why] of cases) {
      const rows = standings(played(orders));
      const a = rows.find((r) => r.id === first);
      const b = rows.find((r) => r.id === second);
      assert.equal(a.points, b.points, `${why}: the case is a tie on points`);
      assert.equal(a.pos + 1, b.pos, why);
    }
  });

  test('each row carries the last race\'s points and the places moved since the table before', () => {
    // After race 1: r4 10, you 8, r0 6, r1 4, r2 2, r3 1.
    // After race 2: r4 20, r0 14, you 14 (behind r0 in race 2), r1 8, r2 3, r3 3 (r3 5th in race 2).
    assert.deepEqual(table(played(SEASON.slice(0, 2))), [
      ['rival4', 20, 2, 10, 0], ['rival0', 14, 0, 8, 1], ['you', 14, 0, 6, -1],
      ['rival1', 8, 0, 4, 0], ['rival3', 3, 0, 2, 1], ['rival2', 3, 0, 1, -1],
    ]);
    // After race 4 the player and rival 4 have 34 points and two wins each; the player won race 4.
    assert.deepEqual(table(played(SEASON.slice(0, 4))), [
      ['you', 34, 2, 10, 1], ['rival4', 34, 2, 6, -1], ['rival0', 26, 0, 8, 0],
      ['rival1', 18, 0, 4, 0], ['rival2', 7, 0, 2, 0], ['rival3', 5, 0, 1, 0],
    ]);
  });

  test('the finishing order of a race: rivals over the line first by time, the rest by distance', () => {
    const rival = (finished, finishTime, dist) => ({ finished, finishTime, dist });
    const cases = [
      [1, [rival(false, 0, 500), rival(false, 0, 900), rival(false, 0, 100), rival(false, 0, 700), rival(false, 0, 300)],
        ord('you r1 r3 r0 r4 r2')],
      // Finished rivals by time even where a later finisher has run further since.
      [3, [rival(true, 81.5, 9000), rival(false, 0, 900), rival(true, 80.25, 8000), rival(false, 0, 950), rival(false, 0, 10)],
        ord('r2 r0 you r3 r1 r4')],
      [6, [rival(true, 90, 1), rival(true, 88, 1), rival(true, 89, 1), rival(true, 87, 1), rival(true, 91, 1)],
        ord('r3 r1 r2 r0 r4 you')],
    ];
    for (const [finishRank, rivals, want] of cases) assert.deepEqual(finishOrder({ rivals }, { finishRank }), want);
  });
});

describe('trophies', () => {
  test('the final place gives the trophy, and its bonus scales with the difficulty', () => {
    const want = {
      // difficulty key: bonus for places 1 to 6
      easy: [500, 300, 150, 0, 0, 0],
      medium: [750, 450, 225, 0, 0, 0],
      hard: [1000, 600, 300, 0, 0, 0],
    };
    assert.deepEqual([1, 2, 3, 4, 5, 6].map(trophyFor), ['gold', 'silver', 'bronze', null, null, null]);
    DIFFS.forEach((d, i) => {
      assert.deepEqual([1, 2, 3, 4, 5, 6].map((p) => trophyBonus(trophyFor(p), i)), want[d.key], d.key);
    });
  });

  test('the best trophy of each difficulty is kept and only ever improves', () => {
    const sv = {};
    const steps = [
      // difficulty, trophy, kept as best, trophies after
      [1, 'bronze', true, { medium: 'bronze' }],
      [1, null, false, { medium: 'bronze' }],
      [1, 'bronze', false, { medium: 'bronze' }],
      [0, 'silver', true, { medium: 'bronze', easy: 'silver' }],
      [1, 'gold', true, { medium: 'gold', easy: 'silver' }],
      [1, 'silver', false, { medium: 'gold', easy: 'silver' }],
      [0, 'bronze', false, { medium: 'gold', easy: 'silver' }],
    ];
    for (const [diff, trophy, kept, after] of steps) {
      assert.equal(keepTrophy(sv, diff, trophy), kept, `${DIFFS[diff].key} ${trophy}`);
      assert.deepEqual(sv.trophies, after);
    }
  });

  test('closing a season pays the bonus of the player\'s final place and removes the season', () => {
    const cases = [
      // a final order repeated six times, difficulty, place, trophy, bonus
      [ord('you r0 r1 r2 r3 r4'), 2, 1, 'gold', 1000],
      [ord('r0 r1 you r2 r3 r4'), 0, 3, 'bronze', 150],
      [ord('r0 r1 r2 you r3 r4'), 1, 4, null, 0],
    ];
    for (const [order, diff, place, trophy, bonus] of cases) {
      const sv = { coins: 40, champ: played(Array(6).fill(order), diff) };
      assert.deepEqual(closeSeason(sv), { place, trophy, bonus, best: trophy !== null });
      assert.equal(sv.coins, 40 + bonus);
      assert.equal('champ' in sv, false);
      assert.deepEqual(sv.trophies, trophy ? { [DIFFS[diff].key]: trophy } : undefined);
    }
    assert.throws(() => closeSeason({ coins: 0, champ: played(SEASON.slice(0, 5)) }), /no finished season/);
    assert.throws(() => closeSeason({ coins: 0 }), /no finished season/);
  });
});

describe('the leading rival drives harder', () => {
  test('from the fourth race, only the rival leading after the third gets the bump', () => {
    const none = [0, 0, 0, 0, 0];
    const cases = [
      // races run, bumps for the next race
      [SEASON.slice(0, 0), none],
      [SEASON.slice(0, 2), none],
      [SEASON.slice(0, 3), [0, 0, 0, 0, LEADER_BUMP]],
      // The player leads after race 4 and wins the title: rival 4 keeps what it had after race 3.
      [SEASON.slice(0, 4), [0, 0, 0, 0, LEADER_BUMP]],
      [SEASON.slice(0, 5), [0, 0, 0, 0, LEADER_BUMP]],
      // The player leads after race 3: nobody.
      [[ord('you r0 r1 r2 r3 r4'), ord('you r0 r1 r2 r3 r4'), ord('r0 you r1 r2 r3 r4')], none],
      // Rivals 0 and 1 level on points and wins after race 3; rival 1 won the third.
      [[ord('r0 r2 r1 you r3 r4'), ord('r3 r1 r0 you r4 r2'), ord('r1 r0 r2 you r3 r4')], [0, LEADER_BUMP, 0, 0, 0]],
    ];
    for (const [orders, want] of cases) {
      const s = played(orders);
      const form = seasonForms(s.seed)[orders.length];
      const bumps = skillBumps(s);
      bumps.forEach((b, i) => assertClose(b - form[i], want[i], 1e-12, `after ${orders.length} races, rival ${i}`));
      assert.equal(bumpedRival(s), want.includes(LEADER_BUMP) ? want.indexOf(LEADER_BUMP) : null);
      assert.deepEqual(nextRace(s), { level: orders.length, car: 0, options: { diff: 1, skillBump: bumps } });
    }
    assert.ok(LEADER_BUMP > 0 && LEADER_BUMP <= 0.03);
  });

  test('in the race, the leader alone gains its bump of the track\'s skill range, at most 3 %', () => {
    const leaderAfter3 = played(SEASON.slice(0, 3));
    for (let level = 0; level < LEVELS.length; level++) {
      for (let diff = 0; diff < DIFFS.length; diff++) {
        const [lo, hi] = LEVELS[level].rivals;
        restoreRandom = fixMathRandom(0.5);
        // The same race with the season's forms alone, so that the difference is the bump.
        const skillBump = seasonForms(leaderAfter3.seed)[3];
        const plain = new Race(level, 0, { diff, skillBump }).rivals.map((r) => r.skill);
        const { options } = nextRace({ ...leaderAfter3, diff });
        const bumped = new Race(level, 0, options).rivals.map((r) => r.skill);
        restoreRandom();
        const gain = bumped.map((s, i) => s - plain[i]);
        for (let i = 0; i < 4; i++) assertClose(gain[i], 0, 1e-9, `track ${level} diff ${diff} rival ${i}`);
        assertClose(gain[4], LEADER_BUMP * (hi - lo) * MAX_SPEED, 1e-9, `track ${level} diff ${diff}`);
        assert.ok(gain[4] > 0 && gain[4] <= 0.03 * (hi - lo) * MAX_SPEED + 1e-9);
      }
    }
  });

  /** Every rival's distance, speed and offset and the player's distance after each step. */
  function trace(options, steps) {
    restoreRandom = seedMathRandom(2024);
    const race = new Race(3, 1, options);
    const skills = race.rivals.map((r) => r.skill);
    const out = [];
    for (let i = 0; i < steps; i++) {
      race.update(STEP, race.autopilot());
      out.push([race.pdist, race.rank, ...race.rivals.flatMap((r) => [r.dist, r.speed, r.offset])]);
    }
    restoreRandom();
    restoreRandom = () => {};
    return { skills, out };
  }

  test('a single race runs exactly as before, with no bump or an all-zero one', () => {
    const steps = 1800;
    const without = trace({ diff: 2 }, steps);
    const zero = trace({ diff: 2, skillBump: [0, 0, 0, 0, 0] }, steps);
    assert.deepEqual(zero, without);
    // Figures recorded from the race before it took a bump at all: Frosty Peaks, Hard, the
    // Blue Bolt on the autopilot, random numbers seeded with 2024.
    assert.deepEqual(without.skills, [8869.241535812616, 9317.919624524564, 9778.52446442507, 10275.613115809858, 10688.091506919263]);
    const at = (n) => {
      const row = without.out[n - 1];
      return { pdist: row[0], rank: row[1], dist: [2, 5, 8, 11, 14].map((k) => row[k]), offset: [4, 7, 10, 13, 16].map((k) => row[k]) };
    };
    assert.deepEqual(at(600), {
      pdist: 40831.772982423085, rank: 6,
      dist: [45149.66432140402, 47084.83685965804, 46378.05480640047, 48188.75620249898, 46903.278081477496],
      offset: [-0.5, 0.5, -0.05880846278558455, -0.03289391359878409, -0.05805665538453029],
    });
    assert.deepEqual(at(1200), {
      pdist: 142113.5151750362, rank: 3,
      dist: [133463.05850410083, 137610.43294301425, 140339.42966920082, 146132.9982268157, 147760.9873450723],
      offset: [0.006834914093510581, 0.5, -0.005455103567682297, -0.0016254139950732983, -0.5514173834184473],
    });
    assert.deepEqual(at(1800), {
      pdist: 229806.67553709724, rank: 4,
      dist: [224962.27203445588, 231880.22658052854, 227428.62509642242, 244847.0773583345, 250105.9131770145],
      offset: [-0.5425631783847931, 0.5255731600947998, 0.012082510869645902, -0.00008031791800771929, -0.5500700383321013],
    });
    // The bump does reach the race: the leader pulls away from where it was.
    const bumped = trace({ diff: 2, skillBump: [0, 0, 0, 0, LEADER_BUMP] }, 600);
    assert.ok(bumped.out[599][14] > without.out[599][14]);
    assert.deepEqual(bumped.out[0].slice(0, 11), without.out[0].slice(0, 11));
  });
});

describe('rivals\' form from race to race', () => {
  /** The rivals' skills in each race of a season, with the platform's jitter held still. */
  function skillsBySeason(seed, diff = 1) {
    let season = newSeason(diff, 0, seed);
    const out = [];
    restoreRandom = fixMathRandom(0.5);
    for (let r = 0; r < RACES; r++) {
      const { level, options } = nextRace(season);
      out.push(new Race(level, 0, options).rivals.map((x) => x.skill));
      season = recordRace(season, ord('you r0 r1 r2 r3 r4'));
    }
    restoreRandom();
    restoreRandom = () => {};
    return out;
  }
  const rank = (skills) => skills.map((_, i) => i).sort((a, b) => skills[b] - skills[a]).join('');

  test('each race of a season deals its own forms, from the seed alone and within the spread', () => {
    const a = seasonForms(2024);
    assert.equal(a.length, RACES);
    for (const row of a) {
      assert.equal(row.length, 5);
      for (const f of row) assert.ok(f >= -FORM_SPREAD && f < FORM_SPREAD, String(f));
    }
    assert.deepEqual(seasonForms(2024), a, 'the same seed, the same forms');
    assert.notDeepEqual(seasonForms(2025), a);
    assert.equal(new Set(a.map((row) => row.join())).size, RACES, 'no two races alike');
    // The spread is wide enough to swap neighbours, which stand a quarter of the range apart.
    assert.ok(FORM_SPREAD > 0.125 && FORM_SPREAD <= 0.5);
  });

  test('the order of the rivals\' speeds changes within every season, and each of them can be fastest', () => {
    const fastest = new Set();
    for (let seed = 1; seed <= 60; seed++) {
      const orders = skillsBySeason(seed * 7919, seed % 3).map(rank);
      assert.ok(new Set(orders).size >= 2, `seed ${seed * 7919}: ${orders.join(' ')}`);
      for (const o of orders) fastest.add(o[0]);
    }
    assert.ok(fastest.size >= 4, `the fastest rivals seen: ${[...fastest].join()}`);
  });

  test('whole seasons on the road: no season finishes its rivals in one order six times', () => {
    const winners = new Set();
    for (let n = 0; n < 8; n++) {
      restoreRandom = seedMathRandom(500 + n);
      let season = newSeason(n % 3, 1, 1000003 * (n + 1));
      const orders = [];
      while (!seasonOver(season)) {
        const { level, car, options } = nextRace(season);
        const race = new Race(level, car, options);
        while (race.state !== 'finished') race.update(STEP, race.autopilot());
        const order = finishOrder(race, race.players[0]);
        season = recordRace(season, order);
        orders.push(order.filter((id) => id !== 'you').join());
        if (order[0] !== 'you') winners.add(order[0]);
      }
      restoreRandom();
      restoreRandom = () => {};
      assert.ok(new Set(orders).size >= 2, `season ${n}: ${orders.join(' | ')}`);
    }
    assert.ok(winners.size >= 2, `rivals that won a race: ${[...winners].join()}`);
  });

  test('a season saved before forms existed races on with the forms of seed 0', () => {
    const sv = freshSave();
    const { seed: _seed, ...old } = recordRace(newSeason(1, 0, 5), SEASON[0]);
    const back = repairChampSave(parseSave(JSON.stringify({ ...sv, champ: old })));
    assert.equal(back.champ.seed, 0);
    assert.deepEqual(back.champ.places, old.places);
    assert.deepEqual(skillBumps(back.champ), seasonForms(0)[1]);
  });
});

describe('a season through the save', () => {
  /** A save on Medium with every track unlocked by podiums and the Blue Bolt bought. */
  function readySave() {
    const sv = freshSave();
    assert.equal(lockReason(sv, 1), 'Unlock all six tracks on Medium');
    for (let t = 0; t < 5; t++) applyRace(sv, t, 1, 150, 0);
    sv.coins = 400;
    assert.equal(garageAction(sv, 1), 'buy');
    return sv;
  }

  /**
   * Plays SEASON from the save, paying each race as a single race is paid and recording it;
   * after the races in `resumeAfter` the save goes to text and the season goes on from a
   * fresh parse of it, as after quitting the game.
   */
  function playSeason(resumeAfter) {
    let sv = readySave();
    sv.champ = newSeason(1, 1, 4242);
    const bumps = [];
    for (let r = 0; r < 6; r++) {
      const { level, car, options } = nextRace(sv.champ);
      assert.deepEqual([level, car, options.diff], [r, 1, 1]);
      bumps.push(options.skillBump);
      const order = SEASON[r];
      applyRace(sv, level, order.indexOf('you') + 1, 150 + r, 20);
      sv.champ = recordRace(sv.champ, order);
      if (resumeAfter.includes(r + 1)) sv = repairChampSave(parseSave(saveText(sv)));
    }
    return { sv, bumps };
  }

  test('six races, a resume between the third and fourth, and the trophy at the end', () => {
    const straight = playSeason([]);
    const resumed = playSeason([3]);
    const everyRace = playSeason([1, 2, 3, 4, 5, 6]);
    assert.equal(saveText(resumed.sv), saveText(straight.sv));
    assert.equal(saveText(everyRace.sv), saveText(straight.sv));
    assert.deepEqual(resumed.bumps, straight.bumps);
    const forms = seasonForms(4242);
    const extra = resumed.bumps.map((b, r) => b.map((x, i) => x - forms[r][i]));
    assert.deepEqual(extra.map((b) => b.findIndex((x) => x > 1e-12)), [-1, -1, -1, 4, 4, 4]);

    const sv = everyRace.sv;
    assert.equal(sv.champ.next, 6);
    assert.deepEqual(table(sv.champ), [
      ['you', 52, 3, 10, 1], ['rival4', 50, 3, 6, -1], ['rival0', 40, 0, 8, 0],
      ['rival1', 24, 0, 4, 0], ['rival2', 12, 0, 1, 0], ['rival3', 8, 0, 2, 0],
    ]);
    // The same races without a season pay the same; the season adds only its trophy.
    const single = readySave();
    SEASON.forEach((order, r) => applyRace(single, r, order.indexOf('you') + 1, 150 + r, 20));
    const coins = sv.coins;
    assert.deepEqual(closeSeason(sv), { place: 1, trophy: 'gold', bonus: 750, best: true });
    assert.equal(sv.coins, coins + 750);
    assert.equal(coins, single.coins);
    const after = parseSave(saveText(sv));
    repairChampSave(after);
    assert.deepEqual(after.trophies, { medium: 'gold' });
    assert.equal('champ' in after, false);
    assert.equal(after.coins, single.coins + 750);
    delete after.trophies;
    after.coins = single.coins;
    assert.deepEqual(after, parseSave(saveText(single)));
  });

  test('a season in the save changes nothing a single race pays', () => {
    for (const rank of [1, 2, 4, 6]) {
      const plain = readySave();
      const withSeason = readySave();
      withSeason.champ = played(SEASON.slice(0, 3));
      withSeason.trophies = { easy: 'silver' };
      const a = applyRace(plain, 5, rank, 170.5, 33);
      const b = applyRace(withSeason, 5, rank, 170.5, 33);
      assert.deepEqual(b, a);
      const { champ, trophies, ...rest } = withSeason;
      assert.deepEqual(rest, plain);
      assert.deepEqual([champ, trophies], [played(SEASON.slice(0, 3)), { easy: 'silver' }]);
    }
  });

  test('the mode opens on a difficulty once all six of its tracks are unlocked', () => {
    const sv = readySave();
    assert.deepEqual(DIFFS.map((_, d) => lockReason(sv, d)), ['Unlock all six tracks on Easy', null, 'Unlock all six tracks on Hard']);
    sv.prog.hard.unlocked = 5;
    assert.equal(lockReason(sv, 2), 'Unlock all six tracks on Hard');
  });
});

describe('a season\'s race on the road', () => {
  test('the display says which race of the six it is under the track\'s name, until the start', () => {
    const lines = (race) => {
      const c = new FakeContext2D(null);
      drawHUD(race, /** @type {any} */ (c), 0, 0, true);
      return c.log.filter((e) => e[0] === 'fillText' && e[2] === 640 && e[3] >= 470 && e[3] <= 520).map((e) => e[1]);
    };
    const race = new Race(2, 0);
    assert.deepEqual(lines(race), ['Canyon Run'], 'a single race: the name alone');
    race.banner = 'Championship · Race 3 of 6';
    assert.deepEqual(lines(race), ['Canyon Run', 'Championship · Race 3 of 6']);
    race.state = 'race';
    assert.deepEqual(lines(race), [], 'gone once the race is on');
  });
});

describe('a stored season from untrusted text', () => {
  /** A save text holding a good season of two races in the Blue Bolt, and trophies. */
  function storedSave() {
    const sv = freshSave();
    sv.owned[1] = true;
    sv.coins = 77;
    let champ = newSeason(0, 1, 123456789);
    champ = recordRace(champ, SEASON[0]);
    champ = recordRace(champ, SEASON[1]);
    return { ...sv, champ, trophies: { hard: 'bronze' } };
  }

  const loaded = (rec) => repairChampSave(parseSave(JSON.stringify(rec)));

  test('a whole season and its trophies load as stored', () => {
    const rec = storedSave();
    const back = loaded(rec);
    assert.deepEqual(back.champ, rec.champ);
    assert.deepEqual(back.trophies, { hard: 'bronze' });
    assert.deepEqual(standings(back.champ), standings(rec.champ));
  });

  test('a damaged season is dropped and the rest of the save kept', () => {
    const cases = [
      // what is wrong, how the stored season is changed
      ['not a record', () => 'season'],
      ['a list', () => []],
      ['null', () => null],
      ['difficulty out of range', (c) => ({ ...c, diff: 3 })],
      ['difficulty negative', (c) => ({ ...c, diff: -1 })],
      ['difficulty as text', (c) => ({ ...c, diff: '1' })],
      ['difficulty not whole', (c) => ({ ...c, diff: 0.5 })],
      ['car out of range', (c) => ({ ...c, car: 4 })],
      ['a car never bought', (c) => ({ ...c, car: 2 })],
      ['car missing', ({ car: _car, ...c }) => c],
      ['next beyond the season', (c) => ({ ...c, next: 7 })],
      ['next not matching the places', (c) => ({ ...c, next: 3 })],
      ['next not whole', (c) => ({ ...c, next: 1.5 })],
      ['points of a driver missing', (c) => { const { you: _y, ...points } = c.points; return { ...c, points }; }],
      ['a seventh driver', (c) => ({ ...c, points: { ...c.points, rival5: 0 }, places: { ...c.places, rival5: [] } })],
      ['points not what the places earn', (c) => ({ ...c, points: { ...c.points, rival2: c.points.rival2 + 1 } })],
      ['points as text', (c) => ({ ...c, points: { ...c.points, you: String(c.points.you) } })],
      ['points null (NaN as stored)', (c) => ({ ...c, points: { ...c.points, you: NaN } })],
      ['places of a driver too short', (c) => ({ ...c, places: { ...c.places, rival1: [4] } })],
      ['a place of 7', (c) => ({ ...c, places: { ...c.places, rival3: [1, 7] }, points: { ...c.points, rival3: 10 } })],
      ['a place of 0', (c) => ({ ...c, places: { ...c.places, rival3: [0, 6] } })],
      ['two drivers in one place', (c) => ({ ...c, places: { ...c.places, rival3: [1, 5] }, points: { ...c.points, rival3: 12 } })],
      ['places not a list', (c) => ({ ...c, places: { ...c.places, you: '23' } })],
      ['places missing', ({ places: _p, ...c }) => c],
      ['seed as text', (c) => ({ ...c, seed: String(c.seed) })],
      ['seed negative', (c) => ({ ...c, seed: -1 })],
      ['seed beyond 32 bits', (c) => ({ ...c, seed: 4294967296 })],
      ['seed not whole', (c) => ({ ...c, seed: 0.5 })],
      ['seed null', (c) => ({ ...c, seed: null })],
    ];
    const good = storedSave();
    const { champ: _c, ...noSeason } = good;
    const want = repairChampSave(parseSave(JSON.stringify(noSeason)));
    for (const [why, damage] of cases) {
      const rec = { ...good, champ: damage(structuredClone(good.champ)) };
      const back = loaded(rec);
      assert.equal('champ' in back, false, why);
      assert.deepEqual(back, want, why);
    }
  });

  test('values no save text can hold are refused too', () => {
    const good = storedSave();
    const owned = { owned: good.owned };
    assert.deepEqual(repairSeason(good.champ, owned), good.champ);
    for (const bad of [NaN, Infinity, 1e300]) {
      assert.equal(repairSeason({ ...good.champ, diff: bad }, owned), undefined);
      assert.equal(repairSeason({ ...good.champ, next: bad }, owned), undefined);
      assert.equal(repairSeason({ ...good.champ, points: { ...good.champ.points, rival0: bad } }, owned), undefined);
    }
    // Without the owned cars of its save, a season cannot be trusted.
    assert.equal(repairSeason(good.champ), undefined);
  });

  test('trophies keep each difficulty\'s real trophy and nothing else', () => {
    const cases = [
      [{ easy: 'gold', medium: 'tin', hard: 'silver', expert: 'gold' }, { easy: 'gold', hard: 'silver' }],
      [{ medium: 'bronze' }, { medium: 'bronze' }],
      [{ easy: 1, medium: null, hard: ['gold'] }, undefined],
      [{}, undefined],
      ['gold', undefined],
      [['gold'], undefined],
      [null, undefined],
    ];
    for (const [stored, want] of cases) {
      assert.deepEqual(repairTrophies(stored), want, JSON.stringify(stored));
      const back = repairChampSave(parseSave(JSON.stringify({ ...storedSave(), trophies: stored })));
      assert.deepEqual(back.trophies, want);
      assert.equal('trophies' in back, want !== undefined);
      assert.equal(back.coins, 77);
      assert.deepEqual(back.champ, storedSave().champ);
    }
  });
});

test('driver ids stay apart from the rivals\' names', () => {
  assert.deepEqual(DRIVERS, ['you', 'rival0', 'rival1', 'rival2', 'rival3', 'rival4']);
  assert.deepEqual(standings(newSeason(1, 0)).map((r) => r.name), ['You', ...RIVAL_NAMES.slice(0, 5)]);
});
