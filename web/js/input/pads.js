// The gamepads: reading a standard-layout pad into driving and menu flags (dead zones,
// triggers, the d-pad and the stick), the menu's repeat while a direction is held, and the
// pads' live state, polled once per displayed frame: each pad's flags by its gamepad index, the
// menu buttons that went down, a pad pulled out, and the pads' rumble. A binding that waits
// for a button and a screen that lets pads join take the next press first.

import { DEFAULT_PAD } from '../settings.js';

/** @typedef {'up' | 'down' | 'left' | 'right'} Dir */
/** @typedef {import('../settings.js').Action} Action */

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

// ---------------------------------------------------------------------------------------
// Live state, polled by the frame loop.

/** Each connected standard pad's state at the last poll, by its gamepad index. @type {PadState[]} */
export const padStates = [];
/** Every pad's flags merged: one player drives with any pad. */
export const anyPad = idlePad();

/**
 * What a poll found for the menus.
 * @typedef {object} PadPoll
 * @property {boolean} start Start went down on some pad
 * @property {boolean} a A went down (and no joining screen took it)
 * @property {boolean} b B went down
 * @property {Dir | null} move a menu move to make now
 * @property {boolean} lost a pad was pulled out since the last poll
 */

let padsSeen = 0;
// Pads the browser has announced (gamepadconnected) and not taken back. A pad is announced
// before getGamepads() ever lists it, so with none announced there is nothing to poll; and in
// WebKit a call a frame, with no pad at all, grew the page by some 5 MB a minute of racing.
let padsAnnounced = 0;
let padPrev = idlePad();
const navRepeat = new NavRepeat();
/** @type {PadPoll} */
const poll = { start: false, a: false, b: false, move: null, lost: false };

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

/**
 * Who waits for a pad's A to join a race of several players and for its B to leave it, and
 * each pad's A and B at the last poll.
 */
/** @type {((index: number) => boolean) | null} */
let joinFn = null;
/** @type {((index: number) => boolean) | null} */
let leaveFn = null;
/** @type {boolean[]} */
const padA = [];
/** @type {boolean[]} */
const padB = [];

/**
 * While set, a pad's A pressed goes first to fn with the pad's gamepad index, and its B to
 * leave; when either takes the press (returns true) the menus do not see it. Null stops.
 * @param {((index: number) => boolean) | null} fn
 * @param {((index: number) => boolean) | null} [leave]
 */
export function padJoin(fn, leave = null) {
  joinFn = fn;
  leaveFn = fn ? leave : null;
}

/** The browser announced a pad (+1) or took one back (-1). @param {1 | -1} change */
export function padsAnnounce(change) {
  padsAnnounced = Math.max(0, padsAnnounced + change);
}

/** @returns {Gamepad[]} */
export function connectedPads() {
  const list = typeof navigator !== 'undefined' && typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : [];
  return [...list].filter((gp) => gp && gp.connected && gp.mapping === 'standard');
}

/** @param {Gamepad[]} pads */
function rawButtons(pads) {
  const out = new Set();
  for (const gp of pads) gp.buttons.forEach((_, i) => { if (btn(gp, i)) out.add(i); });
  return out;
}

/**
 * Reads every pad, once per displayed frame.
 * @param {number} t seconds
 * @param {Record<Action, (number | null)[]>} map the player's button bindings
 * @returns {PadPoll}
 */
export function pollPads(t, map) {
  poll.start = false;
  poll.a = false;
  poll.b = false;
  poll.move = null;
  poll.lost = false;
  // The poll after the last pad has gone still runs: it lets go of that pad's buttons.
  if (padsAnnounced === 0 && padsSeen === 0) return poll;
  const pads = connectedPads();
  poll.lost = pads.length < padsSeen;
  padsSeen = pads.length;
  const raw = rawButtons(pads);
  const fresh = [...raw].filter((i) => !rawPrev.has(i));
  rawPrev = raw;
  if (captureFn) {
    // While a binding waits, the pad presses nothing else; its buttons count as seen.
    padPrev = mergePads(pads.map((gp) => readPad(gp, map)));
    if (fresh.length > 0) {
      const fn = captureFn;
      captureFn = null;
      fn(fresh[0]);
    }
    return poll;
  }
  const states = pads.map((gp) => readPad(gp, map));
  padStates.length = 0;
  let joined = false;
  let left = false;
  pads.forEach((gp, i) => {
    const st = states[i];
    padStates[gp.index] = st;
    if (st.a && !padA[gp.index] && joinFn && joinFn(gp.index)) joined = true;
    if (st.b && !padB[gp.index] && leaveFn && leaveFn(gp.index)) left = true;
  });
  padA.length = 0;
  padB.length = 0;
  pads.forEach((gp, i) => {
    padA[gp.index] = states[i].a;
    padB[gp.index] = states[i].b;
  });
  const now = mergePads(states);
  for (const k of /** @type {const} */ (['up', 'down', 'left', 'right', 'nitro'])) anyPad[k] = now[k];
  const hit = pressedNow(padPrev, now);
  padPrev = now;
  poll.start = hit.start;
  poll.a = hit.a && !joined;
  poll.b = hit.b && !left;
  poll.move = navRepeat.step(now.nav, t);
  return poll;
}

/**
 * A short rumble on one pad (by gamepad index), or on every pad (-1): hard for a crash, soft
 * for a bump. A pad that cannot rumble is left alone.
 * @param {number} index @param {boolean} hard
 */
export function rumble(index, hard) {
  for (const gp of connectedPads()) {
    if (index >= 0 && gp.index !== index) continue;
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
