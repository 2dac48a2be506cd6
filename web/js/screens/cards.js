// The track card of the track and time trial screens, and of a track made from a word on the
// custom-track screen: the track's picture, its number (a catalog track's), its name and a line
// under it; a button for the keyboard, the pads and assistive technology. A made track's name
// holds the player's word: it is only ever put on the page as text.

import { trackName, makeRecipe } from '../generate.js';
import { t } from '../i18n.js';

/** A made track's choices, in the order the custom-track screen shows them. */
const CHOICE_GROUPS = /** @type {const} */ (['theme', 'length', 'twist', 'hills']);

/**
 * A track's name as a screen shows it on its own: a made track's name, then the choices it was
 * made with where they are not those a word gets when nothing else is picked, so that two tracks
 * made from one word tell apart ("Zoom Canyon · Long · Wild"). The name itself stays the
 * generator's (a track card shows it beside its choices).
 * @param {import('../generate.js').TrackRef} track
 */
export function trackTitle(track) {
  const name = trackName(track);
  if (typeof track === 'number') return name;
  const usual = /** @type {import('../generate.js').MadeRecipe} */ (makeRecipe(track.word));
  const picked = CHOICE_GROUPS.filter((g) => track[g] !== usual[g]).map((g) => t(`custom-${g}-${track[g]}`));
  return [name, ...picked].join(' · ');
}

/**
 * @typedef {object} CardLook
 * @property {CanvasImageSource} picture the track's thumbnail, 400 by 225
 * @property {string} best the line under the name
 * @property {boolean} [locked]
 * @property {number} [stars] stars earned, shown under the name when given
 * @property {number} [delay] seconds before the card flies in
 * @property {() => void} onClick
 */

/**
 * The card of a track: catalog track i, or a made track.
 * @param {import('../generate.js').TrackRef} i @param {CardLook} look
 * @returns {HTMLElement}
 */
export function trackCard(i, look) {
  const name = trackName(i);
  // A made track has no number in the catalog, so no badge.
  const number = typeof i === 'number' ? i + 1 : 0;
  const card = document.createElement('div');
  card.className = look.locked ? 'lvl locked' : 'lvl';
  if (look.delay !== undefined) card.style.animationDelay = look.delay.toFixed(2) + 's';
  card.tabIndex = 0;
  card.setAttribute('role', 'button');
  if (look.locked) card.setAttribute('aria-disabled', 'true');
  const cv = document.createElement('canvas');
  cv.width = 400;
  cv.height = 225;
  cv.getContext('2d')?.drawImage(look.picture, 0, 0);
  const num = document.createElement('div');
  num.className = 'num';
  num.textContent = String(number);
  const ln = document.createElement('div');
  ln.className = 'ln';
  const best = document.createElement('div');
  best.className = 'best';
  best.textContent = look.best;
  // Every card is named by the words it shows, in the order they show, with the number said
  // after the name rather than as a bare figure before it.
  if (number) num.setAttribute('aria-hidden', 'true');
  if (look.stars === undefined) {
    ln.textContent = name;
    if (number) {
      // Read out as "Palm Beach, track 2, Best lap: 0:31.20".
      const said = document.createElement('span');
      said.className = 'sr-only';
      said.textContent = t('card-said', { n: number });
      ln.append(said);
    }
  } else {
    const title = document.createElement('span');
    title.textContent = name;
    const stars = document.createElement('div');
    stars.className = 'stars3';
    for (let k = 0; k < 3; k++) {
      const st = document.createElement('i');
      if (k < look.stars) st.className = 'on';
      stars.append(st);
    }
    // Read out as "Palm Beach, track 2, locked, Best time: --:--".
    const said = document.createElement('span');
    said.className = 'sr-only';
    said.textContent = look.locked ? t('card-said-locked', { n: number }) : t('card-said-stars', { n: number, stars: look.stars });
    ln.append(title, said, stars);
  }
  card.append(cv);
  if (number) card.append(num);
  card.append(ln, best);
  if (look.locked) {
    const lock = document.createElement('div');
    lock.className = 'lock';
    card.append(lock);
  }
  card.addEventListener('click', look.onClick);
  return card;
}
