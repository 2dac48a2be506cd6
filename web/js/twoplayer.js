// Two players on one screen: how each player is marked (a label and a colour, never the colour
// alone), the second car's own colours when both players drive the same car, and what a
// two-player race leaves behind when it ends: both players' places and times, and nothing paid.
// Nothing here touches the document.

import { Art, makeHalvings } from './art.js';
import { CARS } from './catalog.js';
import { shared } from './levels.js';

/** @typedef {import('./levels.js').Image} Image */

/** Each player's mark, by player number from 0. */
export const PLAYER_LABELS = /** @type {const} */ (['P1', 'P2']);

/**
 * Each player's colour, by player number: white lettering on either reads at 4.5:1 or more,
 * and the two are told apart by people who do not see red from green (blue against orange).
 */
export const PLAYER_COLORS = /** @type {const} */ (['#1f64c8', '#b8480f']);

/**
 * The colour the second of two players driving the same car gets, by CARS row: far from the
 * car's own colour and from every rival's livery.
 */
export const TWIN_TINTS = /** @type {const} */ (['#1fae4f', '#1fae4f', '#e8322a', '#1fae4f']);

/** Tinted car pictures, by CARS row, painted on first use. @type {Map<number, Image>} */
const twins = new Map();

/**
 * The picture of a car in its twin colour: the same picture with the hue of every coloured
 * pixel turned to the tint, its lightness and the white, grey and black parts kept. Painted
 * once per car, with the pre-shrunk copies a car on the road is drawn from.
 * @param {number} car CARS row
 * @returns {Image}
 */
export function twinImage(car) {
  let img = twins.get(car);
  if (img) return img;
  const src = /** @type {OffscreenCanvas} */ (shared().playerCars[car]);
  img = Art.mk(src.width, src.height, (c, w, h) => {
    c.drawImage(src, 0, 0);
    c.globalCompositeOperation = 'hue';
    c.fillStyle = TWIN_TINTS[car] ?? TWIN_TINTS[0];
    c.fillRect(0, 0, w, h);
    // The fill covered the see-through pixels too: keep only the car's own cover.
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(src, 0, 0);
  });
  twins.set(car, makeHalvings(img));
  return img;
}

/**
 * The picture each player's car is drawn with, by player: the car's own, except that a car
 * already driven by an earlier player is drawn in its twin colour.
 * @param {readonly number[]} cars CARS row of each player
 * @returns {Image[]}
 */
export function playerImages(cars) {
  const images = shared();
  return cars.map((c, k) => (cars.indexOf(c) < k ? twinImage(c) : images.playerCars[c]));
}

/** The colour a player's car is seen in on the road. @param {readonly number[]} cars @param {number} k */
export function carColor(cars, k) {
  const c = cars[k];
  return cars.indexOf(c) < k ? TWIN_TINTS[c] ?? TWIN_TINTS[0] : CARS[c].color;
}

/**
 * One player's line of a two-player race's results.
 * @typedef {object} PlayerResult
 * @property {string} label 'P1' or 'P2'
 * @property {string} color the player's colour
 * @property {number} car CARS row of the car driven
 * @property {number} rank finishing place among all six cars
 * @property {number} time finishing time in seconds
 */

/**
 * What a two-player race leaves behind: each player's place and time. It pays nothing, no
 * coins and no stars, and records no best time: a race against a friend on one screen is
 * for fun, and its prizes would go to one save.
 * @typedef {object} CoupleResult
 * @property {PlayerResult[]} players by player number
 * @property {0} coins
 * @property {0} stars
 */

/**
 * The results of a finished two-player race.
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
