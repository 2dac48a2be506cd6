// A picture taken in the desktop window lands in the player's Pictures folder, as the system
// names it: the XDG user directories of a throw-away home, whose user-dirs.dirs points the
// Pictures folder at a folder of the test's own. The game is driven with the keyboard only: a
// race started, paused, Photo, Take Picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { atStartScreen } from './layout.js';
import {
  RESULTS, GAME_BINARY, startDisplay, startHost, tempAppData, findWindowOfType, savePng, key, waitFor, sleep,
} from './x11.js';

if (!fs.existsSync(GAME_BINARY)) throw new Error(`${GAME_BINARY} is missing: run ./scripts/build-host.sh first`);

test('Take Picture in a paused race keeps a PNG of the stage\'s size in the Pictures folder, named by track and time', async () => {
  const screen = await startDisplay(1600, 900);
  const home = tempAppData('picture');
  const config = path.join(home, 'config');
  const pictures = path.join(home, 'My Shots');
  fs.mkdirSync(config, { recursive: true });
  // As xdg-user-dirs-update writes it: the folder under $HOME, quoted. The folder itself is
  // not there yet: the host makes it.
  fs.writeFileSync(path.join(config, 'user-dirs.dirs'), 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/My Shots"\n');
  const host = startHost(screen, home, GAME_BINARY, { XDG_CONFIG_HOME: config });
  try {
    const id = await findWindowOfType(screen, false);
    await atStartScreen(screen, id);
    // PLAY, then Play on the menu and the first track, each the focused button.
    for (const pause of [1500, 1500, 1500]) {
      await key(screen, 'Return');
      await sleep(pause);
    }
    await sleep(4000);  // the countdown, then a moment of the race
    await key(screen, 'Escape');
    await sleep(800);
    // Resume, Restart, Photo.
    await key(screen, 'Down');
    await sleep(200);
    await key(screen, 'Down');
    await sleep(200);
    await key(screen, 'Return');
    await sleep(1000);
    await key(screen, 'Return');
    const named = /^kelvo-Kelvo-Meadows-0-0\d-\d\d-\d{8}-\d{6}\.png$/;
    const file = await waitFor('the picture', () => fs.existsSync(pictures) && fs.readdirSync(pictures).find((n) => named.test(n)), 15000)
      .catch(async (e) => {
        await savePng(screen, id, path.join(RESULTS, 'picture-missing.png'));
        throw new Error(`${e.message}; in ${home}: ${JSON.stringify(fs.readdirSync(home))}; stderr: ${host.stderr()}`);
      });
    const png = fs.readFileSync(path.join(pictures, file));
    assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1280, 720]);
    fs.copyFileSync(path.join(pictures, file), path.join(RESULTS, 'desktop-picture.png'));
    await sleep(500);
    // The note over the picture says where it went.
    await savePng(screen, id, path.join(RESULTS, 'desktop-picture-saved.png'));
    assert.deepEqual(fs.readdirSync(pictures), [file], 'one picture, nothing else');
    assert.doesNotMatch(host.stderr(), /picture could not be saved/);
    assert.equal(host.proc.exitCode, null);
  } finally {
    await host.kill();
    await screen.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
});
