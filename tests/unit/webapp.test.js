// The web app's pure pieces: checking a progress file before it may replace the save, what
// counts as progress worth keeping, asking for persistent storage, and the offline worker's
// list of files and release against the web root and the project's version.
import '../fixtures/fake-canvas.js';
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

import {
  checkImport, hasProgress, exportName, describeSave, savedOnWeb, MAX_IMPORT_BYTES,
} from '../../web/js/store.js';
import { freshSave, saveText, mergeSave, repairSave, starTotal } from '../../web/js/save.js';
import { LANGUAGES, catalogPath } from '../../web/js/i18n.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const repair = (stored) => repairSave(mergeSave(stored));

/** A record with some progress in it, as a player would export it. */
function playedSave() {
  const sv = freshSave();
  sv.coins = 1234;
  sv.owned = [true, false, true, false];
  sv.car = 2;
  sv.prog.medium = { stars: [3, 2, 1, 0, 0, 0], best: [95.5, 120.25, 130, 0, 0, 0], unlocked: 4 };
  return sv;
}

describe('checking a progress file', () => {
  test('an exported save comes back exactly, unknown keys of newer versions included', () => {
    const sv = /** @type {any} */ (playedSave());
    sv.laterKey = { medium: [{ t: 1 }] };
    const text = saveText(sv);
    const check = checkImport(text, repair);
    assert.equal(check.message, undefined);
    assert.equal(saveText(check.save), text);
  });

  test('damaged values are repaired as a loaded save is, the rest kept', () => {
    const rec = JSON.parse(saveText(playedSave()));
    rec.coins = -50;
    rec.diff = 9;
    rec.prog.medium.stars = [3, 7, 'x'];
    rec.car = 3; // never bought
    const { save, message } = checkImport(JSON.stringify(rec), repair);
    assert.equal(message, undefined);
    assert.equal(save.coins, 0);
    assert.equal(save.diff, 2);
    assert.deepEqual(save.prog.medium.stars, [3, 3, 0, 0, 0, 0]);
    assert.deepEqual(save.prog.medium.best, [95.5, 120.25, 130, 0, 0, 0]);
    assert.equal(save.car, 2, 'the nearest owned car');
  });

  test('the older single-progress form is taken, as Medium progress', () => {
    const { save } = checkImport('{"coins":40,"stars":[2,1,0,0,0,0],"unlocked":3}', repair);
    assert.deepEqual(save.prog.medium.stars, [2, 1, 0, 0, 0, 0]);
    assert.equal(save.prog.medium.unlocked, 3);
    assert.equal(save.coins, 40);
  });

  test('an import puts the file\'s progress in play and keeps this device\'s sound switches and settings', () => {
    const device = /** @type {any} */ (freshSave());
    device.sfx = false;
    device.settings = { sfx: 60, music: 70, autoAccel: true };
    device.coins = 3;
    const file = /** @type {any} */ (playedSave());
    file.music = false;
    file.settings = { sfx: 100, music: 100, autoAccel: false, keys: { up: ['KeyI', null] } };
    file.ghosts = { 0: { track: 0 } };
    file.champ = { diff: 1 };
    const { save } = checkImport(saveText(file), (stored) => /** @type {any} */ (stored), device);
    assert.equal(save.coins, 1234);
    assert.deepEqual(save.owned, [true, false, true, false]);
    assert.deepEqual(save.prog.medium.best, [95.5, 120.25, 130, 0, 0, 0]);
    assert.deepEqual(save.ghosts, file.ghosts, 'best laps are progress');
    assert.deepEqual(save.champ, file.champ, 'so is a championship in progress');
    assert.deepEqual([save.sfx, save.music, save.settings], [false, true, device.settings]);
    const none = checkImport(saveText(file), (stored) => /** @type {any} */ (stored), freshSave()).save;
    assert.equal('settings' in none, false, 'a device without settings of its own keeps the defaults');
  });

  test('an import keeps a small unknown key, drops a big one, and never leads to a save past the cap', () => {
    const file = /** @type {any} */ (playedSave());
    file.laterKey = { keep: 'unknown keys travel too' };
    file.junk = 'x'.repeat(4 * 1000 * 1000);
    const text = saveText(file);
    assert.ok(text.length > 4e6 && text.length < MAX_IMPORT_BYTES);
    const { save, message } = checkImport(text, repair, freshSave());
    assert.equal(message, undefined);
    assert.equal('junk' in save, false);
    assert.deepEqual(save.laterKey, file.laterKey);
    assert.ok(saveText(save).length < 2000, 'the save stays small');
    // Known keys too big for a save are refused whole rather than half kept.
    const huge = /** @type {any} */ (playedSave());
    huge.prog.medium.notes = 'y'.repeat(900 * 1024);
    const refused = checkImport(saveText(huge), repair, freshSave());
    assert.equal(refused.save, undefined);
    assert.match(refused.message, /cannot be imported/);
  });

  // The host stores UTF-8 and reads back at most 1 MiB of it, with a strict JSON reader: the
  // caps count bytes, not UTF-16 units, and no save may carry half of a surrogate pair.
  test('an import is measured in UTF-8 bytes and refused when it holds half of a character', () => {
    const wide = /** @type {any} */ (playedSave());
    for (let k = 0; k < 12; k++) wide['later' + k] = '\u6f22'.repeat(60000); // 180,000 bytes each
    const kept = checkImport(saveText(wide), repair, freshSave());
    assert.equal(kept.message, undefined);
    assert.deepEqual(Object.keys(kept.save).filter((k) => k.startsWith('later')), [], 'each unknown key is past 64 KiB');
    assert.ok(saveText(kept.save).length < 2000);

    const broken = 'That file holds broken text (half of a character), so it cannot be imported.';
    const cases = [
      ['a known key past the cap in bytes', (sv) => { sv.prog.medium.notes = '\u6f22'.repeat(300000); }, 'That file holds more than a progress file can, so it cannot be imported.'],
      ['a lone high half in an unknown key', (sv) => { sv.word = '\ud800'; }, broken],
      ['a lone low half in a known key', (sv) => { sv.prog.easy.notes = 'x\udc00'; }, broken],
      ['a lone half as a key', (sv) => { sv.laterKey = { ['\udbff']: 1 }; }, broken],
      ['a whole pair is a character', (sv) => { sv.word = 'car \ud83d\ude97'; }, undefined],
      ['an escaped backslash before "ud800" is plain text', (sv) => { sv.word = '\\ud800'; }, undefined],
    ];
    for (const [what, change, message] of cases) {
      const file = /** @type {any} */ (playedSave());
      change(file);
      const check = checkImport(saveText(file), repair, freshSave());
      assert.equal(check.message, message, what);
      assert.equal(check.save === undefined, message !== undefined, what);
    }
  });

  test('what is not a save of this game is refused with a message for the player', () => {
    const notOurs = 'That file is not a Kelvo Dashmere progress file.';
    const cases = [
      ['', 'That file is empty.'],
      ['  \n', 'That file is empty.'],
      [undefined, 'That file is empty.'],
      ['{"coins": 10, "prog": {', notOurs], // cut off
      ['\u0089PNG\r\n\u001a\n', notOurs], // a picture
      ['[1, 2, 3]', notOurs],
      ['42', notOurs],
      ['null', notOurs],
      ['{"name": "another game", "level": 7}', notOurs],
      ['{"coins": 500}', notOurs], // no progress at all
      ['{"prog": 3, "coins": 5}', notOurs],
      ['{"prog": [1, 2]}', notOurs],
      [' '.repeat(MAX_IMPORT_BYTES) + '{"prog": {}}', 'That file is far too big to be a progress file.'],
    ];
    for (const [text, message] of cases) {
      const check = checkImport(text, repair);
      assert.equal(check.message, message, JSON.stringify(text)?.slice(0, 60));
      assert.equal(check.save, undefined);
    }
  });

  test('the confirmation names what the file holds', () => {
    assert.equal(describeSave(playedSave(), starTotal), '6 stars, 1234 coins, 2 cars');
    const one = freshSave();
    one.coins = 1;
    one.prog.easy.stars[0] = 1;
    assert.equal(describeSave(one, starTotal), '1 star, 1 coin, 1 car');
    one.ghosts = { 0: {}, 3: {} };
    assert.equal(describeSave(one, starTotal), '1 star, 1 coin, 1 car, best laps on 2 tracks', 'the best laps it would replace');
  });
});

describe('progress worth keeping', () => {
  test('coins, a star, a bought car or an unlocked track count; a fresh record does not', () => {
    const cases = [
      ['fresh', () => {}, false],
      ['sound switched off', (sv) => { sv.sfx = false; sv.music = false; }, false],
      ['another difficulty picked', (sv) => { sv.diff = 2; }, false],
      ['coins', (sv) => { sv.coins = 5; }, true],
      ['a star on Hard', (sv) => { sv.prog.hard.stars[5] = 1; }, true],
      ['a bought car', (sv) => { sv.owned[3] = true; }, true],
      ['a track unlocked on Easy', (sv) => { sv.prog.easy.unlocked = 2; }, true],
    ];
    for (const [name, change, expected] of cases) {
      const sv = freshSave();
      change(sv);
      assert.equal(hasProgress(sv), expected, name);
    }
  });

  test('persistent storage is asked for once, only with progress, never in the desktop window', async () => {
    const calls = [];
    const web = (persisted) => ({
      navigator: {
        storage: {
          persisted: async () => { calls.push('persisted'); return persisted; },
          persist: async () => { calls.push('persist'); return true; },
        },
      },
    });
    const settle = () => new Promise((r) => setTimeout(r, 0));
    const played = playedSave();

    savedOnWeb(played, { ...web(false), goLoad: () => '', goSave: () => true });
    savedOnWeb(freshSave(), web(false));
    await settle();
    assert.deepEqual(calls, [], 'nothing asked in the host or without progress');

    savedOnWeb(played, web(false));
    await settle();
    assert.deepEqual(calls, ['persisted', 'persist']);
    savedOnWeb(played, web(false));
    await settle();
    assert.deepEqual(calls, ['persisted', 'persist'], 'asked once per visit');
  });
});

test('the progress file is named by the day, with padded month and day', () => {
  assert.equal(exportName(new Date(2026, 2, 1, 23, 59)), 'kelvo-dashmere-progress-2026-03-01.json');
  assert.equal(exportName(new Date(2027, 11, 31)), 'kelvo-dashmere-progress-2027-12-31.json');
});

describe('the offline worker', () => {
  /** The worker's release and file list, read by running it against a stand-in scope. */
  function workerTables() {
    const code = fs.readFileSync(path.join(ROOT, 'web', 'sw.js'), 'utf8');
    const context = vm.createContext({ self: { addEventListener() {} } });
    return vm.runInContext(code + '\n({ RELEASE, FILES, AT_INSTALL });', context);
  }

  /** Every file below dir, as paths relative to it with forward slashes. */
  function filesBelow(dir, rel = '') {
    const out = [];
    for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
      const p = rel ? rel + '/' + e.name : e.name;
      if (e.isDirectory()) out.push(...filesBelow(dir, p));
      else out.push(p);
    }
    return out;
  }

  test('caches every file of the web root (the worker itself excepted), and nothing else', () => {
    const { FILES } = workerTables();
    const cached = Array.from(FILES, (f) => (f === './' ? 'index.html' : f)).sort();
    const root = filesBelow(path.join(ROOT, 'web')).filter((f) => f !== 'sw.js').sort();
    assert.ok(root.includes('icons/icon-192.png') && root.includes('fonts/lilita.woff2'),
      'the generated files are in place (scripts/setup.sh)');
    assert.deepEqual(cached, root);
    assert.equal(new Set(FILES).size, FILES.length, 'no file twice');
  });

  test('stores every file at install but the catalogs of languages other than English, which wait to be used', () => {
    const { FILES, AT_INSTALL } = workerTables();
    const later = Array.from(FILES.filter((f) => !AT_INSTALL.includes(f))).sort();
    const others = LANGUAGES.filter((l) => l.code !== 'en').map((l) => catalogPath(l.code)).sort();
    assert.deepEqual(later, others);
    assert.ok(AT_INSTALL.includes(catalogPath('en')), 'English, every catalog\'s fallback, is there offline from the first visit');
    assert.ok(AT_INSTALL.every((f) => FILES.includes(f)));
  });

  test('its release is the project\'s version, so a new version replaces the cache', () => {
    const { RELEASE } = workerTables();
    const pkg = JSON.parse(fs.readFileSync(path.join(ROOT, 'package.json'), 'utf8'));
    const cmake = fs.readFileSync(path.join(ROOT, 'host', 'CMakeLists.txt'), 'utf8');
    assert.equal(RELEASE, pkg.version);
    assert.equal(RELEASE, /project\(\w+ VERSION ([\d.]+)/.exec(cmake)?.[1]);
  });
});
