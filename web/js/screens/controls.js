// The Controls screen: every action with two keyboard keys and two pad buttons; pick a slot,
// then press the new key or button. A key already used elsewhere swaps places with the old one,
// Escape cancels, and "Reset to defaults" puts everything back. A second page holds the second
// player's keys, the keyboard's other half when two play on one screen; pads share one set of
// buttons.

import { Sound } from '../audio.js';
import {
  ACTIONS, ACTION_NAMES, SLOTS, PROTECTED_KEYS, bind, keyName, keySpoken, buttonName, buttonSpoken, defaultSettings,
  settingsOf, keysOf, strandedFirst,
} from '../settings.js';
import { padCapture } from '../input/pads.js';
import { getSave, writeSave } from '../store.js';
import { $ } from '../dom.js';
import { t } from '../i18n.js';

/** @typedef {import('../settings.js').Action} Action */
/** @typedef {import('../settings.js').Settings} Settings */
/** Which map a slot binds into: a player's keys, or the pads' buttons. @typedef {'keys' | 'keys2' | 'pad'} Kind */

/** @type {import('../router.js').Shell} */
let shell = null;
/** The slot waiting for a key or button, if any. @type {{kind: Kind, action: Action, slot: number} | null} */
let waiting = null;
/** Whose keys the keyboard columns show: 0 the first player's, 1 the second's. */
let page = 0;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let padTimer;
/** A pad slot stops waiting by itself after this long: a pad has no Escape. */
const PAD_WAIT_MS = 6000;

/** The settings changed: in effect at once, and written. */
function changed() {
  shell.applySettings();
  writeSave();
}

/** @param {Kind} kind */
const isKeys = (kind) => kind !== 'pad';
/** @param {Kind} kind @param {string | number | null} code */
const capOf = (kind, code) => (isKeys(kind) ? keyName(/** @type {string | null} */ (code)) : buttonName(/** @type {number | null} */ (code)));
/** @param {Kind} kind @param {string | number | null} code */
const spokenOf = (kind, code) => (isKeys(kind) ? keySpoken(/** @type {string | null} */ (code)) : buttonSpoken(/** @type {number | null} */ (code)));

/**
 * The map a kind of slot binds into, as the settings hold it now.
 * @param {Settings} s @param {Kind} kind
 * @returns {Record<Action, (string | number | null)[]>}
 */
const mapOf = (s, kind) => (kind === 'keys2' ? keysOf(s, 1) : s[kind]);

/** The name read out for a slot, by whose it is. @param {Kind} kind */
const slotSaid = (kind) => (kind === 'pad' ? 'controls-slot-button' : kind === 'keys2' ? 'controls-slot-key-2' : 'controls-slot-key');

/** The two pages: the first player's keys, the second's. */
function buildTabs() {
  const tabs = document.createElement('span');
  tabs.className = 'bind-tabs';
  tabs.setAttribute('role', 'group');
  tabs.setAttribute('aria-label', t('controls-whose'));
  for (const [i, label] of /** @type {const} */ ([[0, t('controls-player-1')], [1, t('controls-player-2')]])) {
    const b = document.createElement('button');
    b.id = 'b-binds-p' + (i + 1);
    b.className = 'bind-tab' + (page === i ? ' on' : '');
    b.textContent = label;
    b.setAttribute('aria-pressed', String(page === i));
    b.addEventListener('click', () => showPage(i));
    tabs.append(b);
  }
  return tabs;
}

/** Shows the first (0) or second (1) player's keys. @param {0 | 1} which */
function showPage(which) {
  if (waiting) cancel('');
  Sound.click();
  page = which;
  note(which === 1 ? t('controls-page-2') : '');
  buildBinds();
  /** @type {HTMLElement | null} */ (document.getElementById('b-binds-p' + (which + 1)))?.focus({ preventScroll: true });
}

/** Builds the rows of the Controls screen from the settings. */
export function buildBinds() {
  const s = settingsOf(getSave());
  const root = $('binds');
  root.replaceChildren();
  const head = document.createElement('div');
  head.className = 'bind-row head';
  head.append(buildTabs());
  for (const id of [page === 1 ? 'controls-player-2-keys' : 'controls-keyboard', '', page === 1 ? 'controls-every-gamepad' : 'controls-gamepad', '']) {
    const c = document.createElement('span');
    c.textContent = id ? t(id) : '';
    head.append(c);
  }
  root.append(head);
  const keyKind = page === 1 ? 'keys2' : 'keys';
  for (const a of ACTIONS) {
    const row = document.createElement('div');
    row.className = 'bind-row';
    const name = document.createElement('span');
    name.className = 'bind-name';
    name.textContent = a === 'pause' ? t('controls-pause-and-esc', { action: ACTION_NAMES[a] }) : ACTION_NAMES[a];
    row.append(name);
    for (const kind of /** @type {const} */ ([keyKind, 'pad'])) {
      for (let i = 0; i < SLOTS; i++) {
        const code = mapOf(s, kind)[a][i];
        const b = document.createElement('button');
        b.className = 'bind' + (code === null ? ' empty' : '');
        b.dataset.kind = kind;
        b.dataset.action = a;
        b.dataset.slot = String(i);
        const isWaiting = waiting && waiting.kind === kind && waiting.action === a && waiting.slot === i;
        b.textContent = isWaiting ? t(isKeys(kind) ? 'controls-press-key' : 'controls-press-button') : capOf(kind, code);
        if (isWaiting) b.classList.add('waiting');
        b.setAttribute('aria-label', t(slotSaid(kind), { action: ACTION_NAMES[a], slot: i + 1, what: isWaiting ? t('controls-waiting') : spokenOf(kind, code) }));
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

/** @param {Kind} kind @param {Action} action @param {number} slot */
function startWaiting(kind, action, slot) {
  Sound.click();
  waiting = { kind, action, slot };
  note(t(isKeys(kind) ? 'controls-ask-key' : 'controls-ask-button', { action: ACTION_NAMES[action] }));
  buildBinds();
  focusSlot(kind, action, slot);
  clearTimeout(padTimer);
  if (kind === 'pad') {
    padCapture((button) => finish(button));
    padTimer = setTimeout(() => cancel(t('controls-nothing-pressed')), PAD_WAIT_MS);
  } else {
    padCapture(null);
  }
}

/** @param {Kind} kind @param {Action} action @param {number} slot */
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
  const map = /** @type {Record<Action, any[]>} */ (mapOf(s, w.kind));
  const r = bind(map, w.action, w.slot, code);
  // The second player may not take the first player's last key for an action: in a
  // two-player race the first player would have nothing to press.
  const before = strandedFirst(s);
  const stranded = w.kind === 'keys2' && !r.refused ? strandedFirst({ ...s, keys2: r.map }).filter((a) => !before.includes(a)) : [];
  if (r.refused || stranded.length > 0) {
    Sound.nope();
    note(r.refused ?? t('controls-p1-needs', { action: ACTION_NAMES[stranded[0]] }));
  } else {
    /** @type {any} */ (s)[w.kind] = r.map;
    const cap = capOf(w.kind, code);
    const lines = [t('controls-bound', { action: ACTION_NAMES[w.action], key: cap })];
    if (r.swap) lines.push(t('controls-swapped', { key: cap, other: ACTION_NAMES[r.swap.action], takes: capOf(w.kind, r.swap.code) }));
    const left = w.kind === 'keys' ? strandedFirst(s) : [];
    if (left.length > 0) lines.push(t('controls-p1-left', { action: ACTION_NAMES[left[0]] }));
    const text = lines.join(' ');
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
  delete s.keys2;
  cancel('');
  note(t('controls-defaults'));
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
    cancel(t('controls-cancelled'));
    return true;
  }
  if (!isKeys(waiting.kind)) return true;
  if (PROTECTED_KEYS.includes(e.code) || /^(Meta|OS)/.test(e.code) || e.code === '') {
    Sound.nope();
    note(t('controls-own-job', { key: e.code ? keyName(e.code) : t('controls-that-key') }));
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
  relabel: () => { if (document.getElementById('s-controls')?.classList.contains('show')) buildBinds(); },
  close: leftControls,
  key: onCaptureKey,
};
