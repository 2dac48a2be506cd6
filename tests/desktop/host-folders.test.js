// The places the game needs on disk, as a player's machine can leave them: a file where the data
// folder belongs, and a home on a full file system. WebKitGTK meets neither gently (it aborts the
// program, or its page's process never starts and the window stays dark), so the host must find
// out and tell the player in a box which names the trouble, then end with status 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  RESULTS, FIXTURE_BINARY, startDisplay, startHost, tempAppData, findWindowOfType, readMessageBox, savePng,
  descendants, run, sleep,
} from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

/** The box's text, its picture kept, and the program's end once the player presses Enter. */
async function answerBox(screen, host, picture) {
  const box = await findWindowOfType(screen, true, 30000);
  await sleep(300);
  await savePng(screen, box, path.join(RESULTS, picture));
  const text = await readMessageBox(screen, box);
  const views = descendants(host.proc.pid).filter((p) => p.name.startsWith('WebKitWebProces'));
  assert.equal(host.proc.exitCode, null, 'the box waits for the player');
  await run('xdotool', ['key', 'Return'], { env: screen.env });
  return { text, views, end: await host.wait(10000) };
}

// What is a file, and the data folder that the game looks for, below a folder of the test's.
const inTheWay = [
  ['the data folder is a file', 'data', 'KelvoDashmere', 'KelvoDashmere'],
  ['a folder above it is a file', 'parent', 'roaming', 'roaming/KelvoDashmere'],
];
for (const [what, tag, fileName, folderName] of inTheWay) {
  test(`when ${what}, a box names the path and what to do, and no view is started`, async () => {
    const screen = await startDisplay(1280, 720);
    const root = tempAppData('in-the-way');
    const file = path.join(root, fileName);
    const folder = path.join(root, folderName);
    fs.writeFileSync(file, 'not a folder');
    const appData = path.dirname(folder);
    const host = startHost(screen, appData, FIXTURE_BINARY, { AppData: appData });
    try {
      const { text, views, end } = await answerBox(screen, host, `folder-in-the-way-${tag}.png`);
      assert.deepEqual(views, [], 'no page process was started');
      assert.equal(text, `Kelvo Dashmere keeps your progress in the folder\n${folder}\nbut ${file} is a file, not a folder.\n\n` +
        'Move or rename that file, then start the game again.');
      assert.deepEqual(end, { code: 1, signal: null }, `stderr: ${host.stderr()}`);
      assert.match(host.stderr(), /kelvo-dashmere: told the player: Kelvo Dashmere keeps your progress/);
      assert.equal(fs.readFileSync(file, 'utf8'), 'not a folder', 'the file is left alone');
    } finally {
      await host.kill();
      await screen.close();
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
}

// A home of its own, a small tmpfs filled to the last byte (the tests run as root).
function fullHome(dir) {
  fs.mkdirSync(dir, { recursive: true });
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=2m', 'tmpfs', dir], { stdio: 'ignore' });
  } catch {
    return false;
  }
  try {
    execFileSync('dd', ['if=/dev/zero', `of=${path.join(dir, 'filler')}`, 'bs=64k'], { stdio: 'ignore' });
  } catch {
    // dd ends in "No space left on device": the point.
  }
  return true;
}

test('with the home on a full file system, the dark window gives way to a box that says the disk is full', async (t) => {
  const home = tempAppData('full-home');
  if (!fullHome(home)) {
    fs.rmSync(home, { recursive: true, force: true });
    t.skip('cannot mount a tmpfs here (needs root)');
    return;
  }
  const screen = await startDisplay(1280, 720);
  const host = startHost(screen, home, FIXTURE_BINARY);
  try {
    // The window comes, dark, and no page ever shows in it.
    await findWindowOfType(screen, false, 15000);
    const { text, end } = await answerBox(screen, host, 'full-home.png');
    assert.equal(text, 'Kelvo Dashmere could not start its browser view (WebKitGTK): after 10 seconds it still showed nothing.\n\n' +
      `There is no space left on the disk that holds\n${path.join(home, 'KelvoDashmere', 'WebKit')}\n\nFree some space there, then start the game again.`);
    assert.deepEqual(end, { code: 1, signal: null }, `stderr: ${host.stderr()}`);
    assert.match(host.stderr(), /the browser view showed nothing of the page within 10 seconds/);
  } finally {
    await host.kill();
    await screen.close();
    try { execFileSync('umount', [home], { stdio: 'ignore' }); } catch { /* not mounted */ }
    fs.rmSync(home, { recursive: true, force: true });
  }
});
