// The player's settings as a player meets them: the keyboard alone from the start screen
// into a race, Escape and the pad's B on every screen with a way back, the results' default
// button, a rebound accelerator driving, the effects slider setting the effects gain, reduced
// motion from the system's wish, and the button labels' contrast over their own gradients.
// Screenshots go to test-results/settings/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, openGame, atMenu, takeSounds, frames, shown, press, saves, settled, raceField, runUntilState,
  nearFinish, runUntilResults, listenTexts, saveWith, inEveryEngine,
} from './ui-helpers.js';
import { plugPad, padTap, B } from './pad-helpers.js';
import { readPng } from '../fixtures/png.js';

const SHOTS = 'test-results/settings';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS + '/firefox', { recursive: true });
});
after(async () => { await env.close(); });

const focusedId = (page) => page.evaluate(() => {
  const a = document.activeElement;
  return !a || a === document.body ? null : a.id || a.textContent.trim();
});
const game = (page, f) => page.evaluate(f);

describe('menus that never strand a player', () => {
  test('Enter alone takes a keyboard player from the start screen into a race', async () => {
    const { page, context, errors } = await openGame(env);
    for (const want of [['s-menu'], ['s-levels'], ['s-hud']]) {
      await page.keyboard.press('Enter');
      assert.deepEqual(await shown(page), want);
      await frames(page, 1);
    }
    assert.equal(await raceField(page, 'attract'), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // How to reach each screen from the menu, and where Escape or B leads from it.
  const ways = [
    ['track screen', ['[data-go="levels"]'], ['s-menu']],
    ['garage', ['[data-go="garage"]'], ['s-menu']],
    ['how to play', ['[data-go="howto"]'], ['s-menu']],
    ['options', ['[data-go="options"]'], ['s-menu']],
    ['controls', ['[data-go="options"]', '#b-controls'], ['s-options']],
    ['pause', ['race', 'pause'], ['s-hud']],
    ['options over the pause', ['race', 'pause', '#s-pause [data-go="options"]'], ['s-hud', 's-pause']],
    ['results', ['race', 'results'], { B: ['s-menu'], Escape: ['s-hud', 's-results'] }],
  ];
  for (const by of ['Escape', 'B']) {
    test(`${by} goes back from every screen with a way back (B alone leaves the results)`, async () => {
      const { page, context, errors } = await atMenu(env);
      if (by === 'B') await plugPad(page);
      for (const [name, path, where] of ways) {
        const want = Array.isArray(where) ? where : where[by];
        for (const step of path) {
          if (step === 'race') await game(page, () => /** @type {any} */ (window).__game.startRace(0));
          else if (step === 'pause') await page.keyboard.press('Escape');
          else if (step === 'results') {
            await nearFinish(page, 300);
            await runUntilState(page, 'finished', 600);
            await runUntilResults(page);
          } else await press(page, step);
        }
        if (by === 'B') await padTap(page, B);
        else await page.keyboard.press('Escape');
        assert.deepEqual(await shown(page), want, name);
        // Home again for the next screen.
        if (!want.includes('s-menu')) {
          await page.evaluate(async () => {
            const ui = await import('/js/ui.js');
            ui.attract();
            ui.show('menu');
          });
        }
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('results without a new track wait on Retry, which Enter takes', async () => {
    const { page, context } = await openGame(env);
    await page.keyboard.press('Enter');
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    // Every rival but one far ahead: the car finishes 5th, with no stars and no unlock.
    await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      r.rivals.slice(0, 4).forEach((rv) => { rv.dist = r.finishDist + 5000; });
    });
    await runUntilState(page, 'race', 300);
    await nearFinish(page, 300);
    await runUntilState(page, 'finished', 600);
    assert.equal(await raceField(page, 'finishRank'), 5);
    await runUntilResults(page);
    await frames(page, 1);
    assert.equal(await focusedId(page), 'b-r-retry');
    assert.match(await page.textContent('#announce'), /^Race Over\. 5th of 6, time \d:\d\d\.\d\d\. Finish in the top 3/);
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await raceField(page, 'state'), 'countdown');
    await context.close();
  });

  test('Tab never reaches the pause button behind the pause panel', async () => {
    const { page, context } = await atMenu(env);
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    await page.keyboard.press('Escape');
    const seen = [];
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press('Tab');
      seen.push(await focusedId(page));
    }
    assert.ok(!seen.includes('b-pause'), seen.join(', '));
    assert.ok(seen.includes('b-resume'), seen.join(', '));
    await context.close();
  });
});

describe('touch wording', () => {
  test('on a touch screen the hints speak of taps and buttons, and one pause button shows in a race', async () => {
    const { page, context } = await openGame(env, { touch: true, viewport: { width: 844, height: 390 } });
    assert.match(await page.textContent('#start-hint'), /^Tap the buttons/);
    await press(page, '#b-start');
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    const read = await listenTexts(page);
    await frames(page, 2);
    assert.ok((await read()).some((t) => t.t === 'NITRO · TAP'));
    const pauses = await page.$$eval('#b-pause, #touch [data-touch="pause"]', (els) => els.filter((e) => e.getClientRects().length > 0).map((e) => e.id || e.dataset.touch));
    assert.deepEqual(pauses, ['pause']);
    await context.close();
  });

  test('on a keyboard the hints name the player\'s keys', async () => {
    const stored = saveWith((r) => { r.settings = { keys: { up: ['KeyI', null], down: ['KeyK', null], left: ['KeyJ', null], right: ['KeyL', null], nitro: ['KeyN', null], pause: ['KeyP', null] } }; });
    const { page, context } = await openGame(env, { stored });
    assert.equal(await page.textContent('#start-hint'), 'I K J L to drive · N for nitro');
    await press(page, '#b-start');
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    const read = await listenTexts(page);
    await frames(page, 2);
    assert.ok((await read()).some((t) => t.t === 'NITRO · N'));
    await context.close();
  });
});

describe('How to Play shows the player\'s own keys and buttons', () => {
  test('rebound pause keys and pad buttons appear, Escape always among the pause keys', async () => {
    const stored = saveWith((r) => {
      r.settings = {
        keys: { up: ['KeyI', null], down: ['KeyK', null], left: ['KeyJ', null], right: ['KeyL', null], nitro: ['KeyN', null], pause: ['KeyQ', null] },
        pad: { up: [0, null], down: [1, null], left: [4, null], right: [5, null], nitro: [3, null], pause: [8, null] },
      };
    });
    const { page, context, errors } = await atMenu(env, { stored });
    await press(page, '[data-go="howto"]');
    await settled(page, '#s-howto .panel');
    const row = (i) => page.$eval(`#s-howto .howto .row:nth-child(${i + 2})`, (r) => [
      Array.from(r.querySelector('.keys').children, (e) => e.textContent).join(' '),
      Array.from(r.querySelector('.pads').children, (e) => e.textContent).join(' '),
    ]);
    assert.deepEqual(await row(0), ['I', 'A']);
    assert.deepEqual(await row(1), ['K', 'B']);
    assert.deepEqual(await row(2), ['J L', 'L or LB RB']);
    assert.deepEqual(await row(3), ['N', 'Y']);
    assert.deepEqual(await row(4), ['ESC or Q', 'BACK']);
    await page.screenshot({ path: `${SHOTS}/howto-own-keys.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the default keys show whole, the same before and after the player has settings of their own', async () => {
    const { page, context, errors } = await atMenu(env);
    const rows = () => page.$$eval('#s-howto .howto .row:not(.head)', (rs) => rs.map((r) => [
      Array.from(r.querySelector('.keys').children, (e) => e.textContent).join(' '),
      Array.from(r.querySelector('.pads').children, (e) => e.textContent).join(' '),
    ]));
    await press(page, '[data-go="howto"]');
    const fresh = await rows();
    assert.deepEqual(fresh, [
      ['▲ or W', 'RT or A'], ['▼ or S', 'LT or B'], ['◀ ▶ or A D', 'L or ✚'], ['SPACE or L-SHIFT', 'X or RB'], ['ESC or P', 'START'],
    ]);
    // A volume moved is settings of the player's own, with the default keys still.
    await press(page, '[data-go="menu"]');
    await press(page, '[data-go="options"]');
    await page.focus('#v-music');
    await page.keyboard.press('ArrowLeft');
    assert.ok(JSON.parse((await saves(page)).at(-1)).settings);
    await page.evaluate(() => /** @type {any} */ (window).__game.show('howto'));
    assert.deepEqual(await rows(), fresh);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('controls', () => {
  test('accelerate rebound to I drives; the swap is shown; Escape cancels; Reset brings the defaults back', async () => {
    const { page, context, errors } = await atMenu(env);
    await press(page, '[data-go="options"]');
    await press(page, '#b-controls');
    const slot = (a, kind, i) => `#binds .bind[data-kind="${kind}"][data-action="${a}"][data-slot="${i}"]`;
    // Escape while a slot waits cancels and stays on the screen.
    await press(page, slot('up', 'keys', 0));
    assert.equal(await page.textContent(slot('up', 'keys', 0)), 'Press a key…');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-controls']);
    assert.equal(await page.textContent(slot('up', 'keys', 0)), '▲');
    // F11 keeps its job while a slot waits.
    await press(page, slot('up', 'keys', 0));
    await page.keyboard.press('F11');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__fullscreen), 1);
    assert.equal(await page.textContent(slot('up', 'keys', 0)), 'Press a key…');
    await page.keyboard.press('KeyI');
    assert.equal(await page.textContent(slot('up', 'keys', 0)), 'I');
    // A key bound elsewhere swaps, and the note says so.
    await press(page, slot('up', 'keys', 1));
    await page.keyboard.press('KeyS');
    assert.equal(await page.textContent(slot('up', 'keys', 1)), 'S');
    assert.equal(await page.textContent(slot('down', 'keys', 1)), 'W');
    assert.match(await page.textContent('#bind-note'), /S was Brake's, which now takes W/);
    const stored = JSON.parse((await saves(page)).at(-1)).settings;
    assert.deepEqual([stored.keys.up, stored.keys.down], [['KeyI', 'KeyS'], ['ArrowDown', 'KeyW']]);
    await settled(page, '#s-controls .panel');
    await page.screenshot({ path: `${SHOTS}/controls.png` });

    // How to Play shows the new keys.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-menu']);
    await press(page, '[data-go="howto"]');
    assert.equal(await page.textContent('.howto [data-keys="up"]'), 'IorS');

    // Driving with I: the old arrow no longer accelerates.
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race', 300);
    await page.keyboard.down('ArrowUp');
    await frames(page, 30);
    assert.equal(await raceField(page, 'speed'), 0);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.down('KeyI');
    await frames(page, 60);
    assert.ok((await raceField(page, 'speed')) > 1000);
    await page.keyboard.up('KeyI');

    // Reset to defaults.
    await page.keyboard.press('Escape');
    await press(page, '#s-pause [data-go="options"]');
    await press(page, '#b-controls');
    await press(page, '#b-binds-reset');
    assert.equal(await page.textContent(slot('up', 'keys', 0)), '▲');
    assert.deepEqual(JSON.parse((await saves(page)).at(-1)).settings.keys.up, ['ArrowUp', 'KeyW']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('volume, motion and the assist', () => {
  /**
   * How a volume slider looks, from a screenshot of it: in the row through its middle, the
   * share of its width drawn in the slider's blue (the filled part and the thumb) and in the
   * white of the empty track beyond the thumb.
   */
  async function sliderLook(page, sel) {
    const r = await page.$eval(sel, (e) => {
      const b = e.getBoundingClientRect();
      return { x: b.x, y: b.y, width: b.width, height: b.height };
    });
    const png = readPng(await page.screenshot({ clip: r }));
    const y = Math.floor(png.height / 2);
    let blue = 0;
    let white = 0;
    for (let x = 0; x < png.width; x++) {
      const [R, G, B2] = png.at(x, y);
      if (Math.abs(R - 0x1a) < 24 && Math.abs(G - 0x5f) < 24 && Math.abs(B2 - 0xb8) < 24) blue++;
      else if (R > 235 && G > 235 && B2 > 235) white++;
    }
    return { blue: blue / png.width, white: white / png.width };
  }

  inEveryEngine('the sliders: steps of 10 with a click at each, drawn as a track and thumb, Tab kept on the screen', async (env, engine) => {
    const shots = engine === 'firefox' ? `${SHOTS}/firefox` : SHOTS;
    const { page, context, errors } = await atMenu(env);
    await press(page, '[data-go="options"]');
    const gain = () => page.evaluate(async () => (await import('/js/audio.js')).soundState().sfxGain);
    assert.equal(await gain(), 1);
    await page.focus('#v-sfx');
    await page.evaluate(() => document.body.classList.add('nav'));
    await takeSounds(page);
    for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowLeft');
    assert.equal(await focusedId(page), 'v-sfx', 'Left moves the slider, not the focus');
    assert.ok(Math.abs((await gain()) - 0.49) < 1e-6, String(await gain()));
    assert.equal(await page.getAttribute('#v-sfx', 'aria-valuetext'), '70 %');
    const sounds = await takeSounds(page, ['click', 'setSfxLevel']);
    assert.deepEqual(sounds.map((s) => s.n), ['setSfxLevel', 'click', 'setSfxLevel', 'click', 'setSfxLevel', 'click']);
    assert.equal(JSON.parse((await saves(page)).at(-1)).settings.sfx, 70);
    // The switch still silences, and gives the level back when it is on again.
    await press(page, '#t-sfx');
    assert.equal(await gain(), 0);
    await press(page, '#t-sfx');
    assert.ok(Math.abs((await gain()) - 0.49) < 1e-6);

    // Both sliders are seen: the filled part of the track in blue up to the thumb, the rest
    // of the track white (a slider styled for one engine alone is a bare thumb in another).
    await settled(page, '#s-options .panel');
    await page.focus('#v-music');
    for (let i = 0; i < 6; i++) await page.keyboard.press('ArrowLeft');
    assert.equal(await page.getAttribute('#v-music', 'aria-valuetext'), '40 %');
    await page.mouse.move(0, 0);
    await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
    const sfx = await sliderLook(page, '#v-sfx');
    const music = await sliderLook(page, '#v-music');
    assert.ok(sfx.blue > 0.55 && sfx.blue < 0.85 && sfx.white > 0.1, `effects at 70 %: ${JSON.stringify(sfx)}`);
    assert.ok(music.blue > 0.3 && music.blue < 0.6 && music.white > 0.35, `music at 40 %: ${JSON.stringify(music)}`);
    await page.screenshot({ path: `${shots}/options.png` });

    // Tab past the screen's last control comes back to its first, and Shift+Tab the other way.
    const ends = await page.evaluate(() => {
      const items = Array.from(document.querySelectorAll('#s-options button, #s-options input'))
        .filter((e) => /** @type {HTMLElement} */ (e).tabIndex >= 0 && e.getClientRects().length > 0);
      return [items[0].id || items[0].textContent.trim(), items.at(-1).id || items.at(-1).textContent.trim()];
    });
    await page.focus('#s-options [data-go="back"]');
    assert.equal(await focusedId(page), ends[1], 'OK is the last control');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), ends[0]);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedId(page), ends[1]);
    assert.deepEqual(errors, []);
    await context.close();
  }, { before, after, test, describe });

  test('reduced motion follows the system until the player chooses; the race keeps still', async () => {
    const env2 = env;
    const { page, context } = await openGame(env2, { boot: false });
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.reload();
    await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
    const calm = () => page.evaluate(async () => (await import('/js/engine.js')).motion.reduced);
    assert.equal(await calm(), true);
    assert.equal(await page.evaluate(() => document.body.classList.contains('calm')), true);
    await press(page, '#b-start');
    await press(page, '[data-go="options"]');
    assert.equal(await page.getAttribute('#t-motion', 'aria-checked'), 'true');
    assert.equal(await page.$eval('#s-options .panel', (e) => getComputedStyle(e).animationName), 'none');
    // A race with nitro on and a crash's shake: no speed lines, no shake.
    await game(page, () => /** @type {any} */ (window).__game.startRace(4));
    await runUntilState(page, 'race', 300);
    await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      r.nitro = 100;
      r.shake = 0.4;
      r.speed = 9000;
    });
    await page.keyboard.down('Space');
    await frames(page, 1);
    await page.keyboard.up('Space');
    await page.screenshot({ path: `${SHOTS}/race-reduced-motion.png` });
    // One frame of this race drawn onto a recording context, calm and not.
    const drawn = (reduced) => page.evaluate(async (reduced) => {
      const { motion } = await import('/js/engine.js');
      const was = motion.reduced;
      motion.reduced = reduced;
      const cv = document.createElement('canvas');
      cv.width = 1280;
      cv.height = 720;
      const c = cv.getContext('2d');
      let lines = 0;
      let shifted = 0;
      let turned = 0;
      const stroke = c.stroke.bind(c);
      c.stroke = () => { if (c.strokeStyle === 'rgba(255, 255, 255, 0.5)' && c.lineWidth === 3) lines++; stroke(); };
      const translate = c.translate.bind(c);
      c.translate = (x, y) => { if (!Number.isInteger(x) || !Number.isInteger(y)) shifted++; translate(x, y); };
      const rotate = c.rotate.bind(c);
      c.rotate = (a) => { if (a !== 0) turned++; rotate(a); };
      const r = /** @type {any} */ (window).__game.race;
      r.steer = 1;
      r.nitroOn = true;
      r.shake = 0.4;
      r.render(c, 1280, 720);
      motion.reduced = was;
      return { lines, shifted: shifted > 0, turned: turned > 0 };
    }, reduced);
    assert.deepEqual(await drawn(true), { lines: 0, shifted: false, turned: false });
    const full = await drawn(false);
    assert.ok(full.lines >= 14 && full.shifted && full.turned, JSON.stringify(full));
    // The player turns it off: the system's wish no longer decides.
    await page.keyboard.press('Escape');
    await press(page, '#s-pause [data-go="options"]');
    await press(page, '#t-motion');
    assert.equal(await calm(), false);
    assert.equal(JSON.parse((await saves(page)).at(-1)).settings.reducedMotion, false);
    await context.close();
  });

  test('with the assist the car accelerates unless braking, from the keyboard as from any source', async () => {
    const { page, context } = await atMenu(env);
    await press(page, '[data-go="options"]');
    await press(page, '#t-assist');
    assert.equal(await page.getAttribute('#t-assist', 'aria-checked'), 'true');
    await game(page, () => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race', 300);
    await frames(page, 60);
    const v = await raceField(page, 'speed');
    assert.ok(v > 1000, String(v));
    await page.keyboard.down('ArrowDown');
    await frames(page, 30);
    assert.ok((await raceField(page, 'speed')) < v);
    await page.keyboard.up('ArrowDown');
    await context.close();
  });
});

describe('readable by everyone', () => {
  /** WCAG's relative luminance of an sRGB pixel, and the contrast of two luminances. */
  const lum = ([r, g, b]) => {
    const lin = (v) => (v / 255 <= 0.03928 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

  /**
   * The worst contrast of a white label against the button's own painted background, taken
   * under every pixel its letters cover: the button is shot once with its label and once with
   * the label made invisible, and the second shot gives the background behind each letter.
   */
  async function labelContrast(page, selector) {
    const el = await page.$(selector);
    const withText = await el.screenshot({ animations: 'disabled' });
    await page.$eval(selector, (e) => { e.style.color = 'transparent'; e.style.textShadow = 'none'; });
    const bare = await el.screenshot({ animations: 'disabled' });
    await page.$eval(selector, (e) => { e.style.color = ''; e.style.textShadow = ''; });
    return page.evaluate(async ([a, b]) => {
      const load = async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const x = c.getContext('2d');
        x.drawImage(img, 0, 0);
        return [x.getImageData(0, 0, c.width, c.height).data, c.width];
      };
      const [[t, w], [g]] = [await load(a), await load(b)];
      const h = t.length / 4 / w;
      const behind = [];
      for (let i = 0; i < t.length; i += 4) {
        // A pixel the letters made nearly white is a letter pixel; keep what lies under it.
        // The white rim (and its edge, drawn a shade differently from shot to shot) is no letter.
        const x = (i / 4) % w;
        const y = Math.floor(i / 4 / w);
        if (x < 8 || y < 8 || x >= w - 8 || y >= h - 8) continue;
        if (t[i] > 240 && t[i + 1] > 240 && t[i + 2] > 240 && Math.abs(t[i] - g[i]) + Math.abs(t[i + 1] - g[i + 1]) + Math.abs(t[i + 2] - g[i + 2]) > 60) {
          behind.push([g[i], g[i + 1], g[i + 2]]);
        }
      }
      return behind;
    }, [withText.toString('base64'), bare.toString('base64')]).then((px) => {
      assert.ok(px.length > 50, `${selector}: no letters found`);
      return Math.min(...px.map((p) => contrast(1, lum(p))));
    });
  }

  test('white button labels reach 3:1 (large text) over their gradients, the ON label 4.5:1', async () => {
    const { page, context } = await atMenu(env, { stored: '' });
    await page.evaluate(() => document.getElementById('stage').style.transform = 'translate(-50%, -50%)');
    const worst = {};
    for (const [name, sel] of [['green', '#s-menu [data-go="levels"]'], ['orange', '#s-menu [data-go="garage"]'],
      ['blue', '#s-menu [data-go="howto"]'], ['red', '#b-quit']]) {
      await settled(page, sel);
      worst[name] = await labelContrast(page, sel);
    }
    await press(page, '[data-go="garage"]');
    await settled(page, '#g-action');
    worst.gray = await labelContrast(page, '#g-action');
    await press(page, '#s-garage [data-back]');
    await press(page, '[data-go="options"]');
    await settled(page, '#s-options .panel');
    const on = await page.$eval('#t-sfx', (e) => {
      const after = getComputedStyle(e, '::after');
      return { text: after.content, color: after.color, size: after.fontSize };
    });
    assert.deepEqual([on.text, on.color, on.size], ['"ON"', 'rgb(255, 255, 255)', '22px']);
    const onBg = await page.$eval('#t-sfx', (e) => getComputedStyle(e).backgroundImage);
    const stops = [...onBg.matchAll(/rgb\((\d+), (\d+), (\d+)\)/g)].map((m) => [Number(m[1]), Number(m[2]), Number(m[3])]);
    worst.on = Math.min(...stops.map((p) => contrast(1, lum(p))));
    for (const k of ['green', 'orange', 'blue', 'red', 'gray']) assert.ok(worst[k] >= 3, `${k} ${worst[k].toFixed(2)}`);
    assert.ok(worst.on >= 4.5, `ON ${worst.on.toFixed(2)}`);
    await context.close();
  });
});
