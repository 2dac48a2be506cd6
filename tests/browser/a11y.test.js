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
  await press(page, '#b-trial');
  await check('time trial', '#s-trial .panel');
  await page.keyboard.press('Escape');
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

  // The championship: the menu's offer and trophies, the table, its last race and the podium.
  await page.evaluate(() => {
    const sv = /** @type {any} */ (window).__game.save;
    sv.prog.easy.unlocked = 6;
    sv.trophies = { easy: 'silver', hard: 'bronze' };
    sv.champ = {
      diff: 0, car: 0, next: 5,
      points: { you: 42, rival0: 46, rival1: 32, rival2: 20, rival3: 10, rival4: 5 },
      places: {
        you: [2, 1, 3, 1, 2], rival0: [1, 2, 1, 2, 1], rival1: [3, 3, 2, 3, 3],
        rival2: [4, 4, 4, 4, 4], rival3: [5, 5, 5, 5, 5], rival4: [6, 6, 6, 6, 6],
      },
    };
  });
  await press(page, '#b-r-menu');
  await check('menu with a championship and trophies', '#s-menu .champ-card');
  await press(page, '#b-m-abandon');
  await check('menu, abandon armed', '#s-menu .champ-card');
  await press(page, '[data-go="levels"]');
  await check('track screen, a season to continue', '#s-levels .panel');
  await press(page, '#b-champ');
  await check('standings', '#s-standings .panel');
  await press(page, '#b-st-quit');
  await check('standings, quit armed', '#s-standings .panel');
  await press(page, '#b-st-next');
  await runUntilState(page, 'race', 300);
  await nearFinish(page);
  await runUntilState(page, 'finished', 300);
  await runUntilResults(page);
  await page.clock.runFor(1500);
  await check('championship results', '#s-results .panel');
  await press(page, '#b-r-next');
  await check('final standings', '#s-standings .panel');
  await press(page, '#b-st-next');
  await check('podium', '#s-podium .panel');
  assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
  assert.deepEqual(errors, []);
  await context.close();
});

test('axe finds nothing serious on the two-player screens', async () => {
  const { page, context, errors } = await atMenu(env);
  await page.evaluate(AXE);
  /** @type {Record<string, string[]>} */
  const found = {};
  const check = async (name, panel) => {
    await settled(page, panel);
    found[name] = await findings(page);
  };
  await press(page, '#b-couple');
  await check('two players, nobody in', '#s-couple .panel');
  await page.keyboard.press('KeyW');
  await page.keyboard.press('ArrowUp');
  await check('two players, both in', '#s-couple .panel');
  await press(page, '#b-couple-go');
  await page.keyboard.press('Escape');
  await check('two players, paused', '#s-pause .panel');
  await page.keyboard.press('Escape');
  await runUntilState(page, 'race', 300);
  await page.evaluate(async () => {
    const { PLAYER_Z } = await import('/js/engine.js');
    const r = /** @type {any} */ (window).__game.race;
    for (const c of r.players) {
      c.pdist = r.finishDist - PLAYER_Z - 300;
      c.position = c.pdist % r.L;
      c.speed = 9000;
    }
  });
  await runUntilState(page, 'finished', 300);
  await page.clock.runFor(2500);
  assert.deepEqual(await shown(page), ['s-hud', 's-cresults']);
  await check('two players, results', '#s-cresults .panel');
  await press(page, '#b-cr-menu');
  await press(page, '[data-go="options"]');
  await press(page, '#b-controls');
  await press(page, '#b-binds-p2');
  await check('controls, player 2', '#s-controls .panel');
  assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
  assert.deepEqual(errors, []);
  await context.close();
});
