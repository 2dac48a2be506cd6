// Two players on one screen: the stage cut into a top half for the first player and a bottom
// half for the second, each the race as seen from that player's car with that player's own
// display over it, and a dark line between them. A frame allocates nothing: the views and
// displays are made once per race and keep what they drew last.

import { RaceView } from './render.js';
import { Hud, partLayout } from './hud.js';
import { PLAYER_COLORS, PLAYER_LABELS } from './twoplayer.js';

/** @typedef {import('./engine.js').Race} Race */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/** The stage's width, and each half's height. */
const W = 1280;
const HALF = 360;
/** The line between the halves, in pixels, centred on their seam. */
const SEAM = 4;

/** A race drawn for two players, one half of the stage each. */
export class SplitScreen {
  /** @param {Race} race a race with a car per player */
  constructor(race) {
    this.race = race;
    /** Each player's view, following that player's car. */
    this.views = race.players.map((car) => new RaceView(race, car));
    /** Each player's display. */
    this.huds = race.players.map((_, k) => new Hud(partLayout(W, HALF), PLAYER_LABELS[k], PLAYER_COLORS[k]));
  }

  /**
   * Draws the race (alpha of a step past the last step) with each player's view in its half,
   * and, when `hud`, each player's display over it.
   * @param {Ctx} ctx the stage's context
   * @param {number} alpha
   * @param {boolean} hud
   * @param {number} dt seconds since the last frame
   */
  draw(ctx, alpha, hud, dt) {
    const players = this.race.players;
    for (let k = 0; k < this.views.length; k++) this.views[k].draw(ctx, 0, k * HALF, W, HALF, alpha);
    if (hud) for (let k = 0; k < this.huds.length; k++) this.huds[k].draw(this.race, players[k], ctx, 0, k * HALF, dt);
    ctx.fillStyle = '#0b1230';
    ctx.fillRect(0, HALF - SEAM / 2, W, SEAM);
  }
}
