// KelvoDashmere.exe under Wine against the stand-in WebView2 runtime (tests/windows/standin):
// a copy of the program in a folder of its own with the stand-in beside it as
// WebView2Loader.dll, and the stand-in's two files: the log it appends JSON lines to, and the
// command file the test appends to. Wine sets AppData itself, so the data folder is the
// prefix's own; each start clears the files the tests look at.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { waitFor } from '../desktop/x11.js';
import { GAME_EXE, USER_DIR, WIN_BUILD, startWine, wineEnv } from './wine.js';

export const STANDIN_DLL = path.join(WIN_BUILD, 'standin', 'WebView2Loader.dll');

/** The game's data folder in the prefix (Wine's own AppData). */
export const DATA_DIR = path.join(USER_DIR, 'AppData', 'Roaming', 'KelvoDashmere');

/** A Unix path as Wine's Z: drive shows it. */
export const winPath = (p) => 'Z:' + p.replace(/\//g, '\\');

/** HRESULTs of the runtime's documented failures. */
export const HR = {
  FILE_NOT_FOUND: 0x80070002,
  ACCESS_DENIED: 0x80070005,
  PRODUCT_UNINSTALLED: 0x80070666, // HRESULT_FROM_WIN32(ERROR_PRODUCT_UNINSTALLED)
  NOT_SUPPORTED: 0x80070032,
  FAIL: 0x80004005,
  INVALID_STATE: 0x8007139f,
};
export const hex = (hr) => '0x' + (hr >>> 0).toString(16).padStart(8, '0');

/** The process-failure kinds the view reports. */
export const KIND = { BROWSER_EXITED: 0, RENDER_EXITED: 1, RENDER_UNRESPONSIVE: 2, FRAME_RENDER_EXITED: 3, GPU_EXITED: 6 };

/**
 * Starts the game against the stand-in.
 * @param {{env: NodeJS.ProcessEnv}} screen the X display
 * @param {{fail?: string[], tag?: string}} [opts] failures, as KELVO_STANDIN_FAIL items
 */
export function startGame(screen, opts = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `kelvo-standin-${opts.tag || 'run'}-`));
  const program = path.join(dir, 'program');
  fs.mkdirSync(program);
  fs.mkdirSync(DATA_DIR, { recursive: true });
  for (const f of fs.readdirSync(DATA_DIR)) {
    if (/^(save\.json|host\.log)/.test(f)) fs.rmSync(path.join(DATA_DIR, f), { force: true });
  }
  fs.copyFileSync(GAME_EXE, path.join(program, 'KelvoDashmere.exe'));
  fs.copyFileSync(STANDIN_DLL, path.join(program, 'WebView2Loader.dll'));
  const logFile = path.join(dir, 'standin.jsonl');
  const commandFile = path.join(dir, 'commands.txt');
  fs.writeFileSync(commandFile, '');
  const env = {
    ...wineEnv(screen.env),
    KELVO_STANDIN_LOG: winPath(logFile),
    KELVO_STANDIN_COMMANDS: winPath(commandFile),
    KELVO_STANDIN_FAIL: (opts.fail || []).join(','),
  };
  const proc = startWine([path.join(program, 'KelvoDashmere.exe')], env);
  let commands = 0;

  const game = {
    proc,
    dir,
    dataDir: DATA_DIR,
    env,
    /** Every line the stand-in has logged so far. */
    log() {
      if (!fs.existsSync(logFile)) return [];
      return fs.readFileSync(logFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
    },
    /** The calls the program made, optionally of one method. */
    calls(m) {
      return game.log().filter((e) => e.ev === 'call' && (!m || e.m === m));
    },
    /** Waits for a log entry that `pred` accepts; returns it. */
    async until(what, pred, timeout = 60000) {
      return waitFor(what, () => game.log().find(pred), timeout, 50);
    },
    /** Runs one command in the stand-in on the window thread and waits for it to finish. */
    async command(...fields) {
      const n = ++commands;
      fs.appendFileSync(commandFile, fields.join('\t') + '\n');
      await waitFor(`command ${fields[0]} done`, () => game.log().filter((e) => e.ev === 'command-done').length >= n, 20000, 30);
    },
    /** The page's origin, from the address the view was sent to. */
    async origin() {
      const nav = await game.until('navigation', (e) => e.m === 'Navigate');
      return new URL(nav.uri).origin;
    },
    /** Waits for the program to end; its status and output. */
    wait: (timeout = 30000) => proc.wait(timeout),
    kill: () => proc.kill(),
    stderr: () => proc.stderr(),
    remove: () => fs.rmSync(dir, { recursive: true, force: true }),
  };
  return game;
}

/** The page-side call of a host function, as the injected script posts it. */
export const callText = (id, name, args) => JSON.stringify({ id, name, args });

/** The answers the program sent back, in order: { id, ok, value }. */
export function answers(game) {
  const out = [];
  for (const c of game.calls('ExecuteScript')) {
    const m = /settle\((\d+),(true|false),(.*)\);$/s.exec(c.script);
    if (m) out.push({ id: Number(m[1]), ok: m[2] === 'true', value: JSON.parse(m[3]) });
  }
  return out;
}

/** The unload report, once the program has ended. */
export function unloadReport(game) {
  return game.log().find((e) => e.ev === 'unload');
}
