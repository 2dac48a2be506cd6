// The host's own boxes in the player's language, as the system's locale chooses it: German
// reads left to right, Hebrew right to left (GTK lays the box out from the locale), and a path
// in a box stays whole either way. The machine has no generated locales beyond C.UTF-8, so the
// language comes through LANGUAGE, which gettext honours over any locale but plain "C"; a
// player's LANG=de_DE.UTF-8 on a system with that locale generated reaches the same catalogs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  ROOT, FIXTURE_BINARY, startDisplay, startHost, tempAppData, findWindowOfType, readMessageBox, savePng, grab,
  run, sleep,
} from './x11.js';

if (!fs.existsSync(FIXTURE_BINARY)) throw new Error(`${FIXTURE_BINARY} is missing: run ./scripts/build-host.sh first`);

const SHOTS = path.join(ROOT, 'test-results', 'host-i18n');
const LRM = '\u200e';
const RLM = '\u200f';

/**
 * Which side the lines of a box's text line up on: the rows of dark ink above the button,
 * grouped into lines, and the spread of their left and of their right ends. The lines of a
 * paragraph read left to right start at one x; those read right to left end at one x.
 * @param {{width: number, height: number, rgb: Buffer}} img
 */
function alignedSide(img) {
  const lines = [];
  let current = null;
  // The text fills the top of the box; the OK button, with its own word, is the bottom third.
  for (let y = 0; y < Math.floor(img.height * 0.66); y++) {
    let left = -1, right = -1;
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 3;
      if (img.rgb[i] + img.rgb[i + 1] + img.rgb[i + 2] < 3 * 110) {
        if (left < 0) left = x;
        right = x;
      }
    }
    if (left < 0) {
      current = null;
      continue;
    }
    if (!current) lines.push(current = { left, right });
    current.left = Math.min(current.left, left);
    current.right = Math.max(current.right, right);
  }
  const spread = (values) => Math.max(...values) - Math.min(...values);
  const lefts = spread(lines.map((l) => l.left));
  const rights = spread(lines.map((l) => l.right));
  return { lines: lines.length, side: lefts < rights ? 'left' : 'right', lefts, rights };
}

// A file where the data folder belongs: the box names both paths and says what to do.
const folderBoxes = [
  {
    lang: 'de',
    side: 'left',
    text: (folder, file) => `Kelvo Dashmere speichert deinen Fortschritt im Ordner\n${folder}\naber ${file} ist eine Datei, kein Ordner.\n\n` +
      'Verschiebe diese Datei oder benenne sie um und starte das Spiel dann neu.',
  },
  {
    lang: 'he',
    side: 'right',
    text: (folder, file) => `המשחק Kelvo Dashmere שומר את ההתקדמות שלכם בתיקייה\n${RLM}${LRM}${folder}${LRM}\nאבל ${LRM}${file}${LRM} הוא קובץ ולא תיקייה.\n\n` +
      'העבירו את הקובץ הזה או שנו את שמו, ואז הפעילו את המשחק מחדש.',
  },
];
for (const c of folderBoxes) {
  test(`in ${c.lang}, the box for a file in the data folder's place speaks ${c.lang} and reads from the ${c.side}`, async () => {
    const screen = await startDisplay(1280, 720);
    const root = tempAppData(`lang-${c.lang}`);
    const file = path.join(root, 'KelvoDashmere');
    fs.writeFileSync(file, 'not a folder');
    const host = startHost(screen, root, FIXTURE_BINARY, { AppData: root, LANG: 'C.UTF-8', LANGUAGE: c.lang });
    try {
      const box = await findWindowOfType(screen, true, 30000);
      await sleep(300);
      fs.mkdirSync(SHOTS, { recursive: true });
      await savePng(screen, box, path.join(SHOTS, `linux-${c.lang}-folder-in-the-way.png`));
      const layout = alignedSide(await grab(screen, box));
      const text = await readMessageBox(screen, box);
      assert.equal(host.proc.exitCode, null, 'the box waits for the player');
      await run('xdotool', ['key', 'Return'], { env: screen.env });
      assert.deepEqual(await host.wait(10000), { code: 1, signal: null }, `stderr: ${host.stderr()}`);

      assert.equal(text, c.text(file, file));
      assert.ok(layout.lines >= 5, `the text's lines are found: ${JSON.stringify(layout)}`);
      assert.equal(layout.side, c.side, JSON.stringify(layout));
      // Every line, the path's on its own too, ends on that side.
      assert.ok(Math.min(layout.lefts, layout.rights) <= 4, JSON.stringify(layout));
      // The log has the box's words too, as the player read them.
      assert.ok(host.stderr().includes(`told the player: ${c.text(file, file).split('\n')[0]}`), host.stderr());
    } finally {
      await host.kill();
      await screen.close();
      fs.rmSync(root, { recursive: true, force: true });
    }
  });
}

test('a second start in Hebrew says in Hebrew that the game is already running, from the right', async () => {
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('lang-twice');
  const started = [];
  try {
    // The first game in English, the second in Hebrew: each start speaks its own player's language.
    started.push(startHost(screen, appData, FIXTURE_BINARY));
    await findWindowOfType(screen, false);
    const second = startHost(screen, appData, FIXTURE_BINARY, { LANG: 'C.UTF-8', LANGUAGE: 'he' });
    started.push(second);
    const box = await findWindowOfType(screen, true, 30000);
    await sleep(300);
    fs.mkdirSync(SHOTS, { recursive: true });
    await savePng(screen, box, path.join(SHOTS, 'linux-he-already-running.png'));
    const layout = alignedSide(await grab(screen, box));
    const text = await readMessageBox(screen, box);
    await run('xdotool', ['key', 'Return'], { env: screen.env });
    assert.deepEqual(await second.wait(10000), { code: 1, signal: null }, `stderr: ${second.stderr()}`);
    assert.equal(text, 'המשחק Kelvo Dashmere כבר פועל.\n\nעברו לחלון שלו כדי להמשיך לשחק.');
    assert.equal(layout.side, 'right', JSON.stringify(layout));
    assert.equal(started[0].proc.exitCode, null, 'the first game still runs');
  } finally {
    for (const h of started) await h.kill();
    await screen.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
