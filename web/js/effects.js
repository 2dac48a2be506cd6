// The race's effects as plain records: particles thrown from the player's car, the text that
// floats up from it, and falling snow. The race spawns and moves them step by step; the
// renderer draws them, carried on by the part of a step that has run since.

/**
 * @typedef {object} Particle
 * @property {number} x design space
 * @property {number} y
 * @property {number} vx per second
 * @property {number} vy per second, positive is down
 * @property {number} g downward acceleration
 * @property {number} life also the opacity; gone at 0
 * @property {number} decay life lost per second
 * @property {number} size radius or star arm
 * @property {string} col
 * @property {boolean} add additive blending
 * @property {boolean} star spinning cross
 */

/**
 * @typedef {object} Floater
 * @property {string} text
 * @property {number} x design space
 * @property {number} y
 * @property {number} life seconds
 * @property {string} col
 * @property {boolean} big lap messages
 */

/**
 * @typedef {object} SnowFlake
 * @property {number} x fraction of the surface width
 * @property {number} y fraction of the surface height
 * @property {number} s radius in design units
 * @property {number} v fall speed, surface heights per second
 */

/**
 * A snow flake's sideways speed at height y (surface heights), in surface widths per second:
 * a sway, less the slide against the steering. The race moves the flakes by it and a frame
 * carries them on by it, so both must use this one.
 * @param {number} y @param {number} slide
 */
export function flakeSway(y, slide) {
  return Math.sin(y * 10) * 0.02 - slide;
}
