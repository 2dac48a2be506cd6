// A single race: a catalog track or a made one, against five rivals, in the car and at the
// difficulty the player has selected. Its finish pays coins and the placement bonus at its
// difficulty, and on a catalog track stars, the best time and the next track; a made track
// keeps its own best time instead.

import { Race } from '../engine.js';
import { viewOf } from '../render.js';
import { STEP } from '../road.js';
import { drawHUD } from '../hud.js';
import { applyRace, applyMadeRace } from '../save.js';
import { levelOfTrack } from '../generate.js';
import { getSave, writeSave } from '../store.js';
import { announceLap, raced } from './common.js';
import { W, H, session } from './session.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../generate.js').TrackRef} TrackRef */

/**
 * A single race on a track, in a car, at a difficulty.
 * @param {TrackRef} track @param {number} car CARS row @param {number} diff difficulty index
 * @returns {Mode}
 */
export function singleRace(track, car, diff) {
  const race = raced(new Race(levelOfTrack(track), car, { diff }));
  const view = viewOf(race);
  race.onLap = announceLap;
  race.onFinish = (r) => {
    const sv = getSave();
    const p = r.players[0];
    r.result = typeof track === 'number'
      ? applyRace(sv, track, p.finishRank, p.finishTime, p.coins, diff)
      : applyMadeRace(sv, track, p.finishRank, p.finishTime, p.coins, diff);
    writeSave();
  };
  return {
    kind: 'race',
    race,
    track,
    seats: [],
    results: 'results',
    music: 'race',
    step(inputs) {
      race.update(STEP, inputs[0]);
    },
    draw(ctx, alpha, _dt, hud) {
      view.draw(ctx, 0, 0, W, H, alpha);
      if (hud) drawHUD(race, ctx, session.wait, car);
    },
    resultsAfter: () => 0,
    again: () => singleRace(track, car, diff),
  };
}
