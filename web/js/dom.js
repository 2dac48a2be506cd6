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
