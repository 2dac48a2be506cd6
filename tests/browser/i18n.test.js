// The game in another language, in Chromium: a change in Options fills every screen at once
// and the display on the next frame; the display's words are drawn in the game's own fonts
// (Polish letters, Hebrew) and Hebrew reads right to left; axe in Hebrew and German, the board,
// the replays, photo mode and four players included, with their pictures; and the pictures of
// the main screens in every language under test-results/i18n/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { setup, openGame, frames, shown, press, settled, listenTexts, saveWith, runUntilState, nearFinish, runUntilResults, fakeBoard, driveTrialToFinish, raceField, recordReplay, watchRecorded, playersNearLine } from './ui-helpers.js';
import { plugPads, padTapAt, A } from './pad-helpers.js';
import { LANGUAGES, catalogPath, makeBundle } from '../../web/js/i18n.js';

const SHOTS = 'test-results/i18n';
const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** A language's messages without arguments, by id, as the page shows them. @param {string} code */
function plainTexts(code) {
  const { bundle } = makeBundle(code, fs.readFileSync(path.join(WEB, catalogPath(code)), 'utf8'));
  const out = new Map();
  for (const [id] of bundle._messages) {
    const m = bundle.getMessage(id);
    if (!m?.value) continue;
    const errors = [];
    const text = bundle.formatPattern(m.value, null, errors);
    if (errors.length === 0) out.set(id, text.replace(/<[^>]+>/g, '').trim());
  }
  return out;
}

/** A save that picks a language (and opens a few tracks, so that their cards and times show). */
const savedIn = (lang, change = () => {}) => saveWith((r) => {
  r.settings = { lang };
  r.coins = 1234;
  r.prog.easy = { stars: [3, 2, 0, 0, 0, 0], best: [80.5, 91.25, 0, 0, 0, 0], unlocked: 3 };
  change(r);
});

/** The texts of every visible element of the shown screens, each element's own text nodes. */
const screenTexts = (page) => page.evaluate(() => {
  const out = [];
  for (const screen of document.querySelectorAll('.screen.show')) {
    for (const el of screen.querySelectorAll('*')) {
      if (el.getClientRects().length === 0) continue;
      const own = Array.from(el.childNodes).filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join('').trim();
      if (own) out.push(own);
    }
  }
  return out;
});

/** Waits for the page to be in a language (its catalog and letters arrive on their own time). */
async function inLanguage(page, code) {
  await page.waitForFunction((code) => document.documentElement.lang === code, code, { timeout: 10000 });
}

describe('a change of language', () => {
  test('fills every screen at once, without a reload, is kept in the save, and the display speaks it on the next frame', async () => {
    const { page, context, errors } = await openGame(env, { stored: savedIn('en') });
    await press(page, '#b-start');
    await page.evaluate(() => {
      const w = /** @type {any} */ (window);
      w.__stays = true;
      w.__game.show('options');
    });
    // The row steps through the languages, each named in itself.
    const names = [];
    for (let i = 0; i < LANGUAGES.length; i++) {
      names.push(await page.textContent('#b-lang'));
      const next = LANGUAGES[(i + 1) % LANGUAGES.length].code;
      await press(page, '#b-lang');
      await inLanguage(page, next);
    }
    assert.deepEqual(names, LANGUAGES.map((l) => l.name));
    // Round to English again, then on to German: three presses.
    for (let i = 0; i < 3; i++) await press(page, '#b-lang');
    await inLanguage(page, 'de');
    assert.equal(await page.textContent('#b-lang'), 'Deutsch');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.save.settings.lang), 'de');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__stays), true, 'no reload');

    // No screen keeps an English text that German says otherwise.
    const en = plainTexts('en');
    const de = plainTexts('de');
    const english = new Set([...en].filter(([id, text]) => de.get(id) !== text && text.length > 2).map(([, text]) => text));
    const left = {};
    for (const name of ['menu', 'levels', 'garage', 'howto', 'options', 'controls', 'custom', 'couple', 'trial', 'board', 'replays']) {
      await page.evaluate((name) => /** @type {any} */ (window).__game.show(name), name);
      await frames(page, 2);
      left[name] = (await screenTexts(page)).filter((t) => english.has(t));
    }
    assert.deepEqual(left, Object.fromEntries(Object.keys(left).map((k) => [k, []])));
    assert.equal(await page.getAttribute('#s-menu', 'aria-label'), 'Hauptmenü');

    // A race: its display in German, then in Polish from the very next frame after the switch.
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race');
    const texts = await listenTexts(page);
    await frames(page, 1);
    const drawn = (await texts()).map((t) => t.t);
    assert.ok(drawn.includes('RUNDE 1/3'), drawn.join(' | '));
    assert.ok(drawn.includes('MITTEL'), drawn.join(' | '));
    await page.evaluate(async () => (await import('/js/ui.js')).useLanguage('pl'));
    await frames(page, 1);
    const polish = (await texts()).map((t) => t.t);
    assert.ok(polish.includes('OKR. 1/3') && polish.includes('ŚREDNI') && !polish.includes('RUNDE 1/3'), polish.join(' | '));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('loading the languages', () => {
  /**
   * A context whose page logs every catalog it asks for (by language code, in order) and counts
   * the frames it has run, and may change a catalog's text or hold a catalog back on its way.
   * @param {{ locale?: string, serve?: Record<string, (text: string) => string>, hold?: string[] }} [opts]
   */
  async function loggingContext(opts = {}) {
    const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 }, ...(opts.locale ? { locale: opts.locale } : {}) });
    /** @type {string[]} */
    const asked = [];
    /** @type {Map<string, () => void>} */
    const held = new Map();
    const released = new Set();
    context.on('request', (req) => {
      const m = /\/locales\/([^/]+)\/game\.ftl$/.exec(new URL(req.url()).pathname);
      if (m) asked.push(m[1]);
    });
    await context.route('**/locales/*/game.ftl', async (route) => {
      const code = /\/locales\/([^/]+)\//.exec(route.request().url())?.[1] ?? '';
      if (opts.hold?.includes(code) && !released.has(code)) await new Promise((go) => held.set(code, () => go(undefined)));
      const res = await route.fetch();
      const change = opts.serve?.[code];
      await route.fulfill({ response: res, body: change ? change(await res.text()) : await res.text() });
    });
    await context.addInitScript(() => {
      const w = /** @type {any} */ (window);
      w.__framesRun = 0;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (cb) => raf((t) => { w.__framesRun++; cb(t); });
    });
    const release = (/** @type {string} */ code) => {
      released.add(code);
      held.get(code)?.();
    };
    /** Waits (on real time) until the page has asked for a catalog. @param {string} code */
    const askedFor = async (code) => {
      for (const end = Date.now() + 10000; !asked.includes(code); await new Promise((r) => setTimeout(r, 20))) {
        if (Date.now() > end) throw new Error(`the page never asked for ${code}`);
      }
    };
    return { context, asked, release, askedFor };
  }

  const cases = [
    { name: 'an English save', stored: savedIn('en'), locale: 'de-DE', want: 'en', play: 'Play' },
    { name: 'a German save', stored: savedIn('de'), locale: 'en-US', want: 'de', play: 'Spielen' },
    { name: 'a Hebrew save', stored: savedIn('he'), locale: 'en-US', want: 'he', play: 'שחקו' },
    { name: 'no pick, a browser asking for German', stored: saveWith(() => {}), locale: 'de-AT', want: 'de', play: 'Spielen' },
  ];
  // The save from the desktop host, which the boot reads; or from the browser's storage, where
  // the page's first script reads it to ask for the catalog ahead of the boot.
  for (const c of cases.flatMap((c) => [{ ...c, host: true }, { ...c, host: false }])) {
    test(`${c.name} ${c.host ? 'in the desktop window' : 'on the web'} starts in ${c.want}, reading its catalog and no other`, async () => {
      const { context, asked } = await loggingContext({ locale: c.locale });
      const { page, errors } = await openGame(env, { context, stored: c.stored, host: c.host });
      assert.equal(await page.evaluate(() => document.documentElement.lang), c.want);
      // On the web the offline worker, once it takes the page, reads the same catalog again to
      // keep it: the same language still, and no other.
      assert.deepEqual([...new Set(asked)], [c.want]);
      const play = await page.textContent('[data-go="levels"][data-l10n="ui-play-2"]');
      assert.equal(play, plainTexts(c.want).get('ui-play-2'));
      if (c.want !== 'en') assert.notEqual(play, 'Play');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a switch reads exactly one catalog, and the page and the display change before the next frame after it arrives', async () => {
    const { context, asked, release, askedFor } = await loggingContext({ hold: ['de'] });
    const { page, errors } = await openGame(env, { context, stored: savedIn('en') });
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(page, 'race');
    const texts = await listenTexts(page);
    assert.deepEqual(asked, ['en']);

    const switched = page.evaluate(async () => (await import('/js/ui.js')).useLanguage('de'));
    // The catalog is held back on its way: frames go by in English meanwhile.
    await askedFor('de');
    await frames(page, 3);
    assert.ok((await texts()).some((t) => t.t === 'LAP 1/3'));
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    const before = await page.evaluate(() => /** @type {any} */ (window).__framesRun);
    // It arrives: the page is German with no frame run since (the test's clock stands still),
    // and the very next frame's display speaks German.
    release('de');
    await switched;
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.equal(await page.textContent('#b-lang'), 'Deutsch');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__framesRun), before, 'no frame ran between the catalog and the change');
    await frames(page, 1);
    const drawn = (await texts()).map((t) => t.t);
    assert.ok(drawn.includes('RUNDE 1/3') && !drawn.includes('LAP 1/3'), drawn.join(' | '));
    assert.deepEqual(asked, ['en', 'de'], 'one catalog for the switch');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a message the catalog lacks keeps its text until English comes in for it, then says it in English, never its id', async () => {
    // French is whole; German, held back, lacks the menu's How to Play; English is held too.
    const { context, asked, release, askedFor } = await loggingContext({
      serve: { de: (text) => text.replace(/^ui-how-to-play = .*\n/m, '') },
      hold: ['de', 'en'],
    });
    const { page, errors } = await openGame(env, { context, stored: savedIn('fr') });
    const howto = () => page.textContent('#s-menu [data-l10n="ui-how-to-play"]');
    assert.equal(await howto(), 'Comment jouer');
    release('de');
    await page.evaluate(async () => (await import('/js/ui.js')).useLanguage('de'));
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.equal(await page.textContent('#s-menu [data-l10n="ui-options"]'), 'Optionen');
    // Meanwhile: the text it had, and English asked for once.
    assert.equal(await howto(), 'Comment jouer');
    await askedFor('en');
    assert.equal(await howto(), 'Comment jouer');
    assert.deepEqual(asked, ['fr', 'de', 'en']);
    release('en');
    await page.waitForFunction(() => document.querySelector('#s-menu [data-l10n="ui-how-to-play"]')?.textContent === 'How to Play', null, { timeout: 10000 });
    assert.equal(await page.textContent('#s-menu [data-l10n="ui-options"]'), 'Optionen', 'what German has stays German');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    const ids = await page.evaluate(() => [...document.querySelectorAll('[data-l10n]')].filter((el) => el.textContent?.trim() === /** @type {HTMLElement} */ (el).dataset.l10n).length);
    assert.equal(ids, 0, 'no element shows its id');
    assert.deepEqual(asked, ['fr', 'de', 'en']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

/**
 * How well a text drawn on the game's canvas matches the same text drawn on a canvas of the
 * test's own with each of several fonts or directions: the share of text pixels (those near
 * the text's colour) that the two have in common, for each way. The canvas's own picture is
 * the rectangle around the text as the display placed it (centred on x, y).
 */
const matches = (page, text, ways) => page.evaluate(([text, ways]) => {
  const game = /** @type {HTMLCanvasElement} */ (document.getElementById('game'));
  // Just the text's own box, so that nothing around it (clouds, a white panel) counts.
  const probe = /** @type {CanvasRenderingContext2D} */ (document.createElement('canvas').getContext('2d'));
  probe.font = ways[0].font;
  const W = Math.ceil(probe.measureText(text.t).width) + 8;
  const H = Math.ceil(parseFloat(ways[0].font) * 1.3);
  const [r0, g0, b0] = text.rgb;
  const near = (d, i) => Math.abs(d[i] - r0) + Math.abs(d[i + 1] - g0) + Math.abs(d[i + 2] - b0) < 60;
  const mask = (data) => Array.from({ length: W * H }, (_, k) => near(data, 4 * k));
  const k = game.width / 1280;
  const shot = document.createElement('canvas');
  shot.width = W;
  shot.height = H;
  const sc = shot.getContext('2d');
  sc.drawImage(game, (text.x - W / 2) * k, (text.y - H / 2) * k, W * k, H * k, 0, 0, W, H);
  const real = mask(sc.getImageData(0, 0, W, H).data);
  return ways.map((w) => {
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const x = c.getContext('2d');
    x.font = w.font;
    x.direction = w.direction;
    x.textAlign = 'center';
    x.textBaseline = 'middle';
    x.fillStyle = text.fill;
    x.fillText(text.t, W / 2, H / 2);
    const ref = mask(x.getImageData(0, 0, W, H).data);
    let both = 0;
    let either = 0;
    for (let i = 0; i < ref.length; i++) {
      if (ref[i] && real[i]) both++;
      if (ref[i] || real[i]) either++;
    }
    return either ? both / either : 0;
  });
}, [text, ways]);

/** The faces the page has loaded for a family, by the first letter of their unicode range. */
const loadedFaces = (page) => page.evaluate(async () => {
  await document.fonts.ready;
  return Array.from(document.fonts).filter((f) => f.status === 'loaded').map((f) => `${f.family.replace(/"/g, '')} ${f.unicodeRange.split(',')[0]}`);
});

describe('the display\'s letters', () => {
  /** A race in a language, at its first frame with the lap box, and the texts of that frame. */
  async function raceIn(lang, diff) {
    const g = await openGame(env, { stored: savedIn(lang, (r) => { r.diff = diff; }) });
    await press(g.page, '#b-start');
    await g.page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await runUntilState(g.page, 'race');
    const texts = await listenTexts(g.page);
    await frames(g.page, 1);
    return { ...g, texts: await texts() };
  }
  /** The text's colour as numbers. @param {string} fill #rrggbb */
  const rgb = (fill) => [1, 3, 5].map((i) => parseInt(fill.slice(i, i + 2), 16));

  test('a Polish Ł is drawn in the title face\'s own Latin Extended letters, not a fallback', async () => {
    const { page, context, errors, texts } = await raceIn('pl', 0);
    const easy = texts.find((t) => t.t === 'ŁATWY');
    assert.ok(easy, texts.map((t) => t.t).join(' | '));
    assert.match(easy.font, /^18px LilitaOne/);
    assert.ok((await loadedFaces(page)).includes('LilitaOne U+100-2BA'), 'the Latin Extended face was fetched');
    const [own, fallback] = await matches(page, { ...easy, rgb: rgb('#ffffff') }, [
      { font: easy.font, direction: 'ltr' },
      { font: '18px Impact, sans-serif', direction: 'ltr' },
    ]);
    assert.ok(own > 0.6 && own > fallback + 0.2, `game face ${own.toFixed(2)}, fallback ${fallback.toFixed(2)}`);
    await page.screenshot({ path: `${SHOTS}/pixels-pl-race.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a Hebrew display is drawn in the Hebrew faces and reads right to left', async () => {
    const { page, context, errors, texts: first } = await raceIn('he', 1);
    assert.ok(first.some((t) => t.t === 'הקפה 1/3'), first.map((t) => t.t).join(' | '));
    // With nitro burning the gauge says "טורבו!": read right to left its "!" comes last, on the
    // left of the word; left to right it would stand on the right.
    const read = await listenTexts(page);
    await page.keyboard.down('Space');
    await frames(page, 3);
    const texts = await read();
    await page.keyboard.up('Space');
    const lap = texts.find((t) => t.t === 'טורבו!');
    assert.ok(lap, texts.map((t) => t.t).join(' | '));
    assert.ok((await loadedFaces(page)).includes('LilitaOne U+307-308'), 'the Hebrew title face was fetched');
    const [rtl, ltr, fallback] = await matches(page, { ...lap, rgb: rgb(lap.fill) }, [
      { font: lap.font, direction: 'rtl' },
      { font: lap.font, direction: 'ltr' },
      { font: lap.font.replace('LilitaOne, ', ''), direction: 'rtl' },
    ]);
    assert.ok(rtl > 0.5 && rtl > ltr + 0.15 && rtl > fallback + 0.15,
      `right to left ${rtl.toFixed(2)}, left to right ${ltr.toFixed(2)}, fallback face ${fallback.toFixed(2)}`);
    await page.screenshot({ path: `${SHOTS}/pixels-he-race.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });
});

/** The serious and critical axe findings on the page as it is now. */
async function findings(page) {
  const run = page.evaluate(async () => {
    const res = await /** @type {any} */ (window).axe.run(document, { rules: { region: { enabled: false } }, resultTypes: ['violations'] });
    return res.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(' | ')}`);
  });
  for (let done = false; !done;) {
    done = await Promise.race([run.then(() => true), new Promise((r) => setTimeout(() => r(false), 50))]);
    if (!done) await page.clock.runFor(50);
  }
  return run;
}

describe('axe in Hebrew and German', () => {
  for (const [lang, dir] of [['he', 'rtl'], ['de', 'ltr']]) {
    test(`${lang}: the page says its language and direction, and axe finds nothing serious`, async () => {
      // In a browser tab served with its board, so that the board screen has rows to read.
      const { page, context, errors } = await openGame(env, { host: false, stored: savedIn(lang, (r) => { r.owned = [true, true, true, true]; }) });
      await fakeBoard(page);
      await plugPads(page, 2);
      const shoot = (name) => page.screenshot({ path: `${SHOTS}/${lang}-${name}.png` });
      await press(page, '#b-start');
      assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]), [lang, dir]);
      await page.evaluate(AXE);
      const found = {};
      for (const name of ['menu', 'levels', 'garage', 'howto', 'options', 'controls', 'custom', 'couple', 'trial']) {
        await page.evaluate((name) => /** @type {any} */ (window).__game.show(name), name);
        await settled(page, `#s-${name}`);
        found[name] = await findings(page);
      }
      await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
      await runUntilState(page, 'race');
      await nearFinish(page);
      await runUntilResults(page);
      await settled(page, '#s-results .panel');
      found.results = await findings(page);

      // A replay and its photo mode, the kept replays, and photo mode from the pause.
      await press(page, '#b-r-menu');
      assert.ok(await recordReplay(page));
      assert.equal(await watchRecorded(page), '');
      await frames(page, 30);
      found.replay = await findings(page);
      await shoot('replay');
      await press(page, '#b-rp-photo');
      await frames(page, 2);
      found['replay photo'] = await findings(page);
      await shoot('replay-photo');
      await page.keyboard.press('Escape');
      await press(page, '#b-rp-exit');
      await page.evaluate(() => /** @type {any} */ (window).__game.show('replays'));
      await settled(page, '#s-replays .panel');
      found.replays = await findings(page);
      await shoot('replays');
      await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
      await frames(page, 30);
      await page.keyboard.press('Escape');
      await press(page, '#b-pause-photo');
      await frames(page, 2);
      found.photo = await findings(page);
      await shoot('photo');
      await page.keyboard.press('Escape');
      await press(page, '#b-tomenu');

      // The online board, and a time trial's question before sending to it.
      await page.evaluate(async () => (await import('/js/screens/board.js')).openBoard(0));
      await page.waitForFunction(() => document.querySelectorAll('#bd-top .bd-row').length === 10);
      await settled(page, '#s-board .panel');
      found.board = await findings(page);
      await shoot('board');
      await page.evaluate(() => /** @type {any} */ (window).__game.startTrial(0));
      await driveTrialToFinish(page);
      for (let n = 0; n < 400 && !(await shown(page)).includes('s-tresults'); n++) await frames(page, 1);
      await press(page, '#b-tr-send');
      await page.waitForFunction(() => !document.getElementById('tr-ask')?.classList.contains('hidden'));
      await settled(page, '#s-tresults .panel');
      found['send question'] = await findings(page);
      await shoot('send');
      await press(page, '#b-tr-levels');

      // Four players on their screen, and their shared results.
      await page.evaluate(() => /** @type {any} */ (window).__game.show('couple'));
      await page.keyboard.press('KeyW');
      await page.keyboard.press('ArrowUp');
      await padTapAt(page, 1, A);
      await padTapAt(page, 0, A);
      await settled(page, '#s-couple .panel');
      found['four players'] = await findings(page);
      await shoot('four-join');
      await press(page, '#b-couple-go');
      for (let n = 0; n < 400 && (await raceField(page, 'state')) !== 'race'; n++) await frames(page, 6);
      await playersNearLine(page, [100, 250, 400, 550]);
      for (let n = 0; n < 400 && !(await shown(page)).includes('s-cresults'); n++) await frames(page, 3);
      await settled(page, '#s-cresults .panel');
      found['four players\' results'] = await findings(page);
      await shoot('four-results');
      assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('the main screens in every language', () => {
  test('the menu, the track screen, a race, its results and Options, photographed', async () => {
    await Promise.all(LANGUAGES.map(async ({ code }) => {
      const { page, context, errors } = await openGame(env, { stored: savedIn(code) });
      const snap = async (name, sel) => {
        await settled(page, sel);
        await page.screenshot({ path: `${SHOTS}/${code}-${name}.png` });
      };
      await press(page, '#b-start');
      await snap('menu', '#s-menu .menu-col');
      await page.evaluate(() => /** @type {any} */ (window).__game.show('levels'));
      await snap('tracks', '#s-levels .panel');
      await page.evaluate(() => /** @type {any} */ (window).__game.show('options'));
      await snap('options', '#s-options .panel');
      await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
      await runUntilState(page, 'race');
      await frames(page, 90);
      await snap('race', '#s-hud');
      await nearFinish(page);
      await runUntilResults(page);
      await page.clock.runFor(1200);
      await snap('results', '#s-results .panel');
      assert.deepEqual(await shown(page), ['s-hud', 's-results']);
      assert.deepEqual(errors, [], code);
      await context.close();
    }));
  });
});
