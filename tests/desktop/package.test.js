// The Debian package as a player meets it: it builds with its checks passing, dpkg installs
// it, the installed program paints the start screen, and dpkg -r takes back every file it
// installed while the player's data folder stays. The machine is left as it was found: the
// package is purged again even when a step fails, and a machine that already has the package
// (or files where the package would put its own) is not touched at all.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { atStartScreen } from './layout.js';
import {
  ROOT, startDisplay, startHost, tempAppData, findWindow, grab, savePng, regionStats, run, sleep,
} from './x11.js';

const DEB = path.join(ROOT, 'build', 'dist', 'kelvo-dashmere_1.0.0_amd64.deb');
const SHOTS = path.join(ROOT, 'test-results', 'package');
const INSTALLED = '/usr/bin/kelvo-dashmere';
const NODE_MODULES = path.join(ROOT, 'node_modules');

const FILES = [
  './usr/bin/kelvo-dashmere',
  './usr/share/applications/kelvo-dashmere.desktop',
  './usr/share/icons/hicolor/16x16/apps/kelvo-dashmere.png',
  './usr/share/icons/hicolor/32x32/apps/kelvo-dashmere.png',
  './usr/share/icons/hicolor/48x48/apps/kelvo-dashmere.png',
  './usr/share/icons/hicolor/256x256/apps/kelvo-dashmere.png',
  './usr/share/metainfo/com.example.kelvo_dashmere.metainfo.xml',
  './usr/share/man/man6/kelvo-dashmere.6.gz',
  './usr/share/doc/kelvo-dashmere/copyright',
  './usr/share/doc/kelvo-dashmere/changelog.gz',
];

const text = (cmd, args, opts = {}) => execFileSync(cmd, args, { encoding: 'utf8', ...opts });

/** dpkg's state of the package: 'installed', 'config-files', or '' when dpkg does not know it. */
function packageState() {
  try {
    const status = text('dpkg-query', ['-W', '-f=${Status}', 'kelvo-dashmere'], { stdio: ['ignore', 'pipe', 'ignore'] });
    return status.split(' ')[2] === 'not-installed' ? '' : status.split(' ')[2];
  } catch {
    return '';
  }
}

/** Runs dpkg, waiting while another program (apt, another test run) holds its lock. */
async function dpkg(...args) {
  const end = Date.now() + 300000;
  for (;;) {
    try {
      return (await run('dpkg', args, { timeout: 300000 })).toString();
    } catch (e) {
      if (!/lock/i.test(e.message) || Date.now() > end) throw e;
      await sleep(2000);
    }
  }
}

/** The files and folders the package holds, as dpkg-deb lists them ("./usr/bin/..."). */
function contents() {
  return text('dpkg-deb', ['-c', DEB]).trim().split('\n').map((l) => {
    const name = l.slice(l.indexOf(' ./') + 1);
    return name.endsWith('/') && name !== './' ? name.slice(0, -1) : name;
  }).filter((n) => n !== './');
}

/**
 * Holds a machine-wide lock while the package is installed, so two test runs on one machine
 * never install and remove it under each other. The lock goes when this process ends.
 */
async function machineLock() {
  const holder = spawn('flock', ['-w', '900', path.join(os.tmpdir(), 'kelvo-dashmere-package-test.lock'), '-c', 'echo held; exec cat'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    holder.stdout.once('data', resolve);
    holder.once('exit', (code) => reject(new Error(`no lock (flock ended with ${code})`)));
  });
  return () => holder.stdin.end();
}

describe('the Debian package', { concurrency: false }, () => {
  test('builds, passes desktop-file-validate, appstreamcli and lintian, and holds what a desktop needs', { timeout: 1200000 }, async () => {
    const out = await run(path.join(ROOT, 'scripts', 'package-deb.sh'), [], { timeout: 1200000, cwd: ROOT })
      .then((b) => b.toString(), (e) => assert.fail(`package-deb.sh failed: ${e.message}`));
    assert.match(out, /package-deb: all checks passed/);
    const lintian = fs.readFileSync(path.join(ROOT, 'build', 'dist', 'lintian.txt'), 'utf8');
    assert.doesNotMatch(lintian, /^E: /m, 'lintian reports no errors');

    const field = (name) => text('dpkg-deb', ['-f', DEB, name]).trim();
    assert.equal(field('Package'), 'kelvo-dashmere');
    assert.equal(field('Version'), '1.0.0');
    assert.equal(field('Architecture'), 'amd64');
    // Found by dpkg-shlibdeps in the binary, with the versions the linked symbols need.
    const depends = field('Depends');
    // The window icons are pixels made at build time: the program no longer draws with cairo.
    for (const lib of ['libc6', 'libstdc++6', 'libgtk-3-0', 'libwebkit2gtk-4.1-0', 'libgdk-pixbuf-2.0-0', 'libglib2.0-0']) {
      assert.match(depends, new RegExp(`(^|, )${lib.replace(/[.+]/g, '\\$&')} \\(>= [^)]+\\)`), `Depends names ${lib}: ${depends}`);
    }

    const list = contents();
    for (const f of FILES) assert.ok(list.includes(f), `the package holds ${f}`);
    assert.ok(!list.some((f) => f.includes('/local/')), 'nothing under /usr/local');

    const tree = fs.mkdtempSync(path.join(ROOT, 'build', 'dist', 'check-'));
    try {
      text('dpkg-deb', ['-x', DEB, tree]);
      const copyright = fs.readFileSync(path.join(tree, 'usr/share/doc/kelvo-dashmere/copyright'), 'utf8');
      // Each font's licence file, line by line as its npm package ships it.
      for (const licence of ['@fontsource/lilita-one/LICENSE', '@fontsource-variable/fredoka/LICENSE']) {
        for (const line of fs.readFileSync(path.join(NODE_MODULES, licence), 'utf8').split('\n')) {
          if (line.trim()) assert.ok(copyright.includes(` ${line}\n`), `copyright carries "${line}" of ${licence}`);
        }
      }
      const meta = fs.readFileSync(path.join(tree, FILES[6]), 'utf8');
      for (const part of ['<category>Game</category>', '<category>ArcadeGame</category>', '<release version="1.0.0"',
        '<content_rating type="oars-1.1"', '<launchable type="desktop-id">kelvo-dashmere.desktop</launchable>',
        '/screenshots/start-screen.png</image>']) {
        assert.ok(meta.includes(part), `metainfo has ${part}`);
      }
      const man = text('sh', ['-c', 'gzip -dc "$1" | MANWIDTH=100 man -l - 2>/dev/null', 'sh', path.join(tree, FILES[7])]);
      for (const part of ['--serve', 'save.json', 'KelvoDashmere']) assert.ok(man.includes(part), `the manual page covers ${part}`);
    } finally {
      fs.rmSync(tree, { recursive: true, force: true });
    }
  });

  describe('installed with dpkg', { concurrency: false }, () => {
    let unlock = () => {};
    let skip = '';
    let installedByUs = false;
    let existedBefore = new Set();

    // Purged again whatever happens, also when the run is interrupted.
    const purge = () => {
      if (!installedByUs) return;
      try {
        execFileSync('dpkg', ['--purge', 'kelvo-dashmere'], { stdio: 'ignore' });
        installedByUs = false;
      } catch { /* reported by the test that installed it */ }
    };
    const onSignal = (sig) => {
      purge();
      process.kill(process.pid, sig);
    };

    before(async () => {
      if (process.getuid?.() !== 0) {
        skip = 'dpkg -i needs root';
        return;
      }
      if (!fs.existsSync(DEB)) {
        skip = 'the package was not built';
        return;
      }
      unlock = await machineLock();
      if (packageState()) {
        skip = `kelvo-dashmere is already known to dpkg here (${packageState()}); the machine is left as it is`;
        return;
      }
      const list = contents();
      const clash = list.filter((f) => !f.endsWith('/') && fs.existsSync(f.slice(1)) && !fs.statSync(f.slice(1)).isDirectory());
      if (clash.length > 0) {
        skip = `files where the package would put its own already exist (${clash.join(', ')}); the machine is left as it is`;
        return;
      }
      existedBefore = new Set(list.filter((f) => fs.existsSync(f.slice(1))));
      process.once('SIGINT', onSignal);
      process.once('SIGTERM', onSignal);
    });
    after(() => {
      purge();
      process.off('SIGINT', onSignal);
      process.off('SIGTERM', onSignal);
      unlock();
    });

    test('installs, paints the start screen, and dpkg -r removes it all but the player\'s data', { timeout: 600000 }, async (t) => {
      if (skip) {
        t.skip(skip);
        return;
      }
      installedByUs = true;
      await dpkg('-i', DEB);
      assert.equal(packageState(), 'installed');
      const owned = text('dpkg', ['-L', 'kelvo-dashmere']).trim().split('\n');
      for (const f of FILES) assert.ok(owned.includes(f.slice(1)), `dpkg owns ${f.slice(1)}`);
      fs.accessSync(INSTALLED, fs.constants.X_OK);

      const screen = await startDisplay(1600, 900);
      const appData = tempAppData('package');
      const dataDir = path.join(appData, 'KelvoDashmere');
      const host = startHost(screen, appData, INSTALLED);
      try {
        const id = await findWindow(screen);
        await atStartScreen(screen, id);
        // The picture the metainfo's screenshot shows.
        await savePng(screen, id, path.join(SHOTS, 'start-screen.png'));
        const img = await grab(screen, id);
        const whole = regionStats(img, { x: 0, y: 0, width: img.width, height: img.height });
        assert.ok(whole.spread > 12, `the window shows a picture (spread ${whole.spread.toFixed(1)})`);
      } finally {
        await host.kill();
        await screen.close();
      }

      try {
        // The player's data: the folder the game made, with a save in it.
        assert.ok(fs.existsSync(path.join(dataDir, 'WebKit')), 'the installed game made its data folder');
        const save = '{"coins":1234}';
        fs.writeFileSync(path.join(dataDir, 'save.json'), save);
        const before = text('find', [dataDir, '-printf', '%P %s\n']);

        await dpkg('-r', 'kelvo-dashmere');
        assert.notEqual(packageState(), 'installed');
        const left = owned.filter((f) => f !== '/.' && !existedBefore.has(`.${f}`) && fs.existsSync(f));
        assert.deepEqual(left, [], 'every file and folder the package brought is gone');
        assert.ok(!fs.existsSync(INSTALLED));
        assert.equal(fs.readFileSync(path.join(dataDir, 'save.json'), 'utf8'), save, 'the save is untouched');
        assert.equal(text('find', [dataDir, '-printf', '%P %s\n']), before, 'the data folder is untouched');
      } finally {
        fs.rmSync(appData, { recursive: true, force: true });
      }
    });
  });
});
