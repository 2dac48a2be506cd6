// Every screen of the game, in one table. A new screen is a module beside this one and a line
// here.

import { splash } from './splash.js';
import { menu } from './menu.js';
import { levels } from './levels.js';
import { garage } from './garage.js';
import { howto } from './howto.js';
import { options } from './options.js';
import { controls } from './controls.js';
import { trial } from './trial.js';
import { hud } from './hud.js';
import { pause } from './pause.js';
import { results } from './results.js';
import { tresults } from './trial-results.js';
import { standings } from './standings.js';
import { podium } from './podium.js';
import { couple } from './couple.js';
import { cresults } from './couple-results.js';
import { custom } from './custom.js';
import { board } from './board.js';
import { replay } from './replay.js';
import { replays } from './replays.js';
import { photo } from './photo.js';

/** @type {import('../router.js').Screen[]} */
export const SCREENS = [
  splash, menu, levels, garage, howto, options, controls, trial, hud, pause, results, tresults,
  standings, podium, couple, cresults, custom, board, replay, replays, photo,
];
