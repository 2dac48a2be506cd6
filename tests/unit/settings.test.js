// The player's settings: how they are stored and repaired beside older records, key and
// button binding with swaps, the volume curve, the reduced-motion choice, and the
// accelerate assist feeding the race through the same flag a held key sets.
import '../fixtures/fake-canvas.js';
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import {
  repairSettings, defaultSettings, settingsOf, bind, volumeGain, stepVolume, reducedMotion, assisted,
  keyName, actionOfKey, DEFAULT_KEYS, DEFAULT_PAD, ACTIONS, DEFAULT_KEYS2, keysOf, coupleKeys, halfOfKey, strandedFirst,
} from '../../web/js/settings.js';
import { parseSave, saveText, freshSave, resetClick } from '../../web/js/save.js';
import { loadSave } from '../../web/js/store.js';
import { input, seatPlayers, drivingInput } from '../../web/js/input/seats.js';
import { keys as heldKeys } from '../../web/js/input/keyboard.js';
import { STEP } from '../../web/js/road.js';
import { keys, racingRace } from '../fixtures/race.js';

const OLD_TEXT = saveText(freshSave());

describe('settings in the save record', () => {
  test('a record without settings loads and writes back byte for byte, gaining nothing', () => {
    const sv = parseSave(OLD_TEXT);
    assert.equal('settings' in sv, false);
    assert.equal(saveText(sv), OLD_TEXT);
    // Defaults are read without being written into the record.
    assert.deepEqual(settingsOf(sv), defaultSettings());
    assert.equal('settings' in sv, false);
  });

  test('changed settings survive a round trip, after the keys an older game knows', () => {
    const sv = parseSave(OLD_TEXT);
    const s = settingsOf(sv, true);
    s.music = 70;
    s.autoAccel = true;
    s.keys = bind(s.keys, 'up', 0, 'KeyI').map;
    const text = saveText(sv);
    assert.ok(text.startsWith(OLD_TEXT.slice(0, -1) + ',"settings":'), text);
    const back = parseSave(text);
    assert.deepEqual(back.settings, s);
    assert.equal(saveText(back), text);
    // An older game keeps unknown keys, so what it writes still carries the settings.
    assert.deepEqual(JSON.parse(text).settings, s);
  });

  test('a progress reset keeps the settings', () => {
    const sv = parseSave(OLD_TEXT);
    settingsOf(sv, true).sfx = 30;
    sv.coins = 500;
    const done = resetClick(resetClick(false, sv).armed, sv);
    assert.equal(done.save.coins, 0);
    assert.equal(done.save.settings?.sfx, 30);
  });

  const D = defaultSettings();
  const cases = [
    ['null', null, D],
    ['a list', [1, 2], D],
    ['a string', 'loud', D],
    ['volumes off the scale and between steps', { music: 250, sfx: -3 }, { ...D, music: 100, sfx: 0 }],
    ['a volume between steps rounds to the nearest', { music: 66, sfx: 64 }, { ...D, music: 70, sfx: 60 }],
    ['volumes that are no numbers', { music: '50', sfx: NaN }, D],
    ['reduced motion and the assist of the wrong type', { reducedMotion: 'yes', autoAccel: 1 }, D],
    ['reduced motion chosen off', { reducedMotion: false }, { ...D, reducedMotion: false }],
    ['a key bound twice keeps its first place only', { keys: { ...DEFAULT_KEYS, down: ['ArrowUp', 'KeyS'] } },
      { ...D, keys: { ...D.keys, down: [null, 'KeyS'] } }],
    ['a protected or malformed key is dropped', { keys: { ...DEFAULT_KEYS, nitro: ['Escape', '<img>'] } },
      { ...D, keys: { ...D.keys, nitro: ['Space', 'ShiftLeft'] } }],
    ['pad buttons out of range are dropped', { pad: { ...DEFAULT_PAD, nitro: [99, 5], up: [-1, 0.5] } },
      { ...D, pad: { ...D.pad, nitro: [null, 5], up: [7, 0] } }],
    ['a missing action takes its defaults', { keys: { up: ['KeyI', null] } },
      { ...D, keys: { ...D.keys, up: ['KeyI', null] } }],
  ];
  for (const [name, stored, want] of cases) {
    test(`repair: ${name}`, () => {
      assert.deepEqual(repairSettings(stored), want);
      // Through the whole load as well: the rest of the record is untouched.
      const sv = parseSave(OLD_TEXT.slice(0, -1) + ',"settings":' + JSON.stringify(stored) + '}');
      assert.deepEqual(sv.settings, want);
      assert.equal(sv.coins, 0);
    });
  }

  test('a repaired map never leaves an action without a binding', () => {
    const free = repairSettings({ keys: { ...DEFAULT_KEYS, up: [null, null], down: ['KeyW', 'KeyS'] } });
    assert.deepEqual(free.keys.up, ['ArrowUp', null], 'the free default comes back');
    assert.equal(actionOfKey(free.keys, 'KeyW'), 'down', 'the stored choice wins over a default');
    const taken = repairSettings({ keys: { ...DEFAULT_KEYS, up: [null, null], down: ['KeyW', 'ArrowUp'] } });
    assert.deepEqual(taken.keys, DEFAULT_KEYS, 'with its defaults taken, the whole default map');
  });
});

describe('the second player\'s keys', () => {
  test('settings stored before there were any load and write back byte for byte, without them', () => {
    const text = OLD_TEXT.slice(0, -1) +
      ',"settings":{"music":70,"sfx":100,"keys":' + JSON.stringify(DEFAULT_KEYS) + ',"pad":' + JSON.stringify(DEFAULT_PAD) +
      ',"reducedMotion":null,"autoAccel":true}}';
    const sv = parseSave(text);
    assert.equal('keys2' in sv.settings, false);
    assert.equal(saveText(sv), text);
    assert.deepEqual(keysOf(sv.settings, 1), DEFAULT_KEYS2);
    assert.ok(Object.isFrozen(keysOf(sv.settings, 1)), 'the defaults read are shared, never changed');
  });

  test('once changed they are written after the other settings, and repaired as the first player\'s are', () => {
    const sv = parseSave(OLD_TEXT);
    const s = settingsOf(sv, true);
    s.keys2 = bind(keysOf(s, 1), 'nitro', 0, 'Enter').map;
    const text = saveText(sv);
    assert.ok(text.endsWith(',"autoAccel":false,"keys2":' + JSON.stringify(s.keys2) + '}}'), text);
    assert.deepEqual(parseSave(text).settings, s);
    const cases = [
      ['not a map', 'arrows', DEFAULT_KEYS2],
      ['a protected key dropped, a missing action its defaults', { up: ['Escape', 'Numpad8'] }, { ...DEFAULT_KEYS2, up: [null, 'Numpad8'] }],
      ['a key twice keeps its first place', { ...DEFAULT_KEYS2, down: ['ArrowUp', null] }, { ...DEFAULT_KEYS2, down: ['ArrowDown', null] }],
    ];
    for (const [name, stored, want] of cases) {
      assert.deepEqual(repairSettings({ keys2: stored }).keys2, want, name);
    }
  });

  test('in a two-player race the second player\'s keys are theirs alone', () => {
    const s = defaultSettings();
    assert.deepEqual(coupleKeys(s, 0), {
      up: [null, 'KeyW'], down: [null, 'KeyS'], left: [null, 'KeyA'], right: [null, 'KeyD'], nitro: ['Space', 'ShiftLeft'], pause: ['KeyP', null],
    });
    assert.deepEqual(coupleKeys(s, 1), DEFAULT_KEYS2);
    const halves = [['KeyW', 0], ['ShiftLeft', 0], ['Space', 0], ['KeyP', 0], ['ArrowUp', 1], ['ShiftRight', 1], ['ControlRight', 1],
      ['Delete', 1], ['KeyQ', null], ['Escape', null]];
    for (const [code, half] of halves) assert.equal(halfOfKey(s, code), half, code);
    assert.deepEqual(strandedFirst(s), []);
    // The second player taking W leaves the first with no key to accelerate in a two-player race.
    s.keys2 = bind(keysOf(s, 1), 'up', 1, 'KeyW').map;
    assert.deepEqual(strandedFirst(s), ['up']);
    assert.equal(halfOfKey(s, 'KeyW'), 1);
  });
});

describe('binding', () => {
  const K = defaultSettings().keys;
  test('a free key goes to the slot and nothing else changes', () => {
    const r = bind(K, 'up', 0, 'KeyI');
    assert.deepEqual(r.map.up, ['KeyI', 'KeyW']);
    assert.equal(r.swap, null);
    assert.equal(actionOfKey(r.map, 'ArrowUp'), null);
    assert.deepEqual(K.up, ['ArrowUp', 'KeyW'], 'the map given is left alone');
  });

  test('a key bound elsewhere swaps: the other action takes this slot\'s old key', () => {
    const r = bind(K, 'up', 0, 'KeyS');
    assert.deepEqual(r.map.up, ['KeyS', 'KeyW']);
    assert.deepEqual(r.map.down, ['ArrowDown', 'ArrowUp']);
    assert.deepEqual(r.swap, { action: 'down', slot: 1, code: 'ArrowUp' });
    // Every code that was bound is still bound somewhere.
    const all = (m) => ACTIONS.flatMap((a) => m[a]).filter((c) => c !== null).sort();
    assert.deepEqual(all(r.map), all(K));
  });

  test('moving a key within its own action swaps the two slots', () => {
    const r = bind(K, 'up', 0, 'KeyW');
    assert.deepEqual(r.map.up, ['KeyW', 'ArrowUp']);
  });

  test('a swap that would leave the other action nothing to press is refused', () => {
    const empty = { ...K, pause: ['KeyP', null], nitro: ['Space', null] };
    const refused = bind(empty, 'nitro', 1, 'KeyP');
    assert.match(refused.refused ?? '', /Pause needs a key/);
    assert.deepEqual(refused.map, empty);
  });

  test('pad buttons bind and swap the same way', () => {
    const r = bind(defaultSettings().pad, 'nitro', 0, 7);
    assert.deepEqual(r.map.nitro, [7, 5]);
    assert.deepEqual(r.map.up, [2, 0]);
  });

  test('key caps', () => {
    const cases = [['KeyW', 'W'], ['Digit7', '7'], ['ArrowLeft', '◀'], ['Space', 'SPACE'], ['Numpad4', 'NUM 4'], ['F2', 'F2'], [null, '—']];
    for (const [code, want] of cases) assert.equal(keyName(code), want, String(code));
  });
});

describe('volume', () => {
  test('full is the level the game always had, none is silence, and the curve rises evenly', () => {
    assert.equal(volumeGain(100), 1);
    assert.equal(volumeGain(0), 0);
    assert.ok(Math.abs(volumeGain(50) - 0.25) < 1e-12);
    let prev = -1;
    for (let v = 0; v <= 100; v += 10) {
      assert.ok(volumeGain(v) > prev, `${v} %`);
      prev = volumeGain(v);
    }
  });

  test('steps of 10, held in 0 to 100', () => {
    const cases = [[50, 1, 60], [50, -1, 40], [100, 1, 100], [0, -1, 0], [90, 1, 100]];
    for (const [v, d, want] of cases) assert.equal(stepVolume(v, d), want, `${v} ${d}`);
  });
});

describe('reduced motion', () => {
  const cases = [
    [null, false, false], [null, true, true], [true, false, true], [false, true, false],
  ];
  for (const [choice, system, want] of cases) {
    test(`player ${choice}, system ${system}: ${want ? 'calm' : 'full motion'}`, () => {
      assert.equal(reducedMotion({ ...defaultSettings(), reducedMotion: choice }, system), want);
    });
  }
});

describe('accelerate assist', () => {
  test('accelerates unless braking; a held accelerator still counts', () => {
    const cases = [
      [false, false, false, false], [true, false, false, true],
      [false, false, true, true], [false, true, true, false], [true, true, true, true],
    ];
    for (const [up, down, assist, want] of cases) assert.equal(assisted(up, down, assist), want, `${up} ${down} ${assist}`);
  });

  test('the shell\'s input with the assist drives a race exactly as a held accelerator does', async () => {
    const text = OLD_TEXT.slice(0, -1) + ',"settings":{"autoAccel":true}}';
    /** @type {any} */ (globalThis).goLoad = async () => text;
    try {
      await loadSave();
    } finally {
      delete (/** @type {any} */ (globalThis).goLoad);
    }
    assert.equal(input.up, true);
    assert.equal(input.down, false);
    const a = racingRace(0, 0);
    const b = racingRace(0, 0);
    const held = keys({ up: true });
    for (let i = 0; i < 240; i++) {
      a.update(STEP, input);
      b.update(STEP, held);
    }
    assert.ok(a.speed > 1000);
    assert.equal(a.speed, b.speed);
    assert.equal(a.pdist, b.pdist);
  });

  test('with two players the assist drives both, and each player\'s brake stops only their own car', async () => {
    const text = OLD_TEXT.slice(0, -1) + ',"settings":{"autoAccel":true}}';
    /** @type {any} */ (globalThis).goLoad = async () => text;
    try {
      await loadSave();
    } finally {
      delete (/** @type {any} */ (globalThis).goLoad);
    }
    seatPlayers([{ kind: 'keys', half: 0 }, { kind: 'keys', half: 1 }]);
    try {
      const ups = () => [drivingInput(0).up, drivingInput(1).up];
      assert.deepEqual(ups(), [true, true]);
      heldKeys.ArrowDown = true;
      assert.deepEqual(ups(), [true, false]);
      heldKeys.ArrowDown = false;
      heldKeys.KeyS = true;
      assert.deepEqual(ups(), [false, true]);
    } finally {
      heldKeys.KeyS = false;
      seatPlayers([]);
    }
  });
});
