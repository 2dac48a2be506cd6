// The save folder as a careless or hostile neighbour leaves it: a second copy of the game started
// on the same folder, and a FIFO where the save file belongs. The game must neither hang nor let
// two copies write one save.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { atStartScreen, centre, waitForButton } from './layout.js';
import {
  RESULTS, GAME_BINARY, FIXTURE_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindowOfType,
  geometry, savePng, key, click, activate, descendants, waitFor, readText, sleep, run,
} from './x11.js';

for (const bin of [GAME_BINARY, FIXTURE_BINARY]) {
  if (!fs.existsSync(bin)) throw new Error(`${bin} is missing: run ./scripts/build-host.sh first`);
}

const folderState = (dir) => fs.readdirSync(dir).sort().map((name) => {
  const st = fs.lstatSync(path.join(dir, name));
  return `${name} ${st.isDirectory() ? 'dir' : st.size} ${st.mtimeMs}`;
});

test('a second start on the same data folder says the game is already running and leaves the first game and its save alone', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('twice');
  const file = saveFile(appData);
  const folder = path.dirname(file);
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(file, '{"coins":7,"sfx":false}');
  const started = [];
  const launch = () => {
    const h = startHost(screen, appData, FIXTURE_BINARY);
    started.push(h);
    return h;
  };
  try {
    const first = launch();
    const game = await findWindowOfType(screen, false);
    await sleep(1000);  // the page has loaded the save by now
    const before = folderState(folder);

    const second = launch();
    const box = await findWindowOfType(screen, true);
    assert.match(second.stderr(), /kelvo-dashmere: the game is already running/);
    const g = await geometry(screen, box);
    assert.ok(g.client.width < 700 && g.client.height < 400, `a small box: ${JSON.stringify(g.client)}`);
    await sleep(300);
    await savePng(screen, box, path.join(RESULTS, 'already-running.png'));
    assert.deepEqual(descendants(second.proc.pid).filter((p) => p.name.startsWith('WebKit')), [], 'the second start made no browser view');
    assert.equal(second.proc.exitCode, null, 'it waits for the player to close the box');

    await activate(screen, box);
    await run('xdotool', ['key', 'Return'], { env: screen.env });
    assert.deepEqual(await second.wait(), { code: 1, signal: null }, `stderr: ${second.stderr()}`);

    assert.equal(first.proc.exitCode, null, 'the first game still runs');
    assert.equal(await findWindowOfType(screen, false), game);
    assert.deepEqual(folderState(folder), before, 'nothing in the data folder changed');
    assert.equal(readText(file), '{"coins":7,"sfx":false}');

    // The lock dies with the process that held it, however it ended: after a crash the next
    // start opens the game.
    await first.kill();
    const third = launch();
    await findWindowOfType(screen, false);
    await sleep(500);
    assert.equal(third.proc.exitCode, null);
    assert.doesNotMatch(third.stderr(), /already running/);
  } finally {
    for (const h of started) await h.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});

test('a FIFO at save.json does not hang the window: the game reaches its start screen, and its first save keeps the FIFO aside', async () => {
  const screen = await startDisplay(1600, 900);
  const appData = tempAppData('fifo');
  const file = saveFile(appData);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  execFileSync('mkfifo', [file]);
  const host = startHost(screen, appData, GAME_BINARY);
  try {
    const id = await findWindowOfType(screen, false);
    const { layout } = await atStartScreen(screen, id);
    await savePng(screen, id, path.join(RESULTS, 'fifo-save-start-screen.png'));
    assert.match(host.stderr(), /cannot use the save file .*save\.json \(it is not a regular file\)/);

    // The first save moves the FIFO aside and writes a real file in its place.
    await key(screen, 'Return');
    await waitForButton(screen, id, layout, 'options');
    await click(screen, id, ...centre(layout.options));
    await waitForButton(screen, id, layout, 'sfx');
    await click(screen, id, ...centre(layout.sfx));
    const record = await waitFor('a saved record', () => {
      const t = fs.lstatSync(file).isFile() && readText(file);
      return t ? JSON.parse(t) : null;
    }, 10000);
    assert.equal(record.sfx, false);
    assert.ok(fs.lstatSync(file + '.bad').isFIFO(), 'the FIFO is kept as save.json.bad');
    assert.match(host.stderr(), /kept the unusable save file .*save\.json \(it is not a regular file\) as .*save\.json\.bad\n/);
    assert.equal(host.proc.exitCode, null);
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});

// A save the host could not read back at the next start must not replace the one it can: the
// page hears why, and the file on disk stays as it was. The fixture page sends 2.16 MB of UTF-8
// (720,000 characters of UTF-16) and JSON naming half a surrogate pair, then loads.
test('saves the host could not read back are refused with the reason, and the save on disk is kept', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('unreadable');
  const file = saveFile(appData);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const planted = JSON.stringify({ mode: 'unreadable', coins: 7 });
  fs.writeFileSync(file, planted);
  const host = startHost(screen, appData, FIXTURE_BINARY);
  try {
    const { unreadable } = await waitFor('the page\'s report', () => {
      try {
        return JSON.parse(readText(file)).unreadable ? JSON.parse(readText(file)) : null;
      } catch {
        return null;
      }
    }, 30000);
    assert.deepEqual(unreadable, {
      wide: 'not saved: the record is larger than 1 MiB',
      halfPair: 'not saved: the record is not JSON the game can read back',
      loadedBefore: planted,
      loadedAfter: planted,
    });
    const log = readText(path.join(path.dirname(file), 'host.log'));
    assert.match(log, /kelvo-dashmere: the save could not be written: not saved: the record is larger than 1 MiB\n/);
    assert.match(log, /kelvo-dashmere: the save could not be written: not saved: the record is not JSON the game can read back\n/);
    assert.deepEqual(fs.readdirSync(path.dirname(file)).filter((n) => n.startsWith('save.json.')), [], 'nothing moved aside');
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
