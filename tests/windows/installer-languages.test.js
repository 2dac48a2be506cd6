// The installer in the player's Windows display language, under Wine on a private X display:
// it first offers its languages with the system's own selected (a Windows in English goes
// straight to the welcome page: installer.test.js), then greets the player in it. The pages are
// read from their own controls and photographed into test-results/host-i18n. Wine takes the
// display language from LC_ALL; the page reader runs with C.UTF-8, so that Wine hands it a
// title in Hebrew letters intact.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT, activate, run, startDisplay, waitFor } from '../desktop/x11.js';
import { DIST, USER_DIR, WIN_BUILD, startWine, tool, wine, wineEnv } from './wine.js';

const SETUP = path.join(DIST, 'KelvoDashmere-setup.exe');
const READ_DIALOG = path.join(WIN_BUILD, 'read-message-box.exe');
const SHOTS = path.join(ROOT, 'test-results', 'host-i18n');
const INSTALL_DIR = path.join(USER_DIR, 'AppData', 'Local', 'Programs', 'KelvoDashmere');
const INSTALL_DIR_WIN = `C:\\users\\${os.userInfo().username}\\AppData\\Local\\Programs\\KelvoDashmere`;
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelvoDashmere';

/**
 * What a dialog shows once `shown` is among its lines, read by its title.
 * @param {NodeJS.ProcessEnv} env the program's, whose language the reader leaves aside
 * @param {string} title @param {string} shown
 */
function readDialog(env, title, shown) {
  const readerEnv = { ...env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' };
  return waitFor(`${title} showing ${shown}`, async () => {
    const r = await wine([READ_DIALOG, title], readerEnv, 20000);
    // The page's line breaks are CR LF, which the reader's text-mode output makes CR CR LF.
    const text = r.code === 0 ? r.stdout.replace(/\r*\n/g, '\n') : '';
    return text.includes(shown) ? text : '';
  }, 120000, 500);
}

before(async () => {
  await tool(path.join(ROOT, 'scripts', 'package-win.sh'), [], { timeout: 900000 });
});

const languages = [
  {
    locale: 'de_DE.UTF-8',
    picker: { title: 'Sprache der Installation', text: 'Wähle eine Sprache.', selected: 'Deutsch' },
    caption: 'Kelvo Dashmere 1.0.0 – Installation',
    welcome: 'Willkommen bei Kelvo Dashmere 1.0.0',
    next: '&Weiter >',
    lastLine: 'Klicke auf Weiter, um weiterzumachen.',
    mirrored: false,
  },
  {
    locale: 'he_IL.UTF-8',
    picker: { title: 'שפת ההתקנה', text: 'בחרו שפה.', selected: 'עברית' },
    caption: 'התקנת Kelvo Dashmere 1.0.0',
    welcome: 'ברוכים הבאים ל־Kelvo Dashmere 1.0.0',
    next: 'ה&בא >',
    lastLine: 'לחצו על הבא כדי להמשיך.',
    mirrored: true,
  },
];

for (const c of languages) {
  test(`in ${c.locale}, the installer offers its languages with that one selected, then welcomes in it`, async (t) => {
    const screen = await startDisplay(1280, 720);
    t.after(() => screen.close());
    const env = { ...wineEnv(screen.env), LANG: c.locale, LC_ALL: c.locale };
    const read = (title, shown) => readDialog(env, title, shown);
    const setup = startWine([SETUP], env);
    t.after(() => setup.kill());
    const tag = c.locale.slice(0, 2);
    fs.mkdirSync(SHOTS, { recursive: true });

    const picker = await read(c.picker.title, 'ComboBox');
    assert.ok(picker.includes(`\nComboBox: ${c.picker.selected}\n`), picker);
    assert.ok(picker.includes(`\nStatic: ${c.picker.text}\n`), picker);
    // Wine names the X window in the locale's character set, which has no Hebrew here: the
    // picker is found by its program instead.
    const id = await waitFor('the picker on the X display', async () => {
      const out = (await run('xdotool', ['search', '--onlyvisible', '--classname', 'kelvodashmere-setup'], { env: screen.env })
        .catch(() => Buffer.from(''))).toString().trim();
      return out.split('\n').filter(Boolean).pop() || '';
    });
    await run('import', ['-silent', '-window', 'root', path.join(SHOTS, `installer-${tag}-language.png`)], { env: screen.env });
    await activate(screen, id);
    await run('xdotool', ['key', 'Return'], { env: screen.env });

    const welcome = await read(c.caption, `Static: ${c.welcome}\n`);
    assert.ok(welcome.startsWith(`window #32770: ${c.caption}\n`), welcome);
    // NSIS lays a right-to-left page out itself: the picture goes from the left edge to the right.
    const picture = /^Static \[bitmap (\d+)x\d+\+(\d+)\+0\]$/m.exec(welcome);
    assert.ok(picture, welcome);
    assert.equal(Number(picture[2]) > 0, c.mirrored, `the picture at x ${picture[2]}`);
    assert.ok(welcome.includes(`\nButton: ${c.next}\n`), welcome);
    assert.ok(welcome.includes(`Kelvo Dashmere 1.0.0`), welcome);
    assert.ok(welcome.includes(`\n\n${c.lastLine}\n`), welcome);
    await new Promise((r) => setTimeout(r, 1000));
    await run('import', ['-silent', '-window', 'root', path.join(SHOTS, `installer-${tag}-welcome.png`)], { env: screen.env });
  });
}

test('installed silently in German, the game\'s uninstaller speaks German without asking', async (t) => {
  const screen = await startDisplay(1280, 720);
  t.after(() => screen.close());
  const env = { ...wineEnv(screen.env), LANG: 'de_DE.UTF-8', LC_ALL: 'de_DE.UTF-8' };
  const uninstallInPlace = async () => {
    if (!fs.existsSync(path.join(INSTALL_DIR, 'Uninstall.exe'))) return;
    await wine([path.join(INSTALL_DIR, 'Uninstall.exe'), '/S', `_?=${INSTALL_DIR_WIN}`], env);
    fs.rmSync(INSTALL_DIR, { recursive: true, force: true });
  };
  t.after(uninstallInPlace);
  assert.equal((await wine([SETUP, '/S'], env)).code, 0);
  assert.match((await wine(['reg', 'query', UNINSTALL_KEY, '/v', 'Installer Language'], env)).stdout,
    /Installer Language\s+REG_SZ\s+1031\r?\n/);

  // Its first page in German, not the language picker: the install kept the language.
  const uninstaller = startWine([path.join(INSTALL_DIR, 'Uninstall.exe'), `_?=${INSTALL_DIR_WIN}`], env);
  try {
    const page = await readDialog(env, 'Deinstallation von Kelvo Dashmere', 'Button: ');
    assert.ok(page.includes('\nButton: &Deinstallieren\n'), page);
    assert.ok(page.includes('\nButton: Abbrechen\n'), page);
  } finally {
    // Left unanswered; the silent uninstall afterwards removes the game.
    uninstaller.kill();
    await uninstaller.done;
  }
});
