// The race as seen from one car, drawn into one rectangle of the canvas: the sky and the
// layers behind the road, the road itself, scenery, pickups and cars by depth, the player's
// car, and the effects over them. A view keeps everything a frame needs from the frames
// before it (where it drew the camera and the rivals, its picture of the backdrop), so two
// views of one race (two players on one screen) are two RaceViews and two draw calls. The other
// players' cars are drawn on the road as the rivals are.
//
// The picture is the 1280 x 720 stage's, scaled by k to the rectangle's height or width,
// whichever is shorter for that shape: a rectangle wider than the stage's shape (one player's
// half of a shared screen) shows the same road at its height, with more of the verges beside it.
//
// The race steps 60 times a second; displays show 60 to 240 frames. A frame draws the race
// carried on from the last step by the fraction of a step the display clock has run since
// (alpha), at the rate the last step moved: at alpha 0 exactly the last step, and from one
// step to the next no jump, since a step moves things as far as the frames before it carried
// them. The race records what it was before each step (its `before` record and each rival's
// was-values); the blending from those is done here, and the race never reads what is drawn.
//
// A frame is drawn straight from the segments and the images painted at start-up: nothing is
// painted here, and the context's state is handed back as it came.

import { SEG_LEN, ROAD_W, LANES, STEP, CAM_HEIGHT, CAM_DEPTH, PLAYER_Z, DRAW_DIST, CAR_W, GATE_Z, U } from './road.js';
import { copyFor, fillGlow, makeHalvings, partsOf } from './art.js';
import { SHARED, shared } from './levels.js';
import { flakeSway } from './effects.js';

/** @typedef {import('./engine.js').Race} Race */
/** @typedef {import('./engine.js').StepBefore} StepBefore */
/** @typedef {import('./effects.js').Particle} Particle */
/** @typedef {import('./levels.js').Segment} Segment */
/** @typedef {import('./levels.js').Theme} Theme */
/** @typedef {import('./levels.js').Image} Image */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Ctx2D */
/** Every image of the game is a canvas of known size. @typedef {OffscreenCanvas | HTMLCanvasElement} Sized */

/**
 * The car a view is seen from: the fields of a player's car (PlayerCar) that the drawing reads.
 * @typedef {object} ViewedCar
 * @property {number} pdist camera distance; never wraps
 * @property {number} position the same, wrapped to the loop
 * @property {number} playerX lateral position in road offsets
 * @property {number} speed world units per second
 * @property {number} speedPct speed as a fraction of MAX_SPEED
 * @property {number} steer -1, 0 or 1
 * @property {number} lean radians
 * @property {boolean} braking
 * @property {boolean} nitroOn
 * @property {number} shake seconds of camera shake left
 * @property {boolean} jolted thrown sideways in the last step
 * @property {number} skyOff scroll fractions of the three layers behind the road
 * @property {number} farOff
 * @property {number} nearOff
 * @property {StepBefore} before the same fields before the last step
 * @property {Image} carImg
 * @property {Particle[]} particles
 * @property {import('./effects.js').SnowFlake[]} snow the flakes falling past its camera
 */

/**
 * What a frame draws where the race stands between two steps. Filled by blend() on every
 * frame (the same record each time).
 * @typedef {object} DrawnView
 * @property {number} alpha fraction of a step run since the last one, 0 to 1
 * @property {number} pdist camera distance; never wraps
 * @property {number} position the same, wrapped to the loop
 * @property {number} lapIndex lap of the drawn camera, as the race's lapIndex
 * @property {number} playerX
 * @property {number} skyOff
 * @property {number} farOff
 * @property {number} nearOff
 * @property {number} drawnFrom pdist of the car when the camera was last drawn at pdist
 */

/**
 * Where a frame drew one rival.
 * @typedef {object} DrawnRival
 * @property {number} dist world distance
 * @property {number} offset lateral position
 * @property {number} from the rival's own dist when it was drawn at dist
 * @property {number} at where that lies on the loop, for the sprite pass
 * @property {number} seg the index of the segment it lies on
 */

/**
 * Something else drawn on the road by depth, such as the time trial's ghost car: the sprite
 * pass hands it every segment it visits, far to near, just before the viewed car.
 * @typedef {object} RoadExtra
 * @property {(view: RaceView, ctx: Ctx2D, W: number, s: Segment) => void} drawOn
 */

/**
 * Reduced motion, for players whom a moving picture makes ill: the camera neither shakes nor
 * tilts and no speed lines burst. The shell sets it from the player's settings; the race
 * itself runs the same either way.
 */
export const motion = { reduced: false };

/**
 * Whether a frame may copy the picture behind the road from the frame before when nothing in
 * it has moved (always, in the game; tests that read the calls a frame makes turn it off).
 */
export const drawing = { reuseBackdrop: true };

/** Draws one race as seen from one car. */
export class RaceView {
  /**
   * @param {Race} race
   * @param {ViewedCar} [car] the car the view follows: the race's first player's when left out
   */
  constructor(race, car = race.players[0]) {
    this.race = race;
    this.car = car;
    // Scenery is mostly drawn far away and small, so it is drawn from pre-shrunk copies. They
    // are made by the first view of each theme rather than when the theme is painted: making
    // them reads every picture back at once, which would hold up the first frame after
    // start-up by the five themes that no race shows yet. The same for the pickups, the arch
    // and the cars. A race that is never drawn (a ghost's replay) makes none.
    const th = race.theme;
    for (const a of th.pool) makeHalvings(a.img);
    makeHalvings(th.chevL);
    makeHalvings(th.chevR);
    const images = shared();
    for (const img of [images.coin, images.nitro, images.gate, car.carImg, ...images.rivalCars]) makeHalvings(img);
    /** The other players' cars, drawn on the road as the rivals are. @type {ViewedCar[]} */
    this.others = race.players.filter((p) => p !== car);
    for (const o of this.others) makeHalvings(o.carImg);
    /** Where the last frame drew each other player's car: its camera distance and offset. @type {DrawnRival[]} */
    this.drawnOthers = this.others.map(() => ({ dist: 0, offset: 0, from: 0, at: 0, seg: -1 }));
    // The picture's scale against the stage's, half its road width in pixels, and how far right
    // of where the stage's picture would stand it stands: set for each frame by draw.
    this.k = 1;
    this.hs = 640;
    /** How far above the usual height the camera stands (a replay's cameras raise or lower it). */
    this.lift = 0;
    /** Whether the viewed car is drawn as the player's, before the camera; a replay's camera car is none. */
    this.self = true;
    this.ox = 0;
    /**
     * The thinnest band of road drawn, in pixels: 0 draws every segment, however thin (the
     * stage and the halves); more lets a small picture (a quarter) draw the far road's
     * segments that come out thinner than that together, with the next one, as one band.
     */
    this.band = 0;
    /** The narrowest sprite drawn, in pixels. */
    this.minSprite = 1;
    /**
     * Whether the picture is one of several drawn every frame (a quarter of the shared screen),
     * which then spares what each of them would make afresh: the sun's glow is copied from a
     * picture at the view's scale on whole pixels, as the stage's is, and the snow flakes are
     * placed on a grid of FINE_GRID to the pixel, in whole numbers.
     */
    this.frugal = false;

    /** @type {DrawnView} */
    this.drawn = {
      alpha: 0, pdist: 0, position: 0, lapIndex: -1, playerX: 0, skyOff: 0, farOff: 0, nearOff: 0, drawnFrom: 0,
    };
    /** Where the last frame drew each rival, by the race's rival order. @type {DrawnRival[]} */
    this.drawnRivals = [];
    // Where the sprite pass draws its next sprite (see place); fractions from the start, so the
    // record holds its numbers in place.
    this.placing = { worldW: 0.5, scale: 0.5, x: 0.5, y: 0.5, clipY: 0.5, fog: 0.5 };
    /** The picture behind the road as last drawn, and what it was drawn for. */
    this.backdrop = {
      /** @type {OffscreenCanvas | null} */ image: null,
      ready: false,
      /** @type {Theme | null} */ theme: null,
      W: 0,
      H: 0,
      sky: NaN,
      far: NaN,
      near: NaN,
    };
    /**
     * The glows this view fills each frame, made once for the size they were made at: a
     * gradient is an object of the page's and of the engine's, which WebKit lets go only when
     * the script's heap is next collected, long after a race has made thousands.
     */
    this.glows = {
      /** @type {number} */ k: NaN,
      /** @type {number} */ dw: NaN,
      /** @type {number} */ dh: NaN,
      /** The tail lights' pair braking, and at night, each made when first needed. @type {(CanvasGradient[] | null)[]} */
      tail: [null, null],
      /** @type {number} */ H: NaN,
      /** @type {CanvasGradient | null} */ head: null,
    };
    this.blend(0);
  }

  /**
   * The two tail-light glows of the car drawn dw by dh, braking (brighter) or at night, in
   * the car's own coordinates. Made once per size.
   * @param {Ctx2D} ctx @param {number} k @param {number} dw @param {number} dh @param {boolean} braking
   * @returns {CanvasGradient[]}
   */
  tailGlows(ctx, k, dw, dh, braking) {
    const gl = this.glows;
    if (gl.k !== k || gl.dw !== dw || gl.dh !== dh) {
      gl.k = k;
      gl.dw = dw;
      gl.dh = dh;
      gl.tail = [null, null];
    }
    const which = braking ? 0 : 1;
    let pair = gl.tail[which];
    if (!pair) {
      const inner = braking ? 'rgba(255,80,60,0.9)' : 'rgba(255,60,40,0.45)';
      pair = gl.tail[which] = TAIL_LIGHTS.map((q) => {
        const gx = q * dw;
        const gy = -0.45 * dh;
        const g = ctx.createRadialGradient(gx, gy, 2, gx, gy, 60 * k);
        g.addColorStop(0, inner);
        g.addColorStop(1, 'rgba(255,0,0,0)');
        return g;
      });
    }
    return pair;
  }

  /**
   * Fills the drawn view (and each rival's drawn place) for a frame alpha of a step past the
   * last step. Allocates nothing once the view has seen the race's rivals.
   * @param {number} alpha
   */
  blend(alpha) {
    const race = this.race;
    const car = this.car;
    const a = alpha > 0 ? Math.min(alpha, 1) : 0;
    const v = this.drawn;
    const b = car.before;
    v.alpha = a;
    const d = onward(car.pdist, b.pdist, a, v.pdist, v.drawnFrom);
    v.drawnFrom = car.pdist;
    v.pdist = d;
    // Wrapped from the car's own position, so that alpha 0 draws exactly what it holds.
    const pos = car.position + (d - car.pdist);
    v.position = pos >= race.L ? pos - race.L : pos;
    v.lapIndex = Math.floor((d + PLAYER_Z - GATE_Z) / race.L);
    v.playerX = car.jolted ? car.playerX : car.playerX + (car.playerX - b.playerX) * a;
    v.skyOff = scrolled(car.skyOff, b.skyOff, a);
    v.farOff = scrolled(car.farOff, b.farOff, a);
    v.nearOff = scrolled(car.nearOff, b.nearOff, a);
    const rivals = race.rivals;
    const drawn = this.drawnRivals;
    while (drawn.length < rivals.length) drawn.push({ dist: 0, offset: 0, from: 0, at: 0, seg: -1 });
    for (let i = 0; i < rivals.length; i++) {
      const r = rivals[i];
      const dr = drawn[i];
      const rd = onward(r.dist, r.wasDist, a, dr.dist, dr.from);
      dr.from = r.dist;
      dr.dist = rd;
      dr.offset = r.offset + (r.offset - r.wasOffset) * a;
    }
    const others = this.others;
    for (let i = 0; i < others.length; i++) {
      const o = others[i];
      const dr = this.drawnOthers[i];
      const od = onward(o.pdist, o.before.pdist, a, dr.dist, dr.from);
      dr.from = o.pdist;
      dr.dist = od;
      dr.offset = o.jolted ? o.playerX : o.playerX + (o.playerX - o.before.playerX) * a;
    }
  }

  /**
   * The viewed car's lean as drawn: carried on with the speed, but a flick of the steering
   * or a jolt is drawn as it is, never overshot.
   */
  drawnLean() {
    const car = this.car;
    const b = car.before;
    const lean = car.lean;
    if (car.jolted || car.steer !== b.steer) return lean;
    return lean + (lean - b.lean) * this.drawn.alpha;
  }

  /**
   * Draws one frame of the race into the W x H rectangle at (x, y) of the context's surface,
   * alpha of a step past the last step (0, or left out: the last step exactly). A rectangle
   * short of the whole surface is clipped to, so that the camera shake and the margin drawn
   * round the picture stay inside it.
   * @param {Ctx2D} ctx
   * @param {number} x
   * @param {number} y
   * @param {number} W
   * @param {number} H
   * @param {number} [alpha]
   */
  draw(ctx, x, y, W, H, alpha = 0) {
    this.blend(alpha);
    const car = this.car;
    const v = this.drawn;
    const th = this.race.theme;
    const k = Math.min(W / 1280, H / 720);
    const hz = H / 2;
    this.k = k;
    this.hs = 640 * k;
    this.ox = W / 2 - this.hs;
    ctx.save();
    const surface = ctx.canvas;
    if (x > 0 || y > 0 || x + W < surface.width || y + H < surface.height) {
      ctx.beginPath();
      ctx.rect(x, y, W, H);
      ctx.clip();
    }
    const shaking = car.shake > 0 && !motion.reduced;
    if (shaking) {
      const u1 = Math.random();
      const u2 = Math.random();
      ctx.translate(x + (u1 - 0.5) * 16 * car.shake * k, y + (u2 - 0.5) * 16 * car.shake * k);
    } else if (x !== 0 || y !== 0) {
      ctx.translate(x, y);
    }

    // Sky, sun and the three layers behind the road. They only move on curves: on a straight
    // the same picture is copied from the one made on the frame before, whole. A view's first
    // frame makes that picture at once (a race starts on a straight, and a thumbnail is drawn
    // only once), so a view makes no image after its first frame while the backdrop stays.
    const bd = this.backdrop;
    const reuse = drawing.reuseBackdrop && !shaking;
    const still = reuse && bd.theme === th && bd.W === W && bd.H === H &&
      bd.sky === v.skyOff && bd.far === v.farOff && bd.near === v.nearOff;
    if (still && bd.ready && bd.image) {
      ctx.drawImage(bd.image, -20, -20);
    } else if (still || (reuse && bd.W === 0)) {
      // Everything the backdrop draws lies between 20 pixels above the surface and the near
      // layer's foot. The sky is filled here as its own picture is painted, at the same
      // place, rather than copied from that picture, which a moving backdrop needs instead.
      const h = Math.ceil(hz + 70 * k) + 21;
      if (!bd.image || bd.image.width !== W + 40 || bd.image.height !== h) bd.image = new OffscreenCanvas(W + 40, h);
      const bc = /** @type {OffscreenCanvasRenderingContext2D} */ (bd.image.getContext('2d'));
      bc.clearRect(0, 0, W + 40, h);
      paintSky(bc, Math.max(1, Math.round(W + 40)), Math.max(1, Math.round(hz + 80)), th);
      bc.save();
      bc.translate(20, 20);
      this.drawBackdrop(bc, W, H, false, false);
      bc.restore();
      this.noteBackdrop(th, W, H);
      bd.ready = true;
      ctx.drawImage(bd.image, -20, -20);
    } else {
      this.drawBackdrop(ctx, W, H, shaking);
      this.noteBackdrop(shaking ? null : th, W, H);
      bd.ready = false;
    }
    ctx.fillStyle = th.grass[0];
    ctx.fillRect(-20, hz + 69 * k, W + 40, H);

    const pSeg = this.roadPass(ctx, W, H);
    this.spritePass(ctx, W, H, pSeg);

    if (th.night && this.self) this.drawHeadlights(ctx, W, H, k);
    this.drawEffects(ctx, W, H, k);
    if (car.nitroOn && !motion.reduced) this.drawSpeedLines(ctx, W, hz, k);
    ctx.restore();
  }

  /**
   * Notes what the backdrop was last drawn for: theme (null for a picture not to be copied
   * again), size and the layers' scroll.
   * @param {Theme | null} th @param {number} W @param {number} H
   */
  noteBackdrop(th, W, H) {
    const bd = this.backdrop;
    const v = this.drawn;
    bd.theme = th;
    bd.W = W;
    bd.H = H;
    bd.sky = v.skyOff;
    bd.far = v.farOff;
    bd.near = v.nearOff;
  }

  /**
   * Sky, sun or moon, and the three layers; whole tiles while the picture shakes.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {boolean} whole
   * @param {boolean} [sky] false when the sky is already there
   */
  drawBackdrop(ctx, W, H, whole, sky = true) {
    const v = this.drawn;
    const th = this.race.theme;
    const k = this.k;
    const hz = H / 2;
    // The sky never moves: its gradient is filled once per theme and size, then copied.
    if (sky) ctx.drawImage(cachedImage(th, W + 40, hz + 80, paintSky, th), -20, -20);
    this.drawSun(ctx, W, hz, k);
    this.drawLayer(ctx, th.cloudImg, v.skyOff, hz - 130 * k, k, W, 0.9, whole);
    this.drawLayer(ctx, th.farImg, v.farOff, hz + 24 * k, k, W, 0.8, whole);
    this.drawLayer(ctx, th.nearImg, v.nearOff, hz + 70 * k, k, W, 0.75, whole);
  }

  /**
   * The sun, or the smaller moon with two craters, and the glow around either.
   * @param {Ctx2D} ctx @param {number} W @param {number} hz @param {number} k
   */
  drawSun(ctx, W, hz, k) {
    const th = this.race.theme;
    const sx = 0.72 * W - this.drawn.skyOff * 0.5 * W;
    const sy = 0.42 * hz;
    if (k === 1) {
      // On the stage the glow, the same gradient every frame, is copied from its picture on
      // whole pixels (it moves by less than half a pixel). Thumbnails, drawn once, fill it.
      ctx.drawImage(SHARED.glow ?? shared().glow, Math.round(sx - 160), Math.round(sy - 160));
    } else if (this.frugal) {
      // Four quarters would each fill a fresh gradient on every frame their layers move.
      const r = 160 * k;
      ctx.drawImage(cachedImage(GLOWS, 2 * r, 2 * r, paintGlow, k), Math.round(sx - r), Math.round(sy - r));
    } else {
      fillGlow(ctx, sx, sy, k);
    }
    disc(ctx, sx, sy, (th.moon ? 34 : 46) * k, th.moon || th.sun);
    if (!th.moon) return;
    disc(ctx, sx - 10 * k, sy - 6 * k, 8 * k, 'rgba(180,170,140,0.35)');
    disc(ctx, sx + 12 * k, sy + 10 * k, 6 * k, 'rgba(180,170,140,0.35)');
  }

  /**
   * Tiles one background layer across the width; off is its scroll fraction in [0, 1).
   * @param {Ctx2D} ctx @param {Image} img @param {number} off @param {number} bottomY
   * @param {number} k @param {number} W @param {number} scale
   * @param {boolean} [whole] whole tiles, not only their painted parts
   */
  drawLayer(ctx, img, off, bottomY, k, W, scale, whole = false) {
    const f = k * scale;
    const pic = /** @type {Sized} */ (img);
    const tw = pic.width * f;
    const th = pic.height * f;
    const x0 = ((((-off * tw) % tw) + tw) % tw) - tw;
    // The tiles come from a copy scaled once to the tile size (one pixel wider, which closes
    // the seams between tiles) and are placed on whole pixels: a scaled or sub-pixel blit of
    // three screen-wide layers costs several milliseconds a frame in software rendering, a
    // whole-pixel copy a tenth of that, and the picture moves by less than half a pixel.
    const tile = scaledTile(img, tw + 1, th);
    const y = Math.round(bottomY - th);
    // Most of a layer is clear sky. Copied on whole pixels, a tile drawn as its painted spans
    // gives the same pixels as the whole tile, without blending the clear ones.
    const spans = whole ? null : paintedSpans(tile);
    for (let x = x0; x < W; x += tw) {
      const left = Math.round(x);
      if (!spans || (spans.length === 4 && spans[2] === tile.width && spans[3] === tile.height)) {
        ctx.drawImage(tile, left, y);
        continue;
      }
      for (let i = 0; i < spans.length; i += 4) {
        const sx = spans[i];
        const sw = spans[i + 2];
        if (left + sx >= W || left + sx + sw <= 0) continue;
        ctx.drawImage(tile, sx, spans[i + 1], sw, spans[i + 3], left + sx, y + spans[i + 1], sw, spans[i + 3]);
      }
    }
  }

  /**
   * Fills p.camera and p.screen of one segment edge point for a camera at lateral position
   * camX, height camY and track distance camZ.
   * @param {import("./levels.js").RoadPoint} p @param {number} camX @param {number} camY @param {number} camZ
   * @param {number} W @param {number} H
   * @param {number} [hs] half the road's width in pixels where its scale is 1: the picture's
   *   scale against the stage's times 640
   */
  project(p, camX, camY, camZ, W, H, hs = 640 * Math.min(W / 1280, H / 720)) {
    const cam = p.camera;
    const scr = p.screen;
    cam.x = -camX; // the centre line lies at world x 0
    cam.y = (p.world.y || 0) - camY;
    cam.z = (p.world.z || 0) - camZ;
    scr.scale = CAM_DEPTH / cam.z;
    scr.x = Math.round(W / 2 + scr.scale * cam.x * hs);
    scr.y = Math.round(H / 2 - scr.scale * cam.y * (H / 2));
    scr.w = Math.round(scr.scale * ROAD_W * hs);
  }

  /**
   * Projects the road ahead near to far and draws the segments not hidden behind a nearer
   * one. Returns the segment under the viewed car.
   * @param {Ctx2D} ctx @param {number} W @param {number} H
   * @returns {Segment}
   */
  roadPass(ctx, W, H) {
    const race = this.race;
    const segs = race.segments;
    const N = segs.length;
    const pos = this.drawn.position;
    const baseIndex = Math.floor(pos / SEG_LEN) % N;
    const base = segs[baseIndex];
    const basePct = (pos % SEG_LEN) / SEG_LEN;
    const pz = (pos + PLAYER_Z) % race.L;
    const pSeg = segs[Math.floor(pz / SEG_LEN) % N];
    const pPct = ((pos + PLAYER_Z) % SEG_LEN) / SEG_LEN;
    const y1 = pSeg.p1.world.y || 0;
    const playerY = y1 + ((pSeg.p2.world.y || 0) - y1) * pPct;
    const camX = this.drawn.playerX * ROAD_W;
    const camY = playerY + CAM_HEIGHT + this.lift;
    const density = race.theme.fogDensity;
    let x = 0;
    let dx = -(base.curve * basePct);
    let maxy = H;
    const band = this.band;
    /** The far edge of the last band drawn, the near edge of the next. @type {import("./levels.js").ScreenPoint | null} */
    let near = null;
    for (let n = 0; n < DRAW_DIST; n++) {
      const s = segs[(baseIndex + n) % N];
      s.looped = s.index < baseIndex;
      s.fog = U.fog(n / DRAW_DIST, density);
      s.clip = maxy;
      const camZ = s.looped ? pos - race.L : pos;
      this.project(s.p1, camX - x, camY, camZ, W, H, this.hs);
      this.project(s.p2, camX - x - dx, camY, camZ, W, H, this.hs);
      x += dx;
      dx += s.curve;
      const sy1 = s.p1.screen.y;
      const sy2 = s.p2.screen.y;
      if (s.p1.camera.z <= CAM_DEPTH || sy2 >= sy1 || sy2 >= maxy) continue;
      if (band === 0) {
        this.renderSegment(ctx, W, s);
        maxy = sy1;
        continue;
      }
      // Too thin a band from the last one drawn: drawn with the next segment instead.
      if (near !== null && near.y - sy2 < band) continue;
      const from = near ?? s.p1.screen;
      this.renderSegment(ctx, W, s, from);
      maxy = from.y;
      near = s.p2.screen;
    }
    return pSeg;
  }

  /**
   * Draws one segment: verge band, rumble strips, road, edge lines, then the chequered line or
   * the lane dashes, each in its colour mixed with the fog as far as the segment is fogged.
   * @param {Ctx2D} ctx @param {number} W @param {Segment} s
   * @param {import("./levels.js").ScreenPoint} [a] the band's near edge: the segment's own, or
   *   where the last band drawn ended
   */
  renderSegment(ctx, W, s, a = s.p1.screen) {
    const th = this.race.theme;
    const d = s.dark;
    // Fog so thin that it cannot change a pixel leaves the colours as they are. Thicker fog is
    // mixed into every colour the band is drawn in, which is what a fog-coloured layer of that
    // opacity over the band would give, without blending the band's pixels a second time.
    const fl = Math.round((1 - s.fog) * 255);
    const fog = th.fog;
    const b = s.p2.screen;
    const x1 = a.x;
    const w1 = a.w;
    const y1 = a.y + 1; // one pixel of overlap against the nearer band
    const x2 = b.x;
    const w2 = b.w;
    const y2 = b.y;

    ctx.fillStyle = fogged(th.grass[d], fog, fl);
    ctx.fillRect(-20, y2, W + 40, y1 - y2);

    const r1 = w1 / 6;
    const r2 = w2 / 6;
    ctx.fillStyle = fogged(th.rumble[d], fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1 - r1, x1 - w1, y1, x2 - w2, x2 - w2 - r2, y2);
    quadPath(ctx, x1 + w1 + r1, x1 + w1, y1, x2 + w2, x2 + w2 + r2, y2);
    ctx.fill();

    ctx.fillStyle = fogged(th.road[d], fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1, x1 + w1, y1, x2 + w2, x2 - w2, y2);
    ctx.fill();

    const e1 = w1 / 28;
    const e2 = w2 / 28;
    ctx.fillStyle = fogged(th.lane, fog, fl);
    ctx.beginPath();
    quadPath(ctx, x1 - w1 + 0.6 * e1, x1 - w1 + 1.6 * e1, y1, x2 - w2 + 1.6 * e2, x2 - w2 + 0.6 * e2, y2);
    quadPath(ctx, x1 + w1 - 0.6 * e1, x1 + w1 - 1.6 * e1, y1, x2 + w2 - 1.6 * e2, x2 + w2 - 0.6 * e2, y2);
    // The lane dashes are of the edge lines' colour: a frugal view fills both as one path, a
    // fill less on every other band of four pictures (the two never meet but on the far road,
    // in its last pixels before the horizon).
    const dashes = !s.checker && d === 0;
    const joined = dashes && this.frugal;
    if (!joined) ctx.fill();

    if (s.checker) {
      ctx.fillStyle = fogged('#ffffff', fog, fl);
      ctx.beginPath();
      for (let j = 0; j < 2; j++) {
        const fa = j / 2;
        const fb = (j + 1) / 2;
        const ya = y1 + (y2 - y1) * fa;
        const yb = y1 + (y2 - y1) * fb;
        const xa = x1 + (x2 - x1) * fa;
        const xb = x1 + (x2 - x1) * fb;
        const wa = w1 + (w2 - w1) * fa;
        const wb = w1 + (w2 - w1) * fb;
        for (let i = (j + (s.index % 2)) % 2; i < 12; i += 2) {
          const la = xa - wa + (2 * wa * i) / 12;
          const ra = xa - wa + (2 * wa * (i + 1)) / 12;
          const lb = xb - wb + (2 * wb * i) / 12;
          const rb = xb - wb + (2 * wb * (i + 1)) / 12;
          quadPath(ctx, la, ra, ya, rb, lb, yb);
        }
      }
      ctx.fill();
    } else if (dashes) {
      if (!joined) {
        ctx.fillStyle = fogged(th.lane, fog, fl);
        ctx.beginPath();
      }
      for (let j = 1; j < LANES; j++) {
        const c1 = x1 - w1 + (j * 2 * w1) / LANES;
        const c2 = x2 - w2 + (j * 2 * w2) / LANES;
        const h1 = w1 / 80;
        const h2 = w2 / 80;
        quadPath(ctx, c1 - h1, c1 + h1, y1, c2 + h2, c2 - h2, y2);
      }
      ctx.fill();
    }
  }

  /**
   * Draws scenery, pickups and rivals far to near, and the viewed car on its own segment.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {Segment} pSeg
   */
  spritePass(ctx, W, H, pSeg) {
    const race = this.race;
    const segs = race.segments;
    const N = segs.length;
    const L = race.L;
    const rivals = race.rivals;
    const drawnRivals = this.drawnRivals;
    const v = this.drawn;
    const baseIndex = Math.floor(v.position / SEG_LEN) % N;
    const t = performance.now() / 1000;
    // Built pickups carry lap -1, which is also the lap index before the car first crosses
    // the line: only a real lap can hide an item, or every coin would pop up at the line.
    const lap = v.lapIndex >= 0 ? v.lapIndex : NaN;
    const half = this.hs;
    const others = this.others;
    // Where on the loop each car stands, and on which segment, worked out once rather than
    // for every segment the pass visits.
    for (let i = 0; i < rivals.length; i++) {
      const r = drawnRivals[i];
      r.at = ((r.dist % L) + L) % L;
      r.seg = Math.floor(r.at / SEG_LEN);
    }
    const drawnOthers = this.drawnOthers;
    for (let i = 0; i < others.length; i++) {
      const o = drawnOthers[i];
      o.at = (((o.dist + PLAYER_Z) % L) + L) % L;
      o.seg = Math.floor(o.at / SEG_LEN);
    }
    for (let n = DRAW_DIST - 1; n >= 1; n--) {
      const s = segs[(baseIndex + n) % N];
      const p1 = s.p1.screen;
      const scale = p1.scale;
      for (const sp of s.sprites) {
        if (sp.kind && (race.hideItems || sp.takenLap === lap)) continue;
        const x = p1.x + scale * sp.offset * ROAD_W * half;
        let y = p1.y;
        if (sp.lift) y -= sp.lift * scale * (H / 2) * (1 + 0.15 * Math.sin(4 * t + s.index));
        let w = sp.w;
        if (sp.kind === 'coin') w *= Math.max(0.15, Math.abs(Math.cos(3 * t + 0.4 * s.index)));
        const ox = sp.center ? -0.5 : sp.offset < 0 ? -1 : 0;
        this.place(w, scale, x, y, s);
        this.drawPlaced(ctx, W, sp.img, ox, -1);
      }
      for (let i = 0; i < rivals.length; i++) {
        const r = drawnRivals[i];
        if (r.seg !== s.index) continue;
        const pct = (r.at % SEG_LEN) / SEG_LEN;
        const p2 = s.p2.screen;
        const rs = p1.scale + (p2.scale - p1.scale) * pct;
        const rx = p1.x + (p2.x - p1.x) * pct + rs * r.offset * ROAD_W * half;
        const ry = p1.y + (p2.y - p1.y) * pct;
        this.place(CAR_W, rs, rx, ry, s);
        this.drawPlaced(ctx, W, rivals[i].img, -0.5, -1);
      }
      for (let i = 0; i < others.length; i++) {
        const o = drawnOthers[i];
        if (o.seg === s.index) this.drawCarOn(ctx, W, s, o.at, o.offset, others[i].carImg);
      }
      if (race.ghost) race.ghost.drawOn(this, ctx, W, s);
      if (s === pSeg && this.self) this.drawPlayer(ctx, W, H, pSeg);
    }
  }

  /**
   * Draws a car standing on segment s at world distance d (within the loop) and offset x.
   * @param {Ctx2D} ctx @param {number} W @param {Segment} s @param {number} d @param {number} x
   * @param {Image} img
   */
  drawCarOn(ctx, W, s, d, x, img) {
    const pct = (d % SEG_LEN) / SEG_LEN;
    const p1 = s.p1.screen;
    const p2 = s.p2.screen;
    const rs = p1.scale + (p2.scale - p1.scale) * pct;
    const rx = p1.x + (p2.x - p1.x) * pct + rs * x * ROAD_W * this.hs;
    const ry = p1.y + (p2.y - p1.y) * pct;
    this.place(CAR_W, rs, rx, ry, s);
    this.drawPlaced(ctx, W, img, -0.5, -1);
  }

  /**
   * Draws a world-sized image standing on (x, y), cut off below clipY and faded by fog.
   * ox and oy are anchor fractions of the drawn width and height.
   * @param {Ctx2D} ctx @param {number} W @param {Image} img @param {number} worldW
   * @param {number} scale @param {number} x @param {number} y @param {number} ox
   * @param {number} oy @param {number} clipY @param {number} fog
   */
  drawSprite(ctx, W, img, worldW, scale, x, y, ox, oy, clipY, fog) {
    const p = this.placing;
    p.worldW = worldW;
    p.scale = scale;
    p.x = x;
    p.y = y;
    p.clipY = clipY;
    p.fog = fog;
    this.drawPlaced(ctx, W, img, ox, oy);
  }

  /**
   * Notes where the sprite pass draws its next sprite, on segment s. Fractional numbers handed
   * to a method are each made into a number object, a hundred sprites a frame; written into
   * the one placing record they are not.
   * @param {number} worldW @param {number} scale @param {number} x @param {number} y @param {Segment} s
   */
  place(worldW, scale, x, y, s) {
    const p = this.placing;
    p.worldW = worldW;
    p.scale = scale;
    p.x = x;
    p.y = y;
    p.clipY = s.clip;
    p.fog = s.fog;
  }

  /**
   * drawSprite for the sprite noted in the placing record.
   * @param {Ctx2D} ctx @param {number} W @param {Image} img @param {number} ox @param {number} oy
   */
  drawPlaced(ctx, W, img, ox, oy) {
    const { worldW, scale, x, y, clipY, fog } = this.placing;
    const dw = worldW * scale * this.hs;
    if (dw < this.minSprite || dw > 6 * W) return;
    const pic = /** @type {Sized} */ (img);
    const dh = (dw * pic.height) / pic.width;
    const dx = x + dw * ox;
    const dy = y + dh * oy;
    const clipH = Math.max(0, dy + dh - clipY);
    if (clipH >= dh) return;
    // Wholly beside the picture (with room for the camera shake) or faded out: nothing to draw.
    if (dx >= W + 20 || dx + dw <= -20) return;
    const alpha = fog < 0.55 ? Math.max(0, fog / 0.55) : 1;
    if (alpha * 255 < 0.5) return;
    // A sliver left above the clip line, too thin to change a pixel, is not drawn either.
    if ((dh - clipH) * alpha * 255 < 0.5) return;
    // Drawn from the smallest pre-shrunk copy still as wide as the sprite, when it has copies,
    // and part by part when the picture lists its parts.
    const src = /** @type {Sized} */ (copyFor(pic, dw));
    if (alpha !== 1) ctx.globalAlpha = alpha;
    const cuts = partsOf(pic);
    if (!cuts) {
      // As drawCut does, written out here: the common case, with no call to pass numbers to.
      const left = Math.round(dx);
      const top = Math.round(dy);
      const w = Math.round(dx + dw) - left;
      const h = Math.round(dy + dh - clipH) - top;
      if (w > 0 && h > 0) ctx.drawImage(src, 0, 0, src.width, src.height * (1 - clipH / dh), left, top, w, h);
    } else {
      const kx = dw / pic.width;
      const ky = dh / pic.height;
      const fx = src.width / pic.width;
      const fy = src.height / pic.height;
      for (let i = 0; i < cuts.length; i++) {
        const [px, py, pw, ph] = cuts[i];
        const left = dx + px * kx;
        const w = pw * kx;
        if (left >= W + 20 || left + w <= -20) continue;
        drawCut(ctx, src, px * fx, py * fy, pw * fx, ph * fy, left, dy + py * ky, w, ph * ky, clipY);
      }
    }
    if (alpha !== 1) ctx.globalAlpha = 1;
  }

  /**
   * Draws the viewed car at its fixed place at the bottom of the picture, leaning into
   * steering and stretched by the slope, with tail-light glows when braking or at night.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {Segment} pSeg
   */
  drawPlayer(ctx, W, H, pSeg) {
    const car = this.car;
    const k = Math.min(W / 1280, H / 720);
    const img = /** @type {Sized} */ (car.carImg);
    const dw = 330 * k;
    const dh = (dw * img.height) / img.width;
    const bounce =
      car.speed > 100 ? (2 * Math.random() - 1) * 1.6 * car.speedPct * (Math.abs(car.playerX) > 1 ? 3 : 1) * k : 0;
    ctx.save();
    ctx.translate(W / 2, H - 14 * k + (motion.reduced ? 0 : bounce));
    if (!motion.reduced) ctx.rotate(this.drawnLean());
    const up = (pSeg.p2.world.y || 0) - (pSeg.p1.world.y || 0);
    ctx.scale(1, 1 + U.clamp(up / 4000, -0.04, 0.06));
    ctx.drawImage(/** @type {Sized} */ (copyFor(img, dw)), -dw / 2, -dh, dw, dh);
    if (car.braking || this.race.theme.night) {
      ctx.globalCompositeOperation = 'lighter';
      const glows = this.tailGlows(ctx, k, dw, dh, car.braking);
      for (let i = 0; i < TAIL_LIGHTS.length; i++) {
        const gx = TAIL_LIGHTS[i] * dw;
        const gy = -0.45 * dh;
        ctx.fillStyle = glows[i];
        ctx.fillRect(gx - 60 * k, gy - 60 * k, 120 * k, 120 * k);
      }
      ctx.globalCompositeOperation = 'source-over';
    }
    ctx.restore();
  }

  /**
   * The night headlight cone, added onto the road ahead.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {number} k
   */
  drawHeadlights(ctx, W, H, k) {
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    const gl = this.glows;
    if (gl.H !== H || !gl.head) {
      gl.H = H;
      gl.head = ctx.createLinearGradient(0, H, 0, 0.55 * H);
      gl.head.addColorStop(0, 'rgba(255,240,180,0.18)');
      gl.head.addColorStop(1, 'rgba(255,240,180,0)');
    }
    ctx.fillStyle = gl.head;
    ctx.beginPath();
    quadPath(ctx, W / 2 - 200 * k, W / 2 + 200 * k, H, W / 2 + 90 * k, W / 2 - 90 * k, 0.55 * H);
    ctx.fill();
    ctx.restore();
  }

  /**
   * Particles (dust, flames, sparks, sparkles) and falling snow.
   * @param {Ctx2D} ctx @param {number} W @param {number} H @param {number} k
   */
  drawEffects(ctx, W, H, k) {
    // Particles and flakes move on as the next step will move them, for the part of a step
    // that has run; one that the next step would put out is not drawn.
    const car = this.car;
    const snow = car.snow;
    const ahead = this.drawn.alpha * STEP;
    const ox = this.ox;
    for (const p of car.particles) {
      const life = p.life - p.decay * ahead;
      if (life <= 0) continue;
      const x = p.x + p.vx * ahead;
      const y = p.y + p.vy * ahead;
      const px = ox + x * k;
      ctx.globalAlpha = U.clamp(life, 0, 1);
      if (p.add) ctx.globalCompositeOperation = 'lighter';
      ctx.fillStyle = p.col;
      if (p.star) {
        ctx.save();
        ctx.translate(px, y * k);
        ctx.rotate(life * 6);
        ctx.fillRect(-p.size * k, -1.5 * k, 2 * p.size * k, 3 * k);
        ctx.fillRect(-1.5 * k, -p.size * k, 3 * k, 2 * p.size * k);
        ctx.restore();
      } else {
        disc(ctx, px, y * k, p.size * k * (p.add ? life : 1.6 - life));
      }
      ctx.globalCompositeOperation = 'source-over';
    }
    ctx.globalAlpha = 1;
    if (snow.length === 0) return;
    ctx.fillStyle = 'rgba(255,255,255,0.9)';
    const slide = car.steer * 0.08 * car.speedPct;
    // All the flakes are one path, filled once: a hundred and forty fills of a few pixels each
    // cost more than the pixels do. Only where two flakes overlap is the white not doubled.
    ctx.beginPath();
    if (this.frugal) {
      // Every fraction handed to the canvas is made into a number object: five a flake, some
      // twenty thousand a frame on four quarters. On a grid of 1/FINE_GRID pixel, drawn scaled
      // down, the same flakes are whole numbers, which are not.
      ctx.save();
      ctx.scale(1 / FINE_GRID, 1 / FINE_GRID);
      const gw = W * FINE_GRID;
      const gh = H * FINE_GRID;
      const gk = k * FINE_GRID;
      for (const f of snow) {
        const y = f.y + f.v * ahead;
        let x = ahead === 0 ? f.x : f.x + flakeSway(y, slide) * ahead;
        if (x < 0) x += 1;
        else if (x > 1) x -= 1;
        const r = Math.round(f.s * gk);
        const cx = Math.round(x * gw);
        const cy = Math.round(y * gh);
        ctx.moveTo(cx + r, cy);
        ctx.arc(cx, cy, r, 0, Math.PI * 2);
      }
      ctx.fill();
      ctx.restore();
      return;
    }
    for (const f of snow) {
      const y = f.y + f.v * ahead;
      let x = ahead === 0 ? f.x : f.x + flakeSway(y, slide) * ahead;
      if (x < 0) x += 1;
      else if (x > 1) x -= 1;
      const r = f.s * k;
      ctx.moveTo(x * W + r, y * H);
      ctx.arc(x * W, y * H, r, 0, Math.PI * 2);
    }
    ctx.fill();
  }

  /**
   * Nitro speed lines bursting from around the horizon's centre, new ones every frame.
   * @param {Ctx2D} ctx @param {number} W @param {number} hz @param {number} k
   */
  drawSpeedLines(ctx, W, hz, k) {
    ctx.strokeStyle = 'rgba(255,255,255,0.5)';
    ctx.lineWidth = 3 * k;
    for (let i = 0; i < 14; i++) {
      const a = 2 * Math.PI * Math.random();
      const r1 = (260 + 200 * Math.random()) * k;
      const r2 = r1 + (120 + 200 * Math.random()) * k;
      const c = Math.cos(a);
      const sn = Math.sin(a);
      ctx.beginPath();
      ctx.moveTo(W / 2 + r1 * c, hz + 0.6 * r1 * sn);
      ctx.lineTo(W / 2 + r2 * c, hz + 0.6 * r2 * sn);
      ctx.stroke();
    }
  }
}

/** The view each race is drawn through by race.render, made on its first frame. @type {WeakMap<object, RaceView>} */
const views = new WeakMap();

/**
 * The race as its own player sees it, following its first car: one view per race, made the first time it is asked for,
 * so that every frame of a race is drawn through the same view (it carries what it drew
 * last from frame to frame).
 * @param {Race} race
 * @returns {RaceView}
 */
export function viewOf(race) {
  let v = views.get(race);
  if (!v) views.set(race, (v = new RaceView(race)));
  return v;
}

// ---- drawing helpers -----------------------------------------------------------------------

/** The grid, in steps to the pixel, that a frugal view places its flakes on. */
const FINE_GRID = 256;

/** The owner of the sun's glow at the scales of frugal views. */
const GLOWS = {};

/**
 * The sun's glow at scale k, centred in its w x h picture (2 x 160k square).
 * @param {OffscreenCanvasRenderingContext2D} ctx @param {number} w @param {number} h @param {number} k
 */
function paintGlow(ctx, w, h, k) {
  fillGlow(ctx, w / 2, h / 2, k);
}

/** Tail-light centres, as fractions of the car image's width either side of its centre. */
const TAIL_LIGHTS = [-0.31, 0.31];

/**
 * Draws the (sx, sy, sw, sh) part of src onto (dx, dy, dw, dh), cut off below clipY. The
 * edges are placed on whole pixels: the canvas fills whole pixels either way, and whole
 * numbers reach it without a number object made for each, where a hundred sprites a frame
 * would otherwise leave kilobytes of them behind.
 * @param {Ctx2D} ctx @param {Sized} src
 * @param {number} sx @param {number} sy @param {number} sw @param {number} sh
 * @param {number} dx @param {number} dy @param {number} dw @param {number} dh @param {number} clipY
 */
function drawCut(ctx, src, sx, sy, sw, sh, dx, dy, dw, dh, clipY) {
  const cut = Math.max(0, dy + dh - clipY);
  if (cut >= dh) return;
  const left = Math.round(dx);
  const top = Math.round(dy);
  const w = Math.round(dx + dw) - left;
  const h = Math.round(dy + dh - cut) - top;
  if (w <= 0 || h <= 0) return;
  ctx.drawImage(src, sx, sy, sw, sh * (1 - cut / dh), left, top, w, h);
}

/**
 * Where a distance that moves forward (the camera's, a rival's) is drawn, a of a step past
 * the step that took it from was to now: carried on at that step's rate, and never short of
 * where the last frame drew it (drawn), as long as the race has not since moved it back on
 * purpose (a bump, a new start: now below from, its value at that frame). After a sudden
 * slowdown, such as a crash, it holds there for a moment instead of jumping back.
 * @param {number} now @param {number} was @param {number} a
 * @param {number} drawn @param {number} from
 */
function onward(now, was, a, drawn, from) {
  const moved = now - was;
  if (!(moved > 0)) return now;
  const d = now + moved * a;
  return from <= now && d < drawn ? drawn : d;
}

/**
 * A scroll fraction in [0, 1) carried on by a of the last step's change, the short way round.
 * @param {number} now @param {number} was @param {number} a
 */
function scrolled(now, was, a) {
  let moved = now - was;
  if (moved > 0.5) moved -= 1;
  else if (moved < -0.5) moved += 1;
  const v = now + moved * a;
  return v - Math.floor(v);
}

/**
 * Adds a quadrilateral with a horizontal near side (a to b at ya) and far side (c to d at yb).
 * @param {Ctx2D} ctx
 * @param {number} ax @param {number} bx @param {number} ya
 * @param {number} cx @param {number} dx @param {number} yb
 */
function quadPath(ctx, ax, bx, ya, cx, dx, yb) {
  ctx.moveTo(ax, ya);
  ctx.lineTo(bx, ya);
  ctx.lineTo(cx, yb);
  ctx.lineTo(dx, yb);
  // Left open: a fill closes every shape of its path.
}

/**
 * Fills a circle.
 * @param {Ctx2D} ctx @param {number} x @param {number} y @param {number} r @param {string} [col]
 */
function disc(ctx, x, y, r, col) {
  ctx.beginPath();
  ctx.arc(x, y, r, 0, Math.PI * 2);
  if (col) ctx.fillStyle = col;
  ctx.fill();
}

/** Pictures derived from a theme or an image, made on the first frame that needs each size. */
const derived = new WeakMap();

/**
 * A w x h picture (rounded to whole pixels) belonging to owner, painted by paint(ctx, w, h,
 * arg) the first time and kept. Three sizes are kept per owner, the stage's, a player's half
 * of a shared screen and the track thumbnails', so none pushes another out.
 * @template T
 * @param {object} owner @param {number} w @param {number} h
 * @param {(ctx: OffscreenCanvasRenderingContext2D, w: number, h: number, arg: T) => void} paint
 * @param {T} arg
 * @returns {Sized}
 */
function cachedImage(owner, w, h, paint, arg) {
  const cw = Math.max(1, Math.round(w));
  const ch = Math.max(1, Math.round(h));
  /** @type {Sized[]} */
  let kept = derived.get(owner);
  if (!kept) derived.set(owner, (kept = []));
  for (const c of kept) if (c.width === cw && c.height === ch) return c;
  const c = new OffscreenCanvas(cw, ch);
  paint(/** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d')), cw, ch, arg);
  kept.push(c);
  if (kept.length > 3) kept.shift();
  return c;
}

/**
 * The sky gradient of a theme, for a picture drawn 20 pixels up and left of the surface:
 * from the top of the surface (y 20 here) to 40 pixels below the horizon (h - 20 here).
 * @param {OffscreenCanvasRenderingContext2D} ctx @param {number} w @param {number} h @param {Theme} th
 */
function paintSky(ctx, w, h, th) {
  const g = ctx.createLinearGradient(0, 20, 0, h - 20);
  g.addColorStop(0, th.sky[0]);
  g.addColorStop(1, th.sky[1]);
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, w, h);
}

/**
 * A layer image scaled to its tile size.
 * @param {OffscreenCanvasRenderingContext2D} ctx @param {number} w @param {number} h @param {Image} img
 */
function paintScaled(ctx, w, h, img) {
  ctx.drawImage(img, 0, 0, w, h);
}

/**
 * Colours mixed with a fog colour, by fog colour, colour and fog level: made as first asked for.
 * @type {Map<string, Map<string, string[]>>}
 */
const FOGGED = new Map();

/**
 * colour ('#rrggbb') mixed with fog ('#rrggbb') level/255 of the way, as '#rrggbb'; colour
 * itself at level 0. Looked up without making a string once each mix has been asked for.
 * @param {string} colour @param {string} fog @param {number} level 0 to 255
 * @returns {string}
 */
export function fogged(colour, fog, level) {
  if (level <= 0) return colour;
  let byColour = FOGGED.get(fog);
  if (!byColour) FOGGED.set(fog, (byColour = new Map()));
  let row = byColour.get(colour);
  if (!row) byColour.set(colour, (row = new Array(256)));
  const l = Math.min(255, level);
  let mixed = row[l];
  if (mixed === undefined) {
    mixed = '#';
    for (let i = 1; i < 7; i += 2) {
      const c = parseInt(colour.slice(i, i + 2), 16);
      const f = parseInt(fog.slice(i, i + 2), 16);
      mixed += Math.round((c * (255 - l) + f * l) / 255).toString(16).padStart(2, '0');
    }
    row[l] = mixed;
  }
  return mixed;
}

/** Columns a layer tile is cut into when finding its painted spans. */
const SPAN_COLUMN = 32;
/** A draw call costs about as much as blending this many pixels: spans closer than that merge. */
const SPAN_CALL_PX = 6000;
/** @type {WeakMap<object, Int32Array>} */
const spansOf = new WeakMap();

/**
 * The rectangles of a tile that hold its painted (not wholly clear) pixels, as x, y, w, h
 * runs: the tile is cut into columns, each trimmed to its painted rows, and neighbouring
 * columns are joined wherever one call costs less than the clear pixels it adds. Read from
 * the tile once.
 * @param {Sized} tile
 * @returns {Int32Array}
 */
function paintedSpans(tile) {
  let spans = spansOf.get(tile);
  if (spans) return spans;
  const w = tile.width;
  const h = tile.height;
  const data = /** @type {OffscreenCanvas} */ (tile).getContext('2d')?.getImageData(0, 0, w, h).data;
  if (!data) {
    spans = Int32Array.of(0, 0, w, h);
    spansOf.set(tile, spans);
    return spans;
  }
  /** @type {number[]} */
  const out = [];
  let run = null;
  for (let x0 = 0; x0 < w; x0 += SPAN_COLUMN) {
    const x1 = Math.min(w, x0 + SPAN_COLUMN);
    let top = h;
    let bottom = -1;
    for (let y = 0; y < h; y++) {
      for (let x = x0; x < x1; x++) {
        if (data[(y * w + x) * 4 + 3] !== 0) {
          if (y < top) top = y;
          bottom = y;
          break;
        }
      }
    }
    if (bottom < 0) continue;
    if (run && run.x + run.w === x0) {
      const t = Math.min(run.y, top);
      const b = Math.max(run.y + run.h, bottom + 1);
      const joined = (x1 - run.x) * (b - t);
      if (joined <= run.area + (x1 - x0) * (bottom + 1 - top) + SPAN_CALL_PX) {
        Object.assign(run, { w: x1 - run.x, y: t, h: b - t, area: joined });
        continue;
      }
    }
    if (run) out.push(run.x, run.y, run.w, run.h);
    run = { x: x0, y: top, w: x1 - x0, h: bottom + 1 - top, area: (x1 - x0) * (bottom + 1 - top) };
  }
  if (run) out.push(run.x, run.y, run.w, run.h);
  spans = Int32Array.from(out);
  spansOf.set(tile, spans);
  return spans;
}

/**
 * The image scaled to w x h (rounded to whole pixels), made once per size.
 * @param {Image} img @param {number} w @param {number} h
 * @returns {Sized}
 */
function scaledTile(img, w, h) {
  return cachedImage(/** @type {object} */ (img), w, h, paintScaled, img);
}
