// The pause menu: Resume, Restart (the same race or trial again), Options and Main Menu.

import { $, on, clicked } from '../dom.js';
import { show } from '../router.js';

/** @type {import('../router.js').Screen} */
export const pause = {
  id: 'pause',
  init(shell) {
    on('b-resume', clicked(() => shell.resume()));
    on('b-restart', clicked(() => {
      const t = shell.trial;
      if (t) shell.startTrial(shell.track, t.challenge ? t.startGhost : null);
      else shell.startRace(shell.track);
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
