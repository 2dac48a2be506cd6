// The game's own frame loop on a 144 Hz display: the page's display frames come from a fake
// display clock whose time stamps wobble by up to half a millisecond, and the road the frames
// draw must move on by an even amount from one frame to the next.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setup, SHOTS } from './ui-helpers.js';

let env;
before(async () => {
  env = await setup();
});
after(async () => {
  await env?.close();
});

test('a steady race on a 144 Hz display: the drawn camera moves on evenly every frame', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    let s = 11;
    Math.random = () => {
      s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
      return s / 4294967296;
    };
    // The display: frames come only when the test shows one, with the stamp it chooses.
    const w = /** @type {any} */ (window);
    let waiting = [];
    w.requestAnimationFrame = (cb) => waiting.push(cb);
    w.__display = (now) => {
      const due = waiting;
      waiting = [];
      for (const cb of due) cb(now);
    };
  });
  await page.goto(env.server.url);
  await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });

  const { advance, steps, top } = await page.evaluate(async () => {
    const w = /** @type {any} */ (window);
    const game = w.__game;
    const { viewOf } = await import('/js/render.js');
    let t = performance.now();
    const HZ = 144;
    let k = 0;
    const show = () => w.__display(t + (k++ * 1000) / HZ + (Math.random() - 0.5));
    game.startRace(0);
    const race = game.race;
    // Top speed on a straight with nobody in the way, the accelerator held.
    for (const s of race.segments) s.curve = 0;
    race.state = 'race';
    race.countdown = 0;
    for (const r of race.rivals) r.dist = -1e7;
    race.speed = race.topSpeed;
    game.keys.ArrowUp = true;
    for (let i = 0; i < HZ; i++) show(); // a second for the clock to learn the display
    const advance = [];
    const steps = [];
    const drawn = viewOf(race).drawn;
    let last = drawn.pdist;
    let ran = race.time;
    for (let i = 0; i < 3 * HZ; i++) {
      show();
      advance.push(drawn.pdist - last);
      steps.push(Math.round((race.time - ran) * 60));
      last = drawn.pdist;
      ran = race.time;
    }
    return { advance, steps, top: race.topSpeed };
  });
  await page.screenshot({ path: `${SHOTS}/pacing-144hz.png` });
  await context.close();

  assert.deepEqual(errors, []);
  // About two frames in five run no step at 144 Hz; the road moves on in every one.
  const idle = steps.filter((n) => n === 0).length;
  assert.ok(idle > 0.3 * steps.length && idle < 0.7 * steps.length, `${idle} of ${steps.length} frames ran no step`);
  const mean = advance.reduce((s, v) => s + v, 0) / advance.length;
  const sd = Math.sqrt(advance.reduce((s, v) => s + (v - mean) ** 2, 0) / advance.length);
  assert.ok(Math.abs(mean / (top / 144) - 1) < 0.01, `mean advance ${mean} at top speed ${top}`);
  assert.ok(sd / mean < 0.03, `advance per frame varies by ${((100 * sd) / mean).toFixed(2)} % (mean ${mean.toFixed(1)})`);
  assert.ok(Math.min(...advance) > 0.9 * mean && Math.max(...advance) < 1.1 * mean,
    `advance per frame from ${Math.min(...advance).toFixed(1)} to ${Math.max(...advance).toFixed(1)}`);
});
