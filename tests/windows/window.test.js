// The Win32 window units (host/tests/win32/top_window_test.cpp) on real windows of Wine: they
// need a display, and they run in a Wine virtual desktop so that Wine itself places, sizes
// and maximises the windows as Windows does, with no X window manager in between.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startDisplay } from '../desktop/x11.js';
import { WIN_BUILD, wine, wineEnv } from './wine.js';

const PROGRAM = 'host-win32-window-tests.exe';
// A screen of a size the window-size table names, so the test checks the exact size too.
const DESKTOP = '1600x900';

test('window placement, minimum size, closing and full screen on real Wine windows', async (t) => {
  const screen = await startDisplay(1920, 1080);
  t.after(() => screen.close());
  const env = wineEnv(screen.env);
  // Wine runs this one program in a virtual desktop of its own.
  const key = `HKCU\\Software\\Wine\\AppDefaults\\${PROGRAM}\\Explorer`;
  for (const args of [
    ['reg', 'add', 'HKCU\\Software\\Wine\\Explorer\\Desktops', '/v', 'KelvoTests', '/d', DESKTOP, '/f'],
    ['reg', 'add', key, '/v', 'Desktop', '/d', 'KelvoTests', '/f'],
  ]) {
    const r = await wine(args, env);
    assert.equal(r.code, 0, r.stderr);
  }
  const r = await wine([path.join(WIN_BUILD, PROGRAM), '--gtest_brief=1'], env, 120000);
  const output = r.stdout + r.stderr;
  assert.equal(r.code, 0, output);
  assert.match(output, /\[ {2}PASSED {2}\] \d+ tests?\./, output);
});
