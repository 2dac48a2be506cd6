// The start-up failure a player can meet on a real machine: no loopback port to listen on. The
// host must tell the player in an information box titled with the game's name, open no game
// window and no browser view, and end with a failure status once the box is closed. The ports
// are taken for real, inside a private network namespace, so nothing in the host is bent for it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  ROOT, RESULTS, FIXTURE_BINARY, startDisplay, tempAppData, findWindow, run, savePng, geometry, descendants, sleep, activate,
} from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

const PORTS_TAKEN = path.join(ROOT, 'tests', 'fixtures', 'host', 'ports-taken.mjs');

// Both steps the fixture needs: a private network namespace, and its port range writable there.
function namespacesAvailable() {
  try {
    execFileSync('unshare', ['-rn', 'sh', '-c', 'echo "40000 40001" > /proc/sys/net/ipv4/ip_local_port_range'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

test('with every loopback port taken the host shows why in a message box and ends with status 1',
  { skip: namespacesAvailable() ? false : 'this machine cannot make a private network namespace with its own port range (unshare -rn)' },
  async () => {
    const screen = await startDisplay(1280, 720);
    const appData = tempAppData('noport');
    const env = { ...screen.env, AppData: appData, HOME: appData };
    const proc = spawn('unshare', ['-rn', process.execPath, PORTS_TAKEN, FIXTURE_BINARY], { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    let stderr = '';
    proc.stderr.on('data', (d) => { stderr += d; });
    const ended = new Promise((resolve) => proc.once('exit', (code, signal) => resolve({ code, signal })));
    try {
      const id = await findWindow(screen);
      const type = (await run('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'], { env: screen.env })).toString();
      assert.match(type, /_NET_WM_WINDOW_TYPE_DIALOG/, 'a message box, not the game window');
      const box = await geometry(screen, id);
      assert.ok(box.client.width < 700 && box.client.height < 400, `a small box: ${JSON.stringify(box.client)}`);
      await sleep(300);
      await savePng(screen, id, path.join(RESULTS, 'no-port-message.png'));
      assert.deepEqual(descendants(proc.pid).filter((p) => p.name.startsWith('WebKit')), [], 'no browser view was started');
      assert.equal(proc.exitCode, null, 'the host waits for the player to close the box');

      // The player presses Enter on the box, which holds the keyboard focus.
      await activate(screen, id);
      await run('xdotool', ['key', 'Return'], { env: screen.env });
      const end = await Promise.race([ended, sleep(10000).then(() => 'still running')]);
      assert.deepEqual(end, { code: 1, signal: null }, `stderr: ${stderr}`);
      assert.equal(fs.existsSync(path.join(appData, 'KelvoDashmere', 'WebKit')), false, 'it stopped before making the view');
    } finally {
      try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* ended */ }
      await screen.close();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  });
