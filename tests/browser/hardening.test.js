// The page under the Content-Security-Policy the host sends (the test server sends the same):
// every screen, the fonts and the sound work without one violation, and nothing from another
// origin, or written inline, may run in it. And a save the host could not write: the short note
// on the menu or results screen.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import {
  setup, openGame, atMenu, frames, shown, press, raceField, SHOTS,
} from './ui-helpers.js';
import { CONTENT_SECURITY_POLICY } from '../../scripts/serve.js';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** Records every policy violation from the start of each document. */
async function watchViolations(context) {
  await context.addInitScript(() => {
    const w = /** @type {any} */ (window);
    w.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      w.__violations.push({ directive: e.violatedDirective, blocked: e.blockedURI, sample: e.sample });
    });
  });
}
const violations = (page) => page.evaluate(() => /** @type {any} */ (window).__violations.slice());

/** Runs frames until the race's state becomes `state`. */
async function runUntilState(page, state, max = 2000) {
  for (let n = 0; n < max; n += 30) {
    if ((await raceField(page, 'state')) === state) return;
    await frames(page, 30);
  }
  throw new Error('the race never reached ' + state);
}

/** Puts the player's car just before the finish line and runs until the results open. */
async function finishRace(page) {
  await runUntilState(page, 'race', 400);
  await page.evaluate(async () => {
    const { PLAYER_Z } = await import('/js/engine.js');
    const r = /** @type {any} */ (window).__game.race;
    r.pdist = r.finishDist - PLAYER_Z - 1500;
    r.position = r.pdist % r.L;
    r.speed = Math.max(r.speed, 6000);
  });
  // The results open 1.6 s after the line.
  for (let n = 0; n < 10 && !(await shown(page)).includes('s-results'); n++) await frames(page, 60);
  assert.ok((await shown(page)).includes('s-results'), 'the results screen opened');
}

describe('content security policy', () => {
  test('every screen, the fonts and the sound work under it without a violation', async () => {
    const g = await openGame(env, { boot: false });
    await watchViolations(g.context);
    // The recorder must be there from the first script of the document: load the page again.
    await g.page.reload();
    const { page, errors } = g;
    const response = await page.request.get(env.server.url);
    assert.equal(response.headers()['content-security-policy'], CONTENT_SECURITY_POLICY);

    await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
    await press(page, '#b-start');
    for (const go of ['levels', 'menu', 'garage', 'menu', 'howto', 'menu', 'options', 'back']) {
      await press(page, `.screen.show [data-go="${go}"]`);
      await frames(page, 20);
    }
    assert.deepEqual(await shown(page), ['s-menu']);
    await press(page, '[data-go="levels"]');
    await press(page, '#level-grid .lvl:nth-child(1)');
    await page.keyboard.down('ArrowUp');
    await runUntilState(page, 'race', 400);
    await frames(page, 30);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    await page.keyboard.press('Escape');
    await finishRace(page);
    await page.keyboard.up('ArrowUp');
    await page.screenshot({ path: `${SHOTS}/csp-results.png` });

    const fonts = await page.evaluate(() => [document.fonts.check('40px LilitaOne'), document.fonts.check('600 20px Fredoka')]);
    assert.deepEqual(fonts, [true, true], 'both fonts loaded');
    const sound = await page.evaluate(async () => (await import('/js/audio.js')).soundState());
    assert.equal(sound.state, 'running', 'PLAY made a running audio graph');
    assert.ok(sound.step > 0, 'the music scheduled notes');
    assert.deepEqual(await violations(page), []);
    assert.deepEqual(errors, []);
    await g.context.close();
  });

  test('scripts from another loopback port and inline scripts or styles do not run', async () => {
    // A second local server, as any other program of the machine could run.
    const other = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/javascript' });
      res.end('window.__foreign = typeof window.goSave;');
    });
    await new Promise((r) => other.listen(0, '127.0.0.1', () => r(undefined)));
    const port = /** @type {import('node:net').AddressInfo} */ (other.address()).port;
    const { page, context } = await openGame(env, { boot: false });
    await watchViolations(context);
    await page.reload();
    await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
    try {
      const ran = await page.evaluate(async (port) => {
        const w = /** @type {any} */ (window);
        const foreign = document.createElement('script');
        foreign.src = `http://127.0.0.1:${port}/x.js`;
        const loaded = new Promise((r) => { foreign.onload = () => r('loaded'); foreign.onerror = () => r('refused'); });
        document.body.append(foreign);
        const inline = document.createElement('script');
        inline.textContent = 'window.__inline = 1;';
        document.body.append(inline);
        const style = document.createElement('style');
        style.textContent = '#stage { outline: 9px solid red; }';
        document.head.append(style);
        return { foreign: await loaded, ranForeign: w.__foreign ?? null, ranInline: w.__inline ?? null, outline: getComputedStyle(document.getElementById('stage')).outlineStyle };
      }, port);
      assert.deepEqual(ran, { foreign: 'refused', ranForeign: null, ranInline: null, outline: 'none' });
      const seen = await violations(page);
      assert.deepEqual(seen.map((v) => v.directive).sort(), ['script-src-elem', 'script-src-elem', 'style-src-elem']);
      assert.ok(seen.some((v) => v.blocked.includes(`:${port}/`)), JSON.stringify(seen));
    } finally {
      await context.close();
      await new Promise((r) => other.close(() => r(undefined)));
    }
  });
});

describe('a save the host could not write', () => {
  const NOTE = 'Progress could not be saved';
  const note = (page) => page.evaluate(() => {
    const el = /** @type {HTMLElement} */ (document.getElementById('save-note'));
    return getComputedStyle(el).display === 'none' ? null : el.textContent;
  });
  /** From now on the host refuses every save, as with a full disk or a read-only folder. */
  const failSaves = (page) => page.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.goSave = (t) => { w.__saves.push(t); return Promise.reject('cannot open save.json.tmp: Read-only file system'); };
  });
  const writeSave = (page) => page.evaluate(async () => { (await import('/js/ui.js')).writeSave(); await Promise.resolve(); });

  test('shows a short note on the menu once per visit, which goes away by itself', async () => {
    const { page, context, errors } = await atMenu(env);
    // Saves that work say nothing.
    await writeSave(page);
    await frames(page, 2);
    assert.equal(await note(page), null);

    await failSaves(page);
    // A failure on the options screen is told when the menu opens, not there.
    await press(page, '[data-go="options"]');
    await press(page, '#t-music');
    await frames(page, 2);
    assert.equal(await note(page), null, 'not on the options screen');
    await press(page, '.screen.show [data-go="back"]');
    assert.equal(await note(page), NOTE);
    await page.screenshot({ path: `${SHOTS}/save-failed-menu.png` });
    await page.clock.runFor(4100);
    assert.equal(await note(page), null, 'gone by itself');
    // More failures on the same visit of the menu: no second note.
    await writeSave(page);
    await frames(page, 2);
    assert.equal(await note(page), null, 'once per visit');
    // The next visit of the menu tells of that failure again.
    await press(page, '[data-go="howto"]');
    assert.equal(await note(page), null, 'not on the how-to screen');
    await press(page, '.screen.show [data-go="menu"]');
    assert.equal(await note(page), NOTE);
    // Leaving the menu takes the note away with it.
    await press(page, '[data-go="garage"]');
    assert.equal(await note(page), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a race whose result could not be saved tells it on the results screen', async () => {
    const { page, context, errors } = await atMenu(env);
    await failSaves(page);
    await page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    await frames(page, 2);
    await finishRace(page);
    assert.equal(await note(page), NOTE);
    await page.screenshot({ path: `${SHOTS}/save-failed-results.png` });
    const box = await page.$eval('#save-note', (el) => el.getBoundingClientRect().toJSON());
    const buttons = await page.$eval('#s-results .panel-foot', (el) => el.getBoundingClientRect().toJSON());
    assert.ok(box.top >= buttons.bottom, `the note sits below the buttons: ${JSON.stringify({ box, buttons })}`);
    // It takes no click: the buttons under the stage's foot stay the buttons.
    assert.equal(await page.$eval('#save-note', (el) => getComputedStyle(el).pointerEvents), 'none');
    await page.clock.runFor(4100);
    assert.equal(await note(page), null);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
