// The pause menu: Resume, Restart (the same race, trial or two-player race again), Options and
// Main Menu. Leaving a championship's race here leaves its season where it was: the race is run
// again.

import { $, on, clicked } from '../dom.js';
import { show } from '../router.js';
import { startTrialOn } from './trial.js';

/** @type {import('../router.js').Screen} */
export const pause = {
  id: 'pause',
  init(shell) {
    on('b-resume', clicked(() => shell.resume()));
    on('b-restart', clicked(() => {
      const t = shell.trial;
      if (t) startTrialOn(shell, shell.track, t.challenge ? t.startGhost : null);
      else if (shell.couple && shell.race?.players.length > 1) shell.startCouple(shell.couple);
      // A series' race (a championship's) starts again as it was: same car, same rivals.
      else shell.startRace(shell.track, shell.plan);
    }));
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
