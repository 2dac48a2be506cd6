// The head-up display's screen: nothing but the pause button over the race (the display itself
// is drawn on the canvas each frame).

import { $, clicked } from '../dom.js';

/** @type {import('../router.js').Screen} */
export const hud = {
  id: 'hud',
  init(shell) {
    $('b-pause').addEventListener('click', clicked(() => {
      if (shell.mode === 'race') shell.pause();
    }));
  },
  // Behind another screen the pause button is out of the Tab order.
  open() {
    $('b-pause').tabIndex = 0;
  },
  close() {
    $('b-pause').tabIndex = -1;
  },
};
