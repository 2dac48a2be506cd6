// Helpers for driving the real desktop host inside a private X server: an Xvfb of a chosen
// size with openbox as the window manager, the host started with its data folder in a temp
// folder, and xdotool / xwininfo / ImageMagick to look at and poke the window like a player.
// Every process started here is tracked and ended by the matching close / stop.
import { spawn, execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD = path.join(ROOT, 'build', 'host');
export const GAME_BINARY = path.join(BUILD, 'kelvo-dashmere');
export const FIXTURE_BINARY = path.join(BUILD, 'kelvo-dashmere-fixture');
export const RESULTS = path.join(ROOT, 'test-results', 'desktop');

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Polls `fn` until it returns a truthy value; throws with `what` after `timeout` ms. */
export async function waitFor(what, fn, timeout = 15000, every = 100) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const v = await fn();
      if (v) return v;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await sleep(every);
  }
}

/**
 * @param {string} cmd @param {string[]} args @param {object} [opts]
 * @returns {Promise<Buffer>}
 */
export function run(cmd, args, opts = {}) {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { encoding: 'buffer', maxBuffer: 64 << 20, timeout: 20000, ...opts }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${cmd} ${args.join(' ')}: ${err.message} ${stderr}`));
      else resolve(stdout);
    });
  });
}

function endGroup(child, signal = 'SIGKILL') {
  if (child.exitCode !== null || child.signalCode !== null) {
    // The leader is gone; its group (the browser view's processes) may not be.
    try { process.kill(-child.pid, signal); } catch { /* already empty */ }
    return;
  }
  try { process.kill(-child.pid, signal); } catch { /* already gone */ }
}

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve({ code: child.exitCode, signal: child.signalCode });
    else child.once('exit', (code, signal) => resolve({ code, signal }));
  });
}

/**
 * Openbox's own settings with the minimise animation off, so that switching away from a window
 * and back in a test does not hang on the animation's timing. Everything else (key and mouse
 * bindings included) stays as shipped.
 * @returns {{args: string[], remove: () => void}} the arguments that point openbox at the
 *   settings, and the clean-up of their folder
 */
function openboxConfig() {
  const shipped = '/etc/xdg/openbox/rc.xml';
  if (!fs.existsSync(shipped)) return { args: [], remove: () => {} };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-openbox-'));
  const file = path.join(dir, 'rc.xml');
  fs.writeFileSync(file, fs.readFileSync(shipped, 'utf8').replace(/<animateIconify>\s*yes\s*<\/animateIconify>/, '<animateIconify>no</animateIconify>'));
  return { args: ['--config-file', file], remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

/**
 * Starts Xvfb with one screen of width x height and openbox on it.
 * @returns {Promise<{display: string, env: NodeJS.ProcessEnv, width: number, height: number, close: () => Promise<void>}>}
 */
export async function startDisplay(width, height) {
  // -displayfd lets the server pick a free display number and tell us which.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let xerr = '';
  xvfb.stderr.on('data', (d) => { xerr += d; });
  const number = await new Promise((resolve, reject) => {
    let settled = false;
    const fail = (e) => {
      if (settled) return;
      settled = true;
      endGroup(xvfb);
      reject(e);
    };
    const timer = setTimeout(() => fail(new Error('Xvfb did not start')), 10000);
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n') && !settled) {
        settled = true;
        clearTimeout(timer);
        resolve(out.trim());
      }
    });
    xvfb.once('exit', () => {
      clearTimeout(timer);
      fail(new Error(`Xvfb ended: ${xerr}`));
    });
  });
  const display = `:${number}`;
  const env = { ...process.env, DISPLAY: display };
  delete env.WAYLAND_DISPLAY;
  const config = openboxConfig();
  const wm = spawn('openbox', ['--sm-disable', ...config.args], { env, stdio: 'ignore', detached: true });
  try {
    await waitFor('openbox', async () => (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env })).toString().includes('window id'));
  } catch (e) {
    endGroup(wm);
    endGroup(xvfb);
    config.remove();
    throw e;
  }
  return {
    display,
    env,
    width,
    height,
    close: async () => {
      endGroup(wm);
      endGroup(xvfb, 'SIGTERM');
      await Promise.all([exited(wm), exited(xvfb)]);
      config.remove();
    },
  };
}

/** A fresh temp folder standing in for the player's AppData. */
export function tempAppData(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `kelvo-desktop-${tag}-`));
}

export const saveFile = (appData) => path.join(appData, 'KelvoDashmere', 'save.json');

/**
 * Starts the host binary on a display, in its own process group (so its browser processes
 * are ended with it). `extraEnv` adds to the environment it gets.
 */
export function startHost(screen, appData, binary = GAME_BINARY, extraEnv = {}) {
  const env = { ...screen.env, AppData: appData, HOME: appData, XDG_DATA_HOME: path.join(appData, 'xdg'), ...extraEnv };
  const proc = spawn(binary, [], { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr += d; });
  const done = exited(proc);
  return {
    proc,
    env,
    done,
    stderr: () => stderr,
    /** Waits for the process to end by itself. */
    wait: (timeout = 10000) => Promise.race([done, sleep(timeout).then(() => { throw new Error(`host did not end; stderr: ${stderr}`); })]),
    kill: async () => {
      endGroup(proc);
      await done;
    },
  };
}

/** The id of the game's visible top-level window. */
export async function findWindow(screen) {
  return waitFor('the game window', async () => {
    const out = (await run('xdotool', ['search', '--onlyvisible', '--name', '^Kelvo Dashmere$'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    return out ? out.split('\n')[0] : '';
  });
}

/**
 * The id of a visible window titled "Kelvo Dashmere" that is (`dialog` true) or is not a dialog:
 * the message box and the game window carry the same title.
 */
export async function findWindowOfType(screen, dialog, timeout = 15000) {
  return waitFor(dialog ? 'the message box' : 'the game window', async () => {
    const out = (await run('xdotool', ['search', '--onlyvisible', '--name', '^Kelvo Dashmere$'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    for (const id of out.split('\n').filter(Boolean)) {
      const type = (await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'], { env: screen.env }).catch(() => Buffer.from(''))).toString();
      if (type.includes('_NET_WM_WINDOW_TYPE_DIALOG') === dialog) return id;
    }
    return '';
  }, timeout);
}

/** Client area and outer frame of a window, in screen coordinates. */
export async function geometry(screen, id) {
  const info = (await run('xwininfo', ['-id', id], { env: screen.env })).toString();
  const num = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
  const client = { x: num('Absolute upper-left X'), y: num('Absolute upper-left Y'), width: num('Width'), height: num('Height') };
  const ext = (await run('xprop', ['-id', id, '_NET_FRAME_EXTENTS'], { env: screen.env })).toString();
  const m = /=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)/.exec(ext);
  const [l, r, t, b] = m ? m.slice(1).map(Number) : [0, 0, 0, 0];
  const state = (await run('xprop', ['-id', id, '_NET_WM_STATE'], { env: screen.env })).toString();
  return {
    client,
    outer: { x: client.x - l, y: client.y - t, width: client.width + l + r, height: client.height + t + b },
    fullscreen: state.includes('_NET_WM_STATE_FULLSCREEN'),
    maximized: state.includes('_NET_WM_STATE_MAXIMIZED_VERT') && state.includes('_NET_WM_STATE_MAXIMIZED_HORZ'),
  };
}

/**
 * Raw RGB pixels of the window's client area. A caller grabbing the same window many times
 * over may pass the geometry the last grab returned, which saves reading it every time.
 */
export async function grab(screen, id, known = undefined) {
  let g = known ?? (await geometry(screen, id));
  const rgb = await run('import', ['-silent', '-window', id, '-depth', '8', 'rgb:-'], { env: screen.env });
  // Resized since its geometry was read (the window manager's first placement, say): read it
  // again, so that the pixels are not read with the wrong width.
  if (known && rgb.length !== g.client.width * g.client.height * 3) g = await geometry(screen, id);
  return { width: g.client.width, height: g.client.height, rgb, geometry: g };
}

export async function savePng(screen, id, file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  await run('import', ['-silent', '-window', id, file], { env: screen.env });
}

/** Mean colour of a box of a grab, and the spread of its brightness. */
export function regionStats(img, box) {
  const x0 = Math.max(0, Math.round(box.x)), y0 = Math.max(0, Math.round(box.y));
  const x1 = Math.min(img.width, Math.round(box.x + box.width)), y1 = Math.min(img.height, Math.round(box.y + box.height));
  let n = 0, r = 0, g = 0, b = 0, sq = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * 3;
      const pr = img.rgb[i], pg = img.rgb[i + 1], pb = img.rgb[i + 2];
      r += pr; g += pg; b += pb;
      const l = (pr + pg + pb) / 3;
      sq += l * l;
      n++;
    }
  }
  if (n === 0) return { r: 0, g: 0, b: 0, spread: 0 };
  const mean = (r + g + b) / 3 / n;
  return { r: r / n, g: g / n, b: b / n, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)) };
}

export const key = (screen, ...keys) => run('xdotool', ['key', '--clearmodifiers', ...keys], { env: screen.env });

/** Clicks at (x, y) of the window's client area. */
export async function click(screen, id, x, y) {
  await run('xdotool', ['mousemove', '--window', id, String(Math.round(x)), String(Math.round(y))], { env: screen.env });
  await sleep(60);
  await run('xdotool', ['click', '1'], { env: screen.env });
}

export async function activeWindow(screen) {
  return (await run('xdotool', ['getactivewindow'], { env: screen.env })).toString().trim();
}

/** The top-level window that has the keyboard, or with `exact` the very window X gave it to. */
export async function focusedWindow(screen, exact = false) {
  const args = exact ? ['getwindowfocus', '-f'] : ['getwindowfocus'];
  return (await run('xdotool', args, { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
}

/**
 * The text a message box shows, read back the way a player would copy it: the focus moves from
 * OK to the text, which is selected whole and copied, and goes back to OK, so Enter still closes
 * the box.
 */
export async function readMessageBox(screen, id) {
  await activate(screen, id);
  await run('xdotool', ['key', '--clearmodifiers', 'Tab', 'ctrl+a', 'ctrl+c'], { env: screen.env });
  const text = await waitFor('the box\'s text on the clipboard', async () =>
    (await run(path.join(BUILD, 'read-clipboard'), [], { env: screen.env }).catch(() => '')).toString(), 5000);
  await run('xdotool', ['key', '--clearmodifiers', 'shift+Tab'], { env: screen.env });
  return text;
}

/** Brings a window forward and waits until X has handed it the keyboard. */
export async function activate(screen, id) {
  await run('xdotool', ['windowactivate', '--sync', id], { env: screen.env });
  await waitFor('the keyboard on the window', async () => (await focusedWindow(screen)) === id, 5000).catch(async (e) => {
    const active = await activeWindow(screen).catch(() => '?');
    throw new Error(`${e.message}; window ${id}, active ${active}, keyboard on ${await focusedWindow(screen, true)}`);
  });
}

export function readText(file) {
  try { return fs.readFileSync(file, 'utf8'); } catch { return null; }
}

/** Every process below `pid`, with its name (from /proc). */
export function descendants(pid) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const ppid = Number(stat.slice(close + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push({ pid: Number(d), name });
    } catch { /* gone meanwhile */ }
  }
  const out = [];
  const walk = (p) => {
    for (const c of children.get(p) ?? []) {
      out.push(c);
      walk(c.pid);
    }
  };
  walk(pid);
  return out;
}

/** Fields of /proc/PID/smaps_rollup in KiB (Pss, Private_Clean, ...); empty when it is gone. */
export function memoryRollup(pid) {
  /** @type {Record<string, number>} */
  const out = {};
  try {
    for (const m of fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').matchAll(/^(\w+):\s+(\d+) kB/gm)) out[m[1]] = Number(m[2]);
  } catch { /* ended meanwhile */ }
  return out;
}
