// The page as a player meets it: boot, the menus and their buttons, the track grid per
// difficulty, the garage, the options and what they write to the save, the keyboard,
// focus loss, full screen and the stage fitting the window.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  setup, openGame, booted, takeSounds, frames, shown, press, saves, saveWith, raceField,
  atMenu, settled, SHOTS,
} from './ui-helpers.js';

const DEFAULT_TEXT =
  '{"coins":0,"diff":1,"prog":{"easy":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},' +
  '"medium":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},' +
  '"hard":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1}},' +
  '"car":0,"owned":[true,false,false,false],"sfx":true,"music":true}';

let env;
before(async () => { env = await setup(); });
after(async () => { await env.close(); });


describe('boot', () => {
  test('shows Loading… until the save has loaded, ignores Enter until then, then shows PLAY', async () => {
    const { page, context, errors } = await openGame(env, { holdLoad: true, boot: false });
    await page.waitForFunction(() => document.fonts.status === 'loaded');
    await frames(page, 10);
    assert.equal(await page.textContent('#loading'), 'Loading…');
    assert.ok(await page.isVisible('#loading'));
    assert.ok(await page.isHidden('#b-start'));
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-splash']);

    await page.evaluate(() => /** @type {any} */ (window).__releaseLoad());
    await booted(page);
    assert.ok(await page.isHidden('#loading'));
    assert.ok(await page.isVisible('#b-start'));
    assert.ok(await page.isVisible('#b-quit') === false, 'the menu is not shown yet');
    assert.deepEqual(await page.$eval('#b-quit', (e) => e.className), 'btn red');
    // The attract race runs behind the start screen from the first frame.
    assert.equal(await raceField(page, 'attract'), true);
    assert.equal(await raceField(page, 'state'), 'race');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    const sounds = await takeSounds(page, ['init', 'click']);
    assert.deepEqual(sounds.map((s) => s.n), ['init', 'click']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('without host functions the save lives in local storage and Quit is hidden', async () => {
    const stored = saveWith((r) => { r.coins = 321; });
    const { page, context } = await atMenu(env, { host: false, stored });
    assert.ok(await page.isHidden('#b-quit'));
    assert.equal(await page.textContent('#s-menu .coins-val'), '321');
    await press(page, '[data-go="options"]');
    await press(page, '#t-music');
    const text = await page.evaluate(() => localStorage.getItem('kelvo-dashmere-save'));
    assert.equal(text, stored.replace('"music":true', '"music":false'));
    await context.close();
  });

  test('with the host, Quit shows and calls the host', async () => {
    const { page, context } = await atMenu(env);
    assert.ok(await page.isVisible('#b-quit'));
    await press(page, '#b-quit');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__quit), 1);
    assert.deepEqual((await takeSounds(page, ['click'])).length, 1);
    await context.close();
  });
});

describe('page icon', () => {
  test('the page paints its own icon at boot, and nothing it loads gets a 404', async () => {
    // Chromium driven by Playwright never fetches icons itself, so the server records every
    // request, and the declared icons must be ones that need none: without them a browser asks
    // for /favicon.ico, which the game does not have.
    /** @type {[number, string][]} */
    const served = [];
    const onRequest = (req, res) => res.on('finish', () => served.push([res.statusCode, req.url]));
    env.server.server.on('request', onRequest);
    try {
      const { page, context, errors } = await openGame(env);
      const icons = await page.$$eval('link[rel~="icon"]', (ls) => ls.map((l) => ({
        href: /** @type {HTMLLinkElement} */ (l).href, sizes: l.getAttribute('sizes'),
      })));
      assert.deepEqual(icons.map((i) => i.sizes), ['32x32', '64x64']);
      // Data: icons carry their pictures, so the browser asks the server for no icon at all
      // (the page's policy lets images, not fetches, come from data:).
      for (const { href } of icons) assert.ok(href.startsWith('data:image/png;base64,'), href.slice(0, 60));
      assert.deepEqual(served.filter(([code]) => code >= 400), []);
      assert.ok(served.some(([, url]) => url === '/js/ui.js'));

      // The picture: a rounded white tile with sky, sun, grass, road and the red car from behind.
      const { px, png } = await page.evaluate(async (href) => {
        const img = new Image();
        img.src = href;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = c.height = 64;
        const g = /** @type {CanvasRenderingContext2D} */ (c.getContext('2d'));
        g.drawImage(img, 0, 0);
        const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data);
        return {
          px: { corner: at(0, 0), border: at(32, 2), sky: at(15, 10), sun: at(47, 15), grass: at(6, 52),
            road: at(32, 36), car: at(46, 53) },
          png: c.toDataURL('image/png'),
        };
      }, icons[1].href);
      const { writeFile, mkdir } = await import('node:fs/promises');
      await mkdir(SHOTS, { recursive: true });
      await writeFile(`${SHOTS}/page-icon-64.png`, Buffer.from(png.split(',')[1], 'base64'));
      const [r, g, b, a] = [0, 1, 2, 3];
      assert.equal(px.corner[a], 0, 'the tile has rounded corners');
      assert.ok(px.border.slice(0, 3).every((v) => v > 240), `border ${px.border}`);
      assert.ok(px.sky[b] > 200 && px.sky[b] > px.sky[r] + 60, `sky ${px.sky}`);
      assert.ok(px.sun[r] > 230 && px.sun[g] > 190 && px.sun[b] < 120, `sun ${px.sun}`);
      assert.ok(px.grass[g] > px.grass[r] + 40 && px.grass[g] > px.grass[b] + 40, `grass ${px.grass}`);
      assert.ok(Math.abs(px.road[r] - px.road[b]) < 20 && px.road[r] > 90 && px.road[r] < 140, `road ${px.road}`);
      assert.ok(px.car[r] > 150 && px.car[g] < 90 && px.car[b] < 90, `car ${px.car}`);
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      env.server.server.off('request', onRequest);
    }
  });
});

describe('menus', () => {
  test('every menu button opens its screen and Back, Got it! and OK lead home with a click', async () => {
    const { page, context } = await atMenu(env);
    const trips = [
      ['[data-go="levels"]', 's-levels', '#s-levels [data-go="menu"]'],
      ['[data-go="garage"]', 's-garage', '#s-garage [data-go="menu"]'],
      ['[data-go="howto"]', 's-howto', '#s-howto [data-go="menu"]'],
      ['[data-go="options"]', 's-options', '#s-options [data-go="back"]'],
    ];
    for (const [open, screen, back] of trips) {
      await press(page, '#s-menu ' + open);
      assert.deepEqual(await shown(page), [screen]);
      await press(page, back);
      assert.deepEqual(await shown(page), ['s-menu']);
    }
    assert.equal((await takeSounds(page, ['click'])).length, 8);
    await context.close();
  });

  test('options opened over the pause screen return to it with the head-up screen under it', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    assert.deepEqual(await shown(page), ['s-hud']);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await press(page, '#s-pause [data-go="options"]');
    assert.deepEqual(await shown(page), ['s-options', 's-hud']);
    // P does nothing over the options; Escape goes back to the pause, as OK does.
    await page.keyboard.press('KeyP');
    assert.deepEqual(await shown(page), ['s-options', 's-hud']);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await press(page, '#s-pause [data-go="options"]');
    // The pause button clicks and changes nothing.
    await takeSounds(page);
    await page.click('#b-pause');
    assert.deepEqual(await shown(page), ['s-options', 's-hud']);
    assert.deepEqual((await takeSounds(page, ['click'])).length, 1);
    await press(page, '#s-options [data-go="back"]');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud']);
    await context.close();
  });

  test('hovering a button, the empty panel and the same button again gives one hover sound', async () => {
    const { page, context } = await atMenu(env);
    await press(page, '[data-go="options"]');
    await page.waitForTimeout(500);
    await page.hover('#b-reset');
    // The progress file's note, empty: panel with nothing on it.
    await page.hover('#pf-note');
    await page.hover('#b-reset');
    assert.equal((await takeSounds(page, ['hover'])).length, 1);
    await page.hover('#b-full');
    await page.hover('#t-sfx');
    assert.equal((await takeSounds(page, ['hover'])).length, 1, 'toggles give no hover sound');
    await context.close();
  });
});

describe('track grid', () => {
  const stored = saveWith((r) => {
    r.prog.easy = { stars: [3, 1, 0, 0, 0, 0], best: [65.5, 83.456, 0, 0, 0, 0], unlocked: 3 };
    r.prog.medium = { stars: [2, 0, 0, 0, 0, 0], best: [70.125, 0, 0, 0, 0, 0], unlocked: 2 };
  });

  async function cards(page) {
    return page.$$eval('#level-grid .lvl', (els) => els.map((e) => ({
      locked: e.classList.contains('locked'),
      lock: !!e.querySelector('.lock'),
      num: e.querySelector('.num').textContent,
      name: e.querySelector('.ln span').textContent,
      stars: e.querySelectorAll('.stars3 .on').length,
      best: e.querySelector('.best').textContent,
      canvas: [e.querySelector('canvas').width, e.querySelector('canvas').height],
      delay: /** @type {HTMLElement} */ (e).style.animationDelay,
    })));
  }

  test('cards show each difficulty\'s locks, stars and best times; switching rebuilds the grid', async () => {
    const { page, context } = await atMenu(env, { stored });
    await press(page, '[data-go="levels"]');
    let c = await cards(page);
    assert.deepEqual(c.map((x) => x.name), ['Kelvo Meadows', 'Palm Beach', 'Canyon Run', 'Frosty Peaks', 'Autumn Woods', 'Neon City']);
    assert.deepEqual(c.map((x) => x.num), ['1', '2', '3', '4', '5', '6']);
    assert.deepEqual(c.map((x) => x.locked), [false, false, true, true, true, true]);
    assert.deepEqual(c.map((x) => x.lock), [false, false, true, true, true, true]);
    assert.deepEqual(c.map((x) => x.stars), [2, 0, 0, 0, 0, 0]);
    assert.deepEqual(c.map((x) => x.best), ['Best time: 1:10.13', 'Best time: --:--', 'Best time: --:--', 'Best time: --:--', 'Best time: --:--', 'Best time: --:--']);
    assert.deepEqual(c[0].canvas, [400, 225]);
    assert.deepEqual(c.map((x) => x.delay), ['0s', '0.05s', '0.1s', '0.15s', '0.2s', '0.25s']);
    assert.deepEqual(await page.$$eval('#s-levels .diff button', (b) => b.map((e) => [e.className, e.getAttribute('aria-pressed')])),
      [['d-easy', 'false'], ['d-medium on', 'true'], ['d-hard', 'false']]);
    await takeSounds(page);

    // The difficulty already chosen: nothing, not even a sound or a write.
    const writes = (await saves(page)).length;
    await press(page, '.d-medium');
    assert.equal((await takeSounds(page, ['click'])).length, 0);
    assert.equal((await saves(page)).length, writes);

    await press(page, '.d-easy');
    assert.equal((await takeSounds(page, ['click'])).length, 1);
    assert.match((await saves(page)).at(-1), /^\{"coins":0,"diff":0,/);
    c = await cards(page);
    assert.deepEqual(c.map((x) => x.locked), [false, false, false, true, true, true]);
    assert.deepEqual(c.map((x) => x.stars), [3, 1, 0, 0, 0, 0]);
    assert.deepEqual(c.slice(0, 2).map((x) => x.best), ['Best time: 1:05.50', 'Best time: 1:23.46']);

    await press(page, '.d-hard');
    c = await cards(page);
    assert.deepEqual(c.map((x) => x.locked), [false, true, true, true, true, true]);
    assert.deepEqual(c.map((x) => x.stars), [0, 0, 0, 0, 0, 0]);
    await context.close();
  });

  test('a locked card does nothing; an unlocked one starts its race with the saved car and difficulty', async () => {
    const { page, context } = await atMenu(env, { stored: saveWith((r) => { r.diff = 2; r.car = 1; r.owned[1] = true; }) });
    await press(page, '[data-go="levels"]');
    await takeSounds(page);
    await press(page, '#level-grid .lvl:nth-child(2)');
    assert.deepEqual(await shown(page), ['s-levels']);
    assert.equal((await takeSounds(page, ['click'])).length, 0);
    await press(page, '#level-grid .lvl:nth-child(1)');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal((await takeSounds(page, ['click'])).length, 1);
    assert.equal(await raceField(page, 'levelIndex'), 0);
    assert.equal(await raceField(page, 'state'), 'countdown');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.diff.name), 'Hard');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.carStats.name), 'Blue Bolt');
    await context.close();
  });

  test('a track screen opened at once paints every thumbnail before the timer chain gets there', async () => {
    const { page, context } = await atMenu(env);
    await press(page, '[data-go="levels"]');
    // Thumbnails are painted from the race renderer; a card's canvas holds a copy of it.
    const painted = await page.$$eval('#level-grid canvas', (cvs) => cvs.map((cv) => {
      const d = cv.getContext('2d').getImageData(0, 0, 400, 225).data;
      let n = 0;
      for (let i = 3; i < d.length; i += 4 * 97) if (d[i] > 0) n++;
      return n > 0;
    }));
    assert.deepEqual(painted, [true, true, true, true, true, true]);
    await context.close();
  });
});

describe('garage', () => {
  async function view(page) {
    return page.evaluate(() => ({
      name: document.getElementById('g-name').textContent,
      bars: ['st-speed', 'st-accel', 'st-hand'].map((id) => parseFloat(document.getElementById(id).style.width)),
      action: document.getElementById('g-action').textContent,
      cls: document.getElementById('g-action').className,
    }));
  }

  test('arrows walk the cars with wrap-around; bars, names and the action button follow', async () => {
    const { page, context } = await atMenu(env, { stored: saveWith((r) => { r.coins = 399; r.owned[2] = true; }) });
    await press(page, '[data-go="garage"]');
    let v = await view(page);
    assert.equal(v.name, 'Kelvo Roadster');
    assert.deepEqual(v.bars.map((b) => Math.round(b * 100) / 100), [44, 45.45, 50]);
    assert.deepEqual([v.action, v.cls], ['Selected', 'btn gray']);
    await takeSounds(page);

    await press(page, '#g-prev');
    v = await view(page);
    // Unaffordable: not gray like Selected, and saying what is missing.
    assert.deepEqual([v.name, v.action, v.cls], ['Purple Phantom', 'Buy 2500Need 2101 more coins', 'btn off']);
    await press(page, '#g-next');
    await press(page, '#g-next');
    v = await view(page);
    assert.deepEqual([v.name, v.action, v.cls], ['Blue Bolt', 'Buy 400Need 1 more coin', 'btn off']);
    assert.equal((await takeSounds(page, ['click'])).length, 3);

    // One coin short: nothing at all.
    const writes = (await saves(page)).length;
    await press(page, '#g-action');
    assert.equal((await saves(page)).length, writes);
    assert.deepEqual(await takeSounds(page, ['click', 'win']), []);

    await press(page, '#g-next');
    v = await view(page);
    assert.deepEqual([v.name, v.action, v.cls], ['Lime Racer', 'Select', 'btn green']);
    await takeSounds(page);
    await press(page, '#g-action');
    v = await view(page);
    assert.deepEqual([v.action, v.cls], ['Selected', 'btn gray']);
    assert.deepEqual((await takeSounds(page, ['click', 'win'])).map((s) => s.n), ['click']);
    assert.match((await saves(page)).at(-1), /"car":2,"owned":\[true,false,true,false\]/);
    await context.close();
  });

  test('buying with exactly the price pays, selects, plays the win sound and updates the coin box', async () => {
    const { page, context } = await atMenu(env, { stored: saveWith((r) => { r.coins = 400; }) });
    await press(page, '[data-go="garage"]');
    await press(page, '#g-next');
    let v = await view(page);
    assert.deepEqual([v.action, v.cls], ['Buy 400', 'btn orange']);
    await takeSounds(page);
    await press(page, '#g-action');
    v = await view(page);
    assert.deepEqual([v.action, v.cls], ['Selected', 'btn gray']);
    assert.deepEqual((await takeSounds(page, ['click', 'win'])).map((s) => s.n), ['win']);
    assert.equal(await page.textContent('#s-garage .coins-val'), '0');
    assert.match((await saves(page)).at(-1), /^\{"coins":0,.*"car":1,"owned":\[true,true,false,false\]/);
    await context.close();
  });
});

describe('options', () => {
  test('toggles flip the switch, write the save, and click only when effects end up on', async () => {
    const { page, context } = await atMenu(env);
    await press(page, '[data-go="options"]');
    assert.deepEqual(await page.$$eval('#t-sfx, #t-music', (t) => t.map((e) => e.className)), ['toggle on', 'toggle on']);
    await takeSounds(page);
    await press(page, '#t-sfx');
    assert.equal((await saves(page)).at(-1), DEFAULT_TEXT.replace('"sfx":true', '"sfx":false'));
    let s = await takeSounds(page, ['setSfx', 'click']);
    assert.deepEqual(s.map((x) => [x.n, x.a[0], x.sfx]), [['setSfx', false, true], ['click', undefined, false]]);
    assert.equal(await page.$eval('#t-sfx', (e) => e.className), 'toggle');
    assert.equal(await page.$eval('#t-sfx', (e) => getComputedStyle(e, '::after').content), '"OFF"');

    await press(page, '#t-sfx');
    s = await takeSounds(page, ['setSfx', 'click']);
    assert.deepEqual(s.map((x) => [x.n, x.a[0], x.sfx]), [['setSfx', true, false], ['click', undefined, true]]);
    assert.equal((await saves(page)).at(-1), DEFAULT_TEXT);

    await press(page, '#t-music');
    s = await takeSounds(page, ['setMusic', 'click']);
    assert.deepEqual(s.map((x) => [x.n, x.a[0]]), [['setMusic', false], ['click', undefined]]);
    assert.equal((await saves(page)).at(-1), DEFAULT_TEXT.replace('"music":true', '"music":false'));
    assert.equal(await page.$eval('#t-music', (e) => getComputedStyle(e, '::after').content), '"OFF"');
    await context.close();
  });

  test('the saved switches are applied at boot and shown by the toggles', async () => {
    const { page, context } = await atMenu(env, { stored: saveWith((r) => { r.sfx = false; }) });
    assert.equal(await page.evaluate(async () => (await import('/js/audio.js')).Sound.sfxOn), false);
    await press(page, '[data-go="options"]');
    assert.deepEqual(await page.$$eval('#t-sfx, #t-music', (t) => t.map((e) => e.className)), ['toggle', 'toggle on']);
    await context.close();
  });

  test('reset takes two clicks, keeps the switches, and disarms on leaving the options or after 5 s', async () => {
    const stored = saveWith((r) => { r.coins = 900; r.music = false; r.diff = 0; r.prog.easy.stars[0] = 3; });
    const { page, context } = await atMenu(env, { stored });
    assert.equal(await page.textContent('#s-menu .stars-val'), '3');
    await press(page, '[data-go="options"]');
    await takeSounds(page);
    await press(page, '#b-reset');
    assert.equal(await page.textContent('#b-reset'), 'Sure?');
    assert.equal((await saves(page)).length, 0);
    // Left armed, it waits for nobody: back on the options it reads Reset and one press arms it again.
    await press(page, '[data-go="back"]');
    await press(page, '[data-go="options"]');
    assert.equal(await page.textContent('#b-reset'), 'Reset');
    await press(page, '#b-reset');
    assert.equal(await page.textContent('#b-reset'), 'Sure?');
    assert.equal((await saves(page)).length, 0);
    // Nor does it wait on the screen longer than 5 s.
    await page.clock.runFor(4900);
    assert.equal(await page.textContent('#b-reset'), 'Sure?');
    await page.clock.runFor(200);
    assert.equal(await page.textContent('#b-reset'), 'Reset');
    await press(page, '#b-reset');
    await page.clock.runFor(4000);
    await takeSounds(page);
    await press(page, '#b-reset');
    assert.equal(await page.textContent('#b-reset'), 'Done!');
    assert.equal((await saves(page)).at(-1), DEFAULT_TEXT.replace('"music":true', '"music":false'));
    assert.deepEqual(await takeSounds(page, ['click']), [], 'the reset button plays no click');
    await press(page, '[data-go="back"]');
    assert.equal(await page.textContent('#s-menu .coins-val'), '0');
    assert.equal(await page.textContent('#s-menu .stars-val'), '0');
    await press(page, '[data-go="options"]');
    assert.equal(await page.textContent('#b-reset'), 'Reset');
    await context.close();
  });

  test('Toggle, F11 and Alt+Enter call the host full screen; Alt+Enter does not press PLAY', async () => {
    const { page, context } = await openGame(env);
    await page.keyboard.press('Alt+Enter');
    assert.deepEqual(await shown(page), ['s-splash']);
    await page.keyboard.press('F11');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__fullscreen), 2);
    // Held Alt+Enter: its repeats fall through to the plain Enter rule and press PLAY.
    await page.keyboard.down('Alt');
    await page.keyboard.down('Enter');
    assert.deepEqual(await shown(page), ['s-splash']);
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    await page.keyboard.up('Alt');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__fullscreen), 3);
    assert.deepEqual(await shown(page), ['s-menu']);
    await press(page, '[data-go="options"]');
    await press(page, '#b-full');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__fullscreen), 4);
    await context.close();
  });
});

describe('keyboard and focus', () => {
  test('driving keys are read by physical code; right Shift is no nitro key', async () => {
    const { page, context } = await atMenu(env);
    const read = () => page.evaluate(async () => {
      const { input } = await import('/js/ui.js');
      return ['up', 'down', 'left', 'right', 'nitro'].filter((k) => input[k]);
    });
    const cases = [
      ['ArrowUp', ['up']], ['KeyW', ['up']], ['ArrowDown', ['down']], ['KeyS', ['down']],
      ['ArrowLeft', ['left']], ['KeyA', ['left']], ['ArrowRight', ['right']], ['KeyD', ['right']],
      ['Space', ['nitro']], ['ShiftLeft', ['nitro']], ['ShiftRight', []],
    ];
    for (const [code, want] of cases) {
      await page.keyboard.down(code);
      assert.deepEqual(await read(), want, code);
      await page.keyboard.up(code);
      assert.deepEqual(await read(), [], code + ' released');
    }
    await context.close();
  });

  test('Escape and P pause once per press, not on auto-repeat, and not in the menus', async () => {
    const { page, context } = await atMenu(env);
    await page.keyboard.press('Escape');
    await page.keyboard.press('KeyP');
    assert.deepEqual(await shown(page), ['s-menu']);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await page.keyboard.down('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    for (let i = 0; i < 3; i++) await page.keyboard.down('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause'], 'holding Escape does not flicker');
    await page.keyboard.up('Escape');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud']);
    await page.keyboard.press('KeyP');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const sounds = await takeSounds(page, ['stopEngine', 'setNitro']);
    assert.ok(sounds.some((s) => s.n === 'stopEngine'));
    assert.ok(sounds.some((s) => s.n === 'setNitro' && s.a[0] === false));
    await page.keyboard.press('KeyP');
    assert.deepEqual(await shown(page), ['s-hud']);
    await context.close();
  });

  test('losing focus releases every key and pauses during the countdown; in the menus it only releases', async () => {
    const { page, context } = await atMenu(env);
    const blur = () => page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const heldKeys = () => page.evaluate(() => Object.entries(/** @type {any} */ (window).__game.keys).filter(([, v]) => v).map(([k]) => k));
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('KeyA');
    await blur();
    assert.deepEqual(await heldKeys(), []);
    assert.deepEqual(await shown(page), ['s-menu']);

    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await frames(page, 30);
    assert.equal(await raceField(page, 'state'), 'countdown');
    await page.keyboard.down('ArrowUp');
    await blur();
    assert.deepEqual(await heldKeys(), []);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    // Paused: the race does not move however much time passes.
    const cd = await raceField(page, 'countdown');
    await frames(page, 120);
    assert.equal(await raceField(page, 'countdown'), cd);
    await page.keyboard.up('ArrowUp');

    // Racing: focus loss pauses too.
    await page.keyboard.press('Escape');
    for (let i = 0; i < 60 && (await raceField(page, 'state')) !== 'race'; i++) await frames(page, 6);
    assert.equal(await raceField(page, 'state'), 'race');
    await blur();
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await context.close();
  });

  test('the pause screen\'s buttons: Resume, Restart with the saved car and difficulty, Main Menu', async () => {
    const { page, context } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(2));
    await frames(page, 60);
    await page.click('#b-pause');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await press(page, '#b-resume');
    assert.deepEqual(await shown(page), ['s-hud']);
    await page.keyboard.press('Escape');
    await page.evaluate(() => { const w = /** @type {any} */ (window); w.__first = w.__game.race; });
    await press(page, '#b-restart');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await raceField(page, 'levelIndex'), 2);
    assert.equal(await raceField(page, 'countdown'), 3.6);
    assert.equal(await page.evaluate(() => { const w = /** @type {any} */ (window); return w.__first !== w.__game.race; }), true);
    await page.keyboard.press('Escape');
    await takeSounds(page);
    await press(page, '#b-tomenu');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await raceField(page, 'attract'), true);
    assert.equal(await raceField(page, 'speed'), 6000);
    const s = await takeSounds(page, ['click', 'stopEngine', 'setNitro', 'setMusicMode']);
    assert.deepEqual(s.map((x) => [x.n, ...x.a]), [['click'], ['stopEngine'], ['setNitro', false], ['setMusicMode', 'menu']]);
    await context.close();
  });
});

describe('stage', () => {
  const sizes = [
    [1280, 720, 1],
    [1000, 1000, 0.78125],
    [1920, 800, 800 / 720],
    [640, 360, 0.5],
  ];
  for (const [w, h, s] of sizes) {
    test(`a ${w} x ${h} window shows the stage centred at scale ${s}`, async () => {
      const { page, context } = await openGame(env, { viewport: { width: 1280, height: 720 } });
      await page.setViewportSize({ width: w, height: h });
      // The browser reads the transform back with six significant digits.
      const scaleOf = (t) => Number((/^translate\(-50%, -50%\) scale\(([0-9.]+)\)$/.exec(t) ?? [])[1]);
      let got = NaN;
      for (let i = 0; i < 40 && !(Math.abs(got - s) < 1e-5); i++) {
        if (i) await new Promise((r) => setTimeout(r, 25));
        got = scaleOf(await page.$eval('#stage', (e) => /** @type {HTMLElement} */ (e).style.transform));
      }
      assert.ok(Math.abs(got - s) < 1e-5, `scale ${got}`);
      const box = await page.$eval('#stage', (e) => e.getBoundingClientRect().toJSON());
      assert.ok(Math.abs(box.width - 1280 * s) < 0.5 && Math.abs(box.height - 720 * s) < 0.5, JSON.stringify(box));
      assert.ok(Math.abs(box.x + box.width / 2 - w / 2) < 0.5 && Math.abs(box.y + box.height / 2 - h / 2) < 0.5);
      assert.deepEqual(await page.$eval('#game', (c) => [c.width, c.height]), [1280, 720]);
      await context.close();
    });
  }
});

describe('look of the screens', () => {
  /** The rendered transform of an element as [a, b, c, d, e, f]. */
  const matrixOf = (page, sel) => page.$eval(sel, (e) => {
    const m = new DOMMatrix(getComputedStyle(e).transform);
    return [m.a, m.b, m.c, m.d, m.e, m.f].map((v) => Math.round(v * 1000) / 1000);
  });

  test('a pressed button shrinks to 0.97 and sinks a full 3 pixels', async () => {
    const { page, context } = await openGame(env);
    // Entrance animations and the 0.12 s transform change run on real time, not the test clock.
    const pressAndRead = async (sel) => {
      await settled(page, sel);
      const box = await page.$eval(sel, (e) => e.getBoundingClientRect().toJSON());
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await settled(page, sel);
      const m = await matrixOf(page, sel);
      await page.mouse.up();
      return { m, width: box.width };
    };
    // PLAY keeps its centring shift in front of the press.
    const play = await pressAndRead('#b-start');
    assert.deepEqual(play.m.slice(0, 4), [0.97, 0, 0, 0.97]);
    assert.ok(Math.abs(play.m[4] + play.width / 2) < 0.5, JSON.stringify(play));
    assert.equal(play.m[5], 3);
    // Releasing PLAY clicked it: the menu is up.
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.deepEqual((await pressAndRead('#s-menu [data-go="garage"]')).m, [0.97, 0, 0, 0.97, 0, 3]);
    await context.close();
  });

  test('panels, ribbons, key caps and the head-up pause button sit where the layout puts them', async () => {
    const { page, context } = await atMenu(env);
    const rect = (sel) => page.$eval(sel, (e) => e.getBoundingClientRect().toJSON());
    await page.evaluate(() => /** @type {any} */ (window).__game.show('howto'));
    await settled(page, '#s-howto .panel');
    const panel = await rect('#s-howto .panel');
    assert.equal(panel.width, 620);
    assert.ok(Math.abs(panel.x + panel.width / 2 - 640) < 0.5 && Math.abs(panel.y + panel.height / 2 - 360) < 0.5,
      JSON.stringify(panel));
    // The ribbon's top edge is 34 above the inside of the panel's 6 pixel top border.
    assert.equal((await rect('#s-howto .ribbon')).y, panel.y + 6 - 34);
    // Key caps are at least 40 high and hold their 38 pixel line inside the 2 pixel border.
    const caps = await page.$$eval('#s-howto .key', (els) => els.map((e) => {
      const r = e.getBoundingClientRect();
      return { w: r.width, h: r.height, inner: e.clientHeight, content: e.scrollHeight, wide: e.classList.contains('wide') };
    }));
    assert.equal(caps.length, 10);
    for (const c of caps) {
      assert.ok(c.h >= 40 && c.w >= (c.wide ? 120 : 42), JSON.stringify(c));
      assert.ok(c.content <= c.inner, 'the key label overflows its cap: ' + JSON.stringify(c));
    }
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await settled(page, '#b-pause');
    assert.deepEqual(await rect('#b-pause'), { x: 1280 - 18 - 58, y: 16, width: 58, height: 58, top: 16,
      right: 1280 - 18, bottom: 74, left: 1280 - 18 - 58 });
    await context.close();
  });
});
