// The pause menu: Resume, Restart (the same race, trial or two-player race again), Options and
// Main Menu; and why the race paused, when it was not the player's doing (a pad pulled out). Leaving a championship's race here leaves its season where it was: the race is run
// again.

import { $, on, clicked } from '../dom.js';
import { show } from '../router.js';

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
  // Escape here is the race's own key (it resumes); the pad's B resumes too.
  back(byPad) {
    if (byPad) $('b-resume').click();
  },
};
