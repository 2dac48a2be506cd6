// The online board as players meet it, against a throw-away board of the test's own (its own
// PostgreSQL cluster and service) that serves the game too: a time trial, "Send to the board"
// (said before anything goes), the board with the player's rank, and another profile
// downloading that entry and racing it as a ghost; then the same with the board stopped: the
// send waits in the save and goes when the board answers again. Screenshots go to
// test-results/board/.
import '../../server/no-canvas.js';
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { launchBrowser } from '../fixtures/browser.js';
import { throwawayCluster, drivenRun, request } from '../server/helpers.js';
import { openDb } from '../../server/db.js';
import { migrate } from '../../server/migrate.js';
import { makePool } from '../../server/pool.js';
import { buildApp } from '../../server/app.js';
import { WEB_ROOT } from '../../scripts/serve.js';
import { openGame, press, shown, takeSounds } from './ui-helpers.js';

const SHOTS = 'test-results/board';
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const SAVE_KEY = 'kelvo-dashmere-save';

/** @type {any} */
let pg;
/** @type {any} */
let pool;
/** @type {import('playwright-core').Browser} */
let browser;
/** @type {(() => Promise<void>)[]} */
const cleanup = [];

before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  pg = await throwawayCluster('browser-board');
  pool = makePool(2);
  browser = await launchBrowser();
});
after(async () => {
  for (const f of cleanup.reverse()) await f().catch(() => {});
  await browser?.close();
  await pool?.destroy();
  await pg?.stop();
});

/**
 * The board and the game on one loopback address, as ./board serves them; `port` 0 picks one.
 * @param {string} url @param {number} [port]
 */
async function serveBoard(url, port = 0) {
  const sql = openDb(url, { max: 4 });
  await migrate(sql);
  const app = await buildApp({ sql, pool, webRoot: WEB_ROOT });
  await app.listen({ host: '127.0.0.1', port });
  const addr = /** @type {import('node:net').AddressInfo} */ (app.server.address());
  let open = true;
  const close = async () => {
    if (!open) return;
    open = false;
    await app.close();
    await sql.end();
  };
  cleanup.push(close);
  return { base: `http://127.0.0.1:${addr.port}/`, port: addr.port, sql, close };
}

/** A player's game in a profile of its own, loaded from the board, at the main menu. @param {string} base */
async function player(base) {
  const g = await openGame({ browser, server: { url: base } }, { host: false });
  await press(g.page, '#b-start');
  await takeSounds(g.page);
  /** @type {string[]} */
  const posts = [];
  g.page.on('request', (r) => {
    if (r.method() === 'POST') posts.push(new URL(r.url()).pathname);
  });
  return { ...g, posts };
}

/**
 * A time trial on a track driven to its finish by the game's autopilot at a person's pace
 * (it decides again only every sixth step, as hands on a pad do), then the results.
 * @param {import('playwright-core').Page} page @param {number} track
 */
async function driveTrial(page, track) {
  await page.evaluate((track) => /** @type {any} */ (window).__game.startTrial(track), track);
  await page.evaluate(() => {
    const t = /** @type {any} */ (window).__game.trial;
    let held = null;
    for (let n = 0; n < 60 * 600 && !t.finished; n++) {
      if (n % 6 === 0) held = { ...t.race.autopilot(t.race.car0) };
      t.step(held);
    }
  });
  for (let n = 0; n < 60 && !(await shown(page)).includes('s-tresults'); n++) await page.clock.fastForward(100);
  assert.deepEqual(await shown(page), ['s-hud', 's-tresults']);
  return page.evaluate(() => /** @type {any} */ (window).__game.trial.bestOfRun);
}

/** The stored save of a browser game. @param {import('playwright-core').Page} page */
const stored = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? '{}'), SAVE_KEY);

/** Waits for a text in an element to match. @param {import('playwright-core').Page} page @param {string} sel @param {RegExp} re */
async function textMatches(page, sel, re) {
  await page.waitForFunction(([sel, src]) => new RegExp(src).test(document.querySelector(sel)?.textContent ?? ''), [sel, re.source], { timeout: 20000 });
  return page.textContent(sel);
}

/** The rows of a board column as their cells' texts. @param {import('playwright-core').Page} page @param {string} col */
const rowsOf = (page, col) => page.$$eval(`${col} .bd-row`, (rows) => rows.map((r) => [...r.querySelectorAll('span:not(:last-child)')].map((s) => s.textContent)));

/** Waits until CSS motion ends, then photographs the page. @param {import('playwright-core').Page} page @param {string} name */
async function shot(page, name) {
  await page.waitForTimeout(600);
  await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

/**
 * axe-core's serious and critical findings on the page as it is (its region rule off, as in
 * a11y.test.js: the race is a canvas). @param {import('playwright-core').Page} page
 */
async function axeFindings(page) {
  await page.evaluate(AXE);
  const run = page.evaluate(async () => {
    const res = await /** @type {any} */ (window).axe.run(document, { rules: { region: { enabled: false } }, resultTypes: ['violations'] });
    return res.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(' | ')}`);
  });
  // axe waits on timers of its own: the test clock runs while it works.
  for (let done = false; !done;) {
    done = await Promise.race([run.then(() => true), new Promise((r) => setTimeout(() => r(false), 50))]);
    if (!done) await page.clock.runFor(50);
  }
  return run;
}

describe('the online board in the game', () => {
  test('a trial sent to the board on the player\'s word, its rank on the board, and another player racing it as a ghost', async () => {
    const board = await serveBoard(await pg.database());
    const a = await player(board.base);
    await shot(a.page, 'menu-day-board');
    // The day's own board, from the menu's card of the day.
    await press(a.page, '#b-day-board');
    assert.deepEqual(await shown(a.page), ['s-board']);
    const day = await a.page.evaluate(async () => (await import('/js/generate.js')).dayOf(Date.now()));
    assert.match(await a.page.textContent('#bd-track'), new RegExp(`^Track of the Day · ${day} · `));
    await textMatches(a.page, '#bd-top', /be the first/);
    await shot(a.page, 'board-of-the-day');
    await press(a.page, '#b-bd-back');
    assert.deepEqual(await shown(a.page), ['s-menu']);
    // The Options row: this game was served by a board, so it is used without an address.
    await a.page.evaluate(() => /** @type {any} */ (window).__game.show('options'));
    await a.page.waitForFunction(() => /** @type {HTMLInputElement} */ (document.getElementById('o-board')).placeholder === 'This site\'s board');
    await shot(a.page, 'options-board-row');

    // The board of the track before anyone has sent a lap.
    await a.page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    await press(a.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    assert.deepEqual(await shown(a.page), ['s-board']);
    assert.equal(await textMatches(a.page, '#bd-top', /be the first/), 'Top 10No laps on this board yet: be the first!');
    await shot(a.page, 'board-empty');

    const best = await driveTrial(a.page, 0);
    assert.ok(best > 0);
    await press(a.page, '#b-tr-send');
    await a.page.waitForSelector('#tr-ask:not(.hidden)');
    // Said before anything leaves the machine: what goes, and where.
    assert.match(await a.page.textContent('#tr-ask-what'), new RegExp(`your run .* and your name to the board at ${board.base.replace(/[./]/g, '\\$&')}`));
    assert.deepEqual(a.posts, [], 'nothing sent before the player says so');
    await a.page.fill('#tr-name', 'Otto Oval');
    await shot(a.page, 'results-send-ask');
    assert.deepEqual(await axeFindings(a.page), [], 'the question before sending');
    await a.page.press('#tr-name', 'Enter');
    assert.equal(await textMatches(a.page, '#tr-sent', /^Sent/), 'Sent: your lap is ranked 1 on the board.');
    assert.deepEqual(a.posts, ['/api/runs']);
    await shot(a.page, 'results-sent');
    const sv = await stored(a.page);
    assert.equal(sv.board.name, 'Otto Oval');
    assert.equal(sv.board.of, board.base);
    assert.match(sv.board.token, /^[A-Za-z0-9_-]{43}$/);
    assert.equal(sv.board.pending, undefined, 'nothing waits once sent');
    // The board keeps the token's hash only.
    const [kept] = await board.sql`SELECT token_hash FROM players WHERE id = ${sv.board.id}`;
    assert.notEqual(Buffer.from(kept.token_hash).toString(), sv.board.token);

    // Track Select, then the track's board: the player's rank in both columns.
    await press(a.page, '#b-tr-levels');
    await press(a.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    await a.page.waitForSelector('#bd-me .bd-row.mine');
    const today = new Date().toISOString().slice(0, 10);
    const lap = await a.page.evaluate(async (best) => (await import('/js/trial.js')).fmtSteps(best), best);
    assert.deepEqual(await rowsOf(a.page, '#bd-top'), [['1', 'Otto Oval', lap, 'Kelvo Roadster', today]]);
    assert.deepEqual(await rowsOf(a.page, '#bd-me'), [['1', 'Otto Oval', lap, 'Kelvo Roadster', today]]);
    assert.equal(await a.page.textContent('#bd-me .bd-head'), 'You: rank 1');
    await shot(a.page, 'board-ranked');
    assert.deepEqual(await axeFindings(a.page), [], 'the board with rows');

    // Another player, in a profile of their own, downloads the entry and races it as a ghost.
    const b = await player(board.base);
    await b.page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    await press(b.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    await b.page.waitForSelector('#bd-top .bd-row');
    assert.equal(await b.page.textContent('#bd-me .bd-head'), 'You', 'no rank for a player who sent nothing');
    await press(b.page, '#bd-top .bd-row .btn');
    await b.page.waitForFunction(() => document.getElementById('s-hud').classList.contains('show'), null, { timeout: 20000 });
    const ghost = await b.page.evaluate(() => {
      const t = /** @type {any} */ (window).__game.trial;
      return { challenge: t.challenge, steps: t.startGhost.steps, track: t.race.levelIndex, onRoad: !!t.ghost };
    });
    assert.deepEqual(ghost, { challenge: true, steps: best, track: 0, onRoad: true });
    for (let n = 0; n < 40; n++) await b.page.clock.runFor(100);
    await shot(b.page, 'racing-board-ghost');
    assert.deepEqual([...a.errors, ...b.errors], []);
    await a.context.close();
    await b.context.close();
  });

  test('with the board stopped the send waits in the save, and goes when the board answers again', async () => {
    const url = await pg.database();
    let board = await serveBoard(url);
    const c = await player(board.base);
    // The game has found the board that served it.
    await c.page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    await press(c.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    await textMatches(c.page, '#bd-top', /be the first/);
    await press(c.page, '#b-bd-back');

    await board.close();
    const best = await driveTrial(c.page, 0);
    await press(c.page, '#b-tr-send');
    await c.page.waitForSelector('#tr-ask:not(.hidden)');
    await c.page.fill('#tr-name', 'Wanda Wait');
    await press(c.page, '#b-tr-send-yes');
    assert.equal(await textMatches(c.page, '#tr-sent', /waits/),
      'The board cannot be reached right now. Your run waits and goes when the board answers.');
    assert.equal(await c.page.textContent('#b-tr-send'), 'Waiting to send');
    await shot(c.page, 'results-send-waits');
    let sv = await stored(c.page);
    assert.equal(sv.board.pending.length, 1);
    assert.equal(sv.board.pending[0].lap, best);
    assert.equal(sv.board.token, undefined);

    // The board screen says so in one line, and keeps the run waiting.
    await press(c.page, '#b-tr-levels');
    await press(c.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    assert.equal(await textMatches(c.page, '#bd-note', /reached/),
      'The board cannot be reached right now. Your run waits to be sent: it goes when the board answers.');
    await shot(c.page, 'board-offline');
    // The game goes on meanwhile: a race starts and runs as ever.
    await c.page.evaluate(() => /** @type {any} */ (window).__game.startRace(0));
    for (let n = 0; n < 10; n++) await c.page.clock.runFor(100);
    assert.equal(await c.page.evaluate(() => /** @type {any} */ (window).__game.race.state), 'countdown');
    await c.page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));

    // The board is back on the same address: opening its screen sends what waits.
    board = await serveBoard(url, board.port);
    await press(c.page, '#trial-grid .tcard .tcard-btns .btn.blue');
    assert.equal(await textMatches(c.page, '#bd-note', /^Sent/), 'Sent: your lap is ranked 1 on the board.');
    await c.page.waitForSelector('#bd-me .bd-row.mine');
    assert.equal((await rowsOf(c.page, '#bd-me'))[0][1], 'Wanda Wait');
    await shot(c.page, 'board-sent-later');
    sv = await stored(c.page);
    assert.equal(sv.board.pending, undefined);
    assert.match(sv.board.token, /^[A-Za-z0-9_-]{43}$/);
    const [row] = await board.sql`SELECT count(*)::int AS n FROM entries`;
    assert.equal(row.n, 1);
    assert.deepEqual(c.errors, []);
    await c.context.close();
  });

  test('More turns to the rows after the top ten by the board\'s own cursor, and Top 10 comes back', async () => {
    const board = await serveBoard(await pg.database());
    // Twelve players' laps, driven at twelve paces: twelve different laps on one board.
    const laps = [];
    for (const car of [0, 1]) {
      for (const hold of [5, 6, 7, 8, 9, 10]) {
        const d = drivenRun(1, car, { hold });
        const r = await request(board.base, 'POST', 'api/runs', { body: { run: d.run, lap: d.best, name: `Pace ${hold} car ${car}` } });
        assert.equal(r.status, 201, r.text);
        assert.equal(r.json.state, 'ranked');
        laps.push(d.best);
      }
    }
    const d = await player(board.base);
    await d.page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    await d.page.evaluate(async () => {
      // The second track's card: open it by unlocking it, as a player who has raced there.
      const { getSave } = await import('/js/store.js');
      getSave().prog[Object.keys(getSave().prog)[0]].unlocked = 2;
      /** @type {any} */ (window).__game.show('levels');
      /** @type {any} */ (window).__game.show('trial');
    });
    await press(d.page, '#trial-grid .tcard:nth-child(2) .tcard-btns .btn.blue');
    await d.page.waitForSelector('#bd-top .bd-row');
    const top = await rowsOf(d.page, '#bd-top');
    assert.deepEqual(top.map((r) => r[0]), ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);
    assert.equal(await d.page.isVisible('#b-bd-more'), true);
    await press(d.page, '#b-bd-more');
    await textMatches(d.page, '#bd-top .bd-head', /^From rank 11$/);
    const rest = await rowsOf(d.page, '#bd-top');
    assert.deepEqual(rest.map((r) => r[0]), ['11', '12']);
    // Every lap once, in order, over the two pages.
    const fmt = await d.page.evaluate(async (ls) => {
      const { fmtSteps } = await import('/js/trial.js');
      return ls.sort((a, b) => a - b).map(fmtSteps);
    }, laps);
    assert.deepEqual([...top, ...rest].map((r) => r[2]), fmt);
    assert.equal(await d.page.isVisible('#b-bd-more'), false, 'no page after the last');
    await shot(d.page, 'board-page-two');
    await press(d.page, '#b-bd-top');
    await textMatches(d.page, '#bd-top .bd-head', /^Top 10$/);
    assert.equal((await rowsOf(d.page, '#bd-top')).length, 10);
    assert.deepEqual(d.errors, []);
    await d.context.close();
  });
});
