// The settings screens: the Options rows that show the player's settings, the Controls
// screen where keys and pad buttons are bound, the key caps of How to Play and the start
// screen's hint, and the names the screens give assistive technology. The shell calls
// these; nothing here runs at import time.

import {
  ACTIONS, ACTION_NAMES, SLOTS, PROTECTED_KEYS, bind, keyName, keySpoken, buttonName, buttonSpoken, defaultSettings,
} from './settings.js';
import { U } from './engine.js';

/** @typedef {import('./settings.js').Settings} Settings */
/** @typedef {import('./settings.js').Action} Action */

/**
 * What the shell lends the screens.
 * @typedef {object} SettingsHooks
 * @property {(make?: boolean) => Settings} prefs the player's settings; make gives the record its own
 * @property {() => void} changed the settings changed: apply them and write the save
 * @property {() => string} current the screen on top
 * @property {() => boolean} touch whether the game is played on a touch screen
 * @property {(fn: ((button: number) => void) | null) => void} padCapture the next pad button pressed goes to fn
 * @property {() => void} click the click sound
 * @property {() => void} nope the soft sound of something that cannot happen
 */

/** @type {SettingsHooks} */
let hooks = null;
/** The slot waiting for a key or button, if any. @type {{kind: 'keys' | 'pad', action: Action, slot: number} | null} */
let waiting = null;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let padTimer;
/** A pad slot stops waiting by itself after this long: a pad has no Escape. */
const PAD_WAIT_MS = 6000;

/** @param {string} id @returns {HTMLElement} */
const $ = (id) => document.getElementById(id);

/** @param {string} id @param {boolean} on */
function setSwitch(id, on) {
  const el = $(id);
  el.classList.toggle('on', on);
  el.setAttribute('aria-checked', String(on));
}

/** @param {string} id @param {number} level */
function setSlider(id, level) {
  const el = /** @type {HTMLInputElement} */ ($(id));
  el.value = String(level);
  el.setAttribute('aria-valuetext', level + ' %');
  el.style.setProperty('--fill', level + '%');
}

/**
 * The Options rows as the settings are now.
 * @param {{sfx: boolean, music: boolean}} sv the record's two sound switches
 * @param {boolean} calm whether reduced motion is in force
 */
export function syncOptions(sv, calm) {
  const s = hooks.prefs();
  setSwitch('t-sfx', sv.sfx);
  setSwitch('t-music', sv.music);
  setSwitch('t-motion', calm);
  setSwitch('t-assist', s.autoAccel);
  setSlider('v-sfx', s.sfx);
  setSlider('v-music', s.music);
}

// ---- the Controls screen ----------------------------------------------------------------

/** @param {'keys' | 'pad'} kind @param {string | number | null} code */
const capOf = (kind, code) => (kind === 'keys' ? keyName(/** @type {string | null} */ (code)) : buttonName(/** @type {number | null} */ (code)));
/** @param {'keys' | 'pad'} kind @param {string | number | null} code */
const spokenOf = (kind, code) => (kind === 'keys' ? keySpoken(/** @type {string | null} */ (code)) : buttonSpoken(/** @type {number | null} */ (code)));

/** Builds the rows of the Controls screen from the settings. */
export function buildBinds() {
  const s = hooks.prefs();
  const root = $('binds');
  root.replaceChildren();
  const head = document.createElement('div');
  head.className = 'bind-row head';
  for (const t of ['Action', 'Keyboard', '', 'Gamepad', '']) {
    const c = document.createElement('span');
    c.textContent = t;
    head.append(c);
  }
  root.append(head);
  for (const a of ACTIONS) {
    const row = document.createElement('div');
    row.className = 'bind-row';
    const name = document.createElement('span');
    name.className = 'bind-name';
    name.textContent = ACTION_NAMES[a];
    if (a === 'pause') name.textContent += ' (and ESC)';
    row.append(name);
    for (const kind of /** @type {const} */ (['keys', 'pad'])) {
      for (let i = 0; i < SLOTS; i++) {
        const code = s[kind][a][i];
        const b = document.createElement('button');
        b.className = 'bind' + (code === null ? ' empty' : '');
        b.dataset.kind = kind;
        b.dataset.action = a;
        b.dataset.slot = String(i);
        const isWaiting = waiting && waiting.kind === kind && waiting.action === a && waiting.slot === i;
        b.textContent = isWaiting ? (kind === 'keys' ? 'Press a key…' : 'Press a button…') : capOf(kind, code);
        if (isWaiting) b.classList.add('waiting');
        b.setAttribute('aria-label', `${ACTION_NAMES[a]}, ${kind === 'keys' ? 'key' : 'pad button'} ${i + 1}: ${isWaiting ? 'waiting' : spokenOf(kind, code)}`);
        b.addEventListener('click', () => startWaiting(kind, a, i));
        row.append(b);
      }
    }
    root.append(row);
  }
}

/** @param {string} text */
function note(text) {
  $('bind-note').textContent = text;
}

/** @param {'keys' | 'pad'} kind @param {Action} action @param {number} slot */
function startWaiting(kind, action, slot) {
  hooks.click();
  waiting = { kind, action, slot };
  note(`${ACTION_NAMES[action]}: press the new ${kind === 'keys' ? 'key' : 'pad button'}. Escape cancels.`);
  buildBinds();
  focusSlot(kind, action, slot);
  clearTimeout(padTimer);
  if (kind === 'pad') {
    hooks.padCapture((button) => finish(button));
    padTimer = setTimeout(() => cancel('Nothing was pressed; nothing changed.'), PAD_WAIT_MS);
  } else {
    hooks.padCapture(null);
  }
}

/** @param {'keys' | 'pad'} kind @param {Action} action @param {number} slot */
function focusSlot(kind, action, slot) {
  const el = /** @type {HTMLElement | null} */ (
    document.querySelector(`#binds .bind[data-kind="${kind}"][data-action="${action}"][data-slot="${slot}"]`));
  el?.focus({ preventScroll: true });
}

/** Stops waiting without a change. @param {string} why */
export function cancel(why) {
  if (!waiting) return;
  const w = waiting;
  waiting = null;
  clearTimeout(padTimer);
  hooks.padCapture(null);
  note(why);
  buildBinds();
  focusSlot(w.kind, w.action, w.slot);
}

/** The waiting slot takes a key code or a pad button. @param {string | number} code */
function finish(code) {
  if (!waiting) return;
  const w = waiting;
  waiting = null;
  clearTimeout(padTimer);
  hooks.padCapture(null);
  const s = hooks.prefs(true);
  const map = /** @type {Record<Action, any[]>} */ (s[w.kind]);
  const r = bind(map, w.action, w.slot, code);
  if (r.refused) {
    hooks.nope();
    note(r.refused + '; nothing changed.');
  } else {
    /** @type {any} */ (s)[w.kind] = r.map;
    const cap = capOf(w.kind, code);
    let text = `${ACTION_NAMES[w.action]}: ${cap}.`;
    if (r.swap) {
      text += ` ${cap} was ${ACTION_NAMES[r.swap.action]}'s, which now takes ${capOf(w.kind, r.swap.code)}.`;
    }
    note(text);
    hooks.click();
    hooks.changed();
  }
  buildBinds();
  focusSlot(w.kind, w.action, w.slot);
}

/** Every binding back to the defaults. */
function resetBinds() {
  const s = hooks.prefs(true);
  const d = defaultSettings();
  s.keys = d.keys;
  s.pad = d.pad;
  cancel('');
  note('Keys and buttons are back to the defaults.');
  hooks.click();
  hooks.changed();
  buildBinds();
}

/**
 * Keys while a slot waits, seen before every other handler: Escape cancels; F11 and
 * Alt+Enter keep toggling full screen and Tab keeps moving the focus; any other key binds.
 * @param {KeyboardEvent} e
 */
function onCaptureKey(e) {
  if (!waiting || hooks.current() !== 'controls') return;
  if (e.code === 'F11' || (e.code === 'Enter' && e.altKey)) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  if (e.repeat) return;
  if (e.code === 'Escape') {
    cancel('Cancelled; nothing changed.');
    return;
  }
  if (waiting.kind !== 'keys') return;
  if (PROTECTED_KEYS.includes(e.code) || /^(Meta|OS)/.test(e.code) || e.code === '') {
    hooks.nope();
    note(`${keyName(e.code || 'that key')} keeps its own job; pick another key.`);
    return;
  }
  finish(e.code);
}

// ---- the player's keys where the game shows keys ---------------------------------------

/** @param {(string | null)[]} codes */
const caps = (codes) => codes.map((c) => {
  const k = document.createElement('span');
  k.className = keyName(c).length > 3 ? 'key wide' : 'key';
  k.textContent = keyName(c);
  return k;
});

/**
 * How to Play's key caps and the start screen's hint, from the player's bindings. Without
 * settings of the player's own both stay as the page wrote them.
 * @param {Settings | undefined} own
 */
export function showKeys(own) {
  const hint = $('start-hint');
  if (hooks.touch()) hint.textContent = 'Tap the buttons on the screen to drive · NITRO for a boost';
  else if (own) {
    const k = own.keys;
    hint.textContent = `${[k.up[0], k.down[0], k.left[0], k.right[0]].map(keyName).join(' ')} to drive · ${keyName(k.nitro[0])} for nitro`;
  }
  if (!own) return;
  for (const el of document.querySelectorAll('.howto [data-keys]')) {
    const acts = /** @type {Action[]} */ ((/** @type {HTMLElement} */ (el)).dataset.keys.split(' '));
    /** @type {Node[]} */
    const out = [];
    for (let i = 0; i < SLOTS; i++) {
      const codes = acts.map((a) => own.keys[a][i]);
      if (codes.every((c) => c === null)) continue;
      if (out.length) {
        const or = document.createElement('span');
        or.textContent = 'or';
        out.push(or);
      }
      out.push(...caps(codes.filter((c) => c !== null)));
    }
    el.replaceChildren(...out);
  }
}

/** The nitro hint of the head-up display: the player's key, or a tap on a touch screen. @param {Settings} s */
export const nitroHint = (s) => (hooks.touch() ? 'NITRO · TAP' : 'NITRO · ' + keyName(s.keys.nitro[0] ?? s.keys.nitro[1]));

// ---- names for assistive technology ------------------------------------------------------

const SCREEN_NAMES = /** @type {Record<string, string>} */ ({
  's-splash': 'Kelvo Dashmere', 's-menu': 'Main menu',
});

/** Each screen is a dialog named by its ribbon, the head-up display excepted. */
function nameScreens() {
  for (const el of document.querySelectorAll('.screen')) {
    if (el.id === 's-hud') continue;
    el.setAttribute('role', 'dialog');
    const ribbon = el.querySelector('.ribbon');
    if (ribbon) {
      ribbon.id ||= el.id + '-title';
      el.setAttribute('aria-labelledby', ribbon.id);
    } else {
      el.setAttribute('aria-label', SCREEN_NAMES[el.id] ?? el.id.slice(2));
    }
  }
  $('g-prev').setAttribute('aria-label', 'Previous car');
  $('g-next').setAttribute('aria-label', 'Next car');
  for (const [id, label] of [['st-speed', 'Top speed'], ['st-accel', 'Acceleration'], ['st-hand', 'Handling']]) {
    const bar = /** @type {HTMLElement} */ ($(id).parentElement);
    bar.setAttribute('role', 'meter');
    bar.setAttribute('aria-label', label);
    bar.setAttribute('aria-valuemin', '0');
    bar.setAttribute('aria-valuemax', '100');
  }
}

/**
 * Wires the settings screens. Called once by the shell when the page starts.
 * @param {SettingsHooks} h
 */
export function initSettingsScreens(h) {
  hooks = h;
  window.addEventListener('keydown', onCaptureKey, true);
  $('b-binds-reset').addEventListener('click', resetBinds);
  nameScreens();
}

/** Leaving the Controls screen stops any wait. */
export function leftControls() {
  if (waiting) cancel('');
}

// ---- the polite announcer ----------------------------------------------------------------

/** Says a short text through the page's polite live region. @param {string} text */
export function announce(text) {
  const el = $('announce');
  // A repeat of the same words is still a new announcement.
  el.textContent = el.textContent === text ? text + '\u00a0' : text;
}

/**
 * Announces the place each time the player starts a new lap of a race they drive (the race's
 * lap hook).
 * @param {{lastLap: number, laps: number, rank: number}} r
 */
export function announceLap(r) {
  if (r.lastLap < r.laps) announce(`Lap ${r.lastLap + 1} of ${r.laps}, ${U.ord(r.rank)} place`);
}
