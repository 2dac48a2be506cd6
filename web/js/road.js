// The road's measures and the camera that looks down it, shared by the track builder, the
// race simulation and the renderer, plus the small numeric helpers all three use. This module
// imports nothing, so the modules that need these figures never need each other for them.

/** Length of one road segment, in world units. */
export const SEG_LEN = 200;
/** Half the road's width, in world units: an offset of 1 is the road's edge. */
export const ROAD_W = 2000;
/** Segments per rumble stripe (light or dark). */
export const RUMBLE_LEN = 3;
/** Lanes painted on the road. */
export const LANES = 3;
/** Index of the segment under the start and finish arch. */
export const GATE_SEG = 30;
/** One simulation step, in seconds: the race runs 60 steps a second. */
export const STEP = 1 / 60;
/** Reference top speed, world units a second: one segment a step. */
export const MAX_SPEED = SEG_LEN / STEP;
/** Height of the camera above the road, in world units. */
export const CAM_HEIGHT = 1000;
/** Vertical field of view of the camera, in degrees. */
export const FOV = 100;
/**
 * Depth of the projection plane, 1 / tan(FOV / 2), written out: the race places its car from
 * it, so it must be the same number in every browser, which a library tangent is not bound to give.
 */
export const CAM_DEPTH = 0.83909963117728;
/** Distance from the camera to the player's car, in world units. */
export const PLAYER_Z = CAM_HEIGHT * CAM_DEPTH;
/** Segments drawn ahead of the camera. */
export const DRAW_DIST = 300;
/** Width of a car, in world units. */
export const CAR_W = 420;
/** Half a car's width, in road offsets. */
export const CAR_HALF = CAR_W / ROAD_W;
/** World distance of the start and finish line from the start of the loop. */
export const GATE_Z = GATE_SEG * SEG_LEN;

/** Small numeric helpers shared by the race, the renderer and the head-up display. */
export const U = {
  /** @param {number} v @param {number} a @param {number} b */
  clamp: (v, a, b) => Math.max(a, Math.min(b, v)),
  /** @param {number} a @param {number} b @param {number} p */
  interp: (a, b, p) => a + (b - a) * p,
  /**
   * Whether two spans (centre, width) overlap, each width scaled by pct.
   * @param {number} x1 @param {number} w1 @param {number} x2 @param {number} w2 @param {number} [pct]
   */
  overlap(x1, w1, x2, w2, pct = 1) {
    const h1 = (w1 * pct) / 2;
    const h2 = (w2 * pct) / 2;
    return !(x1 + h1 < x2 - h2 || x1 - h1 > x2 + h2);
  },
  /** @param {number} d distance fraction @param {number} density */
  fog: (d, density) => 1 / Math.pow(Math.E, d * d * density),
  /** English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st... @param {number} n */
  ord(n) {
    const teen = Math.abs(n) % 100;
    if (teen >= 11 && teen <= 13) return n + 'th';
    const last = Math.abs(n) % 10;
    return n + (last === 1 ? 'st' : last === 2 ? 'nd' : last === 3 ? 'rd' : 'th');
  },
};
