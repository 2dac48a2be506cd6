// Players on one screen, drawn on a recording fake canvas: a half's picture against the
// stage's, each view following its own car with the other car on the road, and each player's
// display in its half; quarters for three and four, the map quarter, and the players' colours.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { stateCtx, callsOf } from '../fixtures/draw-state.js';
import { fixMathRandom } from '../fixtures/random.js';
import { Race } from '../../web/js/engine.js';
import { RaceView, drawing } from '../../web/js/render.js';
import { STEP, SEG_LEN, LANES } from '../../web/js/road.js';
import { sourceOf } from '../../web/js/art.js';
import { SHARED } from '../../web/js/levels.js';
import { SplitScreen } from '../../web/js/split.js';
import { Hud, partLayout } from '../../web/js/hud.js';
import { PLAYER_COLORS, TWIN_TINTS, twinImage, carColor, playerTints, playerImages, tintImage } from '../../web/js/twoplayer.js';
import { CARS } from '../../web/js/catalog.js';
import { buildTrack } from '../../web/js/levels.js';
import { outlinePoints, outlineSpot } from '../../web/js/outline.js';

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

/** A race of n players on track `level`, the cars spread along the road from segment `at`. */
function manyAt(n, level, at, cars = [0, 1, 2, 3]) {
  const race = new Race(level, 0, { players: cars.slice(0, n).map((car) => ({ car })) });
  race.players.forEach((car, k) => {
    car.pdist = (at + 4 * k) * SEG_LEN;
    car.position = car.pdist % race.L;
  });
  race.state = 'race';
  race.countdown = 0;
  race.keepBefore();
  return race;
}

/** A context that notes where each text was drawn: the translation in force, and the point. */
function textCtx() {
  const ctx = stateCtx(1280, 720);
  let at = [0, 0];
  const shown = [];
  const stack = [];
  const { translate, save, restore, fillText } = ctx;
  ctx.save = function () { stack.push(at); return save.call(this); };
  ctx.restore = function () { at = stack.pop(); return restore.call(this); };
  ctx.translate = function (x, y) { at = [at[0] + x, at[1] + y]; return translate.call(this, x, y); };
  ctx.fillText = function (t, x, y) { shown.push({ t, dx: at[0], dy: at[1], x: at[0] + x, y: at[1] + y, fill: this.fillStyle }); return fillText.call(this, t, x, y); };
  return { ctx, shown };
}

describe('three and four players: a quarter each', () => {
  test('four views clipped to their quarters, each display at its quarter\'s corner, the seams across and down', () => {
    const race = manyAt(4, 1, 60);
    race.players.forEach((c, k) => {
      c.rank = k + 1;
    });
    const { ctx, shown } = textCtx();
    new SplitScreen(race).draw(ctx, 0, true, STEP);
    assert.deepEqual(ctx.log.filter((c) => c[0] === 'rect'), [
      ['rect', 0, 0, 640, 360], ['rect', 640, 0, 640, 360], ['rect', 0, 360, 640, 360], ['rect', 640, 360, 640, 360],
    ]);
    const corner = (t) => shown.filter((s) => s.t === t).map((s) => [s.dx, s.dy]);
    assert.deepEqual(['P1', 'P2', 'P3', 'P4'].map(corner), [[[0, 0]], [[640, 0]], [[0, 360]], [[640, 360]]]);
    assert.deepEqual(['1st', '2nd', '3rd', '4th'].map(corner), [[[0, 0]], [[640, 0]], [[0, 360]], [[640, 360]]]);
    // Every box of a quarter's display inside its quarter.
    for (const s of shown) {
      assert.ok(s.x >= s.dx && s.x <= s.dx + 640 && s.y >= s.dy && s.y <= s.dy + 360, `${s.t} at ${s.x}, ${s.y}`);
    }
    const pills = ctx.log.filter((c) => c[0] === 'fill').map((c) => c.at(-1).fill).filter((f) => PLAYER_COLORS.includes(f));
    assert.deepEqual(pills, [...PLAYER_COLORS]);
    assert.deepEqual(callsOf(ctx, 'fillRect').slice(-2), [[0, 358, 1280, 4], [638, 0, 4, 720]]);
  });

  test('with three, the fourth quarter shows the track from above: every rival, and each player\'s numbered dot where the car is', () => {
    const race = manyAt(3, 2, 20, [0, 0, 3]);
    const split = new SplitScreen(race);
    const dots = () => {
      const { ctx, shown } = textCtx();
      split.draw(ctx, 0, true, STEP);
      const marks = Object.fromEntries(shown.filter((s) => ['1', '2', '3'].includes(s.t) && s.dx === 0 && s.dy === 0).map((s) => [s.t, [s.x, s.y]]));
      // The map's dots: the circles drawn in the fourth quarter after its picture.
      const arcs = ctx.log.filter((c) => c[0] === 'arc' && c[1] > 640 && c[2] > 360);
      return { marks, arcs, shown, ctx };
    };
    const a = dots();
    assert.deepEqual(Object.keys(a.marks).sort(), ['1', '2', '3']);
    for (const [x, y] of Object.values(a.marks)) assert.ok(x > 640 + 30 && x < 1280 - 30 && y > 360 + 40 && y < 720 - 10, `${x}, ${y}`);
    // Three rivals (two circles each) and three players (two each).
    assert.equal(a.arcs.filter((c) => c[3] === 7).length, 3);
    assert.equal(a.arcs.filter((c) => c[3] === 13).length, 3);
    assert.ok(a.shown.some((s) => s.t === race.level.name && s.x > 900 && s.x < 1100), 'the track\'s name over the map');
    // No display in the fourth quarter.
    assert.ok(!a.shown.some((s) => s.dx === 640 && s.dy === 360));
    // The first player's dot moves along as the car does; the others stay.
    race.players[0].pdist += 150 * SEG_LEN;
    race.players[0].position = race.players[0].pdist % race.L;
    const b = dots();
    assert.notDeepEqual(b.marks['1'], a.marks['1']);
    assert.deepEqual([b.marks['2'], b.marks['3']], [a.marks['2'], a.marks['3']]);
    // Two players in one car: the second's dot is ringed in the car's tint, told apart by the number too.
    const rims = b.ctx.log.filter((c) => c[0] === 'fill' && typeof c.at(-1).fill === 'string').map((c) => c.at(-1).fill);
    assert.ok(rims.includes(TWIN_TINTS[0]));
  });
});

describe('the players\' colours on the road', () => {
  test('a car taken by an earlier player gets a tint no earlier player\'s car is seen in; two players keep their twin', () => {
    const CASES = [
      // cars, the colours seen
      [[0, 1], [CARS[0].color, CARS[1].color]],
      [[2, 2], [CARS[2].color, TWIN_TINTS[2]]],
      [[0, 0, 0, 0], [CARS[0].color, '#1fae4f', '#2a7de8', '#8b3fd9']],
      // The lime car's twin is red; with the red car already out, the next free one (green is too near lime).
      [[0, 2, 2], [CARS[0].color, CARS[2].color, '#2a7de8']],
      [[1, 1, 0, 0], [CARS[1].color, TWIN_TINTS[1], CARS[0].color, '#8b3fd9']],
    ];
    for (const [cars, want] of CASES) {
      assert.deepEqual(cars.map((_, k) => carColor(cars, k)), want, cars.join(','));
      const tints = playerTints(cars);
      const pictures = playerImages(cars);
      pictures.forEach((img, k) => assert.equal(img, tints[k] === null ? SHARED.playerCars[cars[k]] : tintImage(cars[k], tints[k])));
      assert.equal(new Set(pictures).size, cars.length, 'every player a picture of their own');
    }
  });

  test('a spot on the outline: the start and end of the lap at the first point, halfway between two points between them', () => {
    const pts = outlinePoints(buildTrack(1), 500, 300);
    const n = buildTrack(1).segments.length;
    const out = new Float64Array(2);
    outlineSpot(pts, n, 0, out);
    assert.deepEqual([...out], [pts[0], pts[1]]);
    outlineSpot(pts, n, n, out);
    assert.deepEqual([...out].map((v) => Math.round(v * 1e6)), [pts[0], pts[1]].map((v) => Math.round(v * 1e6)));
    outlineSpot(pts, n, 10, out);
    assertCloseTo(out, [(pts[4] + pts[6]) / 2, (pts[5] + pts[7]) / 2]);
  });
});

/** @param {Float64Array} got @param {number[]} want */
function assertCloseTo(got, want) {
  for (let i = 0; i < want.length; i++) assert.ok(Math.abs(got[i] - want[i]) < 1e-9, `${got[i]} against ${want[i]}`);
}

describe('a quarter\'s cheaper picture', () => {
  test('the road in bands of two pixels at least, one on from the other without a gap; halves draw every segment', () => {
    const grassBands = (n) => {
      const race = manyAt(n, 3, 200);
      const split = new SplitScreen(race);
      const ctx = stateCtx(1280, 720);
      split.views[0].draw(ctx, 0, 0, split.parts[0][2], split.parts[0][3], 0);
      // Each band starts with the verge across the whole width: [y2, height], near to far.
      return callsOf(ctx, 'fillRect').filter((c) => c[0] === -20 && c[2] === split.parts[0][2] + 40).slice(1).map((c) => [c[1], c[3]]);
    };
    const halves = grassBands(2);
    const quarters = grassBands(4);
    assert.ok(halves.some(([, h]) => h < 3), 'the halves keep their thin far bands');
    assert.ok(quarters.length < halves.length);
    // Bands of two pixels at least (plus the one of overlap each is drawn with), each starting where the last ended.
    for (let i = 1; i < quarters.length; i++) {
      assert.ok(quarters[i][1] >= 3, `band ${i} is ${quarters[i][1]} high`);
      assert.ok(quarters[i][0] + quarters[i][1] >= quarters[i - 1][0] + 1, `band ${i} meets the one before`);
    }
  });

  test('far scenery narrower than four pixels is left out of a quarter, not of a half', () => {
    const tiny = (n) => {
      const race = manyAt(n, 4, 200);
      const split = new SplitScreen(race);
      const ctx = stateCtx(1280, 720);
      split.views[0].draw(ctx, 0, 0, split.parts[0][2], split.parts[0][3], 0);
      return callsOf(ctx, 'drawImage').filter((c) => c.length >= 9 && c[7] < 4).length;
    };
    assert.ok(tiny(2) > 0, 'a half draws sprites under four pixels wide');
    assert.equal(tiny(4), 0);
  });
});

describe('what four quarters spare on every frame', () => {
  /** Quarter 0 of a four-player race on track `level`, drawn frugally and as an ordinary view of the same size. */
  const both = (level) => {
    const race = manyAt(4, level, 120);
    const split = new SplitScreen(race);
    const [, , w, h] = split.parts[0];
    const plain = new RaceView(race, race.players[0]);
    plain.band = split.views[0].band;
    plain.minSprite = split.views[0].minSprite;
    const draw = (view) => {
      const ctx = stateCtx(1280, 720);
      view.draw(ctx, 0, 0, w, h, 0.5);
      return ctx;
    };
    return { frugal: draw(split.views[0]), plain: draw(plain), k: h / 720 };
  };

  test('the snow: the same flakes, handed over as whole numbers on a fine grid drawn scaled down', () => {
    const { frugal, plain } = both(3);
    const flakes = callsOf(plain, 'arc').filter((c) => c[4] === 2 * Math.PI && c[2] < 3);
    assert.equal(flakes.length, 140, 'a player sees 140 flakes');
    const i = frugal.log.findIndex((c) => c[0] === 'scale' && c[1] < 1);
    assert.ok(i >= 0, 'the flakes are drawn under a scale');
    const grid = 1 / frugal.log[i][1];
    const fine = frugal.log.slice(i).filter((c) => c[0] === 'arc').map((c) => c.slice(1, 6));
    assert.equal(fine.length, flakes.length);
    for (let f = 0; f < fine.length; f++) {
      assert.ok(fine[f].slice(0, 3).every(Number.isInteger), `flake ${f}: ${fine[f]}`);
      for (let j = 0; j < 3; j++) assert.ok(Math.abs(fine[f][j] / grid - flakes[f][j]) <= 0.5 / grid + 1e-9, `flake ${f}: ${fine[f][j] / grid} for ${flakes[f][j]}`);
    }
    // Handed back as it came: the rest of the picture is drawn at the scale it was.
    const restores = frugal.log.slice(i).findIndex((c) => c[0] === 'restore');
    assert.ok(restores > fine.length, 'the scale is undone after the flakes');
  });

  test('the road: the same shapes, the lane dashes in one fill with the edge lines of their colour', () => {
    const { frugal, plain } = both(0);
    const shapes = (ctx) => callsOf(ctx, 'moveTo').map((c) => c.slice(0, 2));
    assert.deepEqual(shapes(frugal), shapes(plain));
    // Each fill with the number of shapes in its path and its colour, and the start of each
    // band (its verge, a fillRect across the picture) as [0, 'band'].
    const fills = (ctx) => {
      const out = [];
      let shapesInPath = 0;
      for (const c of ctx.log) {
        if (c[0] === 'beginPath') shapesInPath = 0;
        else if (c[0] === 'moveTo') shapesInPath++;
        else if (c[0] === 'fill') out.push([shapesInPath, c.at(-1).fill]);
        else if (c[0] === 'fillRect') out.push([0, 'band']);
      }
      return out;
    };
    // The ordinary view fills a band's dashes right after its two edge lines, in their colour.
    const ordinary = fills(plain);
    const dashed = ordinary.filter(([n, col], i) => n === LANES - 1 && i > 0 && ordinary[i - 1][0] === 2 && ordinary[i - 1][1] === col).length;
    assert.ok(dashed > 5, `${dashed} bands with dashes`);
    const joined = fills(frugal);
    assert.equal(joined.filter(([n]) => n === 2 + LANES - 1).length, dashed);
    assert.equal(joined.filter(([n]) => n > 0).length, ordinary.filter(([n]) => n > 0).length - dashed);
  });

  test('the sun\'s glow: copied on whole pixels from a picture made once, where the gradient would be filled', () => {
    const { frugal, plain, k } = both(2);
    const [g] = plain.log.filter((c) => c[0] === 'createRadialGradient');
    assert.ok(g, 'an ordinary view fills a gradient');
    assert.equal(frugal.log.filter((c) => c[0] === 'createRadialGradient').length, 0, 'none made on a frugal frame');
    const r = 160 * k;
    const copies = callsOf(frugal, 'drawImage').filter((c) => c.length === 3 && c[0].width === 2 * r && c[0].height === 2 * r);
    assert.equal(copies.length, 1);
    const [img, x, y] = copies[0];
    assert.ok(Number.isInteger(x) && Number.isInteger(y));
    assert.ok(Math.abs(x + r - g[1]) <= 0.5 && Math.abs(y + r - g[2]) <= 0.5, `glow at ${x + r}, ${y + r} for ${g[1]}, ${g[2]}`);
    assert.deepEqual(img.getContext('2d').log.find((c) => c[0] === 'createRadialGradient'), ['createRadialGradient', r, r, 10 * k, r, r, r]);
    // The next frame copies the same picture.
    const again = both(2).frugal;
    assert.equal(callsOf(again, 'drawImage').find((c) => c.length === 3 && c[0].width === 2 * r)?.[0], img);
  });
});
