// The road renderer, checked on a recording fake canvas: projection figures, fog, layer
// tiles, sprite clipping, the context's state, and what a thumbnail leaves out.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { FakeOffscreenCanvas } from '../fixtures/fake-canvas.js';
import { fixMathRandom, fixClock } from '../fixtures/random.js';
import { assertClose } from '../fixtures/close.js';
import { stateCtx } from '../fixtures/draw-state.js';
import { Race } from '../../web/js/engine.js';
import { RaceView, viewOf, drawing, fogged } from '../../web/js/render.js';
import { PLAYER_Z, CAM_HEIGHT, CAM_DEPTH, SEG_LEN, DRAW_DIST, ROAD_W, CAR_W } from '../../web/js/road.js';

// These tests read the calls each frame makes; a frame that copies the backdrop from the one
// before makes other calls for the same picture (its own test is in render.test.js).
drawing.reuseBackdrop = false;
import { SHARED } from '../../web/js/levels.js';
import { sourceOf, partsOf } from '../../web/js/art.js';

const newCtx = (w = 1280, h = 720) => new FakeOffscreenCanvas(w, h).getContext('2d');
const drawn = (ctx) => ctx.log.filter((c) => c[0] === 'drawImage');
/** The images drawn, each as the picture it was made from (sprites come from smaller copies). */
const sources = (ctx) => drawn(ctx).map((c) => sourceOf(c[1]));
const point = (y, z) => ({ world: { y, z }, camera: {}, screen: {} });

/** A fresh race on a track, not stepped, its camera at the given segment. */
function raceAt(level, segment = 0, opts = {}) {
  const r = new Race(level, 0, opts);
  r.position = segment * SEG_LEN;
  r.pdist = r.position;
  return r;
}

/** Index of segment n ahead of the camera. */
const ahead = (r, n) => r.segments[(Math.floor(r.position / SEG_LEN) + n) % r.segments.length];

describe('projection', () => {
  const view = new RaceView(raceAt(0));
  test('flat road points project to the described screen rows and half widths at k = 1', () => {
    const cases = [
      [PLAYER_Z, 720, 1280],
      [1000, 662, 1074],
      [10000, 390, 107],
    ];
    for (const [z, y, w] of cases) {
      const p = point(0, z);
      view.project(p, 0, CAM_HEIGHT, 0, 1280, 720);
      assert.equal(p.screen.y, y, `y at depth ${z}`);
      assert.equal(p.screen.w, w, `half width at depth ${z}`);
      assert.equal(p.screen.x, 640);
      assert.deepEqual(p.camera, { x: -0, y: -CAM_HEIGHT, z });
    }
  });

  test('the camera position shifts the point: lateral, height and distance, with W/2 and H/2 factors', () => {
    const p = point(500, 3000);
    view.project(p, -ROAD_W, 1500, 1000, 400, 225);
    const scale = CAM_DEPTH / 2000;
    assert.equal(p.screen.scale, scale);
    assert.equal(p.screen.x, Math.round(200 + scale * ROAD_W * 200));
    assert.equal(p.screen.y, Math.round(112.5 + scale * 1000 * 112.5));
    assert.equal(p.screen.w, Math.round(scale * ROAD_W * 200));
  });
});

describe('road pass', () => {
  test('fog falls below 0.55 from the 134th segment ahead at density 3, to about 0.05', () => {
    const r = raceAt(0, 100);
    assert.equal(r.theme.fogDensity, 3);
    r.render(newCtx(), 1280, 720);
    assert.equal(ahead(r, 0).fog, 1);
    assert.ok(ahead(r, 133).fog >= 0.55);
    assert.ok(ahead(r, 134).fog < 0.55);
    assert.ok(Math.abs(ahead(r, DRAW_DIST - 1).fog - 0.0508) < 0.001);
  });

  test('segments past the end of the loop are marked looped and projected a lap back', () => {
    const r = raceAt(0);
    const N = r.segments.length;
    r.position = (N - 10) * SEG_LEN + 50;
    r.render(newCtx(), 1280, 720);
    assert.equal(r.segments[N - 1].looped, false);
    assert.equal(r.segments[0].looped, true);
    assert.equal(r.segments[0].p1.camera.z, r.L - r.position);
    assert.equal(r.segments[N - 5].p1.camera.z, (N - 5) * SEG_LEN - r.position);
  });

  test('a segment hidden behind a nearer one keeps its clip line at that segment', () => {
    const r = raceAt(0, 0);
    r.render(newCtx(), 1280, 720);
    // On flat straight road every segment is drawn, so each clip is the previous near edge.
    const s = ahead(r, 20);
    assert.equal(s.clip, ahead(r, 19).p1.screen.y);
    assert.equal(ahead(r, 1).clip, 720);
  });

  test('the chequered line: 12 white squares per segment, alternating by segment', () => {
    const r = raceAt(0, 20);
    const ctx = newCtx();
    const s = r.segments[30];
    r.render(ctx, 1280, 720);
    const local = newCtx();
    viewOf(r).renderSegment(local, 1280, s);
    const squares = local.log.filter((c) => c[0] === 'moveTo').length;
    // verge: none (rect), rumble 2, road 1, edge lines 2, chequers 12
    assert.equal(squares, 2 + 1 + 2 + 12);
    const first = (seg) => {
      const c = newCtx();
      viewOf(r).renderSegment(c, 1280, seg);
      return c.log.filter((x) => x[0] === 'moveTo')[5][1];
    };
    const left30 = first(r.segments[30]);
    const left31 = first(r.segments[31]);
    // Segment 30 starts its near row with a white square at the left edge, 31 with the second.
    assert.equal(left30, r.segments[30].p1.screen.x - r.segments[30].p1.screen.w);
    assert.ok(left31 > r.segments[31].p1.screen.x - r.segments[31].p1.screen.w);
  });

  test('lane dashes only on light segments: two markers each w/40 wide', () => {
    const r = raceAt(0, 100);
    r.render(newCtx(), 1280, 720);
    const light = [1, 2, 3, 4, 5, 6].map((n) => ahead(r, n)).find((s) => s.dark === 0);
    const dark = [1, 2, 3, 4, 5, 6].map((n) => ahead(r, n)).find((s) => s.dark === 1);
    const quads = (s) => {
      const c = newCtx();
      viewOf(r).renderSegment(c, 1280, s);
      return c.log.filter((x) => x[0] === 'moveTo').length;
    };
    assert.equal(quads(light), 5 + 2);
    assert.equal(quads(dark), 5);
    const c = newCtx();
    viewOf(r).renderSegment(c, 1280, light);
    const moves = c.log.filter((x) => x[0] === 'moveTo' || x[0] === 'lineTo');
    const marker = moves.slice(-8, -6); // near corners of the first marker
    const { x, w } = light.p1.screen;
    assert.ok(Math.abs(marker[0][1] - (x - w + (2 * w) / 3 - w / 80)) < 1e-9);
    assert.ok(Math.abs(marker[1][1] - marker[0][1] - w / 40) < 1e-9);
  });
});

describe('one segment', () => {
  test('verge band, rumble strips, road and edge lines by stripe colour, each mixed with the fog', () => {
    const r = raceAt(0);
    const th = r.theme;
    const W = 1000;
    const s = {
      index: 100, curve: 0, dark: 1, checker: false, sprites: [], fog: 0.6,
      p1: { world: { y: 0, z: 0 }, camera: {}, screen: { x: 600, y: 500, w: 300, scale: 1 } },
      p2: { world: { y: 0, z: 0 }, camera: {}, screen: { x: 620, y: 480, w: 240, scale: 1 } },
    };
    const ctx = stateCtx(W, 720);
    viewOf(r).renderSegment(ctx, W, /** @type {any} */ (s));
    // Each filled path as its colour and corners; rectangles as their colour, alpha and box.
    const shapes = [];
    let corners = [];
    for (const c of ctx.log) {
      if (c[0] === 'moveTo' || c[0] === 'lineTo') corners.push([c[1], c[2]]);
      else if (c[0] === 'fill') {
        shapes.push(['path', c.at(-1).fill, corners]);
        corners = [];
      } else if (c[0] === 'fillRect') shapes.push(['rect', c.at(-1).fill, c.at(-1).alpha, c.slice(1, 5)]);
    }
    const y1 = 501; // one pixel of overlap below the near edge
    const e1 = 300 / 28;
    const e2 = 240 / 28;
    // Fog 0.6: every colour is mixed 40 % (102 of 255) of the way to the fog's colour.
    const fog = (c) => fogged(c, th.fog, 102);
    assert.deepEqual(shapes, [
      ['rect', fog(th.grass[1]), 1, [-20, 480, W + 40, y1 - 480]],
      ['path', fog(th.rumble[1]), [
        [250, y1], [300, y1], [380, 480], [340, 480],
        [950, y1], [900, y1], [860, 480], [900, 480],
      ]],
      ['path', fog(th.road[1]), [[300, y1], [900, y1], [860, 480], [380, 480]]],
      ['path', fog(th.lane), [
        [300 + 0.6 * e1, y1], [300 + 1.6 * e1, y1], [380 + 1.6 * e2, 480], [380 + 0.6 * e2, 480],
        [900 - 0.6 * e1, y1], [900 - 1.6 * e1, y1], [860 - 1.6 * e2, 480], [860 - 0.6 * e2, 480],
      ]],
    ]);
    assert.equal(ctx.globalAlpha, 1);
  });
});

describe('layers and sprites', () => {
  const view = new RaceView(raceAt(0));
  const layer = (w, h) => ({ width: w, height: h });

  test('2048-wide layers tile with tops at -40, 144 and 280 at k = 1, one pixel wider than a step', () => {
    const cases = [
      [layer(2048, 300), 360 - 130, 0.9, -40, 1844, 270],
      [layer(2048, 300), 360 + 24, 0.8, 144, 1639, 240],
      [layer(2048, 200), 360 + 70, 0.75, 280, 1537, 150],
    ];
    for (const [img, bottom, scale, top, w, h] of cases) {
      const ctx = newCtx();
      view.drawLayer(ctx, img, 0, bottom, 1, 1280, scale);
      const tiles = drawn(ctx);
      const tw = 2048 * scale;
      // A zero offset starts one whole tile left of the picture; tiles step by tw.
      assert.deepEqual(tiles.map((t) => t[2]), [Math.round(-tw), 0]);
      assert.ok(tiles.every((t) => t[3] === top), `top ${top}`);
      // Each tile is the layer scaled once to (tw + 1) x th, drawn at its own size.
      const tile = tiles[0][1];
      assert.deepEqual([tile.width, tile.height], [w, h]);
      assert.equal(top + tile.height, bottom);
      assert.deepEqual(tile.getContext('2d').log.filter((c) => c[0] === 'drawImage')[0], ['drawImage', img, 0, 0, w, h]);
    }
  });

  test('the scroll offset moves the first tile left by that fraction of a tile', () => {
    for (const [off, want] of [[0.25, -0.25], [0.75, -0.75], [0.999, -0.999]]) {
      const ctx = newCtx();
      view.drawLayer(ctx, layer(2048, 300), off, 230, 1, 1280, 0.5);
      const xs = drawn(ctx).map((t) => t[2]);
      assert.equal(xs[0], Math.round(want * 1024), `offset ${off}: first tile at ${xs[0]}`);
      assert.equal(xs[1], Math.round(want * 1024 + 1024));
      assert.ok(xs.at(-1) < 1280 && xs.at(-1) + 1024 >= 1280, 'tiles reach the right edge');
    }
  });

  test('a layer is scaled once per size, not once per frame', () => {
    const img = layer(2048, 300);
    const first = newCtx();
    view.drawLayer(first, img, 0.1, 230, 1, 1280, 0.9);
    const again = newCtx();
    view.drawLayer(again, img, 0.3, 230, 1, 1280, 0.9);
    assert.equal(drawn(again)[0][1], drawn(first)[0][1]);
    const thumb = newCtx(400, 225);
    view.drawLayer(thumb, img, 0.3, 72, 0.3125, 400, 0.9);
    assert.equal(drawn(thumb)[0][1].width, Math.round(2048 * 0.3125 * 0.9 + 1));
    // The thumbnail's size does not push out the stage's.
    const later = newCtx();
    view.drawLayer(later, img, 0.5, 230, 1, 1280, 0.9);
    assert.equal(drawn(later)[0][1], drawn(first)[0][1]);
  });

  test('drawSprite: anchor, cut below the clip line, fog fade, and the size limits', () => {
    const img = layer(100, 200);
    const cases = [
      // worldW, scale, x, y, ox, clipY, fog -> drawImage args or null
      [['sits on its anchor'], 100, 0.002, 500, 400, -0.5, 720, 1, [0, 0, 100, 200, 436, 144, 128, 256]],
      [['cut, not squeezed'], 100, 0.002, 500, 400, -0.5, 336, 1, [0, 0, 100, 150, 436, 144, 128, 192]],
      [['wholly below the clip'], 100, 0.002, 500, 400, -0.5, 144, 1, null],
      [['left-standing'], 100, 0.002, 500, 400, -1, 720, 1, [0, 0, 100, 200, 372, 144, 128, 256]],
      [['narrower than a pixel'], 10, 0.0001, 500, 400, -0.5, 720, 1, null],
      [['wider than six screens'], 1e6, 1, 500, 400, -0.5, 720, 1, null],
    ];
    for (const [[what], worldW, scale, x, y, ox, clipY, fog, want] of cases) {
      const ctx = newCtx();
      view.drawSprite(ctx, 1280, img, worldW, scale, x, y, ox, -1, clipY, fog);
      const d = drawn(ctx);
      if (want === null) assert.equal(d.length, 0, what);
      else assert.deepEqual(d[0].slice(1).map((v, i) => (i === 0 ? v : +v.toFixed(6))), [img, ...want], what);
      assert.equal(ctx.globalAlpha, 1, `${what}: alpha set back`);
    }
  });

  test('the arch is drawn part by part: the parts fill its rectangle, share its cut, and skip what lies off the picture', () => {
    const gate = SHARED.gate;
    const parts = partsOf(gate);
    // worldW 2.35 road widths at scale s is 2.35 * 2000 * s * 640 pixels wide.
    const scale = 600 / (2.35 * ROAD_W * 640); // 600 x 220 on the stage, from the half-size copy
    const draw = (x, clipY) => {
      const ctx = newCtx();
      view.drawSprite(ctx, 1280, gate, 2.35 * ROAD_W, scale, x, 500, -0.5, -1, clipY, 1);
      return drawn(ctx).map((c) => ({ src: c[1], s: c.slice(2, 6), d: c.slice(6) }));
    };
    const whole = draw(640, 720);
    assert.equal(whole.length, parts.length);
    for (const [i, { src, s, d }] of whole.entries()) {
      assert.equal(sourceOf(src), gate);
      assert.equal(src.width, 600, 'the half-size copy');
      assert.deepEqual(s, parts[i].map((v) => v / 2), `part ${i} source`);
      assert.deepEqual(d, [340 + parts[i][0] / 2, 280 + parts[i][1] / 2, parts[i][2] / 2, parts[i][3] / 2], `part ${i} place`);
    }
    // Cut at y 400: the banner (down to 358) whole; the posts (358 to 500) keep their top 42
    // pixels, from the top 42 of their 142 rows in the copy.
    const cut = draw(640, 400);
    assert.deepEqual(cut.map((p) => p.d[1] + p.d[3]), [358, 400, 400]);
    for (const p of cut.slice(1)) assertClose(p.s[3], 42, 1e-9, 'post source rows');
    // Cut above the posts: only the banner. Far to the right: the left post and the banner.
    assert.equal(draw(640, 340).length, 1);
    assert.deepEqual(draw(1560, 720).map((p) => p.s[0]), [0, parts[1][0] / 2]);
  });

  test('fogged sprites fade below fog 0.55 and are opaque above it', () => {
    const img = layer(100, 100);
    const alphas = [];
    const ctx = newCtx();
    ctx.drawImage = function () {
      alphas.push(this.globalAlpha);
    };
    for (const fog of [1, 0.56, 0.55, 0.275, 0.0508]) view.drawSprite(ctx, 1280, img, 100, 0.02, 640, 400, -0.5, -1, 720, fog);
    assert.deepEqual(alphas.map((a) => +a.toFixed(4)), [1, 1, 1, 0.5, 0.0924]);
  });
});

describe('a whole frame', () => {
  test('render leaves the context as it found it, with every effect on', () => {
    const restore = fixMathRandom(0.3);
    try {
      const r = raceAt(5, 100); // the night city: headlights and tail-light glows
      r.shake = 0.4;
      r.nitroOn = true;
      r.speed = 6000;
      r.braking = true;
      r.particles.push(
        { x: 640, y: 600, vx: 0, vy: 0, g: 0, life: 0.5, decay: 1, size: 4, col: '#ffd23f', add: true, star: true },
        { x: 600, y: 690, vx: 0, vy: 0, g: 0, life: 0.5, decay: 1, size: 14, col: '#2b2e40', add: false, star: false }
      );
      const ctx = newCtx();
      ctx.fillStyle = '#123456';
      ctx.font = '12px serif';
      r.render(ctx, 1280, 720);
      const names = ctx.log.map((c) => c[0]);
      const saves = names.filter((n) => n === 'save').length;
      assert.ok(saves >= 3);
      assert.equal(names.filter((n) => n === 'restore').length, saves);
      assert.equal(names[0], 'save');
      assert.equal(names.at(-1), 'restore');
      // Every alpha or blend change inside the frame is set back explicitly as well.
      assert.equal(ctx.globalAlpha, 1);
      assert.equal(ctx.globalCompositeOperation, 'source-over');
      // The moon, smaller than a sun, with its two craters.
      const radii = ctx.log.filter((c) => c[0] === 'arc').slice(0, 3).map((c) => c[3]);
      assert.deepEqual(radii, [34, 8, 6]);
      // The shake is the first transform, from the first two random numbers.
      assert.deepEqual(ctx.log[1], ['translate', (0.3 - 0.5) * 16 * 0.4, (0.3 - 0.5) * 16 * 0.4]);
      const lines = ctx.log.filter((c) => c[0] === 'stroke').length;
      assert.equal(lines, 14, 'fourteen speed lines');
    } finally {
      restore();
    }
  });

  test('the sky: a gradient from the top to 40 pixels below the horizon, filled once per size', () => {
    const r = raceAt(1, 100);
    const frame = (w, h) => {
      const ctx = newCtx(w, h);
      r.render(ctx, w, h);
      return drawn(ctx)[0];
    };
    const [, sky, x, y] = frame(1280, 720);
    assert.deepEqual([x, y, sky.width, sky.height], [-20, -20, 1320, 440]);
    const log = sky.getContext('2d').log;
    assert.deepEqual(log[0], ['createLinearGradient', 0, 20, 0, 420]);
    assert.deepEqual(log[1], ['fillRect', 0, 0, 1320, 440]);
    const g = sky.getContext('2d').fillStyle;
    assert.deepEqual(g.stops, [[0, r.theme.sky[0]], [1, r.theme.sky[1]]]);
    assert.equal(frame(1280, 720)[1], sky, 'the next frame copies the same picture');
    assert.deepEqual([frame(400, 224)[1].width, frame(400, 224)[1].height], [440, 192]);
    assert.equal(frame(1280, 720)[1], sky, 'a thumbnail does not push it out');
  });

  test('a thumbnail race (hideItems) draws scenery, gate and rivals but no coin or bottle', () => {
    const images = (hide) => {
      const r = raceAt(0, 100); // the first coin row lies at segments 110 to 130
      r.hideItems = hide;
      const ctx = newCtx(400, 225);
      r.render(ctx, 400, 225);
      return sources(ctx);
    };
    const shown = images(false);
    assert.ok(shown.includes(SHARED.coin), 'coins are drawn in a race');
    const hidden = images(true);
    assert.ok(!hidden.includes(SHARED.coin) && !hidden.includes(SHARED.nitro));
    assert.ok(hidden.length > 10, 'scenery is still drawn');
  });

  test('a coin taken in this lap is not drawn; the gate and rivals are', () => {
    const coinsDrawn = (taken) => {
      const r = raceAt(0, 100);
      assert.equal(r.lapIndex, 0);
      if (taken) for (const seg of r.segments) for (const sp of seg.sprites) if (sp.kind) sp.takenLap = r.lapIndex;
      const ctx = newCtx();
      r.render(ctx, 1280, 720);
      return sources(ctx).filter((img) => img === SHARED.coin).length;
    };
    assert.ok(coinsDrawn(false) > 0);
    assert.equal(coinsDrawn(true), 0);

    const start = raceAt(0, 0);
    assert.equal(start.lapIndex, -1);
    const c2 = newCtx();
    start.render(c2, 1280, 720);
    const imgs = sources(c2);
    // On the grid, before the line, the coins ahead are already on the road.
    assert.ok(imgs.includes(SHARED.coin), 'coins ahead of the grid are drawn');
    assert.ok(imgs.includes(SHARED.gate));
    for (const rv of start.rivals) assert.ok(imgs.includes(rv.img), `rival ${rv.name} drawn`);
  });

  test('the player car is drawn after its own segment and before nearer ones', () => {
    const r = raceAt(0, 10);
    const pSeg = r.segments[Math.floor((r.position + PLAYER_Z) / SEG_LEN)];
    // Put a marker image on the player's segment and on the one nearer the camera.
    const mine = { width: 10, height: 10 };
    const nearer = { width: 10, height: 10 };
    pSeg.sprites.push({ img: mine, w: 300, offset: 0.1, solid: 0 });
    r.segments[pSeg.index - 1].sprites.push({ img: nearer, w: 300, offset: 0.1, solid: 0 });
    const ctx = newCtx();
    r.render(ctx, 1280, 720);
    const order = sources(ctx);
    const iMine = order.indexOf(mine);
    const iCar = order.indexOf(r.carImg);
    const iNearer = order.indexOf(nearer);
    assert.ok(iMine >= 0 && iCar > iMine && iNearer > iCar, `order ${iMine} ${iCar} ${iNearer}`);
  });

  test('tail-light glows at night or while braking, none by day when coasting', () => {
    const glows = (level, braking) => {
      const r = raceAt(level, 100);
      r.braking = braking;
      const ctx = newCtx();
      viewOf(r).drawPlayer(ctx, 1280, 720, ahead(r, 4));
      return ctx.log.filter((c) => c[0] === 'createRadialGradient').map((c) => c.slice(1));
    };
    assert.equal(glows(0, false).length, 0);
    assert.equal(glows(0, true).length, 2);
    const night = glows(5, false);
    assert.equal(night.length, 2);
    // Centred on the tail lights: 0.31 of the drawn width either side, 0.45 of its height up.
    const dw = 330;
    const dh = (dw * 236) / 360;
    assert.deepEqual(night[0].map((v) => +v.toFixed(6)), [-0.31 * dw, -0.45 * dh, 2, -0.31 * dw, -0.45 * dh, 60].map((v) => +v.toFixed(6)));
  });

  test('a view makes its glows once and fills the same ones every frame after, until its size changes', () => {
    const r = raceAt(5, 100);
    const view = viewOf(r);
    const ctx = newCtx();
    const made = (kind) => ctx.log.filter((c) => c[0] === kind).length;
    /** The gradients the frames filled with, in order. */
    const fills = [];
    const fillRect = ctx.fillRect.bind(ctx);
    ctx.fillRect = (...a) => { if (typeof ctx.fillStyle === 'object') fills.push(ctx.fillStyle); fillRect(...a); };
    // Braking on and off through a night race: two glows each way, and one headlight cone.
    for (let f = 0; f < 600; f++) {
      r.braking = f % 100 < 30;
      view.drawPlayer(ctx, 1280, 720, ahead(r, 4));
      view.drawHeadlights(ctx, 1280, 720, 1);
    }
    assert.equal(made('createRadialGradient'), 4, 'the braking pair and the night pair');
    assert.equal(made('createLinearGradient'), 1, 'the headlight cone');
    assert.equal(new Set(fills).size, 4, 'only those are filled');
    assert.equal(fills.length, 1200, 'both tail lights on every frame');
    // A view drawn at another size makes them again, at that size.
    view.drawPlayer(ctx, 640, 360, ahead(r, 4));
    view.drawHeadlights(ctx, 640, 360, 0.5);
    assert.equal(made('createRadialGradient'), 6);
    assert.equal(made('createLinearGradient'), 2);
    assert.equal(ctx.log.filter((c) => c[0] === 'createRadialGradient').at(-1)[6], 30, 'the glow half as wide');
  });
});

describe('the car, pickups, rivals and speed lines', () => {
  /** Math.random handing out the given values in turn; returns the restore function. */
  const sequence = (values) => {
    const original = Math.random;
    let i = 0;
    Math.random = () => values[i++ % values.length];
    return () => {
      Math.random = original;
    };
  };

  test('drawPlayer: bounce, lean with steering and speed, stretch with the slope', () => {
    const W = 640; // k = 0.5
    const H = 360;
    const dw = 165;
    const dh = (dw * 236) / 360;
    // speed, steer, playerX, rise of the car's segment, then the expected bounce, lean and stretch
    const cases = [
      [6000, 1, 1.5, 100, 0.5 * 1.6 * 0.5 * 3 * 0.5, 0.035, 1.025],
      [2000, -1, 0.5, 400, 0.5 * 1.6 * (1 / 6) * 0.5, -0.035 / 3, 1.06],
      [6000, 0, -1.2, -400, 0.5 * 1.6 * 0.5 * 3 * 0.5, 0, 0.96],
      [100, 1, 0, -80, 0, 0.035 * (2 * 100) / 12000, 0.98],
    ];
    for (const [speed, steer, x, up, bounce, lean, stretch] of cases) {
      const r = raceAt(0, 100);
      Object.assign(r, { speed, steer, playerX: x });
      let draws = 0;
      const restore = sequence([0.75]);
      const counted = Math.random;
      Math.random = () => {
        draws++;
        return counted();
      };
      try {
        const pSeg = { p1: { world: { y: 50 } }, p2: { world: { y: 50 + up } } };
        const ctx = newCtx(W, H);
        viewOf(r).drawPlayer(ctx, W, H, /** @type {any} */ (pSeg));
        const log = ctx.log.filter((c) => ['translate', 'rotate', 'scale', 'drawImage'].includes(c[0]));
        const what = `speed ${speed}, steer ${steer}, x ${x}, rise ${up}`;
        assert.equal(draws, speed > 100 ? 1 : 0, `${what}: random numbers`);
        assert.equal(log[0][0], 'translate');
        assert.equal(log[0][1], 320);
        assertClose(log[0][2], 360 - 7 + bounce, 1e-9, `${what}: bottom`);
        assert.equal(log[1][0], 'rotate');
        assertClose(log[1][1], lean, 1e-12, `${what}: lean`);
        assert.equal(log[2][0], 'scale');
        assert.equal(log[2][1], 1);
        assertClose(log[2][2], stretch, 1e-12, `${what}: stretch`);
        assert.deepEqual([log[3][0], sourceOf(log[3][1]), ...log[3].slice(2)], ['drawImage', r.carImg, -dw / 2, -dh, dw, dh]);
      } finally {
        Math.random = counted;
        restore();
      }
    }
  });

  test('coins bob and spin with the clock, bottles only bob; rivals stand between their segment\'s edges', () => {
    const W = 640;
    const H = 360;
    const restoreClock = fixClock(1000); // t = 1 s
    try {
      const r = raceAt(0, 100);
      for (const s of r.segments) {
        s.sprites.length = 0;
        s.p1.world.y = 0;
        s.p2.world.y = 0;
      }
      const coin = { img: SHARED.coin, w: 260, offset: 0.62, solid: 0, center: true, kind: 'coin', lift: 120, takenLap: -1 };
      const bottle = { img: SHARED.nitro, w: 230, offset: -0.62, solid: 0, center: true, kind: 'nitro', lift: 60, takenLap: -1 };
      r.segments[110].sprites.push(coin);
      r.segments[113].sprites.push(bottle);
      // A rival a quarter into segment 120, three laps on: drawn on the loop all the same.
      const rival = r.rivals[2];
      rival.dist = 3 * r.L + 120 * SEG_LEN + 50;
      rival.offset = 0.5;
      const ctx = newCtx(W, H);
      r.render(ctx, W, H);
      const calls = drawn(ctx);
      const find = (img) => calls.filter((c) => sourceOf(c[1]) === img).map((c) => c.slice(6));

      const stands = (index, item, spin) => {
        const p = r.segments[index].p1.screen;
        const dw = item.w * spin * p.scale * (W / 2);
        const dh = (dw * item.img.height) / item.img.width;
        const x = p.x + p.scale * item.offset * ROAD_W * (W / 2);
        const y = p.y - item.lift * p.scale * (H / 2) * (1 + 0.15 * Math.sin(4 + index));
        return [x - dw / 2, y - dh, dw, dh];
      };
      // Sprites are drawn with their edges on whole pixels.
      const close = (got, [x, y, w, h], what) => {
        assert.equal(got.length, 1, `${what} drawn once`);
        const edges = [Math.round(x), Math.round(y), Math.round(x + w) - Math.round(x), Math.round(y + h) - Math.round(y)];
        assert.deepEqual(got[0], edges, what);
      };
      close(find(SHARED.coin), stands(110, coin, Math.max(0.15, Math.abs(Math.cos(3 + 0.4 * 110)))), 'coin');
      close(find(SHARED.nitro), stands(113, bottle, 1), 'bottle');

      const p1 = r.segments[120].p1.screen;
      const p2 = r.segments[120].p2.screen;
      const rs = p1.scale + (p2.scale - p1.scale) * 0.25;
      const rx = p1.x + (p2.x - p1.x) * 0.25 + rs * 0.5 * ROAD_W * (W / 2);
      const ry = p1.y + (p2.y - p1.y) * 0.25;
      const dw = CAR_W * rs * (W / 2);
      const dh = (dw * rival.img.height) / rival.img.width;
      close(find(rival.img), [rx - dw / 2, ry - dh, dw, dh], 'rival');
    } finally {
      restoreClock();
    }
  });

  test('sun and moon follow the sky layer\'s scroll with their glow; the night cone is added over the road', () => {
    const W = 640; // k = 0.5
    const H = 360;
    for (const [level, skyOff, radius] of [[0, 0, 23], [5, 0.5, 17]]) {
      const r = raceAt(level, 100);
      r.skyOff = skyOff;
      const ctx = stateCtx(W, H);
      r.render(ctx, W, H);
      const sx = 0.72 * W - skyOff * 0.5 * W;
      const sy = 0.42 * (H / 2);
      const glow = ctx.log.find((c) => c[0] === 'fillRect' && c.at(-1).fill.kind === 'radial');
      assert.deepEqual(glow.at(-1).fill.args, [sx, sy, 5, sx, sy, 80]);
      assert.deepEqual(glow.at(-1).fill.stops, [[0, 'rgba(255,255,230,0.75)'], [1, 'rgba(255,255,230,0)']]);
      assert.deepEqual(glow.slice(1, 5), [sx - 80, sy - 80, 160, 160]);
      const disc = ctx.log.find((c) => c[0] === 'arc');
      assert.deepEqual(disc.slice(1, 4), [sx, sy, radius]);

      const cones = ctx.log.filter((c) => c[0] === 'fill' && c.at(-1).op === 'lighter' && c.at(-1).fill.kind === 'linear');
      assert.equal(cones.length, level === 5 ? 1 : 0, 'a headlight cone only at night');
      if (level !== 5) continue;
      const g = cones[0].at(-1).fill;
      assert.deepEqual(g.args, [0, H, 0, 0.55 * H]);
      assert.deepEqual(g.stops, [[0, 'rgba(255,240,180,0.18)'], [1, 'rgba(255,240,180,0)']]);
      const at = ctx.log.indexOf(cones[0]);
      const corners = ctx.log.slice(at - 6, at).filter((c) => c[0] === 'moveTo' || c[0] === 'lineTo').map((c) => [c[1], c[2]]);
      assert.deepEqual(corners, [[W / 2 - 100, H], [W / 2 + 100, H], [W / 2 + 45, 0.55 * H], [W / 2 - 45, 0.55 * H]]);
    }
  });

  test('nitro speed lines: 14 strokes, angle, inner and outer radius from three numbers each', () => {
    const r = raceAt(0, 100);
    r.nitroOn = true; // standing still: no bounce, no shake, only the lines draw numbers
    const restore = sequence([0.25, 0.5, 0.75]);
    try {
      const ctx = stateCtx(640, 360); // k = 0.5
      r.render(ctx, 640, 360);
      const strokes = ctx.log.flatMap((c, i) => (c[0] === 'stroke' ? [i] : []));
      assert.equal(strokes.length, 14);
      for (const i of strokes) {
        const [move, line, stroke] = [ctx.log[i - 2], ctx.log[i - 1], ctx.log[i]];
        assert.equal(stroke.at(-1).stroke, 'rgba(255,255,255,0.5)');
        assert.equal(stroke.at(-1).lineWidth, 1.5);
        // a = pi / 2 straight down the picture; r1 = 360k = 180; r2 = r1 + 270k = 315.
        assert.equal(move[0], 'moveTo');
        assertClose(move[1], 320, 1e-9);
        assertClose(move[2], 180 + 0.6 * 180, 1e-9);
        assert.equal(line[0], 'lineTo');
        assertClose(line[1], 320, 1e-9);
        assertClose(line[2], 180 + 0.6 * 315, 1e-9);
      }
    } finally {
      restore();
    }
  });
});

describe('views of one race', () => {
  const up = { up: true, down: false, left: false, right: false, nitro: false };

  test('two views of one race each carry their own drawn camera and rivals', () => {
    const race = raceAt(0, 100);
    race.state = 'race';
    race.speed = 6000;
    race.rivals[0].dist = race.playerDist + 3000;
    race.rivals[0].speed = 5000;
    const ahead = new RaceView(race);
    const exact = new RaceView(race);
    for (let i = 0; i < 20; i++) {
      race.update(1 / 60, up);
      ahead.draw(newCtx(), 0, 0, 1280, 720, 0.9);
    }
    assert.ok(ahead.drawn.pdist > race.pdist, 'the fixture draws the camera on past the step');
    assert.ok(ahead.drawnRivals[0].dist > race.rivals[0].dist, 'and the rival');
    // The other view, drawn at the step itself, is not held at where the first one drew.
    exact.draw(newCtx(), 0, 0, 1280, 720, 0);
    assert.equal(exact.drawn.pdist, race.pdist);
    assert.equal(exact.drawnRivals[0].dist, race.rivals[0].dist);
    assert.ok(ahead.drawn.pdist > race.pdist, 'the first view keeps its own');
  });

  test('drawn into a rectangle of a larger surface: the calls of a surface that size, clipped to it and moved to its corner', () => {
    const restore = [fixMathRandom(0.3), fixClock(5000)];
    try {
      for (const shake of [0, 0.4]) {
        const race = raceAt(3, 100); // snow, scenery, rivals on the grid
        race.shake = shake;
        const whole = newCtx(640, 360);
        new RaceView(race).draw(whole, 0, 0, 640, 360);
        const corner = newCtx(1280, 720);
        new RaceView(race).draw(corner, 640, 360, 640, 360);
        const d = (0.3 - 0.5) * 16 * shake * 0.5;
        const moved = shake ? ['translate', 640 + d, 360 + d] : ['translate', 640, 360];
        assert.deepEqual(corner.log.slice(0, 5), [['save'], ['beginPath'], ['rect', 640, 360, 640, 360], ['clip'], moved], `shake ${shake}`);
        const rest = whole.log.slice(shake ? 2 : 1);
        assert.deepEqual(corner.log.slice(5), rest, `shake ${shake}: the same picture`);
        assert.equal(whole.log.filter((c) => c[0] === 'clip').length, 0, 'a view filling the surface is not clipped');
      }
    } finally {
      for (const r of restore.reverse()) r();
    }
  });

  test('a view follows its own car: camera, lateral place and picture from the car, the road from the race', () => {
    const race = raceAt(0, 100);
    const at = 300 * SEG_LEN;
    const fields = { pdist: at, position: at, playerX: 0.5, skyOff: 0, farOff: 0, nearOff: 0, steer: 0, lean: 0 };
    const car = {
      ...fields, speed: 0, speedPct: 0, braking: false, nitroOn: false, shake: 0, jolted: false,
      before: { ...fields }, carImg: SHARED.playerCars[2], particles: [], snow: [],
    };
    const view = new RaceView(race, car);
    const ctx = newCtx();
    view.draw(ctx, 0, 0, 1280, 720);
    assert.deepEqual([view.drawn.pdist, view.drawn.position, view.drawn.playerX], [at, at, 0.5]);
    // The road is projected from that car's camera, ROAD_W to the left of it for half a road.
    const s = race.segments[300];
    assert.deepEqual([s.fog, s.p1.camera.z, s.p1.camera.x], [1, 0, -0.5 * ROAD_W]);
    const imgs = sources(ctx);
    assert.ok(imgs.includes(SHARED.playerCars[2]) && !imgs.includes(race.carImg), 'the followed car is the one drawn');
  });
});

describe('fog mixing', () => {
  test('a colour mixed with the fog: none at level 0, all of it at 255, rounded between', () => {
    const cases = [
      ['#7fd04c', '#d4f0ff', 0, '#7fd04c'],
      ['#7fd04c', '#d4f0ff', 255, '#d4f0ff'],
      ['#000000', '#ffffff', 102, '#666666'],
      ['#ff0000', '#0000ff', 128, '#7f0080'],
      ['#ee4a3f', '#2a2050', 1, '#ed4a3f'],
    ];
    for (const [colour, fog, level, want] of cases) assert.equal(fogged(colour, fog, level), want, `${colour} ${fog} ${level}`);
    // Asked again, the very same string comes back: nothing is made per frame.
    assert.equal(fogged('#000000', '#ffffff', 102), fogged('#000000', '#ffffff', 102));
  });
});
