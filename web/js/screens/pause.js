// The pause menu: Resume, Restart (the same race, trial or two-player race again), Options and
// Main Menu, and why the race paused when the player did not pause it (a pad pulled out).
// Leaving a championship's race here leaves its season where it was: the race is run again.

import { $, on, clicked } from '../dom.js';
import { show } from '../router.js';

/** Says why the race paused, under the buttons; nothing for ''. @param {string} text */
function pauseReason(text) {
  $('pause-note').textContent = text;
  $('pause-note').classList.toggle('hidden', text === '');
}

/** @type {import('../router.js').Screen} */
export const pause = {
  id: 'pause',
  init(shell) {
    on('b-resume', clicked(() => shell.resume()));
    // The mode in play starts again as it was: a championship's race with the same car and
    // rivals, a trial against the same ghost, the same players on the shared screen.
    on('b-restart', clicked(() => shell.restart()));
    on('b-tomenu', clicked(() => {
      shell.attract();
      show('menu');
    }));
  },
  // Opened from the race, it says nothing until told why (see pauseReason).
  open(from) {
    if (from === 'hud') pauseReason('');
  },
  say: pauseReason,
  // Escape here is the race's own key (it resumes); the pad's B resumes too.
  back(byPad) {
    if (byPad) $('b-resume').click();
  },
};
