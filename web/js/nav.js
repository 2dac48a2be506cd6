// The menus' focus: which buttons, cards and fields of the screen on top can take it, where an
// arrow key or the pad moves it (by the items' places on the page), the ring that shows only
// while the keyboard or a pad drives the menus, the item a screen opens with, and the keys of
// a text field's ways out. The router moves the focus with these as keys and pads arrive;
// screens with fields use the field keys.

import { Sound } from './audio.js';

/** @typedef {'up' | 'down' | 'left' | 'right'} Dir */
/** @typedef {{x: number, y: number, w: number, h: number}} Rect */

const HOVER_SOUND = '.btn, .lvl:not(.locked), .arrow';

/** Things that make the hover sound when they take the focus or the mouse. */
export const hoverable = HOVER_SOUND;

/** Shows the focus ring: the keyboard or a pad is driving the menus. @param {boolean} on */
export function setNav(on) {
  document.body.classList.toggle('nav', on);
}

/** @param {Element} el */
export const visible = (el) => el.getClientRects().length > 0 && !el.closest('.hidden');

/** The screen whose items take the focus. */
let screen = '';

/** Tells the focus which screen is on top. @param {string} id */
export function focusScreen(id) {
  screen = id;
}

/** The buttons, cards and fields of the screen on top, in page order. @returns {HTMLElement[]} */
export function focusables() {
  const root = document.getElementById('s-' + screen);
  if (!root || screen === 'hud') return [];
  return /** @type {HTMLElement[]} */ ([...root.querySelectorAll('button, .lvl, input')]).filter(visible);
}

/** The focused item of the screen on top, if one is. @returns {HTMLElement | null} */
export function focused() {
  const a = document.activeElement;
  return a instanceof HTMLElement && focusables().includes(a) ? a : null;
}

/** @param {HTMLElement} el */
function focusOn(el) {
  el.focus({ preventScroll: true });
  if (el.matches(HOVER_SOUND)) Sound.hover();
}

/**
 * Left and Right on a focused slider move it a step, and say so to the page as a drag would.
 * @param {Dir} dir
 * @returns {boolean} whether the slider took the move
 */
function nudge(dir) {
  const el = document.activeElement;
  if (!(el instanceof HTMLInputElement) || el.type !== 'range' || (dir !== 'left' && dir !== 'right')) return false;
  // A slider runs the way the page reads: in Hebrew its low end is on the right.
  if (dir === forward()) el.stepUp();
  else el.stepDown();
  el.dispatchEvent(new Event('input', { bubbles: true }));
  el.dispatchEvent(new Event('change', { bubbles: true }));
  return true;
}

/** Moves the focus one item in a direction on the screen on top. @param {Dir} dir */
export function moveFocus(dir) {
  if (nudge(dir)) return;
  const list = focusables();
  if (list.length === 0) return;
  const from = list.indexOf(/** @type {HTMLElement} */ (document.activeElement));
  const rects = list.map((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  // Rows of settings keep Left and Right to themselves: those keys change a slider there.
  const rows = screen === 'options' || screen === 'controls';
  const to = pickNext(rects, from, dir, () => !rows, rows, forward());
  if (to !== from) focusOn(list[to]);
}

/** Whether the page reads right to left. */
const rtl = () => document.documentElement.dir === 'rtl';
/** The way the page reads on: right, or left in a right-to-left language. @returns {Dir} */
const forward = () => (rtl() ? 'left' : 'right');
/** The way back. @returns {Dir} */
const backward = () => (rtl() ? 'right' : 'left');

/**
 * Where the focus goes from item `from` in direction `dir`: the nearest item whose centre
 * lies that way, items straight in line counting nearer than those off to a side. Left and
 * right go along the focused item's own row only (a button under a grid never jumps up into
 * it); at the end of a row they fall back to reading order (the next card of a grid, the
 * next button of a column) where `wrap` allows; up and down at an edge stay. With nothing
 * focused yet, the first.
 * @param {Rect[]} rects in page order
 * @param {number} from index, or -1
 * @param {Dir} dir
 * @param {(to: number) => boolean} [wrap] whether left or right may fall back to item `to`
 * @param {boolean} [byRows] a list of rows (settings): up and down go to the next row first,
 *   whatever its items' place across, rather than skip rows for an item straighter in line
 * @param {Dir} [ahead] the way reading order goes on (left on a right-to-left page)
 * @returns {number}
 */
export function pickNext(rects, from, dir, wrap = () => true, byRows = false, ahead = 'right') {
  if (rects.length === 0) return -1;
  if (from < 0 || from >= rects.length) return 0;
  const f = rects[from];
  const fx = f.x + f.w / 2;
  const fy = f.y + f.h / 2;
  const [ax, ay] = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] }[dir];
  let best = -1;
  let bestScore = Infinity;
  rects.forEach((r, i) => {
    if (i === from) return;
    const dx = r.x + r.w / 2 - fx;
    const dy = r.y + r.h / 2 - fy;
    const along = dx * ax + dy * ay;
    const across = Math.abs(dx * ay - dy * ax);
    // Ahead means beyond half the focused item's own extent, so a row's neighbours are
    // never taken for the row above or below.
    const half = ax !== 0 ? f.w / 2 : f.h / 2;
    if (along <= half * 0.5) return;
    if (ax !== 0 && (r.y >= f.y + f.h || r.y + r.h <= f.y)) return;
    const score = byRows && ay !== 0 ? 10 * along + across : along + 3 * across;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  });
  if (best >= 0) return best;
  const back = ahead === 'right' ? 'left' : 'right';
  if (dir === ahead && from + 1 < rects.length && wrap(from + 1)) return from + 1;
  if (dir === back && from > 0 && wrap(from - 1)) return from - 1;
  return from;
}

/** Whether a key goes to a field the player types in. @param {EventTarget | null} el */
export const isTextField = (el) => el instanceof HTMLInputElement && el.type === 'text';

/**
 * Keys in a text field are the field's (letters, the caret, copy and paste), except the ways
 * out: Up and Down move to the row above or below, Left and Right at the end of the text go on
 * to the neighbour, and Escape leaves the field for the button beside it (a second Escape then
 * leaves the screen, as everywhere).
 * @param {KeyboardEvent} e @param {HTMLInputElement} field
 */
export function fieldKey(e, field) {
  if (e.altKey || e.ctrlKey || e.metaKey) return;
  const start = field.selectionStart ?? 0;
  const end = field.selectionEnd ?? 0;
  const atEnd = start === end && end === field.value.length;
  const atStart = start === end && start === 0;
  /** @type {Dir | null} */
  let dir = null;
  if (e.code === 'ArrowUp') dir = 'up';
  else if (e.code === 'ArrowDown') dir = 'down';
  // The text's end is on its reading side: on the left in a right-to-left page.
  else if (e.code === (rtl() ? 'ArrowLeft' : 'ArrowRight') && atEnd) dir = forward();
  else if (e.code === (rtl() ? 'ArrowRight' : 'ArrowLeft') && atStart) dir = backward();
  if (dir) {
    e.preventDefault();
    setNav(true);
    moveFocus(dir);
  } else if (e.code === 'Escape' && !e.repeat) {
    e.preventDefault();
    setNav(true);
    moveFocus(forward());
    if (document.activeElement === field) moveFocus(backward());
    if (document.activeElement === field) field.blur();
  }
}

/** The item last focused on each screen. @type {Record<string, HTMLElement>} */
const lastFocus = {};

/** Remembers the item focused on a screen, to give it back when the player returns. @param {HTMLElement} el */
export function noteFocus(el) {
  if (screen && screen !== 'hud') lastFocus[screen] = el;
}

/**
 * Focuses the item the screen on top opens with: coming back to it, the one the player left it
 * by; else the one the screen names in its `data-first` (the results set theirs for each race);
 * else the first. Whatever device opened the screen, so Enter or A always acts; the ring shows
 * only while the keyboard or a pad drives the menus.
 * @param {boolean} returning the player came back to the screen
 */
export function focusFirst(returning) {
  const list = focusables();
  if (list.length === 0 || focused()) return;
  const back = returning ? lastFocus[screen] : null;
  const root = document.getElementById('s-' + screen);
  const named = root?.dataset.first ? document.getElementById(root.dataset.first) : null;
  const el = back && list.includes(back) ? back : named && list.includes(named) ? named : list[0];
  el.focus({ preventScroll: true });
}
