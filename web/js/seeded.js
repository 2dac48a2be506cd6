// The game's seeded generator, for everything that must come out the same on every run and
// every machine: track layouts, painted pictures, a championship's forms. Nothing else here.

/**
 * The repeatable generator every track layout is drawn from (a 32-bit linear congruential
 * generator), so a track comes out the same on every run and every machine.
 * @param {number} seed
 * @returns {() => number} draws in [0, 1)
 */
export function seededRandom(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}
