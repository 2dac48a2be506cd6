// KelvoDashmere.exe where no WebView2 runtime is installed (as under Wine here): it tells the
// player what to install in an information box titled with the game's name, and ends with
// status 1 once the box is closed. The box's text is read from the window itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startDisplay, waitFor, run, activate } from '../desktop/x11.js';
import { GAME_EXE, WIN_BUILD, RESULTS, startWine, wine, wineEnv } from './wine.js';

const READ_BOX = path.join(WIN_BUILD, 'read-message-box.exe');

const RUNTIME_MISSING =
  'This game needs the Microsoft Edge WebView2 Runtime, which is built into Windows 10/11.\n' +
  '\n' +
  'If you see this message, please install it from:\n' +
  'https://developer.microsoft.com/microsoft-edge/webview2/';

test('without the runtime the game names the runtime and its download page, then ends with status 1', async (t) => {
  const screen = await startDisplay(1280, 720);
  t.after(() => screen.close());
  const env = wineEnv(screen.env);
  const game = startWine([GAME_EXE], env);
  t.after(() => game.kill());

  // The box as the system holds it: a dialog titled "Kelvo Dashmere" with its static text.
  const box = await waitFor('the message box', async () => {
    const r = await wine([READ_BOX, 'Kelvo Dashmere'], env, 20000);
    return r.code === 0 ? r.stdout.replace(/\r\n/g, '\n') : '';
  }, 120000, 500);
  assert.ok(box.startsWith('window #32770: Kelvo Dashmere\n'), box);
  assert.ok(box.includes(`\nStatic: ${RUNTIME_MISSING}\n`), box);
  assert.ok(box.includes('\nButton: OK\n'), box);
  assert.equal((box.match(/^Button:/gm) || []).length, 1, 'one button, OK');

  const id = await waitFor('the box on the X display', async () => {
    const out = (await run('xdotool', ['search', '--onlyvisible', '--name', '^Kelvo Dashmere$'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    return out.split('\n').filter(Boolean).pop() || '';
  });
  fs.mkdirSync(RESULTS, { recursive: true });
  await run('import', ['-silent', '-window', 'root', path.join(RESULTS, 'missing-runtime.png')], { env: screen.env });
  assert.equal(game.proc.exitCode, null, 'the game waits for the player');

  await activate(screen, id);
  await run('xdotool', ['key', 'Return'], { env: screen.env });
  const end = await game.wait(20000);
  assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
});
