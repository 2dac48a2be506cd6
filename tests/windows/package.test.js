// The Windows packages: the zip holds the game's folder, and the installer puts the same files
// into the user's own programs folder with a Start-menu shortcut and a registered uninstaller,
// silently under Wine; the uninstaller takes all of it away again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, waitFor } from '../desktop/x11.js';
import { DIST, USER_DIR, tool, wine } from './wine.js';

const FILES = [
  'KelvoDashmere.exe',
  'README.txt',
  'WebView2Loader.dll',
  'licenses/Fredoka-OFL.txt',
  'licenses/LilitaOne-OFL.txt',
  'licenses/WebView2-SDK-LICENSE.txt',
  'licenses/WebView2-SDK-NOTICE.txt',
];
const INSTALL_DIR = path.join(USER_DIR, 'AppData', 'Local', 'Programs', 'KelvoDashmere');
const SHORTCUT = path.join(USER_DIR, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'Kelvo Dashmere.lnk');
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelvoDashmere';

/** Every file below a folder, as relative paths with forward slashes. */
function filesBelow(dir) {
  return fs.readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name)).split(path.sep).join('/'))
    .sort();
}

test('one command makes both packages', async () => {
  await tool(path.join(ROOT, 'scripts', 'package-win.sh'), [], { timeout: 900000 });
  for (const name of ['KelvoDashmere-win64.zip', 'KelvoDashmere-setup.exe']) {
    assert.ok(fs.statSync(path.join(DIST, name)).size > 0, name);
  }
});

test('the zip holds the game folder: program, loader, read-me and the three licences', async () => {
  const listing = (await tool('unzip', ['-Z1', path.join(DIST, 'KelvoDashmere-win64.zip')])).toString();
  const files = listing.split('\n').filter((l) => l && !l.endsWith('/')).sort();
  assert.deepEqual(files, FILES.map((f) => `KelvoDashmere/${f}`));
  const licence = (await tool('unzip', ['-p', path.join(DIST, 'KelvoDashmere-win64.zip'), 'KelvoDashmere/licenses/LilitaOne-OFL.txt'])).toString();
  assert.match(licence, /SIL OPEN FONT LICENSE Version 1\.1/);
  const headers = (await tool('x86_64-w64-mingw32-objdump', ['-p', path.join(DIST, 'KelvoDashmere', 'WebView2Loader.dll')])).toString();
  assert.match(headers, /^Magic\s+020b\s+\(PE32\+\)/m, 'the x64 loader');
});

test('the installer installs per user with a shortcut and an uninstaller that removes it all', async () => {
  const setup = path.join(DIST, 'KelvoDashmere-setup.exe');
  assert.match((await tool('x86_64-w64-mingw32-objdump', ['-p', setup])).toString(), /\(PE32\+\)/);

  const installed = await wine([setup, '/S']);
  assert.equal(installed.code, 0, installed.stderr);
  assert.deepEqual(filesBelow(INSTALL_DIR), [...FILES, 'Uninstall.exe'].sort());
  assert.ok(fs.readFileSync(path.join(INSTALL_DIR, 'KelvoDashmere.exe')).equals(fs.readFileSync(path.join(DIST, 'KelvoDashmere', 'KelvoDashmere.exe'))));
  // The shortcut points at the installed program.
  const link = fs.readFileSync(SHORTCUT);
  assert.ok(link.includes(Buffer.from('KelvoDashmere\\KelvoDashmere.exe')) || link.includes(Buffer.from('KelvoDashmere\\KelvoDashmere.exe', 'utf16le')), 'shortcut target');
  const key = await wine(['reg', 'query', UNINSTALL_KEY]);
  assert.equal(key.code, 0, 'uninstaller registered');
  assert.match(key.stdout, /DisplayName\s+REG_SZ\s+Kelvo Dashmere/);
  assert.match(key.stdout, /UninstallString\s+REG_SZ\s+"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\KelvoDashmere\\Uninstall\.exe"/);

  // As Windows' own list of programs runs it: the uninstaller copies itself away and returns,
  // and its copy removes the folder, the shortcut and the registration.
  const removed = await wine([path.join(INSTALL_DIR, 'Uninstall.exe'), '/S']);
  assert.equal(removed.code, 0, removed.stderr);
  await waitFor('the install folder to go', () => !fs.existsSync(INSTALL_DIR), 30000, 250);
  assert.equal(fs.existsSync(SHORTCUT), false, 'shortcut removed');
  const gone = await wine(['reg', 'query', UNINSTALL_KEY]);
  assert.notEqual(gone.code, 0, 'registration removed');
});
