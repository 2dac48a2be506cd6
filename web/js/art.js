// Procedural art: every picture of the game is painted here by code.
// (Painters are filled in by the rendering work; until then they return blank images
// of their final sizes so the rest of the game can be built and tested.)

/**
 * Makes an off-screen image of w x h pixels and lets fn paint it.
 * @param {number} w
 * @param {number} h
 * @param {(ctx: OffscreenCanvasRenderingContext2D, w: number, h: number) => void} [fn]
 * @returns {OffscreenCanvas}
 */
function mk(w, h, fn) {
  const c = new OffscreenCanvas(w, h);
  const ctx = /** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d'));
  if (fn) fn(ctx, w, h);
  return c;
}

const blank = (w, h) => () => mk(w, h);

export const Art = {
  mk,
  car: blank(360, 236),
  coin: blank(128, 128),
  nitro: blank(110, 180),
  gate: blank(1200, 440),
  chevron: blank(200, 260),
  billboard: blank(460, 320),
  tree: blank(300, 420),
  pine: blank(260, 440),
  palm: blank(360, 500),
  cactus: blank(220, 380),
  bush: blank(260, 150),
  rock: blank(260, 180),
  house: blank(380, 320),
  lamp: blank(220, 560),
  building: blank(380, 600),
  snowman: blank(220, 300),
  umbrella: blank(300, 320),
  cloudsLayer: blank(2048, 300),
  farLayer: blank(2048, 300),
  nearLayer: blank(2048, 200),
};
