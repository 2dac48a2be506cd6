// The time trial screen: a card for every track open to trials with its best lap, and the
// field where a friend's challenge code is pasted and raced.

import { Sound } from '../audio.js';
import { CARS, LEVELS } from '../levels.js';
import { trialTracks, fmtSteps, ghostOf, decodeChallenge, CODE_MESSAGES } from '../trial.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';
import { trackCard } from './cards.js';

/** @type {import('../router.js').Shell} */
let shell = null;

/** @param {string} msg */
function challengeMessage(msg) {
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
  const t = got.ghost.track;
  if (t >= trialTracks(getSave())) {
    challengeMessage('Unlock ' + LEVELS[t].name + ' to race this challenge.');
    return;
  }
  if (!shell.startTrial(t, got.ghost)) {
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
    grid.append(trackCard(i, {
      picture: shell.thumb(i),
      best: 'Best lap: ' + (g ? fmtSteps(g.steps) + ' · ' + CARS[g.car].name : 'none yet'),
      onClick: () => {
        Sound.click();
        shell.startTrial(i, null);
      },
    }));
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
  // Typing a code is not driving or menu travel: its keys stay in the field.
  key(e) {
    if (e.target !== $('c-code')) return false;
    if (e.key === 'Enter') $('b-challenge').click();
    return true;
  },
};
