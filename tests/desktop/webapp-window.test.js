// The game as an app window of the player's browser: Chromium's app mode, the window an
// installed web app opens in, with the game filling it and no tab strip, address bar or menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CHROMIUM, CHROMIUM_ARGS } from '../fixtures/browser.js';
import { startServer } from '../../scripts/serve.js';
import { ROOT, startDisplay, grab, regionStats, savePng, waitFor, run } from './x11.js';

test('opened as an app, the game fills a window without browser bars', async () => {
  const screen = await startDisplay(1280, 800);
  const server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-app-'));
  const browser = spawn(CHROMIUM, [...CHROMIUM_ARGS, `--user-data-dir=${profile}`, '--password-store=basic',
    // No notice bar about the test flags over the page.
    '--test-type', '--window-size=1200,700', `--app=${server.url}`], { env: screen.env, stdio: 'ignore', detached: true });
  try {
    // The window takes the page's title once the page is in (a slow start on a busy machine).
    const id = await waitFor('the app window', async () => {
      const out = await run('xdotool', ['search', '--onlyvisible', '--name', '^Kelvo Dashmere$'], { env: screen.env })
        .catch(() => Buffer.from(''));
      return out.toString().trim().split('\n')[0];
    }, 60000, 300);
    // The window (1200 x 700) is a little wider than the stage's shape, so the page letterboxes
    // the stage with its own dark backdrop: without browser bars the window's top rows are that
    // backdrop, where a tab strip or an address bar would be a light band whatever the track
    // behind the menu shows. The green PLAY button sits at (640, 590) of the 1280 x 720 stage,
    // which the page scales to fit the window and centres.
    const img = await waitFor('the start screen', async () => {
      const img = await grab(screen, id);
      const top = regionStats(img, { x: 0, y: 0, width: img.width, height: 6 });
      const bar = (top.r + top.g + top.b) / 3 > 100;
      const k = Math.min(img.width / 1280, img.height / 720);
      const play = regionStats(img, {
        x: img.width / 2 - 60 * k, y: img.height / 2 + 230 * k, width: 120 * k, height: 30 * k,
      });
      return !bar && play.g > 100 && play.g > play.r + 40 && play.g > play.b + 40 ? img : null;
    }, 30000, 300).catch(async (e) => {
      await savePng(screen, id, path.join(ROOT, 'test-results', 'webapp', 'app-window-failed.png'));
      throw e;
    });
    assert.ok(img.width >= 1100 && img.height >= 600, `the window's size: ${img.width}x${img.height}`);
    await savePng(screen, id, path.join(ROOT, 'test-results', 'webapp', 'app-window.png'));
  } finally {
    try { process.kill(-browser.pid, 'SIGKILL'); } catch { /* already gone */ }
    await new Promise((r) => (browser.exitCode !== null || browser.signalCode !== null ? r() : browser.once('exit', r)));
    await server.close();
    await screen.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
