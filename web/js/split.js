// Players on one screen: the stage cut into a part per player, each the race as seen from that
// player's car with that player's own display over it, and dark lines between the parts. Two
// players get a top and a bottom half; three and four get quarters (the first two on top), and
// with three the fourth quarter shows the track from above with every car on it. A frame
// allocates nothing: the views, displays and the outline are made once per race and keep what
// they drew last.

import { RaceView } from './render.js';
import { Hud, partLayout } from './hud.js';
import { Art } from './art.js';
import { SEG_LEN, GATE_SEG } from './road.js';
import { outlinePoints, outlineSpot } from './outline.js';
import { PLAYER_COLORS, PLAYER_LABELS, carColor } from './twoplayer.js';
import { t, direction, languageGeneration } from './i18n.js';

/** @typedef {import('./engine.js').Race} Race */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/** The stage's size, and a half's or a quarter's. */
const W = 1280;
const H = 720;
const HALF = 360;
const QW = 640;
/** The thinnest band of road and the narrowest sprite a quarter draws, in pixels. */
const QUARTER_BAND = 2;
const QUARTER_MIN_SPRITE = 4;
/** The lines between the parts, in pixels, centred on their seams. */
const SEAM = 4;
const SEAM_COLOR = '#0b1230';

/** Where each player's part stands, x, y, w, h, by how many players share the screen. */
const PARTS = [
  [[0, 0, W, H]],
  [[0, 0, W, HALF], [0, HALF, W, HALF]],
  [[0, 0, QW, HALF], [QW, 0, QW, HALF], [0, HALF, QW, HALF]],
  [[0, 0, QW, HALF], [QW, 0, QW, HALF], [0, HALF, QW, HALF], [QW, HALF, QW, HALF]],
];

/** The outline's box inside the map quarter, under its title, right of the players' places. */
const MAP_X = 150;
const MAP_Y = 54;
const MAP_W = QW - MAP_X - 20;
const MAP_H = HALF - MAP_Y - 14;
/** Pixels a car's dot stands off the line per unit of its offset across the road. */
const MAP_LANE = 12;
/** The lettering of the map quarter. */
const MAP_TITLE = '26px LilitaOne, Impact, sans-serif';
const MAP_MARK = '16px LilitaOne, Impact, sans-serif';
const MAP_PLACE = '30px LilitaOne, Impact, sans-serif';
/** A player's mark on the map: the number alone, inside the player's dot. */
const MAP_NUMBERS = ['1', '2', '3', '4'];
/** The places as the list beside the map shows them, in the language they were made in. */
const PLACES = ['', '', '', '', '', '', ''];
let placesMade = -1;
/** The places in the language in use, remade only when it changes. */
function places() {
  if (placesMade !== languageGeneration()) {
    for (let i = 1; i < PLACES.length; i++) PLACES[i] = t('place', { rank: i });
    placesMade = languageGeneration();
  }
  return PLACES;
}
/** Letters written right to left: such a text is drawn right to left. */
const RTL_TEXT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;
/** A text drawn the way its letters read, where each one stands staying as it is. @param {Ctx} c @param {string} s */
const writeWay = (c, s) => {
  const way = direction() === 'rtl' && RTL_TEXT.test(s) ? 'rtl' : 'ltr';
  if (c.direction !== way) c.direction = way;
};

/**
 * The fourth quarter of a three-player screen: the track's outline from above, painted once,
 * with every car on it where it is now, the rivals as grey dots and each player as a dot of the
 * player's colour with the player's number in it (the number tells them apart, not the colour).
 */
class MapPart {
  /** @param {Race} race */
  constructor(race) {
    this.race = race;
    this.pts = outlinePoints(race.track, MAP_W, MAP_H, 16);
    /** The players' car colours, for the rim of each dot (the car as seen on the road). */
    const cars = race.players.map((c) => c.carIndex);
    this.rims = race.players.map((_, k) => carColor(cars, k));
    this.title = race.level.name;
    const theme = race.theme;
    const pts = this.pts;
    // The road's picture, painted once: the background, the road with its kerb, the start line.
    this.img = Art.mk(QW, HALF, (c) => {
      const g = c.createLinearGradient(0, 0, 0, HALF);
      g.addColorStop(0, '#22306a');
      g.addColorStop(1, '#101838');
      c.fillStyle = g;
      c.fillRect(0, 0, QW, HALF);
      c.lineJoin = 'round';
      c.lineCap = 'round';
      const path = () => {
        c.beginPath();
        c.moveTo(MAP_X + pts[0], MAP_Y + pts[1]);
        for (let k = 2; k < pts.length; k += 2) c.lineTo(MAP_X + pts[k], MAP_Y + pts[k + 1]);
        c.closePath();
      };
      for (const [col, lw] of [['#ffffff', 16], [theme.rumble[0], 12], [theme.road[0], 8]]) {
        path();
        c.strokeStyle = /** @type {string} */ (col);
        c.lineWidth = /** @type {number} */ (lw);
        c.stroke();
      }
      // The start line, as a chequered dot.
      const at = new Float64Array(2);
      outlineSpot(pts, race.segments.length, GATE_SEG, at);
      const sx = MAP_X + at[0];
      const sy = MAP_Y + at[1];
      Art.circ(c, sx, sy, 9);
      c.fillStyle = '#ffffff';
      c.fill();
      c.lineWidth = 3;
      c.strokeStyle = '#1d1d26';
      c.stroke();
      c.fillStyle = '#1d1d26';
      c.fillRect(sx - 5, sy - 5, 5, 5);
      c.fillRect(sx, sy, 5, 5);
    });
    /** Where a car stands on the outline, and a point a little ahead of it, reused. */
    this.at = new Float64Array(2);
    this.ahead = new Float64Array(2);
  }

  /**
   * Where distance d lies on the outline, in the stage's pixels, into this.at: on the line,
   * moved off it to the side by the car's offset across the road, so that cars side by side
   * are seen side by side.
   * @param {number} d world distance @param {number} lane offset across the road
   * @param {number} x @param {number} y the quarter's top left
   */
  spot(d, lane, x, y) {
    const r = this.race;
    const n = r.segments.length;
    const seg = ((d % r.L) + r.L) % r.L / SEG_LEN;
    const at = this.at;
    const ahead = this.ahead;
    outlineSpot(this.pts, n, seg, at);
    outlineSpot(this.pts, n, Math.min(n, seg + 8), ahead);
    const dx = ahead[0] - at[0];
    const dy = ahead[1] - at[1];
    const len = Math.sqrt(dx * dx + dy * dy);
    // To the right of the way the road runs (the outline's y grows downwards).
    const side = len > 0 ? (lane * MAP_LANE) / len : 0;
    // On whole pixels: a fraction handed to the canvas is made into a number object each time,
    // a few dozen a frame; a whole number is not.
    at[0] = Math.round(at[0] + x + MAP_X - dy * side);
    at[1] = Math.round(at[1] + y + MAP_Y + dx * side);
  }

  /** @param {Ctx} c @param {number} x @param {number} y */
  draw(c, x, y) {
    const r = this.race;
    c.drawImage(this.img, x, y);
    c.font = MAP_TITLE;
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    c.fillStyle = '#ffffff';
    c.fillText(this.title, x + MAP_X + MAP_W / 2, y + 28);
    for (let i = 0; i < r.rivals.length; i++) {
      const rv = r.rivals[i];
      this.spot(rv.dist, rv.offset, x, y);
      Art.circ(c, this.at[0], this.at[1], 7);
      c.fillStyle = '#ffffff';
      c.fill();
      Art.circ(c, this.at[0], this.at[1], 5);
      c.fillStyle = '#7a8aa8';
      c.fill();
    }
    // The players last, over the rivals, the first player on top.
    c.font = MAP_MARK;
    for (let k = r.players.length - 1; k >= 0; k--) {
      this.spot(r.players[k].playerDist, r.players[k].playerX, x, y);
      const px = this.at[0];
      const py = this.at[1];
      Art.circ(c, px, py, 13);
      c.fillStyle = this.rims[k];
      c.fill();
      Art.circ(c, px, py, 10);
      c.fillStyle = PLAYER_COLORS[k];
      c.fill();
      c.fillStyle = '#ffffff';
      c.fillText(MAP_NUMBERS[k], px, py + 1);
    }
    // Each player's place, by mark: the list at the left.
    const done = r.state === 'finished';
    const placeText = places();
    for (let k = 0; k < r.players.length; k++) {
      const car = r.players[k];
      const place = done || car.finished ? car.finishRank : car.rank;
      const ty = y + 90 + 64 * k;
      Art.rr(c, x + 20, ty - 22, 56, 44, 12);
      c.fillStyle = PLAYER_COLORS[k];
      c.fill();
      c.textAlign = 'center';
      c.fillStyle = '#ffffff';
      c.font = MAP_PLACE;
      c.fillText(PLAYER_LABELS[k], x + 48, ty + 2);
      c.textAlign = 'left';
      const said = placeText[place] ?? '';
      writeWay(c, said);
      // 'left' is the left edge in either direction: the list stays beside the marks.
      c.fillText(said, x + 84, ty + 2);
      c.direction = 'ltr';
    }
  }
}

/** A race drawn for several players, a part of the stage each. */
export class SplitScreen {
  /** @param {Race} race a race with a car per player, two to four */
  constructor(race) {
    this.race = race;
    const n = race.players.length;
    /** Where each player's part stands. */
    this.parts = PARTS[n - 1];
    /** Each player's view, following that player's car. */
    this.views = race.players.map((car) => new RaceView(race, car));
    // A quarter is a picture at half the stage's scale with as much road and scenery in it, and
    // each band of road and each sprite costs about as much to draw whatever its size: the far
    // road's thin segments are drawn together in bands of two pixels at least, and the far
    // scenery too narrow to make out is left out. What each of four pictures would make
    // afresh on every frame is spared too (frugal: the sun's glow copied, the flakes in whole
    // numbers, the lane dashes filled with the edge lines). Four quarters then cost well under
    // twice one player's whole stage (./bench split).
    if (n > 2) {
      for (const v of this.views) {
        v.band = QUARTER_BAND;
        v.minSprite = QUARTER_MIN_SPRITE;
        v.frugal = true;
      }
    }
    /** Each player's display, in its part's layout. */
    this.huds = race.players.map((_, k) => new Hud(partLayout(this.parts[k][2], this.parts[k][3]), PLAYER_LABELS[k], PLAYER_COLORS[k]));
    /** The map in the quarter no player has, with three. */
    this.map = n === 3 ? new MapPart(race) : null;
  }

  /**
   * Draws the race (alpha of a step past the last step) with each player's view in its part,
   * and, when `hud`, each player's display over it.
   * @param {Ctx} ctx the stage's context
   * @param {number} alpha
   * @param {boolean} hud
   * @param {number} dt seconds since the last frame
   */
  draw(ctx, alpha, hud, dt) {
    const players = this.race.players;
    const parts = this.parts;
    for (let k = 0; k < this.views.length; k++) {
      const p = parts[k];
      this.views[k].draw(ctx, p[0], p[1], p[2], p[3], alpha);
    }
    if (hud) for (let k = 0; k < this.huds.length; k++) this.huds[k].draw(this.race, players[k], ctx, parts[k][0], parts[k][1], dt);
    if (this.map) this.map.draw(ctx, QW, HALF);
    ctx.fillStyle = SEAM_COLOR;
    ctx.fillRect(0, HALF - SEAM / 2, W, SEAM);
    if (parts.length > 2) ctx.fillRect(QW - SEAM / 2, 0, SEAM, H);
  }
}
