// The game's core modules paint their pictures into OffscreenCanvas when a track is built or a
// race made; a server checking runs draws nothing, so in Node it gets a canvas that paints
// nowhere. Nothing the simulation computes depends on a pixel. Installed only where there is
// no OffscreenCanvas of the platform's own.

const noop = () => {};
const gradient = () => ({ addColorStop: noop });

/** A 2D context that keeps the state it is given and paints nothing. */
function context(canvas) {
  const ctx = {
    canvas,
    createLinearGradient: gradient,
    createRadialGradient: gradient,
    createConicGradient: gradient,
    createPattern: () => ({ setTransform: noop }),
    measureText: (/** @type {string} */ text) => ({ width: String(text).length * 10, actualBoundingBoxAscent: 8, actualBoundingBoxDescent: 2 }),
    getImageData: (/** @type {number} */ x, /** @type {number} */ y, /** @type {number} */ w, /** @type {number} */ h) =>
      ({ width: w, height: h, data: new Uint8ClampedArray(w * h * 4) }),
    getTransform: () => ({ a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 }),
    isPointInPath: () => false,
  };
  // Any other method (fillRect, arc, drawImage, ...) does nothing; any field set is kept.
  return new Proxy(ctx, { get: (t, k) => (k in t ? t[k] : noop) });
}

export class NoCanvas {
  /** @param {number} width @param {number} height */
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.ctx = null;
  }

  getContext() {
    this.ctx ??= context(this);
    return this.ctx;
  }

  transferToImageBitmap() {
    return this;
  }
}

if (!globalThis.OffscreenCanvas) globalThis.OffscreenCanvas = /** @type {any} */ (NoCanvas);
