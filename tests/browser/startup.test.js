// The page's start in real Chromium, served under the host's Content-Security-Policy: every
// module is asked for in the first wave, beside the style sheet and the fonts, before any
// module has arrived, and the game boots to PLAY with no violation of the policy.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setup } from './ui-helpers.js';
import { pageModules } from '../fixtures/module-graph.js';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');

describe('start-up', () => {
  let env;
  before(async () => { env = await setup(); });
  after(async () => { await env?.close(); });

  test('asks for every module, the style sheet and the fonts in one wave, under the page policy', async () => {
    const modules = [...pageModules(WEB_ROOT).loaded.keys()];
    const wave = ['style.css', 'fonts/lilita.woff2', 'fonts/fredoka.woff2', ...modules];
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
      await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).__violations ?? []), []);
      assert.deepEqual(errors, []);
      // Each module came once: an announcement that did not match its import would load it twice.
      const moduleRequests = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.endsWith('.js')));
      assert.deepEqual([...moduleRequests].sort(), modules.map((m) => '/' + m).sort());
    } finally {
      await context.close();
    }
  });
});
