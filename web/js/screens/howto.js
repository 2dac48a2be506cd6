// How to Play, whose key caps show the player's own keys, and the other places the game shows a
// key: the start screen's hint and the nitro hint of the head-up display.

import { SLOTS, keyName, buttonName, defaultSettings } from '../settings.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';
import { t } from '../i18n.js';

/** @typedef {import('../settings.js').Settings} Settings */
/** @typedef {import('../settings.js').Action} Action */

/** Whether the game is played on a touch screen. */
const touch = () => document.body.classList.contains('coarse');

/** @param {(string | null)[]} codes */
const caps = (codes) => codes.map((c) => {
  const k = document.createElement('span');
  k.className = keyName(c).length > 3 ? 'key wide' : 'key';
  k.textContent = keyName(c);
  return k;
});

/**
 * How to Play's key caps and the start screen's hint, from the player's bindings. Without
 * settings of the player's own the start screen's hint stays as the page wrote it, and How to
 * Play shows the default bindings, every one of them, as it shows the player's own.
 * @param {Settings | undefined} own
 */
export function showKeys(own) {
  const hint = $('start-hint');
  if (touch()) hint.textContent = t('start-hint-touch');
  else if (own) {
    const k = own.keys;
    hint.textContent = t('start-hint-keys', { keys: [k.up[0], k.down[0], k.left[0], k.right[0]].map(keyName).join(' '), nitro: keyName(k.nitro[0]) });
  }
  showCaps(own ?? defaultSettings());
}

/** How to Play's key caps and pad buttons from a set of bindings. @param {Settings} own */
function showCaps(own) {
  for (const el of document.querySelectorAll('.howto [data-keys]')) {
    const acts = /** @type {Action[]} */ ((/** @type {HTMLElement} */ (el)).dataset.keys.split(' '));
    // Escape always pauses, whatever else is bound to it.
    const groups = acts[0] === 'pause' ? [caps(['Escape'])] : [];
    for (let i = 0; i < SLOTS; i++) {
      const codes = acts.map((a) => own.keys[a][i]);
      if (codes.some((c) => c !== null)) groups.push(caps(codes.filter((c) => c !== null)));
    }
    el.replaceChildren(...joined(groups));
    el.classList.toggle('tight', el.querySelectorAll('.key.wide').length > 1);
  }
  for (const el of document.querySelectorAll('.howto [data-pads]')) {
    const acts = /** @type {Action[]} */ ((/** @type {HTMLElement} */ (el)).dataset.pads.split(' '));
    // The left stick always steers; the d-pad's two sides show as the one cross they are.
    const groups = acts[0] === 'left' ? [[padCap('L', 'stick')]] : [];
    for (let i = 0; i < SLOTS; i++) {
      const bs = acts.map((a) => own.pad[a][i]);
      if (bs.every((b) => b === null)) continue;
      if (acts[0] === 'left' && bs[0] === D_LEFT && bs[1] === D_RIGHT) groups.push([padCap('✚')]);
      else groups.push(bs.filter((b) => b !== null).map((b) => padCap(buttonName(b), FACES[/** @type {number} */ (b)])));
    }
    el.replaceChildren(...joined(groups));
  }
}

/** The d-pad's left and right in the standard layout. */
const D_LEFT = 14;
const D_RIGHT = 15;
/** The face buttons' colours, by button. */
const FACES = ['face a', 'face b', 'face x', 'face y'];

/** A pad button's cap. @param {string} name @param {string} [kind] */
function padCap(name, kind) {
  const b = document.createElement('span');
  b.className = 'pb' + (kind ? ' ' + kind : name.length > 3 ? ' wide' : '');
  b.textContent = name;
  return b;
}

/** Groups of caps with "or" between them. @param {HTMLElement[][]} groups @returns {Node[]} */
function joined(groups) {
  /** @type {Node[]} */
  const out = [];
  for (const g of groups) {
    if (out.length) {
      const or = document.createElement('span');
      or.textContent = t('ui-or');
      out.push(or);
    }
    out.push(...g);
  }
  return out;
}

/** The nitro hint of the head-up display: the player's key, or a tap on a touch screen. @param {Settings} s */
export const nitroHint = (s) => (touch() ? t('hud-nitro-tap') : t('hud-nitro-key', { key: keyName(s.keys.nitro[0] ?? s.keys.nitro[1]) }));

/** @type {import('../router.js').Screen} */
export const howto = {
  id: 'howto',
  open() {
    showKeys(getSave().settings);
  },
};
