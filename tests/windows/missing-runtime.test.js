// KelvoDashmere.exe where no WebView2 runtime is installed (as under Wine here): it tells the
// player what to install in an information box titled with the game's name, and ends with
// status 1 once the box is closed. The box's text is read from the window itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startDisplay } from '../desktop/x11.js';
import { GAME_EXE, RESULTS, RUNTIME_MISSING, answerMessageBox, startWine, wineEnv } from './wine.js';

test('without the runtime the game names the runtime and its download page, then ends with status 1', async (t) => {
  const screen = await startDisplay(1280, 720);
  t.after(() => screen.close());
  const env = wineEnv(screen.env);
  const game = startWine([GAME_EXE], env);
  t.after(() => game.kill());

  fs.mkdirSync(RESULTS, { recursive: true });
  const box = await answerMessageBox(screen, env, path.join(RESULTS, 'missing-runtime.png'), () => {
    assert.equal(game.proc.exitCode, null, 'the game waits for the player');
  });
  assert.ok(box.startsWith('window #32770: Kelvo Dashmere\n'), box);
  assert.ok(box.includes(`\nStatic: ${RUNTIME_MISSING}\n`), box);
  assert.ok(box.includes('\nButton: OK\n'), box);
  assert.equal((box.match(/^Button:/gm) || []).length, 1, 'one button, OK');
  const end = await game.wait(20000);
  assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
});
