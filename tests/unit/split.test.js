// Two players on one screen, drawn on a recording fake canvas: a half's picture against the
// stage's, each view following its own car with the other car on the road, and each player's
// display in its half.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { stateCtx, callsOf } from '../fixtures/draw-state.js';
import { fixMathRandom } from '../fixtures/random.js';
import { Race } from '../../web/js/engine.js';
import { RaceView, drawing } from '../../web/js/render.js';
import { STEP, SEG_LEN } from '../../web/js/road.js';
import { sourceOf } from '../../web/js/art.js';
import { SHARED } from '../../web/js/levels.js';
import { SplitScreen } from '../../web/js/split.js';
import { Hud, partLayout } from '../../web/js/hud.js';
import { PLAYER_COLORS, twinImage } from '../../web/js/twoplayer.js';

drawing.reuseBackdrop = false;

/** A two-player race on track `level`, both cars on the road from segment `at`, P2 `gap` segments ahead. */
function twoAt(level, at, gap, cars = [0, 1]) {
  const race = new Race(level, 0, { players: cars.map((car) => ({ car })) });
  race.players.forEach((car, k) => {
    car.pdist = (at + k * gap) * SEG_LEN;
    car.position = car.pdist % race.L;
    car.playerX = k === 0 ? -0.3 : 0.3;
  });
  race.keepBefore();
  return race;
}

const images = (ctx) => callsOf(ctx, 'drawImage').map((c) => sourceOf(c[0]));

describe('a player\'s half of the screen', () => {
  test('shows the road of the stage\'s picture at half its size, centred, with more verge to each side', () => {
    const race = twoAt(0, 100, 4);
    const half = new RaceView(race, race.players[0]);
    const small = new RaceView(race, race.players[0]);
    const points = (view, w) => {
      view.roadPass(stateCtx(w, 360), w, 360);
      return race.segments.slice(100, 400).map((s) => [s.p1.screen.x, s.p1.screen.y, s.p1.screen.w]);
    };
    const wide = points((half.draw(stateCtx(1280, 360), 0, 0, 1280, 360), half), 1280);
    const narrow = points((small.draw(stateCtx(640, 360), 0, 0, 640, 360), small), 640);
    assert.deepEqual(wide.map(([x, y, w]) => [x - 320, y, w]), narrow);
    assert.equal(half.k, 0.5);
  });

  test('each view follows its own car: its own car at the bottom middle, the other drawn on the road', () => {
    const restore = fixMathRandom(0.5);
    try {
      for (const cars of [[0, 1], [2, 2]]) {
        const race = twoAt(1, 200, 6, cars);
        const [p1, p2] = race.players;
        const pictures = [SHARED.playerCars[cars[0]], cars[0] === cars[1] ? twinImage(cars[1]) : SHARED.playerCars[cars[1]]];
        assert.deepEqual(race.players.map((c) => c.carImg), pictures);
        const top = stateCtx(1280, 720);
        new RaceView(race, p1).draw(top, 0, 0, 1280, 360);
        const bottom = stateCtx(1280, 720);
        new RaceView(race, p2).draw(bottom, 0, 360, 1280, 360);

        // The first player sees the second's car up the road, then its own last, at (640, 353).
        const seen = images(top);
        assert.equal(seen.at(-1), pictures[0]);
        assert.ok(seen.slice(0, -1).includes(pictures[1]), `cars ${cars}: the other car on the road`);
        const own = callsOf(top, 'translate').at(-1);
        assert.deepEqual(own.slice(0, 2), [640, 360 - 7], 'at the bottom middle of its half');
        // The second player, ahead, sees only its own car, in the bottom half.
        const seen2 = images(bottom);
        assert.equal(seen2.at(-1), pictures[1]);
        assert.ok(!seen2.includes(pictures[0]), 'the car behind the camera is not drawn');
        assert.deepEqual(bottom.log.slice(0, 4), [['save'], ['beginPath'], ['rect', 0, 360, 1280, 360], ['clip']]);
        assert.deepEqual(bottom.log[4].slice(0, 3), ['translate', 0, 360]);
      }
    } finally {
      restore();
    }
  });

  test('the other car is drawn carried on between steps, as the rivals are', () => {
    const race = twoAt(0, 100, 8);
    race.state = 'race';
    race.countdown = 0;
    for (const car of race.players) car.speed = 6000;
    race.update(STEP, [{ up: true }, { up: true }].map((k) => ({ down: false, left: false, right: false, nitro: false, ...k })));
    const view = new RaceView(race, race.players[0]);
    const p2 = race.players[1];
    view.blend(0);
    assert.equal(view.drawnOthers[0].dist, p2.pdist);
    view.blend(0.5);
    assert.equal(view.drawnOthers[0].dist, p2.pdist + (p2.pdist - p2.before.pdist) * 0.5);
    assert.equal(view.drawnOthers[0].offset, p2.playerX + (p2.playerX - p2.before.playerX) * 0.5);
  });
});

describe('each player\'s display', () => {
  test('the split frame: both views clipped to their halves, each display in its half, the seam between', () => {
    const race = twoAt(2, 50, 3);
    race.state = 'race';
    race.countdown = 0;
    race.time = 83.456;
    race.players[0].rank = 4;
    race.players[1].rank = 3;
    race.players[1].speed = 6000;
    const split = new SplitScreen(race);
    const ctx = stateCtx(1280, 720);
    // Each text with where the display stood: the translation in force when it was drawn.
    let dy = 0;
    const shown = [];
    const { translate, save, restore, fillText } = ctx;
    const stack = [];
    ctx.save = function () { stack.push(dy); return save.call(this); };
    ctx.restore = function () { dy = stack.pop(); return restore.call(this); };
    ctx.translate = function (x, y) { dy += y; return translate.call(this, x, y); };
    ctx.fillText = function (t, x, y) { shown.push([t, dy, this.fillStyle]); return fillText.call(this, t, x, y); };
    split.draw(ctx, 0, true, STEP);

    assert.deepEqual(ctx.log.filter((c) => c[0] === 'rect'), [['rect', 0, 0, 1280, 360], ['rect', 0, 360, 1280, 360]]);
    const half = (t) => shown.filter((s) => s[0] === t).map((s) => s[1]);
    assert.deepEqual([half('P1'), half('P2')], [[0], [360]]);
    assert.deepEqual([half('4th'), half('3rd')], [[0], [360]]);
    assert.deepEqual([half('1:23'), half('.46'), half('LAP 1/3')], [[0, 360], [0, 360], [0, 360]]);
    assert.deepEqual(half('130'), [360], 'the second player\'s speed');
    // Each mark stands on a pill of the player's colour.
    const pills = ctx.log.filter((c) => c[0] === 'fill').map((c) => c.at(-1).fill).filter((f) => PLAYER_COLORS.includes(f));
    assert.deepEqual(pills, PLAYER_COLORS.slice(0, 2));
    assert.deepEqual(callsOf(ctx, 'fillRect').at(-1), [0, 358, 1280, 4]);
  });

  const frame = (over) => {
    const hud = new Hud(partLayout(1280, 360), 'P2', PLAYER_COLORS[1]);
    const race = {
      state: 'race', laps: 3, time: 40, countdown: 0, goFlash: 0, ...over.race,
    };
    const car = {
      rank: 2, finished: false, finishRank: 0, finishTime: 0, lapDisplay: 2, kmh: 187, nitro: 0.5, nitroOn: false,
      playerX: 0, floaters: [], ...over.car,
    };
    const ctx = stateCtx(1280, 720);
    hud.draw(/** @type {any} */ (race), car, /** @type {any} */ (ctx), 0, 360, over.dt ?? STEP);
    return ctx.log.filter((c) => c[0] === 'fillText').map((c) => c[1]);
  };

  const CASES = [
    // what, race, car, texts shown, texts not shown
    ['racing', {}, {}, ['P2', '2nd', 'LAP 2/3', '0:40', '.00', '187', 'NITRO'], ['FINISH!', 'GO!']],
    ['the countdown', { state: 'countdown', countdown: 2.5, time: 0 }, { lapDisplay: 1 }, ['3', '--:--'], ['GO!']],
    ['the start', { goFlash: 0.5 }, {}, ['GO!'], []],
    ['finished, the other still racing', { time: 95 }, { finished: true, finishRank: 1, finishTime: 91.234, rank: 1 },
      ['1st', 'FINISH!', '1:31', '.23'], ['1:35']],
    ['off the road', {}, { playerX: 1.3 }, ['Get back on the road!'], []],
    ['a message of its own', {}, { floaters: [{ text: 'FINAL LAP!', x: 640, y: 300, life: 1, col: '#fff', big: true }], nitroOn: true },
      ['FINAL LAP!', 'BOOST!'], ['NITRO']],
  ];
  for (const [what, race, car, shown, hidden] of CASES) {
    test(`${what}: ${shown.join(', ')}`, () => {
      const got = frame({ race, car });
      for (const t of shown) assert.ok(got.includes(t), `${t} in ${got}`);
      for (const t of hidden) assert.ok(!got.includes(t), `no ${t}`);
    });
  }
});
