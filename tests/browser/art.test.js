// The painters in real Chromium: same arguments give the same pixels, the left curve sign is
// the mirror of the right one, and known points carry the colours they should. The pictures
// are saved under test-results/art/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'art');

// One call of every painter, with catalog-like arguments.
const PAINTS = [
  ['car', ['#e8322a', { stripe: '#ffffff', plate: 'KELVO 1' }]],
  ['car', ['#e8322a']],
  ['coin', []],
  ['nitro', []],
  ['gate', []],
  ['chevron', [1]],
  ['chevron', [-1]],
  ['billboard', ['TURBO COLA', '#ff5a3c', '#c2185b', '#fff']],
  ['tree', [['#4bb04f', '#3fa34d', '#62c45a'], 1]],
  ['pine', [true, 1]],
  ['pine', [false, 2]],
  ['palm', [2]],
  ['cactus', []],
  ['bush', [['#4fb84a', '#3fa040', '#62c45a'], ['#ff5fa2', '#ffffff', '#ffd23f']]],
  ['rock', ['#a8a39b']],
  ['house', ['#fff1d6', '#e8483f']],
  ['lamp', []],
  ['building', [1, true]],
  ['building', [2, false]],
  ['snowman', []],
  ['umbrella', ['#ff4f6a', '#2ec5e8']],
  ['cloudsLayer', ['#ffffff', false]],
  ['cloudsLayer', ['#ffffff', true]],
  ['farLayer', ['peaks', '#8fa9d8', '#c8d8f0', 'snowcaps']],
  ['farLayer', ['mesa', '#d9774a', '#b9573a']],
  ['farLayer', ['sea', '#2ec5e8', '#1192c8']],
  ['farLayer', ['city', '#1d1f4a', '#2b2d63']],
  ['nearLayer', ['#5cbf4a', '#3e9a35', ['#2f8a3a', '#3fa34d', '#4bb04f'], '#7fd04c']],
];

let harness;
let page;

before(async () => {
  harness = await openArtHarness(ROOT);
  page = harness.page;
  assert.equal(harness.fontsReady, true, 'LilitaOne is loaded before painting');
});

after(async () => {
  await harness?.close();
});

/** RGBA at (x, y) of one painter call's image, unpremultiplied as the canvas reports it. */
function samples(name, args, points) {
  return page.evaluate(
    ([name, args, points]) => {
      const img = window.Art[name](...args);
      const ctx = img.getContext('2d');
      return points.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data));
    },
    [name, args, points]
  );
}

/** Asserts each sampled pixel is within tol of the wanted [r, g, b, a]. */
function near(got, want, tol, what) {
  const off = got.some((v, i) => Math.abs(v - want[i]) > tol);
  assert.ok(!off, `${what}: got rgba(${got}) want rgba(${want})`);
}

const hexRGB = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

describe('painters in Chromium', () => {
  test('two paints with the same arguments give identical pixels, and none is empty', async () => {
    const result = await page.evaluate((paints) => {
      const pixels = (img) => img.getContext('2d').getImageData(0, 0, img.width, img.height).data;
      return paints.map(([name, args]) => {
        const a = pixels(window.Art[name](...args));
        const b = pixels(window.Art[name](...args));
        let same = a.length === b.length;
        for (let i = 0; same && i < a.length; i++) same = a[i] === b[i];
        let opaque = 0;
        for (let i = 3; i < a.length; i += 4) if (a[i] > 0) opaque++;
        return { name, same, opaque };
      });
    }, PAINTS);
    for (const r of result) {
      assert.ok(r.same, `${r.name} repaints identically`);
      assert.ok(r.opaque > 500, `${r.name} paints something (${r.opaque} pixels)`);
    }
  });

  test('the left curve sign is the mirror image of the right one about x 100', async () => {
    const { differing, worst, total } = await page.evaluate(() => {
      const right = window.Art.chevron(1);
      const left = window.Art.chevron(-1).getContext('2d').getImageData(0, 0, 200, 260).data;
      const flipped = new OffscreenCanvas(200, 260);
      const fc = flipped.getContext('2d');
      fc.translate(200, 0);
      fc.scale(-1, 1);
      fc.drawImage(right, 0, 0);
      const f = fc.getImageData(0, 0, 200, 260).data;
      let differing = 0;
      let worst = 0;
      for (let i = 0; i < f.length; i += 4) {
        const d = Math.max(...[0, 1, 2, 3].map((k) => Math.abs(f[i + k] - left[i + k])));
        if (d > 2) differing++;
        worst = Math.max(worst, d);
      }
      return { differing, worst, total: f.length / 4 };
    });
    // Edge anti-aliasing may round differently on the two sides; shapes must match.
    assert.ok(differing < total * 0.002, `${differing} pixels differ (worst ${worst})`);
    const arrows = await samples('chevron', [1], [[87, 75], [147, 75], [62, 75], [122, 75], [40, 75], [100, 200]]);
    const leftArrows = await samples('chevron', [-1], [[113, 75], [53, 75], [138, 75], [160, 75], [100, 200]]);
    const black = [26, 26, 26, 255];
    const yellow = [255, 212, 0, 255];
    // An arrow's origin sits in the notch of its V; its body lies 10 to 40 pixels right of it.
    near(arrows[0], black, 2, 'right sign, arrow from 62');
    near(arrows[1], black, 2, 'right sign, arrow from 122');
    near(arrows[2], yellow, 2, 'right sign, notch of the first arrow');
    near(arrows[4], yellow, 2, 'right sign, sign face left of the arrows');
    near(arrows[5], [85, 85, 85, 255], 2, 'post');
    near(leftArrows[0], black, 2, 'left sign, arrow from 138');
    near(leftArrows[1], black, 2, 'left sign, arrow from 78');
    near(leftArrows[2], yellow, 2, 'left sign, notch of the first arrow');
    near(leftArrows[3], yellow, 2, 'left sign, sign face right of the arrows');
  });

  test('car colours: body tones from its colour, tyres, plate, exhaust', async () => {
    const red = hexRGB('#e8322a');
    const [body128, body120, tyre, plate, exhaust, glass] = await samples('car', ['#e8322a'], [
      [180, 128], [180, 120], [50, 218], [160, 140], [118, 186], [180, 60],
    ]);
    // y 128 lies at the gradient's 0.35 stop: the body colour itself.
    near(body128, [...red, 255], 3, 'body at the base-colour stop');
    // y 120, between the lit top and the base colour.
    const lit = [240, 122, 117];
    near(body120, [...mix(lit, red, (120 - 92) / 104 / 0.35), 255], 3, 'body between lit and base tone');
    near(tyre, [0x1b, 0x1b, 0x22, 255], 2, 'tyre');
    near(plate, [0xfb, 0xf6, 0xdc, 255], 2, 'plate');
    near(exhaust, [0x22, 0x22, 0x22, 255], 2, 'exhaust');
    // Rear window at y 60 (the spoiler hides its lower part): its gradient 38 to 92 from #2a3654 to #6f8fc4, no reflection at x 180.
    near(glass, [...mix(hexRGB('#2a3654'), hexRGB('#6f8fc4'), 22 / 54), 255], 3, 'rear window');
  });

  test('coin, gate and billboard colours at known points', async () => {
    const [star, ring, rim] = await samples('coin', [], [[64, 64], [106, 64], [64, 6]]);
    near(star, [0xff, 0xf3, 0xa8, 255], 2, 'coin star');
    near(ring, [0xd9, 0x8a, 0x00, 255], 2, 'coin ring');
    near(rim, [30, 25, 40, 191], 3, 'coin rim in the outline colour');

    const [darkSq, lightSq, plaque, post, stub] = await samples('gate', [], [[20, 45], [45, 45], [380, 50], [40, 300], [40, 10]]);
    near(darkSq, [0x1d, 0x1d, 0x26, 255], 2, 'top-left chequer');
    near(lightSq, [255, 255, 255, 255], 2, 'second chequer');
    near(plaque, [...mix(hexRGB('#ffe066'), hexRGB('#ff9f1a'), 14 / 108), 255], 3, 'plaque gradient');
    near(post, [...mix(hexRGB('#ff6a5a'), hexRGB('#b8221a'), 0.5), 255], 3, 'post gradient');
    near(stub, [0xff, 0xd2, 0x3f, 255], 2, 'pole stub');

    const [frame, leg, panel, sheen] = await samples('billboard', ['TURBO COLA', '#ff5a3c', '#c2185b', '#fff'], [
      [20, 100], [120, 250], [40, 175], [65, 175],
    ]);
    near(frame, [0xf4, 0xf4, 0xf4, 255], 2, 'frame');
    near(leg, [0x6d, 0x6d, 0x78, 255], 2, 'leg');
    const bg = mix(hexRGB('#ff5a3c'), hexRGB('#c2185b'), (175 - 30) / 152);
    near(panel, [...bg, 255], 3, 'panel gradient');
    near(sheen, [...mix(bg, [255, 255, 255], 0.15), 255], 3, 'sheen over the panel');
  });

  test('saves every picture for a person to look at', async () => {
    await fs.mkdir(OUT_DIR, { recursive: true });
    const files = await page.evaluate(async (paints) => {
      const out = [];
      for (const [i, [name, args]] of paints.entries()) {
        const tag = args.filter((a) => typeof a !== 'object').join('_').replace(/[^\w-]+/g, '');
        out.push([`${String(i).padStart(2, '0')}-${name}${tag ? '-' + tag : ''}.png`, await window.png(window.Art[name](...args))]);
      }
      return out;
    }, PAINTS);
    for (const [file, b64] of files) await fs.writeFile(path.join(OUT_DIR, file), Buffer.from(b64, 'base64'));
    const saved = await fs.readdir(OUT_DIR);
    assert.ok(files.every(([f]) => saved.includes(f)));
  });
});
