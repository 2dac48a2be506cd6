// The host killed outright (SIGKILL, as a crash or a power cut would end it) while the page saves
// as fast as it can must always leave a whole save.json behind: never missing, empty or cut off.
// Each round starts two copies on the one data folder at once, as an impatient double click
// does: only one may save, and the other must not mix its records into the file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { FIXTURE_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindow, findWindowOfType, waitFor, readText, sleep, descendants } from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

// A small generator with a fixed seed, so a failing run can be repeated.
function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

test('killing two hosts started on one folder at random moments while they save never leaves a broken save.json', async () => {
  const ROUNDS = 12;
  const random = seeded(20261215);
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('crash');
  const file = saveFile(appData);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify({ mode: 'stress', n: 0 }));
  let last = 0;
  let hosts = [];
  try {
    for (let round = 0; round < ROUNDS; round++) {
      hosts = [startHost(screen, appData, FIXTURE_BINARY), startHost(screen, appData, FIXTURE_BINARY)];
      await findWindowOfType(screen, false);
      await waitFor('one of the two to find the game already running', () => hosts.some((h) => /already running/.test(h.stderr())), 20000, 20);
      // Wait for the page to be saving, five saves in, then kill it somewhere in the middle of
      // that. (Counted in each round: how many saves a round holds otherwise depends on how
      // fast the machine is at the time.)
      await waitFor('the page to save', () => {
        const t = readText(file);
        try { return t && JSON.parse(t).n >= last + 5; } catch { return false; }
      }, 20000, 20);
      await sleep(Math.floor(random() * 400));
      await Promise.all(hosts.map((h) => h.kill()));
      hosts = [];

      const text = readText(file);
      assert.ok(text, `round ${round}: save.json is missing or empty`);
      let record;
      assert.doesNotThrow(() => { record = JSON.parse(text); }, `round ${round}: save.json does not parse: ${text.slice(0, 80)}`);
      assert.equal(record.mode, 'stress');
      assert.ok(record.n > last, `round ${round}: the record went back from ${last} to ${record.n}`);
      assert.equal(record.pad.length, 400000 + (record.n % 50) * 10000, `round ${round}: the record is cut off`);
      last = record.n;
    }
    // Each start clears what the crash before it left; only the last kill's may remain.
    const leftovers = fs.readdirSync(path.dirname(file)).filter((n) => n.startsWith('save.json.tmp'));
    assert.ok(leftovers.length <= 1, leftovers.join(' '));
  } finally {
    for (const h of hosts) await h.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});

test('when the browser view\'s process dies, the host reloads the game and keeps going', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('webcrash');
  const file = saveFile(appData);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify({ mode: 'stress', n: 0 }));
  const host = startHost(screen, appData, FIXTURE_BINARY);
  const saved = () => {
    try { return JSON.parse(readText(file)).n; } catch { return -1; }
  };
  try {
    await findWindow(screen);
    await waitFor('the page to save', () => saved() > 3, 20000, 20);
    const web = descendants(host.proc.pid).filter((p) => p.name.startsWith('WebKitWebProces'));
    assert.equal(web.length, 1, JSON.stringify(descendants(host.proc.pid)));
    process.kill(web[0].pid, 'SIGKILL');
    await sleep(500);
    const before = saved();
    // The reloaded page picks the record up from the save file and saves on from there.
    await waitFor('saving to resume after the reload', () => saved() > before + 3, 20000, 50);
    assert.equal(host.proc.exitCode, null, 'the host is still running');
    assert.ok(!descendants(host.proc.pid).some((p) => p.pid === web[0].pid));
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
