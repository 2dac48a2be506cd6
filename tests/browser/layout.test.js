// Every screen at the game's own 1280 x 720: each titled panel, ribbon, coin and star box,
// button, card and result star is measured, must lie wholly on the stage, and must not sit
// on top of another one (an element may only overlap what it lies inside); and no button's
// label may be wider than the button. Screenshots of every screen go to test-results/layout/.
// Then every screen and state again in each language, at 1280 x 720 and on a phone held
// sideways: no text cut by its box or its panel, focus rings clear of the words beside them,
// and right to left each row reads from the right (pictures under test-results/layout/i18n/).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { setup, openGame, frames, shown, press, settled, raceField, saveWith, driveTrialToFinish, inEveryEngine, fakeBoard, recordReplay, watchRecorded, playersNearLine } from './ui-helpers.js';
import { storedGhosts } from '../fixtures/ghost-save.js';
import { plugPads, padTapAt, A } from './pad-helpers.js';
import { LANGUAGES } from '../../web/js/i18n.js';

const SHOTS = 'test-results/layout';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS + '/firefox', { recursive: true });
});
after(async () => { await env.close(); });

/** What is measured: everything a player reads or clicks, and the boxes that frame it. */
const MEASURED = [
  '.panel', '.ribbon', '.coinbox', '.starsbox', '.btn', '.roundbtn', '.arrow', '.bigstar', '.lvl', '.diff',
  '.hint', '.logo', '#loading', '.credit', '.r-rows > div', '.r-unlock', '.opt', '.howto .row', '.howto p',
  '.g-show', '.g-stats .stat', '.bind-row', '.bind-note',
  '.champ-card', '.trophy-row', '.st-sub', '.st-table', '.st-info', '.podium .step', '.pd-trophy',
  '.day-card', '.cu-wordrow', '.cu-row', '.cu-right canvas', '.cu-chip', '.cu-diff', '.couple-need',
  // Every control a player can reach, and the key caps and buttons How to Play draws.
  'button', 'input:not([type="hidden"])', 'select', 'textarea', '.key', '.pb', '.tb',
].join(', ');

/**
 * @typedef {{ name: string, x: number, y: number, w: number, h: number, path: number[], text?: number, room?: number, panel?: boolean, hidden?: boolean }} Box
 * `path` lists the indexes of the measured boxes the element lies inside; a button's `text` is
 * the width of its label and `room` the width its padding leaves for it; `panel` marks a panel.
 */

/** The boxes of every measured element on the shown screens, in stage pixels. @returns {Promise<Box[]>} */
function measure(page) {
  return page.evaluate((selector) => {
    const stage = /** @type {HTMLElement} */ (document.getElementById('stage'));
    const s = stage.getBoundingClientRect();
    const k = s.width / 1280;
    const els = Array.from(stage.querySelectorAll(selector)).filter((e) => e.getClientRects().length > 0);
    const name = (e) => {
      const screen = e.closest('.screen')?.id ?? '';
      const label = e.id ? '#' + e.id : '.' + Array.from(e.classList).join('.');
      const text = (e.textContent ?? '').trim().replace(/\s+/g, ' ').slice(0, 24);
      return `${screen} ${label}${text ? ` "${text}"` : ''}`;
    };
    // The logo spans the stage's width as a box; what shows is its two lines and the flag.
    const logoBox = (e) => {
      const rects = Array.from(e.querySelectorAll('.l1, .l2')).map((p) => {
        const range = document.createRange();
        range.selectNodeContents(p);
        return range.getBoundingClientRect();
      });
      rects.push(e.querySelector('.flagline').getBoundingClientRect());
      const x = Math.min(...rects.map((r) => r.left));
      const y = Math.min(...rects.map((r) => r.top));
      return new DOMRect(x, y, Math.max(...rects.map((r) => r.right)) - x, Math.max(...rects.map((r) => r.bottom)) - y);
    };
    /** What shows of an element in a list that scrolls: the part inside the list, or nothing. */
    const inView = (e, r) => {
      let out = r;
      for (let a = e.parentElement; a && a !== stage; a = a.parentElement) {
        const oy = getComputedStyle(a).overflowY;
        if (oy !== 'auto' && oy !== 'scroll') continue;
        const b = a.getBoundingClientRect();
        const top = Math.max(out.top, b.top);
        const bottom = Math.min(out.bottom, b.bottom);
        if (bottom <= top) return null;
        out = new DOMRect(out.left, top, out.width, bottom - top);
      }
      return out;
    };
    const shownEls = els.map((e) => ({ e, r: inView(e, e.classList.contains('logo') ? logoBox(e) : e.getBoundingClientRect()) }));
    return shownEls.map(({ e, r: seen }) => {
      // Scrolled out of its list: nothing of it shows, and it is left out (its place keeps the indexes).
      if (!seen) return { name: name(e), x: 0, y: 0, w: 0, h: 0, path: [], hidden: true };
      const r = seen;
      // A panel's blue ring is drawn 4 pixels outside its border.
      const ring = e.classList.contains('panel') ? 4 : 0;
      /** @type {Record<string, any>} */
      const box = {
        name: name(e),
        x: (r.x - s.x) / k - ring,
        y: (r.y - s.y) / k - ring,
        w: r.width / k + 2 * ring,
        h: r.height / k + 2 * ring,
        path: els.map((o, j) => (o !== e && o.contains(e) ? j : -1)).filter((j) => j >= 0),
      };
      if (e.classList.contains('panel')) box.panel = true;
      if (e.classList.contains('btn')) {
        // The label's own width, line by line, against the button's width less its padding
        // (what only screen readers get takes no room).
        const lines = [];
        const texts = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
        for (let n = texts.nextNode(); n; n = texts.nextNode()) {
          if (n.parentElement?.closest('.sr-only')) continue;
          const range = document.createRange();
          range.selectNodeContents(n);
          lines.push(...Array.from(range.getClientRects()));
        }
        const st = getComputedStyle(e);
        box.text = Math.max(0, ...lines.map((l) => l.width)) / k;
        // The box is measured on the scaled stage, its padding and border in the page's own pixels.
        box.room = r.width / k - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight) - parseFloat(st.borderLeftWidth) - parseFloat(st.borderRightWidth);
      }
      return box;
    });
  }, MEASURED);
}

/** The boxes the head-up display draws on the canvas, while a race is on screen. @type {Box[]} */
const HUD_BOXES = [
  ['hud position box', 18, 16, 190, 92],
  ['hud lap box', 530, 16, 220, 92],
  ['hud coin box', 1050, 16, 140, 64],
  ['hud speedometer', 22, 504, 204, 204],
  ['hud nitro gauge', 936, 616, 332, 72],
].map(([name, x, y, w, h]) => ({ name: /** @type {string} */ (name), x: +x, y: +y, w: +w, h: +h, path: [] }));

/**
 * What is wrong with a set of boxes: any part off the stage, and any two boxes that overlap
 * where neither lies inside the other.
 * @param {Box[]} boxes
 */
function faults(all) {
  const out = [];
  const E = 0.5;
  // What a list has scrolled out of view is not on the screen.
  const boxes = all.map((b) => (b.hidden ? { ...b, x: -1e6, y: -1e6, w: 0, h: 0, gone: true } : b));
  for (const b of boxes) {
    if (b.gone) continue;
    if (b.x < -E || b.y < -E || b.x + b.w > 1280 + E || b.y + b.h > 720 + E) {
      out.push(`${b.name} leaves the stage: ${[b.x, b.y, b.w, b.h].map(Math.round)}`);
    }
  }
  // A button drawn in a panel stays within its frame.
  for (const b of boxes) {
    if (b.text === undefined || b.gone) continue;
    for (const p of b.path.map((j) => boxes[j]).filter((o) => o.panel)) {
      if (b.x < p.x - E || b.y < p.y - E || b.x + b.w > p.x + p.w + E || b.y + b.h > p.y + p.h + E) {
        out.push(`${b.name} sticks out of its panel: ${[b.x, b.y, b.w, b.h].map(Math.round)} in ${[p.x, p.y, p.w, p.h].map(Math.round)}`);
      }
    }
  }
  for (const b of boxes) {
    if (!b.gone && b.text !== undefined && b.text > b.room + E) out.push(`${b.name}: its label (${Math.round(b.text)} px) is wider than the button (${Math.round(b.room)} px)`);
  }
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i];
      const b = boxes[j];
      if (a.path.includes(j) || b.path.includes(i)) continue;
      const dx = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      const dy = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      if (dx > E && dy > E) out.push(`${a.name} overlaps ${b.name} by ${Math.round(dx)} x ${Math.round(dy)}`);
    }
  }
  return out;
}

/** Waits for the entrance motion of every shown screen to end, then measures and photographs. */
async function look(page, shot) {
  await page.mouse.move(0, 0);
  for (const id of await shown(page)) await settled(page, `#${id}`);
  for (const sel of ['.lvl', '.menu-col .btn', '.bigstar.on']) {
    const n = await page.$$eval(sel, (els) => els.filter((e) => e.getClientRects().length > 0).length);
    for (let i = 1; i <= n; i++) await settled(page, `.screen.show ${sel}:nth-of-type(${i})`).catch(() => {});
  }
  await page.waitForTimeout(100);
  await page.screenshot({ path: `${SHOTS}${page.engine === 'firefox' ? '/firefox' : ''}/${shot}.png` });
  const boxes = await measure(page);
  // Under the pause, options and results screens the head-up display lies dimmed behind them.
  const screens = await shown(page);
  return screens.length === 1 && screens[0] === 's-hud' ? boxes.concat(HUD_BOXES) : boxes;
}

async function toResults(page) {
  for (let n = 0; n < 400 && (await raceField(page, 'state')) !== 'race'; n++) await frames(page, 6);
  await page.evaluate(async () => {
    const { PLAYER_Z } = await import('/js/engine.js');
    const r = /** @type {any} */ (window).__game.race;
    for (const rv of r.rivals) rv.dist = -1e7;
    r.pdist = r.finishDist - PLAYER_Z - 600;
    r.position = r.pdist % r.L;
    r.speed = 9000;
  });
  for (let n = 0; n < 400 && !(await shown(page)).includes('s-results'); n++) await frames(page, 1);
  // All three stars lit.
  await page.clock.runFor(1200);
}

/** Drives the time trial on the road to its finish at once, then runs frames to its results. */
async function trialToResults(page) {
  await driveTrialToFinish(page);
  for (let n = 0; n < 400 && !(await shown(page)).includes('s-tresults'); n++) await frames(page, 1);
}

describe('nothing off the stage, nothing on top of anything else, no label wider than its button, at 1280 x 720', () => {
  // A rich player with a long coin count makes the widest coin and star boxes; a championship
  // one race from its end and a trophy on each difficulty fill the menu's corners.
  const stored = saveWith((r) => {
    r.coins = 98765;
    // Five recent made tracks with long words, and the last days raced.
    r.made = ['wwwwwwwwwwwwwwwwwwww', 'mmmmmmmmmmmmmmmmmmmm', 'banana split', 'kiwi', 'zoom zoom zoom'].map((word) => ({
      track: { v: 1, word, theme: 'word', length: 'medium', twist: 'twisty', hills: 'rolling' }, best: 0,
    }));
    r.days = ['2026-03-01', '2026-02-28', '2026-02-27', '2026-02-26', '2026-02-25', '2026-02-24', '2026-02-23'].map((day) => ({ day, best: 125.5 }));
    r.prog.medium = { stars: [3, 2, 1, 0, 0, 0], best: [83.41666666666322, 95.5, 101.25, 0, 0, 0], unlocked: 4 };
    // Every track open to time trials, each with a kept lap and its Copy code button.
    r.prog.hard.unlocked = 6;
    r.ghosts = storedGhosts([2700, 2880, 3000, 3100, 2950, 3300]);
    r.prog.easy.unlocked = 6;
    r.trophies = { easy: 'gold', medium: 'silver', hard: 'bronze' };
    r.champ = {
      diff: 0, car: 0, next: 5,
      points: { you: 42, rival0: 46, rival1: 32, rival2: 20, rival3: 10, rival4: 5 },
      places: {
        you: [2, 1, 3, 1, 2], rival0: [1, 2, 1, 2, 1], rival1: [3, 3, 2, 3, 3],
        rival2: [4, 4, 4, 4, 4], rival3: [5, 5, 5, 5, 5], rival4: [6, 6, 6, 6, 6],
      },
    };
  });

  inEveryEngine('every screen, from the start screen to the results, the championship\'s podium and the time trials', async (env) => {
    const { page, context, errors } = await openGame(env, { stored });
    const game = (fn, ...args) => page.evaluate(([fn, args]) => /** @type {any} */ (window).__game[fn](...args), [fn, args]);
    const found = {};
    found.splash = faults(await look(page, 'splash'));
    await press(page, '#b-start');
    found.menu = faults(await look(page, 'menu'));
    for (const name of ['levels', 'garage', 'howto', 'options', 'controls']) {
      await game('show', name);
      found[name] = faults(await look(page, name));
    }
    // A volume moved gives the player settings of their own: How to Play then shows their keys.
    await game('show', 'options');
    await page.focus('#v-music');
    await page.keyboard.press('ArrowLeft');
    await game('show', 'howto');
    found['howto with settings of your own'] = faults(await look(page, 'howto-own'));
    // The custom track with the longest word and name, and recent tracks to pick again; the day's.
    await game('show', 'custom');
    await page.fill('#cu-word', 'wwwwwwwwwwwwwwwwwwww');
    await press(page, '#cu-choices [data-value="meadow"]');
    found.custom = faults(await look(page, 'custom'));
    await press(page, '#day-card');
    found['track of the day'] = faults(await look(page, 'day'));
    await game('show', 'menu');
    await game('startRace', 0);
    await frames(page, 30);
    found.hud = faults(await look(page, 'hud'));
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    found.pause = faults(await look(page, 'pause'));
    await press(page, '#s-pause [data-go="options"]');
    found['options over a race'] = faults(await look(page, 'options-over-race'));
    await press(page, '#s-options [data-go="back"]');
    await press(page, '#b-resume');
    await toResults(page);
    assert.deepEqual(await shown(page), ['s-hud', 's-results']);
    found.results = faults(await look(page, 'results'));

    // The championship's last race: its table before and after, its results and the podium.
    await press(page, '#b-r-menu');
    await press(page, '#b-m-continue');
    found.standings = faults(await look(page, 'standings'));
    await press(page, '#b-st-next');
    await toResults(page);
    found['championship results'] = faults(await look(page, 'champ-results'));
    await press(page, '#b-r-next');
    found['final standings'] = faults(await look(page, 'final-standings'));
    await press(page, '#b-st-next');
    assert.deepEqual(await shown(page), ['s-podium']);
    found.podium = faults(await look(page, 'podium'));

    // The time trials: the screen with a card and a code for every track, the results of your
    // own laps, and those of a friend's challenge.
    await game('show', 'trial');
    found.trial = faults(await look(page, 'trial'));
    await game('startTrial', 0);
    await trialToResults(page);
    found['trial results'] = faults(await look(page, 'trial-results'));
    await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      g.startTrial(0, g.save.ghosts[0]);
    });
    await trialToResults(page);
    assert.equal(await page.isVisible('#b-tr-ghost'), true);
    found['trial results of a challenge'] = faults(await look(page, 'trial-results-challenge'));

    for (const list of Object.values(found)) list.sort();
    assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
    assert.deepEqual(errors, []);
    await context.close();
  }, { before, after, test, describe });
});

describe('the menu\'s own figures', () => {
  test('the column as laid out, six buttons on the stage, and on a touch screen the 2 Players note beside them', async () => {
    const { page, context, errors } = await openGame(env, { touch: true });
    await press(page, '#b-start');
    const figures = () => page.evaluate(() => {
      const col = getComputedStyle(document.querySelector('#s-menu .menu-col'));
      const b = getComputedStyle(document.getElementById('b-quit'));
      const hint = getComputedStyle(document.querySelector('#s-levels .panel-foot .hint'));
      return {
        top: col.top, gap: col.rowGap, font: b.fontSize,
        padding: [b.paddingTop, b.paddingLeft, b.paddingBottom, b.paddingRight].join(' '),
        hint: [hint.fontSize, hint.lineHeight].join(' '),
      };
    });
    assert.deepEqual(await figures(), { top: '272px', gap: '12px', font: '30px', padding: '8px 30px 12px 30px', hint: '17px 21.25px' });
    assert.equal(await page.isVisible('#m-couple-need'), true);
    assert.equal(await page.textContent('#m-couple-need'), '2-4 Players needs a keyboard or two pads');
    assert.deepEqual(faults(await look(page, 'menu-touch')), []);
    const quit = await page.$eval('#b-quit', (e) => e.getBoundingClientRect().bottom);
    assert.ok(quit <= 712, `Quit ends at ${quit}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

/**
 * Focuses each button of the screen as the keyboard would, and lists the texts of `around`
 * that its ring (the outline past its border, and the glow's edge) touches.
 */
async function touched(page, screen, around) {
  return page.evaluate(([screen, around]) => {
    document.body.classList.add('nav');
    // On a scaled stage (a phone) the ring is drawn at the stage's scale too.
    const k = /** @type {HTMLElement} */ (document.getElementById('stage')).getBoundingClientRect().width / 1280;
    const out = [];
    const root = document.getElementById('s-' + screen);
    const texts = Array.from(root.querySelectorAll(around)).filter((e) => e.getClientRects().length > 0 && e.textContent.trim());
    for (const b of Array.from(root.querySelectorAll('.btn')).filter((e) => e.getClientRects().length > 0)) {
      b.focus();
      const st = getComputedStyle(b);
      // The white outline, then the orange edge and the first of the glow around it.
      const reach = (parseFloat(st.outlineOffset) + parseFloat(st.outlineWidth) + 6) * k;
      const r = b.getBoundingClientRect();
      for (const t of texts) {
        const range = document.createRange();
        range.selectNodeContents(t);
        for (const q of range.getClientRects()) {
          if (q.left < r.right + reach && q.right > r.left - reach && q.top < r.bottom + reach && q.bottom > r.top - reach) {
            out.push(`${b.textContent.trim()} touches "${t.textContent.trim().slice(0, 30)}"`);
            break;
          }
        }
      }
    }
    return out;
  }, [screen, around]);
}

describe('a focus ring keeps clear of the words around it', () => {
  test('on the track screen and by the progress file', async () => {
    const { page, context, errors } = await openGame(env, { host: false });
    await press(page, '#b-start');
    await page.evaluate(() => /** @type {any} */ (window).__game.show('levels'));
    await settled(page, '#s-levels .panel');
    assert.deepEqual(await touched(page, 'levels', '.hint, .lvl-note'), []);
    await page.evaluate(() => /** @type {any} */ (window).__game.show('options'));
    await settled(page, '#s-options .panel');
    await page.evaluate(() => {
      document.getElementById('pf-note').textContent = 'Progress saved as kelvo-dashmere-progress-2026-03-01.json with your downloads';
    });
    assert.deepEqual(await touched(page, 'options', '.pf-note'), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('by the championship\'s warnings, while they show', async () => {
    const season = {
      diff: 0, car: 0, next: 3,
      points: { you: 22, rival0: 30, rival1: 18, rival2: 14, rival3: 6, rival4: 3 },
      places: {
        you: [2, 3, 2], rival0: [1, 1, 1], rival1: [3, 2, 4], rival2: [4, 4, 3], rival3: [5, 5, 5], rival4: [6, 6, 6],
      },
    };
    const stored = saveWith((r) => {
      r.prog.easy.unlocked = 6;
      r.champ = season;
    });
    const { page, context, errors } = await openGame(env, { host: false, stored });
    await press(page, '#b-start');
    await press(page, '#b-m-abandon');
    await settled(page, '#m-champ');
    assert.deepEqual(await touched(page, 'menu', '.cc-title, .cc-note'), []);
    await press(page, '#b-m-continue');
    await press(page, '#b-st-quit');
    await settled(page, '#s-standings .panel');
    assert.equal(await page.textContent('#st-note'), 'Your standings will be lost');
    assert.deepEqual(await touched(page, 'standings', '.st-info, .st-note, .st-table'), []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// ---- every screen in every language -------------------------------------------------------------

/**
 * Text the player would find cut: any line of a visible text that runs past the box that clips
 * it (an element whose overflow is not visible), past its panel or off the stage. Texts cut
 * with an ellipsis on purpose (a board's names, a made track's word) are the player's own and
 * are left out, as is what only screen readers get.
 */
const clipped = (page) => page.evaluate(() => {
  const stage = /** @type {HTMLElement} */ (document.getElementById('stage'));
  const s = stage.getBoundingClientRect();
  const k = s.width / 1280;
  const out = [];
  const E = 1;
  for (const screen of document.querySelectorAll('.screen.show')) {
    const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const el = /** @type {HTMLElement} */ (n.parentElement);
      if (!n.textContent.trim() || el.closest('.sr-only') || el.getClientRects().length === 0) continue;
      if (getComputedStyle(el).visibility === 'hidden') continue;
      const range = document.createRange();
      range.selectNodeContents(n);
      const lines = Array.from(range.getClientRects()).filter((r) => r.width > 0);
      const said = `${screen.id} "${n.textContent.trim().slice(0, 30)}"`;
      // A line a list has scrolled out of view is not on the screen.
      const list = (() => {
        for (let a = el.parentElement; a && a !== stage; a = a.parentElement) {
          const oy = getComputedStyle(a).overflowY;
          if (oy === 'auto' || oy === 'scroll') return a.getBoundingClientRect();
        }
        return null;
      })();
      if (list && lines.every((l) => l.bottom <= list.top || l.top >= list.bottom)) continue;
      // A text wider than its own box (a label in a column of fixed width) runs under what is beside it.
      const own = getComputedStyle(el);
      if (own.display !== 'inline' && !el.classList.contains('btn') && own.textOverflow !== 'ellipsis') {
        const box = el.getBoundingClientRect();
        if (lines.some((l) => l.left < box.left - E || l.right > box.right + E)) out.push(`${said} is wider than its box`);
      }
      // A ribbon stands over its panel's top edge by design.
      // Something placed on its own (a hint in a corner) answers to its own box, not its panel's.
      let placed = false;
      for (let a = el; a && a !== stage && !a.classList.contains('ribbon'); a = a.parentElement) {
        const st = getComputedStyle(a);
        const clipX = st.overflowX !== 'visible';
        const clipY = st.overflowY !== 'visible' && st.overflowY !== 'auto' && st.overflowY !== 'scroll';
        const isPanel = a.classList.contains('panel') && !placed;
        placed ||= st.position === 'absolute' || st.position === 'fixed';
        if (!clipX && !clipY && !isPanel) continue;
        if (st.textOverflow === 'ellipsis') break;
        const b = a.getBoundingClientRect();
        const off = lines.some((l) => ((clipX || isPanel) && (l.left < b.left - E || l.right > b.right + E))
          || ((clipY || isPanel) && (l.top < b.top - E || l.bottom > b.bottom + E)));
        if (off) {
          out.push(`${said} runs out of ${a.id ? '#' + a.id : '.' + Array.from(a.classList).join('.')}`);
          break;
        }
      }
      if (lines.some((l) => l.left < s.left - E || l.right > s.right + E || l.top < s.top - E || l.bottom > s.bottom + E)) {
        out.push(`${said} runs off the stage (${Math.round((lines[0].left - s.left) / k)}, ${Math.round((lines[0].top - s.top) / k)})`);
      }
    }
  }
  return out;
});

/**
 * Right to left, the rows read from the right: each pair is a selector and the two parts of it
 * that must stand right then left (the first of each row on the right).
 */
const MIRRORED_ROWS = [
  ['#s-options .opt', ':scope > :first-child', ':scope > :last-child'],
  ['.screen.show .panel-foot', ':scope > .btn:not(.hidden)', ':scope > .btn:not(.hidden) ~ .btn:not(.hidden)'],
  ['#s-couple .seats', '#seat-0', '#seat-1'],
  ['#s-couple .seat-pick', ':scope > :first-child', ':scope > :last-child'],
  ['#s-board .bd-cols', '#bd-top', '#bd-me'],
  ['#s-board .bd-row', '.bd-rank', '.bd-name'],
  ['#s-replays .rps-row', ':scope > .btn', ':scope > .btn ~ .btn'],
  ['#s-cresults .cr-row', '.ptag', '.cr-time'],
];

/** The rows of the shown screens that do not read the language's way. */
const unmirrored = (page, rtl) => page.evaluate(([rows, rtl]) => {
  const out = [];
  for (const [sel, first, second] of rows) {
    for (const row of document.querySelectorAll(sel)) {
      if (row.getClientRects().length === 0 || !row.closest('.screen.show')) continue;
      const a = row.querySelector(first);
      const b = row.querySelector(second);
      if (!a || !b || a === b || a.getClientRects().length === 0 || b.getClientRects().length === 0) continue;
      const ax = a.getBoundingClientRect();
      const bx = b.getBoundingClientRect();
      const mid = (r) => r.left + r.width / 2;
      if (rtl ? mid(ax) <= mid(bx) : mid(ax) >= mid(bx)) out.push(`${sel}: ${first} is ${rtl ? 'left' : 'right'} of ${second}`);
    }
  }
  return out;
}, [MIRRORED_ROWS, rtl]);

describe('every screen in every language, at 1280 x 720 and on a phone held sideways', () => {
  /** A player well into the game, on a board of their own, who likes the screens without motion. */
  const storedFor = (base) => saveWith((r) => {
    r.coins = 98765;
    r.owned = [true, true, true, true];
    r.settings = { reducedMotion: true };
    r.prog.easy = { stars: [3, 2, 1, 0, 0, 0], best: [83.41, 95.5, 101.25, 0, 0, 0], unlocked: 6 };
    r.ghosts = storedGhosts([2700, 2880, 3000, 3100, 2950, 3300]);
    r.made = ['wwwwwwwwwwwwwwwwwwww', 'banana split'].map((word) => ({
      track: { v: 1, word, theme: 'word', length: 'medium', twist: 'twisty', hills: 'rolling' }, best: 0,
    }));
    r.board = { name: 'Otto', id: 106, token: 'T'.repeat(24), of: base };
  });

  /** Everything found wrong on the screens shown now. */
  async function check(page, lang, shot, found, name) {
    const size = shot.split('/')[1];
    const faultsNow = faults(await look(page, shot));
    faultsNow.push(...(await clipped(page)));
    faultsNow.push(...(await unmirrored(page, lang === 'he')));
    found[`${size} ${lang} ${name}`] = faultsNow.sort();
  }

  /**
   * Every screen and state in one language, switched to by the game's own path, on a page that
   * stays open from one language to the next.
   * @param {'chromium' | 'firefox'} engine @param {boolean} phone
   */
  async function walkIn(page, lang, size, found, { pads, phone }) {
    const game = (fn, ...args) => page.evaluate(([fn, args]) => /** @type {any} */ (window).__game[fn](...args), [fn, args]);
    const shot = (name) => `i18n/${size}/${lang}-${name}`;
    await page.evaluate(async (code) => (await import('/js/ui.js')).useLanguage(code), lang);
    await page.waitForFunction((code) => document.documentElement.lang === code, lang);
    // The race behind the menus drawn again, in the new language.
    await frames(page, 2);
    const dir = await page.evaluate(() => document.documentElement.dir);
    // A page that never said its direction reads left to right.
    found[`${size} ${lang} direction`] = (dir || 'ltr') === (lang === 'he' ? 'rtl' : 'ltr') ? [] : [`the page reads ${dir}`];

    for (const name of ['menu', 'levels', 'garage', 'howto', 'options', 'controls', 'trial']) {
      await game('show', name);
      await check(page, lang, shot(name), found, name);
    }
    await game('show', 'custom');
    await page.fill('#cu-word', 'wwwwwwwwwwwwwwwwwwww');
    // The preview once typing has settled.
    await frames(page, 15);
    await check(page, lang, shot('custom'), found, 'custom');
    await page.evaluate(async () => (await import('/js/screens/board.js')).openBoard(0));
    await page.waitForFunction(() => document.querySelectorAll('#bd-me .bd-row').length > 0);
    await check(page, lang, shot('board'), found, 'board');

    if (pads) {
      // The players' screen: two keyboard halves in, the seats still free saying how to join;
      // then four, and their race to its shared results.
      await game('show', 'menu');
      await game('show', 'couple');
      await page.keyboard.press('KeyW');
      await page.keyboard.press('ArrowUp');
      await check(page, lang, shot('couple-join'), found, 'couple, two in');
      await padTapAt(page, 1, A);
      await padTapAt(page, 0, A);
      await check(page, lang, shot('couple-four'), found, 'couple, four in');
      await press(page, '#b-couple-go');
      for (let n = 0; n < 400 && (await raceField(page, 'state')) !== 'race'; n++) await frames(page, 6);
      await playersNearLine(page, [100, 250, 400, 550]);
      for (let n = 0; n < 400 && !(await shown(page)).includes('s-cresults'); n++) await frames(page, 3);
      await check(page, lang, shot('couple-results'), found, 'couple results');
      await press(page, '#b-cr-menu');
    }

    // A race: its pause, photo mode from there, its results, its replay and the replay's photo mode.
    await game('startRace', 0);
    await frames(page, 30);
    await page.keyboard.press('Escape');
    await check(page, lang, shot('pause'), found, 'pause');
    await press(page, '#b-pause-photo');
    // The picture without the display, drawn at the next frame.
    await frames(page, 2);
    await check(page, lang, shot('photo'), found, 'photo');
    await page.keyboard.press('Escape');
    await press(page, '#b-resume');
    await toResults(page);
    await check(page, lang, shot('results'), found, 'results');
    await press(page, '#b-r-menu');
    // A race recorded whole (the one above was put at its finish, and replays to nothing).
    assert.equal(await watchRecorded(page), '');
    await frames(page, 90);
    await check(page, lang, shot('replay'), found, 'replay');
    await press(page, '#b-rp-photo');
    await check(page, lang, shot('replay-photo'), found, 'replay photo');
    await page.keyboard.press('Escape');
    await press(page, '#b-rp-exit');
    await game('show', 'replays');
    await check(page, lang, shot('replays'), found, 'replays');

    // A time trial's results, the question before sending, and the answer.
    await game('startTrial', 0);
    await trialToResults(page);
    await press(page, '#b-tr-send');
    await page.waitForFunction(() => !document.getElementById('tr-ask')?.classList.contains('hidden'));
    await check(page, lang, shot('send'), found, 'send question');
    // The question's words stay clear of its answers' focus rings.
    found[`${size} ${lang} focus rings on the send question`] = await touched(page, 'tresults', '#tr-ask-what');
    await page.evaluate(() => document.body.classList.remove('nav'));
    await press(page, '#b-tr-send-yes');
    // The line says "Sending…" until the board has answered.
    await page.waitForFunction(() => /[^…]$/.test(document.getElementById('tr-sent')?.textContent ?? ''));
    await frames(page, 2);
    await check(page, lang, shot('sent'), found, 'sent');
    await press(page, '#b-tr-levels');
    await game('show', 'menu');
    if (phone) return;
    // Keyboard focus rings clear of the words beside them on the new screens.
    for (const [screen, around] of [['options', '.pf-note, .opt > span'], ['board', '.hint, .bd-note'], ['replays', '.pf-note, .rps-what']]) {
      await game('show', screen);
      if (screen === 'board') await page.waitForFunction(() => document.querySelectorAll('#bd-me .bd-row').length > 0);
      found[`${size} ${lang} focus rings on ${screen}`] = await touched(page, screen, around);
    }
    await page.evaluate(() => document.body.classList.remove('nav'));
    await game('show', 'menu');
  }

  inEveryEngine('each screen\'s texts fit their buttons and panels, nothing overlaps, Hebrew mirrors', async (env, engine) => {
    // Chromium walks all eight; Firefox the longest words (German) and the other direction (Hebrew).
    const langs = engine === 'chromium' ? LANGUAGES.map((l) => l.code) : ['de', 'he'];
    const base = new URL(env.server.url).origin + '/';
    fs.mkdirSync(`${SHOTS}${engine === 'firefox' ? '/firefox' : ''}/i18n/1280x720`, { recursive: true });
    fs.mkdirSync(`${SHOTS}${engine === 'firefox' ? '/firefox' : ''}/i18n/844x390`, { recursive: true });
    const found = {};
    const started = Date.now();
    const desk = await openGame(env, { host: false, stored: storedFor(base) });
    await fakeBoard(desk.page);
    await plugPads(desk.page, 2);
    assert.ok(await recordReplay(desk.page), 'a race recorded to watch');
    await press(desk.page, '#b-start');
    for (const lang of langs) await walkIn(desk.page, lang, '1280x720', found, { pads: true, phone: false });
    assert.deepEqual(desk.errors, []);
    const deskTime = Date.now() - started;
    // The phone: in Chromium a touch screen of its own, in every language; Firefox's walks have
    // no touch, so there the same page is made the phone's size, and walked right to left only
    // (the stage is laid out at its own size and scaled, so the long words fit there as here).
    let phone = desk;
    const phoneLangs = engine === 'chromium' ? langs : ['he'];
    if (engine === 'chromium') {
      await desk.context.close();
      phone = await openGame(env, { host: false, stored: storedFor(base), touch: true, viewport: { width: 844, height: 390 } });
      await fakeBoard(phone.page);
      assert.ok(await recordReplay(phone.page), 'a race recorded to watch');
      await press(phone.page, '#b-start');
    } else {
      await desk.page.raw.setViewport({ width: 844, height: 390 });
    }
    for (const lang of phoneLangs) await walkIn(phone.page, lang, '844x390', found, { pads: false, phone: true });
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
    console.log(`${engine}: ${langs.length} languages walked in ${((Date.now() - started) / 1000).toFixed(1)} s (1280 x 720 ${(deskTime / 1000).toFixed(1)} s)`);
    // Every finding, whole, beside the pictures: the assertion's own difference is cut short.
    fs.writeFileSync(`${SHOTS}${engine === 'firefox' ? '/firefox' : ''}/i18n/found.json`, JSON.stringify(found, null, 1));
    assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((k) => [k, []])));
  }, { before, after, test, describe });
});
