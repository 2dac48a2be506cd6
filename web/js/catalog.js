// The game's catalog: the cars, the difficulties, the rivals and the six tracks, as plain
// tables. Nothing here paints or plays: the save record and the track maker read these without
// the pictures and the sound (the themes, which paint their scenery, are levels.js's).

/** @typedef {CanvasImageSource} Image */

/**
 * @typedef {object} CarModel
 * @property {string} name
 * @property {string} color body colour
 * @property {string} stripe racing stripe colour
 * @property {number} price coins to buy; 0 for the starter car
 * @property {number} top top speed as a fraction of MAX_SPEED
 * @property {number} accel acceleration factor on MAX_SPEED / 5
 * @property {number} handling steering factor
 */

/** @type {readonly CarModel[]} */
export const CARS = [
  { name: 'Kelvo Roadster', color: '#e8322a', stripe: '#ffffff', price: 0, top: 0.86, accel: 0.95, handling: 1.0 },
  { name: 'Blue Bolt', color: '#2a7de8', stripe: '#ffd23f', price: 400, top: 0.90, accel: 1.05, handling: 1.05 },
  { name: 'Lime Racer', color: '#4cc42a', stripe: '#1d1d26', price: 1200, top: 0.94, accel: 1.12, handling: 1.12 },
  { name: 'Purple Phantom', color: '#8b3fd9', stripe: '#ff9ef0', price: 2500, top: 0.99, accel: 1.22, handling: 1.2 },
];

/**
 * @typedef {object} Difficulty
 * @property {string} key name of the progress record in the save
 * @property {string} name display name
 * @property {number} rival factor on every rival's skill
 * @property {[number, number]} ahead target factors while a rival leads by more than 5000 / 2500
 * @property {[number, number]} behind target factors while a rival trails by more than 6000 / 2500
 * @property {number} crash factor on the player's speed at a scenery crash
 * @property {number} regen nitro refill per second (fractions of a tank)
 * @property {number} bonus factor on the finishing coin bonus
 * @property {string} col pill colour
 */

/** @type {readonly Difficulty[]} */
export const DIFFS = [
  { key: 'easy', name: 'Easy', rival: 0.9, ahead: [0.84, 0.93], behind: [1.04, 1.02], crash: 0.5, regen: 0.04, bonus: 1, col: '#4dbb22' },
  { key: 'medium', name: 'Medium', rival: 1.0, ahead: [0.9, 0.96], behind: [1.1, 1.04], crash: 0.3, regen: 0.025, bonus: 1.5, col: '#ff9a1a' },
  { key: 'hard', name: 'Hard', rival: 1.0, ahead: [0.96, 1.0], behind: [1.08, 1.04], crash: 0.2, regen: 0.02, bonus: 2, col: '#e8432a' },
];

/**
 * Body and stripe colours of the six rival liveries, parallel to RIVAL_NAMES.
 * @type {readonly [string, string][]}
 */
export const RIVAL_COLORS = [
  ['#ff8c1a', '#fff'],
  ['#ffd21a', '#1d1d26'],
  ['#1ac4b4', '#fff'],
  ['#ff4fa3', '#fff'],
  ['#f4f4f4', '#e8322a'],
  ['#3b4a6b', '#ffd23f'],
];

/** @type {readonly string[]} */
export const RIVAL_NAMES = ['Max', 'Rosa', 'Kenji', 'Lulu', 'Otto', 'Ivy'];

/**
 * @typedef {object} Level
 * @property {string} name
 * @property {string} theme key into THEMES
 * @property {number} seed track builder seed (times 9973)
 * @property {number[]} curves curve strengths to pick from; 4 and up get chevrons
 * @property {number[]} hills hill sizes to pick from, in SEG_LEN of height
 * @property {number} length segment count the section loop must reach
 * @property {number} laps
 * @property {[number, number]} rivals rival skill range, fractions of MAX_SPEED
 * @property {number} [maxSlope] steepest climb or fall of one segment, in segment lengths of
 *   height per segment. A track made from a word sets it: its hills and bumps are held to it, hills in
 *   bends steer back toward the middle heights as plain hills do, and the last sweep back to
 *   the start's height is drawn out as far as needed. The catalog's tracks leave it out.
 */

/** @type {readonly Level[]} */
export const LEVELS = [
  { name: 'Kelvo Meadows', theme: 'meadow', seed: 11, curves: [2, 3, 4], hills: [10, 20, 30], length: 1300, laps: 3, rivals: [0.60, 0.78] },
  { name: 'Palm Beach', theme: 'beach', seed: 23, curves: [2, 4, 5], hills: [10, 20], length: 1400, laps: 3, rivals: [0.66, 0.82] },
  { name: 'Canyon Run', theme: 'canyon', seed: 37, curves: [3, 4, 6], hills: [20, 30, 45], length: 1500, laps: 3, rivals: [0.70, 0.86] },
  { name: 'Frosty Peaks', theme: 'snow', seed: 41, curves: [3, 5, 6], hills: [20, 40, 55], length: 1500, laps: 3, rivals: [0.73, 0.89] },
  { name: 'Autumn Woods', theme: 'autumn', seed: 59, curves: [4, 5, 7], hills: [20, 35, 50], length: 1600, laps: 3, rivals: [0.75, 0.91] },
  { name: 'Neon City', theme: 'city', seed: 73, curves: [4, 6, 7], hills: [15, 30, 45], length: 1700, laps: 3, rivals: [0.77, 0.93] },
];
