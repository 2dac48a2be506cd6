// Every driving and menu input of the game, in one place: the keyboard by physical key code
// through the player's bindings, the pads, the touch controls and the accelerate assist, all
// feeding one set of driving flags per player (with two players on one screen, each drives
// with a device of their own: a half of the keyboard or one pad); the visible focus that the arrow keys and the
// pad move through the menus; and the one listener per kind of event, which hands a key first
// to the screen on top (binding a key, typing in a field) and then to the race or the menus.
// The pure pieces (dead zone, reading a pad, button edges, menu repeat, focus geometry, the
// touch layout) are plain functions; the document is touched only from `initInput`, which the
// shell calls when the page starts, and from the calls the shell makes each frame.

import { Sound } from './audio.js';
import { DEFAULT_PAD, settingsOf, assisted, coupleKeys, keysOf } from './settings.js';
import { getSave } from './store.js';

/** @typedef {import('./engine.js').InputState} InputState */
/** @typedef {'up' | 'down' | 'left' | 'right'} Dir */
/** @typedef {import('./settings.js').Action} Action */
/** @typedef {{x: number, y: number, w: number, h: number}} Rect */

/**
 * What a pad asks for in one poll: the driving flags, then the menu flags.
 * @typedef {object} PadState
 * @property {boolean} up
 * @property {boolean} down
 * @property {boolean} left
 * @property {boolean} right
 * @property {boolean} nitro
 * @property {boolean} a
 * @property {boolean} b
 * @property {boolean} start
 * @property {Dir | null} nav the direction the d-pad or the stick points the menu focus
 */

/**
 * What one player drives with when two share the screen: a half of the keyboard (0 the first
 * player's keys less the second's, 1 the second player's keys) or the pad of a gamepad index.
 * @typedef {{kind: 'keys', half: 0 | 1} | {kind: 'pad', index: number}} Device
 */

/**
 * What the shell lends us: its live state, the race operations and the screens' keys.
 * @typedef {object} ShellHooks
 * @property {'menu' | 'race' | 'paused' | 'results'} mode
 * @property {string} current the screen on top
 * @property {{crashCD: number, players?: readonly {crashCD: number}[]} | null} race
 * @property {() => void} pause
 * @property {() => void} resume
 * @property {() => void} toggleFull
 * @property {(e: KeyboardEvent) => boolean} screenKey hands a key to the screen on top first; true when it took it
 * @property {(byPad: boolean) => void} back Escape or the pad's B on the screen on top
 */

/** A stick closer to the centre than this counts as centred: worn sticks drift. */
export const DEAD_ZONE = 0.3;
/** Beyond this the stick also moves the menu focus, so steering never scrolls a menu. */
export const NAV_ZONE = 0.6;
/** An analogue trigger pulled further than this counts as pressed. */
export const TRIGGER_ON = 0.3;
/** Button indexes of the browser's standard pad layout. */
export const PAD = { A: 0, B: 1, X: 2, Y: 3, LB: 4, RB: 5, LT: 6, RT: 7, BACK: 8, START: 9, UP: 12, DOWN: 13, LEFT: 14, RIGHT: 15 };
/** Menu focus repeat while a direction is held: the first repeat comes after this (seconds)... */
export const REPEAT_DELAY = 0.4;
/** ...and then one every so often (seconds). */
export const REPEAT_EVERY = 0.15;

/** @param {number} v @param {number} [dz] */
export function deadZone(v, dz = DEAD_ZONE) {
  return Math.abs(v) < dz ? 0 : v;
}

/**
 * Steering from the stick's x axis and the d-pad: an analogue stick steers fully once past
 * the dead zone, as a held arrow key does.
 * @param {number} x stick axis, -1 left to 1 right
 * @param {boolean} padLeft @param {boolean} padRight
 */
export function steer(x, padLeft, padRight) {
  const s = deadZone(x);
  return { left: padLeft || s < 0, right: padRight || s > 0 };
}

/**
 * @param {{buttons: ReadonlyArray<{pressed: boolean, value: number}>}} gp
 * @param {number} i
 */
function btn(gp, i) {
  const b = gp.buttons[i];
  if (!b) return false;
  if (i === PAD.LT || i === PAD.RT) return b.value > TRIGGER_ON;
  return b.pressed || b.value > 0.5;
}

/**
 * One standard-layout pad's buttons and left stick as game flags. The driving flags and the
 * pause come from the player's button bindings; the stick always steers, and A, B and the
 * d-pad always work the menus.
 * @param {{buttons: ReadonlyArray<{pressed: boolean, value: number}>, axes: ReadonlyArray<number>}} gp
 * @param {Record<Action, (number | null)[]>} [map]
 * @returns {PadState}
 */
export function readPad(gp, map = DEFAULT_PAD) {
  /** @param {Action} a */
  const any = (a) => map[a].some((i) => i !== null && btn(gp, i));
  const x = gp.axes[0] ?? 0;
  const y = gp.axes[1] ?? 0;
  const dl = btn(gp, PAD.LEFT);
  const dr = btn(gp, PAD.RIGHT);
  const du = btn(gp, PAD.UP);
  const dd = btn(gp, PAD.DOWN);
  const st = steer(x, any('left'), any('right'));
  /** @type {Dir | null} */
  let nav = null;
  if (du || y < -NAV_ZONE) nav = 'up';
  else if (dd || y > NAV_ZONE) nav = 'down';
  else if (dl || x < -NAV_ZONE) nav = 'left';
  else if (dr || x > NAV_ZONE) nav = 'right';
  return {
    up: any('up'),
    down: any('down'),
    left: st.left,
    right: st.right,
    nitro: any('nitro'),
    a: btn(gp, PAD.A),
    b: btn(gp, PAD.B),
    start: any('pause'),
    nav,
  };
}

/** @returns {PadState} */
export const idlePad = () => ({ up: false, down: false, left: false, right: false, nitro: false, a: false, b: false, start: false, nav: null });

/**
 * Several pads at once act as one: any of them pressing a button presses it.
 * @param {PadState[]} states
 */
export function mergePads(states) {
  const out = idlePad();
  for (const s of states) {
    for (const k of /** @type {const} */ (['up', 'down', 'left', 'right', 'nitro', 'a', 'b', 'start'])) out[k] ||= s[k];
    out.nav ??= s.nav;
  }
  return out;
}

/**
 * The menu buttons that went down since the previous poll (a held button acts once).
 * @param {PadState} prev @param {PadState} next
 */
export function pressedNow(prev, next) {
  return { a: next.a && !prev.a, b: next.b && !prev.b, start: next.start && !prev.start };
}

/**
 * Turns a held menu direction into focus moves: one at once, then after a pause a steady
 * repeat, as a held arrow key does.
 */
export class NavRepeat {
  constructor() {
    /** @type {Dir | null} */
    this.dir = null;
    this.next = 0;
  }

  /**
   * @param {Dir | null} dir held direction, or none
   * @param {number} t seconds
   * @returns {Dir | null} the move to make now
   */
  step(dir, t) {
    if (dir !== this.dir) {
      this.dir = dir;
      this.next = t + REPEAT_DELAY;
      return dir;
    }
    if (dir && t >= this.next) {
      // A steady beat whatever the frame rate; after a stall it starts again from now.
      this.next += REPEAT_EVERY;
      if (this.next <= t) this.next = t + REPEAT_EVERY;
      return dir;
    }
    return null;
  }
}

/**
 * Where the focus goes from item `from` in direction `dir`: the nearest item whose centre
 * lies that way, items straight in line counting nearer than those off to a side. Left and
 * right go along the focused item's own row only (a button under a grid never jumps up into
 * it); at the end of a row they fall back to reading order (the next card of a grid, the
 * next button of a column) where `wrap` allows; up and down at an edge stay. With nothing
 * focused yet, the first.
 * @param {Rect[]} rects in page order
 * @param {number} from index, or -1
 * @param {Dir} dir
 * @param {(to: number) => boolean} [wrap] whether left or right may fall back to item `to`
 * @param {boolean} [byRows] a list of rows (settings): up and down go to the next row first,
 *   whatever its items' place across, rather than skip rows for an item straighter in line
 * @returns {number}
 */
export function pickNext(rects, from, dir, wrap = () => true, byRows = false) {
  if (rects.length === 0) return -1;
  if (from < 0 || from >= rects.length) return 0;
  const f = rects[from];
  const fx = f.x + f.w / 2;
  const fy = f.y + f.h / 2;
  const [ax, ay] = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] }[dir];
  let best = -1;
  let bestScore = Infinity;
  rects.forEach((r, i) => {
    if (i === from) return;
    const dx = r.x + r.w / 2 - fx;
    const dy = r.y + r.h / 2 - fy;
    const along = dx * ax + dy * ay;
    const across = Math.abs(dx * ay - dy * ax);
    // Ahead means beyond half the focused item's own extent, so a row's neighbours are
    // never taken for the row above or below.
    const half = ax !== 0 ? f.w / 2 : f.h / 2;
    if (along <= half * 0.5) return;
    if (ax !== 0 && (r.y >= f.y + f.h || r.y + r.h <= f.y)) return;
    const score = byRows && ay !== 0 ? 10 * along + across : along + 3 * across;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  });
  if (best >= 0) return best;
  if (dir === 'right' && from + 1 < rects.length && wrap(from + 1)) return from + 1;
  if (dir === 'left' && from > 0 && wrap(from - 1)) return from - 1;
  return from;
}

// ---------------------------------------------------------------------------------------
// Touch controls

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

// ---------------------------------------------------------------------------------------
// Live state: what the keyboard, the pads and the touch controls hold down right now.

/** Keys held down, by physical key code. @type {Record<string, boolean>} */
export const keys = {};

const pad = idlePad();
/** @type {Record<'up' | 'down' | 'left' | 'right' | 'nitro', boolean>} */
const touch = { up: false, down: false, left: false, right: false, nitro: false };

/** The driving input of the pads and touch controls, read whenever the race asks. @type {InputState} */
export const moreInput = {
  get up() { return pad.up || touch.up; },
  get down() { return pad.down || touch.down; },
  get left() { return pad.left || touch.left; },
  get right() { return pad.right || touch.right; },
  get nitro() { return pad.nitro || touch.nitro; },
};

/** The player's settings, or the defaults until they change one. */
const prefs = () => settingsOf(getSave());

/** Whether a key bound to the action is held. @param {Action} a */
const keyHeld = (a) => prefs().keys[a].some((c) => c !== null && keys[c] === true);

/**
 * The first player's driving flags, read from the live key map, the pads and the touch
 * controls whenever the race asks, through the player's bindings and with the assist applied.
 * @type {InputState}
 */
export const input = {
  get up() { return assisted(keyHeld('up') || moreInput.up, input.down, prefs().autoAccel); },
  get down() { return keyHeld('down') || moreInput.down; },
  get left() { return keyHeld('left') || moreInput.left; },
  get right() { return keyHeld('right') || moreInput.right; },
  get nitro() { return keyHeld('nitro') || moreInput.nitro; },
};

// ---- two players on one screen --------------------------------------------------------------

/** Each player's device in a two-player race, by player; empty while one player drives. @type {Device[]} */
const seated = [];
/** Each connected standard pad's state at the last poll, by its gamepad index. @type {PadState[]} */
const padStates = [];

/** Each half of the keyboard's driving map in a two-player race, remade when the bindings change. */
const halves = {
  /** @type {unknown} */ keys: null,
  /** @type {unknown} */ keys2: null,
  /** @type {Record<Action, (string | null)[]>[]} */ maps: [],
};

/** A half of the keyboard's driving map in a two-player race. @param {0 | 1} half */
function halfMap(half) {
  const s = prefs();
  const k2 = keysOf(s, 1);
  if (halves.keys !== s.keys || halves.keys2 !== k2) {
    halves.keys = s.keys;
    halves.keys2 = k2;
    halves.maps = [coupleKeys(s, 0), coupleKeys(s, 1)];
  }
  return halves.maps[half];
}

/**
 * Whether player k's device holds the action down.
 * @param {number} k @param {'up' | 'down' | 'left' | 'right' | 'nitro'} a
 */
function seatHeld(k, a) {
  const d = seated[k];
  if (!d) return false;
  if (d.kind === 'pad') return padStates[d.index]?.[a] === true;
  return halfMap(d.half)[a].some((c) => c !== null && keys[c] === true);
}

/**
 * The driving flags of player k of a two-player race, read from that player's device only,
 * with the assist applied as for one player.
 * @param {number} k
 * @returns {InputState}
 */
function seatInput(k) {
  /** @type {InputState} */
  const seat = {
    get up() { return assisted(seatHeld(k, 'up'), seat.down, prefs().autoAccel); },
    get down() { return seatHeld(k, 'down'); },
    get left() { return seatHeld(k, 'left'); },
    get right() { return seatHeld(k, 'right'); },
    get nitro() { return seatHeld(k, 'nitro'); },
  };
  return seat;
}

/** The two players' flags, made once. */
const seats = [seatInput(0), seatInput(1)];

/** Each player's driving flags, by player number from 0. @type {InputState[]} */
const players = [input];

/**
 * Seats a player at each device for a two-player race, or (no devices) goes back to one player
 * driving with everything. From then on drivingInput(k) reads player k's device only.
 * @param {readonly Device[]} devices
 */
export function seatPlayers(devices) {
  seated.length = 0;
  seated.push(...devices);
  players.length = 0;
  if (devices.length === 0) players.push(input);
  else players.push(...seats.slice(0, devices.length));
}

/** The driving flags of a player, which the race session reads every step. @param {number} [player] */
export const drivingInput = (player = 0) => players[player];

/**
 * What a key of a seated keyboard half does in the menus of a two-player race (the pause menu,
 * the results): its steering and pedals move the focus, its nitro presses, so each player can
 * answer with the keys they drive with. Null for any other key, and with one player.
 * @param {string} code
 * @returns {Dir | 'press' | null}
 */
function seatMenuKey(code) {
  for (const d of seated) {
    if (d.kind !== 'keys') continue;
    const map = halfMap(d.half);
    for (const a of /** @type {const} */ (['up', 'down', 'left', 'right'])) if (map[a].includes(code)) return a;
    if (map.nitro.includes(code)) return 'press';
  }
  return null;
}

/**
 * Whether a key pauses the race: Escape, and the pause keys of every player's keys in play.
 * @param {string} code
 */
function pausesRace(code) {
  if (code === 'Escape' || prefs().keys.pause.includes(code)) return true;
  return seated.some((d) => d.kind === 'keys' && d.half === 1) && keysOf(prefs(), 1).pause.includes(code);
}

// ---------------------------------------------------------------------------------------
// Everything below runs only in a page, from initInput.

/** @type {ShellHooks} */
let shell = null;
/** The screen shown when the key now being handled went down, before the shell acted on it. */
let screenAtKey = '';
let padsSeen = 0;
// Pads the browser has announced (gamepadconnected) and not taken back. A pad is announced
// before getGamepads() ever lists it, so with none announced there is nothing to poll; and in
// WebKit a call a frame, with no pad at all, grew the page by some 5 MB a minute of racing.
let padsAnnounced = 0;
let padPrev = idlePad();
const navRepeat = new NavRepeat();
/** @type {{crashCD: number} | null} */
let lastRace = null;
let lastCD = 0;
/** @type {HTMLElement | null} */
let touchLayer = null;
/** @type {Element | null} */
let lastHover = null;
/** @type {Record<string, HTMLElement>} */
const touchButtons = {};
/** Pointers held on each touch control. @type {Record<string, Set<number>>} */
const held = {};
let coarse = false;

const HOVER_SOUND = '.btn, .lvl:not(.locked), .arrow';

/** Shows the focus ring: the keyboard or a pad is driving the menus. @param {boolean} on */
function setNav(on) {
  document.body.classList.toggle('nav', on);
}

/** @param {Element} el */
const visible = (el) => el.getClientRects().length > 0 && !el.closest('.hidden');

/** The buttons and cards of the screen on top, in page order. @returns {HTMLElement[]} */
function focusables() {
  const root = document.getElementById('s-' + shell.current);
  if (!root || shell.current === 'hud') return [];
  return /** @type {HTMLElement[]} */ ([...root.querySelectorAll('button, .lvl, input')]).filter(visible);
}

/** @returns {HTMLElement | null} */
function focused() {
  const a = document.activeElement;
  return a instanceof HTMLElement && focusables().includes(a) ? a : null;
}

/** @param {HTMLElement} el */
function focusOn(el) {
  el.focus({ preventScroll: true });
  if (el.matches(HOVER_SOUND)) Sound.hover();
}

/**
 * Left and Right on a focused slider move it a step, and say so to the page as a drag would.
 * @param {Dir} dir
 * @returns {boolean} whether the slider took the move
 */
function nudge(dir) {
  const el = document.activeElement;
  if (!(el instanceof HTMLInputElement) || el.type !== 'range' || (dir !== 'left' && dir !== 'right')) return false;
  if (dir === 'right') el.stepUp();
  else el.stepDown();
  el.dispatchEvent(new Event('input', { bubbles: true }));
  el.dispatchEvent(new Event('change', { bubbles: true }));
  return true;
}

/** @param {Dir} dir */
function moveFocus(dir) {
  if (nudge(dir)) return;
  const list = focusables();
  if (list.length === 0) return;
  const from = list.indexOf(/** @type {HTMLElement} */ (document.activeElement));
  const rects = list.map((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  // Rows of settings keep Left and Right to themselves: those keys change a slider there.
  const rows = shell.current === 'options' || shell.current === 'controls';
  const to = pickNext(rects, from, dir, () => !rows, rows);
  if (to !== from) focusOn(list[to]);
}

const ARROWS = /** @type {Record<string, Dir>} */ ({ ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right' });

/**
 * Menu keys, after the race's keys: arrows move the focus, Enter and Space press the focused
 * button or card, Escape takes Back.
 * @param {KeyboardEvent} e
 */
function onMenuKey(e) {
  if (screenAtKey === 'hud' || shell.current === 'hud' || e.altKey || e.ctrlKey || e.metaKey) return;
  const seat = seatMenuKey(e.code);
  const dir = ARROWS[e.code] ?? (seat === 'press' ? undefined : seat ?? undefined);
  if (dir) {
    // A slider would take the arrow a second time itself.
    e.preventDefault();
    setNav(true);
    moveFocus(dir);
    return;
  }
  if (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space' || seat === 'press') {
    // The browser would press a focused button a second time; we press it once, here.
    e.preventDefault();
    // PLAY was pressed above.
    if (e.code === 'Enter' && screenAtKey === 'splash') return;
    if (e.repeat) return;
    const el = focused();
    if (el) {
      setNav(true);
      el.click();
    }
    return;
  }
  if (e.code === 'Escape' && !e.repeat && screenAtKey === shell.current) shell.back(false);
}

/** Whether a key goes to a field the player types in. @param {EventTarget | null} el */
const isTextField = (el) => el instanceof HTMLInputElement && el.type === 'text';

/**
 * Keys in a text field are the field's (letters, the caret, copy and paste), except the ways
 * out: Up and Down move to the row above or below, Left and Right at the end of the text go on
 * to the neighbour, and Escape leaves the field for the button beside it (a second Escape then
 * leaves the screen, as everywhere).
 * @param {KeyboardEvent} e @param {HTMLInputElement} field
 */
function fieldKey(e, field) {
  if (e.altKey || e.ctrlKey || e.metaKey) return;
  const start = field.selectionStart ?? 0;
  const end = field.selectionEnd ?? 0;
  const atEnd = start === end && end === field.value.length;
  const atStart = start === end && start === 0;
  /** @type {Dir | null} */
  let dir = null;
  if (e.code === 'ArrowUp') dir = 'up';
  else if (e.code === 'ArrowDown') dir = 'down';
  else if (e.code === 'ArrowRight' && atEnd) dir = 'right';
  else if (e.code === 'ArrowLeft' && atStart) dir = 'left';
  if (dir) {
    e.preventDefault();
    setNav(true);
    moveFocus(dir);
  } else if (e.code === 'Escape' && !e.repeat) {
    e.preventDefault();
    setNav(true);
    moveFocus('right');
    if (document.activeElement === field) moveFocus('left');
    if (document.activeElement === field) field.blur();
  }
}

const NO_SCROLL = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space']);

/**
 * The one key listener. The screen on top sees a key first (a binding that waits, a field being
 * typed in); then the driving keys, pause, full screen and PLAY; then the menus.
 * @param {KeyboardEvent} e
 */
function onKeyDown(e) {
  screenAtKey = shell.current;
  if (e.code === 'Tab') setNav(true);
  if (shell.screenKey(e)) return;
  if (isTextField(e.target)) {
    fieldKey(e, /** @type {HTMLInputElement} */ (e.target));
    return;
  }
  keys[e.code] = true;
  if (NO_SCROLL.has(e.code)) e.preventDefault();
  if (pausesRace(e.code) && !e.repeat) {
    if (shell.mode === 'race') shell.pause();
    else if (shell.mode === 'paused' && shell.current === 'pause') shell.resume();
  }
  if ((e.code === 'F11' || (e.code === 'Enter' && e.altKey)) && !e.repeat) {
    e.preventDefault();
    shell.toggleFull();
    return;
  }
  const play = document.getElementById('b-start');
  if (e.code === 'Enter' && shell.current === 'splash' && play && !play.classList.contains('hidden')) {
    // PLAY pressed from the keyboard: the menu opens for the keyboard, with its ring.
    setNav(true);
    play.click();
  }
  onMenuKey(e);
}

/** @param {KeyboardEvent} e */
function onKeyUp(e) {
  keys[e.code] = false;
}

/** The window lost the keyboard: no key stays held, and a race pauses. */
function onBlur() {
  for (const k of Object.keys(keys)) keys[k] = false;
  if (shell.mode === 'race') shell.pause();
}

/** The item last focused on each screen, and the screen each was opened from. */
/** @type {Record<string, HTMLElement>} */
const lastFocus = {};
/** @type {Record<string, string>} */
const cameFrom = {};

/**
 * The item a screen opens with: going back, the one the player left it by; else the one the
 * screen names in its `data-first` (the results set theirs for each race); else the first.
 * @param {string} from the screen just left
 * @param {HTMLElement[]} list
 */
function firstItem(from, list) {
  const scr = shell.current;
  const back = from !== 'hud' && cameFrom[from] === scr ? lastFocus[scr] : null;
  if (back && list.includes(back)) return back;
  const root = document.getElementById('s-' + scr);
  const named = root?.dataset.first ? document.getElementById(root.dataset.first) : null;
  if (named && list.includes(named)) return named;
  return list[0];
}

/**
 * A new screen opened: while the keyboard or a pad drives the menus its first item takes
 * the focus, so Enter or A always acts. The router calls this once the screen is filled.
 * @param {string} from the screen just left
 */
export function screenChanged(from) {
  if (!shell) return;
  if (shell.current !== 'hud' && from !== 'hud') cameFrom[shell.current] = from;
  if (shell.current === 'hud' && document.activeElement instanceof HTMLElement) document.activeElement.blur();
  if (!document.body.classList.contains('nav')) return;
  const list = focusables();
  if (list.length > 0 && !focused()) firstItem(from, list).focus({ preventScroll: true });
}

// ---- gamepad ----------------------------------------------------------------------------

/** @returns {Gamepad[]} */
function connectedPads() {
  const list = typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : [];
  return [...list].filter((gp) => gp && gp.connected && gp.mapping === 'standard');
}

function padLost() {
  if (shell.mode === 'race') shell.pause();
}

/** @param {Gamepad[]} pads @param {boolean} hard */
function rumble(pads, hard) {
  for (const gp of pads) {
    const act = /** @type {any} */ (gp).vibrationActuator;
    if (!act || typeof act.playEffect !== 'function') continue;
    try {
      const done = act.playEffect('dual-rumble', hard
        ? { startDelay: 0, duration: 180, strongMagnitude: 0.45, weakMagnitude: 0.3 }
        : { startDelay: 0, duration: 90, strongMagnitude: 0.15, weakMagnitude: 0.35 });
      if (done && typeof done.catch === 'function') done.catch(() => {});
    } catch {
      // A pad that cannot rumble still drives.
    }
  }
}

/** Who waits for the next pad button, and the buttons held at the last poll. */
/** @type {((button: number) => void) | null} */
let captureFn = null;
/** @type {Set<number>} */
let rawPrev = new Set();

/**
 * The next pad button pressed goes to fn instead of the menus (null stops waiting): the
 * controls screen binds it.
 * @param {((button: number) => void) | null} fn
 */
export function padCapture(fn) {
  captureFn = fn;
}

/** Who waits for a pad's A to join a two-player race, and each pad's A at the last poll. */
/** @type {((index: number) => boolean) | null} */
let joinFn = null;
/** @type {boolean[]} */
const padA = [];

/**
 * While set, a pad's A pressed goes first to fn with the pad's gamepad index; when fn takes it
 * (returns true) the menus do not see that press. Null stops.
 * @param {((index: number) => boolean) | null} fn
 */
export function padJoin(fn) {
  joinFn = fn;
}

/** @param {Gamepad[]} pads */
function rawButtons(pads) {
  const out = new Set();
  for (const gp of pads) gp.buttons.forEach((_, i) => { if (btn(gp, i)) out.add(i); });
  return out;
}

/** @param {number} t seconds */
function pollPads(t) {
  // The poll after the last pad has gone still runs: it lets go of that pad's buttons.
  if (padsAnnounced === 0 && padsSeen === 0) return;
  const pads = connectedPads();
  if (pads.length < padsSeen) padLost();
  padsSeen = pads.length;
  const raw = rawButtons(pads);
  const fresh = [...raw].filter((i) => !rawPrev.has(i));
  rawPrev = raw;
  if (captureFn) {
    // While a binding waits, the pad presses nothing else; its buttons count as seen.
    padPrev = mergePads(pads.map((gp) => readPad(gp, prefs().pad)));
    if (fresh.length > 0) {
      const fn = captureFn;
      captureFn = null;
      fn(fresh[0]);
    }
    return;
  }
  const states = pads.map((gp) => readPad(gp, prefs().pad));
  padStates.length = 0;
  let joined = false;
  pads.forEach((gp, i) => {
    const st = states[i];
    padStates[gp.index] = st;
    if (st.a && !padA[gp.index] && joinFn && joinFn(gp.index)) joined = true;
  });
  padA.length = 0;
  pads.forEach((gp, i) => {
    padA[gp.index] = states[i].a;
  });
  const now = mergePads(states);
  for (const k of /** @type {const} */ (['up', 'down', 'left', 'right', 'nitro'])) pad[k] = now[k];
  const hit = pressedNow(padPrev, now);
  padPrev = now;
  if (joined) hit.a = false;

  const move = navRepeat.step(now.nav, t);
  const play = document.getElementById('b-start');
  const canPlay = shell.current === 'splash' && visible(play);
  if (hit.start) {
    if (shell.mode === 'race') shell.pause();
    else if (shell.mode === 'paused' && shell.current === 'pause') shell.resume();
    else if (canPlay) {
      setNav(true);
      play.click();
    }
  } else if (shell.current !== 'hud') {
    if (move) {
      setNav(true);
      moveFocus(move);
    }
    if (hit.a) {
      setNav(true);
      const el = focused() ?? (canPlay ? play : null);
      if (el) el.click();
      else moveFocus('down');
    } else if (hit.b) {
      shell.back(true);
    }
  }

  // A crash or a bump restarts the race's cooldown; a longer one is a crash. With two players
  // each player's pad shakes for that player's car alone.
  const r = shell.race;
  const racing = shell.mode === 'race' && r && r === lastRace;
  if (seated.length === 0) {
    if (racing && r.crashCD > lastCD + 1e-6) rumble(pads, r.crashCD > 0.45);
  } else if (r?.players) {
    seated.forEach((d, k) => {
      const cd = r.players[k]?.crashCD ?? 0;
      if (racing && d.kind === 'pad' && cd > (seatCD[k] ?? 0) + 1e-6) rumble(pads.filter((gp) => gp.index === d.index), cd > 0.45);
      seatCD[k] = cd;
    });
  }
  lastRace = r;
  lastCD = r ? r.crashCD : 0;
}

/** Each seated player's crash cooldown at the last poll. @type {number[]} */
const seatCD = [];

// ---- touch ------------------------------------------------------------------------------

const TOUCH_LOOK = /** @type {Record<TouchKey, [string, string, string]>} */ ({
  left: ['◀', 'blue', 'Steer left'],
  right: ['▶', 'blue', 'Steer right'],
  brake: ['▼', 'red', 'Brake'],
  accel: ['▲', 'green', 'Accelerate'],
  nitro: ['NITRO', 'cyan', 'Nitro'],
  pause: ['II', 'blue', 'Pause'],
});
const TOUCH_FLAG = /** @type {Record<string, 'up' | 'down' | 'left' | 'right' | 'nitro'>} */ ({
  left: 'left', right: 'right', brake: 'down', accel: 'up', nitro: 'nitro',
});

function syncTouch() {
  for (const [k, flag] of Object.entries(TOUCH_FLAG)) {
    const down = held[k].size > 0;
    touch[flag] = down;
    touchButtons[k].classList.toggle('down', down);
  }
}

function releaseTouch() {
  for (const k of TOUCH_KEYS) held[k].clear();
  syncTouch();
}

function buildTouch() {
  touchLayer = document.createElement('div');
  touchLayer.id = 'touch';
  touchLayer.className = 'hidden';
  for (const k of TOUCH_KEYS) {
    const [glyph, color, label] = TOUCH_LOOK[k];
    const b = document.createElement('button');
    b.className = 'tpad ' + color + (k === 'nitro' ? ' word' : '');
    b.dataset.touch = k;
    b.textContent = glyph;
    b.setAttribute('aria-label', label);
    b.tabIndex = -1;
    held[k] = new Set();
    touchButtons[k] = b;
    touchLayer.append(b);
    if (k === 'pause') {
      b.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        document.getElementById('b-pause').click();
      });
      continue;
    }
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      // Let the finger slide from one control onto its neighbour (left to right steering).
      if (b.hasPointerCapture(e.pointerId)) b.releasePointerCapture(e.pointerId);
      held[k].add(e.pointerId);
      syncTouch();
    });
    b.addEventListener('pointerenter', (e) => {
      if (e.pointerType !== 'mouse' && e.buttons > 0) {
        held[k].add(e.pointerId);
        syncTouch();
      }
    });
    b.addEventListener('pointerleave', (e) => {
      held[k].delete(e.pointerId);
      syncTouch();
    });
  }
  /** @param {PointerEvent} e */
  const lift = (e) => {
    for (const k of TOUCH_KEYS) held[k].delete(e.pointerId);
    syncTouch();
  };
  window.addEventListener('pointerup', lift);
  window.addEventListener('pointercancel', lift);
  touchLayer.addEventListener('contextmenu', (e) => e.preventDefault());
  document.body.append(touchLayer);
  placeTouch();
}

function placeTouch() {
  const { boxes } = touchLayout(window.innerWidth, window.innerHeight);
  for (const k of TOUCH_KEYS) {
    const b = touchButtons[k];
    const r = boxes[k];
    b.style.left = r.x + 'px';
    b.style.top = r.y + 'px';
    b.style.width = r.w + 'px';
    b.style.height = r.h + 'px';
    b.style.fontSize = Math.round(r.w * (k === 'nitro' ? 0.22 : 0.4)) + 'px';
  }
}

function syncTouchLayer() {
  const want = coarse && shell.mode === 'race' && shell.current === 'hud' && seated.length === 0;
  if (want === !touchLayer.classList.contains('hidden')) return;
  touchLayer.classList.toggle('hidden', !want);
  if (!want) releaseTouch();
}

// ---- start --------------------------------------------------------------------------------

/**
 * The pads and the touch layer, once per displayed frame: the shell's frame loop calls this
 * before it steps the race.
 * @param {number} now the frame's time in milliseconds
 */
export function pollInput(now) {
  if (!shell) return;
  pollPads(now / 1000);
  syncTouchLayer();
}

/**
 * Wires the controls into the page. Called once by the shell when the page starts.
 * @param {ShellHooks} hooks
 */
export function initInput(hooks) {
  shell = hooks;
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', onBlur);
  // The ring shows for the keyboard and pads, never for the mouse or a finger.
  window.addEventListener('pointerdown', () => setNav(false), true);
  window.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'mouse' && (e.movementX || e.movementY)) setNav(false);
  });
  document.addEventListener('mouseover', (e) => {
    const el = e.target instanceof Element ? e.target.closest(HOVER_SOUND) : null;
    if (!el || el === lastHover) return;
    lastHover = el;
    Sound.hover();
  });
  window.addEventListener('gamepadconnected', () => { padsAnnounced++; });
  window.addEventListener('gamepaddisconnected', () => {
    padsAnnounced = Math.max(0, padsAnnounced - 1);
    padLost();
  });
  document.addEventListener('focusin', (e) => {
    if (e.target instanceof HTMLElement && shell.current !== 'hud') lastFocus[shell.current] = e.target;
  });

  const query = window.matchMedia('(pointer: coarse)');
  coarse = query.matches;
  document.body.classList.toggle('coarse', coarse);
  query.addEventListener('change', () => {
    coarse = query.matches;
    document.body.classList.toggle('coarse', coarse);
  });
  buildTouch();
  window.addEventListener('resize', placeTouch);
}
