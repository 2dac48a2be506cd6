// Touch: where the on-screen controls go on a touch screen (never over a figure of the
// display), and which of them a finger holds right now. The buttons themselves are the race
// display's screen's (screens/hud.js), which tells this module what is held.

/** @typedef {{x: number, y: number, w: number, h: number}} Rect */

/** Design-space areas of the head-up display that no on-screen control may cover. */
export const HUD_ZONES = /** @type {const} */ ([
  { name: 'position', x: 18, y: 16, w: 190, h: 130 },
  { name: 'lap', x: 400, y: 16, w: 480, h: 128 },
  { name: 'coins', x: 1050, y: 16, w: 140, h: 64 },
  { name: 'pause', x: 1204, y: 16, w: 58, h: 58 },
  { name: 'speedometer', x: 17, y: 499, w: 214, h: 214 },
  { name: 'nitro', x: 936, y: 616, w: 332, h: 72 },
]);

/** The on-screen buttons of a touch screen, in the order they are laid out. */
export const TOUCH_KEYS = /** @type {const} */ (['left', 'right', 'brake', 'accel', 'nitro', 'pause']);
/** @typedef {typeof TOUCH_KEYS[number]} TouchKey */

/**
 * Where the stage sits in a window: scaled as a whole to fit and centred.
 * @param {number} vw @param {number} vh
 */
export function stageBox(vw, vh) {
  const s = Math.min(vw / 1280, vh / 720);
  return { s, x: (vw - 1280 * s) / 2, y: (vh - 720 * s) / 2, w: 1280 * s, h: 720 * s };
}

/**
 * The on-screen controls' boxes in window pixels. Turned sideways, the steering pair sits at
 * the left between the position box and the speedometer and the pedals and nitro at the
 * right between the coin box and the nitro gauge, so no figure of the display is covered.
 * Upright, the stage is a band across the middle and the controls use the bar under it.
 * Buttons are sized for thumbs: a fifth of the window's short side, within 56 to 112 px.
 * @param {number} vw @param {number} vh
 * @returns {{portrait: boolean, size: number, boxes: Record<TouchKey, Rect>}}
 */
export function touchLayout(vw, vh) {
  const st = stageBox(vw, vh);
  const m = 10;
  const g = 12;
  let t = Math.min(112, Math.max(56, 0.2 * Math.min(vw, vh)));
  const portrait = vh > vw;
  /** @param {number} x @param {number} y @param {number} s */
  const box = (x, y, s) => ({ x, y, w: s, h: s });
  if (portrait) {
    const bar = vh - (st.y + st.h);
    t = Math.max(44, Math.min(t, (bar - 2 * m - g) / 2, (vw - 2 * m - 3 * g) / 4));
    const p = Math.round(0.75 * t);
    const low = vh - m - t;
    return {
      portrait,
      size: t,
      boxes: {
        left: box(m, low, t),
        right: box(m + t + g, low, t),
        brake: box(vw - m - 2 * t - g, low, t),
        accel: box(vw - m - t, low, t),
        nitro: box(vw - m - t, low - t - g, t),
        pause: box(vw - m - p, Math.max(m, st.y - m - p), p),
      },
    };
  }
  /** @param {number} x */
  const X = (x) => st.x + x * st.s;
  /** @param {number} y */
  const Y = (y) => st.y + y * st.s;
  // Free bands of the stage: left from the edge to x 330 between y 160 and 490; right from
  // x 950 to the edge between y 96 and 606.
  const p0 = 0.75;
  t = Math.max(44, Math.min(
    t,
    (X(330) - m - g) / 2,
    Y(490) - Y(160),
    (vw - m - g - X(950)) / 2,
    (Y(606) - Y(96) - 2 * g) / (2 + p0),
  ));
  const p = Math.round(p0 * t);
  const low = Y(606) - t;
  return {
    portrait,
    size: t,
    boxes: {
      left: box(m, Y(490) - t, t),
      right: box(m + t + g, Y(490) - t, t),
      brake: box(vw - m - 2 * t - g, low, t),
      accel: box(vw - m - t, low, t),
      nitro: box(vw - m - t, low - t - g, t),
      pause: box(vw - m - p, Y(96), p),
    },
  };
}


/** The driving flags the touch controls hold. @type {Record<'up' | 'down' | 'left' | 'right' | 'nitro', boolean>} */
export const touch = { up: false, down: false, left: false, right: false, nitro: false };
