// Helpers for the tests of the Windows program: the cross build's files, and Windows programs
// run under Wine (scripts/wine.sh, the project's own prefix) on a private X display.
import { spawn, execFile } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { ROOT, waitFor, run, activate } from '../desktop/x11.js';

export const WIN_BUILD = path.join(ROOT, 'build', 'host-win64');
export const GAME_EXE = path.join(WIN_BUILD, 'KelvoDashmere.exe');
export const DIST = path.join(ROOT, 'build', 'dist');
export const RESULTS = path.join(ROOT, 'test-results', 'windows');
const WINE_SH = path.join(ROOT, 'scripts', 'wine.sh');
const READ_BOX = path.join(WIN_BUILD, 'read-message-box.exe');

/** The prefix scripts/wine.sh uses, and the current user's folder inside it. */
export const PREFIX = process.env.KELVO_WINEPREFIX || path.join(ROOT, 'build', 'wine-prefix');
export const USER_DIR = path.join(PREFIX, 'drive_c', 'users', os.userInfo().username);

/**
 * The environment for a Windows program: the display's, without the Unix variables that Wine
 * would hand on as Windows ones (AppData must be Wine's own folder, not a Unix path).
 * @param {NodeJS.ProcessEnv} [base]
 */
export function wineEnv(base = process.env) {
  const env = { ...base };
  for (const name of ['AppData', 'APPDATA', 'LOCALAPPDATA', 'TEMP', 'TMP', 'TMPDIR']) delete env[name];
  return env;
}

/**
 * Starts a Windows program under Wine; the result tells when it ends and what it printed.
 * @param {string[]} args the program and its arguments
 * @param {NodeJS.ProcessEnv} env
 */
export function startWine(args, env) {
  const proc = spawn(WINE_SH, args, { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  let stdout = '';
  let stderr = '';
  proc.stdout.on('data', (d) => { stdout += d; });
  proc.stderr.on('data', (d) => { stderr += d; });
  const done = new Promise((resolve) => {
    proc.once('exit', (code, signal) => resolve({ code, signal, stdout, stderr }));
  });
  return {
    proc,
    done,
    stdout: () => stdout,
    stderr: () => stderr,
    /** Waits for the end, at most `timeout` ms; the timer goes with the end, so a finished
     * test file does not sit out the rest of it. */
    wait: (timeout = 20000) => {
      /** @type {NodeJS.Timeout | undefined} */
      let timer;
      const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${args[0]} did not end; stderr: ${stderr}`)), timeout);
      });
      return Promise.race([done, late]).finally(() => clearTimeout(timer));
    },
    kill: () => { try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* already gone */ } },
  };
}

/**
 * Runs a Windows program under Wine to its end.
 * @param {string[]} args @param {NodeJS.ProcessEnv} [env] @param {number} [timeout]
 * @returns {Promise<{code: number|null, signal: string|null, stdout: string, stderr: string}>}
 */
export async function wine(args, env = wineEnv(), timeout = 60000) {
  const p = startWine(args, env);
  try {
    return await p.wait(timeout);
  } catch (e) {
    p.kill();
    throw e;
  }
}

/** Runs a tool of the build machine; rejects with its output when it fails. */
export function tool(cmd, args, opts = {}) {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { encoding: 'buffer', maxBuffer: 64 << 20, timeout: 120000, ...opts }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${cmd} ${args.join(' ')}: ${err.message}\n${stderr}`));
      else resolve(stdout);
    });
  });
}

/**
 * Waits for a message box titled "Kelvo Dashmere", reads it as the system holds it (the dialog
 * with its static text and buttons), presses its default button with the keyboard and returns
 * the text read: "window #32770: CAPTION\nStatic: TEXT\nButton: OK\n".
 * @param {{env: NodeJS.ProcessEnv}} screen @param {NodeJS.ProcessEnv} env the program's
 * @param {string} [shot] a screenshot of the screen with the box goes there
 * @param {() => void} [whileShown] checks made while the box waits for the player
 */
export async function answerMessageBox(screen, env, shot, whileShown) {
  const box = await waitFor('the message box', async () => {
    const r = await wine([READ_BOX, 'Kelvo Dashmere'], env, 20000);
    return r.code === 0 ? r.stdout.replace(/\r\n/g, '\n') : '';
  }, 120000, 500);
  const id = await waitFor('the box on the X display', async () => {
    const out = (await run('xdotool', ['search', '--onlyvisible', '--name', '^Kelvo Dashmere$'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    return out.split('\n').filter(Boolean).pop() || '';
  });
  if (shot) await run('import', ['-silent', '-window', 'root', shot], { env: screen.env });
  if (whileShown) whileShown();
  await activate(screen, id);
  await run('xdotool', ['key', 'Return'], { env: screen.env });
  return box;
}

/** The box shown when the view cannot be made. */
export const RUNTIME_MISSING =
  'This game needs the Microsoft Edge WebView2 Runtime, which is built into Windows 10/11.\n' +
  '\n' +
  'If you see this message, please install it from:\n' +
  'https://developer.microsoft.com/microsoft-edge/webview2/';
