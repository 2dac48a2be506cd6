// The head-up display drawn over the race on the main canvas, and the time format that the
// display and the screens share. Nothing here touches the document, so Node and workers import
// it as they do the renderer.
//
// Speed: a shadow's blur is by far the dearest thing the display draws (about a millisecond a
// box in software rendering, most of the display's time). The shadowed bodies never change, so
// each is painted once, with its shadow, its white rim and whatever on it never changes (the
// place box's "POS" and "/6", the empty nitro bar, the dial's track and "km/h"), into an image
// that is copied on every frame; the lettering and everything that moves are drawn live,
// exactly as before. Passing `direct` draws every box afresh instead, the way the display
// always looked, so that tests can hold the two side by side.

import { Art, hgrad, vgrad } from './art.js';
import { CARS } from './catalog.js';
import { shared } from './levels.js';
import { U, MAX_SPEED, GATE_Z } from './road.js';
import { motion } from './render.js';

/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */
/** @typedef {import('./engine.js').Race} Race */
/** @typedef {import('./levels.js').Image} Image */

/**
 * What a time trial shows in place of the place and difficulty (see trial.js).
 * @typedef {object} TrialHud
 * @property {number} lapTime seconds into the lap being driven (the last lap once done)
 * @property {number} best the best lap in seconds, 0 for none yet
 * @property {number} ghost the lap time of the ghost on the road, 0 for none
 * @property {boolean} challenge the ghost is a friend's, from a challenge code
 * @property {number | null} gap seconds behind the ghost at the last quarter passed (negative: ahead)
 * @property {string} gapText the gap with its sign
 * @property {number | null} ghostDist where the ghost is on the road (world distance), null when not running
 * @property {boolean} bestAtFinish the lap that finished the trial was a new best lap
 */

/** How long a best lap set on a trial's last lap is said, after FINISH! and before the results (seconds). */
export const BEST_AFTER_FINISH = 1.2;

/**
 * A time as m:ss.hh, to the nearest hundredth (halves up); no time reads "--:--", and so
 * does anything that is not a time we can print digit for digit (negative, not a number,
 * infinite, or too large to count in hundredths exactly).
 * @param {unknown} [t] seconds
 */
export function fmtTime(t) {
  if (typeof t !== 'number' || !(t > 0)) return '--:--';
  const hundredths = Math.floor(t * 100 + 0.5);
  if (!Number.isSafeInteger(hundredths)) return '--:--';
  const m = Math.floor(hundredths / 6000);
  const rest = hundredths - m * 6000;
  const s = Math.floor(rest / 100);
  const h = rest % 100;
  return m + ':' + String(s).padStart(2, '0') + '.' + String(h).padStart(2, '0');
}

// ---- shadowed bodies ------------------------------------------------------------------------

/** Room around a body's box for its shadow: blur 14 reaches about 21 pixels, plus the drop. */
const ROOM = 32;

/**
 * A shadowed body of the display: its box, how to paint it with its top left at (x, y), and
 * the image it is copied from once painted.
 * @typedef {object} Body
 * @property {number} x @property {number} y @property {number} w @property {number} h
 * @property {(c: Ctx, x: number, y: number, b: Body) => void} paint
 * @property {number} r corner radius (panels)
 * @property {Image | null} img
 * @property {number} rimWidth
 * @property {((c: Ctx) => void) | null} face what the box always shows, drawn over its rim
 */

/**
 * Fills the current path under a drop shadow; the state is handed back as it came.
 * @param {Ctx} c @param {CanvasGradient} fill @param {string} shadow @param {number} blur
 * @param {number} dy shadow offset downward
 */
function fillShadowed(c, fill, shadow, blur, dy) {
  c.save();
  c.fillStyle = fill;
  c.shadowColor = shadow;
  c.shadowBlur = blur;
  c.shadowOffsetX = 0;
  c.shadowOffsetY = dy;
  c.fill();
  c.restore();
}

/** The white rim drawn over a body, without shadow. @param {Ctx} c @param {number} width */
function rim(c, width) {
  c.strokeStyle = '#fff';
  c.lineWidth = width;
  c.stroke();
}

/** A panel's gradient fill and drop shadow. @type {Body['paint']} */
function paintPanel(c, x, y, b) {
  const g = vgrad(c, y, y + b.h, [[0, 'rgba(255,255,255,0.95)'], [1, 'rgba(214,234,255,0.95)']]);
  Art.rr(c, x, y, b.w, b.h, b.r);
  fillShadowed(c, g, 'rgba(0,0,0,0.35)', 12, 4);
}

/** The speedometer's body: a dark disc of radius 102, lit from above. @type {Body['paint']} */
function paintDial(c, x, y) {
  const cx = x + 102;
  const cy = y + 102;
  const body = c.createRadialGradient(cx, cy - 30, 10, cx, cy, 102);
  body.addColorStop(0, '#3a4a7a');
  body.addColorStop(1, '#141a36');
  Art.circ(c, cx, cy, 102);
  fillShadowed(c, body, 'rgba(0,0,0,0.4)', 14, 0);
}

/**
 * @param {number} x @param {number} y @param {number} w @param {number} h @param {number} r
 * @param {((c: Ctx) => void) | null} [face] what the box always shows, drawn over its rim
 * @returns {Body}
 */
const panelBody = (x, y, w, h, r, face = null) => ({ x, y, w, h, r, paint: paintPanel, img: null, rimWidth: 4, face });

/** The place box's two fixed words. @param {Ctx} c */
function posFace(c) {
  text(c, 'POS', 40, 42, 22, '#5a6a9a', 'left');
  text(c, '/6', 190, 86, 26, '#5a6a9a', 'right');
}

/** The empty bar on the nitro box. @param {Ctx} c */
function nitroFace(c) {
  Art.rr(c, 988, 638, 250, 26, 13);
  c.fillStyle = '#2b3460';
  c.fill();
}

/** The dial's faint track, which the speed fills, and its unit. @param {Ctx} c */
function dialFace(c) {
  c.lineCap = 'round';
  c.lineWidth = 12;
  c.beginPath();
  c.arc(DIAL_X, DIAL_Y, 80, DIAL_FROM, 2.2 * Math.PI);
  c.strokeStyle = 'rgba(255,255,255,0.15)';
  c.stroke();
  c.lineCap = 'butt';
  text(c, 'km/h', DIAL_X, 672, 16, '#9fb4e0');
}

/** The dial's centre and the angle its track starts at. */
const DIAL_X = 124;
const DIAL_Y = 606;
const DIAL_FROM = 0.8 * Math.PI;

const POS_BOX = panelBody(18, 16, 190, 92, 24, posFace);
const LAP_BOX = panelBody(530, 16, 220, 92, 24);
const COIN_BOX = panelBody(1050, 16, 140, 64, 32);
const NITRO_BOX = panelBody(936, 616, 332, 72, 30, nitroFace);
const LIGHTS_BOX = panelBody(560, 150, 160, 60, 30);
const BEST_BOX = panelBody(18, 16, 230, 92, 24);
const GAP_BOX = panelBody(550, 150, 180, 60, 30);
/** @type {Body} */
const DIAL_BODY = { x: 22, y: 504, w: 204, h: 204, r: 0, paint: paintDial, img: null, rimWidth: 5, face: dialFace };

/**
 * A box whole: its shadowed body, its white rim and its face, in that order.
 * @param {Ctx} c @param {Body} b
 */
function paintBox(c, b) {
  b.paint(c, b.x, b.y, b);
  if (b.paint === paintPanel) Art.rr(c, b.x, b.y, b.w, b.h, b.r);
  else Art.circ(c, b.x + b.w / 2, b.y + b.h / 2, b.w / 2);
  rim(c, b.rimWidth);
  if (b.face) b.face(c);
}

/**
 * Puts a box on c: painted afresh when direct, else copied whole-pixel from its image, which
 * is painted the first time (where it stands, moved onto the image by whole pixels).
 * @param {Ctx} c @param {Body} b @param {boolean} direct
 */
function panel(c, b, direct) {
  if (direct) {
    paintBox(c, b);
    return;
  }
  if (!b.img) {
    b.img = Art.mk(b.w + 2 * ROOM, b.h + 2 * ROOM, (ic) => {
      ic.translate(ROOM - b.x, ROOM - b.y);
      paintBox(ic, b);
    });
  }
  c.drawImage(b.img, b.x - ROOM, b.y - ROOM);
}

// ---- lettering --------------------------------------------------------------------------------

/**
 * Game lettering, vertically centred on y, outlined first when a stroke colour is given.
 * @param {Ctx} c
 * @param {string} t @param {number} x @param {number} y @param {number} size @param {string} col
 * @param {CanvasTextAlign} [align] @param {string} [stroke] @param {number} [sw]
 */
function text(c, t, x, y, size, col, align = 'center', stroke = undefined, sw = 6) {
  c.font = FONTS[size] ?? size + 'px LilitaOne, Impact, sans-serif';
  c.textAlign = align;
  c.textBaseline = 'middle';
  if (stroke) {
    c.strokeStyle = stroke;
    c.lineWidth = sw;
    c.lineJoin = 'round';
    c.strokeText(t, x, y);
  }
  c.fillStyle = col;
  c.fillText(t, x, y);
}

/** The font settings of every size the display uses, made once. @type {Record<number, string>} */
const FONTS = {};
for (const size of [16, 18, 22, 26, 34, 36, 40, 50, 90, 130, 170, 180]) FONTS[size] = size + 'px LilitaOne, Impact, sans-serif';

/**
 * The text of a value that changes now and then, remade only when the value does (always
 * when direct, as the display used to).
 * @template T
 * @param {(v: T) => string} make
 */
function textOf(make) {
  /** @type {T | undefined} */
  let last;
  let text = '';
  let made = false;
  /** @param {T} v @param {boolean} direct */
  return (v, direct) => {
    if (direct) return make(v);
    if (!made || v !== last) {
      text = make(v);
      last = v;
      made = true;
    }
    return text;
  };
}

const placeText = textOf(U.ord);
const diffText = textOf((/** @type {string} */ name) => name.toUpperCase());
// Keyed by the lap shown and the lap count packed into one number, so that the key is no string.
const lapText = textOf((/** @type {number} */ code) => 'LAP ' + (code >> 8) + '/' + (code & 255));
const coinText = textOf(String);
const kmhText = textOf(String);
const DIGITS = ['0', '1', '2', '3'];

/** @param {Ctx} c @param {number} x @param {number} y @param {number} r @param {string} col */
function disc(c, x, y, r, col) {
  Art.circ(c, x, y, r);
  c.fillStyle = col;
  c.fill();
}

/** The nitro hint under the gauge: the player's nitro key, or a tap on a touch screen. */
let nitroLabel = 'NITRO · SPACE';
/** @param {string} text */
export function setNitroHint(text) {
  nitroLabel = text;
}

// Deep enough to read at 3:1 on the light panel; the ordinal beside them says the place too.
/** @param {number} place */
const placeColor = (place) => (place === 1 ? '#b86e00' : place <= 3 ? '#1a6fd0' : '#d0301a');
const DIGIT_COLORS = ['', '#ff4a2a', '#ffb21a', '#ffe23f'];

/** Where a distance d lies on the progress strip. @param {number} d @param {number} span */
const stripX = (d, span) => 400 + 480 * U.clamp((d - GATE_Z) / span, 0, 1);

/**
 * Draws the head-up display of race r over the rendered race.
 * @param {Race} r
 * @param {Ctx} c
 * @param {number} timer the results wait left, which sizes the FINISH! banner
 * @param {number} car the selected car, whose colour marks the player on the strip
 * @param {boolean} [direct] paint the shadowed bodies afresh instead of copying them
 * @param {TrialHud} [trial] a time trial's lap times, shown instead of the place
 */
export function drawHUD(r, c, timer, car, direct = false, trial = undefined) {
  const finished = r.state === 'finished';
  const place = finished ? r.finishRank : r.rank;
  c.save();

  if (trial) drawTrialBoxes(c, trial, direct);
  else drawPlace(c, r, place, direct);

  // Lap and time.
  panel(c, LAP_BOX, direct);
  text(c, lapText((r.lapDisplay << 8) | r.laps, direct), 640, 46, 34, '#e8432a', 'center', '#fff', 6);
  text(c, fmtTime(trial ? trial.lapTime : finished ? r.finishTime : r.time), 640, 84, 26, '#3a4a7a');

  // Progress strip: every car between the start line and the finish.
  Art.rr(c, 400, 124, 480, 12, 6);
  c.fillStyle = 'rgba(0,0,0,0.3)';
  c.fill();
  const span = r.laps * r.L;
  for (const rv of r.rivals) {
    disc(c, stripX(rv.dist, span), 130, 8, '#ffffff');
    disc(c, stripX(rv.dist, span), 130, 5, '#7a8aa8');
  }
  if (trial && trial.ghostDist !== null) {
    disc(c, stripX(trial.ghostDist, span), 130, 8, 'rgba(255,255,255,0.8)');
    disc(c, stripX(trial.ghostDist, span), 130, 5, trial.challenge ? TRIAL_PURPLE : '#8fc8ff');
  }
  disc(c, stripX(r.playerDist, span), 130, 11, '#fff');
  disc(c, stripX(r.playerDist, span), 130, 7, CARS[car].color);

  // Coins. The pictures on the boxes are drawn live: scaled down, their soft edges would come
  // out several levels off if copied from an image.
  const art = shared();
  // A time trial pays no coins, so it counts none.
  if (!trial) {
    panel(c, COIN_BOX, direct);
    c.drawImage(art.coin, 1056, 22, 52, 52);
    text(c, coinText(r.coins, direct), 1170, 50, 36, '#c97a00', 'right', '#fff', 6);
  }

  drawSpeedo(c, r, direct);
  drawNitro(c, r, art.nitro, direct);

  drawStartCall(c, r, 300, 170, 180, 16);

  if (r.state === 'countdown') {
    drawTrackName(c, r);
    panel(c, LIGHTS_BOX, direct);
    const lit = Math.ceil(r.countdown);
    for (let i = 0; i < 3; i++) {
      const red = 3 - i >= lit && r.countdown < 3;
      disc(c, 600 + 40 * i, 180, 15, red ? '#ff4a2a' : '#5a3030');
    }
  }

  for (const f of r.floaters) {
    c.globalAlpha = Math.min(1, 2 * f.life);
    text(c, f.text, f.x, f.y, f.big ? 90 : 40, f.col, 'center', 'rgba(0,0,0,0.55)', f.big ? 12 : 7);
    c.globalAlpha = 1;
  }

  if (finished) {
    // FINISH! first; a best lap set on the last lap is said after it, in its place, never over it.
    const best = trial?.bestAtFinish === true && timer <= 0.4;
    const s = motion.reduced ? 1 : Math.min(1, (best ? 0.4 - timer : 1.6 - timer) * 4);
    c.save();
    c.translate(640, 260);
    c.scale(s, s);
    if (best) text(c, 'NEW BEST LAP!', 0, 0, 100, '#ffe23f', 'center', '#b8221a', 14);
    else text(c, 'FINISH!', 0, 0, 130, '#ffe23f', 'center', '#b8221a', 16);
    c.restore();
  }

  if (r.state === 'race' && Math.abs(r.playerX) > 1.05) {
    text(c, 'Get back on the road!', 640, 420, 34, '#fff', 'center', 'rgba(0,0,0,0.5)', 6);
  }
  c.restore();
}

/**
 * The countdown's digit as it shrinks into place, then GO! as it swells and fades, centred at
 * height y. With reduced motion the digits and banners stand still at their size.
 * @param {Ctx} c @param {Race} r @param {number} y
 * @param {number} digitSize @param {number} goSize @param {number} edge outline width
 */
function drawStartCall(c, r, y, digitSize, goSize, edge) {
  if (r.state === 'countdown' && r.countdown < 3) {
    const n = Math.ceil(r.countdown);
    const f = r.countdown - Math.floor(r.countdown);
    c.save();
    c.translate(640, y);
    if (!motion.reduced) c.scale(1 + 0.6 * f, 1 + 0.6 * f);
    c.globalAlpha = Math.min(1, 3 * f + 0.2);
    text(c, DIGITS[n], 0, 0, digitSize, DIGIT_COLORS[n], 'center', '#fff', edge);
    c.restore();
  }
  if (r.goFlash > 0) {
    const s = motion.reduced ? 1 : 1 + 0.8 * (1 - r.goFlash);
    c.save();
    c.translate(640, y);
    c.scale(s, s);
    c.globalAlpha = r.goFlash;
    text(c, 'GO!', 0, 0, goSize, '#5fe14a', 'center', '#fff', edge);
    c.restore();
  }
}

/**
 * The track's name under the countdown, where the race is about to go, and under it the race's
 * banner (a championship's race: which of the six). A made track's name is the player's own
 * word: drawn as text, it is only ever letters.
 * @param {Ctx} c @param {Race} r
 */
function drawTrackName(c, r) {
  const name = r.level?.name;
  if (name) text(c, name, 640, 470, 40, '#fff', 'center', 'rgba(0,0,0,0.55)', 8);
  if (r.banner) text(c, r.banner, 640, 514, 28, '#ffe27a', 'center', 'rgba(0,0,0,0.55)', 6);
}

/**
 * The place box and the difficulty pill of a race.
 * @param {Ctx} c @param {Race} r @param {number} place @param {boolean} direct
 */
function drawPlace(c, r, place, direct) {
  panel(c, POS_BOX, direct);
  text(c, placeText(place, direct), 40, 80, 50, placeColor(place), 'left', '#fff', 6);

  // Difficulty pill.
  Art.rr(c, 30, 114, 120, 30, 15);
  c.fillStyle = r.diff.col;
  c.fill();
  c.strokeStyle = '#fff';
  c.lineWidth = 3;
  c.stroke();
  text(c, diffText(r.diff.name, direct), 90, 130, 18, '#fff', 'center', 'rgba(0,0,0,0.25)', 4);
}

const TRIAL_PURPLE = '#9a3ad8';
const AHEAD = '#1f9a1a';
const BEHIND = '#e8432a';

/**
 * A time trial's boxes: the best lap in the place box, a pill naming the mode (and a friend's
 * lap time when racing a challenge), and the gap to the ghost under the lap box.
 * @param {Ctx} c @param {TrialHud} t @param {boolean} direct
 */
function drawTrialBoxes(c, t, direct) {
  panel(c, BEST_BOX, direct);
  text(c, 'BEST LAP', 40, 42, 22, '#5a6a9a', 'left');
  text(c, fmtTime(t.best), 40, 80, 40, '#f0a000', 'left', '#fff', 6);

  const label = t.challenge ? 'CHALLENGE ' + fmtTime(t.ghost) : 'TIME TRIAL';
  const w = t.challenge ? 230 : 150;
  Art.rr(c, 30, 114, w, 30, 15);
  c.fillStyle = TRIAL_PURPLE;
  c.fill();
  c.strokeStyle = '#fff';
  c.lineWidth = 3;
  c.stroke();
  text(c, label, 30 + w / 2, 130, 18, '#fff', 'center', 'rgba(0,0,0,0.25)', 4);

  if (t.gap === null) return;
  panel(c, GAP_BOX, direct);
  const col = t.gap < 0 ? AHEAD : t.gap > 0 ? BEHIND : '#3a4a7a';
  text(c, t.gapText, 640, 181, 40, col, 'center', '#fff', 6);
}

/** @type {CanvasGradient | null} */
let dialFill = null;
/** @type {CanvasGradient | null} */
let nitroFill = null;

/** @param {Ctx} c */
const makeDialFill = (c) => hgrad(c, 32, 216, [[0, '#5fe14a'], [0.6, '#ffd23f'], [1, '#ff4a2a']]);

/** @param {Ctx} c */
const makeNitroFill = (c) => vgrad(c, 638, 664, [[0, '#b8f4ff'], [0.5, '#29b6f6'], [1, '#0b6fc0']]);

/** @param {Ctx} c @param {Race} r @param {boolean} direct */
function drawSpeedo(c, r, direct) {
  const cx = DIAL_X;
  const cy = DIAL_Y;
  panel(c, DIAL_BODY, direct);

  const pct = Math.min(1, r.speed / (1.25 * MAX_SPEED));
  const a0 = DIAL_FROM;
  const a1 = a0 + 1.4 * Math.PI * pct;
  c.lineCap = 'round';
  c.lineWidth = 12;
  c.beginPath();
  c.arc(cx, cy, 80, a0, a1 + 0.001);
  c.strokeStyle = direct ? makeDialFill(c) : (dialFill ??= makeDialFill(c));
  c.stroke();

  c.lineCap = 'butt';
  c.lineWidth = 5;
  c.beginPath();
  c.moveTo(cx, cy);
  c.lineTo(cx + Math.cos(a1) * 66, cy + Math.sin(a1) * 66);
  c.strokeStyle = '#ff4a2a';
  c.stroke();
  disc(c, cx, cy, 9, '#fff');

  text(c, kmhText(Math.round(r.kmh), direct), cx, 646, 36, '#ffffff');
}

/**
 * @param {Ctx} c @param {Race} r
 * @param {CanvasImageSource} bottle @param {boolean} direct
 */
function drawNitro(c, r, bottle, direct) {
  panel(c, NITRO_BOX, direct);
  c.drawImage(bottle, 942, 620, 38, 62);
  if (r.nitro > 0.01) {
    const g = direct ? makeNitroFill(c) : (nitroFill ??= makeNitroFill(c));
    // A nearly empty tank stays a small disc rather than a sliver.
    Art.rr(c, 988, 638, Math.max(26, 250 * r.nitro), 26, 13);
    c.fillStyle = g;
    c.fill();
  }
  text(c, r.nitroOn ? 'BOOST!' : nitroLabel, 1113, 651, 18, '#ffffff', 'center', 'rgba(0,0,40,0.6)', 4);
}

// ---- a player's half of a shared screen --------------------------------------------------------
// Two players on one screen each see the race in a 1280 x 360 half, with a smaller display of
// their own: their mark and place, the lap and time, the speed and the nitro tank, and the
// countdown, their messages and FINISH! over their own picture. Every text it shows comes from
// tables made once or is remade only when its value changes, so a frame of it makes nothing.

/** The place of every car in a race, 1st to 6th. */
const PLACE_TEXT = ['', '1st', '2nd', '3rd', '4th', '5th', '6th'];
/** Speeds in km/h as text, up to nitro's top. */
const KMH_TEXT = Array.from({ length: 400 }, (_, i) => String(i));
/** The hundredths of a time, as shown after its seconds. */
const CENTS_TEXT = Array.from({ length: 100 }, (_, i) => '.' + String(i).padStart(2, '0'));

/** The place box's fixed "/6". @param {Ctx} c */
function halfPlaceFace(c) {
  text(c, '/6', 204, 64, 22, '#5a6a9a', 'right');
}

/** The speed box's unit. @param {Ctx} c */
function halfSpeedFace(c) {
  text(c, 'km/h', 156, 318, 16, '#5a6a9a');
}

/** The empty bar on the nitro box. @param {Ctx} c */
function halfNitroFace(c) {
  Art.rr(c, 984, 304, 264, 24, 12);
  c.fillStyle = '#2b3460';
  c.fill();
}

const HALF_PLACE = panelBody(16, 12, 200, 76, 22, halfPlaceFace);
const HALF_LAP = panelBody(530, 12, 220, 76, 22);
const HALF_SPEED = panelBody(16, 286, 176, 60, 26, halfSpeedFace);
const HALF_NITRO = panelBody(936, 286, 328, 60, 26, halfNitroFace);

/** @type {CanvasGradient | null} */
let halfNitroFill = null;
/** @param {Ctx} c */
const makeHalfNitroFill = (c) => vgrad(c, 304, 328, [[0, '#b8f4ff'], [0.5, '#29b6f6'], [1, '#0b6fc0']]);

/**
 * What a player's car shows in that player's half of the screen.
 * @typedef {object} HalfCar
 * @property {number} rank
 * @property {boolean} finished
 * @property {number} finishRank
 * @property {number} finishTime
 * @property {number} lapDisplay
 * @property {number} kmh
 * @property {number} nitro
 * @property {boolean} nitroOn
 * @property {number} playerX
 * @property {import('./effects.js').Floater[]} floaters
 */

/** The display of one player's half of a shared screen. Keeps what it showed last. */
export class HalfHud {
  /**
   * @param {string} label the player's mark, 'P1' or 'P2'
   * @param {string} color the player's colour, under the mark
   */
  constructor(label, color) {
    this.label = label;
    this.color = color;
    /** What the nitro gauge says while no boost burns: the player's own nitro key. */
    this.hint = 'NITRO';
    /** Seconds FINISH! has shown for, which grows it in. */
    this.finishAge = 0;
    this.lapText = textOf((/** @type {number} */ code) => 'LAP ' + (code >> 8) + '/' + (code & 255));
    this.clockText = textOf((/** @type {number} */ s) => Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0'));
  }

  /**
   * Draws the display of car's half: the half's top left at (x, y), 1280 x 360.
   * @param {Race} r the race
   * @param {HalfCar} car the player's car
   * @param {Ctx} c
   * @param {number} x @param {number} y
   * @param {number} dt seconds since the last frame, which FINISH! grows in by
   * @param {boolean} [direct] paint the shadowed bodies afresh
   */
  draw(r, car, c, x, y, dt, direct = false) {
    const done = car.finished;
    const place = done ? car.finishRank : car.rank;
    c.save();
    c.translate(x, y);

    // The player's mark and place.
    panel(c, HALF_PLACE, direct);
    Art.rr(c, 28, 24, 64, 52, 14);
    c.fillStyle = this.color;
    c.fill();
    text(c, this.label, 60, 51, 34, '#ffffff', 'center', 'rgba(0,0,0,0.3)', 4);
    text(c, PLACE_TEXT[place] ?? U.ord(place), 104, 52, 40, placeColor(place), 'left', '#fff', 6);

    // Lap and time: the whole seconds remade once a second, the hundredths from a table.
    panel(c, HALF_LAP, direct);
    text(c, this.lapText((car.lapDisplay << 8) | r.laps, direct), 640, 38, 34, '#e8432a', 'center', '#fff', 6);
    const t = done ? car.finishTime : r.time;
    if (t > 0) {
      const h = Math.floor(t * 100 + 0.5);
      text(c, this.clockText(Math.floor(h / 100), direct), 652, 70, 22, '#3a4a7a', 'right');
      text(c, CENTS_TEXT[h % 100], 652, 70, 22, '#3a4a7a', 'left');
    } else {
      text(c, '--:--', 640, 70, 22, '#3a4a7a');
    }

    // Speed and nitro.
    panel(c, HALF_SPEED, direct);
    text(c, KMH_TEXT[Math.min(KMH_TEXT.length - 1, Math.max(0, car.kmh))], 120, 316, 34, '#3a4a7a', 'right');
    panel(c, HALF_NITRO, direct);
    c.drawImage(shared().nitro, 946, 292, 30, 48);
    if (car.nitro > 0.01) {
      Art.rr(c, 984, 304, Math.max(24, 264 * car.nitro), 24, 12);
      c.fillStyle = direct ? makeHalfNitroFill(c) : (halfNitroFill ??= makeHalfNitroFill(c));
      c.fill();
    }
    text(c, car.nitroOn ? 'BOOST!' : this.hint, 1116, 316, 16, '#ffffff', 'center', 'rgba(0,0,40,0.6)', 4);

    drawStartCall(c, r, 160, 90, 90, 10);

    // The player's own messages, laid out as on the whole stage and drawn at the half's scale.
    if (car.floaters.length > 0) {
      c.save();
      c.translate(320, 0);
      c.scale(0.5, 0.5);
      for (const f of car.floaters) {
        c.globalAlpha = Math.min(1, 2 * f.life);
        text(c, f.text, f.x, f.y, f.big ? 90 : 40, f.col, 'center', 'rgba(0,0,0,0.55)', f.big ? 12 : 7);
      }
      c.restore();
    }

    if (done) {
      this.finishAge += dt;
      const s = motion.reduced ? 1 : Math.min(1, this.finishAge * 4);
      c.save();
      c.translate(640, 150);
      c.scale(s, s);
      text(c, 'FINISH!', 0, 0, 90, '#ffe23f', 'center', '#b8221a', 12);
      c.restore();
    } else {
      this.finishAge = 0;
      if (r.state === 'race' && Math.abs(car.playerX) > 1.05) {
        text(c, 'Get back on the road!', 640, 220, 26, '#fff', 'center', 'rgba(0,0,0,0.5)', 5);
      }
    }
    c.restore();
  }
}
