// The attract race: computer cars on a random track behind the start screen and the menus,
// with the menus' music. Nobody drives it and it pays nothing; it never finishes.

import { Race } from '../engine.js';
import { viewOf } from '../render.js';
import { MAX_SPEED, STEP } from '../road.js';
import { LEVELS, CARS } from '../catalog.js';
import { raceParticles } from '../race-particles.js';
import { W, H } from './session.js';

/** @typedef {import('./session.js').Mode} Mode */

/** A new attract race on a random track in a random car. @returns {Mode} */
export function attractMode() {
  // Seen but never heard: the menus have their own music.
  const race = new Race(Math.floor(Math.random() * LEVELS.length), Math.floor(Math.random() * CARS.length), { attract: true })
    .listen(raceParticles);
  race.players[0].speed = 0.5 * MAX_SPEED;
  const view = viewOf(race);
  return {
    kind: 'attract',
    race,
    track: /** @type {number} */ (race.levelIndex),
    seats: [],
    results: 'menu',
    music: 'menu',
    step(inputs) {
      race.update(STEP, inputs[0]);
    },
    draw(ctx, alpha) {
      view.draw(ctx, 0, 0, W, H, alpha);
    },
    resultsAfter: () => -Infinity,
    again: null,
  };
}
