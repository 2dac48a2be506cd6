// The start screen: PLAY, once the game has loaded, starts the sound and opens the menu.

import { Sound } from '../audio.js';
import { on } from '../dom.js';
import { show } from '../router.js';

/** @type {import('../router.js').Screen} */
export const splash = {
  id: 'splash',
  init() {
    on('b-start', () => {
      Sound.init();
      Sound.click();
      show('menu');
    });
  },
};
