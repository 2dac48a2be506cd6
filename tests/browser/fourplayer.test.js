// Three and four players on one screen in real Chromium (the quarters' pictures are
// split-views.test.js's): two keyboard halves and two pads join and race to the
// results, the fourth pad's Start pausing everyone; three players with the map quarter; a pad,
// then a keyboard half, leaving before the start; and a made track raced by several players.
// Screenshots go to test-results/fourplayer/ for a person to look at.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setup, openGame, frames, shown, press, saveWith, settled, playersNow, playersNearLine, until } from './ui-helpers.js';
import { plugPads, padSetAt, padTapAt, A, B, RT, START } from './pad-helpers.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const OUT_DIR = path.join(ROOT, 'test-results', 'fourplayer');

/** A save that owns every car and has the first five tracks open on Medium. */
const ALL_CARS = saveWith((r) => {
  r.owned = [true, true, true, true];
  r.prog.medium.unlocked = 5;
  r.coins = 77;
});

const raceState = (page) => page.evaluate(() => /** @type {any} */ (window).__game.race.state);
const seatText = (page, k) => page.textContent(`#seat-${k}-dev`);

/** From the menu to the players' screen. */
async function toPlayers(page) {
  await page.keyboard.press('Enter');
  await press(page, '#b-couple');
  assert.deepEqual(await shown(page), ['s-couple']);
  await frames(page, 1);
}

/** The colour of the stage at (x, y), as r, g, b. */
const pixel = (page, x, y) => page.evaluate(([x, y]) => {
  const c = /** @type {HTMLCanvasElement} */ (document.getElementById('game'));
  const probe = document.createElement('canvas');
  probe.width = 1;
  probe.height = 1;
  const pc = probe.getContext('2d');
  pc.drawImage(c, (x * c.width) / 1280, (y * c.height) / 720, 1, 1, 0, 0, 1, 1);
  return [...pc.getImageData(0, 0, 1, 1).data.slice(0, 3)];
}, [x, y]);

describe('three and four players in the game', () => {
  let env;
  before(async () => {
    await fs.mkdir(OUT_DIR, { recursive: true });
    env = await setup();
  });
  after(async () => {
    await env?.close();
  });

  test('two keyboard halves and two pads join, race to the results, and the fourth pad pauses everyone', async () => {
    const { page, context, errors } = await openGame(env, { stored: ALL_CARS });
    await plugPads(page, 2);
    await toPlayers(page);
    await page.keyboard.press('KeyW');
    await page.keyboard.press('ArrowUp');
    await padTapAt(page, 1, A);
    await padTapAt(page, 0, A);
    assert.match(await seatText(page, 0), /Keyboard: W A S D/);
    assert.match(await seatText(page, 1), /Keyboard: ▲ ◀ ▼ ▶/);
    assert.match(await seatText(page, 2), /Gamepad 2/);
    assert.match(await seatText(page, 3), /Gamepad 1/);
    assert.match(await page.textContent('#couple-note'), /4 players are in/);
    // Each picks a car: the second and fourth players take the third's car, in tints of their own.
    await press(page, '#seat-1-next');
    await press(page, '#seat-1-next');
    await press(page, '#seat-2-next');
    await press(page, '#seat-2-next');
    await press(page, '#seat-3-prev');
    await press(page, '#seat-3-prev');
    const names = await page.$$eval('.seat-name', (els) => els.map((e) => e.textContent));
    assert.deepEqual(names, ['Kelvo Roadster', 'Lime Racer', 'Lime Racer', 'Lime Racer']);
    await settled(page, '#s-couple .panel');
    await page.screenshot({ path: path.join(OUT_DIR, 'join-four.png') });
    await press(page, '#b-couple-go');
    assert.deepEqual(await shown(page), ['s-hud']);
    const setup0 = await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return {
        players: g.race.players.length, rivals: g.race.rivals.length, parts: g.split.parts.length, map: !!g.split.map,
        cars: g.race.players.map((c) => c.carIndex), pictures: new Set(g.race.players.map((c) => c.carImg)).size,
      };
    });
    assert.deepEqual(setup0, { players: 4, rivals: 2, parts: 4, map: false, cars: [0, 2, 2, 2], pictures: 4 });

    // Each device drives its own car only: W the first, the up arrow the second, pad 2 the third, pad 1 the fourth.
    const held = [
      [() => page.keyboard.down('KeyW'), () => page.keyboard.up('KeyW')],
      [() => page.keyboard.down('ArrowUp'), () => page.keyboard.up('ArrowUp')],
      [() => padSetAt(page, 1, { [RT]: 1 }), () => padSetAt(page, 1, { [RT]: 0 })],
      [() => padSetAt(page, 0, { [RT]: 1 }), () => padSetAt(page, 0, { [RT]: 0 })],
    ];
    await until(page, async (p) => (await raceState(p)) === 'race', 400, 'the start');
    for (let k = 0; k < 4; k++) {
      const was = await playersNow(page);
      await held[k][0]();
      await frames(page, 30);
      const now = await playersNow(page);
      now.forEach((c, j) => {
        if (j === k) assert.ok(c.speed > 300 && c.pdist > was[j].pdist, `player ${k + 1}'s device drives car ${j + 1}`);
        else if (j > k) assert.equal(c.speed, 0, `player ${k + 1}'s device moves car ${j + 1} not at all`);
      });
    }
    await frames(page, 240);
    await page.screenshot({ path: path.join(OUT_DIR, 'race-four-start.png') });

    // Start on the fourth player's pad stops every car; Start again goes on.
    await padTapAt(page, 0, START);
    assert.deepEqual(await shown(page), ['s-hud', 's-pause']);
    const still = (await playersNow(page)).map((c) => c.pdist);
    await frames(page, 30);
    assert.deepEqual((await playersNow(page)).map((c) => c.pdist), still);
    await padTapAt(page, 0, START);
    assert.deepEqual(await shown(page), ['s-hud']);
    await frames(page, 5);
    assert.ok((await playersNow(page)).every((c, k) => c.pdist > still[k]));

    // Three over the line; the race goes on until the fourth is too.
    await playersNearLine(page, [200, 400, 600, 30000]);
    await until(page, async (p) => (await playersNow(p)).slice(0, 3).every((c) => c.finished), 120, 'three finishes');
    assert.equal(await raceState(page), 'race');
    await frames(page, 30);
    await page.screenshot({ path: path.join(OUT_DIR, 'race-three-finished.png') });
    await playersNearLine(page, [-9000, -9000, -9000, 200]);
    await until(page, async (p) => (await shown(p)).includes('s-cresults'), 400, 'the results');
    for (const [, up] of held) await up();

    await settled(page, '#s-cresults .panel');
    await page.screenshot({ path: path.join(OUT_DIR, 'results-four.png') });
    const rows = await page.$$eval('#cr-rows .cr-row', (els) => els.map((e) => ({
      label: e.querySelector('.ptag').textContent, color: getComputedStyle(e.querySelector('.ptag')).backgroundColor,
      place: e.querySelector('.cr-place').textContent, time: e.querySelector('.cr-time').textContent,
    })));
    assert.deepEqual(rows.map((r) => [r.label, r.color]), [
      ['P1', 'rgb(31, 100, 200)'], ['P2', 'rgb(184, 72, 15)'], ['P3', 'rgb(24, 122, 58)'], ['P4', 'rgb(122, 63, 176)'],
    ]);
    for (const r of rows) assert.match(`${r.place} ${r.time}`, /^\d(st|nd|rd|th) \d:\d\d\.\d\d$/);
    assert.equal(new Set(rows.map((r) => r.place)).size, 4);
    assert.equal(await page.textContent('#cr-title'), `${rows.find((r) => r.place === rows.map((x) => x.place).sort()[0]).label} Wins!`);
    const sv = await page.evaluate(() => /** @type {any} */ (window).__game.save);
    assert.equal(sv.coins, 77, 'nothing paid');

    // Rematch keeps all four.
    await press(page, '#b-cr-again');
    assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).__game.race.players.map((c) => c.carIndex)), [0, 2, 2, 2]);

    // A four-way race on three more themes, for a person to look at.
    for (const [track, name] of [[1, 'palm-beach'], [3, 'frosty-peaks'], [4, 'autumn-woods']]) {
      await page.evaluate((track) => /** @type {any} */ (window).__game.startCouple({
        track, cars: [0, 1, 2, 3], devices: [{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }, { kind: 'pad', index: 1 }, { kind: 'pad', index: 0 }],
      }), track);
      for (const [down] of held) await down();
      await frames(page, 60 * 7);
      for (const [, up] of held) await up();
      await page.screenshot({ path: path.join(OUT_DIR, `race-four-${name}.png`) });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('three players: the fourth quarter shows the track from above with every car, live', async () => {
    const { page, context, errors } = await openGame(env, { stored: ALL_CARS });
    await plugPads(page, 1);
    await toPlayers(page);
    await page.keyboard.press('KeyW');
    await padTapAt(page, 0, A);
    await page.keyboard.press('ArrowUp');
    assert.match(await seatText(page, 2), /Keyboard: ▲/, 'the right half takes the next free seat');
    await press(page, '#ct-next');
    await press(page, '#ct-next');
    await press(page, '#ct-next');
    await press(page, '#b-couple-go');
    assert.deepEqual(await page.evaluate(() => {
      const g = /** @type {any} */ (window).__game;
      return [g.race.levelIndex, g.race.players.length, g.race.rivals.length, !!g.split.map];
    }), [3, 3, 3, true]);
    await page.keyboard.down('KeyW');
    await page.keyboard.down('ArrowUp');
    await padSetAt(page, 0, { [RT]: 1 });
    await until(page, async (p) => (await raceState(p)) === 'race', 400, 'the start');
    // The map's dots move as the cars do: watch the first player's number on it.
    const texts = () => page.evaluate(() => {
      const w = /** @type {any} */ (window);
      const got = w.__texts ?? [];
      w.__texts = [];
      return got;
    });
    await texts();
    await frames(page, 1);
    const dot = (got) => got.filter((t) => t.t === '1' && t.x > 640 && t.y > 360).at(-1);
    const a = dot(await texts());
    await frames(page, 120);
    const b = dot(await texts());
    assert.ok(a && b, 'player 1\'s number on the map');
    assert.ok(Math.hypot(b.x - a.x, b.y - a.y) > 5, `the dot moved (${a.x},${a.y} to ${b.x},${b.y})`);
    // The map quarter's own background, not a road.
    const [r, g, bl] = await pixel(page, 646, 366);
    assert.ok(bl > r + 40 && bl > g + 30 && r < 60, `the map's dark blue corner (${r}, ${g}, ${bl})`);
    await page.screenshot({ path: path.join(OUT_DIR, 'race-three-map.png') });
    await page.keyboard.up('KeyW');
    await page.keyboard.up('ArrowUp');
    await padSetAt(page, 0, { [RT]: 0 });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a pad and a keyboard half leave before the start; the others move up; a made track is raced by those left', async () => {
    const { page, context, errors } = await openGame(env, { stored: ALL_CARS });
    await plugPads(page, 2);
    await toPlayers(page);
    await page.keyboard.press('KeyW');
    await padTapAt(page, 0, A);
    await padTapAt(page, 1, A);
    await page.keyboard.press('ArrowUp');
    assert.match(await seatText(page, 3), /Keyboard: ▲/);
    // A free seat says only what is still free to join with, and only what lands in it: a half
    // of the keyboard whose own seat is taken lands in the first free seat, as a pad does.
    await press(page, '#seat-3-leave');
    await padTapAt(page, 0, B);
    assert.equal(await seatText(page, 2), 'Press ▲ or R-SHIFT, or A on a gamepad');
    assert.equal(await seatText(page, 3), 'Press A on a second gamepad');
    await page.keyboard.press('KeyP');
    assert.equal(await seatText(page, 1), 'Press ▲ or R-SHIFT, W or L-SHIFT, or A on a gamepad');
    assert.equal(await seatText(page, 3), 'Press A on a third gamepad');
    await page.keyboard.press('KeyW');
    await page.keyboard.press('ArrowUp');
    assert.equal(await seatText(page, 3), 'Press A on a gamepad');
    await padTapAt(page, 0, A);
    const seated = async () => Promise.all([0, 1, 2, 3].map((k) => seatText(page, k)));
    assert.deepEqual((await seated()).map((t) => t.split(',')[0]), ['Gamepad 2', 'Keyboard: W A S D', 'Keyboard: ▲ ◀ ▼ ▶', 'Gamepad 1']);

    // The second pad's B: its player (P1) leaves, the screen stays, the others move up a seat.
    await padTapAt(page, 1, B);
    assert.deepEqual(await shown(page), ['s-couple']);
    assert.deepEqual((await seated()).map((t) => t.split(',')[0]), ['Keyboard: W A S D', 'Keyboard: ▲ ◀ ▼ ▶', 'Gamepad 1', 'Press A on a gamepad']);
    assert.match(await page.textContent('#couple-note'), /Player 1 left\. The players after moved up a seat\. 3 players are in\./);
    // The left half's pause key takes it out too.
    await page.keyboard.press('KeyP');
    assert.match(await seatText(page, 0), /Keyboard: ▲/);
    assert.match(await seatText(page, 1), /Gamepad 1/);
    assert.equal(await page.isVisible('#seat-2-leave'), false);
    // The seat's Leave button, then back in.
    await press(page, '#seat-1-leave');
    assert.match(await seatText(page, 1), /Press/);
    assert.equal(await page.getAttribute('#b-couple-go', 'aria-disabled'), 'true');
    await padTapAt(page, 0, A);
    assert.match(await seatText(page, 1), /Gamepad 1/);
    // B on a pad nobody holds leaves the screen, as before.
    await padTapAt(page, 1, B);
    assert.deepEqual(await shown(page), ['s-menu']);

    // A made track from the custom-track screen, for the players.
    await press(page, '[data-go="levels"]');
    await press(page, '#b-custom');
    await page.fill('#cu-word', 'Banana');
    await frames(page, 30);
    await press(page, '#b-cu-couple');
    assert.deepEqual(await shown(page), ['s-couple']);
    assert.match(await page.textContent('#ct-name'), /Made track: Banana/);
    await page.keyboard.press('KeyW');
    await padTapAt(page, 1, A);
    await press(page, '#b-couple-go');
    const got = await page.evaluate(() => {
      const r = /** @type {any} */ (window).__game.race;
      return { word: r.level.made?.word, players: r.players.length };
    });
    assert.deepEqual(got, { word: 'banana', players: 2 });
    await playersNearLine(page, [200, 400]);
    await until(page, async (p) => (await shown(p)).includes('s-cresults'), 400, 'the results');
    assert.match(await page.textContent('#cr-track'), /Banana/);
    // Track Select: back to the players' screen with the made track still offered, then Back to where it came from.
    await press(page, '#b-cr-tracks');
    assert.deepEqual(await shown(page), ['s-couple']);
    assert.match(await page.textContent('#ct-name'), /Made track: Banana/);
    assert.match(await seatText(page, 1), /Gamepad 2/);
    assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).__game.save.made ?? []), [], 'a shared race records no made track');
    await page.keyboard.press('Escape');
    assert.deepEqual(await shown(page), ['s-custom']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
