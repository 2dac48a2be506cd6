// The road renderer in real Chromium: colours where they belong on every theme, thumbnails
// without pickups, a paused race that stands still, and frames that never paint. The frames
// are saved under test-results/render/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'render');

let harness;
let page;

before(async () => {
  harness = await openArtHarness(ROOT);
  page = harness.page;
  assert.equal(harness.fontsReady, true);
  // The game's modules, beside the harness's seedRandom and png.
  await page.evaluate(async () => {
    window.engine = await import('/web/js/engine.js');
    window.levels = await import('/web/js/levels.js');
  });
  await fs.mkdir(OUT_DIR, { recursive: true });
});

after(async () => {
  await harness?.close();
});

const save = (name, b64) => fs.writeFile(path.join(OUT_DIR, name), Buffer.from(b64, 'base64'));
const hexRGB = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

function near(got, want, tol, what) {
  const off = want.some((v, i) => Math.abs(got[i] - v) > tol);
  assert.ok(!off, `${what}: got rgb(${got.slice(0, 3)}) want rgb(${want.map(Math.round)})`);
}

describe('race frames in Chromium', () => {
  test('each theme: sky, sun or moon, verge, rumble and road colours where they belong', async () => {
    // Bare road: no scenery, pickups or rivals, and empty background layers, so that every
    // sampled point shows only the sky or the road surface. Camera on the start straight.
    const frames = await page.evaluate(async () => {
      const { Race } = window.engine;
      const out = [];
      for (let i = 0; i < 6; i++) {
        Math.random = () => 0.5;
        const r = new Race(i, 0);
        for (const s of r.segments) s.sprites = [];
        r.rivals = [];
        const empty = new OffscreenCanvas(2048, 300);
        r.theme = { ...r.theme, cloudImg: empty, farImg: empty, nearImg: empty };
        const c = new OffscreenCanvas(1280, 720);
        const ctx = c.getContext('2d');
        r.render(ctx, 1280, 720);
        const at = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data);
        out.push({
          theme: r.theme,
          px: {
            sky100: at(100, 100), sky300: at(100, 300), disc: at(921, 151), crater: at(911, 145),
            verge0: at(60, 480), rumble0: at(178, 480), road0: at(400, 480),
            verge1: at(20, 500), rumble1: at(100, 500), road1: at(300, 500),
          },
          png: await window.png(c),
        });
      }
      return out;
    });
    for (const [i, { theme, px, png }] of frames.entries()) {
      await save(`bare-road-${i}.png`, png);
      const sky = theme.sky.map(hexRGB);
      near(px.sky100, mix(sky[0], sky[1], 100 / 400), 3, `${i} sky at y 100`);
      near(px.sky300, mix(sky[0], sky[1], 300 / 400), 3, `${i} sky at y 300`);
      near(px.disc, hexRGB(theme.moon || theme.sun), 2, `${i} ${theme.moon ? 'moon' : 'sun'} disc`);
      if (theme.moon) near(px.crater, mix(hexRGB(theme.moon), [180, 170, 140], 0.35), 3, `${i} crater`);
      // Rows 480 and 500 lie on a light (segment 12) and a dark (segment 10) stripe.
      near(px.verge0, hexRGB(theme.grass[0]), 3, `${i} light verge`);
      near(px.rumble0, hexRGB(theme.rumble[0]), 3, `${i} light rumble`);
      near(px.road0, hexRGB(theme.road[0]), 3, `${i} light road`);
      near(px.verge1, hexRGB(theme.grass[1]), 3, `${i} dark verge`);
      near(px.rumble1, hexRGB(theme.rumble[1]), 3, `${i} dark rumble`);
      near(px.road1, hexRGB(theme.road[1]), 3, `${i} dark road`);
    }
  });

  test('a 400 x 225 thumbnail with hideItems draws no coin or bottle, a race frame does', async () => {
    const { shown, hidden, png } = await page.evaluate(async () => {
      const { Race, SEG_LEN } = window.engine;
      const { shared } = window.levels;
      const { sourceOf } = await import('/web/js/art.js');
      const pickups = [shared().coin, shared().nitro];
      const draw = async (hide) => {
        window.seedRandom(3);
        const r = new Race(0, 0);
        r.position = r.pdist = 100 * SEG_LEN; // the first coin row (110 to 130) ahead
        r.hideItems = hide;
        const c = new OffscreenCanvas(400, 225);
        const ctx = c.getContext('2d');
        let items = 0;
        let images = 0;
        const orig = ctx.drawImage;
        ctx.drawImage = function (img, ...rest) {
          images++;
          if (pickups.includes(sourceOf(img))) items++;
          return orig.call(this, img, ...rest);
        };
        r.render(ctx, 400, 225);
        return { items, images, png: await window.png(c) };
      };
      const shown = await draw(false);
      const hidden = await draw(true);
      return { shown, hidden, png: hidden.png };
    });
    await save('thumbnail-hide-items.png', png);
    assert.ok(shown.items > 0, 'coins show in a race frame');
    assert.equal(hidden.items, 0);
    assert.ok(hidden.images > 20, 'scenery, gate and rivals are still drawn');
  });

  test('the arch\'s listed parts hold every painted pixel of it', async () => {
    const { outside, inside } = await page.evaluate(async () => {
      const { partsOf } = await import('/web/js/art.js');
      const gate = window.levels.shared().gate;
      const parts = partsOf(gate);
      const data = gate.getContext('2d').getImageData(0, 0, gate.width, gate.height).data;
      let outside = 0;
      let inside = 0;
      for (let y = 0; y < gate.height; y++) {
        for (let x = 0; x < gate.width; x++) {
          if (data[(y * gate.width + x) * 4 + 3] === 0) continue;
          if (parts.some(([px, py, pw, ph]) => x >= px && x < px + pw && y >= py && y < py + ph)) inside++;
          else outside++;
        }
      }
      return { outside, inside };
    });
    assert.equal(outside, 0, 'painted pixels outside the parts');
    assert.ok(inside > 100000, `${inside} painted pixels inside`);
  });

  test('the backdrop copied from the frame before, and layers drawn as their painted spans, match drawing them whole', async () => {
    const results = await page.evaluate(async () => {
      const { Race, STEP, drawing } = window.engine;
      const now = performance.now;
      performance.now = () => 98765;
      const out = [];
      for (let i = 0; i < 6; i++) {
        window.seedRandom(3);
        const r = new Race(i, 0, { attract: true });
        for (let s = 0; s < 240; s++) r.update(STEP, r.apInput);
        r.shake = 0;
        const pixels = (draw) => {
          const c = new OffscreenCanvas(1280, 720);
          const ctx = c.getContext('2d');
          window.seedRandom(9);
          draw(ctx);
          return ctx.getImageData(0, 0, 1280, 720).data;
        };
        const differ = (a, b) => {
          let n = 0;
          for (let k = 0; k < a.length; k++) if (a[k] !== b[k]) n++;
          return n;
        };
        const whole = pixels((ctx) => window.engine.viewOf(r).drawBackdrop(ctx, 1280, 720, true));
        const spans = pixels((ctx) => window.engine.viewOf(r).drawBackdrop(ctx, 1280, 720, false));
        drawing.reuseBackdrop = false;
        const direct = pixels((ctx) => r.render(ctx, 1280, 720));
        drawing.reuseBackdrop = true;
        const frames = [1, 2, 3].map(() => pixels((ctx) => r.render(ctx, 1280, 720)));
        out.push({
          theme: r.theme.key ?? i,
          spans: differ(whole, spans),
          frames: frames.map((f) => differ(direct, f)),
        });
      }
      performance.now = now;
      return out;
    });
    for (const t of results) {
      assert.equal(t.spans, 0, `track ${t.theme}: spans against whole tiles`);
      assert.deepEqual(t.frames, [0, 0, 0], `track ${t.theme}: drawn, then copied from the frame before, against drawn every time`);
    }
  });

  test('fog mixed into a segment\'s colours looks like a layer of fog over it, within a level but at edges', async () => {
    const { worst, over1, values } = await page.evaluate(async () => {
      const { Race } = window.engine;
      let worst = 0;
      let over1 = 0;
      let values = 0;
      for (let i = 0; i < 6; i++) {
        const r = new Race(i, 0);
        const th = r.theme;
        for (const [dark, fog, checker] of [[0, 0.97, false], [1, 0.6, false], [0, 0.3, true], [1, 0.06, false]]) {
          const s = {
            index: 7, curve: 0, dark, checker, sprites: [], fog,
            p1: { world: { y: 0, z: 0 }, camera: {}, screen: { x: 610.3, y: 300, w: 420.6, scale: 1 } },
            p2: { world: { y: 0, z: 0 }, camera: {}, screen: { x: 633.8, y: 240, w: 300.2, scale: 1 } },
          };
          const mixed = new OffscreenCanvas(1280, 360).getContext('2d');
          window.engine.viewOf(r).renderSegment(mixed, 1280, s);
          // The same segment unfogged, then the fog's colour laid over its band.
          const layered = new OffscreenCanvas(1280, 360).getContext('2d');
          window.engine.viewOf(r).renderSegment(layered, 1280, { ...s, fog: 1 });
          layered.globalAlpha = 1 - fog;
          layered.fillStyle = th.fog;
          layered.fillRect(-20, 240, 1320, 61);
          const a = mixed.getImageData(0, 0, 1280, 360).data;
          const b = layered.getImageData(0, 0, 1280, 360).data;
          for (let k = 0; k < a.length; k++) {
            const d = Math.abs(a[k] - b[k]);
            if (d > 1) over1++;
            if (d > worst) worst = d;
          }
          values += a.length;
        }
      }
      return { worst, over1, values };
    });
    // Rounded once instead of twice, a few anti-aliased edge pixels differ by a little more.
    assert.ok(worst <= 4, `largest difference ${worst} levels`);
    assert.ok(over1 / values < 5e-4, `${over1} of ${values} channel values differ by more than a level`);
  });

  test('a paused race rendered twice shows the same picture (clock and random numbers fixed)', async () => {
    const { same, differing, png } = await page.evaluate(async () => {
      const { Race, STEP } = window.engine;
      window.seedRandom(5);
      const r = new Race(3, 0, { attract: true }); // snowfall: flakes are drawn too
      for (let i = 0; i < 400; i++) r.update(STEP, r.apInput);
      const now = performance.now;
      performance.now = () => 123456;
      const frame = () => {
        window.seedRandom(9);
        const c = new OffscreenCanvas(1280, 720);
        const ctx = c.getContext('2d');
        r.render(ctx, 1280, 720);
        return { c, data: ctx.getImageData(0, 0, 1280, 720).data };
      };
      const a = frame();
      const b = frame();
      performance.now = now;
      let differing = 0;
      for (let i = 0; i < a.data.length; i++) if (a.data[i] !== b.data[i]) differing++;
      return { same: differing === 0, differing, png: await window.png(a.c) };
    });
    await save('paused-snow.png', png);
    assert.ok(same, `${differing} channel values differ`);
  });

  test('no painting in frames: 100 rendered frames call no painter', async () => {
    const { before, during, canvasesFirst, canvasesLater } = await page.evaluate(async () => {
      const { Art } = await import('/web/js/art.js');
      const { Race, RaceView, STEP } = window.engine;
      const { shared, getTheme, THEMES } = window.levels;
      let calls = 0;
      const HELPERS = ['mk', 'rr', 'shade', 'circ', 'ell', 'blob', 'wave'];
      const saved = {};
      for (const key of Object.keys(Art)) {
        if (HELPERS.includes(key) || typeof Art[key] !== 'function') continue;
        saved[key] = Art[key];
        const fn = Art[key];
        Art[key] = (...args) => {
          calls++;
          return fn(...args);
        };
      }
      let canvases = 0;
      const Off = globalThis.OffscreenCanvas;
      globalThis.OffscreenCanvas = class extends Off {
        constructor(w, h) {
          super(w, h);
          canvases++;
        }
      };
      try {
        // The wrappers do count: one painter call made by hand.
        Art.coin();
        const before = calls;
        shared();
        for (const key of Object.keys(THEMES)) getTheme(key);
        const stage = new Off(1280, 720);
        const ctx = stage.getContext('2d');
        window.seedRandom(1);
        const races = [0, 3, 5].map((i) => new Race(i, 0, { attract: true }));
        const views = races.map((r) => new RaceView(r));
        calls = 0;
        canvases = 0;
        let canvasesFirst = 0;
        for (let f = 0; f < 100; f++) {
          for (const [i, r] of races.entries()) {
            r.update(STEP, r.apInput);
            views[i].draw(ctx, 0, 0, 1280, 720);
          }
          if (f === 0) canvasesFirst = canvases;
        }
        return { before, during: calls, canvasesFirst, canvasesLater: canvases - canvasesFirst };
      } finally {
        globalThis.OffscreenCanvas = Off;
        Object.assign(Art, saved);
      }
    });
    assert.equal(before, 1, 'the wrapped painters are counted');
    assert.equal(during, 0, 'painters called while rendering');
    assert.ok(canvasesFirst <= 12, `${canvasesFirst} images made in the first frame (at most a sky and three scaled layers per theme)`);
    assert.equal(canvasesLater, 0, 'no image made after the first frame');
  });

  test('saves a frame of each track a few seconds into a drive', async () => {
    const shots = await page.evaluate(async () => {
      const { Race, STEP } = window.engine;
      const out = [];
      for (let i = 0; i < 6; i++) {
        window.seedRandom(i + 1);
        const r = new Race(i, 0, { attract: true });
        for (let n = 0; n < 60 * 7; n++) r.update(STEP, r.apInput);
        const c = new OffscreenCanvas(1280, 720);
        r.render(c.getContext('2d'), 1280, 720);
        out.push(await window.png(c));
      }
      return out;
    });
    for (const [i, b64] of shots.entries()) await save(`track-${i + 1}.png`, b64);
    assert.equal(new Set(shots).size, 6, 'six different pictures');
  });
});
