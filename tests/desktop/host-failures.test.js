// Failures the host meets after a good start. A save into a folder that cannot be written is
// rejected to the page and said on standard error, not passed over in silence.
// The browser view's process dying while the page is still loading is a failure of the view
// while it is being set up: the host ends with status 1 and shows no message (WebKitGTK is
// installed; the missing-runtime box is only for a view that cannot be made at all). WebKit's
// network process is frozen the moment it appears, so no file of the page ever arrives and the
// page cannot finish loading; then the view's process is killed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { FIXTURE_BINARY, startDisplay, startHost, tempAppData, saveFile, waitFor, descendants, run, sleep, readText } from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

const child = (pid, name) => descendants(pid).find((p) => p.name.startsWith(name));
const threadCount = (pid) => {
  try {
    return Number(/^Threads:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
};

test('a view process that dies during loading ends the host with status 1 and no message box', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('loadcrash');
  const host = startHost(screen, appData, FIXTURE_BINARY);
  try {
    const network = await waitFor('the network process', () => child(host.proc.pid, 'WebKitNetworkPr'), 30000, 2);
    // Not in its very first instant: WebKit aborts the host outright when a helper process it
    // launches dies before telling it its process id, which no program can catch. Once the
    // process runs threads of its own it has long done so.
    await waitFor('the network process to settle in', () => threadCount(network.pid) >= 3, 30000, 2);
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

// A folder nobody may write into, even root (the tests run as root, for whom permission bits
// are no bar): the immutable attribute of ext4 and the like.
function makeImmutable(dir, on) {
  try {
    execFileSync('chattr', [on ? '+i' : '-i', dir], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

test('saves into a folder that cannot be written fail with the reason on standard error', async (t) => {
  const appData = tempAppData('readonly');
  const file = saveFile(appData);
  const folder = path.dirname(file);
  fs.mkdirSync(path.join(folder, 'WebKit'), { recursive: true });
  // The fixture page saves as fast as the host answers when it finds this record.
  const record = JSON.stringify({ mode: 'stress', n: 0 });
  fs.writeFileSync(file, record);
  if (!makeImmutable(folder, true)) {
    fs.rmSync(appData, { recursive: true, force: true });
    t.skip('this file system cannot make a folder immutable (chattr +i)');
    return;
  }
  const screen = await startDisplay(1280, 720);
  const host = startHost(screen, appData, FIXTURE_BINARY);
  try {
    await waitFor('a failed save on standard error', () => /the save could not be written: \S/.test(host.stderr()), 30000);
    assert.equal(host.proc.exitCode, null, 'the game goes on');
    assert.equal(readText(file), record, 'the old save is whole');
  } finally {
    await host.kill();
    await screen.close();
    makeImmutable(folder, false);
    fs.rmSync(appData, { recursive: true, force: true });
  }
});

// Where bubblewrap cannot make its namespaces (some containers, a chroot whose root is no mount
// point), WebKit's sandbox would abort the whole program. The host finds out first and runs the
// page unsandboxed, saying why. The failing bubblewrap is put in place for the host alone, in a
// private mount namespace; on this machine as it is, the page runs inside bubblewrap.
const canShadowBwrap = () => {
  try {
    execFileSync('unshare', ['-m', '--propagation', 'private', 'sh', '-c', 'mount --bind /bin/false /usr/bin/bwrap'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

for (const [name, broken] of [['works', false], ['cannot start', true]]) {
  test(`when bubblewrap ${name}, the page ${broken ? 'runs without the sandbox and standard error says why' : 'runs inside it'}`,
    { skip: broken && !canShadowBwrap() ? 'cannot shadow /usr/bin/bwrap here (needs root and unshare -m)' : false },
    async () => {
      const appData = tempAppData('sandbox');
      const file = saveFile(appData);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, JSON.stringify({ mode: 'stress', n: 0 }));
      let binary = FIXTURE_BINARY;
      if (broken) {
        const fake = path.join(appData, 'bwrap');
        fs.writeFileSync(fake, '#!/bin/sh\necho "bwrap: Failed to make / slave: Invalid argument" >&2\nexit 1\n', { mode: 0o755 });
        binary = path.join(appData, 'start.sh');
        fs.writeFileSync(binary, `#!/bin/sh\nexec unshare -m --propagation private sh -c 'mount --bind "$0" /usr/bin/bwrap && exec "$1"' '${fake}' '${FIXTURE_BINARY}'\n`, { mode: 0o755 });
      }
      const screen = await startDisplay(1280, 720);
      const host = startHost(screen, appData, binary);
      try {
        // The page's saves arrive: its process runs and talks to the host.
        await waitFor('the page to save', () => {
          try {
            return JSON.parse(readText(file)).n > 2;
          } catch {
            return false;
          }
        }, 30000);
        const names = descendants(host.proc.pid).map((p) => p.name);
        assert.ok(names.some((n) => n.startsWith('WebKitWebProces')), `a view process: ${names}`);
        if (broken) {
          assert.match(host.stderr(), /the browser view's sandbox cannot start here \(bwrap: Failed to make \/ slave: Invalid argument\); the game runs without it\n/);
          assert.ok(!names.includes('bwrap'), `no bubblewrap: ${names}`);
        } else {
          assert.doesNotMatch(host.stderr(), /sandbox/);
          assert.ok(names.includes('bwrap'), `the view process inside bubblewrap: ${names}`);
        }
        assert.equal(host.proc.exitCode, null);
      } finally {
        await host.kill();
        await screen.close();
        fs.rmSync(appData, { recursive: true, force: true });
      }
    });
}
