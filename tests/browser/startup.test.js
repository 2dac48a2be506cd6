// The page's start in real Chromium, served under the host's Content-Security-Policy: every
// module the first screen needs is asked for in the first wave, beside the style sheet and the
// fonts, before any module has arrived, none of the later screens' is, and the game boots to
// PLAY with no violation of the policy, then loads the rest.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setup, openGame, shown, press } from './ui-helpers.js';
import { pageModules } from '../fixtures/module-graph.js';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');

describe('start-up', () => {
  let env;
  before(async () => { env = await setup(); });
  after(async () => { await env?.close(); });

  test('asks for the first screen\'s modules, the style sheet and the fonts in one wave, under the page policy', async () => {
    const graph = pageModules(WEB_ROOT);
    const modules = [...graph.loaded.keys()];
    const later = modules.filter((m) => !graph.first.has(m));
    assert.ok(later.length > 0, 'some modules load after the first screen');
    const wave = ['style.css', 'fonts/lilita.woff2', 'fonts/fredoka.woff2', ...graph.first];
    const context = await env.browser.newContext();
    const page = await context.newPage();
    try {
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      await page.addInitScript(() => {
        document.addEventListener('securitypolicyviolation', (e) => {
          /** @type {any} */ (window).__violations = [...(/** @type {any} */ (window).__violations ?? []), `${e.violatedDirective} ${e.blockedURI}`];
        });
      });
      // No module is delivered until the whole wave has been asked for (or 5 s have passed):
      // what is asked for meanwhile was found in the page itself, not in a module's imports.
      const asked = [];
      /** @type {string[] | null} what had been asked for when the modules were let through */
      let inWave = null;
      let release;
      const waveDone = new Promise((r) => { release = r; });
      const waveAsked = () => {
        inWave ??= [...asked];
        release();
      };
      const timeout = setTimeout(waveAsked, 5000);
      page.on('request', (r) => {
        const p = new URL(r.url()).pathname.slice(1);
        if (!asked.includes(p)) asked.push(p);
        if (wave.every((w) => asked.includes(w))) waveAsked();
      });
      await page.route('**/*.js', async (route) => {
        await waveDone;
        await route.continue();
      });
      await page.goto(env.server.url);
      await waveDone;
      clearTimeout(timeout);
      assert.deepEqual(wave.filter((w) => !inWave.includes(w)), [], `asked before any module arrived: ${inWave.join(', ')}`);
      assert.deepEqual(later.filter((m) => inWave.includes(m)), [], 'a later screen\'s module in the first wave');
      await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
      // Then the rest, once the first screen is up.
      await page.evaluate(() => /** @type {any} */ (window).__game.screensIn());
      assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).__violations ?? []), []);
      assert.deepEqual(errors, []);
      // Each module came once: an announcement that did not match its import would load it twice.
      const moduleRequests = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.endsWith('.js')));
      assert.deepEqual([...moduleRequests].sort(), modules.map((m) => '/' + m).sort());
    } finally {
      await context.close();
    }
  });

  // A later screen's module is held back while the player, at once, presses PLAY with Enter
  // and asks for screens from the menu: the menu stays up (never an empty screen) until the one
  // asked for last is in. hold: the module held; ask: what is pressed meanwhile; meanwhile:
  // the screen up before it is in; want: the screen up once it is.
  const LEVELS = '#s-menu [data-go="levels"]';
  const OPTIONS = '#s-menu [data-go="options"]';
  const cases = [
    { name: 'a screen asked for before its module is in opens as soon as it is', hold: 'levels', ask: [LEVELS], meanwhile: 's-menu', want: 's-levels' },
    { name: 'a screen asked for since wins over one still on its way', hold: 'levels', ask: [LEVELS, OPTIONS], meanwhile: 's-options', want: 's-options' },
    { name: 'the day card opens its track\'s screen once it is in', hold: 'custom', ask: ['#day-card'], meanwhile: 's-menu', want: 's-custom' },
    { name: 'the day card\'s screen gives way to one asked for since', hold: 'custom', ask: ['#day-card', OPTIONS], meanwhile: 's-options', want: 's-options' },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
      try {
        let release;
        const held = new Promise((r) => { release = r; });
        await context.route(`**/js/screens/${c.hold}.js`, async (route) => {
          await held;
          await route.continue();
        });
        const { page, errors } = await openGame(env, { context, boot: false });
        await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
        await page.keyboard.press('Enter');
        assert.deepEqual(await shown(page), ['s-menu']);
        for (const sel of c.ask) await press(page, sel);
        assert.deepEqual(await shown(page), [c.meanwhile]);
        release();
        await page.evaluate(() => /** @type {any} */ (window).__game.screensIn());
        // The day card's own import of the module settles beside the router's.
        await page.waitForFunction((want) => document.querySelector('.screen.show')?.id === want, c.want, { timeout: 5000 }).catch(() => {});
        assert.deepEqual(await shown(page), [c.want]);
        if (c.want === 's-levels') assert.ok(await page.locator('#s-levels #level-grid .lvl').count() > 0, 'the track cards are there');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
