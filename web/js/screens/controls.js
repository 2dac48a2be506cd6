// The Controls screen: every action with two keyboard keys and two pad buttons; pick a slot,
// then press the new key or button. A key already used elsewhere swaps places with the old one,
// Escape cancels, and "Reset to defaults" puts everything back.

import { Sound } from '../audio.js';
import {
  ACTIONS, ACTION_NAMES, SLOTS, PROTECTED_KEYS, bind, keyName, keySpoken, buttonName, buttonSpoken, defaultSettings,
  settingsOf,
} from '../settings.js';
import { padCapture } from '../input.js';
import { getSave, writeSave } from '../store.js';
import { $ } from '../dom.js';

/** @typedef {import('../settings.js').Action} Action */

/** @type {import('../router.js').Shell} */
let shell = null;
/** The slot waiting for a key or button, if any. @type {{kind: 'keys' | 'pad', action: Action, slot: number} | null} */
let waiting = null;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let padTimer;
/** A pad slot stops waiting by itself after this long: a pad has no Escape. */
const PAD_WAIT_MS = 6000;

/** The settings changed: in effect at once, and written. */
function changed() {
  shell.applySettings();
  writeSave();
}

/** @param {'keys' | 'pad'} kind @param {string | number | null} code */
const capOf = (kind, code) => (kind === 'keys' ? keyName(/** @type {string | null} */ (code)) : buttonName(/** @type {number | null} */ (code)));
/** @param {'keys' | 'pad'} kind @param {string | number | null} code */
const spokenOf = (kind, code) => (kind === 'keys' ? keySpoken(/** @type {string | null} */ (code)) : buttonSpoken(/** @type {number | null} */ (code)));

/** Builds the rows of the Controls screen from the settings. */
export function buildBinds() {
  const s = settingsOf(getSave());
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
  Sound.click();
  waiting = { kind, action, slot };
  note(`${ACTION_NAMES[action]}: press the new ${kind === 'keys' ? 'key' : 'pad button'}. Escape cancels.`);
  buildBinds();
  focusSlot(kind, action, slot);
  clearTimeout(padTimer);
  if (kind === 'pad') {
    padCapture((button) => finish(button));
    padTimer = setTimeout(() => cancel('Nothing was pressed; nothing changed.'), PAD_WAIT_MS);
  } else {
    padCapture(null);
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
  padCapture(null);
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
  padCapture(null);
  const s = settingsOf(getSave(), true);
  const map = /** @type {Record<Action, any[]>} */ (s[w.kind]);
  const r = bind(map, w.action, w.slot, code);
  if (r.refused) {
    Sound.nope();
    note(r.refused + '; nothing changed.');
  } else {
    /** @type {any} */ (s)[w.kind] = r.map;
    const cap = capOf(w.kind, code);
    let text = `${ACTION_NAMES[w.action]}: ${cap}.`;
    if (r.swap) {
      text += ` ${cap} was ${ACTION_NAMES[r.swap.action]}'s, which now takes ${capOf(w.kind, r.swap.code)}.`;
    }
    note(text);
    Sound.click();
    changed();
  }
  buildBinds();
  focusSlot(w.kind, w.action, w.slot);
}

/** Every binding back to the defaults. */
function resetBinds() {
  const s = settingsOf(getSave(), true);
  const d = defaultSettings();
  s.keys = d.keys;
  s.pad = d.pad;
  cancel('');
  note('Keys and buttons are back to the defaults.');
  Sound.click();
  changed();
  buildBinds();
}

/**
 * Keys while a slot waits, seen before every other handler: Escape cancels; F11 and
 * Alt+Enter keep toggling full screen; any other key binds, or is refused when it keeps a job
 * of its own. Returns whether the key was taken.
 * @param {KeyboardEvent} e
 */
function onCaptureKey(e) {
  if (!waiting) return false;
  if (e.code === 'F11' || (e.code === 'Enter' && e.altKey)) return false;
  e.preventDefault();
  if (e.repeat) return true;
  if (e.code === 'Escape') {
    cancel('Cancelled; nothing changed.');
    return true;
  }
  if (waiting.kind !== 'keys') return true;
  if (PROTECTED_KEYS.includes(e.code) || /^(Meta|OS)/.test(e.code) || e.code === '') {
    Sound.nope();
    note(`${keyName(e.code || 'that key')} keeps its own job; pick another key.`);
    return true;
  }
  finish(e.code);
  return true;
}

/** Leaving the Controls screen stops any wait. */
export function leftControls() {
  if (waiting) cancel('');
}

/** @type {import('../router.js').Screen} */
export const controls = {
  id: 'controls',
  init(s) {
    shell = s;
    $('b-binds-reset').addEventListener('click', resetBinds);
  },
  open: buildBinds,
  close: leftControls,
  key: onCaptureKey,
};
