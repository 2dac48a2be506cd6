// Two players on one screen in real Chromium (the views' pictures are split-views.test.js's):
// two players join from the keyboard's halves and drive a race to the results; two pads join, each drives its own car, and one pauses both;
// player 2's keys on the Controls screen; and a touch screen, where two players cannot join.
// Screenshots go to test-results/twoplayer/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setup, openGame, atMenu, frames, shown, press, saveWith, listenTexts, settled, takeSounds, playersNow, playersNearLine, until } from './ui-helpers.js';
import { plugPads, padSetAt, padTapAt, A, B, RT, START, DOWN } from './pad-helpers.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'twoplayer');

/** A save that owns two cars and has the first four tracks open on Medium. */
const TWO_CARS = saveWith((r) => {
  r.owned = [true, true, false, false];
  r.prog.medium.unlocked = 4;
  r.coins = 321;
});

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? null);

describe('two players in the game', () => {
  let env;
  before(async () => {
    env = await setup();
  });
  after(async () => {
    await env?.close();
  });

  test('two players join from the keyboard\'s halves and drive a race to the results by keyboard', async () => {
    const { page, context, errors } = await openGame(env, { stored: TWO_CARS });
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-menu']);
    // Play, Garage, How to Play, Options, then 2-4 Players.
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
    assert.equal(await focusedId(page), 'b-couple');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-couple']);
    await settled(page, '#s-couple .panel');
    // Each seat names the keys that land in it; a pad takes the first free seat.
    assert.equal(await page.textContent('#seat-0-dev'), 'Press W or L-SHIFT, or A on a gamepad');
    assert.equal(await page.textContent('#seat-1-dev'), 'Press ▲ or R-SHIFT, or A on a second gamepad');
    // The first focus is on a control that works, not on a greyed car arrow of a seat not yet taken.
    assert.equal(await focusedId(page), 'ct-next');
    await page.screenshot({ path: path.join(OUT_DIR, 'join-empty.png') });

    // A key of each half joins it: W the first player, an arrow the second. Start waits for both.
    assert.equal(await page.getAttribute('#b-couple-go', 'aria-disabled'), 'true');
    await page.focus('#b-couple-go');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-couple'], 'nobody has joined: Start starts nothing');
    assert.match(await page.textContent('#couple-note'), /Two players need to join first/);
    await page.keyboard.press('KeyW');
    assert.match(await page.textContent('#seat-0-dev'), /Keyboard: W A S D, nitro SPACE or L-SHIFT/);
    const focus = await focusedId(page);
    await page.keyboard.press('ArrowLeft');
    assert.equal(await focusedId(page), focus, 'the arrow that joins moves nothing');
    assert.match(await page.textContent('#seat-1-dev'), /Keyboard: ▲ ◀ ▼ ▶, nitro R-SHIFT or R-CTRL/);
    assert.equal(await page.getAttribute('#b-couple-go', 'aria-disabled'), 'false');

    // Cars the save owns, the same one allowed; a track of those open; the difficulty.
    assert.deepEqual([await page.textContent('#seat-0-name'), await page.textContent('#seat-1-name')], ['Kelvo Roadster', 'Kelvo Roadster']);
    await page.focus('#seat-1-next');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#seat-1-name'), 'Blue Bolt');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#seat-1-name'), 'Kelvo Roadster', 'only the cars the save owns, round again');
    await page.focus('#ct-prev');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#ct-name'), '4. Frosty Peaks', 'back round to the last open track');
    await page.focus('#ct-next');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#ct-name'), '2. Palm Beach');
    await page.focus('#s-couple [data-cdiff="2"]');
    await page.keyboard.press('Enter');
    await settled(page, '#s-couple .panel');
    await page.screenshot({ path: path.join(OUT_DIR, 'join-ready.png') });
    await page.focus('#b-couple-go');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    const setup0 = await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return { track: g.race.levelIndex, diff: g.race.diff.name, players: g.race.players.length, rivals: g.race.rivals.length, split: !!g.split };
    });
    assert.deepEqual(setup0, { track: 1, diff: 'Hard', players: 2, rivals: 4, split: true });

    // Each half of the keyboard drives its own car.
    await page.keyboard.down('KeyW');
    await until(page, async (p) => (await p.evaluate(() => /** @type {any} */ (window).__game.race.state)) === 'race', 400, 'the start');
    await frames(page, 60);
    let now = await playersNow(page);
    assert.ok(now[0].speed > 1000, 'W drives the first car');
    assert.equal(now[1].speed, 0, 'and only the first');
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowRight');
    await page.keyboard.down('ShiftRight');
    await frames(page, 30);
    now = await playersNow(page);
    assert.ok(now[1].speed > 500 && now[1].x > 0.35, 'the arrows drive the second car');
    assert.deepEqual([now[0].nitroOn, now[1].nitroOn], [false, true], 'Right Shift is the second player\'s nitro');
    await page.keyboard.up('ArrowRight');
    await page.keyboard.up('ShiftRight');
    await page.keyboard.down('ShiftLeft');
    await frames(page, 2);
    assert.deepEqual((await playersNow(page)).map((c) => c.nitroOn), [true, false], 'Left Shift is the first player\'s');
    await page.keyboard.up('ShiftLeft');
    await frames(page, 200);
    await page.screenshot({ path: path.join(OUT_DIR, 'race-palm-beach.png') });

    // The second player's pause key stops both halves; the first player's keys work the menu.
    await page.keyboard.press('Delete');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const still = await playersNow(page);
    await frames(page, 30);
    assert.deepEqual((await playersNow(page)).map((c) => c.pdist), still.map((c) => c.pdist));
    assert.equal(await focusedId(page), 'b-resume');
    await page.keyboard.press('KeyS');
    assert.equal(await focusedId(page), 'b-restart', 'S moves down the pause menu');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedId(page), 'b-resume', 'and the arrows');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud']);

    // The first player over the line first: FINISH! in one half while the other races on.
    const texts = await listenTexts(page);
    await playersNearLine(page, [300, 9000]);
    await until(page, async (p) => (await playersNow(p))[0].finished, 120, 'the first finish');
    await frames(page, 3);
    const [first, second] = await playersNow(page);
    assert.deepEqual([first.finished, second.finished], [true, false]);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.state), 'race');
    await texts();
    await frames(page, 6);
    const shownNow = await texts();
    const count = (t) => shownNow.filter((x) => x.t === t).length;
    assert.ok(count('P1') > 0 && count('P2') === count('P1'));
    assert.equal(count('FINISH!'), count('P1'), 'FINISH! in the first player\'s half only, once a frame');
    await page.screenshot({ path: path.join(OUT_DIR, 'race-one-finished.png') });
    await playersNearLine(page, [-5000, 200]);
    await until(page, async (p) => (await shown(p)).includes('s-cresults'), 400, 'the results');
    await page.keyboard.up('KeyW');
    await page.keyboard.up('ArrowUp');

    // The results: both places and times, each with its label, and nothing paid.
    await settled(page, '#s-cresults .panel');
    await page.screenshot({ path: path.join(OUT_DIR, 'results.png') });
    const rows = await page.$$eval('#cr-rows .cr-row', (els) => els.map((e) => ({
      label: e.querySelector('.ptag').textContent, color: getComputedStyle(e.querySelector('.ptag')).backgroundColor,
      place: e.querySelector('.cr-place').textContent, time: e.querySelector('.cr-time').textContent,
    })));
    assert.deepEqual(rows.map((r) => [r.label, r.color]), [['P1', 'rgb(31, 100, 200)'], ['P2', 'rgb(184, 72, 15)']]);
    for (const r of rows) assert.match(`${r.place} ${r.time}`, /^\d(st|nd|rd|th) \d:\d\d\.\d\d$/);
    assert.match(await page.textContent('#s-cresults'), /A race of several players pays no coins or stars\./);
    assert.equal(await page.textContent('#cr-title'), `${rows[0].place < rows[1].place ? 'P1' : 'P2'} Wins!`);
    const sv = await page.evaluate(() => /** @type {any} */ (window).__game.save);
    assert.equal(sv.coins, 321);
    assert.deepEqual(sv.prog.hard, { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 });

    // Rematch: the same track and players again; Track Select back to the players' screen, still seated.
    await frames(page, 1);
    assert.equal(await focusedId(page), 'b-cr-again');
    await page.keyboard.press('Enter');
    assert.deepEqual(await shown(page), ['s-hud']);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.levelIndex), 1);
    await page.keyboard.press('Escape');
    await press(page, '#b-restart');
    assert.deepEqual(await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      return [r.levelIndex, r.players.length, r.state];
    }), [1, 2, 'countdown'], 'Restart starts the two-player race again');
    await page.keyboard.press('Escape');
    await press(page, '#b-tomenu');
    assert.deepEqual(await shown(page), ['s-menu']);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.split), null);

    // The race on two more tracks, for a person to look at.
    for (const [track, name] of [[0, 'kelvo-meadows'], [3, 'frosty-peaks']]) {
      await page.evaluate((track) => /** @type {any} */ (window).__game.startCouple({
        track, cars: [0, 1], devices: [{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }], diff: 1,
      }), track);
      await page.keyboard.down('KeyW');
      await page.keyboard.down('ArrowUp');
      await frames(page, 60 * 7);
      await page.keyboard.up('KeyW');
      await page.keyboard.up('ArrowUp');
      await page.screenshot({ path: path.join(OUT_DIR, `race-${name}.png`) });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('two pads join with A, each drives its own car, and either pauses both', async () => {
    const { page, context, errors } = await openGame(env, { stored: TWO_CARS });
    await plugPads(page, 2);
    await padTapAt(page, 0, START);
    assert.deepEqual(await shown(page), ['s-menu'], 'Start presses PLAY');
    for (let i = 0; i < 4; i++) await padTapAt(page, 0, DOWN);
    await padTapAt(page, 0, A);
    assert.deepEqual(await shown(page), ['s-couple']);
    await frames(page, 1);
    const before = await focusedId(page);
    await padTapAt(page, 1, A);
    assert.match(await page.textContent('#seat-0-dev'), /Gamepad 2/, 'the first pad to press A is player 1');
    // Player 1's seat taken by a pad, either half of the keyboard now lands in player 2's.
    assert.equal(await page.textContent('#seat-1-dev'), 'Press ▲ or R-SHIFT, W or L-SHIFT, or A on a gamepad');
    assert.equal(await focusedId(page), before, 'the A that joins presses nothing');
    await padTapAt(page, 1, A);
    assert.match(await page.textContent('#seat-1-dev'), /press/i, 'a pad joins once');
    await padTapAt(page, 0, A);
    assert.match(await page.textContent('#seat-1-dev'), /Gamepad 1/);
    await page.focus('#b-couple-go');
    await padTapAt(page, 0, A);
    assert.deepEqual(await shown(page), ['s-hud']);

    // Only the second pad's trigger is held: only the first player's car (pad 2) moves.
    await padSetAt(page, 1, { [RT]: 1 });
    await until(page, async (p) => (await p.evaluate(() => /** @type {any} */ (window).__game.race.state)) === 'race', 400, 'the start');
    await frames(page, 60);
    let now = await playersNow(page);
    assert.ok(now[0].speed > 1000, 'pad 2 drives player 1');
    assert.equal(now[1].speed, 0, 'pad 1 has pressed nothing');
    await padSetAt(page, 0, { [RT]: 1 });
    await frames(page, 30);
    assert.ok((await playersNow(page))[1].speed > 500, 'pad 1 drives player 2');

    // Start on the second player's pad pauses both halves; the first player's pad answers the menu.
    await padTapAt(page, 0, START);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const still = (await playersNow(page)).map((c) => c.pdist);
    await frames(page, 30);
    assert.deepEqual((await playersNow(page)).map((c) => c.pdist), still);
    await takeSounds(page);
    await padTapAt(page, 1, DOWN);
    assert.equal(await focusedId(page), 'b-restart');
    await padTapAt(page, 1, B);
    assert.deepEqual(await shown(page), ['s-hud'], 'B on either pad resumes');
    await frames(page, 10);
    assert.ok((await playersNow(page))[0].pdist > still[0]);
    await padSetAt(page, 0, { [RT]: 0 });
    await padSetAt(page, 1, { [RT]: 0 });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('player 2\'s keys on the Controls screen: bound, swapped, refused and reset', async () => {
    const { page, context } = await atMenu(env);
    await press(page, '[data-go="options"]');
    await press(page, '#b-controls');
    await press(page, '#b-binds-p2');
    const slot = (a, i) => `#binds .bind[data-kind="keys2"][data-action="${a}"][data-slot="${i}"]`;
    assert.equal(await page.textContent(slot('nitro', 0)), 'R-SHIFT');
    await settled(page, '#s-controls .panel');
    await page.screenshot({ path: path.join(OUT_DIR, 'controls-player-2.png') });
    const keys2 = () => page.evaluate(() => /** @type {any} */ (window).__game.save.settings?.keys2 ?? null);
    assert.equal(await keys2(), null, 'nothing stored until changed');

    // The down arrow onto accelerate: the two swap.
    await press(page, slot('up', 0));
    await page.keyboard.press('ArrowDown');
    assert.deepEqual([(await keys2()).up[0], (await keys2()).down[0]], ['ArrowDown', 'ArrowUp']);
    assert.match(await page.textContent('#bind-note'), /▼ was Brake's, which now takes ▲/);
    // W is the first player's only key to accelerate in a two-player race: refused.
    await press(page, slot('left', 1));
    await page.keyboard.press('KeyW');
    assert.match(await page.textContent('#bind-note'), /Player 1 needs a key for Accelerate/);
    assert.equal((await keys2()).left[1], null);
    // A free key binds; the first player's page is untouched.
    await press(page, slot('pause', 1));
    await page.keyboard.press('KeyM');
    assert.equal((await keys2()).pause[1], 'KeyM');
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.save.settings.keys.up[0]), 'ArrowUp');
    await press(page, '#b-binds-reset');
    assert.equal(await keys2(), null, 'reset puts player 2\'s keys back too');
    assert.equal(await page.textContent(slot('up', 0)), '▲');
    await context.close();
  });

  test('on a touch screen the 2-4 Players button says it needs a keyboard or two pads', async () => {
    const { page, context } = await atMenu(env, { touch: true, viewport: { width: 844, height: 390 } });
    await settled(page, '#b-couple');
    assert.equal(await page.getAttribute('#b-couple', 'aria-disabled'), 'true');
    assert.equal(await page.textContent('#b-couple'), '2-4 Players');
    assert.equal(await page.isVisible('#m-couple-need'), true);
    assert.equal(await page.getAttribute('#b-couple', 'aria-describedby'), 'm-couple-need');
    assert.match(await page.textContent('#m-couple-need'), /needs a keyboard or two pads/);
    await press(page, '#b-couple');
    assert.deepEqual(await shown(page), ['s-menu']);
    await page.screenshot({ path: path.join(OUT_DIR, 'menu-touch.png') });
    await context.close();
  });
});
