// What every kind of race shares and none owns: the lap announcement for screen readers, and
// one player's frame (the race as seen from their car, with their display over it).

import { U } from '../road.js';
import { DIFFS } from '../catalog.js';
import { announce } from '../dom.js';
import { PLAYER_LABELS } from '../twoplayer.js';

/** @typedef {import('../engine.js').Race} Race */
/** @typedef {import('../engine.js').PlayerCar} PlayerCar */

/**
 * Announces the place each time a player starts a new lap of a race they drive (the race's
 * lap hook): with several players, which player it is.
 * @param {Race} r @param {PlayerCar} car
 */
export function announceLap(r, car) {
  const who = r.players.length > 1 ? `${PLAYER_LABELS[car.index]}: ` : '';
  if (car.lastLap < r.laps) announce(`${who}Lap ${car.lastLap + 1} of ${r.laps}, ${U.ord(car.rank)} place`);
}

/** The difficulty a race is run at, as its index. @param {Race} r */
export const diffIndex = (r) => DIFFS.indexOf(r.diff);
