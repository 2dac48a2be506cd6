// A track seen from above, for the custom-track screen's preview: a closed outline made from
// the segments' curves, and its painter. The road is not a real loop in the world (each bend
// only shifts the picture sideways), so the outline is a likeness: the heading turns with
// every bend, a steady share of a turn is spread over the lap so that it comes round once, and
// what is left of the gap at the end is shared out along the way. Pure: the same track gives
// the same picture. Nothing here touches the document.

import { GATE_SEG } from './road.js';

/** @typedef {import('./levels.js').Track} Track */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */

/** Heading change per segment for each unit of curve, in radians. */
const TURN = 0.004;
/** Segments per point of the outline. */
const STRIDE = 4;

/**
 * The outline's points, x and y by turns, fitted into a w by h box with `pad` pixels to spare,
 * starting (and ending) at the start line.
 * @param {Track} track @param {number} w @param {number} h @param {number} [pad]
 * @returns {Float64Array}
 */
export function outlinePoints(track, w, h, pad = 8) {
  const segs = track.segments;
  const N = segs.length;
  let total = 0;
  for (const s of segs) total += s.curve;
  // One whole turn over the lap, in the direction the bends lean (right when they even out).
  const round = (total * TURN < 0 ? -2 : 2) * Math.PI;
  const extra = (round - total * TURN) / N;
  const n = Math.ceil(N / STRIDE);
  const pts = new Float64Array(2 * (n + 1));
  let x = 0;
  let y = 0;
  let a = -Math.PI / 2;
  for (let i = 0, k = 0; i < N; i++) {
    if (i % STRIDE === 0) {
      pts[2 * k] = x;
      pts[2 * k + 1] = y;
      k++;
    }
    a += segs[i].curve * TURN + extra;
    x += Math.cos(a);
    y += Math.sin(a);
  }
  pts[2 * n] = x;
  pts[2 * n + 1] = y;
  // Close it: the gap at the end, shared out along the way.
  const gx = x;
  const gy = y;
  for (let k = 0; k <= n; k++) {
    pts[2 * k] -= (gx * k) / n;
    pts[2 * k + 1] -= (gy * k) / n;
  }
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (let k = 0; k <= n; k++) {
    minX = Math.min(minX, pts[2 * k]);
    maxX = Math.max(maxX, pts[2 * k]);
    minY = Math.min(minY, pts[2 * k + 1]);
    maxY = Math.max(maxY, pts[2 * k + 1]);
  }
  const scale = Math.min((w - 2 * pad) / Math.max(1e-9, maxX - minX), (h - 2 * pad) / Math.max(1e-9, maxY - minY));
  const ox = (w - (maxX - minX) * scale) / 2 - minX * scale;
  const oy = (h - (maxY - minY) * scale) / 2 - minY * scale;
  for (let k = 0; k <= n; k++) {
    pts[2 * k] = pts[2 * k] * scale + ox;
    pts[2 * k + 1] = pts[2 * k + 1] * scale + oy;
  }
  return pts;
}

/**
 * Where segment position `seg` (a segment index with its fraction, 0 to n) lies on an outline
 * of a track of n segments made by outlinePoints, written into `out` as x, y: between the two
 * points it falls between, so that a car moves along the outline smoothly.
 * @param {Float64Array} pts @param {number} n @param {number} seg @param {Float64Array} out
 */
export function outlineSpot(pts, n, seg, out) {
  const last = pts.length / 2 - 1;
  const f = Math.min(last, Math.max(0, seg / STRIDE));
  const k = Math.min(last - 1, Math.floor(f));
  // The last stretch, from the last point to the closing one, may be short of a whole stride.
  const span = k === last - 1 ? (n - k * STRIDE) / STRIDE : 1;
  const t = span > 0 ? Math.min(1, (f - k) / span) : 0;
  out[0] = pts[2 * k] + (pts[2 * k + 2] - pts[2 * k]) * t;
  out[1] = pts[2 * k + 1] + (pts[2 * k + 3] - pts[2 * k + 1]) * t;
}

/**
 * Paints a track's outline from above into the w by h box at (x, y): the road in the theme's
 * road colour with its rumble colour for a kerb, and the start line as a chequered flag dot.
 * @param {Ctx2D} c @param {Track} track @param {number} x @param {number} y @param {number} w @param {number} h
 */
export function drawOutline(c, track, x, y, w, h) {
  const pts = outlinePoints(track, w, h, 16);
  const path = () => {
    c.beginPath();
    c.moveTo(x + pts[0], y + pts[1]);
    for (let k = 2; k < pts.length; k += 2) c.lineTo(x + pts[k], y + pts[k + 1]);
    c.closePath();
  };
  c.save();
  c.lineJoin = 'round';
  c.lineCap = 'round';
  path();
  c.strokeStyle = '#ffffff';
  c.lineWidth = 14;
  c.stroke();
  path();
  c.strokeStyle = track.theme.rumble[0];
  c.lineWidth = 10;
  c.stroke();
  path();
  c.strokeStyle = track.theme.road[0];
  c.lineWidth = 6;
  c.stroke();
  // The start line.
  const at = 2 * Math.round(GATE_SEG / STRIDE);
  const sx = x + pts[at];
  const sy = y + pts[at + 1];
  c.beginPath();
  c.arc(sx, sy, 9, 0, 2 * Math.PI);
  c.fillStyle = '#ffffff';
  c.fill();
  c.lineWidth = 3;
  c.strokeStyle = '#1d1d26';
  c.stroke();
  c.fillStyle = '#1d1d26';
  c.fillRect(sx - 5, sy - 5, 5, 5);
  c.fillRect(sx, sy, 5, 5);
  c.restore();
}

/** The height range the climbs' strip shows in full, in world units: the steepest made roads. */
const PROFILE_RANGE = 16000;

/**
 * Paints the climbs of a lap, from the start line on, into the w by h box at (x, y): the road's
 * height along the lap as a hillside, on one scale for every track so that mountains stand
 * taller than rolling hills and a flat road lies flat.
 * @param {Ctx2D} c @param {Track} track @param {number} x @param {number} y @param {number} w @param {number} h
 */
export function drawProfile(c, track, x, y, w, h) {
  const segs = track.segments;
  const N = segs.length;
  let lo = Infinity;
  for (const s of segs) lo = Math.min(lo, s.p1.world.y);
  const n = Math.ceil(N / STRIDE);
  const yAt = (k) => {
    const s = segs[(GATE_SEG + k * STRIDE) % N];
    return y + h - Math.min(1, (s.p1.world.y - lo) / PROFILE_RANGE) * (h - 3) - 2;
  };
  c.save();
  c.beginPath();
  c.moveTo(x, y + h);
  for (let k = 0; k <= n; k++) c.lineTo(x + (w * k) / n, yAt(k));
  c.lineTo(x + w, y + h);
  c.closePath();
  c.fillStyle = track.theme.rumble[0];
  c.globalAlpha = 0.35;
  c.fill();
  c.globalAlpha = 1;
  c.beginPath();
  for (let k = 0; k <= n; k++) {
    if (k === 0) c.moveTo(x, yAt(0));
    else c.lineTo(x + (w * k) / n, yAt(k));
  }
  c.lineJoin = 'round';
  c.lineWidth = 3;
  c.strokeStyle = track.theme.road[0];
  c.stroke();
  c.restore();
}
