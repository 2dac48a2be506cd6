// The progress file in the desktop window. Export: the view has no downloads of its own, so
// the host writes the file into the data folder beside the save (goExport), and the page says
// where. Import: the view's own file chooser, then the player's confirmation, then the save.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { atStartScreen, centre, waitForButton } from './layout.js';
import {
  RESULTS, GAME_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindowOfType,
  geometry, savePng, key, click, activate, waitFor, readText, sleep, run,
} from './x11.js';

if (!fs.existsSync(GAME_BINARY)) throw new Error(`${GAME_BINARY} is missing: run ./scripts/build-host.sh first`);

test('Export writes the save\'s record to a dated file beside the save; Import takes one back once confirmed', async () => {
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
    const { layout } = await atStartScreen(screen, id);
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

    // Import another player's file through the view's file chooser; Replace has the focus once
    // the file is checked, so Return confirms.
    const other = path.join(appData, 'other-progress.json');
    fs.writeFileSync(other, JSON.stringify({ ...record, coins: 777 }));
    await click(screen, id, ...centre(layout.import));
    const chooser = await waitFor('the file chooser', async () => {
      const out = await run('xdotool', ['search', '--onlyvisible', '--name', '.'], { env: screen.env }).catch(() => Buffer.from(''));
      for (const w of out.toString().trim().split('\n').filter(Boolean)) {
        const name = (await run('xdotool', ['getwindowname', w], { env: screen.env })).toString().trim();
        if (name && name !== 'Kelvo Dashmere') return w;
      }
      return '';
    }, 15000, 200);
    await activate(screen, chooser);
    await sleep(500);
    await key(screen, 'ctrl+l');
    await run('xdotool', ['type', '--delay', '20', other], { env: screen.env });
    // The chooser's Open button, bottom right (Return may go to the name completion instead).
    await sleep(700);
    const cg = await geometry(screen, chooser);
    await click(screen, chooser, cg.client.width - 45, cg.client.height - 24);
    await waitFor('the chooser to close', async () => {
      const out = await run('xdotool', ['search', '--onlyvisible', '--name', '.'], { env: screen.env }).catch(() => Buffer.from(''));
      return !out.toString().split('\n').includes(chooser);
    }, 10000, 200).catch(async (e) => {
      await savePng(screen, chooser, path.join(RESULTS, 'import-chooser-stuck.png'));
      throw e;
    });
    await sleep(800);
    await savePng(screen, id, path.join(RESULTS, 'import-progress-ask.png'));
    assert.equal(readText(file), stored, 'nothing changes before the player confirms');
    await key(screen, 'Return');
    const saved = await waitFor('the imported save', () => {
      const t = readText(file);
      return t && JSON.parse(t).coins === 777 ? JSON.parse(t) : null;
    }, 10000);
    assert.deepEqual(saved.prog, record.prog);
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
