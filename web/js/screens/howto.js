// How to Play, whose key caps show the player's own keys, and the other places the game shows a
// key: the start screen's hint and the nitro hint of the head-up display.

import { SLOTS, keyName } from '../settings.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';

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
 * settings of the player's own both stay as the page wrote them.
 * @param {Settings | undefined} own
 */
export function showKeys(own) {
  const hint = $('start-hint');
  if (touch()) hint.textContent = 'Tap the buttons on the screen to drive · NITRO for a boost';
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
export const nitroHint = (s) => (touch() ? 'NITRO · TAP' : 'NITRO · ' + keyName(s.keys.nitro[0] ?? s.keys.nitro[1]));

/** @type {import('../router.js').Screen} */
export const howto = {
  id: 'howto',
  open() {
    showKeys(getSave().settings);
  },
};
