// The shell's pure rules: time format, the save record's text form, loading with the old
// single-progress form and repairs, race rewards, the garage and the progress reset, and
// the head-up display drawn onto a recording context.
import '../fixtures/fake-canvas.js';
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import { fmtTime } from '../../web/js/hud.js';
import {
  freshSave, saveText, parseSave, mergeSave, applyRace, garageAction, garageButton, resetClick, statFills, starTotal, DEFAULT, SAVE_KEY,
} from '../../web/js/save.js';
import { drawHUD } from '../../web/js/ui.js';
import { loadSave, writeSave } from '../../web/js/store.js';
import { onSharedFinish } from '../../web/js/play/shared.js';
import { PLAYER_COLORS } from '../../web/js/twoplayer.js';
import { drawHUD as paintHUD } from '../../web/js/hud.js';
import { CARS, DIFFS } from '../../web/js/catalog.js';
import { Art } from '../../web/js/art.js';
import { STEP, GATE_Z, SEG_LEN } from '../../web/js/road.js';
import { keys, racingRace, placeCar } from '../fixtures/race.js';

const DEFAULT_TEXT =
  '{"coins":0,"diff":1,"prog":{"easy":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},' +
  '"medium":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},' +
  '"hard":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1}},' +
  '"car":0,"owned":[true,false,false,false],"sfx":true,"music":true}';
const FRESH_PROG = { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 };

describe('fmtTime', () => {
  const cases = [
    [5, '0:05.00'],
    [83.456, '1:23.46'],
    [9.996, '0:10.00'],
    [59.996, '1:00.00'],
    [600, '10:00.00'],
    [0, '--:--'],
    [undefined, '--:--'],
    [61.005, '1:01.01'],
    [119.994, '1:59.99'],
    // Values a damaged record or a bad caller could hand over: never NaN or Infinity.
    [1e12, '16666666666:40.00'],
    [1e308, '--:--'],
    [1e21, '--:--'],
    [Infinity, '--:--'],
    [-5, '--:--'],
    [-1e-9, '--:--'],
    [NaN, '--:--'],
    ['83.456', '--:--'],
    ['abc', '--:--'],
    [null, '--:--'],
  ];
  for (const [t, want] of cases) {
    test(`${typeof t === 'string' ? JSON.stringify(t) : t} s reads ${want}`, () => {
      const got = fmtTime(t);
      assert.equal(got, want);
      assert.doesNotMatch(got, /NaN|Infinity|e\+/);
    });
  }
});

describe('save text form', () => {
  test('the fresh record is exactly the 291-character default text', () => {
    assert.equal(DEFAULT_TEXT.length, 291);
    assert.equal(saveText(freshSave()), DEFAULT_TEXT);
  });

  test('fresh records share no lists with each other or with the default', () => {
    const a = freshSave();
    a.prog.easy.stars[0] = 3;
    a.owned[2] = true;
    assert.equal(saveText(freshSave()), DEFAULT_TEXT);
    assert.equal(DEFAULT.prog.easy.stars[0], 0);
  });

  test('times are written in their shortest round-trip form and read back identical', () => {
    let t = 0;
    for (let i = 0; i < 5005; i++) t += STEP;
    const sv = freshSave();
    sv.prog.medium.best[2] = t;
    sv.prog.easy.best[0] = 83.41666666666322;
    const text = saveText(sv);
    assert.match(text, /"best":\[83\.41666666666322,0,/);
    const back = parseSave(text);
    assert.equal(back.prog.medium.best[2], t);
    assert.equal(saveText(back), text);
  });

  test('unknown top-level keys are kept and written after music, in stored order', () => {
    const sv = parseSave('{"zeta":1,"coins":5,"alpha":{"x":[1,2]},"music":false}');
    const text = saveText(sv);
    assert.ok(text.endsWith(',"sfx":true,"music":false,"zeta":1,"alpha":{"x":[1,2]}}'), text);
    assert.ok(text.startsWith('{"coins":5,"diff":1,'), text);
  });
});

describe('loading', () => {
  const unreadable = ['', undefined, null, 'not json', '{"coins":', '[1,2,3]', 'null', '42', '"text"'];
  for (const text of unreadable) {
    test(`${JSON.stringify(text)} gives the fresh default record`, () => {
      assert.equal(saveText(parseSave(text)), DEFAULT_TEXT);
    });
  }

  test('a record written by the game loads back unchanged', () => {
    const sv = freshSave();
    sv.coins = 1234;
    sv.diff = 2;
    sv.car = 1;
    sv.owned = [true, true, false, true];
    sv.sfx = false;
    sv.prog.hard = { stars: [3, 2, 1, 0, 0, 0], best: [70.25, 81.5, 90.75, 0, 0, 0], unlocked: 4 };
    const text = saveText(sv);
    assert.equal(saveText(parseSave(text)), text);
  });

  test('a version 1 record becomes Medium progress with fresh Easy and Hard', () => {
    const v1 = '{"coins":300,"stars":[3,2,0,0,0,0],"best":[70.5,80.2,0,0,0,0],"unlocked":3,"car":1,' +
      '"owned":[true,true,false,false],"sfx":true,"music":false}';
    const sv = parseSave(v1);
    assert.deepEqual(sv.prog.medium, { stars: [3, 2, 0, 0, 0, 0], best: [70.5, 80.2, 0, 0, 0, 0], unlocked: 3 });
    assert.deepEqual(sv.prog.easy, FRESH_PROG);
    assert.deepEqual(sv.prog.hard, FRESH_PROG);
    assert.equal(sv.diff, 1);
    assert.equal(
      saveText(sv),
      '{"coins":300,"diff":1,"prog":{"easy":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},' +
        '"medium":{"stars":[3,2,0,0,0,0],"best":[70.5,80.2,0,0,0,0],"unlocked":3},' +
        '"hard":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1}},' +
        '"car":1,"owned":[true,true,false,false],"sfx":true,"music":false}',
    );
  });

  describe('version 1 best times and unlock count', () => {
    const cases = [
      ['best missing', { stars: [1, 0, 0, 0, 0, 0], unlocked: 2 }, [0, 0, 0, 0, 0, 0], 2],
      ['best null', { stars: [1, 0, 0, 0, 0, 0], best: null, unlocked: 2 }, [0, 0, 0, 0, 0, 0], 2],
      ['best an empty list', { stars: [1, 0, 0, 0, 0, 0], best: [], unlocked: 2 }, [], 2],
      ['unlocked 0', { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 0 }, [0, 0, 0, 0, 0, 0], 1],
      ['unlocked null', { stars: [0, 0, 0, 0, 0, 0], unlocked: null }, [0, 0, 0, 0, 0, 0], 1],
      ['unlocked missing', { stars: [0, 0, 0, 0, 0, 0] }, [0, 0, 0, 0, 0, 0], 1],
    ];
    for (const [name, stored, best, unlocked] of cases) {
      test(`${name}: merged as the old record says`, () => {
        const rec = mergeSave(stored);
        assert.deepEqual(rec.prog.medium.best, best);
        assert.equal(rec.prog.medium.unlocked, unlocked);
        assert.deepEqual(Object.keys(rec.prog.medium), ['stars', 'best', 'unlocked']);
        for (const k of ['stars', 'best', 'unlocked']) assert.ok(!(k in rec), `top-level ${k} removed`);
      });
    }
    test('an empty best list ends up as six zeros once loaded, so best times can be recorded', () => {
      const sv = parseSave('{"stars":[1,0,0,0,0,0],"best":[],"unlocked":2}');
      assert.deepEqual(sv.prog.medium.best, [0, 0, 0, 0, 0, 0]);
      sv.diff = 1;
      applyRace(sv, 0, 1, 66.5, 0);
      assert.equal(sv.prog.medium.best[0], 66.5);
    });
  });

  test('a progress map lacking "hard" gains a fresh one after the others, in stored order', () => {
    const stored = {
      prog: {
        medium: { stars: [1, 0, 0, 0, 0, 0], best: [91.5, 0, 0, 0, 0, 0], unlocked: 2 },
        easy: { stars: [2, 0, 0, 0, 0, 0], best: [88, 0, 0, 0, 0, 0], unlocked: 2 },
      },
    };
    const sv = parseSave(JSON.stringify(stored));
    assert.deepEqual(Object.keys(sv.prog), ['medium', 'easy', 'hard']);
    assert.deepEqual(sv.prog.hard, FRESH_PROG);
    assert.ok(saveText(sv).includes('"easy":{"stars":[2,0,0,0,0,0],"best":[88,0,0,0,0,0],"unlocked":2},"hard":{'));
  });
});

describe('storage', () => {
  const g = /** @type {any} */ (globalThis);
  /** Runs fn with the given host functions / storage installed, then removes them. */
  async function withHost(fns, fn) {
    Object.assign(g, fns);
    try {
      return await fn();
    } finally {
      for (const k of Object.keys(fns)) delete g[k];
    }
  }
  /** What the next write sends: the record now in memory. */
  async function written() {
    const texts = [];
    await withHost({ goSave: (t) => { texts.push(t); return Promise.resolve(); } }, () => writeSave());
    return texts[0];
  }

  test('the stored text from the host is loaded, and every write hands the host the whole record', async () => {
    const stored = DEFAULT_TEXT.replace('"coins":0', '"coins":77');
    await withHost({ goLoad: async () => stored }, () => loadSave());
    assert.equal(await written(), stored);
  });

  test('a failing host load, an unreadable text or broken local storage give the fresh record', async () => {
    await withHost({ goLoad: async () => DEFAULT_TEXT.replace('"coins":0', '"coins":5') }, () => loadSave());
    await withHost({ goLoad: () => Promise.reject(new Error('disk gone')) }, () => loadSave());
    assert.equal(await written(), DEFAULT_TEXT);
    await withHost({ goLoad: async () => DEFAULT_TEXT.replace('"coins":0', '"coins":5') }, () => loadSave());
    await withHost({ goLoad: async () => '{"coins":5,' }, () => loadSave());
    assert.equal(await written(), DEFAULT_TEXT);
    await withHost({ localStorage: { getItem() { throw new Error('denied'); } } }, () => loadSave());
    assert.equal(await written(), DEFAULT_TEXT);
  });

  test('without the host the record goes to local storage under its key', async () => {
    const store = new Map();
    const localStorage = { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => store.set(k, v) };
    store.set(SAVE_KEY, DEFAULT_TEXT.replace('"music":true', '"music":false'));
    await withHost({ localStorage }, async () => {
      await loadSave();
      store.clear();
      writeSave();
    });
    assert.deepEqual([...store], [['kelvo-dashmere-save', DEFAULT_TEXT.replace('"music":true', '"music":false')]]);
  });

  test('the host is never sent a save it could not read back', async () => {
    const cases = [
      ['half of a surrogate pair', DEFAULT_TEXT.replace('}', ',"word":"\\ud800"}')],
      ['past 1 MiB in UTF-8, under it in UTF-16', DEFAULT_TEXT.replace('}', `,"pad":"${'\u6f22'.repeat(400000)}"}`)],
    ];
    for (const [what, stored] of cases) {
      await withHost({ goLoad: async () => stored }, () => loadSave());
      assert.equal(await written(), undefined, what);
    }
    // Whole characters of any width go through.
    const fine = DEFAULT_TEXT.replace('}', ',"word":"Zo\u00eb \ud83d\ude97 \u6f22"}');
    await withHost({ goLoad: async () => fine }, () => loadSave());
    assert.equal(await written(), fine);
  });

  test('a failed write never stops the game', async () => {
    let rejected = 0;
    const unhandled = () => rejected++;
    process.on('unhandledRejection', unhandled);
    try {
      await withHost({ goSave: () => { throw new Error('no disk'); } }, () => assert.doesNotThrow(() => writeSave()));
      await withHost({ goSave: () => Promise.reject(new Error('no disk')) }, () => writeSave());
      await withHost({ localStorage: { setItem() { throw new Error('quota'); } } }, () => assert.doesNotThrow(() => writeSave()));
      await new Promise((r) => setTimeout(r, 10));
    } finally {
      process.off('unhandledRejection', unhandled);
    }
    assert.equal(rejected, 0);
  });
});

describe('repairs of records that parse but hold unusable values', () => {
  /** @param {object} over top-level fields laid over the default record */
  const load = (over) => parseSave(JSON.stringify({ ...JSON.parse(DEFAULT_TEXT), ...over }));
  const medium = (p) => ({ prog: { easy: FRESH_PROG, medium: p, hard: FRESH_PROG } });

  const cases = [
    ['diff above 2', { diff: 7 }, (sv) => assert.equal(sv.diff, 2)],
    ['diff below 0', { diff: -1 }, (sv) => assert.equal(sv.diff, 0)],
    ['diff not a number', { diff: 'hard' }, (sv) => assert.equal(sv.diff, 1)],
    ['diff fractional', { diff: 1.6 }, (sv) => assert.equal(sv.diff, 2)],
    ['coins negative', { coins: -50 }, (sv) => assert.equal(sv.coins, 0)],
    ['coins a string', { coins: '100' }, (sv) => assert.equal(sv.coins, 0)],
    ['coins fractional', { coins: 12.7 }, (sv) => assert.equal(sv.coins, 12)],
    ['coins beyond exact counting', { coins: 1e21 }, (sv) => assert.equal(sv.coins, Number.MAX_SAFE_INTEGER)],
    ['coins just inside exact counting', { coins: Number.MAX_SAFE_INTEGER }, (sv) => assert.equal(sv.coins, Number.MAX_SAFE_INTEGER)],
    ['best times no race can take', medium({ stars: [3, 3, 3, 3, 3, 3], best: [1e308, 1e12, 3600.5, -1, 0.5, '80'], unlocked: 6 }),
      (sv) => assert.deepEqual(sv.prog.medium.best, [0, 0, 0, 0, 0, 0])],
    // Even at the speed clamp track 1 takes over 46.73 s and track 2 over 50.3 s.
    ['best times at the edges of a real race', medium({ stars: [3, 3, 3, 0, 0, 0], best: [46.7, 50.4, 3600, 0, 0, 0], unlocked: 4 }),
      (sv) => assert.deepEqual(sv.prog.medium.best, [0, 50.4, 3600, 0, 0, 0])],
    ['stars list too short', medium({ stars: [3], best: [0, 0, 0, 0, 0, 0], unlocked: 2 }),
      (sv) => assert.deepEqual(sv.prog.medium.stars, [3, 0, 0, 0, 0, 0])],
    ['stars list too long, values out of range', medium({ stars: [5, -1, 'x', 2, 1, 0, 3, 3], best: [0, 0, 0, 0, 0, 0], unlocked: 1 }),
      (sv) => assert.deepEqual(sv.prog.medium.stars, [3, 0, 0, 2, 1, 0])],
    ['best list with junk', medium({ stars: [0, 0, 0, 0, 0, 0], best: [-3, 'x', null, 71.25], unlocked: 1 }),
      (sv) => assert.deepEqual(sv.prog.medium.best, [0, 0, 0, 71.25, 0, 0])],
    ['unlocked 0 in a progress record', medium({ stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 0 }),
      (sv) => assert.equal(sv.prog.medium.unlocked, 1)],
    ['unlocked beyond the last track', medium({ stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 9 }),
      (sv) => assert.equal(sv.prog.medium.unlocked, 6)],
    ['a progress entry that is no object', medium(5), (sv) => assert.deepEqual(sv.prog.medium, FRESH_PROG)],
    ['a progress map that is no object', { prog: 'lots' }, (sv) => assert.deepEqual(sv.prog, { easy: FRESH_PROG, medium: FRESH_PROG, hard: FRESH_PROG })],
    ['owned not a list', { owned: 'yes' }, (sv) => assert.deepEqual(sv.owned, [true, false, false, false])],
    ['owned too short, first car lost', { owned: [false, true] }, (sv) => assert.deepEqual(sv.owned, [true, true, false, false])],
    ['selected car not owned', { car: 3, owned: [true, true, false, false] }, (sv) => assert.equal(sv.car, 1)],
    ['selected car out of range', { car: 9, owned: [true, false, true, true] }, (sv) => assert.equal(sv.car, 3)],
    ['selected car not a number', { car: 'red' }, (sv) => assert.equal(sv.car, 0)],
    ['switches not flags', { sfx: 'off', music: 0 }, (sv) => assert.deepEqual([sv.sfx, sv.music], [true, true])],
  ];
  for (const [name, over, check] of cases) {
    test(name, () => {
      const sv = load(over);
      check(sv);
      // Whatever was repaired, the game's rules run on the record.
      applyRace(sv, 0, 1, 70, 3);
      garageAction(sv, sv.car);
      assert.equal(typeof starTotal(sv), 'number');
    });
  }

  test('a hoard of 1e21 coins is written back as digits and payouts never push it past exact counting', () => {
    const sv = load({ coins: 1e21 });
    assert.match(saveText(sv), /^\{"coins":9007199254740991,"diff"/);
    applyRace(sv, 0, 1, 70, 50);
    assert.equal(sv.coins, Number.MAX_SAFE_INTEGER);
    assert.ok(garageAction(sv, 3) === 'buy' && sv.coins === Number.MAX_SAFE_INTEGER - CARS[3].price);
  });

  test('fields that are fine and unknown keys survive a repair untouched', () => {
    const sv = load({ diff: 9, coins: 77, music: false, extra: [1, 'a'], owned: [true, true, false, false], car: 1 });
    assert.equal(sv.diff, 2);
    assert.equal(sv.coins, 77);
    assert.equal(sv.music, false);
    assert.equal(sv.car, 1);
    assert.deepEqual(sv.extra, [1, 'a']);
    assert.ok(saveText(sv).endsWith(',"music":false,"extra":[1,"a"]}'));
  });
});

describe('race rewards', () => {
  // Place 1 to 6: stars, then the placement bonus on Easy, Medium and Hard.
  const STARS = [3, 2, 1, 0, 0, 0];
  const BONUS = [
    [150, 90, 60, 25, 15, 10],
    [225, 135, 90, 38, 23, 15],
    [300, 180, 120, 50, 30, 20],
  ];
  for (let d = 0; d < 3; d++) {
    for (let rank = 1; rank <= 6; rank++) {
      test(`${DIFFS[d].name}, place ${rank}`, () => {
        const sv = freshSave();
        sv.diff = d;
        sv.coins = 10;
        const res = applyRace(sv, 0, rank, 75.5, 7);
        const p = sv.prog[DIFFS[d].key];
        const podium = rank <= 3;
        assert.equal(res.bonus, BONUS[d][rank - 1]);
        assert.equal(res.stars, STARS[rank - 1]);
        assert.equal(res.rank, rank);
        assert.equal(sv.coins, 10 + 7 + BONUS[d][rank - 1]);
        assert.equal(p.stars[0], STARS[rank - 1]);
        assert.equal(p.best[0], podium ? 75.5 : 0);
        assert.equal(p.unlocked, podium ? 2 : 1);
        assert.equal(res.newTrack, podium);
        // Other difficulties are untouched.
        for (const other of DIFFS) if (other.key !== DIFFS[d].key) assert.deepEqual(sv.prog[other.key], FRESH_PROG);
      });
    }
  }

  test('a worse place keeps the stars; a faster podium replaces the best time, a slower one does not', () => {
    const sv = freshSave();
    applyRace(sv, 2, 1, 90, 0);
    applyRace(sv, 2, 3, 85.25, 0);
    assert.equal(sv.prog.medium.stars[2], 3);
    assert.equal(sv.prog.medium.best[2], 85.25);
    applyRace(sv, 2, 2, 95, 0);
    assert.equal(sv.prog.medium.best[2], 85.25);
    applyRace(sv, 2, 4, 60, 0);
    assert.equal(sv.prog.medium.best[2], 85.25, 'a finish without stars never sets a best time');
  });

  test('4th place on Medium: no stars, 38 bonus, no best time, no unlock', () => {
    const sv = freshSave();
    const res = applyRace(sv, 0, 4, 70, 12);
    assert.deepEqual(res, { rank: 4, stars: 0, bonus: 38, newTrack: false, coins: 12 });
    assert.equal(sv.coins, 50);
    assert.deepEqual(sv.prog.medium, FRESH_PROG);
  });

  test('1st place on Hard on the last track pays 300 and unlocks nothing', () => {
    const sv = freshSave();
    sv.diff = 2;
    sv.prog.hard.unlocked = 6;
    const res = applyRace(sv, 5, 1, 120, 0);
    assert.equal(res.bonus, 300);
    assert.equal(res.stars, 3);
    assert.equal(res.newTrack, false);
    assert.equal(sv.prog.hard.unlocked, 6);
  });

  test('a first podium on the third track unlocks the fourth; an earlier unlock is never lowered', () => {
    const sv = freshSave();
    sv.prog.medium.unlocked = 3;
    assert.equal(applyRace(sv, 2, 3, 100, 0).newTrack, true);
    assert.equal(sv.prog.medium.unlocked, 4);
    assert.equal(applyRace(sv, 0, 1, 100, 0).newTrack, false);
    assert.equal(sv.prog.medium.unlocked, 4);
  });
});

describe('a two-player race pays nothing', () => {
  test('both players finish with coins collected and a podium place; the save is left exactly as it was', async () => {
    const { Race } = await import('../../web/js/engine.js');
    const { getSave } = await import('../../web/js/store.js');
    const before = saveText(getSave());
    const race = new Race(0, 0, { diff: 2, players: [{ car: 0 }, { car: 0 }] });
    race.state = 'race';
    race.countdown = 0;
    race.rivals.forEach((r, i) => {
      r.dist = -1e7 - i * 1000;
    });
    race.players.forEach((car, k) => {
      car.coins = 12 + k;
      car.lastLap = 2;
      car.pdist = race.finishDist - 839.1 - 40 * (k + 1);
      car.speed = 9000;
    });
    race.onFinish = onSharedFinish;
    for (let i = 0; i < 10 && race.state !== 'finished'; i++) race.update(STEP, [keys({ up: true }), keys({ up: true })]);
    assert.equal(race.state, 'finished');
    assert.deepEqual(race.result, {
      players: [
        { label: 'P1', color: PLAYER_COLORS[0], car: 0, rank: 1, time: race.players[0].finishTime },
        { label: 'P2', color: PLAYER_COLORS[1], car: 0, rank: 2, time: race.players[1].finishTime },
      ],
      coins: 0,
      stars: 0,
    });
    // The one-player finish would have paid a first place on Hard and its stars.
    assert.equal(saveText(getSave()), before);
  });
});

describe('garage', () => {
  test('buying with exactly the price leaves 0 coins and selects the car', () => {
    const sv = freshSave();
    sv.coins = CARS[1].price;
    assert.equal(garageAction(sv, 1), 'buy');
    assert.equal(sv.coins, 0);
    assert.deepEqual(sv.owned, [true, true, false, false]);
    assert.equal(sv.car, 1);
  });

  test('one coin short does nothing at all', () => {
    const sv = freshSave();
    sv.coins = CARS[2].price - 1;
    const before = saveText(sv);
    assert.equal(garageAction(sv, 2), null);
    assert.equal(saveText(sv), before);
  });

  test('an owned car is selected without paying, also when it already is selected', () => {
    const sv = freshSave();
    sv.coins = 5000;
    sv.owned[3] = true;
    assert.equal(garageAction(sv, 3), 'select');
    assert.equal(sv.car, 3);
    assert.equal(sv.coins, 5000);
    assert.equal(garageAction(sv, 3), 'select');
  });

  test('the action button reads and colours by ownership and coins', () => {
    const sv = freshSave();
    sv.owned[2] = true;
    sv.coins = 399;
    assert.deepEqual(garageButton(sv, 0), { text: 'Selected', color: 'gray' });
    assert.deepEqual(garageButton(sv, 2), { text: 'Select', color: 'green' });
    assert.deepEqual(garageButton(sv, 1), { text: 'Buy 400', color: 'off', need: 'Need 1 more coin' });
    sv.coins = 400;
    assert.deepEqual(garageButton(sv, 1), { text: 'Buy 400', color: 'orange' });
    assert.deepEqual(garageButton(sv, 3), { text: 'Buy 2500', color: 'off', need: 'Need 2100 more coins' });
  });

  test('stat bars fill by the car table', () => {
    const want = [[44, 45.45, 50], [60, 63.64, 60], [76, 76.36, 74], [96, 94.55, 90]];
    CARS.forEach((c, i) => {
      const f = statFills(c);
      assert.deepEqual([f.speed, f.accel, f.hand].map((v) => Math.round(v * 100) / 100), want[i]);
    });
  });
});

describe('progress reset', () => {
  test('the first click only arms the button; the second resets and keeps the sound switches', () => {
    const sv = freshSave();
    sv.coins = 900;
    sv.diff = 0;
    sv.sfx = false;
    sv.owned[1] = true;
    sv.prog.easy.stars[0] = 3;
    const first = resetClick(false, sv);
    assert.deepEqual([first.armed, first.label, first.reset], [true, 'Sure?', false]);
    assert.equal(first.save, sv);
    assert.equal(sv.coins, 900);

    const second = resetClick(first.armed, sv);
    assert.deepEqual([second.armed, second.label, second.reset], [false, 'Done!', true]);
    assert.equal(saveText(second.save), DEFAULT_TEXT.replace('"sfx":true', '"sfx":false'));
  });

  test('after a reset with both switches on the record is exactly the default text', () => {
    const sv = freshSave();
    sv.coins = 5;
    assert.equal(saveText(resetClick(true, sv).save), DEFAULT_TEXT);
  });
});

// ---- the head-up display on a recording context ------------------------------------------

/** A context that also notes the style in force at every fill, text and scale. */
function recorder() {
  const c = new FakeContext2D(null);
  const ops = [];
  for (const name of ['fill', 'stroke', 'fillText', 'strokeText', 'scale', 'arc', 'lineTo', 'drawImage']) {
    const base = c[name].bind(c);
    c[name] = (...args) => {
      ops.push({ op: name, args, fill: c.fillStyle, alpha: c.globalAlpha, font: c.font, align: c.textAlign });
      base(...args);
    };
  }
  return { c, ops };
}

function fakeRace(over = {}) {
  return {
    state: 'race', rank: 6, finishRank: 0, diff: DIFFS[1], lapDisplay: 1, laps: 3, time: 0, finishTime: 0,
    rivals: [1, 2, 3, 4, 5].map((k) => ({ dist: 1000 * k })), playerDist: 839.1, L: 300000, coins: 0,
    speed: 0, kmh: 0, nitro: 0.5, nitroOn: false, countdown: 0, goFlash: 0, floaters: [], playerX: 0,
    ...over,
  };
}

function hud(over, timer = 0) {
  const { c, ops } = recorder();
  drawHUD(/** @type {any} */ (fakeRace(over)), /** @type {any} */ (c), timer);
  const texts = ops.filter((o) => o.op === 'fillText');
  return { ops, texts, strings: texts.map((o) => o.args[0]) };
}

describe('head-up display', () => {
  test('at the start: 6th in red, LAP 1/3, no time, every marker at the left end', () => {
    const { texts, ops } = hud({ state: 'countdown', countdown: 3.6 });
    const place = texts.find((t) => t.args[0] === '6th');
    assert.equal(place.fill, '#d0301a');
    assert.deepEqual(place.args.slice(1), [40, 80]);
    assert.ok(texts.some((t) => t.args[0] === 'LAP 1/3'));
    assert.ok(texts.some((t) => t.args[0] === '--:--'));
    assert.ok(texts.some((t) => t.args[0] === 'MEDIUM'));
    // Strip discs: every car is before the start line, so every disc sits at x = 400.
    const strip = ops.filter((o) => o.op === 'arc' && o.args[1] === 130);
    assert.equal(strip.length, 12);
    for (const a of strip) assert.equal(a.args[0], 400);
  });

  test('after the finish the coin box keeps the count paid at the line while the car drives on over coins', () => {
    const race = racingRace(0, 0);
    const N = race.segments.length;
    const finishSeg = Math.floor(race.finishDist / SEG_LEN);
    // Coins across the whole road for 60 segments past the line, so the car cannot miss them.
    for (let k = 0; k < 60; k++) {
      const seg = race.segments[(finishSeg + k) % N];
      for (const offset of [-0.9, -0.6, -0.3, 0, 0.3, 0.6, 0.9]) {
        seg.sprites.push({ img: null, w: 260, offset, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1 });
      }
    }
    placeCar(race, finishSeg - 2);
    race.coins = 79;
    race.speed = 9000;
    let paid = -1;
    race.onFinish = (r) => { paid = r.coins; };
    const coinBox = () => {
      const { c, ops } = recorder();
      drawHUD(race, /** @type {any} */ (c), 0);
      return ops.filter((o) => o.op === 'fillText' && o.args[1] === 1170 && o.args[2] === 50).map((o) => o.args[0]);
    };
    let taken = 0;
    for (let i = 0; i < 120; i++) {
      race.update(STEP, keys({ up: true }));
      if (race.state === 'finished') taken = race.segments.reduce((n, sg) => n + sg.sprites.filter((p) => p.takenLap >= 0).length, 0);
    }
    assert.equal(race.state, 'finished');
    assert.ok(paid >= 79, `paid ${paid}`);
    assert.ok(taken > 5, `only ${taken} coins passed after the finish`);
    assert.deepEqual(coinBox(), [String(paid)]);
  });

  test('after the finish the place and time are the finish values, in the place colour', () => {
    const { texts, strings } = hud({ state: 'finished', rank: 5, finishRank: 2, time: 99, finishTime: 83.456 });
    assert.equal(texts.find((t) => t.args[0] === '2nd').fill, '#1a6fd0');
    assert.ok(strings.includes('1:23.46'));
    assert.ok(!strings.includes('5th'));
    assert.ok(strings.includes('FINISH!'));
  });

  test('the player marker sits at its share of the race distance, in the selected car colour', () => {
    const L = 200000;
    const { ops } = hud({ L, playerDist: GATE_Z + 1.5 * L });
    const player = ops.filter((o) => o.op === 'fill').map((o) => o.fill).indexOf(CARS[0].color);
    assert.ok(player >= 0);
    const arcs = ops.filter((o) => o.op === 'arc' && o.args[1] === 130);
    assert.equal(arcs.at(-1).args[0], 400 + 480 * 0.5);
  });

  const countdown = [
    // countdown, digit shown, its scale, its opacity, red lights
    [3.6, null, null, null, 0],
    [3.0, null, null, null, 0],
    [2.5, '3', 1.3, 1, 1],
    [2.0, '2', 1, 0.2, 2],
    [1.0, '1', 1, 0.2, 3],
    [0.05, '1', 1.03, 0.35, 3],
  ];
  for (const [cd, digit, scale, alpha, red] of countdown) {
    test(`countdown ${cd}: digit ${digit}, ${red} red lights`, () => {
      const { ops, texts } = hud({ state: 'countdown', countdown: cd });
      const digits = texts.filter((t) => /^[123]$/.test(t.args[0]));
      if (digit === null) assert.equal(digits.length, 0);
      else {
        assert.equal(digits.length, 1);
        assert.equal(digits[0].args[0], digit);
        assert.ok(Math.abs(digits[0].alpha - alpha) < 1e-9, `opacity ${digits[0].alpha}`);
        assert.equal(digits[0].font, '170px LilitaOne, Impact, sans-serif');
        const sc = ops.filter((o) => o.op === 'scale');
        assert.ok(Math.abs(sc[0].args[0] - scale) < 1e-9, `scale ${sc[0].args[0]}`);
      }
      const lights = ops.filter((o) => o.op === 'fill' && (o.fill === '#ff4a2a' || o.fill === '#5a3030'));
      assert.equal(lights.length, 3);
      assert.equal(lights.filter((o) => o.fill === '#ff4a2a').length, red);
      if (red) assert.equal(lights[0].fill, '#ff4a2a', 'the left light comes on first');
    });
  }

  test('GO! shows only while the flash lasts, and no countdown lights in the race', () => {
    assert.ok(hud({ goFlash: 0.5 }).strings.includes('GO!'));
    const { strings, ops } = hud({ goFlash: 0 });
    assert.ok(!strings.includes('GO!'));
    assert.equal(ops.filter((o) => o.op === 'fill' && o.fill === '#5a3030').length, 0);
  });

  const offRoad = [
    ['race', 1.06, true],
    ['race', -1.06, true],
    ['race', 1.03, false],
    ['countdown', 1.06, false],
    ['finished', 1.06, false],
  ];
  for (const [state, x, shown] of offRoad) {
    test(`off-road hint at ${x} in ${state}: ${shown ? 'shown' : 'not shown'}`, () => {
      const { strings } = hud({ state, playerX: x, countdown: state === 'countdown' ? 2 : 0 });
      assert.equal(strings.includes('Get back on the road!'), shown);
    });
  }

  test('the FINISH! banner grows from nothing over the first quarter second', () => {
    const scaleAt = (timer) => {
      const { ops } = hud({ state: 'finished', finishRank: 1, finishTime: 80 }, timer);
      return ops.filter((o) => o.op === 'scale').at(-1).args[0];
    };
    assert.equal(scaleAt(1.6), 0);
    assert.ok(Math.abs(scaleAt(1.5) - 0.4) < 1e-9);
    assert.equal(scaleAt(1.0), 1);
    assert.equal(scaleAt(-0.2), 1);
  });

  test('nitro label and fill follow the tank', () => {
    const rrCalls = [];
    const rr = Art.rr;
    Art.rr = (c, ...args) => {
      rrCalls.push(args);
      return rr(c, ...args);
    };
    try {
      const widths = (nitro, direct) => {
        rrCalls.length = 0;
        const { c } = recorder();
        paintHUD(/** @type {any} */ (fakeRace({ nitro })), /** @type {any} */ (c), 0, 0, direct);
        return rrCalls.filter((a) => a[0] === 988 && a[1] === 638).map((a) => a[2]);
      };
      // Painted afresh: the empty bar, then the fill over it.
      assert.deepEqual(widths(0.01, true), [250]);
      assert.deepEqual(widths(0.02, true), [250, 26]);
      assert.deepEqual(widths(0.5, true), [250, 125]);
      assert.deepEqual(widths(1, true), [250, 250]);
      // Copied: the empty bar comes with the box's image (made by an earlier frame), so only
      // the fill is drawn.
      widths(0, false);
      assert.deepEqual(widths(0.01, false), []);
      assert.deepEqual(widths(0.5, false), [125]);
    } finally {
      Art.rr = rr;
    }
    assert.ok(hud({ nitroOn: true }).strings.includes('BOOST!'));
    assert.ok(hud({ nitroOn: false }).strings.includes('NITRO · SPACE'));
  });

  test('the speedometer needle runs from 0.8 pi to a full 2.2 pi at 15000 and above', () => {
    const needleEnd = (speed) => hud({ speed }).ops.filter((o) => o.op === 'lineTo').at(-1).args;
    const at = (a) => [124 + Math.cos(a) * 66, 606 + Math.sin(a) * 66];
    const close = (p, q) => assert.ok(Math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-9, `${p} vs ${q}`);
    close(needleEnd(0), at(0.8 * Math.PI));
    close(needleEnd(7500), at(1.5 * Math.PI));
    close(needleEnd(15000), at(2.2 * Math.PI));
    close(needleEnd(16800), at(2.2 * Math.PI));
    // A standing car still shows a dot of the dial's fill (the faint track under it comes with
    // the dial's image).
    const fillArc = hud({ speed: 0 }).ops.filter((o) => o.op === 'arc' && o.args[2] === 80).at(-1);
    assert.ok(Math.abs(fillArc.args[4] - (0.8 * Math.PI + 0.001)) < 1e-12);
  });

  test('floaters fade with their life and big ones use the big letters', () => {
    const { texts } = hud({
      floaters: [
        { text: '+1', x: 630, y: 520, life: 0.25, col: '#ffd23f', big: false },
        { text: 'FINAL LAP!', x: 640, y: 300, life: 1.8, col: '#ffffff', big: true },
      ],
    });
    const small = texts.find((t) => t.args[0] === '+1');
    const big = texts.find((t) => t.args[0] === 'FINAL LAP!');
    assert.equal(small.alpha, 0.5);
    assert.equal(small.font, '40px LilitaOne, Impact, sans-serif');
    assert.equal(big.alpha, 1);
    assert.equal(big.font, '90px LilitaOne, Impact, sans-serif');
  });
});
