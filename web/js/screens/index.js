// Every screen of the game, in one table. A new screen is a module beside this one and a line
// here: in SCREENS when the start screen or the menu over the attract race can show it, else
// in LATER, whose modules the page loads only once the start screen is up, so that the
// first screen waits for none of them (the router opens one of those as soon as it is in).

import { splash } from './splash.js';
import { menu } from './menu.js';
import { howto } from './howto.js';
import { options } from './options.js';
import { hud } from './hud.js';
import { pause } from './pause.js';
import { couple } from './couple.js';

/** The screens loaded with the page. @type {import('../router.js').Screen[]} */
export const SCREENS = [splash, menu, howto, options, hud, pause, couple];

/**
 * The screens loaded after the first screen, by id, each with its module's loader.
 * @type {Record<string, () => Promise<import('../router.js').Screen>>}
 */
export const LATER = {
  levels: () => import('./levels.js').then((m) => m.levels),
  garage: () => import('./garage.js').then((m) => m.garage),
  controls: () => import('./controls.js').then((m) => m.controls),
  trial: () => import('./trial.js').then((m) => m.trial),
  results: () => import('./results.js').then((m) => m.results),
  tresults: () => import('./trial-results.js').then((m) => m.tresults),
  standings: () => import('./standings.js').then((m) => m.standings),
  podium: () => import('./podium.js').then((m) => m.podium),
  cresults: () => import('./couple-results.js').then((m) => m.cresults),
  replay: () => import('./replay.js').then((m) => m.replay),
  replays: () => import('./replays.js').then((m) => m.replays),
  photo: () => import('./photo.js').then((m) => m.photo),
  custom: () => import('./custom.js').then((m) => m.custom),
  board: () => import('./board.js').then((m) => m.board),
};
