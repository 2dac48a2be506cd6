// The Windows installer as a player meets it, under Wine on a private X display: it opens on a
// welcome page naming the game and its version beside the game's picture, and ends on a page
// whose ticked "Run Kelvo Dashmere" starts the installed game. The pages are read from their
// own controls (as the game's message box is) and photographed into test-results/windows.
// Installing over an older version, silently, replaces the program where the player put it and
// leaves the save alone.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT, activate, grab, run, startDisplay, waitFor } from '../desktop/x11.js';
import { DATA_DIR } from './standin.js';
import { DIST, RESULTS, RUNTIME_MISSING, USER_DIR, WIN_BUILD, answerMessageBox, startWine, tool, wine, wineEnv } from './wine.js';

const VERSION = '1.0.0';
const TITLE = `Kelvo Dashmere ${VERSION} Setup`;
const SETUP = path.join(DIST, 'KelvoDashmere-setup.exe');
const STAGE = path.join(DIST, 'KelvoDashmere');
const SIDE_BITMAP = path.join(WIN_BUILD, 'installer-side.bmp');
const READ_DIALOG = path.join(WIN_BUILD, 'read-message-box.exe');
const INSTALL_DIR = path.join(USER_DIR, 'AppData', 'Local', 'Programs', 'KelvoDashmere');
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelvoDashmere';
const SHORTCUT = path.join(USER_DIR, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'Kelvo Dashmere.lnk');
const FILES = [
  'KelvoDashmere.exe',
  'README.txt',
  'WebView2Loader.dll',
  'licenses/Fredoka-OFL.txt',
  'licenses/LilitaOne-OFL.txt',
  'licenses/WebView2-SDK-LICENSE.txt',
  'licenses/WebView2-SDK-NOTICE.txt',
];

/** A folder of the current user in the prefix, as Windows names it. */
const windowsPath = (unixPath) => `C:\\users\\${os.userInfo().username}\\${path.relative(USER_DIR, unixPath).split(path.sep).join('\\')}`;

before(async () => {
  await tool(path.join(ROOT, 'scripts', 'package-win.sh'), [], { timeout: 900000 });
});

/**
 * Removes an install the way a script would: the uninstaller run in place, silently, so its end
 * is the end of the work; it cannot delete itself that way, so its file goes afterwards.
 */
async function uninstall(dir) {
  if (!fs.existsSync(path.join(dir, 'Uninstall.exe'))) return;
  const r = await wine([path.join(dir, 'Uninstall.exe'), '/S', `_?=${windowsPath(dir)}`]);
  assert.equal(r.code, 0, `uninstall: ${r.stderr}`);
  fs.rmSync(dir, { recursive: true, force: true });
}

/** The installer's window as its controls show it, once `shown` is among them. */
async function readPage(env, shown) {
  return waitFor(`the installer page with ${JSON.stringify(shown)}`, async () => {
    const r = await wine([READ_DIALOG, TITLE], env, 20000);
    const text = r.code === 0 ? r.stdout.replace(/\r\n/g, '\n') : '';
    return text.includes(shown) ? text : '';
  }, 120000, 500);
}

/** The page's picture control, "WxH+X+Y" in the window's client area, as a box. */
function pictureBox(page) {
  const m = /^Static \[bitmap (\d+)x(\d+)\+(\d+)\+(\d+)\]$/m.exec(page);
  assert.ok(m, `a picture on the page:\n${page}`);
  const [width, height, x, y] = m.slice(1).map(Number);
  return { x, y, width, height };
}

/**
 * How far the window's pixels in `box` are from the side picture scaled to that box: the mean
 * difference per channel, 0 to 255. The system scales the picture to its control, as
 * ImageMagick does here, give or take a step of rounding at the edges.
 */
async function differenceFromSidePicture(img, box) {
  const want = await tool('convert', [SIDE_BITMAP, '-resize', `${box.width}x${box.height}!`, '-depth', '8', 'rgb:-']);
  let sum = 0;
  for (let y = 0; y < box.height; y++) {
    for (let x = 0; x < box.width; x++) {
      const at = ((box.y + y) * img.width + box.x + x) * 3, w = (y * box.width + x) * 3;
      for (let c = 0; c < 3; c++) sum += Math.abs(img.rgb[at + c] - want[w + c]);
    }
  }
  return sum / (box.width * box.height * 3);
}

/** Waits until the window shows the side picture in `box`, then photographs it, frame and all. */
async function expectSidePicture(screen, id, box, shot) {
  let last = Infinity;
  await waitFor('the side picture on screen', async () => {
    last = await differenceFromSidePicture(await grab(screen, id), box);
    return last < 4;
  }, 15000, 250).catch((e) => { throw new Error(`${e.message}; mean difference ${last.toFixed(1)}`); });
  fs.mkdirSync(RESULTS, { recursive: true });
  await run('import', ['-silent', '-frame', '-window', id, shot], { env: screen.env });
}

/** Every file below a folder, as relative paths with forward slashes. */
function filesBelow(dir) {
  return fs.readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name)).split(path.sep).join('/'))
    .sort();
}

test('the side picture is the game icon on the page\'s blue, 164 x 314, 24-bit', async () => {
  const info = (await tool('identify', ['-format', '%m %wx%h %[channels] %z', SIDE_BITMAP])).toString();
  assert.equal(info, 'BMP3 164x314 srgb 8');
  // The backdrop's blue at the top, the icon (its red car) below it, the chequered finish line
  // along the bottom.
  const px = async (x, y) => (await tool('convert', [`${SIDE_BITMAP}[1x1+${x}+${y}]`, '-depth', '8', 'rgb:-'])).toJSON().data;
  assert.deepEqual(await px(82, 0), [0x23, 0x4a, 0x8a], 'the backdrop blue at the top');
  const icon = await tool('convert', [`${SIDE_BITMAP}[128x128+18+40]`, '-depth', '8', 'rgb:-']);
  let red = 0;
  for (let i = 0; i < icon.length; i += 3) if (icon[i] > 180 && icon[i + 1] < 100 && icon[i + 2] < 100) red++;
  assert.ok(red > 500, `the car's red in the icon's place: ${red} pixels`);
  const chequer = await Promise.all([px(6, 296), px(18, 296), px(6, 308)]);
  assert.deepEqual(chequer, [[0x1d, 0x1d, 0x26], [255, 255, 255], [255, 255, 255]], 'the finish line');
});

test('the installer welcomes with name, version and picture, and its ticked last box starts the game', async (t) => {
  assert.equal(fs.existsSync(INSTALL_DIR), false, 'nothing installed before');
  const screen = await startDisplay(1024, 768);
  t.after(() => screen.close());
  const env = wineEnv(screen.env);
  const setup = startWine([SETUP], env);
  t.after(() => setup.kill());
  t.after(() => uninstall(INSTALL_DIR));

  const welcome = await readPage(env, 'Static: Welcome to Kelvo Dashmere');
  assert.ok(welcome.startsWith(`window #32770: ${TITLE}\n`), welcome);
  assert.ok(welcome.includes(`\nStatic: Welcome to Kelvo Dashmere ${VERSION}\n`), welcome);
  assert.ok(welcome.includes(`\nStatic: Setup will install Kelvo Dashmere ${VERSION}, a casual arcade racing game,`), welcome);
  assert.ok(welcome.includes('\nButton: &Next >\n'), welcome);
  const id = await waitFor('the installer on the X display', async () => {
    const out = (await run('xdotool', ['search', '--onlyvisible', '--name', `^${TITLE.replace(/\./g, '\\.')}`], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    return out.split('\n').filter(Boolean).pop() || '';
  });
  await expectSidePicture(screen, id, pictureBox(welcome), path.join(RESULTS, 'installer-welcome.png'));

  await activate(screen, id);
  await run('xdotool', ['key', 'Return'], { env: screen.env });
  const folder = await readPage(env, 'Button: &Install');
  const offered = /^Edit: (.*)$/m.exec(folder)?.[1];
  assert.equal(offered?.replace(/\\$/, ''), windowsPath(INSTALL_DIR), `the per-user folder is offered:\n${folder}`);
  await run('xdotool', ['key', 'Return'], { env: screen.env });

  const finish = await readPage(env, 'Static: Completing Kelvo Dashmere Setup');
  const boxes = finish.split('\n').filter((l) => /^Button \[/.test(l));
  assert.deepEqual(boxes, ['Button [checked]: &Run Kelvo Dashmere'], finish);
  assert.ok(finish.includes('\nButton: &Finish\n'), finish);
  await expectSidePicture(screen, id, pictureBox(finish), path.join(RESULTS, 'installer-finish.png'));
  assert.deepEqual(filesBelow(INSTALL_DIR), [...FILES, 'Uninstall.exe'].sort());
  const early = await wine([READ_DIALOG, 'Kelvo Dashmere'], env, 20000);
  assert.equal(early.code, 1, `no game before Finish: ${early.stdout}`);

  // Finish with the box ticked: the installer ends and the installed game starts, which under
  // Wine (no WebView2 runtime) says so in its own box.
  await activate(screen, id);
  await run('xdotool', ['key', 'Return'], { env: screen.env });
  const end = await setup.wait(30000);
  assert.equal(end.code, 0, `installer exit status; stderr: ${end.stderr}`);
  const box = await answerMessageBox(screen, env);
  assert.ok(box.includes(`\nStatic: ${RUNTIME_MISSING}\n`), box);
  await waitFor('the game to end', async () => (await wine([READ_DIALOG, 'Kelvo Dashmere'], env, 20000)).code === 1, 20000, 500);
});

test('installing over an older version replaces its files where the player put them and keeps the save', async (t) => {
  // The older version: other program bytes and read-me, its own version number, installed
  // into a folder of the player's choosing.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-older-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const older = path.join(work, 'KelvoDashmere');
  fs.cpSync(STAGE, older, { recursive: true });
  fs.appendFileSync(path.join(older, 'KelvoDashmere.exe'), 'an older build');
  fs.writeFileSync(path.join(older, 'README.txt'), 'Kelvo Dashmere 0.9.0\r\n');
  const olderSetup = path.join(work, 'KelvoDashmere-0.9.0-setup.exe');
  await tool(path.join(ROOT, 'scripts', 'make-installer.sh'), [older, olderSetup, '0.9.0'], { timeout: 300000 });

  const chosen = path.join(USER_DIR, 'Games', 'KelvoDashmere');
  t.after(async () => {
    await uninstall(chosen);
    await uninstall(INSTALL_DIR); // where a newer version that missed the older one would be
    fs.rmSync(path.join(USER_DIR, 'Games'), { recursive: true, force: true });
  });
  // NSIS reads /D= last and unquoted; Wine quotes an argument with spaces, so the folder has none.
  const first = await wine([olderSetup, '/S', `/D=${windowsPath(chosen)}`]);
  assert.equal(first.code, 0, first.stderr);
  assert.ok(fs.readFileSync(path.join(chosen, 'KelvoDashmere.exe')).includes('an older build'), 'the older program is in');
  assert.match((await wine(['reg', 'query', UNINSTALL_KEY, '/v', 'DisplayVersion'])).stdout, /DisplayVersion\s+REG_SZ\s+0\.9\.0/);

  // The player's progress, and the view's own profile beside it.
  const save = path.join(DATA_DIR, 'save.json');
  const profileFile = path.join(DATA_DIR, 'WebView2', 'Local State');
  const kept = new Map([[save, fs.existsSync(save) ? fs.readFileSync(save) : null], [profileFile, fs.existsSync(profileFile) ? fs.readFileSync(profileFile) : null]]);
  t.after(() => {
    for (const [file, before] of kept) {
      if (before === null) {
        fs.rmSync(file, { force: true });
      } else {
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.writeFileSync(file, before);
      }
    }
  });
  const progress = Buffer.from(JSON.stringify({ v: 1, coins: 4321, owned: ['rookie', 'comet'], best: { t1: 61234 } }));
  fs.mkdirSync(path.dirname(profileFile), { recursive: true });
  fs.writeFileSync(save, progress);
  fs.writeFileSync(profileFile, '{"profile":"kept"}');

  const second = await wine([SETUP, '/S']);
  assert.equal(second.code, 0, second.stderr);
  assert.deepEqual(filesBelow(chosen), [...FILES, 'Uninstall.exe'].sort());
  for (const f of FILES) {
    assert.ok(fs.readFileSync(path.join(chosen, f)).equals(fs.readFileSync(path.join(STAGE, f))), `${f} is the new one`);
  }
  assert.equal(fs.existsSync(INSTALL_DIR), false, 'no second copy in the default folder');
  const key = (await wine(['reg', 'query', UNINSTALL_KEY])).stdout;
  assert.match(key, new RegExp(`DisplayVersion\\s+REG_SZ\\s+${VERSION.replace(/\./g, '\\.')}\\r?\\n`));
  assert.ok(key.includes(`"${windowsPath(chosen)}\\Uninstall.exe"`), key);
  const link = fs.readFileSync(SHORTCUT);
  assert.ok(link.includes(Buffer.from('Games\\KelvoDashmere\\KelvoDashmere.exe', 'utf16le')) || link.includes(Buffer.from('Games\\KelvoDashmere\\KelvoDashmere.exe')), 'the shortcut points at the chosen folder');
  assert.ok(fs.readFileSync(save).equals(progress), 'the save is untouched');
  assert.equal(fs.readFileSync(profileFile, 'utf8'), '{"profile":"kept"}', 'the view\'s profile is untouched');

});
