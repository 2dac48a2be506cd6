// KelvoDashmere.exe in the player's Windows display language: the box it shows where no
// WebView2 runtime is installed (as under Wine here) comes from the program's string table of
// that language, read back from the box's own controls. Wine takes the display language from
// LC_ALL (on this machine, whose only generated locale is C.UTF-8, LANG alone leaves Wine in
// English); a Hebrew box is laid out from the right.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, startDisplay } from '../desktop/x11.js';
import { GAME_EXE, answerMessageBox, startWine, wineEnv } from './wine.js';

const SHOTS = path.join(ROOT, 'test-results', 'host-i18n');
const URL = 'https://developer.microsoft.com/microsoft-edge/webview2/';

const languages = [
  {
    locale: 'de_DE.UTF-8',
    what: 'with Windows in German, the missing-runtime box is in German',
    window: 'window #32770: Kelvo Dashmere\n',
    text: 'Dieses Spiel braucht die Microsoft Edge WebView2 Runtime, die in Windows 10/11 schon eingebaut ist.\n\n' +
      `Wenn du diese Meldung siehst, installiere sie bitte von:\n${URL}`,
  },
  {
    locale: 'he_IL.UTF-8',
    what: 'with Windows in Hebrew, the missing-runtime box is in Hebrew, laid out from the right',
    window: 'window #32770 [right to left]: Kelvo Dashmere\n',
    // The address on a line of its own: a right-to-left mark lines it up with the Hebrew, and
    // left-to-right marks keep its slashes where they belong.
    text: 'המשחק הזה צריך את Microsoft Edge WebView2 Runtime, שמובנה ב־Windows 10/11.\n\n' +
      `אם ההודעה הזאת מופיעה, התקינו אותו מהכתובת:\n\u200f\u200e${URL}\u200e`,
  },
  {
    // Portugal's Portuguese: the game's one Portuguese table, Brazil's, is nearer than English.
    locale: 'pt_PT.UTF-8',
    what: 'with Windows in the Portuguese of Portugal, the missing-runtime box is in Brazilian Portuguese',
    window: 'window #32770: Kelvo Dashmere\n',
    text: 'Este jogo precisa do Microsoft Edge WebView2 Runtime, que já vem no Windows 10/11.\n\n' +
      `Se você está vendo esta mensagem, instale por este endereço:\n${URL}`,
  },
  {
    // A display language the game has no table for gets the English one.
    locale: 'nl_NL.UTF-8',
    what: 'with Windows in Dutch, which the game lacks, the missing-runtime box is in English',
    window: 'window #32770: Kelvo Dashmere\n',
    text: 'This game needs the Microsoft Edge WebView2 Runtime, which is built into Windows 10/11.\n\n' +
      `If you see this message, please install it from:\n${URL}`,
  },
];
for (const c of languages) {
  test(`${c.what}, and the game ends with status 1`, async (t) => {
    const screen = await startDisplay(1280, 720);
    t.after(() => screen.close());
    const env = { ...wineEnv(screen.env), LANG: c.locale, LC_ALL: c.locale };
    const game = startWine([GAME_EXE], env);
    t.after(() => game.kill());

    fs.mkdirSync(SHOTS, { recursive: true });
    const shot = path.join(SHOTS, `windows-${c.locale.slice(0, 5)}-missing-runtime.png`);
    const box = await answerMessageBox(screen, env, shot, () => {
      assert.equal(game.proc.exitCode, null, 'the game waits for the player');
    });
    assert.ok(box.startsWith(c.window), box);
    assert.ok(box.includes(`\nStatic: ${c.text}\n`), box);
    assert.equal((box.match(/^Button:/gm) || []).length, 1, 'one button');
    const end = await game.wait(20000);
    assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
  });
}
