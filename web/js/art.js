// Procedural art: every picture of the game is painted here by code, once, into off-screen
// images that the renderer and the menus only scale and draw. Painters are pure: the same
// arguments always give the same picture, so each seeded painter makes its own generator.

/** @typedef {OffscreenCanvas} Image */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */
/** @typedef {[number, number, number]} WavePart amplitude, periods across the width, phase */

/** The dark, slightly see-through outline of nearly every shape. */
const OUT = 'rgba(30,25,40,0.75)';
const TAU = Math.PI * 2;

/**
 * Makes a transparent image of w x h pixels and lets fn paint it.
 * @param {number} w
 * @param {number} h
 * @param {(ctx: Ctx, w: number, h: number) => void} [fn]
 * @returns {Image}
 */
function mk(w, h, fn) {
  const c = new OffscreenCanvas(w, h);
  const ctx = /** @type {Ctx} */ (c.getContext('2d'));
  // The signs by the road read as painted whatever the page's direction (a canvas of its own
  // would otherwise take it from the document, and paint "RACE ON!" as "!RACE ON" in Hebrew).
  ctx.direction = 'ltr';
  if (fn) fn(ctx, w, h);
  return c;
}

/**
 * Seeded generator (32-bit linear congruential): same seed, same sequence, in [0, 1).
 * @param {number} seed
 * @returns {() => number}
 */
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

/**
 * Red, green and blue of a "#rrggbb" colour.
 * @param {string} c
 * @returns {[number, number, number]}
 */
function hex(c) {
  const n = parseInt(c.slice(1, 7), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

/**
 * A lighter (p > 0) or darker (p < 0) tone of a "#rrggbb" colour, as rgb().
 * @param {string} c
 * @param {number} p
 */
function shade(c, p) {
  const t = p >= 0 ? 255 : 0;
  const a = Math.abs(p);
  // The tones are exact decimals (v + (t - v) x 0.55 of a channel of 50 is 22.5, which goes up to
  // 23), but binary floating point lands a hair below such halves (22.499999999999996); the tiny
  // allowance puts them back on the half so they round up as they should.
  const [r, g, b] = hex(c).map((v) => Math.floor(v + (t - v) * a + 0.5 + 1e-9));
  return `rgb(${r},${g},${b})`;
}

/**
 * Traces a rounded rectangle as a new path; the radius never exceeds half a side.
 * @param {Ctx} ctx
 * @param {number} x @param {number} y @param {number} w @param {number} h @param {number} r
 */
function rr(ctx, x, y, w, h, r) {
  r = Math.min(r, w / 2, h / 2);
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

/** @param {Ctx} ctx @param {number} x @param {number} y @param {number} r */
function circ(ctx, x, y, r) {
  ctx.beginPath();
  ctx.arc(x, y, r, 0, TAU);
}

/** @param {Ctx} ctx @param {number} x @param {number} y @param {number} rx @param {number} ry */
function ell(ctx, x, y, rx, ry) {
  ctx.beginPath();
  ctx.ellipse(x, y, rx, ry, 0, 0, TAU);
}

/**
 * A ball lit from the upper left, with a dark rim unless outline is false.
 * @param {Ctx} ctx
 * @param {number} x @param {number} y @param {number} r
 * @param {string} col "#rrggbb"
 * @param {boolean} [outline]
 */
function blob(ctx, x, y, r, col, outline = true) {
  if (outline) {
    circ(ctx, x, y, r + 4);
    ctx.fillStyle = OUT;
    ctx.fill();
  }
  const g = ctx.createRadialGradient(x - 0.35 * r, y - 0.4 * r, 0.1 * r, x, y, r);
  g.addColorStop(0, shade(col, 0.35));
  g.addColorStop(0.6, col);
  g.addColorStop(1, shade(col, -0.3));
  circ(ctx, x, y, r);
  ctx.fillStyle = g;
  ctx.fill();
}

// ---- small drawing shorthands ------------------------------------------------------------

/**
 * Traces a closed polygon through flat [x0, y0, x1, y1, ...] corners as a new path.
 * @param {Ctx} ctx @param {number[]} pts
 */
function poly(ctx, pts) {
  ctx.beginPath();
  ctx.moveTo(pts[0], pts[1]);
  for (let i = 2; i < pts.length; i += 2) ctx.lineTo(pts[i], pts[i + 1]);
  ctx.closePath();
}

/**
 * A linear gradient with evenly given stops: [[at, colour], ...].
 * @param {Ctx} ctx
 * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
 * @param {Array<[number, string]>} stops
 */
function lin(ctx, x0, y0, x1, y1, stops) {
  const g = ctx.createLinearGradient(x0, y0, x1, y1);
  for (const [at, c] of stops) g.addColorStop(at, c);
  return g;
}

/** @param {Ctx} ctx @param {number} a @param {number} b @param {Array<[number, string]>} stops */
export const vgrad = (ctx, a, b, stops) => lin(ctx, 0, a, 0, b, stops);
/** @param {Ctx} ctx @param {number} a @param {number} b @param {Array<[number, string]>} stops */
export const hgrad = (ctx, a, b, stops) => lin(ctx, a, 0, b, 0, stops);

/**
 * Fills the current path, then strokes it in the outline colour.
 * @param {Ctx} ctx @param {string | CanvasGradient} fill @param {number} width
 */
function fillOut(ctx, fill, width) {
  ctx.fillStyle = fill;
  ctx.fill();
  ctx.strokeStyle = OUT;
  ctx.lineWidth = width;
  ctx.stroke();
}

/** @param {Ctx} ctx @param {string | CanvasGradient} fill */
function fillWith(ctx, fill) {
  ctx.fillStyle = fill;
  ctx.fill();
}

/** Soft ground shadow under a standing object. @param {Ctx} ctx @param {number} x @param {number} y @param {number} rx @param {number} ry @param {string} col */
function shadow(ctx, x, y, rx, ry, col = 'rgba(0,0,0,0.25)') {
  ell(ctx, x, y, rx, ry);
  fillWith(ctx, col);
}

// ---- road objects ------------------------------------------------------------------------

/**
 * A cartoon car seen from behind.
 * @param {string} color body colour "#rrggbb"
 * @param {{stripe?: string, plate?: string}} [options]
 */
function car(color, options = {}) {
  const plate = options.plate ?? 'GO 123';
  return mk(360, 236, (ctx) => {
    ctx.lineJoin = 'round';
    shadow(ctx, 180, 216, 172, 18, 'rgba(0,0,0,0.35)');

    for (const x of [22, 274]) {
      rr(ctx, x, 148, 64, 76, 14);
      fillWith(ctx, '#1b1b22');
      ctx.beginPath();
      for (let i = 0; i < 5; i++) {
        ctx.moveTo(x + 8, 160 + 13 * i);
        ctx.lineTo(x + 56, 160 + 13 * i);
      }
      ctx.strokeStyle = '#333';
      ctx.lineWidth = 3;
      ctx.stroke();
    }

    rr(ctx, 10, 92, 340, 104, 34);
    fillOut(ctx, vgrad(ctx, 92, 196, [[0, shade(color, 0.35)], [0.35, color], [1, shade(color, -0.45)]]), 5);

    ctx.beginPath();
    ctx.moveTo(62, 100);
    ctx.quadraticCurveTo(80, 26, 112, 24);
    ctx.lineTo(248, 24);
    ctx.quadraticCurveTo(280, 26, 298, 100);
    ctx.closePath();
    fillOut(ctx, vgrad(ctx, 24, 100, [[0, shade(color, 0.15)], [1, shade(color, -0.25)]]), 5);

    ctx.beginPath();
    ctx.moveTo(84, 92);
    ctx.quadraticCurveTo(98, 40, 120, 38);
    ctx.lineTo(240, 38);
    ctx.quadraticCurveTo(262, 40, 276, 92);
    ctx.closePath();
    fillOut(ctx, vgrad(ctx, 38, 92, [[0, '#2a3654'], [1, '#6f8fc4']]), 3);
    ctx.save();
    ctx.clip();
    ctx.fillStyle = 'rgba(255,255,255,0.35)';
    poly(ctx, [130, 38, 165, 38, 125, 92, 90, 92]);
    ctx.fill();
    poly(ctx, [178, 38, 190, 38, 150, 92, 138, 92]);
    ctx.fill();
    ctx.restore();

    if (options.stripe) {
      ctx.fillStyle = options.stripe;
      ctx.fillRect(150, 94, 18, 74);
      ctx.fillRect(192, 94, 18, 74);
      ctx.fillRect(160, 24, 14, 14);
      ctx.fillRect(186, 24, 14, 14);
    }

    rr(ctx, 24, 74, 312, 18, 8);
    fillOut(ctx, shade(color, -0.5), 4);
    ctx.fillStyle = shade(color, -0.55);
    ctx.fillRect(70, 90, 14, 10);
    ctx.fillRect(276, 90, 14, 10);

    rr(ctx, 40, 100, 280, 12, 6);
    fillWith(ctx, 'rgba(255,255,255,0.28)');

    for (const x of [26, 254]) {
      rr(ctx, x, 116, 80, 28, 12);
      fillOut(ctx, vgrad(ctx, 116, 144, [[0, '#ff8a7a'], [0.5, '#e8231c'], [1, '#8a0d0d']]), 4);
      rr(ctx, x + 10, 120, 30, 6, 3);
      fillWith(ctx, 'rgba(255,255,255,0.6)');
    }

    rr(ctx, 142, 136, 76, 28, 5);
    fillOut(ctx, '#fbf6dc', 3);
    ctx.fillStyle = '#2b2b44';
    ctx.font = 'bold 18px sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(plate, 180, 151);

    rr(ctx, 18, 168, 324, 24, 12);
    fillOut(ctx, shade(color, -0.6), 3);

    for (const x of [118, 242]) {
      circ(ctx, x, 186, 9);
      fillWith(ctx, '#888');
      circ(ctx, x, 186, 5);
      fillWith(ctx, '#222');
    }
  });
}

/**
 * The game's icon: a rounded white tile holding a little race scene (sky with the sun,
 * grass, the road running to the horizon) and the player's car from behind, the same
 * picture the desktop window carries. Laid out on 256 units and scaled to size pixels.
 * @param {number} size
 * @param {string} color the car's body colour "#rrggbb"
 * @param {string} [stripe] the car's stripe colour
 */
function icon(size, color, stripe) {
  const body = car(color, { stripe, plate: 'KELVO 1' });
  return mk(size, size, (ctx) => {
    ctx.scale(size / 256, size / 256);
    // A thicker border at small sizes, where a thin one would vanish.
    const border = size <= 16 ? 16 : size <= 32 ? 12 : 9;
    rr(ctx, 4, 4, 248, 248, 52);
    fillWith(ctx, '#ffffff');
    rr(ctx, 4 + border, 4 + border, 248 - 2 * border, 248 - 2 * border, 52 - border);
    ctx.clip();

    ctx.fillStyle = vgrad(ctx, 0, 118, [[0, '#2f8ce8'], [1, '#a8dcff']]);
    ctx.fillRect(0, 0, 256, 118);
    circ(ctx, 190, 60, 34);
    fillWith(ctx, 'rgba(255,232,112,0.45)');
    circ(ctx, 190, 60, 24);
    fillWith(ctx, '#ffd23f');

    ctx.fillStyle = vgrad(ctx, 118, 256, [[0, '#6ccf4a'], [1, '#3f9e2c']]);
    ctx.fillRect(0, 118, 256, 138);
    poly(ctx, [118, 118, 138, 118, 250, 256, 6, 256]);
    fillWith(ctx, '#70707c');
    poly(ctx, [127, 122, 129, 122, 129.6, 134, 126.4, 134]);
    fillWith(ctx, '#f4f4f4');

    // The car, centred on the road near the bottom, at 0.46 of its own size.
    const k = 0.46;
    ctx.drawImage(body, 128 - 180 * k, 244 - 224 * k, 360 * k, 236 * k);
  });
}

/** A gold coin face-on, with a star. */
function coin() {
  return mk(128, 128, (ctx) => {
    blob(ctx, 64, 64, 56, '#ffc21a');
    circ(ctx, 64, 64, 42);
    ctx.strokeStyle = '#d98a00';
    ctx.lineWidth = 6;
    ctx.stroke();
    const pts = [];
    for (let i = 0; i < 10; i++) {
      const a = -Math.PI / 2 + (i * Math.PI) / 5;
      const r = i % 2 === 0 ? 30 : 13;
      pts.push(64 + r * Math.cos(a), 64 + r * Math.sin(a));
    }
    poly(ctx, pts);
    fillWith(ctx, '#fff3a8');
    ctx.strokeStyle = '#c47a00';
    ctx.lineWidth = 3;
    ctx.stroke();
  });
}

/** A glowing blue nitro bottle with a lightning bolt. */
function nitro() {
  return mk(110, 180, (ctx) => {
    const glow = ctx.createRadialGradient(55, 100, 10, 55, 100, 80);
    glow.addColorStop(0, 'rgba(80,220,255,0.6)');
    glow.addColorStop(1, 'rgba(80,220,255,0)');
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, 110, 180);

    rr(ctx, 22, 40, 66, 130, 26);
    fillOut(ctx, hgrad(ctx, 22, 88, [[0, '#6fe0ff'], [0.5, '#1c8de8'], [1, '#0b4fa0']]), 5);
    rr(ctx, 40, 14, 30, 30, 6);
    fillOut(ctx, '#c8ced8', 5);
    poly(ctx, [62, 62, 38, 110, 56, 110, 46, 150, 74, 96, 56, 96]);
    fillOut(ctx, '#ffe23f', 3);
  });
}

/**
 * The arch's painted parts: the banner with the flagpoles on top, and the two posts below it
 * (each with its outline). Below the banner all else is see-through.
 */
const GATE_PARTS = [
  [0, 0, 1200, 156],
  [14, 156, 52, 284],
  [1134, 156, 52, 284],
];

/** The start and finish arch. */
function gate() {
  const img = mk(1200, 440, (ctx) => {
    for (const x of [20, 1140]) {
      rr(ctx, x, 60, 40, 380, 10);
      fillOut(ctx, hgrad(ctx, x, x + 40, [[0, '#ff6a5a'], [1, '#b8221a']]), 6);
    }
    rr(ctx, 10, 30, 1180, 120, 20);
    fillOut(ctx, '#ffffff', 6);

    ctx.save();
    ctx.clip();
    ctx.fillStyle = '#1d1d26';
    for (let x = 0; x <= 1170; x += 30) {
      for (let y = 30; y <= 120; y += 30) {
        if ((x / 30 + (y - 30) / 30) % 2 === 0) ctx.fillRect(x, y, 30, 30);
      }
    }
    ctx.restore();

    rr(ctx, 360, 36, 480, 108, 18);
    fillOut(ctx, vgrad(ctx, 36, 144, [[0, '#ffe066'], [1, '#ff9f1a']]), 6);

    ctx.font = '86px LilitaOne, Impact, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.strokeStyle = '#7a2e00';
    ctx.lineWidth = 12;
    ctx.strokeText('FINISH', 600, 94);
    ctx.fillStyle = '#fff';
    ctx.fillText('FINISH', 600, 90);

    ctx.beginPath();
    for (const x of [40, 1160]) {
      ctx.moveTo(x, 30);
      ctx.lineTo(x, -40);
    }
    ctx.strokeStyle = '#ffd23f';
    ctx.lineWidth = 12;
    ctx.stroke();
  });
  parts.set(img, GATE_PARTS);
  return img;
}

/**
 * A yellow curve sign on a post; dir 1 points right, -1 left (the mirror image).
 * @param {number} dir
 */
function chevron(dir) {
  return mk(200, 260, (ctx) => {
    ctx.fillStyle = '#555';
    ctx.fillRect(90, 120, 20, 140);
    rr(ctx, 10, 10, 180, 130, 14);
    fillWith(ctx, '#ffd400');
    ctx.strokeStyle = '#1a1a1a';
    ctx.lineWidth = 8;
    ctx.stroke();
    ctx.fillStyle = '#1a1a1a';
    for (const off of [-38, 22]) {
      ctx.save();
      ctx.translate(100 + off * dir, 75);
      ctx.scale(dir, 1);
      poly(ctx, [-20, -45, 10, -45, 40, 0, 10, 45, -20, 45, 10, 0]);
      ctx.fill();
      ctx.restore();
    }
  });
}

/**
 * An advertising hoarding on two legs.
 * @param {string} text @param {string} bg1 @param {string} bg2 @param {string} fg
 */
function billboard(text, bg1, bg2, fg) {
  return mk(460, 320, (ctx) => {
    shadow(ctx, 230, 310, 200, 10);
    for (const x of [110, 330]) {
      ctx.beginPath();
      ctx.rect(x, 170, 22, 140);
      fillOut(ctx, '#6d6d78', 4);
    }
    rr(ctx, 14, 16, 432, 180, 18);
    fillOut(ctx, '#f4f4f4', 6);
    rr(ctx, 28, 30, 404, 152, 10);
    fillWith(ctx, vgrad(ctx, 30, 182, [[0, bg1], [1, bg2]]));

    ctx.save();
    ctx.clip();
    // The stripes never overlap, so one path fills them exactly as sixteen fills would.
    ctx.beginPath();
    for (let i = -4; i <= 11; i++) {
      const x = 50 * i;
      ctx.moveTo(x, 182);
      ctx.lineTo(x + 25, 182);
      ctx.lineTo(x + 95, 30);
      ctx.lineTo(x + 70, 30);
      ctx.closePath();
    }
    fillWith(ctx, 'rgba(255,255,255,0.15)');
    ctx.restore();

    ctx.font = '64px LilitaOne, Impact, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.strokeStyle = 'rgba(0,0,0,0.45)';
    ctx.lineWidth = 10;
    ctx.strokeText(text, 230, 110);
    ctx.fillStyle = fg;
    ctx.fillText(text, 230, 106);
  });
}

// ---- scenery -----------------------------------------------------------------------------

/**
 * Balls drawn as one crown: every dark rim first, so no rim shows between the balls.
 * @param {Ctx} ctx @param {number[][]} balls [x, y, r] each
 * @param {(i: number) => string} colourOf
 */
function crown(ctx, balls, colourOf) {
  ctx.fillStyle = OUT;
  for (const [x, y, r] of balls) {
    circ(ctx, x, y, r + 4);
    ctx.fill();
  }
  balls.forEach(([x, y, r], i) => blob(ctx, x, y, r, colourOf(i), false));
}

const TREE_BALLS = [[150, 210, 100], [80, 230, 66], [220, 230, 66], [150, 120, 84], [96, 160, 60], [204, 160, 60]];

/**
 * A round-crowned deciduous tree.
 * @param {string[]} cols leaf colours "#rrggbb"
 * @param {number} [seed]
 */
function tree(cols, seed = 1) {
  const rand = rng(seed);
  return mk(300, 420, (ctx) => {
    shadow(ctx, 150, 408, 90, 12);
    ctx.beginPath();
    ctx.moveTo(128, 410);
    ctx.quadraticCurveTo(140, 330, 136, 220);
    ctx.lineTo(164, 220);
    ctx.quadraticCurveTo(160, 330, 172, 410);
    ctx.closePath();
    fillOut(ctx, hgrad(ctx, 128, 172, [[0, '#5a3a22'], [0.5, '#8b5e3c'], [1, '#4a2e1a']]), 4);

    crown(ctx, TREE_BALLS, () => cols[Math.floor(rand() * cols.length)]);

    ctx.fillStyle = 'rgba(255,255,255,0.18)';
    for (let i = 0; i < 6; i++) {
      const x = 90 + 120 * rand();
      const y = 90 + 120 * rand();
      circ(ctx, x, y, 10 + 12 * rand());
      ctx.fill();
    }
  });
}

const PINE_TIERS = [[370, 125, 120], [295, 105, 120], [220, 82, 110], [150, 58, 110]];

/**
 * A fir of four tiers, optionally snowy. The catalog's second argument changes nothing.
 * @param {boolean} snow
 * @param {number} [_variant]
 */
function pine(snow, _variant) {
  return mk(260, 440, (ctx) => {
    shadow(ctx, 130, 428, 80, 10);
    ctx.beginPath();
    ctx.rect(116, 360, 28, 70);
    fillOut(ctx, '#6b4226', 4);
    for (const [base, half, height] of PINE_TIERS) {
      ctx.beginPath();
      ctx.moveTo(130 - half, base);
      ctx.quadraticCurveTo(130, base + 18, 130 + half, base);
      ctx.lineTo(130, base - height);
      ctx.closePath();
      fillOut(ctx, hgrad(ctx, 130 - half, 130 + half, [[0, '#2f9a4a'], [0.5, '#1f7a3a'], [1, '#125a28']]), 4);
      if (!snow) continue;
      ctx.fillStyle = '#ffffff';
      ctx.beginPath();
      ctx.moveTo(130 - 0.45 * half, base - 0.55 * height);
      ctx.quadraticCurveTo(130, base - 0.4 * height, 130 + 0.45 * half, base - 0.55 * height);
      ctx.lineTo(130, base - height);
      ctx.closePath();
      ctx.fill();
      ctx.beginPath();
      ctx.moveTo(130 - half, base);
      ctx.quadraticCurveTo(130, base + 18, 130 + half, base);
      ctx.quadraticCurveTo(130, base + 4, 130 - half, base);
      ctx.closePath();
      ctx.fill();
    }
  });
}

/**
 * A palm leaning right; the seed bends the trunk and spreads the fronds.
 * @param {number} [seed]
 */
function palm(seed = 1) {
  const rand = rng(seed);
  return mk(360, 500, (ctx) => {
    shadow(ctx, 170, 488, 70, 10);
    const bend = 30 + 30 * rand();
    ctx.strokeStyle = OUT;
    ctx.lineWidth = 3;
    for (let i = 0; i <= 18; i++) {
      const t = i / 18;
      ell(ctx, 160 + bend * t * t, 486 - 340 * t, 24 - 8 * t, 12);
      ctx.fillStyle = i % 2 === 1 ? '#a0723f' : '#8a5f31';
      ctx.fill();
      ctx.stroke();
    }
    const tx = 160 + bend;
    const ty = 146;
    for (let i = 0; i < 8; i++) {
      const a = -Math.PI + (Math.PI * i) / 7 + 0.2 * (rand() - 0.5);
      const len = 130 + 30 * rand();
      const ex = tx + len * Math.cos(a);
      const ey = ty + 0.55 * len * Math.sin(a) + 60;
      const mx = tx + 0.5 * len * Math.cos(a);
      const my = ty + 0.6 * len * Math.sin(a) - 20;
      ctx.beginPath();
      ctx.moveTo(tx, ty);
      ctx.quadraticCurveTo(mx, my - 22, ex, ey);
      ctx.quadraticCurveTo(mx, my + 14, tx, ty);
      ctx.closePath();
      fillOut(ctx, lin(ctx, tx, ty, ex, ey, [[0, '#2fae4a'], [1, '#7fd84a']]), 3);
    }
    blob(ctx, tx - 12, ty + 8, 11, '#6b4a23');
    blob(ctx, tx + 10, ty + 10, 11, '#6b4a23');
    blob(ctx, tx, ty + 20, 11, '#6b4a23');
  });
}

const CACTUS_LIMBS = [[30, 130, 40, 120], [30, 220, 70, 36], [150, 90, 40, 130], [120, 200, 70, 36], [80, 40, 60, 330]];

/** A saguaro with two arms and a flower. */
function cactus() {
  return mk(220, 380, (ctx) => {
    shadow(ctx, 110, 370, 60, 8);
    for (const [x, y, w, h] of CACTUS_LIMBS) {
      rr(ctx, x, y, w, h, w / 2);
      fillOut(ctx, hgrad(ctx, x, x + w, [[0, '#62c96d'], [0.5, '#3fa34d'], [1, '#22702e']]), 4);
      ctx.beginPath();
      ctx.moveTo(x + w / 3, y + 10);
      ctx.lineTo(x + w / 3, y + h - 10);
      ctx.moveTo(x + (2 * w) / 3, y + 10);
      ctx.lineTo(x + (2 * w) / 3, y + h - 10);
      ctx.strokeStyle = 'rgba(0,60,0,0.35)';
      ctx.lineWidth = 2;
      ctx.stroke();
    }
    circ(ctx, 110, 40, 12);
    fillWith(ctx, '#ff5fa2');
    circ(ctx, 110, 40, 5);
    fillWith(ctx, '#ffd23f');
  });
}

const BUSH_BALLS = [[70, 100, 50], [190, 100, 50], [130, 80, 62], [100, 70, 40], [165, 70, 40]];

/**
 * A low shrub; with flower colours it flowers, always at the same fourteen places.
 * @param {string[]} cols leaf colours "#rrggbb"
 * @param {string[]} [flowers]
 */
function bush(cols, flowers) {
  return mk(260, 150, (ctx) => {
    shadow(ctx, 130, 140, 120, 10);
    crown(ctx, BUSH_BALLS, (i) => cols[i % cols.length]);
    if (!flowers) return;
    const rand = rng(7);
    for (let i = 0; i < 14; i++) {
      const fx = 40 + 180 * rand();
      const fy = 50 + 80 * rand();
      ctx.fillStyle = flowers[i % flowers.length];
      for (let k = 0; k < 5; k++) {
        circ(ctx, fx + 5 * Math.cos(1.256 * k), fy + 5 * Math.sin(1.256 * k), 4);
        ctx.fill();
      }
      circ(ctx, fx, fy, 3);
      fillWith(ctx, '#ffe14d');
    }
  });
}

/**
 * A faceted boulder.
 * @param {string} col "#rrggbb"
 */
function rock(col) {
  return mk(260, 180, (ctx) => {
    shadow(ctx, 130, 170, 120, 10);
    ctx.lineJoin = 'round';
    poly(ctx, [14, 168, 30, 90, 80, 40, 150, 30, 210, 60, 246, 120, 240, 168]);
    fillOut(ctx, vgrad(ctx, 30, 170, [[0, shade(col, 0.3)], [1, shade(col, -0.35)]]), 5);
    poly(ctx, [80, 40, 150, 30, 120, 90, 60, 100]);
    fillWith(ctx, 'rgba(255,255,255,0.22)');
    poly(ctx, [210, 60, 246, 120, 240, 168, 170, 168]);
    fillWith(ctx, 'rgba(0,0,0,0.15)');
  });
}

/**
 * A cottage.
 * @param {string} wall "#rrggbb" @param {string} roof "#rrggbb"
 */
function house(wall, roof) {
  return mk(380, 320, (ctx) => {
    ctx.lineJoin = 'round';
    shadow(ctx, 190, 308, 170, 12);
    ctx.beginPath();
    ctx.rect(250, 50, 36, 80);
    fillOut(ctx, shade(roof, -0.3), 5);
    rr(ctx, 50, 150, 280, 156, 6);
    fillOut(ctx, vgrad(ctx, 150, 306, [[0, wall], [1, shade(wall, -0.2)]]), 5);
    poly(ctx, [26, 160, 190, 50, 354, 160]);
    fillOut(ctx, vgrad(ctx, 50, 160, [[0, shade(roof, 0.2)], [1, shade(roof, -0.2)]]), 5);
    rr(ctx, 162, 210, 56, 96, 8);
    fillOut(ctx, '#7a4a2a', 5);
    circ(ctx, 206, 260, 5);
    fillWith(ctx, '#ffd23f');
    for (const x of [78, 248]) {
      rr(ctx, x, 196, 56, 50, 6);
      fillOut(ctx, vgrad(ctx, 196, 246, [[0, '#bfe6ff'], [1, '#6aa9d8']]), 5);
      ctx.beginPath();
      ctx.moveTo(x + 28, 196);
      ctx.lineTo(x + 28, 246);
      ctx.moveTo(x, 221);
      ctx.lineTo(x + 56, 221);
      ctx.lineWidth = 3;
      ctx.stroke();
      rr(ctx, x - 4, 248, 64, 12, 4);
      fillWith(ctx, '#e35d8f');
    }
    circ(ctx, 190, 118, 22);
    fillOut(ctx, '#bfe6ff', 5);
  });
}

/** A street lamp whose arm reaches right, with a glow around its bulb. */
function lamp() {
  return mk(220, 560, (ctx) => {
    const glow = ctx.createRadialGradient(150, 70, 4, 150, 70, 90);
    glow.addColorStop(0, 'rgba(255,240,180,0.9)');
    glow.addColorStop(1, 'rgba(255,220,120,0)');
    circ(ctx, 150, 70, 90);
    fillWith(ctx, glow);
    ctx.fillStyle = '#3b3f55';
    ctx.fillRect(56, 60, 14, 490);
    ctx.fillRect(46, 530, 34, 24);
    ctx.beginPath();
    ctx.moveTo(63, 70);
    ctx.quadraticCurveTo(70, 40, 150, 52);
    ctx.strokeStyle = '#3b3f55';
    ctx.lineWidth = 10;
    ctx.stroke();
    rr(ctx, 118, 50, 64, 18, 8);
    fillWith(ctx, '#3b3f55');
    ell(ctx, 150, 70, 26, 8);
    fillWith(ctx, '#fff6c8');
  });
}

const NIGHT_WALLS = ['#3a3f6b', '#4b2f6b', '#2f4f6b', '#5a3a5a'];
const DAY_WALLS = ['#c9b8a6', '#9fb6c9', '#d8a48f', '#b0b8c0'];
const NEON = ['#ff3fd0', '#24e3ff', '#7dff6a'];

/**
 * A tower block; the seed picks its colour, height and, at night, its lit windows.
 * @param {number} seed
 * @param {boolean} night
 */
function building(seed, night) {
  const rand = rng(seed);
  const col = (night ? NIGHT_WALLS : DAY_WALLS)[Math.floor(4 * rand())];
  const h = 500 + Math.floor(250 * rand());
  return mk(380, h, (ctx) => {
    rr(ctx, 10, 20, 360, h - 20, 6);
    fillOut(ctx, hgrad(ctx, 10, 370, [[0, shade(col, 0.15)], [1, shade(col, -0.3)]]), 5);
    ctx.fillStyle = shade(col, -0.4);
    ctx.fillRect(10, 20, 360, 18);
    for (let y = 60; y < h - 80; y += 56) {
      for (const x of [34, 98, 162, 226, 290]) {
        rr(ctx, x, y, 40, 36, 4);
        if (night) {
          const lit = rand() < 0.55;
          fillWith(ctx, lit ? (rand() < 0.5 ? '#ffe08a' : '#ffd0f0') : '#1c2040');
        } else {
          fillWith(ctx, '#6fa7d6');
          ctx.fillStyle = 'rgba(255,255,255,0.4)';
          ctx.fillRect(x + 4, y + 4, 10, 28);
        }
      }
    }
    rr(ctx, 150, h - 70, 80, 70, 6);
    fillWith(ctx, night ? '#ffe08a' : '#5a6070');
    if (night) {
      const neon = NEON[Math.floor(3 * rand())];
      ctx.strokeStyle = neon;
      ctx.lineWidth = 6;
      ctx.shadowColor = neon;
      ctx.shadowBlur = 16;
      ctx.strokeRect(14, 24, 352, h - 28);
      ctx.shadowBlur = 0;
      ctx.shadowColor = 'rgba(0,0,0,0)';
    }
  });
}

/** A snowman with a scarf and a hat. */
function snowman() {
  return mk(220, 300, (ctx) => {
    shadow(ctx, 110, 290, 80, 10, 'rgba(0,0,0,0.2)');
    blob(ctx, 110, 220, 72, '#ffffff');
    blob(ctx, 110, 120, 52, '#ffffff');
    blob(ctx, 110, 50, 38, '#ffffff');
    rr(ctx, 64, 80, 92, 18, 9);
    fillWith(ctx, '#e84a3c');
    ctx.fillRect(120, 90, 18, 50);
    ctx.fillStyle = '#222';
    for (const x of [98, 122]) {
      circ(ctx, x, 42, 5);
      ctx.fill();
    }
    poly(ctx, [110, 52, 146, 58, 110, 62]);
    fillWith(ctx, '#ff8c1a');
    ctx.fillStyle = '#222';
    for (const y of [110, 135, 200, 230]) {
      circ(ctx, 110, y, 5);
      ctx.fill();
    }
    ctx.fillRect(80, 4, 60, 12);
    ctx.fillRect(90, -30, 40, 36);
  });
}

/**
 * A striped beach parasol over a mat.
 * @param {string} c1 canopy colour @param {string} c2 mat colour
 */
function umbrella(c1, c2) {
  /** @param {Ctx} ctx */
  const canopy = (ctx) => {
    ctx.beginPath();
    ctx.moveTo(10, 120);
    ctx.quadraticCurveTo(150, -40, 290, 120);
    ctx.closePath();
  };
  return mk(300, 320, (ctx) => {
    shadow(ctx, 150, 300, 130, 14, 'rgba(0,0,0,0.2)');
    rr(ctx, 40, 268, 200, 40, 8);
    fillWith(ctx, c2);
    ctx.fillStyle = 'rgba(255,255,255,0.6)';
    ctx.fillRect(40, 280, 200, 8);
    ctx.fillStyle = '#ddd';
    ctx.fillRect(144, 90, 10, 210);
    canopy(ctx);
    ctx.save();
    ctx.clip();
    for (let i = 0; i <= 6; i++) {
      poly(ctx, [150, 20, 46 * i - 10, 130, 46 * i + 36, 130]);
      fillWith(ctx, i % 2 === 0 ? c1 : '#ffffff');
    }
    ctx.restore();
    canopy(ctx);
    ctx.strokeStyle = OUT;
    ctx.lineWidth = 4;
    ctx.stroke();
  });
}

// ---- background layers ---------------------------------------------------------------------

const LAYER_W = 2048;
const SAMPLE_STEP = 4;

/**
 * A sum of sines with whole periods across W, so tiled layers meet without a step.
 * @param {number} x @param {number} W @param {WavePart[]} parts
 */
function wave(x, W, parts) {
  let v = 0;
  for (const [amp, f, ph] of parts) v += amp * Math.sin((TAU * f * x) / W + ph);
  return v;
}

/**
 * Samples an outline every few pixels across the layer, both ends included.
 * @param {(x: number) => number} fn
 */
function sampleOutline(fn) {
  const ys = [];
  for (let x = 0; x <= LAYER_W; x += SAMPLE_STEP) ys.push(fn(x));
  return ys;
}

/**
 * Traces the area under an outline down to the layer's bottom as a new path.
 * @param {Ctx} ctx @param {number[]} ys @param {number} bottom
 */
function traceOutline(ctx, ys, bottom) {
  ctx.beginPath();
  ctx.moveTo(0, bottom);
  ys.forEach((y, i) => ctx.lineTo(i * SAMPLE_STEP, y));
  ctx.lineTo(LAYER_W, bottom);
  ctx.closePath();
}

const PUFFS = [[0, 0, 40], [-45, 10, 30], [45, 8, 32], [-20, -20, 32], [22, -24, 36], [-75, 20, 20], [78, 18, 22]];

/**
 * The sky layer: puffy clouds by day, a star field at night.
 * @param {string} color cloud colour
 * @param {boolean} [night]
 */
function cloudsLayer(color, night) {
  return mk(LAYER_W, 300, (ctx) => {
    if (night) {
      const rand = rng(3);
      ctx.fillStyle = '#ffffff';
      for (let i = 0; i < 220; i++) {
        ctx.globalAlpha = 0.3 + 0.7 * rand();
        const x = LAYER_W * rand();
        const y = 300 * rand();
        circ(ctx, x, y, 0.4 + 1.8 * rand());
        ctx.fill();
      }
      ctx.globalAlpha = 1;
      return;
    }
    const rand = rng(11);
    for (let i = 0; i < 9; i++) {
      const cx = 100 + 225 * i + 60 * rand();
      const cy = 50 + 140 * rand();
      const s = 0.6 + 0.7 * rand();
      // Shadow puffs are filled one by one so their overlaps darken.
      ctx.fillStyle = 'rgba(120,150,190,0.25)';
      for (const [dx, dy, r] of PUFFS) {
        circ(ctx, cx + dx * s, cy + dy * s + 8, r * s);
        ctx.fill();
      }
      ctx.fillStyle = color;
      for (const [dx, dy, r] of PUFFS) {
        circ(ctx, cx + dx * s, cy + dy * s, r * s);
        ctx.fill();
      }
      circ(ctx, cx - 10 * s, cy - 26 * s, 18 * s);
      fillWith(ctx, 'rgba(255,255,255,0.7)');
    }
  });
}

/** @type {WavePart[]} */
const HILLS = [[70, 3, 0.3], [40, 7, 1.7], [18, 17, 0.9]];
/** @type {WavePart[]} */
const NOTCHES = [[60, 5, 0.2]];
/** @type {WavePart[]} */
const MESA = [[50, 3, 0.4], [30, 7, 1.1], [20, 13, 2]];

/** @param {number} x */
const hillsY = (x) => 160 - wave(x, LAYER_W, HILLS);
/** @param {number} x */
const peaksY = (x) => hillsY(x) - Math.abs(wave(x, LAYER_W, NOTCHES));
/** @param {number} x */
const mesaY = (x) => 180 - 34 * Math.floor(wave(x, LAYER_W, MESA) / 30 + 0.5);

/** @type {Record<string, (x: number) => number>} */
const OUTLINES = { hills: hillsY, peaks: peaksY, mesa: mesaY };

/**
 * The far layer: rolling hills, sharp peaks, stepped mesas, a sea with islands or a city.
 * @param {string} kind "hills", "peaks", "mesa", "sea" or "city"
 * @param {string} c1 @param {string} c2
 * @param {string} [extra] "snowcaps" puts snow on the outline kinds
 */
function farLayer(kind, c1, c2, extra) {
  return mk(LAYER_W, 300, (ctx) => {
    if (kind === 'city') return paintCity(ctx, c1, c2);
    if (kind === 'sea') return paintSea(ctx, c1, c2);
    const outline = OUTLINES[kind];
    if (!outline) return;
    const ys = sampleOutline(outline);
    traceOutline(ctx, ys, 300);
    fillWith(ctx, vgrad(ctx, 40, 300, [[0, c1], [1, c2]]));
    if (extra !== 'snowcaps') return;
    ctx.save();
    ctx.clip();
    ctx.beginPath();
    ctx.moveTo(0, 0);
    for (let i = 0; i < ys.length; i++) {
      const x = i * SAMPLE_STEP;
      ctx.lineTo(x, Math.min(peaksY(x) + 40 + 12 * Math.sin(0.07 * x), 175));
    }
    ctx.lineTo(LAYER_W, 0);
    ctx.closePath();
    fillWith(ctx, 'rgba(255,255,255,0.95)');
    ctx.restore();
  });
}

/** @param {Ctx} ctx @param {string} c1 @param {string} c2 */
function paintCity(ctx, c1, c2) {
  const rand = rng(5);
  ctx.fillStyle = c1;
  for (let x = 0; x < LAYER_W; ) {
    const w = 40 + 90 * rand();
    const h = 60 + 230 * rand();
    ctx.fillRect(x, 300 - h, w, h);
    x += w;
  }
  for (let x = 0; x < LAYER_W; ) {
    const w = 40 + 90 * rand();
    const h = 60 + 160 * rand();
    ctx.fillStyle = c2;
    ctx.fillRect(x, 300 - h, w, h);
    for (let wy = 300 - h + 10; wy < 290; wy += 16) {
      for (let wx = x + 6; wx < x + w - 8; wx += 14) {
        if (rand() >= 0.35) continue;
        ctx.fillStyle = rand() < 0.5 ? '#ffe08a' : '#ff9ef0';
        ctx.fillRect(wx, wy, 6, 8);
      }
    }
    x += w + 4;
  }
}

/** @param {Ctx} ctx @param {string} c1 @param {string} c2 */
function paintSea(ctx, c1, c2) {
  ctx.fillStyle = '#7ec98f';
  for (const [x0, cx, cy, x1] of [[300, 420, 160, 560], [1300, 1380, 200, 1480]]) {
    ctx.beginPath();
    ctx.moveTo(x0, 250);
    ctx.quadraticCurveTo(cx, cy, x1, 250);
    ctx.closePath();
    ctx.fill();
  }
  ctx.fillStyle = vgrad(ctx, 248, 300, [[0, c1], [1, c2]]);
  ctx.fillRect(0, 248, LAYER_W, 52);
  const rand = rng(9);
  ctx.fillStyle = 'rgba(255,255,255,0.7)';
  for (let i = 0; i < 80; i++) {
    const x = LAYER_W * rand();
    const y = 252 + 46 * rand();
    ctx.fillRect(x, y, 10 + 20 * rand(), 2);
  }
}

/** @type {WavePart[]} */
const NEAR = [[30, 4, 1], [16, 9, 0.2], [8, 21, 2.2]];

/**
 * The near layer: a rolling bank, with bushes just below its crest when given dot colours,
 * over a strip of ground that merges with the ground below it.
 * @param {string} c1 @param {string} c2
 * @param {string[] | null | undefined} dots
 * @param {string} ground
 */
function nearLayer(c1, c2, dots, ground) {
  return mk(LAYER_W, 200, (ctx) => {
    const ys = sampleOutline((x) => 90 - wave(x, LAYER_W, NEAR));
    traceOutline(ctx, ys, 200);
    fillWith(ctx, vgrad(ctx, 40, 200, [[0, c1], [1, c2]]));
    if (dots && dots.length) {
      const rand = rng(21);
      for (let i = 0; i < 120; i++) {
        const x = LAYER_W * rand();
        const y = ys[Math.floor(x / SAMPLE_STEP)] + 6 + 30 * rand();
        ctx.fillStyle = dots[Math.floor(rand() * dots.length)];
        circ(ctx, x, y, 7 + 9 * rand());
        ctx.fill();
      }
    }
    ctx.fillStyle = ground;
    ctx.fillRect(0, 170, LAYER_W, 30);
  });
}

// ---- pictures for the renderer ---------------------------------------------------------------

/**
 * Fills the glow around the sun or moon centred on (x, y) at scale k: a radial gradient from
 * a circle of radius 10k to one of radius 160k, warm white fading out.
 * @param {Ctx | CanvasRenderingContext2D} ctx @param {number} x @param {number} y @param {number} k
 */
export function fillGlow(ctx, x, y, k) {
  const g = ctx.createRadialGradient(x, y, 10 * k, x, y, 160 * k);
  g.addColorStop(0, 'rgba(255,255,230,0.75)');
  g.addColorStop(1, 'rgba(255,255,230,0)');
  ctx.fillStyle = g;
  ctx.fillRect(x - 160 * k, y - 160 * k, 320 * k, 320 * k);
}

/**
 * The glow at the stage's size, 320 x 320. The renderer copies it instead of filling a fresh
 * gradient every frame. It belongs to the renderer rather than to the painted sprite set, so
 * it stays out of the `Art` table.
 * @returns {Image}
 */
export function sunGlow() {
  return mk(320, 320, (ctx) => fillGlow(ctx, 160, 160, 1));
}

/** Pre-shrunk copies of sprite images, largest first. @type {WeakMap<object, Image[]>} */
const halvings = new WeakMap();
/** The image each pre-shrunk copy was made from. @type {WeakMap<object, object>} */
const originals = new WeakMap();

/** No copy is made below this width: so small a sprite costs the same from any source. */
const MIN_COPY_W = 4;

/**
 * Makes the pre-shrunk copies of a sprite image: each half the size of the one before, down to
 * a few pixels. Far away most sprites are drawn many times smaller than painted, and scaling a
 * big picture down to a few pixels costs more, and aliases more, than scaling a copy of about
 * the right size; every halving averages four pixels into one. Call it once, when the image is
 * painted. Returns the image.
 * @template {object} T
 * @param {T} img
 * @returns {T}
 */
export function makeHalvings(img) {
  if (halvings.has(img)) return img;
  const copies = [];
  let src = /** @type {Image} */ (/** @type {unknown} */ (img));
  while (Math.ceil(src.width / 2) >= MIN_COPY_W && src.height > 1) {
    const from = src;
    src = mk(Math.ceil(from.width / 2), Math.ceil(from.height / 2), (ctx, w, h) => ctx.drawImage(from, 0, 0, w, h));
    copies.push(src);
    originals.set(src, img);
  }
  halvings.set(img, copies);
  return img;
}

/**
 * The smallest of an image's pre-shrunk copies that is still at least w pixels wide, so that
 * drawing it w wide never enlarges it; the image itself when it has no such copy.
 * @param {object} img
 * @param {number} w
 * @returns {object}
 */
export function copyFor(img, w) {
  const copies = halvings.get(img);
  if (!copies) return img;
  let best = img;
  for (let i = 0; i < copies.length && copies[i].width >= w; i++) best = copies[i];
  return best;
}

/**
 * The image a pre-shrunk copy was made from; any other image is its own source.
 * @param {object} img
 * @returns {object}
 */
export function sourceOf(img) {
  return originals.get(img) ?? img;
}

/** Parts of an image that hold all its painted pixels, [x, y, w, h] each. @type {WeakMap<object, number[][]>} */
const parts = new WeakMap();

/**
 * The rectangles of an image that hold every painted pixel of it, when the painter listed
 * them: a big picture that is mostly see-through (the arch) is drawn part by part, and the
 * empty space between its parts costs nothing.
 * @param {object} img
 * @returns {number[][] | undefined}
 */
export function partsOf(img) {
  return parts.get(img);
}

/** The painters and drawing helpers, as one table of functions (pure: same arguments, same picture). */
export const Art = {
  mk,
  rr,
  shade,
  circ,
  ell,
  blob,
  wave,
  car,
  icon,
  coin,
  nitro,
  gate,
  chevron,
  billboard,
  tree,
  pine,
  palm,
  cactus,
  bush,
  rock,
  house,
  lamp,
  building,
  snowman,
  umbrella,
  cloudsLayer,
  farLayer,
  nearLayer,
};
