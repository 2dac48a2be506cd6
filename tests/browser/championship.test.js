// The championship as a player meets it: from the track screen's button through six races with
// scripted finishing orders (so the table after each is known), a reload between the third and
// the fourth race and the offer to continue, to the podium, the trophy and its bonus in the save.
// Then the ways out: Quit and Abandon ask first, Escape and the pad's B keep the season, the
// pause menu restarts a championship race as it was, and a locked championship says why.
// Screenshots of the table, the podium and the trophies go to test-results/championship/.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  setup, openGame, booted, frames, shown, press, saveWith, runUntilState, settled, takeSounds, saves,
} from './ui-helpers.js';
import { plugPad, padTap, B } from './pad-helpers.js';
import { seasonForms } from '../../web/js/championship.js';

const SHOTS = 'test-results/championship';
const SAVE_KEY = 'kelvo-dashmere-save';

let env;
before(async () => {
  env = await setup();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => { await env.close(); });

/** A screenshot once the game has drawn what is behind the screens now (the menus' own race). */
async function shot(page, path) {
  await frames(page, 2);
  await page.screenshot({ path });
}

/** The game's handle. */
const game = (page, fn, arg) => page.evaluate(fn, arg);

/**
 * Runs the race on the road to its results with the given finishing order (winner first): the
 * rivals placed before the player have crossed the line already, the others are far behind in
 * their order, and the player's car is just short of the line.
 * @param {import('playwright-core').Page} page @param {string[]} order
 */
async function finishAs(page, order) {
  await runUntilState(page, 'race', 400);
  await page.evaluate(async (order) => {
    const { PLAYER_Z } = await import('/js/engine.js');
    const r = /** @type {any} */ (window).__game.race;
    const you = order.indexOf('you');
    order.forEach((id, place) => {
      if (id === 'you') return;
      const rv = r.rivals[Number(id.slice('rival'.length))];
      rv.finished = place < you;
      rv.finishTime = place < you ? 60 + place : 0;
      rv.dist = place < you ? r.finishDist + 4000 - 500 * place : -1e6 - 1e4 * place;
    });
    r.pdist = r.finishDist - PLAYER_Z - 600;
    r.position = r.pdist % r.L;
    r.speed = 9000;
  }, order);
  for (let n = 0; n < 100 && !(await shown(page)).includes('s-results'); n++) await frames(page, 6);
  assert.deepEqual(await shown(page), ['s-hud', 's-results']);
}

/** The table on the standings screen, a row a line: place, name, last race, points, movement. */
const table = (page) => page.$$eval('#st-rows tr', (rows) => rows.map((tr) => [...tr.children]
  .map((c) => (c.querySelector('[aria-hidden]') ?? c).textContent).join(' ')));

/** The record the page keeps in its storage. */
const stored = async (page) => JSON.parse(await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY));

/** What the race on the road was started with: track, car, difficulty and the rivals' skill bumps. */
const raceSetup = (page) => game(page, async () => {
  const { CARS } = await import('/js/levels.js');
  const g = /** @type {any} */ (window).__game;
  return { track: g.race.levelIndex, car: CARS.indexOf(g.race.carStats), diff: g.race.diff.key, bump: g.plan?.options.skillBump, banner: g.race.banner };
});

const Y = 'you';
const [MAX, ROSA, KENJI, LULU, OTTO] = ['rival0', 'rival1', 'rival2', 'rival3', 'rival4'];

/**
 * Six races and the table after each, worked out by hand: a tie on points after race 2 (Rosa
 * and you, no wins) goes to the better place in that race, as does Kenji and Rosa's after race
 * 4; Max leads after race 3 and so drives harder from race 4 on; you take the title in race 6.
 */
const SEASON = [
  { order: [MAX, Y, ROSA, KENJI, LULU, OTTO],
    table: ['1 Max +10 10 –', '2 You +8 8 –', '3 Rosa +6 6 –', '4 Kenji +4 4 –', '5 Lulu +2 2 –', '6 Otto +1 1 –'] },
  { order: [MAX, ROSA, Y, KENJI, LULU, OTTO],
    table: ['1 Max +10 20 –', '2 Rosa +8 14 ▲1', '3 You +6 14 ▼1', '4 Kenji +4 8 –', '5 Lulu +2 4 –', '6 Otto +1 2 –'] },
  { order: [MAX, Y, KENJI, ROSA, LULU, OTTO],
    table: ['1 Max +10 30 –', '2 You +8 22 ▲1', '3 Rosa +4 18 ▼1', '4 Kenji +6 14 –', '5 Lulu +2 6 –', '6 Otto +1 3 –'] },
  { order: [Y, KENJI, MAX, ROSA, LULU, OTTO],
    table: ['1 Max +6 36 –', '2 You +10 32 –', '3 Kenji +8 22 ▲1', '4 Rosa +4 22 ▼1', '5 Lulu +2 8 –', '6 Otto +1 4 –'] },
  { order: [Y, MAX, KENJI, ROSA, LULU, OTTO],
    table: ['1 Max +8 44 –', '2 You +10 42 –', '3 Kenji +6 28 –', '4 Rosa +4 26 –', '5 Lulu +2 10 –', '6 Otto +1 5 –'] },
  { order: [Y, KENJI, ROSA, MAX, OTTO, LULU],
    table: ['1 You +10 52 ▲1', '2 Max +4 48 ▼1', '3 Kenji +8 36 –', '4 Rosa +6 32 –', '5 Lulu +1 11 –', '6 Otto +2 7 –'] },
];

describe('a championship on Easy', () => {
  test('six races from the track screen to the podium, resumed after a reload, the trophy kept', async () => {
    // The save lives in the page's storage, so that a reload finds what the races wrote.
    const { page, context, errors } = await openGame(env, { host: false, boot: false });
    await page.evaluate(([k, text]) => localStorage.setItem(k, text), [SAVE_KEY, saveWith((r) => {
      r.diff = 0;
      r.prog.easy.unlocked = 6;
      r.owned = [true, true, false, false];
      r.car = 1;
    })]);
    await page.reload();
    await booted(page);
    await press(page, '#b-start');
    assert.equal(await page.isVisible('#m-champ'), false, 'no season to continue yet');
    assert.equal(await page.isVisible('#m-trophies'), false, 'no trophy yet');

    await press(page, '[data-go="levels"]');
    assert.equal(await page.getAttribute('#b-champ', 'aria-disabled'), null);
    await press(page, '#b-champ');
    assert.deepEqual(await shown(page), ['s-standings']);
    assert.deepEqual(await table(page), ['1 You – 0 –', '2 Max – 0 –', '3 Rosa – 0 –', '4 Kenji – 0 –', '5 Lulu – 0 –', '6 Otto – 0 –']);
    assert.equal(await page.textContent('#b-st-next'), 'Start Race 1');
    const { seed, ...begun } = (await stored(page)).champ;
    assert.ok(Number.isInteger(seed) && seed >= 0 && seed < 2 ** 32, `the season's seed ${seed}`);
    const forms = seasonForms(seed);
    assert.deepEqual(begun, {
      diff: 0, car: 1, next: 0,
      points: { you: 0, rival0: 0, rival1: 0, rival2: 0, rival3: 0, rival4: 0 },
      places: { you: [], rival0: [], rival1: [], rival2: [], rival3: [], rival4: [] },
    });

    /** Runs race k of the season from the standings and checks what follows it. */
    const race = async (k) => {
      await press(page, '#b-st-next');
      // Each race's forms, and from the fourth on the leader's bump for Max on top.
      const bump = forms[k].map((f, i) => (k >= 3 && i === 0 ? f + 0.03 : f));
      assert.deepEqual(await raceSetup(page), { track: k, car: 1, diff: 'easy', bump, banner: `Championship · Race ${k + 1} of 6` }, `race ${k + 1}`);
      await finishAs(page, SEASON[k].order);
      // Retry is not offered; Next goes on to the table.
      assert.equal(await page.isVisible('#b-r-retry'), false);
      assert.equal(await page.textContent('#b-r-next'), k === 5 ? 'Final Standings' : 'Standings');
      // The title is the table's to give: a season's last race does not call you champion.
      assert.notEqual(await page.textContent('#r-unlock'), 'Champion of Kelvo Dashmere!');
      // The race is in the save as soon as it is over.
      const sv = await stored(page);
      if (k < 5) {
        assert.equal(sv.champ.next, k + 1);
        assert.equal(sv.champ.places.you[k], SEASON[k].order.indexOf(Y) + 1);
      }
      // Paid as a single race is: the stars of the place on this track.
      assert.equal(sv.prog.easy.stars[k], [3, 2, 1][SEASON[k].order.indexOf(Y)] ?? 0);
      return sv;
    };

    for (let k = 0; k < 3; k++) {
      await race(k);
      await press(page, '#b-r-next');
      assert.deepEqual(await shown(page), ['s-standings']);
      assert.deepEqual(await table(page), SEASON[k].table, `after race ${k + 1}`);
    }
    assert.equal(await page.textContent('#st-info'), 'Max led after race 3 and drives a little harder from now on.');
    assert.equal(await page.textContent('#st-sub'), 'Easy · after race 3 of 6 · next: Frosty Peaks');
    await settled(page, '#s-standings .panel');
    await shot(page, `${SHOTS}/standings.png`);

    // Between races 3 and 4 the game is closed and started again; meanwhile another car and
    // another difficulty were chosen, which the season does not follow.
    const sv = await stored(page);
    sv.car = 0;
    sv.diff = 2;
    await page.evaluate(([k, text]) => localStorage.setItem(k, text), [SAVE_KEY, JSON.stringify(sv)]);
    await page.reload();
    await booted(page);
    await press(page, '#b-start');
    assert.equal(await page.textContent('#b-m-continue'), 'Continue Championship: race 4 of 6');
    assert.equal(await page.textContent('#m-champ-title'), 'Difficulty: Easy');
    await press(page, '#b-m-continue');
    assert.deepEqual(await table(page), SEASON[2].table, 'the table as it was before the reload');

    for (let k = 3; k < 6; k++) {
      const before = k === 5 ? (await stored(page)).coins : 0;
      const after = await race(k);
      if (k === 5) {
        // The last race closes the season: the trophy is kept and its bonus paid with the race.
        const res = await game(page, () => /** @type {any} */ (window).__game.race.result);
        assert.equal(res.bonus, 150);
        assert.equal(after.coins, before + res.coins + res.bonus + 500);
        assert.equal(after.champ, undefined);
        assert.deepEqual(after.trophies, { easy: 'gold' });
        // Paid under the season's difficulty (Easy's bonus above), the selected one left alone.
        assert.equal(after.diff, 2, 'the selected difficulty is the player\'s');
      }
      await press(page, '#b-r-next');
      assert.deepEqual(await table(page), SEASON[k].table, `after race ${k + 1}`);
    }
    assert.equal(await page.textContent('#st-title'), 'Final Standings');
    assert.equal(await page.isVisible('#b-st-quit'), false);
    await settled(page, '#s-standings .panel');
    await shot(page, `${SHOTS}/final-standings.png`);

    await press(page, '#b-st-next');
    assert.deepEqual(await shown(page), ['s-podium']);
    const steps = await page.$$eval('#pd-steps .step', (els) => els.map((e) => ({
      who: e.querySelector('.who').textContent, pts: e.querySelector('.pts').textContent, x: e.getBoundingClientRect().x,
    })));
    assert.deepEqual(steps.map((s) => `${s.who} ${s.pts}`), ['You 52 points', 'Max 48 points', 'Kenji 36 points']);
    assert.ok(steps[1].x < steps[0].x && steps[0].x < steps[2].x, 'second, first and third from the left');
    assert.equal(await page.textContent('#pd-title'), 'Champion!');
    assert.equal(await page.textContent('#pd-won'), 'Gold trophy! +500 coins');
    assert.equal(await page.textContent('#pd-more'), 'Your best on Easy');
    await settled(page, '#s-podium .panel');
    await shot(page, `${SHOTS}/podium.png`);

    // The trophy on the menu and on the track screen, in words as well as a picture.
    await press(page, '#s-podium [data-go="menu"]');
    assert.equal(await page.isVisible('#m-champ'), false);
    assert.deepEqual(await page.$$eval('#m-trophies .t-item', (els) => els.map((e) => e.textContent)),
      ['EasyGold', 'MediumNone yet', 'HardNone yet']);
    await settled(page, '#s-menu');
    await shot(page, `${SHOTS}/menu-trophies.png`);
    await press(page, '[data-go="levels"]');
    // The season left the selected difficulty (Hard) alone: its trophy is on Easy's button.
    assert.equal(await page.textContent('#champ-sub'), 'Locked');
    await press(page, '.diff [data-diff="0"]');
    assert.equal(await page.textContent('#champ-sub'), 'Best: Gold');
    assert.equal(await page.getAttribute('#champ-cup', 'class'), 'cup gold');
    await settled(page, '#s-levels .panel');
    await shot(page, `${SHOTS}/track-screen-trophy.png`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('leaving a championship', () => {
  /** A season on Easy after one race, Medium selected and not yet open to a championship. */
  const oneRaceIn = saveWith((r) => {
    r.diff = 1;
    r.prog.easy.unlocked = 6;
    r.prog.medium.unlocked = 2;
    r.trophies = { hard: 'bronze' };
    r.champ = {
      diff: 0, car: 0, next: 1,
      points: { you: 6, rival0: 10, rival1: 8, rival2: 4, rival3: 2, rival4: 1 },
      places: { you: [3], rival0: [1], rival1: [2], rival2: [4], rival3: [5], rival4: [6] },
    };
  });
  /** The save as last written (as it started, before any write). */
  const lastSave = async (page) => JSON.parse((await saves(page)).at(-1) ?? oneRaceIn);
  const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');

  test('Quit and Abandon ask first, Escape and B keep the season, a locked championship says why', async () => {
    const { page, context, errors } = await openGame(env, { stored: oneRaceIn });
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await page.textContent('#b-m-continue'), 'Continue Championship: race 2 of 6');
    assert.deepEqual(await page.$$eval('#m-trophies .t-item', (els) => els.map((e) => e.textContent)),
      ['EasyNone yet', 'MediumNone yet', 'HardBronze']);
    // The offer sits level with Play: Right reaches it.
    await page.keyboard.press('ArrowRight');
    assert.equal(await focusedId(page), 'b-m-continue');

    // The track screen offers the same season, whatever difficulty is selected.
    await press(page, '[data-go="levels"]');
    assert.equal(await page.textContent('#champ-sub'), 'Continue: race 2 of 6');
    assert.equal(await page.getAttribute('#b-champ', 'aria-disabled'), null);
    await press(page, '#b-champ');
    assert.deepEqual(await shown(page), ['s-standings']);
    assert.equal(await focusedId(page), 'b-st-next', 'the keyboard lands on Next Race');

    // Escape is the Menu button: the season stays.
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-menu']);
    await press(page, '#b-m-continue');
    await plugPad(page);
    await padTap(page, B);
    assert.deepEqual(await shown(page), ['s-menu'], 'B is the Menu button too');
    assert.equal((await lastSave(page)).champ.next, 1);

    // A championship race restarted from the pause menu is the same race; left from there,
    // the season waits at that race.
    await press(page, '#b-m-continue');
    await press(page, '#b-st-next');
    const plan = () => game(page, () => {
      const g = /** @type {any} */ (window).__game;
      return { track: g.race.levelIndex, diff: g.race.diff.key, options: g.plan?.options };
    });
    const first = await plan();
    // A season stored without a seed races with the forms of seed 0.
    assert.deepEqual(first, { track: 1, diff: 'easy', options: { diff: 0, skillBump: seasonForms(0)[1] } });
    await runUntilState(page, 'race', 400);
    await page.keyboard.press('Escape');
    await press(page, '#b-restart');
    assert.deepEqual(await plan(), first);
    await page.keyboard.press('Escape');
    await press(page, '#b-tomenu');
    assert.equal(await page.textContent('#b-m-continue'), 'Continue Championship: race 2 of 6');

    // Abandon on the menu: the first press warns, leaving the menu takes it back.
    await press(page, '#b-m-abandon');
    assert.equal(await page.textContent('#m-champ-note'), 'Your standings will be lost');
    assert.equal(await page.textContent('#b-m-abandon'), 'Sure?');
    await settled(page, '#m-champ');
    await shot(page, `${SHOTS}/menu-abandon-armed.png`);
    assert.ok((await lastSave(page)).champ, 'nothing lost on the first press');
    await press(page, '[data-go="options"]');
    await press(page, '#s-options [data-back]');
    assert.equal(await page.textContent('#b-m-abandon'), 'Abandon');
    assert.equal(await page.textContent('#m-champ-note'), '');

    // Quit on the standings by keyboard: Left to it, Enter warns, Enter again quits.
    await press(page, '#b-m-continue');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await focusedId(page), 'b-st-quit');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#st-note'), 'Your standings will be lost');
    assert.equal(await page.textContent('#b-st-quit'), 'Sure?');
    assert.ok((await lastSave(page)).champ);
    await page.keyboard.press('Enter');
    assert.equal((await lastSave(page)).champ, undefined);
    assert.deepEqual(await shown(page), ['s-levels']);

    // The season's race left the selected difficulty alone (Medium); Medium is not open to a
    // championship yet: the button says so and, pressed, says why.
    assert.equal((await lastSave(page)).diff, 1);
    await press(page, '.diff [data-diff="1"]');
    assert.equal(await page.getAttribute('#b-champ', 'aria-disabled'), 'true');
    assert.equal(await page.textContent('#champ-sub'), 'Locked');
    await takeSounds(page);
    await press(page, '#b-champ');
    assert.equal(await page.textContent('#lvl-note'), 'Unlock all six tracks on Medium');
    assert.equal(await page.isVisible('#lvl-note'), true);
    assert.deepEqual((await takeSounds(page, ['nope', 'click'])).map((s) => s.n), ['nope']);
    assert.deepEqual(await shown(page), ['s-levels']);
    await shot(page, `${SHOTS}/track-screen-locked.png`);

    // On Easy it starts a new season; abandoned from the menu with a second press.
    await press(page, '.diff [data-diff="0"]');
    assert.equal(await page.getAttribute('#b-champ', 'aria-disabled'), null);
    await press(page, '#b-champ');
    assert.equal((await lastSave(page)).champ.next, 0);
    await page.keyboard.press('Escape');
    assert.equal(await page.textContent('#b-m-continue'), 'Continue Championship: race 1 of 6');
    await press(page, '#b-m-abandon');
    await press(page, '#b-m-abandon');
    assert.equal((await lastSave(page)).champ, undefined);
    assert.equal(await page.isVisible('#m-champ'), false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
