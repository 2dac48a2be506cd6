// The Windows program in serve-only mode, run under Wine: its own server and embedded web
// root, opened from the printed address in Chromium, as a player without the WebView2
// runtime could still play it in a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../fixtures/browser.js';
import { openGame } from '../browser/ui-helpers.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const EXE = path.join(ROOT, 'build/host-win64/KelvoDashmere.exe');
const WINE = path.join(ROOT, 'scripts/wine.sh');
const WEB_ROOT = path.join(ROOT, 'web');
const SHOTS = path.join(ROOT, 'test-results/windows');

/** Collects a stream's text and resolves once `pattern` matches it. */
function waitForOutput(stream, pattern, timeoutMs) {
  let text = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no match for ${pattern} within ${timeoutMs} ms; got: ${text}`)), timeoutMs);
    stream.on('data', (chunk) => {
      text += chunk.toString();
      const m = pattern.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[0]);
      }
    });
  });
}

// The program is built once the Win32 window backend is part of the build (cmake/windows.cmake).
const skip = fs.existsSync(EXE) ? false : `${path.relative(ROOT, EXE)} is not built: no Win32 platform sources in this build`;

test('KelvoDashmere.exe --serve under Wine serves the embedded game, which reaches PLAY in Chromium', { timeout: 180000, skip }, async () => {
  // No display: the server needs none, and nothing may try to open a window.
  const proc = spawn(WINE, [EXE, '--serve'], { stdio: ['ignore', 'pipe', 'pipe'], detached: true, env: { ...process.env, DISPLAY: '' } });
  const exited = new Promise((resolve) => proc.once('exit', (code, signal) => resolve({ code, signal })));
  let browser = null;
  try {
    // The first start in a new Wine prefix takes a while.
    const origin = await waitForOutput(proc.stdout, /http:\/\/127\.0\.0\.1:\d+\//, 60000);

    // Byte for byte from the program's own image, the page through its folder.
    for (const [url, file] of [['', 'index.html'], ['js/ui.js', 'js/ui.js'], ['fonts/lilita.woff2', 'fonts/lilita.woff2']]) {
      const res = await fetch(origin + url);
      assert.equal(res.status, 200, url);
      assert.ok(Buffer.from(await res.arrayBuffer()).equals(fs.readFileSync(path.join(WEB_ROOT, file))), `${file} differs from the web root`);
    }

    browser = await launchBrowser();
    const { page, errors } = await openGame({ browser, server: { url: origin } }, { host: false });
    assert.ok(await page.isVisible('#b-start'), 'PLAY is showing');
    fs.mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SHOTS, 'serve-title.png') });
    assert.deepEqual(errors, []);

    // A GUI program started from Linux has no console, so Wine gives it no Ctrl+C; SIGTERM
    // is how Wine ends a process from outside.
    process.kill(proc.pid, 'SIGTERM');
    const end = await Promise.race([exited, new Promise((r) => setTimeout(() => r('still running'), 15000))]);
    assert.notEqual(end, 'still running');
  } finally {
    if (browser) await browser.close();
    try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* ended */ }
    execFileSync(WINE, ['--stop']);
  }
});
