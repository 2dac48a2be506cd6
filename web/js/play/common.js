// What every kind of race shares and none owns: the lap announcement for screen readers, the
// difficulty a race is run at, and what listens to a race the players drive (its particles,
// its sound and the pads' rumble).

import { DIFFS } from '../catalog.js';
import { announce } from '../dom.js';
import { PLAYER_LABELS } from '../twoplayer.js';
import { raceSound } from '../race-sound.js';
import { raceParticles } from '../race-particles.js';
import { padRumble } from '../input/seats.js';
import { t } from '../i18n.js';

/** @typedef {import('../engine.js').Race} Race */
/** @typedef {import('../engine.js').PlayerCar} PlayerCar */

/**
 * Announces the place each time a player starts a new lap of a race they drive (the race's
 * lap hook): with several players, which player it is.
 * @param {Race} r @param {PlayerCar} car
 */
export function announceLap(r, car) {
  const who = r.players.length > 1 ? `${PLAYER_LABELS[car.index]}: ` : '';
  if (car.lastLap < r.laps) announce(t('said-lap', { who, lap: car.lastLap + 1, laps: r.laps, rank: car.rank }));
}

/** The difficulty a race is run at, as its index. @param {Race} r */
export const diffIndex = (r) => DIFFS.indexOf(r.diff);

/**
 * A race the players drive, as they see, hear and feel it: its particles, its sound and the
 * pads' rumble listen to what it tells.
 * @param {Race} race
 */
export const raced = (race) => race.listen(raceParticles).listen(raceSound).listen(padRumble);
