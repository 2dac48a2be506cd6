// Every screen checked by axe-core in Chromium: names, roles, states and contrast, failing on
// any serious or critical finding.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { setup, atMenu, press, shown, settled, nearFinish, runUntilState, runUntilResults } from './ui-helpers.js';

const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

/**
 * Rules left out, each with its reason; nothing else is.
 * - region: the race is a canvas, and the head-up pause button floats over it by design;
 *   every menu screen is a dialog with its title, which is what a player's reader lands on.
 */
const OFF = { region: { enabled: false } };

let env;
before(async () => { env = await setup(); });
after(async () => { await env.close(); });

/** The serious and critical findings on the page as it is now. */
async function findings(page) {
  const run = page.evaluate(async (off) => {
    const res = await /** @type {any} */ (window).axe.run(document, { rules: off, resultTypes: ['violations'] });
    return res.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ') + ' ' + (n.failureSummary ?? '').split('\n').slice(1, 2).join('')).join(' | ')}`);
  }, OFF);
  // axe waits on timers of its own: let the test clock run while it works.
  for (let done = false; !done;) {
    const step = await Promise.race([run.then(() => true), new Promise((r) => setTimeout(() => r(false), 50))]);
    done = step;
    if (!done) await page.clock.runFor(50);
  }
  return run;
}

test('axe finds nothing serious on any screen', async () => {
  const { page, context, errors } = await atMenu(env);
  // Evaluated through the test's own channel, which the page's script policy does not govern.
  await page.evaluate(AXE);
  /** @type {Record<string, string[]>} */
  const found = {};
  const check = async (name, panel) => {
    if (panel) await settled(page, panel);
    found[name] = await findings(page);
  };
  await page.evaluate(async () => (await import('/js/ui.js')).show('splash'));
  await check('start screen');
  await page.evaluate(async () => (await import('/js/ui.js')).show('menu'));
  await check('menu', '#s-menu .menu-col .btn:nth-child(5)');
  await press(page, '[data-go="levels"]');
  await check('track screen', '#s-levels .panel');
  await press(page, '#b-custom');
  await check('custom track, no word yet', '#s-custom .panel');
  await page.fill('#cu-word', 'banana');
  await page.clock.runFor(400);
  await check('custom track', '#s-custom .panel');
  await press(page, '#b-cu-back');
  await press(page, '#s-levels [data-go="menu"]');
  await press(page, '#day-card');
  await check('track of the day', '#s-custom .panel');
  await press(page, '#b-cu-back');
  await press(page, '[data-go="garage"]');
  await check('garage', '#s-garage .panel');
  await press(page, '#g-next');
  await check('garage, a car to buy', '#s-garage .panel');
  await press(page, '#s-garage [data-go="menu"]');
  await press(page, '[data-go="howto"]');
  await check('how to play', '#s-howto .panel');
  await press(page, '#s-howto [data-go="menu"]');
  await press(page, '[data-go="options"]');
  await check('options', '#s-options .panel');
  await press(page, '#b-controls');
  await check('controls', '#s-controls .panel');
  await press(page, '#s-controls [data-back]');
  await press(page, '#s-options [data-back]');
  await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
  await page.keyboard.press('Escape');
  await check('pause', '#s-pause .panel');
  await page.keyboard.press('Escape');
  await runUntilState(page, 'race', 300);
  await nearFinish(page);
  await runUntilState(page, 'finished', 300);
  await runUntilResults(page);
  assert.deepEqual(await shown(page), ['s-hud', 's-results']);
  await page.clock.runFor(1500);
  await check('results', '#s-results .panel');
  assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
  assert.deepEqual(errors, []);
  await context.close();
});
