// The game as a web app in a player's browser: installable (manifest, icons), playable with
// the network off after one visit, a new release replacing the cached one as a whole, and
// the progress file carried from one browser profile to another.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchProfile } from '../fixtures/browser.js';
import { startServer, WEB_ROOT } from '../../scripts/serve.js';
import { repairSettings } from '../../web/js/settings.js';
import {
  setup, openGame, frames, shown, press, runUntilState, saveWith, settled,
} from './ui-helpers.js';

const SHOTS = 'test-results/webapp';
let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Waits on real time (the worker does not follow the page's test clock) until check holds. */
async function until(what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const controlled = (page) => until('the worker to control the page',
  () => page.evaluate(() => navigator.serviceWorker.controller !== null));
const cacheNames = (page) => page.evaluate(() => caches.keys());

/** From the menu, through the track screen, into the first track until its race runs. */
async function playToRaceStart(page) {
  await press(page, '#b-start');
  await press(page, '[data-go="levels"]');
  // The track screen is one the page loads after its first screen: it opens once it is in.
  await page.waitForSelector('#s-levels.show #level-grid .lvl', { timeout: 20000 });
  await press(page, '#level-grid .lvl:nth-child(1)');
  assert.deepEqual(await shown(page), ['s-hud']);
  await runUntilState(page, 'race', 600);
}

describe('installable, and playable offline after one visit', () => {
  test('manifest, icons, installability; offline the game boots and a race starts', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-profile-'));
    const context = await launchProfile(dir, { viewport: { width: 1280, height: 720 } });
    try {
      const { page, errors } = await openGame(env, { context, host: false });
      const cdp = await context.newCDPSession(page);

      const { url, data, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
      assert.equal(url, env.server.url + 'manifest.webmanifest');
      assert.deepEqual(manifestErrors, []);
      const m = JSON.parse(data);
      assert.equal(m.name, 'Kelvo Dashmere');
      assert.ok(m.short_name && m.short_name.length <= 12, 'a short name that fits under an icon');
      assert.equal(m.display, 'fullscreen');
      assert.deepEqual(m.display_override, ['fullscreen', 'standalone']);
      assert.equal(m.orientation, 'landscape');
      assert.equal(m.start_url, './');
      for (const c of [m.theme_color, m.background_color]) assert.match(c, /^#[0-9a-f]{6}$/);
      const byPurpose = (p) => m.icons.filter((i) => (i.purpose ?? 'any').split(' ').includes(p));
      assert.deepEqual(byPurpose('any').map((i) => i.sizes).sort(), ['192x192', '512x512']);
      assert.equal(byPurpose('maskable').length, 1);

      // Each icon decodes as a PNG of its stated size. The plain ones keep the tile's clear
      // corners; the maskable one is opaque to its edges, as a launcher's mask needs.
      for (const icon of m.icons) {
        const got = await page.evaluate(async (src) => {
          const res = await fetch(src);
          const bmp = await createImageBitmap(await res.blob());
          const cv = new OffscreenCanvas(bmp.width, bmp.height);
          const c = cv.getContext('2d');
          c.drawImage(bmp, 0, 0);
          const px = (x, y) => Array.from(c.getImageData(x, y, 1, 1).data);
          return {
            type: res.headers.get('content-type'), w: bmp.width, h: bmp.height,
            corner: px(0, 0)[3], middle: px(bmp.width >> 1, bmp.height >> 1)[3],
            magic: Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer()).slice(0, 8)),
          };
        }, icon.src);
        assert.equal(got.type, 'image/png', icon.src);
        assert.deepEqual(got.magic, [137, 80, 78, 71, 13, 10, 26, 10], icon.src);
        assert.equal(`${got.w}x${got.h}`, icon.sizes, icon.src);
        assert.equal(got.middle, 255, icon.src);
        assert.equal(got.corner, icon.purpose === 'maskable' ? 255 : 0, icon.src);
      }

      await controlled(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium would offer to install it');
      assert.deepEqual(await cacheNames(page), ['kelvo-dashmere-1.0.0']);

      await context.setOffline(true);
      await page.reload();
      await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
      assert.equal(await page.evaluate(() => navigator.onLine), false);
      await playToRaceStart(page);
      await frames(page, 30);
      await page.screenshot({ path: `${SHOTS}/offline-race.png` });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('the languages offline', () => {
  /** The catalogs the worker's cache holds, by language code. */
  const cachedCatalogs = (page) => page.evaluate(async () => {
    const out = [];
    for (const key of await caches.keys()) {
      for (const req of await (await caches.open(key)).keys()) {
        const m = /\/locales\/([^/]+)\/game\.ftl$/.exec(new URL(req.url).pathname);
        if (m) out.push(m[1]);
      }
    }
    return out.sort();
  });

  test('the language in use plays offline; a language never used here keeps the one in use, never showing ids', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-profile-'));
    const context = await launchProfile(dir, { viewport: { width: 1280, height: 720 } });
    try {
      // A German player's first visit: the worker stores English at install and German once
      // it takes the page, and no other language.
      const { page, errors } = await openGame(env, { context, host: false, stored: saveWith((r) => { r.settings = repairSettings({ lang: 'de' }); }) });
      await controlled(page);
      await until('German to be kept', async () => (await cachedCatalogs(page)).includes('de'));
      assert.deepEqual(await cachedCatalogs(page), ['de', 'en']);

      await context.setOffline(true);
      await page.reload();
      await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
      assert.equal(await page.textContent('#s-menu [data-l10n="ui-how-to-play"]'), 'Anleitung');

      // Options' Language row steps on to Português, never used here: German stays.
      await press(page, '#b-start');
      await page.evaluate(() => /** @type {any} */ (window).__game.show('options'));
      const failed = [];
      context.on('requestfailed', (req) => failed.push(new URL(req.url()).pathname));
      await press(page, '#b-lang');
      await until('the catalog to fail', () => failed.some((f) => f.endsWith('/locales/pt-BR/game.ftl')));
      await sleep(300);
      await frames(page, 2);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
      assert.equal(await page.textContent('#b-lang'), 'Deutsch');
      const savedLang = () => page.evaluate(() => JSON.parse(localStorage.getItem('kelvo-dashmere-save') ?? '{}').settings?.lang);
      assert.equal(await savedLang(), 'de', 'the save keeps the language in use, so the next start is German too');
      const ids = await page.evaluate(() => [...document.querySelectorAll('[data-l10n]')]
        .filter((el) => el.textContent?.trim() === /** @type {HTMLElement} */ (el).dataset.l10n).map((el) => el.textContent));
      assert.deepEqual(ids, []);
      await page.screenshot({ path: `${SHOTS}/offline-language.png` });
      // The same press online again reaches it, and the worker keeps it for offline.
      await context.setOffline(false);
      await press(page, '#b-lang');
      await until('Português', () => page.evaluate(() => document.documentElement.lang === 'pt-BR'));
      await until('Português in the save', async () => (await savedLang()) === 'pt-BR');
      await until('Português to be kept', async () => (await cachedCatalogs(page)).includes('pt-BR'));
      assert.deepEqual(await cachedCatalogs(page), ['de', 'en', 'pt-BR']);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('a new release', () => {
  test('waits for the old pages to close, then replaces the cache as a whole', async () => {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-web-'));
    fs.cpSync(WEB_ROOT, root, { recursive: true });
    const server = await startServer(root);
    const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const site = { browser: env.browser, server };
    try {
      const first = await openGame(site, { context, host: false });
      await controlled(first.page);
      assert.deepEqual(await cacheNames(first.page), ['kelvo-dashmere-1.0.0']);
      // French was used on this machine: the worker keeps its catalog as it passes.
      await first.page.evaluate(() => fetch('locales/fr/game.ftl'));
      await until('French to be kept', () => first.page.evaluate(async () => Boolean(await caches.match('locales/fr/game.ftl'))));
      const styleOf = (page) => page.evaluate(async () => (await fetch('style.css')).text());
      const oldStyle = await styleOf(first.page);

      // The next release changes a file and the worker's release.
      const sw = path.join(root, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace("const RELEASE = '1.0.0';", "const RELEASE = '1.0.1';"));
      fs.appendFileSync(path.join(root, 'style.css'), '\n/* the next release */\n');

      await first.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await until('the new worker to be installed',
        () => first.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null));
      // While this page is open it is the old release, every file of it.
      assert.equal(await styleOf(first.page), oldStyle);
      assert.deepEqual((await cacheNames(first.page)).sort(), ['kelvo-dashmere-1.0.0', 'kelvo-dashmere-1.0.1']);

      await first.page.close();
      const next = await openGame(site, { context, host: false });
      await until('the old cache to be dropped',
        async () => JSON.stringify(await cacheNames(next.page)) === '["kelvo-dashmere-1.0.1"]');
      assert.match(await styleOf(next.page), /the next release/);
      // The new release stored French afresh, as the last one held it, and no other language.
      const held = await next.page.evaluate(async () => (await (await caches.open('kelvo-dashmere-1.0.1')).keys())
        .map((r) => new URL(r.url).pathname).filter((p) => p.endsWith('.ftl')).sort());
      assert.deepEqual(held, ['/locales/en/game.ftl', '/locales/fr/game.ftl']);
      assert.match(await next.page.evaluate(() => navigator.serviceWorker.controller.scriptURL), /sw\.js$/);
      assert.deepEqual(next.errors, []);
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
});

describe('the progress file', () => {
  const played = saveWith((r) => {
    r.coins = 2345;
    r.owned = [true, true, false, false];
    r.car = 1;
    r.prog.easy.stars = [3, 3, 2, 0, 0, 0];
    r.prog.easy.best = [88.5, 101.25, 140, 0, 0, 0];
    r.prog.easy.unlocked = 4;
    r.laterKey = { keep: 'unknown keys travel too' };
    r.settings = repairSettings({ reducedMotion: true });
  });
  const calm = (page) => page.evaluate(() => document.body.classList.contains('calm'));
  const stored = (page) => page.evaluate(() => localStorage.getItem('kelvo-dashmere-save'));
  const note = (page) => page.$eval('#pf-note', (e) => e.textContent);
  const askShown = (page) => page.isVisible('#pf-ask');

  async function toOptions(page) {
    await press(page, '#b-start');
    await press(page, '[data-go="options"]');
    await settled(page, '#s-options .panel');
  }

  async function importFile(page, name, text) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#b-import')]);
    await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
  }

  test('export, then import into another profile, gives the same progress and keeps that profile\'s settings', async () => {
    const a = await openGame(env, { host: false, stored: played });
    await toOptions(a.page);
    const [download] = await Promise.all([a.page.waitForEvent('download'), a.page.click('#b-export')]);
    assert.equal(download.suggestedFilename(), 'kelvo-dashmere-progress-2026-03-01.json');
    const exported = fs.readFileSync(await download.path(), 'utf8');
    assert.equal(exported, await stored(a.page));
    assert.equal(await note(a.page), 'Progress saved as kelvo-dashmere-progress-2026-03-01.json with your downloads');
    await a.page.screenshot({ path: `${SHOTS}/options-export.png` });
    await a.context.close();

    // The other browser has its own way of playing: quieter, with the assist on.
    const own = repairSettings({ sfx: 60, music: 70, autoAccel: true });
    const b = await openGame(env, { host: false, stored: saveWith((r) => { r.settings = own; }) });
    await toOptions(b.page);
    const beforeImport = await stored(b.page);
    await importFile(b.page, 'kelvo-dashmere-progress-2026-03-01.json', exported);
    await b.page.waitForSelector('#pf-ask', { state: 'visible' });
    assert.equal(await b.page.textContent('#pf-what'),
      'This file holds 8 stars, 2345 coins, 2 cars. Replace your coins, stars, cars, best times and best laps with it? Your settings stay.');
    assert.equal(await stored(b.page), beforeImport, 'nothing changes before the player confirms');
    assert.equal(await calm(b.page), false);
    await b.page.screenshot({ path: `${SHOTS}/options-import-ask.png` });

    await b.page.click('#b-import-yes');
    const now = JSON.parse(await stored(b.page));
    const want = JSON.parse(exported);
    want.settings = own;
    assert.deepEqual(now, want, 'the file\'s progress, unknown keys included, with this browser\'s settings');
    assert.equal(await b.page.evaluate(() => /** @type {any} */ (window).__game.save.coins), 2345);
    assert.equal(await note(b.page), 'Progress imported.');
    assert.equal(await calm(b.page), false, 'the file\'s reduced motion does not come along');
    assert.deepEqual(await b.page.$$eval('#v-sfx, #v-music', (els) => els.map((e) => /** @type {HTMLInputElement} */ (e).value)), ['60', '70']);
    assert.equal(await b.page.getAttribute('#t-assist', 'aria-checked'), 'true');
    assert.equal(await askShown(b.page), false);
    await press(b.page, '[data-go="back"]');
    assert.equal(await b.page.textContent('#s-menu .coins-val'), '2345');
    assert.equal(await b.page.textContent('#s-menu .stars-val'), '8');
    assert.deepEqual([...a.errors, ...b.errors], []);
    await b.context.close();
  });

  test('a damaged or foreign file is refused, and a cancelled import changes nothing', async () => {
    const g = await openGame(env, { host: false, stored: played });
    await toOptions(g.page);
    const before = await stored(g.page);
    const refused = [
      ['progress.json', '{"coins": 9999, "prog": {"easy": ', 'That file is not a Kelvo Dashmere progress file.'],
      ['notes.json', '{"title": "shopping", "items": ["milk"]}', 'That file is not a Kelvo Dashmere progress file.'],
      ['empty.json', '', 'That file is empty.'],
    ];
    for (const [name, text, message] of refused) {
      await importFile(g.page, name, text);
      await until(`the refusal of ${name}`, async () => (await note(g.page)) === message);
      assert.equal(await g.page.$eval('#pf-note', (e) => e.classList.contains('bad')), true);
      assert.equal(await askShown(g.page), false, name);
      assert.equal(await stored(g.page), before, name);
    }
    await g.page.screenshot({ path: `${SHOTS}/options-import-refused.png` });

    await importFile(g.page, 'other.json', saveWith((r) => { r.coins = 5; }));
    await g.page.waitForSelector('#pf-ask', { state: 'visible' });
    await g.page.click('#b-import-no');
    assert.equal(await note(g.page), 'Nothing was changed.');
    assert.equal(await stored(g.page), before);
    assert.equal(await g.page.evaluate(() => /** @type {any} */ (window).__game.save.coins), 2345);
    assert.deepEqual(g.errors, []);
    await g.context.close();
  });
});
