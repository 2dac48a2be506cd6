// The time trial screen: a card for every track open to trials with its best lap, the button
// that copies that lap's challenge code and the one that opens the track's online board, and
// the field where a friend's code is pasted and raced.

import { Sound } from '../audio.js';
import { CARS, LEVELS } from '../catalog.js';
import { trialTracks, fmtSteps } from '../trial.js';
import { ghostOf, trackRefOf } from '../ghost.js';
import { decodeChallenge, encodeChallenge, CODE_MESSAGES } from '../codes.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';
import { trackCard } from './cards.js';
import { copyCode } from './copy-code.js';
import { openBoard } from './board.js';
import { t } from '../i18n.js';

/** @type {import('../router.js').Shell} */
let shell = null;

/** Says why a code cannot be raced (or clears the line). @param {string} msg */
function challengeMessage(msg) {
  $('c-msg').classList.remove('ok');
  $('c-msg').textContent = msg;
}

/**
 * Races the ghost of a pasted code, or says why not. Nothing is stored: a code only ever
 * becomes a ghost on the road.
 * @param {string} text
 */
export function raceChallenge(text) {
  if (!shell) return;
  const got = decodeChallenge(text);
  if ('error' in got) {
    challengeMessage(got.error);
    return;
  }
  // A friend's code is an invitation: a catalog track not yet unlocked is raced as a trial
  // that keeps nothing (no best lap, nothing unlocked); a made track comes with the code.
  if (!shell.startTrial(trackRefOf(got.ghost), got.ghost)) {
    challengeMessage(CODE_MESSAGES.damaged);
    return;
  }
  challengeMessage('');
}


/**
 * Fills the time trial screen: a card for every track open to trials, with its best lap.
 */
export function buildTrialScreen() {
  if (!shell) return;
  const sv = getSave();
  const grid = $('trial-grid');
  grid.replaceChildren();
  const n = trialTracks(sv);
  for (let i = 0; i < n; i++) {
    const g = ghostOf(sv, i);
    const place = document.createElement('div');
    place.className = 'tcard';
    place.append(trackCard(i, {
      picture: shell.thumb(i),
      best: g ? t('trial-best-lap', { time: fmtSteps(g.steps), car: CARS[g.car].name }) : t('trial-best-lap-none'),
      onClick: () => {
        Sound.click();
        shell.startTrial(i, null);
      },
    }));
    // The code of a kept lap can be had here at any time, not only after a trial.
    if (g) {
      const copy = document.createElement('button');
      copy.className = 'btn purple tiny';
      copy.textContent = t('ui-copy-code');
      copy.setAttribute('aria-label', t('trial-copy-said', { track: LEVELS[i].name }));
      copy.addEventListener('click', () => {
        Sound.click();
        const own = ghostOf(getSave(), i);
        if (own) {
          $('c-msg').classList.add('ok');
          copyCode(encodeChallenge(own), /** @type {HTMLInputElement} */ ($('c-code')), $('c-msg'),
            t('trial-copied-track', { track: LEVELS[i].name }));
        }
      });
      place.append(copy);
    }
    const row = document.createElement('div');
    row.className = 'tcard-btns';
    const boardBtn = document.createElement('button');
    boardBtn.className = 'btn blue tiny';
    boardBtn.textContent = t('ui-board');
    boardBtn.setAttribute('aria-label', t('trial-board-said', { track: LEVELS[i].name }));
    boardBtn.addEventListener('click', () => {
      Sound.click();
      openBoard(i);
    });
    row.append(...place.querySelectorAll(':scope > .btn'), boardBtn);
    place.append(row);
    grid.append(place);
  }
  challengeMessage('');
}

/** @type {import('../router.js').Screen} */
export const trial = {
  id: 'trial',
  init(s) {
    shell = s;
    const field = /** @type {HTMLInputElement} */ ($('c-code'));
    $('b-challenge').addEventListener('click', () => {
      Sound.click();
      raceChallenge(field.value);
    });
  },
  open: buildTrialScreen,
  // Enter in the code's field races the code.
  key(e) {
    if (e.target !== $('c-code') || e.key !== 'Enter') return false;
    e.preventDefault();
    $('b-challenge').click();
    return true;
  },
};
