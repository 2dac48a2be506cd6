// Small helpers of the page's side: looking up elements, wiring buttons, and the polite
// announcer that assistive technology reads.

import { Sound } from './audio.js';

/** The element with the given id. @param {string} id @returns {HTMLElement} */
export const $ = (id) => /** @type {HTMLElement} */ (document.getElementById(id));

/** Runs fn when the element with the given id is clicked. @param {string} id @param {() => void} fn */
export function on(id, fn) {
  $(id).addEventListener('click', fn);
}

/** fn, after the click sound. @param {() => void} fn */
export const clicked = (fn) => () => {
  Sound.click();
  fn();
};

/** Says a short text through the page's polite live region. @param {string} text */
export function announce(text) {
  const el = $('announce');
  // A repeat of the same words is still a new announcement.
  el.textContent = el.textContent === text ? text + '\u00a0' : text;
}

/** What Tab can reach. */
const TABBABLE = 'button, input, select, textarea, a[href], [tabindex]';

/**
 * Keeps Tab and Shift+Tab within the screen on top: past its last control Tab comes back to
 * the first (and Shift+Tab before the first to the last) instead of leaving the page, which
 * some browsers do and others do not. Returns whether it moved the focus itself.
 * @param {KeyboardEvent} e
 */
export function wrapTab(e) {
  if (e.code !== 'Tab' || e.altKey || e.ctrlKey || e.metaKey) return false;
  const shown = document.querySelectorAll('.screen.show');
  const top = shown[shown.length - 1];
  if (!top) return false;
  const items = Array.from(top.querySelectorAll(TABBABLE)).filter((el) => {
    const h = /** @type {HTMLElement & { disabled?: boolean }} */ (el);
    return h.tabIndex >= 0 && !h.disabled && !h.closest('[inert]') && h.getClientRects().length > 0 &&
      getComputedStyle(h).visibility !== 'hidden';
  });
  if (items.length === 0) return false;
  const at = items.indexOf(/** @type {Element} */ (document.activeElement));
  let to = null;
  if (e.shiftKey && at <= 0) to = items[items.length - 1];
  else if (!e.shiftKey && (at === -1 || at === items.length - 1)) to = items[0];
  if (!to) return false;
  e.preventDefault();
  /** @type {HTMLElement} */ (to).focus();
  return true;
}

/**
 * Hands a file to the browser's downloads under a name. The download has its own copy once it
 * starts; the address is only needed until then.
 * @param {string} name @param {Blob} blob
 */
export function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
