// The browser view's process dying while the page is still loading is a failure of the view
// while it is being set up: the host ends with status 1 and shows no message (WebKitGTK is
// installed; the missing-runtime box is only for a view that cannot be made at all). WebKit's
// network process is frozen the moment it appears, so no file of the page ever arrives and the
// page cannot finish loading; then the view's process is killed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { FIXTURE_BINARY, startDisplay, startHost, tempAppData, waitFor, descendants, run, sleep } from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

const child = (pid, name) => descendants(pid).find((p) => p.name.startsWith(name));

test('a view process that dies during loading ends the host with status 1 and no message box', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('loadcrash');
  const host = startHost(screen, appData, FIXTURE_BINARY);
  try {
    const network = await waitFor('the network process', () => child(host.proc.pid, 'WebKitNetworkPr'), 30000, 5);
    process.kill(network.pid, 'SIGSTOP');
    const web = await waitFor('the view\'s process', () => child(host.proc.pid, 'WebKitWebProces'), 30000, 5);
    // Settled in (it has told the host who it is), but the page is stuck loading.
    await sleep(1500);
    process.kill(web.pid, 'SIGKILL');
    process.kill(network.pid, 'SIGKILL');
    // A message box would wait for the player; the host must end by itself.
    const end = await host.wait(20000);
    assert.deepEqual(end, { code: 1, signal: null }, `stderr: ${host.stderr()}`);
    assert.match(host.stderr(), /ended while loading/);
    const windows = (await run('xdotool', ['search', '--onlyvisible', '--name', 'Kelvo Dashmere'], { env: screen.env }).catch(() => Buffer.from(''))).toString().trim();
    assert.equal(windows, '', 'no window is left open');
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
