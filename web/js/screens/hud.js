// The head-up display's screen: the pause button over the race (the display itself is drawn on
// the canvas each frame) and, on a touch screen while one player races, the on-screen controls,
// whose held fingers it hands to the touch input.

import { $, clicked } from '../dom.js';
import { TOUCH_KEYS, touchLayout, touch } from '../input/touch.js';
import { seatedDevices } from '../input/seats.js';
import { t } from '../i18n.js';

/** @typedef {import('../input/touch.js').TouchKey} TouchKey */

/** Each control's glyph (or the message of its word), colour and the message naming it. */
const TOUCH_LOOK = /** @type {Record<TouchKey, [string, string, string]>} */ ({
  left: ['◀', 'blue', 'action-left'],
  right: ['▶', 'blue', 'action-right'],
  brake: ['▼', 'red', 'action-down'],
  accel: ['▲', 'green', 'action-up'],
  nitro: ['#touch-nitro', 'cyan', 'action-nitro'],
  pause: ['II', 'blue', 'action-pause'],
});

/** Puts each touch control's word and name in the language in use. */
function labelTouch() {
  for (const k of TOUCH_KEYS) {
    const b = buttons[k];
    if (!b) continue;
    const [glyph, , label] = TOUCH_LOOK[k];
    b.textContent = glyph.startsWith('#') ? t(glyph.slice(1)) : glyph;
    b.setAttribute('aria-label', t(label));
  }
}
const TOUCH_FLAG = /** @type {Record<string, 'up' | 'down' | 'left' | 'right' | 'nitro'>} */ ({
  left: 'left', right: 'right', brake: 'down', accel: 'up', nitro: 'nitro',
});

/** @type {HTMLElement | null} */
let layer = null;
/** @type {Record<string, HTMLElement>} */
const buttons = {};
/** Pointers held on each touch control. @type {Record<string, Set<number>>} */
const held = {};
let coarse = false;

function syncTouch() {
  for (const [k, flag] of Object.entries(TOUCH_FLAG)) {
    const down = held[k].size > 0;
    touch[flag] = down;
    buttons[k].classList.toggle('down', down);
  }
}

function releaseTouch() {
  for (const k of TOUCH_KEYS) held[k].clear();
  syncTouch();
}

/** @param {() => void} pause */
function buildTouch(pause) {
  layer = document.createElement('div');
  layer.id = 'touch';
  layer.className = 'hidden';
  for (const k of TOUCH_KEYS) {
    const [, color] = TOUCH_LOOK[k];
    const b = document.createElement('button');
    b.className = 'tpad ' + color + (k === 'nitro' ? ' word' : '');
    b.dataset.touch = k;
    b.tabIndex = -1;
    held[k] = new Set();
    buttons[k] = b;
    layer.append(b);
    if (k === 'pause') {
      b.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        pause();
      });
      continue;
    }
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      // Let the finger slide from one control onto its neighbour (left to right steering).
      if (b.hasPointerCapture(e.pointerId)) b.releasePointerCapture(e.pointerId);
      held[k].add(e.pointerId);
      syncTouch();
    });
    b.addEventListener('pointerenter', (e) => {
      if (e.pointerType !== 'mouse' && e.buttons > 0) {
        held[k].add(e.pointerId);
        syncTouch();
      }
    });
    b.addEventListener('pointerleave', (e) => {
      held[k].delete(e.pointerId);
      syncTouch();
    });
  }
  /** @param {PointerEvent} e */
  const lift = (e) => {
    for (const k of TOUCH_KEYS) held[k].delete(e.pointerId);
    syncTouch();
  };
  window.addEventListener('pointerup', lift);
  window.addEventListener('pointercancel', lift);
  layer.addEventListener('contextmenu', (e) => e.preventDefault());
  document.body.append(layer);
  labelTouch();
  placeTouch();
}

function placeTouch() {
  const { boxes } = touchLayout(window.innerWidth, window.innerHeight);
  for (const k of TOUCH_KEYS) {
    const b = buttons[k];
    const r = boxes[k];
    b.style.left = r.x + 'px';
    b.style.top = r.y + 'px';
    b.style.width = r.w + 'px';
    b.style.height = r.h + 'px';
    b.style.fontSize = Math.round(r.w * (k === 'nitro' ? 0.22 : 0.4)) + 'px';
  }
}

/** Shows the controls while one player races on a touch screen, and hides them otherwise. @param {boolean} want */
function showTouch(want) {
  if (!layer || want === !layer.classList.contains('hidden')) return;
  layer.classList.toggle('hidden', !want);
  if (!want) releaseTouch();
}

/** @type {import('../router.js').Screen} */
export const hud = {
  id: 'hud',
  relabel: labelTouch,
  init(shell) {
    const pause = clicked(() => {
      if (shell.phase === 'race') shell.pause();
    });
    $('b-pause').addEventListener('click', pause);
    const query = window.matchMedia('(pointer: coarse)');
    coarse = query.matches;
    document.body.classList.toggle('coarse', coarse);
    query.addEventListener('change', () => {
      coarse = query.matches;
      document.body.classList.toggle('coarse', coarse);
      showTouch(coarse && !layer?.classList.contains('hidden'));
    });
    buildTouch(pause);
    window.addEventListener('resize', placeTouch);
  },
  // Behind another screen the pause button is out of the Tab order.
  open() {
    $('b-pause').tabIndex = 0;
    showTouch(coarse && seatedDevices().length === 0);
  },
  close() {
    $('b-pause').tabIndex = -1;
    showTouch(false);
  },
};
