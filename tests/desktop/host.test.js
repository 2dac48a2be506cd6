// The real desktop host under Xvfb + openbox, used the way a player uses it: the window's size
// and place, what it shows, keys without a click, the save file on disk across two starts,
// full screen there and back, and the two ways out. Needs build/host (./scripts/build-host.sh).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { atStartScreen, centre, colourDistance, waitForButton } from './layout.js';
import { CONTENT_SECURITY_POLICY } from '../../scripts/serve.js';
import {
  ROOT, RESULTS, GAME_BINARY, FIXTURE_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindow,
  geometry, grab, savePng, regionStats, key, click, activeWindow, activate, waitFor, readText, sleep, run,
} from './x11.js';

const WEB_ROOT = path.join(ROOT, 'web');

const DEFAULT_RECORD = '{"coins":0,"diff":1,"prog":{"easy":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},"medium":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1},"hard":{"stars":[0,0,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":1}},"car":0,"owned":[true,false,false,false],"sfx":true,"music":true}';

for (const bin of [GAME_BINARY, FIXTURE_BINARY]) {
  if (!fs.existsSync(bin)) throw new Error(`${bin} is missing: run ./scripts/build-host.sh first`);
}

// GLib's warnings and criticals from the host process itself (the browser view's processes
// complain about the missing sound card and session bus of the test machine; not ours).
const OWN_GLIB_WARNING = /\(kelvo-dashmere:\d+\): [\w-]+-(CRITICAL|WARNING)/;

async function minimumSize(screen, id) {
  const hints = (await run('xprop', ['-id', id, 'WM_NORMAL_HINTS'], { env: screen.env })).toString();
  const m = /minimum size: (\d+) by (\d+)/.exec(hints);
  return m ? { width: Number(m[1]), height: Number(m[2]) } : null;
}

describe('the window', () => {
  const cases = [
    { screen: [1920, 1080], window: [1440, 855] },
    { screen: [1600, 900], window: [1200, 712] },
    { screen: [1280, 1024], window: [960, 570] },
  ];
  for (const c of cases) {
    test(`opens centred at ${c.window.join(' x ')} on a ${c.screen.join(' x ')} screen, no smaller than 800 x 480`, async () => {
      const screen = await startDisplay(c.screen[0], c.screen[1]);
      const appData = tempAppData('size');
      const host = startHost(screen, appData, FIXTURE_BINARY);
      try {
        const id = await findWindow(screen);
        const [w, h] = c.window;
        const want = { x: Math.floor((c.screen[0] - w) / 2), y: Math.floor((c.screen[1] - h) / 2), width: w, height: h };
        const g = await waitFor('the outer frame to settle', async () => {
          const g = await geometry(screen, id);
          return g.outer.width === w && g.outer.height === h ? g : null;
        }, 10000).catch(async () => geometry(screen, id));
        assert.deepEqual(g.outer, want);
        // The minimum is an outer size; the hint carries the client part of it.
        const decoW = g.outer.width - g.client.width, decoH = g.outer.height - g.client.height;
        assert.deepEqual(await minimumSize(screen, id), { width: 800 - decoW, height: 480 - decoH });
        assert.ok(fs.existsSync(path.join(appData, 'KelvoDashmere', 'WebKit')), 'the view keeps its profile in the data folder');
      } finally {
        await host.kill();
        await screen.close();
        fs.rmSync(appData, { recursive: true, force: true });
      }
    });
  }
});

/**
 * The window's icons as the window manager gets them: _NET_WM_ICON is a list of pictures, each
 * its width, its height and then one ARGB word (not premultiplied) per pixel, row by row.
 * @returns {Map<number, {size: number, at: (ux: number, uy: number) => {r: number, g: number, b: number, a: number}}>}
 */
async function windowIcons(screen, id) {
  // xprop shows 250000 bytes of a property unless told more; the 256 px picture alone is 262144.
  const text = (await run('xprop', ['-id', id, '-len', '4000000', '-notype', '32c', '_NET_WM_ICON'], { env: screen.env })).toString();
  const words = text.slice(text.indexOf('=') + 1).split(',').map((w) => Number(w.trim()));
  const icons = new Map();
  for (let i = 0; i + 2 <= words.length;) {
    const [w, h] = [words[i], words[i + 1]];
    assert.ok(w > 0 && w === h && i + 2 + w * h <= words.length, `a square picture at word ${i}`);
    const px = words.slice(i + 2, i + 2 + w * h);
    // Coordinates on the 256-unit square the icon is laid out on.
    const at = (ux, uy) => {
      const v = px[Math.floor((uy * w) / 256) * w + Math.floor((ux * w) / 256)];
      return { a: v >>> 24, r: (v >>> 16) & 255, g: (v >>> 8) & 255, b: v & 255 };
    };
    icons.set(w, { size: w, at });
    i += 2 + w * h;
  }
  return icons;
}

describe('while the page loads', () => {
  test('the window shows dark, never the light grey or white of an empty window, until the page paints', async () => {
    const screen = await startDisplay(1280, 800);
    const appData = tempAppData('loading');
    const host = startHost(screen, appData, GAME_BINARY);
    try {
      const id = await findWindow(screen);
      let where = await geometry(screen, id);
      /** The flat colours shown before the page's first picture. */
      const flat = [];
      /** The mean colour of the first picture with something drawn on it. @type {number[] | null} */
      let painted = null;
      for (const end = Date.now() + 20000; Date.now() < end;) {
        const img = await grab(screen, id, where).catch(() => null);
        if (!img) continue;
        where = img.geometry;
        const st = regionStats(img, { x: 0, y: 0, width: img.width, height: img.height });
        if (st.spread > 8) {
          painted = [st.r, st.g, st.b].map(Math.round);
          break;
        }
        flat.push([st.r, st.g, st.b].map(Math.round));
      }
      assert.ok(flat.length > 0 || painted, 'the window showed something within 20 s');
      // The page's first screen can come before the first look: it is the title over the menu's
      // blue, never an empty window's light grey or white.
      if (flat.length === 0) assert.ok(painted && !painted.every((v) => v > 150), `first picture rgb(${painted})`);
      const light = flat.filter((c) => c.some((v) => v > 60));
      assert.deepEqual(light, [], `shown while loading: ${flat.map((c) => `rgb(${c})`).join(', ')}`);
    } finally {
      await host.kill();
      await screen.close();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  });
});

describe('the window icons', () => {
  // What a player sees in the task bar and the window list: the tile of the desktop entry.
  const samples = [
    { what: 'transparent rounded corner', x: 1, y: 1, from: 16, ok: (p) => p.a === 0 },
    { what: 'blue sky', x: 60, y: 40, from: 16, ok: (p) => p.a === 255 && p.b > p.r + 60 },
    { what: 'yellow sun', x: 190, y: 60, from: 16, ok: (p) => p.r > 230 && p.g > 180 && p.b < 120 },
    { what: 'green grass', x: 30, y: 170, from: 16, ok: (p) => p.g > p.r + 50 },
    { what: 'grey road', x: 105, y: 145, from: 32, ok: (p) => Math.abs(p.r - p.g) < 20 && Math.abs(p.g - p.b) < 30 },
    { what: 'red car', x: 105, y: 210, from: 32, ok: (p) => p.r > 150 && p.g < 90 },
    { what: 'white border', x: 128, y: 7, from: 48, ok: (p) => p.r > 240 && p.g > 240 && p.b > 240 },
    { what: 'white racing stripe', x: 118.5, y: 191.5, from: 48, ok: (p) => p.g > 200 },
  ];
  test('are the game tile at 16, 32, 48 and 256 pixels, from the first moment the window shows', async () => {
    const screen = await startDisplay(1280, 800);
    const appData = tempAppData('icons');
    const host = startHost(screen, appData, FIXTURE_BINARY);
    try {
      const id = await findWindow(screen);
      // No waiting: the pictures come with the program, so the window has them when it maps.
      const icons = await windowIcons(screen, id);
      assert.deepEqual([...icons.keys()].sort((a, b) => a - b), [16, 32, 48, 256]);
      for (const icon of icons.values()) {
        for (const s of samples.filter((c) => icon.size >= c.from)) {
          const p = icon.at(s.x, s.y);
          assert.ok(s.ok(p), `${icon.size} px: ${s.what} at (${s.x}, ${s.y}), got rgba(${p.r}, ${p.g}, ${p.b}, ${p.a})`);
        }
      }
    } finally {
      await host.kill();
      await screen.close();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  });
});

describe('playing in the window', { concurrency: false }, () => {
  const SW = 1600, SH = 900;
  let screen, appData, layout;
  const live = new Set();
  const launch = () => {
    const h = startHost(screen, appData, GAME_BINARY);
    live.add(h);
    return h;
  };

  before(async () => {
    screen = await startDisplay(SW, SH);
    appData = tempAppData('play');
  });
  after(async () => {
    for (const h of live) await h.kill();
    await screen?.close();
    if (appData) fs.rmSync(appData, { recursive: true, force: true });
  });

  /** Starts the game and waits for PLAY; works out the button places on first use. */
  async function startGame() {
    const host = launch();
    const id = await findWindow(screen);
    const found = await atStartScreen(screen, id, layout);
    layout = found.layout;
    return { host, id, g: found.g };
  }

  test('shows the start screen, takes Enter without a click, and an options toggle writes the save', async () => {
    assert.equal(readText(saveFile(appData)), null, 'a fresh data folder has no save');
    const { id } = await startGame();
    const shot = path.join(RESULTS, 'start-screen.png');
    await savePng(screen, id, shot);
    const img = await grab(screen, id);
    const whole = regionStats(img, { x: 0, y: 0, width: img.width, height: img.height });
    assert.ok(whole.spread > 12, `the window shows a picture, not a flat colour (spread ${whole.spread.toFixed(1)})`);
    assert.ok(whole.r + whole.g + whole.b < 3 * 235, 'not a white window');

    // No click anywhere yet: the view has the keyboard because the window is active.
    assert.equal(await activeWindow(screen), id);
    await key(screen, 'Return');
    await waitForButton(screen, id, layout, 'options');
    await click(screen, id, ...centre(layout.options));
    await waitForButton(screen, id, layout, 'sfx');
    await click(screen, id, ...centre(layout.sfx));
    const want = DEFAULT_RECORD.replace('"sfx":true', '"sfx":false');
    await waitFor('save.json with sound effects off', () => readText(saveFile(appData)) === want, 10000);
    assert.equal(fs.existsSync(saveFile(appData) + '.tmp'), false, 'only save.json holds the record');
    await savePng(screen, id, path.join(RESULTS, 'options-screen.png'));

    // A right click over the page opens no browser menu: the picture around it stays the same.
    const spot = { x: layout.sfx.x - 200, y: layout.sfx.y + 10 };
    const around = { x: spot.x, y: spot.y, width: 220, height: 260 };
    const before = regionStats(await grab(screen, id), around);
    await run('xdotool', ['mousemove', '--window', id, String(Math.round(spot.x)), String(Math.round(spot.y)), 'click', '3'], { env: screen.env });
    await sleep(700);
    const afterClick = regionStats(await grab(screen, id), around);
    assert.ok(colourDistance(before, afterClick) < 4 && Math.abs(before.spread - afterClick.spread) < 4,
      `something appeared after a right click: ${JSON.stringify(before)} then ${JSON.stringify(afterClick)}`);
  });

  test('full screen covers the screen and the second toggle gives back the exact frame', async () => {
    const [host] = live;
    const id = await findWindow(screen);
    const framed = await geometry(screen, id);
    assert.equal(framed.fullscreen, false);
    const full = { x: 0, y: 0, width: SW, height: SH };
    let seen = null;
    const waitForShowing = (what, fn, ms) => waitFor(what, fn, ms).catch((e) => {
      throw new Error(`${e.message}; framed ${JSON.stringify(framed)}, last seen ${JSON.stringify(seen)}`);
    });
    const isFull = async () => {
      const g = seen = await geometry(screen, id);
      return g.fullscreen && JSON.stringify(g.client) === JSON.stringify(full) && JSON.stringify(g.outer) === JSON.stringify(full);
    };
    const isBack = async () => {
      const g = seen = await geometry(screen, id);
      return !g.fullscreen && JSON.stringify(g.outer) === JSON.stringify(framed.outer) && JSON.stringify(g.client) === JSON.stringify(framed.client);
    };
    // The three ways the page asks for it: F11, Alt+Enter and the options' button.
    await key(screen, 'F11');
    await waitForShowing('full screen after F11', isFull, 10000);
    await savePng(screen, id, path.join(RESULTS, 'fullscreen.png'));
    await key(screen, 'F11');
    await waitForShowing('the frame back after F11', isBack, 10000);
    await key(screen, 'alt+Return');
    await waitForShowing('full screen after Alt+Enter', isFull, 10000);
    await key(screen, 'alt+Return');
    await waitForShowing('the frame back after Alt+Enter', isBack, 10000);
    await click(screen, id, ...centre(layout.full));
    await waitForShowing('full screen from the options button', isFull, 10000);
    await key(screen, 'F11');
    await waitForShowing('the frame back', isBack, 10000);
    // Quick repeated toggles run in order: an even number ends where it began.
    await key(screen, 'F11', 'F11', 'F11', 'F11');
    await sleep(1500);
    await waitForShowing('the frame after four quick toggles', isBack, 10000);
    // Switching away and back: the keys reach the game again without a click.
    await run('xdotool', ['windowminimize', '--sync', id], { env: screen.env });
    // Keys sent before X hands the keyboard back would reach no window; a player takes longer than
    // that to reach for a key.
    await activate(screen, id);
    await sleep(300);
    await key(screen, 'F11');
    await waitForShowing('full screen after coming back to the window', isFull, 10000);
    await key(screen, 'F11');
    await waitForShowing('the frame back after that', isBack, 10000);

    // A maximised window goes full screen and comes back maximised, then un-maximises to the
    // frame it had before all this. Openbox maximises on a double click on the title bar.
    const titleBar = async () => {
      const g = await geometry(screen, id);
      await run('xdotool', ['mousemove', String(g.outer.x + Math.floor(g.outer.width / 2)), String(g.outer.y + Math.floor((g.client.y - g.outer.y) / 2)), 'click', '--repeat', '2', '--delay', '80', '1'], { env: screen.env });
    };
    await titleBar();
    const maximised = await waitForShowing('the window maximised', async () => {
      const g = seen = await geometry(screen, id);
      return g.maximized ? g : null;
    }, 10000);
    assert.notDeepEqual(maximised.outer, framed.outer);
    await key(screen, 'F11');
    await waitForShowing('full screen from the maximised window', isFull, 10000);
    await key(screen, 'F11');
    await waitForShowing('the maximised frame back', async () => {
      const g = seen = await geometry(screen, id);
      return g.maximized && !g.fullscreen && JSON.stringify(g.outer) === JSON.stringify(maximised.outer);
    }, 10000);
    await titleBar();
    await waitForShowing('the first frame back after un-maximising', isBack, 10000);
    assert.equal(host.proc.exitCode, null, 'the game is still running');
  });

  test('closing the window ends the process with status 0', async () => {
    const [host] = live;
    // The window manager closes the window that has the keyboard.
    await activate(screen, await findWindow(screen));
    await key(screen, 'alt+F4');
    const end = await host.wait();
    live.delete(host);
    assert.deepEqual(end, { code: 0, signal: null });
    assert.doesNotMatch(host.stderr(), OWN_GLIB_WARNING, 'a clean shutdown');
  });

  test('a second start loads the save, and Quit ends the process with status 0', async () => {
    const { host, id } = await startGame();
    await key(screen, 'Return');
    await waitForButton(screen, id, layout, 'options');
    await click(screen, id, ...centre(layout.options));
    await waitForButton(screen, id, layout, 'music');
    await click(screen, id, ...centre(layout.music));
    // The record written now still has sound effects off: the loaded save was used.
    const want = DEFAULT_RECORD.replace('"sfx":true', '"sfx":false').replace('"music":true', '"music":false');
    await waitFor('save.json with music off too', () => readText(saveFile(appData)) === want, 10000);
    host.kill();
    await host.done;
    live.delete(host);

    const second = await startGame();
    await key(screen, 'Return');
    await waitForButton(screen, second.id, layout, 'quit');
    await click(screen, second.id, ...centre(layout.quit));
    const end = await second.host.wait();
    live.delete(second.host);
    assert.deepEqual(end, { code: 0, signal: null });
    assert.doesNotMatch(second.host.stderr(), OWN_GLIB_WARNING, 'a clean shutdown');
    assert.equal(readText(saveFile(appData)), want, 'quitting leaves the save as it was');
  });
});

describe('the host functions as the page sees them', () => {
  test('exist before the first script, never settle at once, refuse bad calls, keep order and keep the view on the game', async () => {
    const screen = await startDisplay(1280, 720);
    const appData = tempAppData('calls');
    fs.mkdirSync(path.join(appData, 'KelvoDashmere'), { recursive: true });
    fs.writeFileSync(saveFile(appData), '{"mode":"selftest"}');
    const host = startHost(screen, appData, FIXTURE_BINARY);
    try {
      const id = await findWindow(screen);
      const text = await waitFor('the self-test record', () => {
        const t = readText(saveFile(appData));
        return t && t.includes('selfTest') ? t : null;
      }, 20000);
      const r = JSON.parse(text).selfTest;
      assert.deepEqual(r.firstSight, ['function', 'function', 'function', 'function', 'function']);
      assert.equal(r.settledAtOnce, false);
      assert.deepEqual(r.wrongCalls, {
        saveNoArg: 'goSave: expected 1 argument, got 0',
        saveNumber: 'goSave: argument 1 must be a string',
        saveTwo: 'goSave: expected 1 argument, got 2',
        loadArg: 'goLoad: expected 0 arguments, got 1',
        fullscreenArgs: 'goFullscreen: expected 0 arguments, got 2',
        quitArg: 'goQuit: expected 0 arguments, got 1',
        saveBrokenText: 'goSave: arguments cannot be sent: a string argument is not well-formed Unicode',
        exportOneArg: 'goExport: expected 2 arguments, got 1',
        exportOutside: 'not a plain .json file name',
      });
      assert.equal(fs.existsSync(path.join(appData, 'outside.json')), false);
      assert.equal(r.orderedLoad, '{"step":2}');
      assert.equal(r.saveAnswer, null);
      assert.equal(r.opened, 'null');
      assert.match(r.stillHere, /^http:\/\/127\.0\.0\.1:\d+$/);
      // The refused goQuit and goFullscreen calls did nothing.
      assert.equal(host.proc.exitCode, null);
      assert.equal((await geometry(screen, id)).fullscreen, false);
      // No second window was opened.
      const windows = (await run('xdotool', ['search', '--onlyvisible', '--name', '.'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim().split('\n');
      const names = await Promise.all(windows.filter(Boolean).map(async (w) => (await run('xdotool', ['getwindowname', w], { env: screen.env })).toString().trim()));
      assert.deepEqual(names.filter((n) => n && n !== 'Kelvo Dashmere' && n !== 'openbox'), []);
    } finally {
      await host.kill();
      await screen.close();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  });
});

describe('serve-only mode', () => {
  test('serves every file of the web root byte for byte on loopback, but no offline worker, until told to stop', async () => {
    const proc = spawn(GAME_BINARY, ['--serve'], { stdio: ['ignore', 'pipe', 'pipe'], detached: true, env: { ...process.env, DISPLAY: '' } });
    try {
      const line = await waitFor('the address', () => {
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(proc.stdout.read()?.toString() ?? '');
        return m ? m[0] : null;
      }, 10000, 50);
      const files = fs.readdirSync(WEB_ROOT, { recursive: true, withFileTypes: true }).filter((d) => d.isFile())
        .map((d) => path.relative(WEB_ROOT, path.join(d.parentPath ?? d.path, d.name)).split(path.sep).join('/'));
      assert.ok(files.includes('index.html') && files.includes('fonts/lilita.woff2'), files.join(' '));
      assert.ok(files.includes('sw.js'));
      // Its origin changes at every start: a worker would leave a cache in the browser each time.
      assert.equal((await fetch(line + 'sw.js')).status, 404);
      for (const f of files.filter((x) => x !== 'sw.js')) {
        // The page itself is reached through its folder, as the host's own view reaches it.
        const url = f.endsWith('index.html') ? line + f.slice(0, -'index.html'.length) : line + f;
        const res = await fetch(url);
        assert.equal(res.status, 200, f);
        // The policy every browser test runs the page under.
        assert.equal(res.headers.get('content-security-policy'), CONTENT_SECURITY_POLICY, f);
        assert.ok(Buffer.from(await res.arrayBuffer()).equals(fs.readFileSync(path.join(WEB_ROOT, f))), `${f} differs from the web root`);
      }
      const redirect = await fetch(line + 'index.html', { redirect: 'manual' });
      assert.equal(redirect.status, 301);
      assert.equal(redirect.headers.get('location'), './');
      proc.kill('SIGTERM');
      const [code, signal] = await new Promise((r) => proc.once('exit', (c, s) => r([c, s])));
      assert.deepEqual({ code, signal }, { code: 0, signal: null });
    } finally {
      try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* ended */ }
    }
  });
});
