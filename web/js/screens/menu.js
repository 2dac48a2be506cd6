// The main menu. Its buttons open other screens by their `data-go`; Quit is the desktop
// window's only (a web page cannot close its own tab). A championship under way is offered
// beside them, and the trophies won are shown (champ.js). Two players need a keyboard or two
// pads: on a touch screen without them, the 2-4 Players button says so and does nothing.

import { Sound } from '../audio.js';
import { $, on, clicked } from '../dom.js';
import { Host } from '../host.js';
import { initMenuSeason, syncMenuSeason, leaveMenuSeason } from './champ.js';
import { show } from '../router.js';
import { twoCanPlay } from './couple.js';


/** The 2-4 Players button as the device allows. */
function syncCouple() {
  const b = $('b-couple');
  const can = twoCanPlay();
  b.classList.toggle('off', !can);
  b.setAttribute('aria-disabled', String(!can));
  $('m-couple-need').classList.toggle('hidden', can);
}
import { initDayCard, fillDayCard } from './day-card.js';

/** @type {import('../router.js').Screen} */
export const menu = {
  id: 'menu',
  init(shell) {
    on('b-quit', clicked(() => {
      if (Host.quit.here()) Host.quit.call().catch(() => {});
      else window.close();
    }));
    if (!Host.quit.here()) $('b-quit').classList.add('hidden');
    initMenuSeason();
    initDayCard(shell);
    on('b-couple', () => {
      if (twoCanPlay()) {
        Sound.click();
        show('couple');
      } else {
        Sound.nope();
        syncCouple();
      }
    });
  },
  open() {
    syncCouple();
    syncMenuSeason();
    fillDayCard();
  },
  close: leaveMenuSeason,
};
