// The main menu. Its buttons open other screens by their `data-go`; Quit is the desktop
// window's only (a web page cannot close its own tab).

import { $, on, clicked } from '../dom.js';
import { initDayCard, fillDayCard } from './day-card.js';

/** @type {import('../router.js').Screen} */
export const menu = {
  id: 'menu',
  init(shell) {
    const host = shell.host;
    on('b-quit', clicked(() => {
      if (typeof host.goQuit === 'function') host.goQuit();
      else window.close();
    }));
    if (typeof host.goQuit !== 'function') $('b-quit').classList.add('hidden');
    initDayCard(shell);
  },
  open: fillDayCard,
};
