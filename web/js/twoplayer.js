// Players on one screen (two to four): how each player is marked (a label and a colour, never
// the colour alone), the colours of a car that more than one player drives, and what a race of
// several players leaves behind when it ends: every player's place and time, and nothing paid.
// Nothing here touches the document.

import { Art, makeHalvings } from './art.js';
import { CARS } from './catalog.js';
import { shared } from './levels.js';

/** @typedef {import('./levels.js').Image} Image */

/** Each player's mark, by player number from 0. */
export const PLAYER_LABELS = /** @type {const} */ (['P1', 'P2', 'P3', 'P4']);

/**
 * Each player's colour, by player number: white lettering on each reads at 4.5:1 or more. The
 * mark (P1 to P4) always stands on or beside the colour, so no player is told by colour alone;
 * the first two differ for people who do not see red from green too (blue against orange).
 */
export const PLAYER_COLORS = /** @type {const} */ (['#1f64c8', '#b8480f', '#187a3a', '#7a3fb0']);

/**
 * The colour the second of two players driving the same car gets, by CARS row: far from the
 * car's own colour and from every rival's livery.
 */
export const TWIN_TINTS = /** @type {const} */ (['#1fae4f', '#1fae4f', '#e8322a', '#1fae4f']);

/**
 * The tints a car of a third or fourth player may get when its car is taken, in the order
 * they are tried after the car's twin tint: the hues of the catalog's four bodies and green.
 */
const MORE_TINTS = /** @type {const} */ (['#1fae4f', '#e8322a', '#2a7de8', '#8b3fd9']);

/** Hue in degrees of a #rrggbb colour. @param {string} hex */
function hueOf(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const max = Math.max(r, g, b);
  const d = max - Math.min(r, g, b);
  if (d === 0) return 0;
  const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return (h * 60 + 360) % 360;
}

/** Whether two colours' hues are close enough to be taken for one another on the road. @param {string} a @param {string} b */
function near(a, b) {
  const d = Math.abs(hueOf(a) - hueOf(b));
  return Math.min(d, 360 - d) < 40;
}

/**
 * The tint each player's car is drawn in, by player: null for the car's own colour (the first
 * player in a car), else a colour no earlier player's car is seen in. The second player in a
 * car gets its twin tint while that one is free, as two players always did; later ones the
 * first free tint of the rest.
 * @param {readonly number[]} cars CARS row of each player
 * @returns {(string | null)[]}
 */
export function playerTints(cars) {
  /** @type {string[]} */
  const seen = [];
  return cars.map((c, k) => {
    if (cars.indexOf(c) === k) {
      seen.push(CARS[c].color);
      return null;
    }
    const tries = [TWIN_TINTS[c] ?? TWIN_TINTS[0], ...MORE_TINTS];
    const tint = tries.find((t) => !near(t, CARS[c].color) && !seen.some((o) => near(o, t))) ?? tries[0];
    seen.push(tint);
    return tint;
  });
}

/** Tinted car pictures, by CARS row and tint, painted on first use. @type {Map<string, Image>} */
const tinted = new Map();

/**
 * The picture of a car in a tint: the same picture with the hue of every coloured pixel turned
 * to the tint, its lightness and the white, grey and black parts kept. Painted once per car and
 * tint, with the pre-shrunk copies a car on the road is drawn from.
 * @param {number} car CARS row
 * @param {string} tint
 * @returns {Image}
 */
export function tintImage(car, tint) {
  const key = car + tint;
  let img = tinted.get(key);
  if (img) return img;
  const src = /** @type {OffscreenCanvas} */ (shared().playerCars[car]);
  img = Art.mk(src.width, src.height, (c, w, h) => {
    c.drawImage(src, 0, 0);
    c.globalCompositeOperation = 'hue';
    c.fillStyle = tint;
    c.fillRect(0, 0, w, h);
    // The fill covered the see-through pixels too: keep only the car's own cover.
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(src, 0, 0);
  });
  tinted.set(key, makeHalvings(img));
  return img;
}

/** The picture of a car in its twin colour, the second player's in the same car. @param {number} car CARS row */
export const twinImage = (car) => tintImage(car, TWIN_TINTS[car] ?? TWIN_TINTS[0]);

/**
 * The picture each player's car is drawn with, by player: the car's own, except that a car
 * already driven by an earlier player is drawn in a tint of its own (see playerTints).
 * @param {readonly number[]} cars CARS row of each player
 * @returns {Image[]}
 */
export function playerImages(cars) {
  const images = shared();
  const tints = playerTints(cars);
  return cars.map((c, k) => {
    const t = tints[k];
    return t === null ? images.playerCars[c] : tintImage(c, t);
  });
}

/** The colour a player's car is seen in on the road. @param {readonly number[]} cars @param {number} k */
export function carColor(cars, k) {
  return playerTints(cars)[k] ?? CARS[cars[k]].color;
}

/**
 * One player's line of the results of a race of several players.
 * @typedef {object} PlayerResult
 * @property {string} label 'P1' to 'P4'
 * @property {string} color the player's colour
 * @property {number} car CARS row of the car driven
 * @property {number} rank finishing place among all six cars
 * @property {number} time finishing time in seconds
 */

/**
 * What a race of several players on one screen leaves behind: each player's place and time. It pays nothing, no
 * coins and no stars, and records no best time: a race against a friend on one screen is
 * for fun, and its prizes would go to one save.
 * @typedef {object} CoupleResult
 * @property {PlayerResult[]} players by player number
 * @property {0} coins
 * @property {0} stars
 */

/**
 * The results of a finished race of several players.
 * @param {{players: readonly {carIndex: number, finishRank: number, finishTime: number}[]}} race
 * @returns {CoupleResult}
 */
export function coupleResult(race) {
  return {
    players: race.players.map((c, k) => ({
      label: PLAYER_LABELS[k], color: PLAYER_COLORS[k], car: c.carIndex, rank: c.finishRank, time: c.finishTime,
    })),
    coins: 0,
    stars: 0,
  };
}
