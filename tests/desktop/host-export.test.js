// Export progress in the desktop window: the view has no downloads of its own, so the host
// writes the file into the data folder beside the save (goExport), and the page says where.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pageLayout, centre, waitForButton } from './layout.js';
import {
  ROOT, RESULTS, GAME_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindowOfType,
  geometry, savePng, key, click, waitFor, readText, sleep,
} from './x11.js';

if (!fs.existsSync(GAME_BINARY)) throw new Error(`${GAME_BINARY} is missing: run ./scripts/build-host.sh first`);

test('Export progress writes the save\'s record to a dated file beside the save', async () => {
  const screen = await startDisplay(1600, 900);
  const appData = tempAppData('export');
  const file = saveFile(appData);
  const folder = path.dirname(file);
  fs.mkdirSync(folder, { recursive: true });
  const stored = '{"coins":321,"prog":{"easy":{"stars":[3,1,0,0,0,0],"best":[0,0,0,0,0,0],"unlocked":2}},"sfx":false}';
  fs.writeFileSync(file, stored);
  const host = startHost(screen, appData, GAME_BINARY);
  try {
    const id = await findWindowOfType(screen, false);
    const g = await waitFor('the window size', async () => {
      const g = await geometry(screen, id);
      return g.outer.width === 1200 ? g : null;
    });
    const layout = await pageLayout(path.join(ROOT, 'web'), g.client.width, g.client.height);
    await waitForButton(screen, id, layout, 'start', 30000);
    await key(screen, 'Return');
    await waitForButton(screen, id, layout, 'options');
    await click(screen, id, ...centre(layout.options));
    await waitForButton(screen, id, layout, 'export');
    await click(screen, id, ...centre(layout.export));

    const named = /^kelvo-dashmere-progress-\d{4}-\d{2}-\d{2}\.json$/;
    const exported = await waitFor('the progress file', () => fs.readdirSync(folder).find((n) => named.test(n)), 10000);
    const record = JSON.parse(readText(path.join(folder, exported)));
    assert.equal(record.coins, 321);
    assert.deepEqual(record.prog.easy.stars, [3, 1, 0, 0, 0, 0]);
    assert.equal(record.sfx, false);
    assert.deepEqual(Object.keys(record.prog).sort(), ['easy', 'hard', 'medium'], 'the whole record, as the game keeps it');
    assert.equal(readText(file), stored, 'the save itself is untouched');
    await sleep(400);
    // The note under the buttons names the file's full path, for the player to find it.
    await savePng(screen, id, path.join(RESULTS, 'export-progress.png'));
    assert.equal(host.proc.exitCode, null);
    assert.doesNotMatch(host.stderr(), /progress file could not be written/);
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
