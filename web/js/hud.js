// The head-up display drawn over the race on the main canvas, and the time format that the
// display and the screens share. Nothing here touches the document, so Node and workers import
// it as they do the renderer.
//
// One display (Hud), given the car it follows, laid out two ways: over the whole stage for one
// player (drawHUD), or over a part of it, a player's half of a shared screen or a quarter
// (partLayout). Each box is drawn by one function from the layout's places and sizes, so a
// change to a box shows in every layout.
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
import { t as say, direction, decimalSign, languageGeneration, onLanguage, englishReady } from './i18n.js';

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
  return m + ':' + String(s).padStart(2, '0') + decimalSign() + String(h).padStart(2, '0');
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
  // The words run the language's way (a text of digits and signs alone, "/6" or a time, reads
  // left to right in every language); where each box stands does not change.
  const way = writing === 'rtl' && RTL_TEXT.test(t) ? 'rtl' : 'ltr';
  if (c.direction !== way) c.direction = way;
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
for (const size of [16, 18, 22, 26, 28, 34, 36, 40, 50, 90, 130, 170, 180]) FONTS[size] = size + 'px LilitaOne, Impact, sans-serif';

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
  let made = -1;
  /** @param {T} v @param {boolean} direct */
  return (v, direct) => {
    if (direct) return make(v);
    if (made !== languageGeneration() || v !== last) {
      text = make(v);
      last = v;
      made = languageGeneration();
    }
    return text;
  };
}

// Every text a frame shows comes from a table made once or is remade only when its value
// changes, so that a frame makes nothing.
/** The place of every car in a race, 1st to 6th. */
const PLACE_TEXT = ['', '', '', '', '', '', ''];
/** Speeds in km/h as text, up to nitro's top. */
const KMH_TEXT = Array.from({ length: 400 }, (_, i) => String(i));
/** The hundredths of a time, as shown after its seconds. */
const CENTS_TEXT = Array.from({ length: 100 }, () => '');
const DIGITS = ['0', '1', '2', '3'];
const diffText = textOf((/** @type {string} */ key) => say('hud-diff-' + key));
const coinText = textOf(String);

/** @param {number} place */
const placeOf = (place) => PLACE_TEXT[place] || say('place', { rank: place });

/** Letters written right to left: a text with none is drawn left to right. */
const RTL_TEXT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;
/** The direction the display's words are written in. @type {CanvasDirection} */
let writing = 'ltr';
/** The display's texts in the language in use: the messages the race sends, the fixed words. */
/** @type {Map<string, string>} */
const heard = new Map();
/** A message of the race (LAP 2, FINAL LAP!, NITRO!, +1) in the language in use. @param {string} said */
function floaterText(said) {
  let out = heard.get(said);
  if (out !== undefined) return out;
  const lap = /^LAP (\d+)$/.exec(said);
  if (lap) out = say('hud-lap-call', { lap: Number(lap[1]) });
  else if (said === 'FINAL LAP!') out = say('hud-final-lap');
  else if (said === 'NITRO!') out = say('hud-nitro-pickup');
  else if (said === 'NEW BEST LAP!') out = say('hud-new-best-lap');
  else out = said;
  heard.set(said, out);
  return out;
}
/** Every fixed word, read once per language. */
const WORDS = { pos: '', kmh: '', finish: '', bestLap: '', offRoad: '', boost: '', go: '', trial: '', bestLapBox: '' };

/** Fills the tables of texts in the language in use, and repaints the boxes whose words are painted on. */
function relabel() {
  writing = direction();
  heard.clear();
  for (let i = 1; i < PLACE_TEXT.length; i++) PLACE_TEXT[i] = say('place', { rank: i });
  for (let i = 0; i < 100; i++) CENTS_TEXT[i] = decimalSign() + String(i).padStart(2, '0');
  WORDS.pos = say('hud-pos');
  WORDS.kmh = say('hud-kmh');
  WORDS.finish = say('hud-finish');
  WORDS.bestLap = say('hud-new-best-lap');
  WORDS.offRoad = say('hud-off-road');
  WORDS.boost = say('hud-boost');
  WORDS.go = say('hud-go');
  WORDS.trial = say('hud-time-trial');
  WORDS.bestLapBox = say('hud-best-lap');
  for (const b of [STAGE_LAYOUT.placeBox, STAGE_LAYOUT.speedBox]) b.img = null;
  for (const l of parts.values()) l.speedBox.img = null;
}
/** @param {number} kmh */
const kmhOf = (kmh) => KMH_TEXT[Math.min(KMH_TEXT.length - 1, Math.max(0, kmh))];

/** @param {Ctx} c @param {number} x @param {number} y @param {number} r @param {string} col */
function disc(c, x, y, r, col) {
  Art.circ(c, x, y, r);
  c.fillStyle = col;
  c.fill();
}

// Deep enough to read at 3:1 on the light panel; the ordinal beside them says the place too.
/** @param {number} place */
const placeColor = (place) => (place === 1 ? '#b86e00' : place <= 3 ? '#1a6fd0' : '#d0301a');
const DIGIT_COLORS = ['', '#ff4a2a', '#ffb21a', '#ffe23f'];

// ---- layouts ------------------------------------------------------------------------------------
// One display, laid out two ways: over the whole stage (one player), or over a part of it (a
// player's half of a shared screen, or a quarter). A layout says where each box stands and how
// big its lettering is; the display draws the same boxes the same way in every layout.

/**
 * Text placed at (x, y) in a size. @typedef {object} Spot
 * @property {number} x @property {number} y @property {number} size
 */

/**
 * The nitro gauge: its box, the bottle on it, the bar the tank fills and the words under the bar.
 * @typedef {object} Gauge
 * @property {Body} box
 * @property {readonly number[]} bottle x, y, w, h
 * @property {readonly number[]} bar x, y, w, h of the full bar (its ends are round)
 * @property {Spot} label
 * @property {CanvasGradient | null} fill the bar's gradient, made on first use
 */

/**
 * Where a display puts everything, in the coordinates of the area it covers.
 * @typedef {object} HudLayout
 * @property {number} w @property {number} h the area's size
 * @property {number} cx its middle, where the lap box and the big words stand
 * @property {boolean} stage the whole stage: also the progress strip, the coins, the difficulty,
 *   the track's name and the start lights, and a time trial's boxes
 * @property {Body} placeBox
 * @property {Spot} place
 * @property {{ x: number, y: number, w: number, h: number, r: number, label: Spot } | null} mark
 *   the player's mark (P1, P2 ...) on a pill of the player's colour, in the place box
 * @property {Body} lapBox
 * @property {Spot} lap the lap count
 * @property {Spot} time the time, centred; with `clockX`, the whole seconds end and the hundredths start there
 * @property {number} clockX 0 to centre the time as one text
 * @property {Body} speedBox the dial (the whole stage) or a box with the speed in figures
 * @property {Spot | null} speed the figures, right-aligned; null for the dial
 * @property {Gauge} nitro
 * @property {string} hint what the nitro gauge says while no boost burns, until told the player's key
 * @property {{ y: number, digit: number, go: number, edge: number }} start the countdown's digit and GO!
 * @property {{ y: number, size: number, edge: number }} finish FINISH!
 * @property {{ y: number, size: number, edge: number }} offRoad "Get back on the road!"
 * @property {{ x: number, y: number, s: number }} messages where the car's messages (laid out on
 *   the 1280 x 720 design surface) stand: moved by x, y and scaled by s
 */

/** The place box's two fixed words. @param {Ctx} c */
function posFace(c) {
  text(c, WORDS.pos, writing === 'rtl' ? 190 : 40, 42, 22, '#5a6a9a', writing === 'rtl' ? 'right' : 'left');
  text(c, '/6', 190, 86, 26, '#5a6a9a', 'right');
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
  text(c, WORDS.kmh, DIAL_X, 672, 16, '#9fb4e0');
}

/** The dial's centre and the angle its track starts at. */
const DIAL_X = 124;
const DIAL_Y = 606;
const DIAL_FROM = 0.8 * Math.PI;

/**
 * A nitro gauge in a box at (x, y): the bottle, the bar and the label placed from its top left.
 * @param {number} x @param {number} y @param {number} w @param {number} h @param {number} r
 * @param {readonly number[]} bottle @param {readonly number[]} bar @param {Spot} label
 * @returns {Gauge}
 */
function gauge(x, y, w, h, r, bottle, bar, label) {
  const [bx, by, bw, bh] = bar;
  // The empty bar is part of the box; the tank's fill is drawn over it live.
  const box = panelBody(x, y, w, h, r, (c) => {
    Art.rr(c, bx, by, bw, bh, bh / 2);
    c.fillStyle = '#2b3460';
    c.fill();
  });
  return { box, bottle, bar, label, fill: null };
}

const LAP_BOX = panelBody(530, 16, 220, 92, 24);
const COIN_BOX = panelBody(1050, 16, 140, 64, 32);
const LIGHTS_BOX = panelBody(560, 150, 160, 60, 30);
const BEST_BOX = panelBody(18, 16, 230, 92, 24);
const GAP_BOX = panelBody(550, 150, 180, 60, 30);

/** The whole stage's display, over one player's race. @type {HudLayout} */
export const STAGE_LAYOUT = {
  w: 1280, h: 720, cx: 640, stage: true,
  placeBox: panelBody(18, 16, 190, 92, 24, posFace),
  place: { x: 40, y: 80, size: 50 },
  mark: null,
  lapBox: LAP_BOX,
  lap: { x: 640, y: 46, size: 34 },
  time: { x: 640, y: 84, size: 26 },
  clockX: 0,
  speedBox: { x: 22, y: 504, w: 204, h: 204, r: 0, paint: paintDial, img: null, rimWidth: 5, face: dialFace },
  speed: null,
  nitro: gauge(936, 616, 332, 72, 30, [942, 620, 38, 62], [988, 638, 250, 26], { x: 1113, y: 651, size: 18 }),
  hint: 'NITRO · SPACE',
  start: { y: 300, digit: 170, go: 180, edge: 16 },
  finish: { y: 260, size: 130, edge: 16 },
  offRoad: { y: 420, size: 34, edge: 6 },
  messages: { x: 0, y: 0, s: 1 },
};

/** Part layouts by size, each made once (their boxes keep their painted images). @type {Map<string, HudLayout>} */
const parts = new Map();
/** Room between a part's boxes and its edges, and between two boxes side by side. */
const EDGE = 16;
const GAP = 24;

/**
 * The display of a w x h part of the stage: a player's half of a shared screen (1280 x 360) or a
 * quarter (640 x 360). The boxes stay at their size and keep to the top of the part, above the
 * road, where no car stands at the start: the player's mark and place at the left, then the
 * speed, the lap and time in the middle, the nitro gauge at the right. Where that row does not
 * fit, the lap box goes to the right and the speed and nitro to a second row under the first.
 * @param {number} w @param {number} h
 * @returns {HudLayout}
 */
export function partLayout(w, h) {
  const key = w + 'x' + h;
  const kept = parts.get(key);
  if (kept) return kept;
  const cx = w / 2;
  const placeBox = panelBody(EDGE, 12, 200, 76, 22, (c) => text(c, '/6', EDGE + 188, 64, 22, '#5a6a9a', 'right'));
  const oneRow = EDGE + 200 + 12 + 176 + GAP <= cx - 110 && cx + 110 + GAP <= w - EDGE - 328;
  const lapX = oneRow ? cx - 110 : w - EDGE - 220;
  const speedX = oneRow ? EDGE + 200 + 12 : EDGE;
  const nitroX = w - EDGE - 328;
  const lowY = oneRow ? 20 : 12 + 76 + 10;
  // What is drawn over the picture goes under the boxes: the countdown, FINISH! and the messages
  // move down with a second row, short of the car at the bottom.
  const below = oneRow ? 0 : lowY + 60 - 110;
  const speedBox = panelBody(speedX, lowY, 176, 60, 26, (c) => text(c, WORDS.kmh, speedX + 140, lowY + 32, 16, '#5a6a9a'));
  /** @type {HudLayout} */
  const layout = {
    w, h, cx, stage: false,
    placeBox,
    place: { x: EDGE + 88, y: 52, size: 40 },
    mark: { x: EDGE + 12, y: 24, w: 64, h: 52, r: 14, label: { x: EDGE + 44, y: 51, size: 34 } },
    lapBox: panelBody(lapX, 12, 220, 76, 22),
    lap: { x: lapX + 110, y: 38, size: 34 },
    time: { x: lapX + 110, y: 70, size: 22 },
    clockX: lapX + 122,
    speedBox,
    speed: { x: speedX + 104, y: lowY + 30, size: 34 },
    nitro: gauge(nitroX, lowY, 328, 60, 26, [nitroX + 10, lowY + 6, 30, 48], [nitroX + 48, lowY + 18, 264, 24],
      { x: nitroX + 180, y: lowY + 30, size: 16 }),
    hint: 'NITRO',
    start: { y: 160 + below, digit: 90, go: 90, edge: 10 },
    finish: { y: 150 + below, size: 90, edge: 12 },
    offRoad: { y: 220 + below, size: 26, edge: 5 },
    messages: { x: cx - 640 * (h / 720), y: below, s: h / 720 },
  };
  parts.set(key, layout);
  return layout;
}

// ---- the display ----------------------------------------------------------------------------------

/**
 * What a display reads of the car it follows (a PlayerCar).
 * @typedef {object} HudCar
 * @property {number} rank
 * @property {boolean} [finished]
 * @property {number} finishRank
 * @property {number} finishTime
 * @property {number} lapDisplay
 * @property {number} playerDist
 * @property {number} coins
 * @property {number} speed
 * @property {number} kmh
 * @property {number} nitro
 * @property {boolean} nitroOn
 * @property {number} playerX
 * @property {import('./effects.js').Floater[]} floaters
 */

/**
 * What only the whole stage's display shows, for one frame.
 * @typedef {object} StageExtras
 * @property {number} timer the results wait left, which sizes the FINISH! banner
 * @property {string} color the player's car's colour, which marks it on the strip
 * @property {TrialHud | undefined} trial a time trial's lap times, shown instead of the place
 */

/** A head-up display in one layout, over the car it is given. Keeps what it showed last. */
export class Hud {
  /**
   * @param {HudLayout} layout
   * @param {string} [label] the player's mark, 'P1' or 'P2', where the layout shows one
   * @param {string} [color] the player's colour, under the mark
   */
  constructor(layout, label = '', color = '') {
    this.layout = layout;
    this.label = label;
    this.color = color;
    /** What the nitro gauge says while no boost burns: the player's own nitro key. */
    this.hint = layout.hint;
    /** Seconds FINISH! has shown for, which grows it in. */
    this.finishAge = 0;
    this.lapText = textOf((/** @type {number} */ code) => say('hud-lap', { lap: code >> 8, laps: code & 255 }));
    this.clockText = textOf((/** @type {number} */ s) => Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0'));
  }

  /**
   * Draws the display of car in race r, the layout's area with its top left at (x, y).
   * @param {Race} r the race
   * @param {HudCar} car the car the display follows
   * @param {Ctx} c
   * @param {number} x @param {number} y
   * @param {number} dt seconds since the last frame, which FINISH! grows in by
   * @param {boolean} [direct] paint the shadowed bodies afresh
   * @param {StageExtras} [extras] the whole stage's own
   */
  draw(r, car, c, x, y, dt, direct = false, extras = undefined) {
    const L = this.layout;
    const trial = extras?.trial;
    // A car is done once over the line; a race finished is done for every car.
    const done = r.state === 'finished' || car.finished === true;
    const place = done ? car.finishRank : car.rank;
    c.save();
    if (x !== 0 || y !== 0) c.translate(x, y);

    if (trial) drawTrialBoxes(c, trial, direct);
    else this.drawPlace(c, r, place, direct);

    // Lap and time.
    panel(c, L.lapBox, direct);
    text(c, this.lapText((car.lapDisplay << 8) | r.laps, direct), L.lap.x, L.lap.y, L.lap.size, '#e8432a', 'center', '#fff', 6);
    const t = trial ? trial.lapTime : done ? car.finishTime : r.time;
    if (L.clockX === 0) text(c, fmtTime(t), L.time.x, L.time.y, L.time.size, '#3a4a7a');
    else if (t > 0) {
      // The whole seconds remade once a second, the hundredths from a table.
      const h = Math.floor(t * 100 + 0.5);
      text(c, this.clockText(Math.floor(h / 100), direct), L.clockX, L.time.y, L.time.size, '#3a4a7a', 'right');
      text(c, CENTS_TEXT[h % 100], L.clockX, L.time.y, L.time.size, '#3a4a7a', 'left');
    } else {
      text(c, '--:--', L.time.x, L.time.y, L.time.size, '#3a4a7a');
    }

    if (L.stage) drawStrip(c, r, car, extras?.color ?? '#fff', trial);
    // A time trial pays no coins, so it counts none.
    if (L.stage && !trial) drawCoins(c, car, direct);

    this.drawSpeed(c, car, direct);
    this.drawNitro(c, car, direct);

    drawStartCall(c, r, L.cx, L.start.y, L.start.digit, L.start.go, L.start.edge);
    if (L.stage && r.state === 'countdown') drawCountdown(c, r, direct);

    drawMessages(c, car.floaters, L.messages);

    if (done) {
      this.finishAge += dt;
      // FINISH! first; a best lap set on the last lap is said after it, in its place, never over it.
      const timer = extras?.timer;
      const best = trial?.bestAtFinish === true && timer <= 0.4;
      const grow = timer === undefined ? this.finishAge * 4 : (best ? 0.4 - timer : 1.6 - timer) * 4;
      const s = motion.reduced ? 1 : Math.min(1, grow);
      const f = L.finish;
      c.save();
      c.translate(L.cx, f.y);
      c.scale(s, s);
      if (best) text(c, WORDS.bestLap, 0, 0, 100, '#ffe23f', 'center', '#b8221a', 14);
      else text(c, WORDS.finish, 0, 0, f.size, '#ffe23f', 'center', '#b8221a', f.edge);
      c.restore();
    } else {
      this.finishAge = 0;
      if (r.state === 'race' && Math.abs(car.playerX) > 1.05) {
        const o = L.offRoad;
        text(c, WORDS.offRoad, L.cx, o.y, o.size, '#fff', 'center', 'rgba(0,0,0,0.5)', o.edge);
      }
    }
    c.restore();
  }

  /**
   * The place box, with the player's mark where the layout has one, and on the whole stage the
   * difficulty pill under it.
   * @param {Ctx} c @param {Race} r @param {number} place @param {boolean} direct
   */
  drawPlace(c, r, place, direct) {
    const L = this.layout;
    panel(c, L.placeBox, direct);
    const m = L.mark;
    if (m) {
      Art.rr(c, m.x, m.y, m.w, m.h, m.r);
      c.fillStyle = this.color;
      c.fill();
      text(c, this.label, m.label.x, m.label.y, m.label.size, '#ffffff', 'center', 'rgba(0,0,0,0.3)', 4);
    }
    text(c, placeOf(place), L.place.x, L.place.y, L.place.size, placeColor(place), 'left', '#fff', 6);
    if (!L.stage) return;

    // Difficulty pill.
    Art.rr(c, 30, 114, 120, 30, 15);
    c.fillStyle = r.diff.col;
    c.fill();
    c.strokeStyle = '#fff';
    c.lineWidth = 3;
    c.stroke();
    text(c, diffText(r.diff.key, direct), 90, 130, 18, '#fff', 'center', 'rgba(0,0,0,0.25)', 4);
  }

  /**
   * The speed: the dial's needle and arc, or the figures in their box.
   * @param {Ctx} c @param {HudCar} car @param {boolean} direct
   */
  drawSpeed(c, car, direct) {
    const L = this.layout;
    panel(c, L.speedBox, direct);
    const s = L.speed;
    if (s) {
      text(c, kmhOf(car.kmh), s.x, s.y, s.size, '#3a4a7a', 'right');
      return;
    }
    const cx = DIAL_X;
    const cy = DIAL_Y;
    const pct = Math.min(1, car.speed / (1.25 * MAX_SPEED));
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

    text(c, kmhOf(Math.round(car.kmh)), cx, 646, 36, '#ffffff');
  }

  /**
   * The nitro gauge: the bottle, the tank's fill on the bar, and BOOST! or the player's key.
   * @param {Ctx} c @param {HudCar} car @param {boolean} direct
   */
  drawNitro(c, car, direct) {
    const g = this.layout.nitro;
    panel(c, g.box, direct);
    const [x, y, w, h] = g.bottle;
    c.drawImage(shared().nitro, x, y, w, h);
    if (car.nitro > 0.01) {
      const [bx, by, bw, bh] = g.bar;
      const fill = direct ? nitroFill(c, g) : (g.fill ??= nitroFill(c, g));
      // A nearly empty tank stays a small disc rather than a sliver.
      Art.rr(c, bx, by, Math.max(bh, bw * car.nitro), bh, bh / 2);
      c.fillStyle = fill;
      c.fill();
    }
    const l = g.label;
    text(c, car.nitroOn ? WORDS.boost : this.hint, l.x, l.y, l.size, '#ffffff', 'center', 'rgba(0,0,40,0.6)', 4);
  }
}

/** @type {CanvasGradient | null} */
let dialFill = null;

/** @param {Ctx} c */
const makeDialFill = (c) => hgrad(c, 32, 216, [[0, '#5fe14a'], [0.6, '#ffd23f'], [1, '#ff4a2a']]);

/** The gradient of a gauge's bar, from its top to its bottom. @param {Ctx} c @param {Gauge} g */
const nitroFill = (c, g) => vgrad(c, g.bar[1], g.bar[1] + g.bar[3], [[0, '#b8f4ff'], [0.5, '#29b6f6'], [1, '#0b6fc0']]);

/**
 * The car's messages, laid out on the design surface and moved and scaled to the layout's.
 * @param {Ctx} c @param {readonly import('./effects.js').Floater[]} floaters
 * @param {HudLayout['messages']} at
 */
function drawMessages(c, floaters, at) {
  if (floaters.length === 0) return;
  const moved = at.s !== 1 || at.x !== 0 || at.y !== 0;
  if (moved) {
    c.save();
    c.translate(at.x, at.y);
    c.scale(at.s, at.s);
  }
  for (const f of floaters) {
    c.globalAlpha = Math.min(1, 2 * f.life);
    text(c, floaterText(f.text), f.x, f.y, f.big ? 90 : 40, f.col, 'center', 'rgba(0,0,0,0.55)', f.big ? 12 : 7);
    if (!moved) c.globalAlpha = 1;
  }
  if (moved) c.restore();
}

/** Where a distance d lies on the progress strip. @param {number} d @param {number} span */
const stripX = (d, span) => 400 + 480 * U.clamp((d - GATE_Z) / span, 0, 1);

/**
 * The progress strip: every car between the start line and the finish, the player's last.
 * @param {Ctx} c @param {Race} r @param {HudCar} car @param {string} color @param {TrialHud | undefined} trial
 */
function drawStrip(c, r, car, color, trial) {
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
  disc(c, stripX(car.playerDist, span), 130, 11, '#fff');
  disc(c, stripX(car.playerDist, span), 130, 7, color);
}

/**
 * The coin count. The coin on the box is drawn live: scaled down, its soft edges would come out
 * several levels off if copied from an image.
 * @param {Ctx} c @param {HudCar} car @param {boolean} direct
 */
function drawCoins(c, car, direct) {
  panel(c, COIN_BOX, direct);
  c.drawImage(shared().coin, 1056, 22, 52, 52);
  text(c, coinText(car.coins, direct), 1170, 50, 36, '#c97a00', 'right', '#fff', 6);
}

/**
 * Before the start: the track's name and the three lights.
 * @param {Ctx} c @param {Race} r @param {boolean} direct
 */
function drawCountdown(c, r, direct) {
  drawTrackName(c, r);
  panel(c, LIGHTS_BOX, direct);
  const lit = Math.ceil(r.countdown);
  for (let i = 0; i < 3; i++) {
    const red = 3 - i >= lit && r.countdown < 3;
    disc(c, 600 + 40 * i, 180, 15, red ? '#ff4a2a' : '#5a3030');
  }
}

/** The whole stage's display, drawn by drawHUD. */
const stageHud = new Hud(STAGE_LAYOUT);

/** The nitro hint under the whole stage's gauge: the player's nitro key, or a tap on a touch screen. @param {string} text */
export function setNitroHint(text) {
  stageHud.hint = text;
}

/** drawHUD's record of what only the whole stage shows, refilled every frame. @type {StageExtras} */
const stageExtras = { timer: 0, color: '', trial: undefined };

/**
 * Draws the head-up display of race r over the rendered race, over the whole stage, following
 * the race's first car (a race record without players, as tests make, is read as its own car).
 * @param {Race} r
 * @param {Ctx} c
 * @param {number} timer the results wait left, which sizes the FINISH! banner
 * @param {number} car the selected car, whose colour marks the player on the strip
 * @param {boolean} [direct] paint the shadowed bodies afresh instead of copying them
 * @param {TrialHud} [trial] a time trial's lap times, shown instead of the place
 */
export function drawHUD(r, c, timer, car, direct = false, trial = undefined) {
  stageExtras.timer = timer;
  stageExtras.color = CARS[car].color;
  stageExtras.trial = trial;
  const followed = /** @type {HudCar} */ (r.players ? r.players[0] : /** @type {unknown} */ (r));
  stageHud.draw(r, followed, c, 0, 0, 0, direct, stageExtras);
}

/**
 * The countdown's digit as it shrinks into place, then GO! as it swells and fades, centred at
 * (x, y). With reduced motion the digits and banners stand still at their size.
 * @param {Ctx} c @param {Race} r @param {number} x @param {number} y
 * @param {number} digitSize @param {number} goSize @param {number} edge outline width
 */
function drawStartCall(c, r, x, y, digitSize, goSize, edge) {
  if (r.state === 'countdown' && r.countdown < 3) {
    const n = Math.ceil(r.countdown);
    const f = r.countdown - Math.floor(r.countdown);
    c.save();
    c.translate(x, y);
    if (!motion.reduced) c.scale(1 + 0.6 * f, 1 + 0.6 * f);
    c.globalAlpha = Math.min(1, 3 * f + 0.2);
    text(c, DIGITS[n], 0, 0, digitSize, DIGIT_COLORS[n], 'center', '#fff', edge);
    c.restore();
  }
  if (r.goFlash > 0) {
    const s = motion.reduced ? 1 : 1 + 0.8 * (1 - r.goFlash);
    c.save();
    c.translate(x, y);
    c.scale(s, s);
    c.globalAlpha = r.goFlash;
    text(c, WORDS.go, 0, 0, goSize, '#5fe14a', 'center', '#fff', edge);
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

const TRIAL_PURPLE = '#9a3ad8';
const challengeText = textOf((/** @type {number} */ lap) => say('hud-challenge', { time: fmtTime(lap) }));
const AHEAD = '#1f9a1a';
const BEHIND = '#e8432a';

/**
 * A time trial's boxes: the best lap in the place box, a pill naming the mode (and a friend's
 * lap time when racing a challenge), and the gap to the ghost under the lap box.
 * @param {Ctx} c @param {TrialHud} t @param {boolean} direct
 */
function drawTrialBoxes(c, t, direct) {
  panel(c, BEST_BOX, direct);
  text(c, WORDS.bestLapBox, 40, 42, 22, '#5a6a9a', 'left');
  text(c, fmtTime(t.best), 40, 80, 40, '#f0a000', 'left', '#fff', 6);

  const label = t.challenge ? challengeText(t.ghost, direct) : WORDS.trial;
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

relabel();
// The page reads English a moment after this module runs (Node before it): its words then.
englishReady().then(relabel);
onLanguage(relabel);
