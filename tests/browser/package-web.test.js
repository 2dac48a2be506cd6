// The web release's zip as a static web host receives it: index.html at the top, every file
// of the game in it and nothing from outside, addresses that work from any folder, and the
// game served from an unpacked copy by a plain static file server (Python's, which knows
// nothing of this game) reaching PLAY and the menu.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../fixtures/browser.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const ZIP = path.join(ROOT, 'build', 'dist', 'kelvo-dashmere-web.zip');
const SHOTS = path.join(ROOT, 'test-results', 'webapp');

let entries;
before(() => {
  execFileSync(path.join(ROOT, 'scripts', 'package-web.sh'), { stdio: ['ignore', 'ignore', 'inherit'] });
  entries = execFileSync('unzip', ['-Z1', ZIP], { encoding: 'utf8' }).split('\n').filter(Boolean);
});

/** The files the offline worker caches, with the page as index.html. */
function gameFiles() {
  const code = fs.readFileSync(path.join(ROOT, 'web', 'sw.js'), 'utf8');
  const files = vm.runInContext(code + '\nFILES;', vm.createContext({ self: { addEventListener() {} } }));
  return Array.from(files, (f) => (f === './' ? 'index.html' : f));
}

describe('the zip', () => {
  test('holds every file of the game with index.html at the top, and the fonts\' licence', () => {
    const files = entries.filter((e) => !e.endsWith('/'));
    const expected = [...gameFiles(), 'sw.js', 'licenses/Fredoka-OFL.txt', 'licenses/LilitaOne-OFL.txt'];
    assert.deepEqual([...files].sort(), expected.sort());
  });

  test('the packed worker\'s release carries a digest of the files it caches, so any change makes a new cache', () => {
    const sw = execFileSync('unzip', ['-p', ZIP, 'sw.js'], { encoding: 'utf8' });
    const release = /^const RELEASE = '([^']*)';$/m.exec(sw)?.[1];
    const version = JSON.parse(fs.readFileSync(path.join(ROOT, 'package.json'), 'utf8')).version;
    const m = /^(.+)\+([0-9a-f]{12})$/.exec(release ?? '');
    assert.ok(m, `release ${release}`);
    assert.equal(m[1], version);
    // The same digest as the script's: sha256sum's lines for every packed file but the worker
    // and the licences, sorted by path, digested again.
    const files = entries.filter((e) => !e.endsWith('/') && e !== 'sw.js' && !e.startsWith('licenses/'));
    const lines = files.map((f) => './' + f).sort().map((f) => {
      const body = execFileSync('unzip', ['-p', ZIP, f.slice(2)]);
      return `${crypto.createHash('sha256').update(body).digest('hex')}  ${f}\n`;
    });
    assert.equal(m[2], crypto.createHash('sha256').update(lines.join('')).digest('hex').slice(0, 12));
  });

  test('every path stays inside the archive\'s root, and every address in the game is relative', () => {
    for (const e of entries) {
      assert.ok(!e.startsWith('/') && !/^[A-Za-z]:/.test(e), `absolute: ${e}`);
      assert.ok(!e.split(/[\\/]/).includes('..'), `outside the root: ${e}`);
      assert.ok(!e.includes('\\'), `a Windows separator: ${e}`);
    }
    // Addresses starting with "/" or naming a scheme would leave the folder the game is
    // unpacked into (a portal serves it from a folder of its own).
    const absolute = [
      /(?:src|href)\s*=\s*["'](?:\/|[a-z][a-z0-9+.-]*:)/i,
      /url\(\s*["']?(?:\/|[a-z][a-z0-9+.-]*:\/\/)/i,
      /(?:from|import\()\s*["']\//,
      /"(?:src|start_url|scope|id)"\s*:\s*"(?:\/|[a-z][a-z0-9+.-]*:)/i,
    ];
    for (const e of entries.filter((x) => /\.(html|css|js|webmanifest)$/.test(x))) {
      const text = execFileSync('unzip', ['-p', ZIP, e], { encoding: 'utf8' });
      for (const re of absolute) assert.doesNotMatch(text, re, e);
    }
  });
});

describe('an unpacked copy on a plain static server', () => {
  let dir;
  let server;
  let browser;
  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-site-'));
    // A folder of the site, as a game portal serves an upload.
    fs.mkdirSync(path.join(dir, 'games', 'kelvo'), { recursive: true });
    execFileSync('unzip', ['-q', ZIP, '-d', path.join(dir, 'games', 'kelvo')]);
    server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    server.port = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        const m = /port (\d+)/.exec(out);
        if (m) resolve(Number(m[1]));
      });
      server.on('exit', (code) => reject(new Error('the static server stopped: ' + code)));
    });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('the game reaches PLAY and the menu, every file found, its worker scoped to its folder', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const errors = [];
    const failed = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('response', (r) => { if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`); });
    const site = `http://127.0.0.1:${server.port}/games/kelvo/`;
    await page.goto(site);
    await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
    await page.click('#b-start');
    await page.waitForSelector('#s-menu.show');
    const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
    assert.equal(scope, site);
    await page.screenshot({ path: path.join(SHOTS, 'zip-static-server.png') });
    assert.deepEqual(failed, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
