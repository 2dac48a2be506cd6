// Helpers for the tests of the Windows program: the cross build's files, and Windows programs
// run under Wine (scripts/wine.sh, the project's own prefix) on a private X display.
import { spawn, execFile } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { ROOT, sleep } from '../desktop/x11.js';

export const WIN_BUILD = path.join(ROOT, 'build', 'host-win64');
export const GAME_EXE = path.join(WIN_BUILD, 'KelvoDashmere.exe');
export const DIST = path.join(ROOT, 'build', 'dist');
export const RESULTS = path.join(ROOT, 'test-results', 'windows');
const WINE_SH = path.join(ROOT, 'scripts', 'wine.sh');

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
    /** Waits for the end, at most `timeout` ms. */
    wait: (timeout = 20000) => Promise.race([
      done,
      sleep(timeout).then(() => { throw new Error(`${args[0]} did not end; stderr: ${stderr}`); }),
    ]),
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
