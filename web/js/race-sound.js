// The sound of a race: a listener (see Race.listen in engine.js) that turns what the race tells
// into the game's sound calls. A race that must be silent (the attract race, a lap replayed out
// of sight) is simply not given it.

import { Sound } from './audio.js';

/** @typedef {import('./engine.js').PlayerCar} PlayerCar */
/** @typedef {import('./engine.js').RaceListener} RaceListener */

/**
 * The race's sounds. A race of one player uses the one engine and nitro voice the game always
 * had; with more, each player's car has a voice of its own, by its player number.
 * @type {RaceListener}
 */
export const raceSound = {
  count() {
    Sound.beep(false);
  },
  go() {
    Sound.beep(true);
  },
  nitro(car) {
    if (car.race.players.length === 1) Sound.setNitro(car.nitroOn);
    else Sound.setNitro(car.nitroOn, car.index);
  },
  engine(car, racing) {
    if (car.race.players.length === 1) Sound.setEngine(car.speedPct, racing);
    else Sound.setEngine(car.speedPct, racing, car.index);
  },
  crash() {
    Sound.crash();
  },
  bump() {
    Sound.bump();
  },
  coin() {
    Sound.coin();
  },
  bottle() {
    Sound.powerup();
  },
  lap() {
    Sound.lap();
  },
};
