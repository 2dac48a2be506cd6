// Two players on one screen in real Chromium: each half follows its own car, drawn at the bottom
// middle of that half in that player's colour; two players join from the keyboard's halves and
// drive a race to the results; two pads join, each drives its own car, and one pauses both;
// player 2's keys on the Controls screen; and a touch screen, where two players cannot join.
// Screenshots go to test-results/twoplayer/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openArtHarness } from '../fixtures/browser.js';
import { setup, openGame, atMenu, frames, shown, press, saveWith, listenTexts, settled, takeSounds } from './ui-helpers.js';
import { plugPads, padSetAt, padTapAt, A, B, RT, START, DOWN } from './pad-helpers.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'twoplayer');
const save = (name, b64) => fs.writeFile(path.join(OUT_DIR, name), Buffer.from(b64, 'base64'));

describe('the shared screen in Chromium', () => {
  let harness;
  let page;

  before(async () => {
    await fs.mkdir(OUT_DIR, { recursive: true });
    harness = await openArtHarness(ROOT);
    page = harness.page;
    assert.equal(harness.fontsReady, true);
  });

  after(async () => {
    await harness?.close();
  });

  test('each half follows its own car: at the bottom middle of the half, in the player\'s colour', async () => {
    // Two bare straight roads (no scenery, pickups or rivals, the verges' red stripes well off to
    // the sides), the cars far apart: each half can show only its own car. The same car twice (the second in its twin colour), then two different cars.
    const CASES = [[0, 0, 'same car'], [0, 1, 'two cars'], [2, 3, 'two other cars'], [2, 2, 'the same green car']];
    for (const [c1, c2, what] of CASES) {
      const found = await page.evaluate(async ([c1, c2]) => {
        const { Race, SEG_LEN, STEP } = await import('/web/js/engine.js');
        const { SplitScreen } = await import('/web/js/split.js');
        const { carColor } = await import('/web/js/twoplayer.js');
        /** @type {any} */ (window).seedRandom(5);
        const race = new Race(0, 0, { players: [{ car: c1 }, { car: c2 }] });
        for (const s of race.segments) {
          s.sprites = [];
          s.curve = 0;
        }
        race.rivals = [];
        race.players.forEach((car, k) => {
          car.pdist = (40 + 200 * k) * SEG_LEN;
          car.position = car.pdist;
        });
        race.keepBefore();
        const canvas = new OffscreenCanvas(1280, 720);
        const ctx = canvas.getContext('2d');
        new SplitScreen(race).draw(ctx, 0, false, STEP);
        // A colour's hue in degrees, and its saturation: a car is told by the hue of its paint.
        const hueOf = (r, g, b) => {
          const max = Math.max(r, g, b);
          const min = Math.min(r, g, b);
          const d = max - min;
          const sat = max === 0 ? 0 : d / max;
          if (d === 0) return [0, 0];
          const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
          return [(h * 60 + 360) % 360, sat];
        };
        const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
        const hues = [carColor([c1, c2], 0), carColor([c1, c2], 1)].map((h) => hueOf(...hex(h))[0]);
        // Pixels of each car's paint in each half's bottom middle, where a player's car stands:
        // how many, and where they lie on average.
        const data = ctx.getImageData(0, 0, 1280, 720).data;
        const count = hues.map(() => [0, 0].map(() => ({ n: 0, x: 0, y: 0 })));
        for (let y = 0; y < 720; y++) {
          if (y % 360 < 240) continue;
          for (let x = 540; x < 740; x++) {
            const i = (y * 1280 + x) * 4;
            const [h, sat] = hueOf(data[i], data[i + 1], data[i + 2]);
            if (sat < 0.5 || data[i] + data[i + 1] + data[i + 2] < 120) continue;
            hues.forEach((want, c) => {
              if (Math.min(Math.abs(h - want), 360 - Math.abs(h - want)) > 12) return;
              const at = count[c][y < 360 ? 0 : 1];
              at.n++;
              at.x += x;
              at.y += y % 360;
            });
          }
        }
        for (const row of count) for (const at of row) if (at.n) Object.assign(at, { x: at.x / at.n, y: at.y / at.n });
        return { count, png: await /** @type {any} */ (window).png(canvas) };
      }, [c1, c2]);
      await save(`halves-${what.replace(/ /g, '-')}.png`, found.png);
      for (const k of [0, 1]) {
        const own = found.count[k][k];
        const other = found.count[1 - k][k];
        assert.ok(own.n > 1500, `${what}: player ${k + 1}'s colour in its own half (${own.n} pixels)`);
        // Tail lights are red on every car: the other colour may show, but never as a body does.
        assert.ok(own.n > 2.5 * other.n, `${what}: half ${k + 1} shows its own player's car (${own.n} against ${other.n} pixels)`);
        assert.ok(Math.abs(own.x - 640) < 20, `${what}: player ${k + 1}'s car in the middle (x ${own.x.toFixed(1)})`);
        assert.ok(own.y > 270 && own.y < 350, `${what}: at the bottom of the half (y ${own.y.toFixed(1)})`);
      }
    }
  });

  test('on the grid no box of either display covers a player\'s car, in either half', async () => {
    // Each car's pixels are those that change when that car alone is drawn blank; none of them
    // may change when the displays are drawn over the picture.
    const CASES = [[0, 0, 1], [2, 2, 3], [4, 1, 1], [5, 3, 0]];
    for (const [track, c1, c2] of CASES) {
      const found = await page.evaluate(async ([track, c1, c2]) => {
        const { Race, STEP } = await import('/web/js/engine.js');
        const { SplitScreen } = await import('/web/js/split.js');
        /** @type {any} */ (window).seedRandom(11);
        const race = new Race(track, 0, { players: [{ car: c1 }, { car: c2 }] });
        const none = { up: false, down: false, left: false, right: false, nitro: false };
        // Early in the countdown, before its digits: the cars stand on the grid side by side.
        for (let i = 0; i < 20; i++) race.update(STEP, [none, none]);
        const frame = (hud) => {
          const canvas = new OffscreenCanvas(1280, 720);
          const ctx = canvas.getContext('2d');
          new SplitScreen(race).draw(ctx, 0, hud, STEP);
          return { canvas, data: ctx.getImageData(0, 0, 1280, 720).data };
        };
        // The first frames make the pictures' shrunk copies, which later frames draw from.
        frame(true);
        frame(false);
        const bare = frame(false);
        const shown = frame(true);
        // A few pixels of the far road come out a little differently from one view to the next:
        // only pixels that two views draw alike are told apart.
        const again = frame(false).data;
        const differs = (a, b, i) => Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 12;
        // covered[k][half]: of player k's car's pixels in that half, how many and how many covered.
        const covered = race.players.map((car) => {
          const img = car.carImg;
          car.carImg = new OffscreenCanvas(img.width, img.height);
          const without = frame(false).data;
          car.carImg = img;
          const at = [{ n: 0, hidden: 0 }, { n: 0, hidden: 0 }];
          for (let i = 0; i < without.length; i += 4) {
            if (!differs(bare.data, without, i) || differs(bare.data, again, i)) continue;
            const half = at[i / 4 < 1280 * 360 ? 0 : 1];
            half.n++;
            if (differs(bare.data, shown.data, i)) half.hidden++;
          }
          return at;
        });
        return { covered, png: await /** @type {any} */ (window).png(shown.canvas) };
      }, [track, c1, c2]);
      await save(`grid-track-${track}.png`, found.png);
      for (const k of [0, 1]) {
        for (const half of [0, 1]) {
          const { n, hidden } = found.covered[k][half];
          assert.ok(n > 1000, `track ${track}: player ${k + 1}'s car seen in half ${half + 1} (${n} pixels)`);
          assert.equal(hidden, 0, `track ${track}: ${hidden} of player ${k + 1}'s ${n} car pixels in half ${half + 1} under a display's box`);
        }
      }
    }
  });
});

/** A save that owns two cars and has the first four tracks open on Medium. */
const TWO_CARS = saveWith((r) => {
  r.owned = [true, true, false, false];
  r.prog.medium.unlocked = 4;
  r.coins = 321;
});

/** What both players' cars are doing, from the race itself. */
const cars = (page) => page.evaluate(() => /** @type {any} */ (window).__game.race.players.map((c) => ({
  speed: c.speed, x: c.playerX, pdist: c.pdist, nitroOn: c.nitroOn, finished: c.finished, rank: c.finishRank || c.rank,
})));

/** Runs frames until fn(page) holds, at most max frames. */
async function until(page, fn, max = 600, what = 'the condition') {
  for (let n = 0; n < max; n += 3) {
    if (await fn(page)) return n;
    await frames(page, 3);
  }
  throw new Error(`${what} never came`);
}

/** Puts each player's car so far before the finish line, at least 6000 fast. */
const nearLine = (page, ahead) => page.evaluate(async (ahead) => {
  const { PLAYER_Z } = await import('/js/engine.js');
  const r = /** @type {any} */ (window).__game.race;
  r.players.forEach((c, k) => {
    c.pdist = r.finishDist - PLAYER_Z - ahead[k];
    c.position = c.pdist % r.L;
    c.lastLap = r.laps - 1;
    c.speed = Math.max(c.speed, 6000);
  });
}, ahead);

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
    let now = await cars(page);
    assert.ok(now[0].speed > 1000, 'W drives the first car');
    assert.equal(now[1].speed, 0, 'and only the first');
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowRight');
    await page.keyboard.down('ShiftRight');
    await frames(page, 30);
    now = await cars(page);
    assert.ok(now[1].speed > 500 && now[1].x > 0.35, 'the arrows drive the second car');
    assert.deepEqual([now[0].nitroOn, now[1].nitroOn], [false, true], 'Right Shift is the second player\'s nitro');
    await page.keyboard.up('ArrowRight');
    await page.keyboard.up('ShiftRight');
    await page.keyboard.down('ShiftLeft');
    await frames(page, 2);
    assert.deepEqual((await cars(page)).map((c) => c.nitroOn), [true, false], 'Left Shift is the first player\'s');
    await page.keyboard.up('ShiftLeft');
    await frames(page, 200);
    await page.screenshot({ path: path.join(OUT_DIR, 'race-palm-beach.png') });

    // The second player's pause key stops both halves; the first player's keys work the menu.
    await page.keyboard.press('Delete');
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const still = await cars(page);
    await frames(page, 30);
    assert.deepEqual((await cars(page)).map((c) => c.pdist), still.map((c) => c.pdist));
    assert.equal(await focusedId(page), 'b-resume');
    await page.keyboard.press('KeyS');
    assert.equal(await focusedId(page), 'b-restart', 'S moves down the pause menu');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedId(page), 'b-resume', 'and the arrows');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-hud']);

    // The first player over the line first: FINISH! in one half while the other races on.
    const texts = await listenTexts(page);
    await nearLine(page, [300, 9000]);
    await until(page, async (p) => (await cars(p))[0].finished, 120, 'the first finish');
    await frames(page, 3);
    const [first, second] = await cars(page);
    assert.deepEqual([first.finished, second.finished], [true, false]);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).__game.race.state), 'race');
    await texts();
    await frames(page, 6);
    const shownNow = await texts();
    const count = (t) => shownNow.filter((x) => x.t === t).length;
    assert.ok(count('P1') > 0 && count('P2') === count('P1'));
    assert.equal(count('FINISH!'), count('P1'), 'FINISH! in the first player\'s half only, once a frame');
    await page.screenshot({ path: path.join(OUT_DIR, 'race-one-finished.png') });
    await nearLine(page, [-5000, 200]);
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
    let now = await cars(page);
    assert.ok(now[0].speed > 1000, 'pad 2 drives player 1');
    assert.equal(now[1].speed, 0, 'pad 1 has pressed nothing');
    await padSetAt(page, 0, { [RT]: 1 });
    await frames(page, 30);
    assert.ok((await cars(page))[1].speed > 500, 'pad 1 drives player 2');

    // Start on the second player's pad pauses both halves; the first player's pad answers the menu.
    await padTapAt(page, 0, START);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const still = (await cars(page)).map((c) => c.pdist);
    await frames(page, 30);
    assert.deepEqual((await cars(page)).map((c) => c.pdist), still);
    await takeSounds(page);
    await padTapAt(page, 1, DOWN);
    assert.equal(await focusedId(page), 'b-restart');
    await padTapAt(page, 1, B);
    assert.deepEqual(await shown(page), ['s-hud'], 'B on either pad resumes');
    await frames(page, 10);
    assert.ok((await cars(page))[0].pdist > still[0]);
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
