// The painters, checked through the calls they make on a recording fake canvas.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { FakeContext2D } from '../fixtures/fake-canvas.js';
import { Art } from '../../web/js/art.js';

// Every fill and stroke is also recorded with the style that was current at that moment,
// because the recorded calls alone do not say which colour a shape got.
const PAINT_OPS = ['fill', 'stroke', 'fillRect', 'strokeRect', 'fillText', 'strokeText'];
for (const op of PAINT_OPS) {
  const orig = FakeContext2D.prototype[op];
  FakeContext2D.prototype[op] = function (...args) {
    (this.paints ??= []).push({
      op,
      args,
      fill: this.fillStyle,
      stroke: this.strokeStyle,
      width: this.lineWidth,
      alpha: this.globalAlpha,
      font: this.font,
      join: this.lineJoin,
      blur: this.shadowBlur,
      shadow: this.shadowColor,
    });
    return orig.apply(this, args);
  };
}

/** The recording context of an image painted by the art module. */
const ctxOf = (img) => img.getContext('2d');
const calls = (img, name) => ctxOf(img).log.filter((c) => c[0] === name);

// The game's seeded generator, written independently of the module (BigInt arithmetic).
function reference(seed) {
  let s = BigInt(seed >>> 0);
  return () => {
    s = (s * 1664525n + 1013904223n) % 4294967296n;
    return Number(s) / 4294967296;
  };
}

/** A structural fingerprint of a painting: every call and every styled paint. */
function fingerprint(img) {
  const c = ctxOf(img);
  const style = (s) => (typeof s === 'string' ? s : { kind: s.kind, args: s.args, stops: s.stops });
  return JSON.stringify({
    size: [img.width, img.height],
    log: c.log,
    paints: (c.paints ?? []).map((p) => ({ ...p, fill: style(p.fill), stroke: style(p.stroke) })),
  });
}

describe('colour and path helpers', () => {
  test('shade lightens and darkens toward white and black, rounding halves up', () => {
    const cases = [
      ['#e8322a', 0.35, 'rgb(240,122,117)'],
      ['#e8322a', -0.45, 'rgb(128,28,23)'],
      ['#000000', 0.5, 'rgb(128,128,128)'],
      ['#e8322a', 0, 'rgb(232,50,42)'],
      ['#ffffff', -1, 'rgb(0,0,0)'],
      ['#3a3f6b', 0.15, 'rgb(88,92,129)'],
      // The first player car's spoiler struts: 50 x 0.45 = 22.5 exactly, which goes up.
      ['#e8322a', -0.55, 'rgb(104,23,19)'],
    ];
    for (const [c, p, want] of cases) assert.equal(Art.shade(c, p), want, `shade(${c}, ${p})`);
  });

  test('shade rounds the exact decimal tone of every channel, halves upward', () => {
    // Every tone the painters ask for, against integer arithmetic in thousandths.
    const tones = [0.35, 0.3, 0.2, 0.15, 0.5, -0.2, -0.25, -0.3, -0.35, -0.4, -0.45, -0.5, -0.55, -0.6];
    const wrong = [];
    for (const p of tones) {
      const k = Math.round(Math.abs(p) * 1000);
      const t = p >= 0 ? 255 : 0;
      for (let v = 0; v < 256; v++) {
        const want = Math.floor((1000 * v + (t - v) * k + 500) / 1000);
        const h = v.toString(16).padStart(2, '0');
        const got = Art.shade(`#${h}${h}${h}`, p);
        if (got !== `rgb(${want},${want},${want})`) wrong.push(`${p} of ${v}: ${got}, want ${want}`);
      }
    }
    assert.deepEqual(wrong, []);
  });

  test('rr clamps the radius to half the shorter side and turns four corners clockwise', () => {
    const ctx = new FakeContext2D(null);
    Art.rr(ctx, 0, 0, 20, 10, 8);
    assert.deepEqual(ctx.log, [
      ['beginPath'],
      ['moveTo', 5, 0],
      ['arcTo', 20, 0, 20, 10, 5],
      ['arcTo', 20, 10, 0, 10, 5],
      ['arcTo', 0, 10, 0, 0, 5],
      ['arcTo', 0, 0, 20, 0, 5],
      ['closePath'],
    ]);
    const big = new FakeContext2D(null);
    Art.rr(big, 10, 20, 100, 60, 12);
    assert.deepEqual(big.log[1], ['moveTo', 22, 20]);
    assert.equal(big.log[2][5], 12);
  });

  test('blob draws its rim first, then a ball lit from the upper left', () => {
    const ctx = new FakeContext2D(null);
    Art.blob(ctx, 100, 50, 20, '#e8322a');
    const arcs = ctx.log.filter((c) => c[0] === 'arc');
    assert.deepEqual(arcs.map((a) => a[3]), [24, 20]);
    assert.deepEqual(ctx.log.find((c) => c[0] === 'createRadialGradient'), ['createRadialGradient', 93, 42, 2, 100, 50, 20]);
    const g = ctx.paints[1].fill;
    assert.deepEqual(g.stops, [[0, 'rgb(240,122,117)'], [0.6, '#e8322a'], [1, 'rgb(162,35,29)']]);
    assert.equal(ctx.paints[0].fill, 'rgba(30,25,40,0.75)');

    const bare = new FakeContext2D(null);
    Art.blob(bare, 100, 50, 20, '#e8322a', false);
    assert.equal(bare.log.filter((c) => c[0] === 'arc').length, 1);
  });

  test('wave sums whole-period sines, so a layer outline meets itself across the seam', () => {
    const parts = [[70, 3, 0.3], [40, 7, 1.7]];
    assert.ok(Math.abs(Art.wave(0, 2048, parts) - (70 * Math.sin(0.3) + 40 * Math.sin(1.7))) < 1e-9);
    assert.ok(Math.abs(Art.wave(512, 2048, [[10, 1, 0]]) - 10) < 1e-9);
    assert.ok(Math.abs(Art.wave(2048, 2048, parts) - Art.wave(0, 2048, parts)) < 1e-9);
  });
});

describe('painters make images of their fixed sizes', () => {
  const cases = [
    ['car', () => Art.car('#e8322a'), 360, 236],
    ['coin', () => Art.coin(), 128, 128],
    ['nitro', () => Art.nitro(), 110, 180],
    ['gate', () => Art.gate(), 1200, 440],
    ['chevron', () => Art.chevron(1), 200, 260],
    ['billboard', () => Art.billboard('ZOOM!', '#ff9f1a', '#d9541a', '#fff'), 460, 320],
    ['tree', () => Art.tree(['#4bb04f']), 300, 420],
    ['pine', () => Art.pine(true, 1), 260, 440],
    ['palm', () => Art.palm(), 360, 500],
    ['cactus', () => Art.cactus(), 220, 380],
    ['bush', () => Art.bush(['#3fa040']), 260, 150],
    ['rock', () => Art.rock('#a8a39b'), 260, 180],
    ['house', () => Art.house('#fff1d6', '#e8483f'), 380, 320],
    ['lamp', () => Art.lamp(), 220, 560],
    ['snowman', () => Art.snowman(), 220, 300],
    ['umbrella', () => Art.umbrella('#ff4f6a', '#2ec5e8'), 300, 320],
    ['cloudsLayer', () => Art.cloudsLayer('#ffffff', false), 2048, 300],
    ['farLayer', () => Art.farLayer('hills', '#8cb9e0', '#a9d0ec'), 2048, 300],
    ['nearLayer', () => Art.nearLayer('#5cbf4a', '#3e9a35', null, '#7fd04c'), 2048, 200],
  ];
  for (const [name, paint, w, h] of cases) {
    test(`${name} is ${w} x ${h} and paints the same calls twice`, () => {
      const a = paint();
      assert.deepEqual([a.width, a.height], [w, h]);
      assert.ok(ctxOf(a).log.length > 0, 'something was painted');
      assert.equal(fingerprint(paint()), fingerprint(a));
    });
  }
});

describe('road objects', () => {
  test('a car without options has no stripes and the plate "GO 123"', () => {
    const plain = Art.car('#e8322a');
    const text = ctxOf(plain).paints.filter((p) => p.op === 'fillText');
    assert.deepEqual(text.map((p) => [p.args, p.fill, p.font]), [[['GO 123', 180, 151], '#2b2b44', 'bold 18px sans-serif']]);
    assert.equal(ctxOf(plain).lineJoin, 'round');

    const striped = Art.car('#2a7de8', { stripe: '#ffd23f', plate: 'KELVO 2' });
    const stripes = ctxOf(striped).paints.filter((p) => p.op === 'fillRect' && p.fill === '#ffd23f');
    assert.deepEqual(stripes.map((p) => p.args), [[150, 94, 18, 74], [192, 94, 18, 74], [160, 24, 14, 14], [186, 24, 14, 14]]);
    assert.equal(ctxOf(striped).paints.find((p) => p.op === 'fillText').args[0], 'KELVO 2');
    // Without a stripe no rectangle is filled where the stripes would be.
    assert.ok(!ctxOf(plain).paints.some((p) => p.op === 'fillRect' && p.args[0] === 150));
  });

  test('the car body is shaded from its colour, lit on top and dark below', () => {
    const body = ctxOf(Art.car('#e8322a')).paints.find((p) => p.op === 'fill' && p.fill.args?.[1] === 92);
    assert.deepEqual(body.fill.args, [0, 92, 0, 196]);
    assert.deepEqual(body.fill.stops, [[0, 'rgb(240,122,117)'], [0.35, '#e8322a'], [1, 'rgb(128,28,23)']]);
  });

  test('the coin star has its first point straight up and alternates radii 30 and 13', () => {
    const log = ctxOf(Art.coin()).log;
    const start = log.findIndex((c) => c[0] === 'moveTo');
    const corners = log.slice(start, start + 10).map((c) => [c[1], c[2]]);
    assert.deepEqual(corners[0].map(Math.round), [64, 34]);
    corners.forEach(([x, y], i) => {
      const r = Math.hypot(x - 64, y - 64);
      assert.ok(Math.abs(r - (i % 2 ? 13 : 30)) < 1e-9, `corner ${i} radius ${r}`);
    });
  });

  test('the gate banner is chequered with the top-left square dark', () => {
    const dark = ctxOf(Art.gate()).paints.filter((p) => p.op === 'fillRect' && p.fill === '#1d1d26');
    assert.equal(dark.length, 80);
    assert.deepEqual(dark[0].args, [0, 30, 30, 30]);
    assert.ok(!dark.some((p) => p.args[0] === 30 && p.args[1] === 30));
    assert.ok(dark.some((p) => p.args[0] === 30 && p.args[1] === 60));
    const text = ctxOf(Art.gate()).paints.filter((p) => p.op.endsWith('Text'));
    assert.deepEqual(text.map((p) => [p.op, p.args, p.op === 'fillText' ? p.fill : p.stroke]), [
      ['strokeText', ['FINISH', 600, 94], '#7a2e00'],
      ['fillText', ['FINISH', 600, 90], '#fff'],
    ]);
  });

  test('chevron arrows sit at 62 and 122 pointing right, mirrored about x 100 for the left sign', () => {
    const frames = (dir) => {
      const log = ctxOf(Art.chevron(dir)).log;
      return log.filter((c) => c[0] === 'translate' || c[0] === 'scale').map((c) => c.slice(1));
    };
    assert.deepEqual(frames(1), [[62, 75], [1, 1], [122, 75], [1, 1]]);
    assert.deepEqual(frames(-1), [[138, 75], [-1, 1], [78, 75], [-1, 1]]);
  });

  test('billboard text is outlined below and filled above in the text colour', () => {
    const p = ctxOf(Art.billboard('RACE ON!', '#2a7de8', '#1a3fa8', '#ffe23f')).paints;
    const text = p.filter((x) => x.op.endsWith('Text'));
    assert.deepEqual(text.map((x) => [x.op, x.args]), [['strokeText', ['RACE ON!', 230, 110]], ['fillText', ['RACE ON!', 230, 106]]]);
    assert.equal(text[1].fill, '#ffe23f');
    assert.equal(text[1].font, '64px LilitaOne, Impact, sans-serif');
    const panel = p.find((x) => x.op === 'fill' && x.fill.args?.[1] === 30);
    assert.deepEqual(panel.fill.stops, [[0, '#2a7de8'], [1, '#1a3fa8']]);
  });
});

describe('scenery', () => {
  /** Indexes (from 1) into cols of the crown balls, in drawing order. */
  const ballColours = (img, cols) =>
    ctxOf(img)
      .paints.filter((p) => p.op === 'fill' && p.fill.kind === 'radial')
      .map((p) => cols.indexOf(p.fill.stops[1][1]) + 1);

  test('tree crowns take their ball colours from the seed', () => {
    const cols = ['#4bb04f', '#3fa34d', '#62c45a'];
    assert.deepEqual(ballColours(Art.tree(cols, 1), cols), [1, 2, 2, 3, 1, 2]);
    assert.deepEqual(ballColours(Art.tree(cols, 2), cols), [1, 2, 1, 3, 3, 1]);
    assert.deepEqual(ballColours(Art.tree(cols), cols), [1, 2, 2, 3, 1, 2], 'seed 1 when not given');
  });

  test('tree rims are all drawn before the first ball', () => {
    const p = ctxOf(Art.tree(['#4bb04f'], 1)).paints.filter((x) => x.op === 'fill');
    const firstBall = p.findIndex((x) => x.fill.kind === 'radial');
    const rims = p.slice(0, firstBall).filter((x) => x.fill === 'rgba(30,25,40,0.75)');
    assert.equal(rims.length, 6);
  });

  test('palm bend comes from the first draw of its seed', () => {
    for (const [seed, bend] of [[1, 37.09], [2, 37.11]]) {
      const rings = calls(Art.palm(seed), 'ellipse').slice(1); // after the shadow
      assert.equal(rings.length, 19);
      const top = rings[18];
      assert.ok(Math.abs(top[1] - 160 - bend) < 0.006, `seed ${seed}: bend ${top[1] - 160}`);
      assert.equal(top[2], 486 - 340);
      assert.equal(rings[0][1], 160);
    }
  });

  test('night buildings: seeded heights, colour and nine window rows', () => {
    for (const [seed, h] of [[1, 592], [2, 614], [3, 637]]) {
      const img = Art.building(seed, true);
      assert.equal(img.height, h);
      const body = ctxOf(img).paints.find((p) => p.op === 'fill');
      assert.deepEqual(body.fill.stops, [[0, Art.shade('#3a3f6b', 0.15)], [1, Art.shade('#3a3f6b', -0.3)]]);
      const rows = new Set(calls(img, 'moveTo').filter((c) => c[1] === 38).map((c) => c[2]));
      assert.equal(rows.size, 9, `seed ${seed}`);
      const neon = ctxOf(img).paints.find((p) => p.op === 'strokeRect');
      assert.deepEqual(neon.args, [14, 24, 352, h - 28]);
      assert.equal(ctxOf(img).shadowBlur, 0, 'the neon glow is switched off again');
    }
  });

  test('day buildings have blue windows with glints and draw only colour and height', () => {
    const img = Art.building(1, false);
    const p = ctxOf(img).paints;
    const windows = p.filter((x) => x.op === 'fill' && x.fill === '#6fa7d6');
    const glints = p.filter((x) => x.op === 'fillRect' && x.fill === 'rgba(255,255,255,0.4)');
    assert.equal(glints.length, windows.length);
    assert.equal(windows.length % 5, 0);
    const r = reference(1);
    const col = ['#c9b8a6', '#9fb6c9', '#d8a48f', '#b0b8c0'][Math.floor(4 * r())];
    assert.equal(img.height, 500 + Math.floor(250 * r()));
    assert.equal(p.find((x) => x.op === 'fill').fill.stops[0][1], Art.shade(col, 0.15));
  });

  test('a bush without flowers draws only its shadow, rims and balls, coloured in turn', () => {
    const cols = ['#3fa040', '#4fb84a'];
    const fills = ctxOf(Art.bush(cols)).paints.filter((p) => p.op === 'fill');
    assert.equal(fills.length, 1 + 5 + 5);
    assert.deepEqual(fills.slice(6).map((p) => p.fill.stops[1][1]), ['#3fa040', '#4fb84a', '#3fa040', '#4fb84a', '#3fa040']);
  });

  test('flowering bushes put their fourteen flowers at the same seeded places', () => {
    const hearts = (img) => calls(img, 'arc').filter((c) => c[3] === 3).map((c) => [c[1], c[2]]);
    const a = hearts(Art.bush(['#4fb84a'], ['#ff5fa2', '#ffffff', '#ffd23f']));
    const b = hearts(Art.bush(['#56c24a', '#3fa040'], ['#123456']));
    const r = reference(7);
    const want = Array.from({ length: 14 }, () => [40 + 180 * r(), 50 + 80 * r()]);
    assert.deepEqual(a, want);
    assert.deepEqual(b, want);
    const petals = ctxOf(Art.bush(['#4fb84a'], ['#ff5fa2', '#ffffff', '#ffd23f'])).paints.filter(
      (p) => p.op === 'fill' && p.fill !== '#ffe14d' && typeof p.fill === 'string' && p.fill.startsWith('#f')
    );
    // Flower i takes colour i mod 3: five petals each, 14 flowers.
    assert.deepEqual(petals.filter((_, j) => j % 5 === 0).map((p) => p.fill).slice(0, 4), ['#ff5fa2', '#ffffff', '#ffd23f', '#ff5fa2']);
  });

  test('pine with and without snow differ only by white caps and rims', () => {
    const strip = (img) => ctxOf(img).paints.filter((p) => p.fill !== '#ffffff' || p.op !== 'fill').map((p) => JSON.stringify([p.op, p.args, p.width]));
    const snowy = Art.pine(true, 1);
    const bare = Art.pine(false, 2);
    assert.deepEqual(strip(snowy), strip(bare));
    assert.equal(ctxOf(snowy).paints.filter((p) => p.fill === '#ffffff' && p.op === 'fill').length, 8);
  });

  test('house strokes go back to width 5 after the window crosses', () => {
    const p = ctxOf(Art.house('#fff1d6', '#e8483f')).paints.filter((x) => x.op === 'stroke');
    assert.deepEqual(p.map((x) => x.width), [5, 5, 5, 5, 5, 3, 5, 3, 5]);
    assert.ok(p.every((x) => x.stroke === 'rgba(30,25,40,0.75)'));
  });
});

describe('outlines: every stroke in its colour, width and join', () => {
  const O = 'rgba(30,25,40,0.75)';
  const times = (n, entry) => Array.from({ length: n }, () => entry);
  // Each stroked shape of a painter in drawing order, as [colour, width]; a shape whose colour or
  // width is not named keeps the one last set, also from an earlier shape.
  const cases = [
    ['car', () => Art.car('#e8322a', { stripe: '#ffffff', plate: 'KELVO 1' }), 'round', [
      ['#333', 3], ['#333', 3], [O, 5], [O, 5], [O, 3], [O, 4], [O, 4], [O, 4], [O, 3], [O, 3],
    ]],
    ['coin', () => Art.coin(), 'miter', [['#d98a00', 6], ['#c47a00', 3]]],
    ['nitro', () => Art.nitro(), 'miter', [[O, 5], [O, 5], [O, 3]]],
    ['gate', () => Art.gate(), 'miter', [[O, 6], [O, 6], [O, 6], [O, 6], ['#7a2e00', 12], ['#ffd23f', 12]]],
    ['chevron', () => Art.chevron(-1), 'miter', [['#1a1a1a', 8]]],
    ['billboard', () => Art.billboard('ZOOM!', '#ff9f1a', '#d9541a', '#fff'), 'miter', [
      [O, 4], [O, 4], [O, 6], ['rgba(0,0,0,0.45)', 10],
    ]],
    ['tree', () => Art.tree(['#4bb04f'], 3), 'miter', [[O, 4]]],
    ['pine', () => Art.pine(true), 'miter', times(5, [O, 4])],
    ['palm', () => Art.palm(1), 'miter', times(19 + 8, [O, 3])],
    ['cactus', () => Art.cactus(), 'miter', times(5, [[O, 4], ['rgba(0,60,0,0.35)', 2]]).flat()],
    ['bush', () => Art.bush(['#4fb84a'], ['#ff5fa2']), 'miter', []],
    ['rock', () => Art.rock('#a8a39b'), 'round', [[O, 5]]],
    ['house', () => Art.house('#fff1d6', '#e8483f'), 'round', [
      [O, 5], [O, 5], [O, 5], [O, 5], [O, 5], [O, 3], [O, 5], [O, 3], [O, 5],
    ]],
    ['lamp', () => Art.lamp(), 'miter', [['#3b3f55', 10]]],
    ['day building', () => Art.building(4, false), 'miter', [[O, 5]]],
    ['snowman', () => Art.snowman(), 'miter', []],
    ['umbrella', () => Art.umbrella('#ffb21a', '#7cd84a'), 'miter', [[O, 4]]],
    ['far hills', () => Art.farLayer('hills', '#8cb9e0', '#a9d0ec', 'snowcaps'), 'miter', []],
    ['near layer', () => Art.nearLayer('#5cbf4a', '#3e9a35', ['#2f8a3a'], '#7fd04c'), 'miter', []],
  ];
  for (const [name, paint, join, want] of cases) {
    test(`${name}`, () => {
      const strokes = ctxOf(paint()).paints.filter((p) => p.op.startsWith('stroke'));
      assert.deepEqual(strokes.map((p) => [p.stroke, p.width]), want);
      assert.ok(strokes.every((p) => p.join === join && p.blur === 0), `${join} joins, no glow`);
    });
  }

  test('a night building glows in its neon colour only around its trim', () => {
    const r = reference(2);
    const rows = 9;
    // Colour, height, then one draw per window and a second per lit one, then the neon pick.
    r();
    r();
    for (let i = 0; i < rows * 5; i++) if (r() < 0.55) r();
    const neon = ['#ff3fd0', '#24e3ff', '#7dff6a'][Math.floor(3 * r())];
    const p = ctxOf(Art.building(2, true)).paints;
    const strokes = p.filter((x) => x.op.startsWith('stroke'));
    assert.deepEqual(strokes.map((x) => [x.op, x.stroke, x.width, x.blur, x.shadow]), [
      ['stroke', O, 5, 0, 'rgba(0, 0, 0, 0)'],
      ['strokeRect', neon, 6, 16, neon],
    ]);
    assert.ok(p.slice(0, -1).every((x) => x.blur === 0), 'only the trim glows');
  });
});

describe('background layers', () => {
  const polyYs = (img) => calls(img, 'lineTo').map((c) => c[2]);

  test('mesa terraces stand on five levels 34 pixels apart', () => {
    const ys = new Set(polyYs(Art.farLayer('mesa', '#d9774a', '#b9573a')));
    ys.delete(300);
    assert.deepEqual([...ys].sort((a, b) => a - b), [112, 146, 180, 214, 248]);
  });

  test('outline layers are sampled every 4 pixels from 0 to 2048 and join at the seam', () => {
    const log = calls(Art.farLayer('hills', '#8cb9e0', '#a9d0ec'), 'lineTo');
    assert.equal(log.length, 513 + 1);
    assert.equal(log[512][1], 2048);
    assert.ok(Math.abs(log[0][2] - log[512][2]) < 1e-9);
    const peaks = polyYs(Art.farLayer('peaks', '#8fa9d8', '#c8d8f0'));
    assert.ok(Math.min(...peaks) < 0, 'the highest ridges pass above the top edge');
  });

  test('snowcaps follow the peaks ridge, never below y 175, clipped to the outline', () => {
    const img = Art.farLayer('peaks', '#8fa9d8', '#c8d8f0', 'snowcaps');
    const log = ctxOf(img).log;
    const clipAt = log.findIndex((c) => c[0] === 'clip');
    assert.ok(clipAt > 0);
    const snow = log.slice(clipAt).filter((c) => c[0] === 'lineTo').slice(0, 513);
    const peaks = polyYs(Art.farLayer('peaks', '#8fa9d8', '#c8d8f0'));
    snow.forEach((c, i) => {
      const want = Math.min(peaks[i] + 40 + 12 * Math.sin(0.07 * c[1]), 175);
      assert.ok(Math.abs(c[2] - want) < 1e-9);
    });
    assert.ok(snow.some((c) => c[2] === 175));
  });

  test('day clouds: nine clouds of seven puffs, all inside the layer', () => {
    const img = Art.cloudsLayer('#ffffff', false);
    const arcs = calls(img, 'arc');
    assert.equal(arcs.length, 9 * 15);
    for (const [, x, , r] of arcs) assert.ok(x - r >= 34 - 1e-9 && x + r <= 2019 + 1e-9, `puff at ${x} r ${r}`);
    const body = ctxOf(img).paints.filter((p) => p.fill === '#ffffff');
    assert.equal(body.length, 9 * 7);
  });

  test('night sky: 220 stars in white at seeded opacities', () => {
    const p = ctxOf(Art.cloudsLayer('#ffffff', true)).paints;
    assert.equal(p.length, 220);
    const r = reference(3);
    const a0 = 0.3 + 0.7 * r();
    assert.equal(p[0].alpha, a0);
    assert.ok(p.every((x) => x.fill === '#ffffff' && x.alpha >= 0.3 && x.alpha < 1));
    assert.equal(ctxOf(Art.cloudsLayer('#ffffff', true)).globalAlpha, 1);
  });

  test('near layer: bushes only with dot colours, ground strip in the ground colour', () => {
    const bare = Art.nearLayer('#f6dd9a', '#e9c879', null, '#f5d98d');
    assert.equal(calls(bare, 'arc').length, 0);
    const last = ctxOf(bare).paints.at(-1);
    assert.deepEqual([last.op, last.args, last.fill], ['fillRect', [0, 170, 2048, 30], '#f5d98d']);
    const dotted = Art.nearLayer('#5cbf4a', '#3e9a35', ['#2f8a3a', '#3fa34d', '#4bb04f'], '#7fd04c');
    const dots = calls(dotted, 'arc');
    assert.equal(dots.length, 120);
    const crest = polyYs(dotted);
    for (const [, x, y] of dots) {
      const top = crest[Math.floor(x / 4)];
      assert.ok(y >= top + 6 && y < top + 36, 'bushes sit just below the crest');
    }
  });

  test('sea: two islands, water, 80 glints; city: front blocks get lit windows', () => {
    const sea = ctxOf(Art.farLayer('sea', '#2ec5e8', '#1192c8')).paints;
    assert.equal(sea.filter((p) => p.fill === '#7ec98f').length, 2);
    assert.equal(sea.filter((p) => p.fill === 'rgba(255,255,255,0.7)').length, 80);
    const city = ctxOf(Art.farLayer('city', '#1d1f4a', '#2b2d63')).paints;
    const back = city.filter((p) => p.fill === '#1d1f4a');
    const front = city.filter((p) => p.fill === '#2b2d63');
    assert.equal(back[0].args[0], 0);
    assert.ok(back.at(-1).args[0] < 2048 && back.at(-1).args[0] + back.at(-1).args[2] >= 2048);
    assert.ok(front.length > 10);
    assert.ok(city.some((p) => p.fill === '#ffe08a') && city.some((p) => p.fill === '#ff9ef0'));
    // Front blocks are separated by 4-pixel gaps.
    assert.ok(Math.abs(front[1].args[0] - (front[0].args[0] + front[0].args[2] + 4)) < 1e-9);
  });
});
