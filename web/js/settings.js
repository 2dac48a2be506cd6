// The player's settings: volume levels, key and pad bindings (and the second player's keys, the
// keyboard's other half, for two players on one screen), reduced motion and the
// auto-accelerate assist. They live under one key of the save record, `settings`, which a
// record only gains once the player changes something: a player who never opens these
// settings keeps exactly the record, the picture and the sound of before. Every function
// here is pure (no document, no audio), so the shell and the tests share them.

import { isObj } from './util.js';
import { t } from './i18n.js';

/** The six things a player does in a race, in the order the controls screen lists them. */
export const ACTIONS = /** @type {const} */ (['up', 'down', 'left', 'right', 'nitro', 'pause']);
/** @typedef {typeof ACTIONS[number]} Action */
/** Two places for a key and two for a pad button per action. */
export const SLOTS = 2;

/** Each action's name on the Controls screen, in the language in use. */
export const ACTION_NAMES = /** @type {Record<Action, string>} */ (Object.defineProperties({}, Object.fromEntries(
  ['up', 'down', 'left', 'right', 'nitro', 'pause'].map((a) => [a, { get: () => t('action-' + a), enumerable: true }]),
)));

/**
 * Keys by physical code, so a binding means the same place on every keyboard layout.
 * Escape pauses (and goes back) whatever the bindings say, so it is not listed here.
 * @type {Readonly<Record<Action, (string | null)[]>>}
 */
export const DEFAULT_KEYS = Object.freeze({
  up: ['ArrowUp', 'KeyW'],
  down: ['ArrowDown', 'KeyS'],
  left: ['ArrowLeft', 'KeyA'],
  right: ['ArrowRight', 'KeyD'],
  nitro: ['Space', 'ShiftLeft'],
  pause: ['KeyP', null],
});

/**
 * The second player's keys when two play on one keyboard: the arrows and the right-hand
 * modifiers, with Delete to pause. In a two-player race these keys are the second player's
 * alone, and the first player drives with the rest of their own (W A S D and Left Shift by
 * default). A save records them only once changed.
 * @type {Readonly<Record<Action, (string | null)[]>>}
 */
export const DEFAULT_KEYS2 = Object.freeze({
  up: ['ArrowUp', null],
  down: ['ArrowDown', null],
  left: ['ArrowLeft', null],
  right: ['ArrowRight', null],
  nitro: ['ShiftRight', 'ControlRight'],
  pause: ['Delete', null],
});

/**
 * Pad buttons by index of the browser's standard layout. The left stick always steers and
 * A and B always take and leave the menus; these are what the buttons do in a race.
 * @type {Readonly<Record<Action, (number | null)[]>>}
 */
export const DEFAULT_PAD = Object.freeze({
  up: [7, 0], // RT, A
  down: [6, 1], // LT, B
  left: [14, null], // d-pad left
  right: [15, null], // d-pad right
  nitro: [2, 5], // X, RB
  pause: [9, null], // START
});

/** Keys that keep their own jobs: the way back, full screen, moving the focus. */
export const PROTECTED_KEYS = ['Escape', 'F11', 'Tab'];
/** Buttons of the standard pad layout. */
export const PAD_BUTTONS = 17;
/** A volume slider moves in steps of this many percent. */
export const VOLUME_STEP = 10;

/**
 * @typedef {object} Settings
 * @property {number} music music volume, 0 to 100 in steps of 10
 * @property {number} sfx effects volume, 0 to 100 in steps of 10
 * @property {Record<Action, (string | null)[]>} keys
 * @property {Record<Action, (number | null)[]>} pad
 * @property {boolean | null} reducedMotion null follows the system's wish
 * @property {boolean} autoAccel the car accelerates unless the player brakes
 * @property {Record<Action, (string | null)[]>} [keys2] the second player's keys, once changed
 * @property {string} [lang] the language the player picked (i18n.js's code), which wins over the system's
 */

/** @returns {Settings} */
export function defaultSettings() {
  return {
    music: 100,
    sfx: 100,
    keys: copyMap(DEFAULT_KEYS),
    pad: copyMap(DEFAULT_PAD),
    reducedMotion: null,
    autoAccel: false,
  };
}

/**
 * @template T
 * @param {Readonly<Record<Action, T[]>>} m
 * @returns {Record<Action, T[]>}
 */
function copyMap(m) {
  /** @type {Record<string, T[]>} */
  const out = {};
  for (const a of ACTIONS) out[a] = m[a].slice();
  return /** @type {Record<Action, T[]>} */ (out);
}

/** A volume level: a number, rounded to the nearest step and kept in 0 to 100. @param {unknown} v */
export function repairVolume(v) {
  if (typeof v !== 'number' || !Number.isFinite(v)) return 100;
  return Math.min(100, Math.max(0, Math.round(v / VOLUME_STEP) * VOLUME_STEP));
}

/** A key code we can bind: a plain physical code name, never a protected key. @param {unknown} c */
const bindableKey = (c) => typeof c === 'string' && /^[A-Za-z][A-Za-z0-9]{0,30}$/.test(c) && !PROTECTED_KEYS.includes(c);
/** @param {unknown} b */
const bindableButton = (b) => Number.isInteger(b) && /** @type {number} */ (b) >= 0 && /** @type {number} */ (b) < PAD_BUTTONS;

/**
 * A binding map made whole: every action gets its slots; an unusable entry, or one that
 * repeats an earlier binding, is emptied; an action left with nothing at all falls back to
 * its defaults where they are free (or the map to all its defaults), so no action can be
 * stranded by a damaged record.
 * @template T
 * @param {unknown} v
 * @param {Readonly<Record<Action, (T | null)[]>>} defaults
 * @param {(x: unknown) => boolean} ok
 * @returns {Record<Action, (T | null)[]>}
 */
function repairMap(v, defaults, ok) {
  if (!isObj(v)) return copyMap(defaults);
  const seen = new Set();
  /** @type {Record<string, (T | null)[]>} */
  const out = {};
  for (const a of ACTIONS) {
    const src = Array.isArray(v[a]) ? v[a] : defaults[a];
    const slots = [];
    for (let i = 0; i < SLOTS; i++) {
      const x = src[i];
      if (ok(x) && !seen.has(x)) {
        seen.add(x);
        slots.push(/** @type {T} */ (x));
      } else slots.push(null);
    }
    out[a] = slots;
  }
  for (const a of ACTIONS) {
    if (out[a].some((x) => x !== null)) continue;
    for (let i = 0; i < SLOTS; i++) {
      const d = defaults[a][i];
      if (d !== null && !seen.has(d)) {
        seen.add(d);
        out[a][i] = d;
      }
    }
    // The defaults are held elsewhere too: the whole default map is better than a dead control.
    if (out[a].every((x) => x === null)) return copyMap(defaults);
  }
  return /** @type {Record<Action, (T | null)[]>} */ (out);
}

/**
 * The stored settings made clean. Never throws. No settings stored means none to keep:
 * undefined, so the record is written back exactly as it was read.
 * @param {unknown} v
 * @returns {Settings | undefined}
 */
export function repairSettings(v) {
  if (v === undefined) return undefined;
  const src = isObj(v) ? v : {};
  const rm = src.reducedMotion;
  /** @type {Settings} */
  const out = {
    music: repairVolume(src.music),
    sfx: repairVolume(src.sfx),
    keys: repairMap(src.keys, DEFAULT_KEYS, bindableKey),
    pad: repairMap(src.pad, DEFAULT_PAD, bindableButton),
    reducedMotion: typeof rm === 'boolean' ? rm : null,
    autoAccel: src.autoAccel === true,
  };
  // Only a record that has the second player's keys keeps them: one without is written back as it was.
  if (src.keys2 !== undefined) out.keys2 = repairMap(src.keys2, DEFAULT_KEYS2, bindableKey);
  // Likewise the language: kept only once picked, and only as a short language tag.
  if (typeof src.lang === 'string' && /^[a-z]{2,3}(-[A-Z]{2})?$/.test(src.lang)) out.lang = src.lang;
  return out;
}

/**
 * The defaults as read by a record without settings: one shared record, frozen all through, so
 * the driving input (read several times a step) makes nothing new and nobody changes it.
 */
const READ_DEFAULTS = defaultSettings();
/** The second player's keys as read by settings without any. */
const READ_KEYS2 = copyMap(DEFAULT_KEYS2);
for (const map of [READ_DEFAULTS.keys, READ_DEFAULTS.pad, READ_KEYS2]) {
  for (const list of Object.values(map)) Object.freeze(list);
  Object.freeze(map);
}
Object.freeze(READ_DEFAULTS);

/**
 * The settings of a save record, defaults when it has none. The result is the record's own
 * object when it has one, so change settings through `settingsOf` with make = true; without
 * make, a record with none gets the shared, frozen defaults.
 * @param {{settings?: Settings}} sv
 * @param {boolean} [make] give the record a settings object of its own when it has none
 * @returns {Settings}
 */
export function settingsOf(sv, make = false) {
  if (sv.settings) return sv.settings;
  if (!make) return READ_DEFAULTS;
  sv.settings = defaultSettings();
  return sv.settings;
}

/**
 * One half of the keyboard's keys as bound: 0 the first player's own keys, 1 the second
 * player's (their defaults while unchanged, shared and frozen).
 * @param {Settings} s @param {0 | 1} half
 * @returns {Record<Action, (string | null)[]>}
 */
export const keysOf = (s, half) => (half === 0 ? s.keys : s.keys2 ?? READ_KEYS2);

/**
 * The keys each half of the keyboard drives with in a two-player race: the second player's
 * keys are theirs alone, so the first player's map loses every key the second player has.
 * @param {Settings} s @param {0 | 1} half
 * @returns {Record<Action, (string | null)[]>}
 */
export function coupleKeys(s, half) {
  const second = keysOf(s, 1);
  if (half === 1) return second;
  /** @type {Record<string, (string | null)[]>} */
  const out = {};
  for (const a of ACTIONS) out[a] = s.keys[a].map((c) => (c !== null && actionOfKey(second, c) === null ? c : null));
  return /** @type {Record<Action, (string | null)[]>} */ (out);
}

/**
 * The driving actions the first player has no key for in a two-player race, every key of theirs
 * being the second player's (pause needs none: Escape always pauses).
 * @param {Settings} s
 * @returns {Action[]}
 */
export function strandedFirst(s) {
  const first = coupleKeys(s, 0);
  return ACTIONS.filter((a) => a !== 'pause' && first[a].every((c) => c === null));
}

/**
 * Which half of the keyboard a key belongs to in a two-player race: 1 for a key of the second
 * player's, 0 for one of the first player's other keys, null for any other key.
 * @param {Settings} s @param {string} code
 * @returns {0 | 1 | null}
 */
export function halfOfKey(s, code) {
  if (actionOfKey(keysOf(s, 1), code) !== null) return 1;
  return actionOfKey(s.keys, code) !== null ? 0 : null;
}

/**
 * Whether the picture should keep still: the player's own choice, else the system's wish.
 * @param {Settings} s @param {boolean} systemWish
 */
export const reducedMotion = (s, systemWish) => (s.reducedMotion === null ? systemWish : s.reducedMotion);

/**
 * The gain factor of a volume level. Loudness is heard roughly as the square of the
 * amplitude's fraction, so halfway on the slider sounds about half as loud; 100 % is the
 * full level the game always had and 0 % is silence.
 * @param {number} level 0 to 100
 */
export function volumeGain(level) {
  const f = Math.min(100, Math.max(0, level)) / 100;
  return f * f;
}

/** One volume step up (+1) or down (-1), kept in 0 to 100. @param {number} level @param {number} dir */
export const stepVolume = (level, dir) => Math.min(100, Math.max(0, level + Math.sign(dir) * VOLUME_STEP));

/**
 * @template T
 * @typedef {object} BindResult
 * @property {Record<Action, (T | null)[]>} map the new bindings
 * @property {{action: Action, slot: number, code: T | null} | null} swap the binding that had
 *   to give the code up, and what it holds now; null when the code was free
 * @property {string} [refused] why nothing changed
 */

/**
 * Binds `code` to `action`'s slot. A code already bound elsewhere is swapped, never lost:
 * the other place takes this slot's old code. A swap that would leave the other action with
 * nothing to press is refused instead.
 * @template T
 * @param {Record<Action, (T | null)[]>} map
 * @param {Action} action @param {number} slot
 * @param {T} code
 * @returns {BindResult<T>}
 */
export function bind(map, action, slot, code) {
  const next = copyMap(map);
  const old = next[action][slot];
  if (old === code) return { map: next, swap: null };
  /** @type {{action: Action, slot: number} | null} */
  let holder = null;
  for (const a of ACTIONS) {
    const i = next[a].indexOf(code);
    if (i >= 0) holder = { action: a, slot: i };
  }
  next[action][slot] = code;
  if (!holder) return { map: next, swap: null };
  next[holder.action][holder.slot] = old;
  if (holder.action !== action && next[holder.action].every((x) => x === null)) {
    return { map: copyMap(map), swap: null, refused: t(typeof code === 'string' ? 'controls-needs-own-key' : 'controls-needs-own-button', { action: ACTION_NAMES[holder.action] }) };
  }
  return { map: next, swap: { action: holder.action, slot: holder.slot, code: old } };
}

/** @param {Record<Action, (string | null)[]>} keys @param {string} code @returns {Action | null} */
export function actionOfKey(keys, code) {
  for (const a of ACTIONS) if (keys[a].includes(code)) return a;
  return null;
}

/**
 * The accelerator with the assist applied: with it the car accelerates unless the player
 * brakes, through the same flag a held accelerator sets, so the physics are the same.
 * @param {boolean} up @param {boolean} down @param {boolean} assist
 */
export const assisted = (up, down, assist) => up || (assist && !down);

const KEY_NAMES = /** @type {Record<string, string>} */ ({
  ArrowUp: '▲', ArrowDown: '▼', ArrowLeft: '◀', ArrowRight: '▶', Escape: 'ESC',
  ShiftLeft: 'L-SHIFT', ShiftRight: 'R-SHIFT', ControlLeft: 'L-CTRL', ControlRight: 'R-CTRL',
  AltLeft: 'L-ALT', AltRight: 'R-ALT',
  Backquote: '`', Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\',
  Semicolon: ';', Quote: "'", Comma: ',', Period: '.', Slash: '/',
});
/** The key caps that say a word, in the language in use. */
const KEY_WORDS = /** @type {Record<string, string>} */ ({ Space: 'key-space', Enter: 'key-enter', Backspace: 'key-backspace', CapsLock: 'key-caps' });

/** How a key code is written on a key cap: KeyW is W, Digit1 is 1. @param {string | null} code */
export function keyName(code) {
  if (code === null) return '—';
  if (KEY_NAMES[code]) return KEY_NAMES[code];
  if (KEY_WORDS[code]) return t(KEY_WORDS[code]);
  if (code === 'NumpadEnter') return 'NUM ' + t('key-enter');
  const m = /^(?:Key|Digit)(.)$/.exec(code);
  if (m) return m[1];
  if (code.startsWith('Numpad')) return 'NUM ' + code.slice(6).toUpperCase();
  return code.toUpperCase();
}

/** How a key code is spoken: the arrows by name. @param {string | null} code */
export function keySpoken(code) {
  if (code === null) return t('key-none');
  const m = /^Arrow(Up|Down|Left|Right)$/.exec(code);
  if (m) return t('key-arrow-' + m[1].toLowerCase());
  return keyName(code);
}

const BUTTON_NAMES = ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', 'BACK', 'START', 'L3', 'R3', '✚▲', '✚▼', '✚◀', '✚▶', 'HOME'];
/** How each button is read aloud: its letters, or the message that names it. */
const BUTTON_SPOKEN = ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', '#button-back', '#button-start', '#button-left-stick', '#button-right-stick',
  '#button-dpad-up', '#button-dpad-down', '#button-dpad-left', '#button-dpad-right', '#button-home'];

/** @param {number | null} b */
export const buttonName = (b) => (b === null ? '—' : BUTTON_NAMES[b] ?? 'B' + b);
/** @param {number | null} b */
export function buttonSpoken(b) {
  if (b === null) return t('key-none');
  const said = BUTTON_SPOKEN[b];
  if (said === undefined) return t('button-other', { n: b });
  return said.startsWith('#') ? t(said.slice(1)) : said;
}
