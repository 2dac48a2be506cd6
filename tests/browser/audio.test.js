// The sound of the real page in Chromium: PLAY builds a running audio context, the music
// sequencer keeps scheduling steps ahead of the audio clock, and the options' switches mute
// their bus at once. State is read through the audio module's read-only snapshot, imported
// in the page (the same module instance the game uses).
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from '../fixtures/browser.js';
import { startServer } from '../../scripts/serve.js';

/** @type {Awaited<ReturnType<typeof startServer>>} */
let server;
/** @type {import('playwright-core').Browser} */
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const state = (page) => page.evaluate(async () => (await import('/js/audio.js')).soundState());

describe('sound in the page', () => {
  it('PLAY starts a running context and the music; the switches mute their bus at once', async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      await page.goto(server.url);
      await page.locator('#b-start').waitFor({ state: 'visible', timeout: 20000 });
      assert.equal((await state(page)).state, 'none', 'no audio before PLAY');

      await page.click('#b-start');
      await page.waitForFunction(async () => {
        const { soundState } = await import('/js/audio.js');
        return soundState().state === 'running' && soundState().step > 4;
      }, null, { timeout: 10000 });
      const a = await state(page);
      // Audio parameters are single precision, hence the tolerance.
      assert.ok(Math.abs(a.master - 0.8) < 1e-6, `master ${a.master}`);
      assert.equal(a.sfxGain, 1);
      assert.ok(Math.abs(a.musicGain - 0.32) < 1e-6, `music bus ${a.musicGain}`);
      assert.equal(a.ticking, true);
      assert.equal(a.mode, 'menu');

      // The sequencer keeps notes queued ahead of the running clock, within its look-ahead
      // plus one step and a late timer.
      await page.waitForTimeout(600);
      const b = await state(page);
      assert.ok(b.now > a.now + 0.3, `the audio clock runs (${a.now} -> ${b.now})`);
      assert.ok(b.step > a.step + 2, `steps go on being scheduled (${a.step} -> ${b.step})`);
      assert.ok(b.nextNote > b.now && b.nextNote < b.now + 0.2 + 0.14 + 0.05, `next step at ${b.nextNote}, clock ${b.now}`);

      await page.locator('#s-menu [data-go="options"]').click();
      await page.locator('#t-sfx').waitFor({ state: 'visible' });

      const flips = [
        ['#t-sfx', 'sfxGain', 0],
        ['#t-sfx', 'sfxGain', 1],
        ['#t-music', 'musicGain', 0],
        ['#t-music', 'musicGain', 0.32],
      ];
      for (const [sel, key, want] of flips) {
        // The gain is read in the same task as the click, so "at once" means no ramp, no delay.
        const got = await page.evaluate(async ([s, k]) => {
          const { soundState } = await import('/js/audio.js');
          /** @type {HTMLElement} */ (document.querySelector(s)).click();
          return soundState()[k];
        }, [sel, key]);
        assert.ok(Math.abs(got - want) < 1e-6, `${sel}: ${key} ${got}, want ${want}`);
      }
      const c = await state(page);
      assert.ok(c.step >= b.step, 'muting and unmuting keep the sequencer running');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
