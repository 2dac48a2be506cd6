// Time trials as a player meets them: the Time Trial screen, laps driven by keyboard with the
// ghost of the best lap on the road and the gap at each quarter, the results with the
// challenge code, and racing a pasted code. Screenshots go to test-results/ui/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, shown, press, saves, listenTexts, SHOTS, atMenu, frames, settled, driveTrialToFinish, inEveryEngine,
} from './ui-helpers.js';
import { encodeChallenge, decodeChallenge } from '../../web/js/codes.js';

const UI_SHOTS = SHOTS;

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS + '/firefox', { recursive: true });
});
after(async () => { await env.close(); });

const GAP = /^[\u2212+±]\d+\.\d\d$/;

/** Runs the real frame loop in frames of 0.1 s (six steps each) until cond holds in the page. */
async function runUntil(page, cond, arg, maxFrames = 900) {
  for (let n = 0; n < maxFrames; n++) {
    if (await page.evaluate(cond, arg)) return n;
    await page.clock.fastForward(100);
  }
  throw new Error('never happened: ' + cond);
}

/** Keeps the car near the middle of the road with the arrow keys while the race runs. */
async function steer(page) {
  const x = await page.evaluate(() => {
    const r = /** @type {any} */ (window).__game.race;
    return r.playerX - r.seg((r.position + 839.1) % r.L).curve * 0.04;
  });
  if (x > 0.08) {
    await page.keyboard.up('ArrowRight');
    await page.keyboard.down('ArrowLeft');
  } else if (x < -0.08) {
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.down('ArrowRight');
  } else {
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('ArrowRight');
  }
}

/**
 * Pixels of the race's next picture that the ghost changes: the frame drawn with and without
 * its hook, with the platform's random numbers held still for both.
 */
async function ghostPixels(page) {
  return page.evaluate(() => {
    const r = /** @type {any} */ (window).__game.race;
    const random = Math.random;
    Math.random = () => 0.5;
    const paint = () => {
      const cv = new OffscreenCanvas(1280, 720);
      const c = cv.getContext('2d');
      r.render(c, 1280, 720);
      return c.getImageData(0, 0, 1280, 720).data;
    };
    const withGhost = paint();
    const hook = r.ghost;
    r.ghost = null;
    const without = paint();
    r.ghost = hook;
    Math.random = random;
    let n = 0;
    let top = 720;
    for (let i = 0; i < withGhost.length; i += 4) {
      if (withGhost[i] !== without[i] || withGhost[i + 1] !== without[i + 1] || withGhost[i + 2] !== without[i + 2]) {
        n++;
        top = Math.min(top, Math.floor(i / 4 / 1280));
      }
    }
    return { n, top };
  });
}

describe('a time trial driven by keyboard', () => {
  test('a first lap, then a second with its ghost on the road and the gap shown at each quarter', async () => {
    const { page, errors } = await atMenu(env);
    await press(page, '[data-go="levels"]');
    await press(page, '#b-trial');
    assert.deepEqual(await shown(page), ['s-trial']);
    assert.equal(await page.$$eval('#trial-grid .lvl', (c) => c.length), 1);
    await page.waitForTimeout(600);
    await page.screenshot({ path: `${SHOTS}/trial-screen.png` });
    await press(page, '#trial-grid .lvl:nth-child(1)');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.rivals.length), 0);

    await page.keyboard.down('ArrowUp');
    await runUntil(page, () => /** @type {any} */ (window).__game.race.lapIndex >= 0);
    // The first lap, with nitro at its start; no ghost yet, so no gap.
    await page.keyboard.down('Space');
    const texts = await listenTexts(page);
    for (let n = 0; n < 900; n++) {
      if (await page.evaluate(() => /** @type {any} */ (window).__game.race.lapIndex >= 1)) break;
      if (n === 20) await page.keyboard.up('Space');
      if (n % 3 === 0) await steer(page);
      await page.clock.fastForward(100);
    }
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.lapIndex), 1);
    assert.ok(!(await texts()).some((t) => GAP.test(t.t)), 'a gap without a ghost');
    // The lap is kept as the track's ghost and written to the save at once.
    const written = JSON.parse((await saves(page)).at(-1));
    const lap = await page.evaluate(() => /** @type {any} */ (window).__game.trial.laps[0]);
    assert.equal(written.ghosts[0].steps, lap);
    assert.equal(written.coins, 0);

    // The second lap: the ghost starts from the line with the player. The first lap began
    // slowly, from the grid, so the player waits on the brake for the ghost to pass; then it
    // is drawn on the road ahead, and at each quarter the gap shows.
    await page.keyboard.up('ArrowUp');
    await page.keyboard.down('ArrowDown');
    await runUntil(page, () => {
      const g = /** @type {any} */ (window).__game;
      return g.trial.hud().ghostDist > g.race.playerDist + 600;
    }, undefined, 100);
    await page.keyboard.up('ArrowDown');
    await page.keyboard.down('ArrowUp');
    await frames(page, 10);
    const px = await ghostPixels(page);
    assert.ok(px.n > 2000, `ghost pixels ${px.n}`);
    assert.ok(px.top > 300, `ghost drawn up at row ${px.top}, above the road`);
    await page.screenshot({ path: `${SHOTS}/trial-ghost.png` });

    await texts();
    let gaps = [];
    for (let n = 0; n < 400 && gaps.length === 0; n++) {
      if (n % 3 === 0) await steer(page);
      await page.clock.fastForward(100);
      gaps = (await texts()).filter((t) => GAP.test(t.t));
    }
    assert.ok(gaps.length > 0, 'no gap shown');
    const g = gaps.at(-1);
    const gap = await page.evaluate(() => /** @type {any} */ (window).__game.trial.gap);
    assert.equal(g.t[0], gap < 0 ? '\u2212' : gap > 0 ? '+' : '±');
    assert.equal(g.fill, gap < 0 ? '#1f9a1a' : gap > 0 ? '#e8432a' : '#3a4a7a');
    await page.screenshot({ path: `${SHOTS}/trial-gap.png` });
    assert.deepEqual(errors, []);
    await page.close();
  });
});

/** Drives the trial on in the page, by a scripted driver, without drawing, until it finishes. */
const driveToFinish = driveTrialToFinish;

const rowsOf = (page) => page.$$eval('#tr-laps > div', (rows) => rows.map((d) => [d.querySelector('span').textContent, d.querySelector('b').textContent]));

/** Runs frames until the trial's results are up. */
async function toResults(page) {
  await runUntil(page, () => document.getElementById('s-tresults').classList.contains('show'), undefined, 40);
  await page.waitForTimeout(500);
}

/** The labels of the trial results' buttons that show. */
const buttonsOf = (page) => page.$$eval('#s-tresults .panel-foot .btn', (els) => els.filter((e) => e.getClientRects().length > 0).map((e) => e.textContent));

describe('results, challenge codes and racing a friend\'s lap', () => {
  inEveryEngine('laps with the best marked, the code copied (or shown to copy by hand), a pasted code raced', async (env, engine) => {
    const SHOTS = engine === 'firefox' ? `${UI_SHOTS}/firefox` : UI_SHOTS;
    const { page, context, errors } = await atMenu(env);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await press(page, '[data-go="levels"]');
    await press(page, '#b-trial');
    await press(page, '#trial-grid .lvl:nth-child(1)');
    await driveToFinish(page);
    await toResults(page);
    assert.deepEqual(await shown(page), ['s-hud', 's-tresults']);

    const laps = await page.evaluate(() => /** @type {any} */ (window).__game.trial.laps);
    const fmt = (steps) => {
      const h = Math.floor(steps / 60 * 100 + 0.5);
      return Math.floor(h / 6000) + ':' + String(Math.floor(h % 6000 / 100)).padStart(2, '0') + '.' + String(h % 100).padStart(2, '0');
    };
    const best = Math.min(...laps);
    assert.deepEqual(await rowsOf(page), [
      ...laps.map((s, i) => ['Lap ' + (i + 1) + (s === best ? ' ★ best' : ''), fmt(s)]),
      ['Total', fmt(laps.reduce((a, b) => a + b))],
    ]);
    assert.equal(await page.textContent('#tr-title'), 'New Record!');
    assert.equal(await page.textContent('#tr-record'), 'First best lap set: ' + fmt(best));
    const sv = JSON.parse((await saves(page)).at(-1));
    assert.equal(sv.coins, 0);
    assert.equal(sv.ghosts[0].steps, best);
    await page.screenshot({ path: `${SHOTS}/trial-results.png` });

    // Copied to the clipboard, and shown (where the test may grant the clipboard to the page).
    const code = encodeChallenge(sv.ghosts[0]);
    assert.deepEqual(decodeChallenge(code), { ok: true, ghost: sv.ghosts[0] });
    if (env.clipboard) {
      await press(page, '#b-tr-copy');
      await page.waitForFunction(() => document.getElementById('tr-copied').textContent !== '');
      assert.equal(await page.textContent('#tr-copied'), 'Challenge code copied! Send it to a friend.');
      assert.equal(await page.inputValue('#tr-code'), code);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
    }

    // A page that may not write the clipboard shows the code selected, to copy by hand.
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError'));
      document.execCommand = () => false;
      document.getElementById('tr-copied').textContent = '';
    });
    await press(page, '#b-tr-copy');
    await page.waitForFunction(() => document.getElementById('tr-copied').textContent !== '');
    assert.equal(await page.textContent('#tr-copied'), 'Copying is not allowed here: press Ctrl+C to copy the selected code.');
    assert.deepEqual(await page.$eval('#tr-code', (f) => [f.value, f.selectionStart, f.selectionEnd, document.activeElement === f, f.getClientRects().length > 0]),
      [code, 0, code.length, true, true]);
    await page.screenshot({ path: `${SHOTS}/trial-results-code.png` });

    // Track Select leads to the time trial screen, where codes are pasted. Refused codes say
    // why and change nothing; a good one races that lap, in the challenge's colour.
    await press(page, '#b-tr-levels');
    assert.deepEqual(await shown(page), ['s-trial']);
    assert.match(await page.textContent('#trial-grid .lvl .best'), new RegExp('Best lap: ' + fmt(best).replace('.', '\\.')));
    const written = (await saves(page)).length;
    const cases = [
      ['', 'Paste a challenge code first.'],
      ['hello', 'That text holds no challenge code: a code starts with KD1- or KD11-.'],
      [code.slice(0, -4), 'That challenge code is damaged. Copy it again, whole, and paste it here.'],
      ['KD7-' + code.slice(4), 'That challenge code is from another version of the game (this one races codes that start with KD1- or KD11-), so it cannot be raced here.'],
    ];
    for (const [text, msg] of cases) {
      await page.fill('#c-code', text);
      await press(page, '#b-challenge');
      assert.equal(await page.textContent('#c-msg'), msg);
      assert.deepEqual(await shown(page), ['s-trial']);
    }
    assert.equal((await saves(page)).length, written);
    await page.screenshot({ path: `${SHOTS}/trial-refused.png` });

    // Pasted from a chat, with words around it and a line break inside.
    await page.fill('#c-code', `Beat this! "${code.slice(0, 50)}\n${code.slice(50)}" :)`);
    await page.press('#c-code', 'Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.deepEqual(await page.evaluate(() => {
      const t = /** @type {any} */ (window).__game.trial;
      return [t.challenge, t.ghost.steps];
    }), [true, best]);
    const texts = await listenTexts(page);
    await frames(page, 3);
    assert.ok((await texts()).some((t) => t.t === 'CHALLENGE ' + fmt(best)));
    // Into the first lap a little slower than the friend: their ghost, in purple, is ahead.
    await page.evaluate(() => {
      const t = /** @type {any} */ (window).__game.trial;
      const r = t.race;
      for (let n = 0; n < 60 * 60 && !(r.lapIndex === 0 && t.n > 40); n++) {
        const aim = r.seg((r.position + 839.1) % r.L).curve * 0.04;
        t.step({ up: r.lapIndex < 0 || n % 4 !== 0, down: false, left: r.playerX > aim + 0.05, right: r.playerX < aim - 0.05, nitro: false });
      }
    });
    await frames(page, 2);
    assert.ok((await ghostPixels(page)).n > 500);
    await page.screenshot({ path: `${SHOTS}/trial-challenge.png` });

    // Its results offer the same challenge again, first for Enter; the other button races your
    // own best lap instead. Each says which.
    await driveToFinish(page);
    await toResults(page);
    assert.deepEqual(await buttonsOf(page), ['Track Select', 'Race your best lap', 'Retry the challenge', 'Watch Replay']);
    assert.equal(await page.getAttribute('#s-tresults', 'data-first'), 'b-tr-ghost');
    assert.match(await page.textContent('#tr-record'), /challenge/i);
    await page.screenshot({ path: `${SHOTS}/trial-results-challenge.png` });
    await press(page, '#b-tr-ghost');
    const raced = () => page.evaluate(() => {
      const t = /** @type {any} */ (window).__game.trial;
      return [t.challenge, t.ghost.steps];
    });
    assert.deepEqual(await raced(), [true, best]);
    await driveToFinish(page);
    await toResults(page);
    await press(page, '#b-tr-retry');
    const own = JSON.parse((await saves(page)).at(-1)).ghosts[0].steps;
    assert.deepEqual(await raced(), [false, own]);
    // After your own laps there is no challenge to retry.
    await driveToFinish(page);
    await toResults(page);
    assert.deepEqual(await buttonsOf(page), ['Track Select', 'Race your best lap', 'Watch Replay']);
    assert.equal(await page.getAttribute('#s-tresults', 'data-first'), 'b-tr-retry');
    assert.deepEqual(errors, []);
    await context.close();
  }, { before, after, test, describe });
});

describe('the keyboard in the time trial\'s fields', () => {
  const focusedId = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.className || null);

  test('arrows and Escape lead out of the code fields; a second Escape leaves the screen', async () => {
    const { page, context, errors } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    await settled(page, '#s-trial .panel');
    await page.focus('#c-code');
    await page.evaluate(() => document.body.classList.add('nav'));
    await page.keyboard.type('KD1-abc');
    // Left and Right move the caret in the text; at its end Right goes on to the button.
    await page.keyboard.press('ArrowLeft');
    assert.equal(await focusedId(page), 'c-code');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focusedId(page), 'c-code');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focusedId(page), 'b-challenge');
    // Up from the field goes to the cards above it (a card's buttons under its picture are
    // the nearest); Escape in the field leaves the field only.
    await page.focus('#c-code');
    await page.keyboard.press('ArrowUp');
    assert.ok(await page.evaluate(() => !!document.activeElement?.closest('#trial-grid .tcard')), await focusedId(page));
    await page.focus('#c-code');
    await page.keyboard.press('Escape');
    assert.equal(await focusedId(page), 'b-challenge');
    assert.deepEqual(await shown(page), ['s-trial']);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-levels']);
    assert.equal(await page.inputValue('#c-code'), 'KD1-abc', 'typing went to the field, not the menus');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('after Copy challenge code, Escape leaves the code, then the results', async () => {
    const { page, context, errors } = await atMenu(env);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => /** @type {any} */ (window).__game.startTrial(0));
    await driveToFinish(page);
    await toResults(page);
    await page.evaluate(() => document.body.classList.add('nav'));
    await press(page, '#b-tr-copy');
    await page.waitForFunction(() => document.getElementById('tr-copied').textContent !== '');
    assert.equal(await focusedId(page), 'tr-code');
    await page.keyboard.press('Escape');
    assert.notEqual(await focusedId(page), 'tr-code');
    assert.deepEqual(await shown(page), ['s-hud', 's-tresults']);
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-trial']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('each track card with a kept lap copies its code, at any time, not only after a trial', async () => {
    const { page, context, errors } = await atMenu(env);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => /** @type {any} */ (window).__game.startTrial(0));
    await driveToFinish(page);
    await toResults(page);
    await press(page, '#b-tr-levels');
    assert.deepEqual(await shown(page), ['s-trial']);
    // Only the track with a kept lap offers a code.
    assert.deepEqual(await page.$$eval('#trial-grid .tcard', (cards) => cards.map((c) => c.querySelector('.btn.purple')?.textContent ?? null)),
      ['Copy code']);
    await press(page, '#trial-grid .tcard .btn');
    await page.waitForFunction(() => document.getElementById('c-msg').textContent !== '');
    assert.equal(await page.textContent('#c-msg'), 'Code of your Kelvo Meadows lap copied! Send it to a friend.');
    const code = await page.evaluate(() => navigator.clipboard.readText());
    const sv = JSON.parse((await saves(page)).at(-1));
    assert.deepEqual(decodeChallenge(code), { ok: true, ghost: sv.ghosts[0] });
    await page.screenshot({ path: `${SHOTS}/trial-copy-code.png` });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a friend\'s code for a track not unlocked yet is raced as a trial that keeps nothing, and says so', async () => {
    // The friend's lap on Frosty Peaks, driven in a game of their own.
    const friend = await atMenu(env);
    await friend.page.evaluate(() => /** @type {any} */ (window).__game.startTrial(3));
    await driveToFinish(friend.page);
    const code = await friend.page.evaluate(async () => {
      const { encodeChallenge } = await import('./js/codes.js');
      return encodeChallenge(/** @type {any} */ (window).__game.trial.lastGhost);
    });
    await friend.context.close();

    // A new player, with only the first track open.
    const { page, context, errors } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.show('trial'));
    assert.deepEqual(await shown(page), ['s-trial']);
    const written = (await saves(page)).length;
    await page.fill('#c-code', `you have to try this one ${code}`);
    await press(page, '#b-challenge');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.deepEqual(await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return [g.race.levelIndex, g.trial.challenge, g.race.state, g.race.banner];
    }), [3, true, 'countdown', 'Not unlocked for races yet · this trial keeps no lap']);
    await frames(page, 3);
    await page.screenshot({ path: `${SHOTS}/trial-locked-challenge.png` });
    await driveToFinish(page);
    await toResults(page);
    assert.match(await page.textContent('#tr-record'), /^Not unlocked for races yet: a lap here is not kept\. · (Challenge beaten|The challenge stands)/);
    assert.equal(await page.textContent('#tr-title'), 'Time Trial');
    assert.deepEqual(await buttonsOf(page), ['Track Select', 'Retry the challenge', 'Watch Replay']);
    // Nothing reached the save: no lap, no track.
    const all = await saves(page);
    for (const text of all.slice(written)) {
      const sv = JSON.parse(text);
      assert.equal(sv.ghosts?.[3], undefined);
      assert.equal(sv.prog.easy.unlocked, 1);
    }
    // The challenge again is the same invitation.
    await press(page, '#b-tr-ghost');
    assert.deepEqual(await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return [g.race.levelIndex, g.race.banner, g.trial.onBest];
    }), [3, 'Not unlocked for races yet · this trial keeps no lap', null]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('two laps of the same best time: only the first is marked best', async () => {
    const { page, context, errors } = await atMenu(env);
    await page.evaluate(() => /** @type {any} */ (window).__game.startTrial(0));
    await driveToFinish(page);
    await page.evaluate(() => {
      const t = /** @type {any} */ (window).__game.trial;
      t.laps = [t.laps[0] + 200, t.laps[0], t.laps[0]];
    });
    await toResults(page);
    const marked = await page.$$eval('#tr-laps > div', (rows) => rows.map((d) => d.classList.contains('best-lap')));
    assert.deepEqual(marked, [false, true, false, false]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
