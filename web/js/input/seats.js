// Seats: what each player drives with. A seat reads its device (a half of the keyboard through
// the bindings, or one pad by its gamepad index) into the five driving flags, with the
// accelerate assist applied; one player alone is one seat with every device at once (the whole
// keyboard, every pad and the touch controls). The race session seats the players of the mode
// it puts in play and reads each seat's flags every step.

import { settingsOf, assisted, coupleKeys, keysOf } from '../settings.js';
import { getSave } from '../store.js';
import { anyHeld } from './keyboard.js';
import { padStates, anyPad, rumble } from './pads.js';
import { touch } from './touch.js';

/** @typedef {import('../engine.js').InputState} InputState */
/** @typedef {import('../settings.js').Action} Action */
/** @typedef {'up' | 'down' | 'left' | 'right'} Dir */

/**
 * What one player drives with when several share the screen: a half of the keyboard (0 the
 * first player's keys less the second's, 1 the second player's keys) or the pad of a gamepad
 * index.
 * @typedef {{kind: 'keys', half: 0 | 1} | {kind: 'pad', index: number}} Device
 */

/** Most players on one screen. */
export const MAX_SEATS = 4;

/** The player's settings, or the defaults until they change one. */
const prefs = () => settingsOf(getSave());

/** Whether a key bound to the action is held. @param {Action} a */
const keyHeld = (a) => anyHeld(prefs().keys[a]);

/**
 * The one player's driving flags, read from the live key map, every pad and the touch
 * controls whenever the race asks, through the player's bindings and with the assist applied.
 * @type {InputState}
 */
export const input = {
  get up() { return assisted(keyHeld('up') || anyPad.up || touch.up, input.down, prefs().autoAccel); },
  get down() { return keyHeld('down') || anyPad.down || touch.down; },
  get left() { return keyHeld('left') || anyPad.left || touch.left; },
  get right() { return keyHeld('right') || anyPad.right || touch.right; },
  get nitro() { return keyHeld('nitro') || anyPad.nitro || touch.nitro; },
};

/** Each player's device, by player; empty while one player drives. @type {Device[]} */
const seated = [];

/** Each half of the keyboard's driving map, remade when the bindings change. */
const halves = {
  /** @type {unknown} */ keys: null,
  /** @type {unknown} */ keys2: null,
  /** @type {Record<Action, (string | null)[]>[]} */ maps: [],
};

/** A half of the keyboard's driving map with several players. @param {0 | 1} half */
export function halfMap(half) {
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
  return anyHeld(halfMap(d.half)[a]);
}

/**
 * The driving flags of seat k, read from that player's device only, with the assist applied
 * as for one player.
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

/** Every seat's flags, made once. */
const seats = Array.from({ length: MAX_SEATS }, (_, k) => seatInput(k));

/** Each player's driving flags, by player number from 0. @type {InputState[]} */
const players = [input];

/**
 * Seats a player at each device, or (no devices) goes back to one player driving with
 * everything. From then on drivingInput(k) reads player k's device only.
 * @param {readonly Device[]} devices
 */
export function seatPlayers(devices) {
  seated.length = 0;
  seated.push(...devices);
  players.length = 0;
  if (devices.length === 0) players.push(input);
  else players.push(...seats.slice(0, devices.length));
}

/** The driving flags of a player. @param {number} [player] */
export const drivingInput = (player = 0) => players[player];

/** Every player's driving flags, by player: the list the session steps a race with. */
export const drivingInputs = () => /** @type {readonly InputState[]} */ (players);

/** The devices seated, by player; empty while one player drives with everything. */
export const seatedDevices = () => /** @type {readonly Device[]} */ (seated);

/**
 * What a key of a seated keyboard half does in the menus of a race of several players (the
 * pause menu, the results): its steering and pedals move the focus, its nitro presses, so each
 * player can answer with the keys they drive with. Null for any other key, and with one player.
 * @param {string} code
 * @returns {Dir | 'press' | null}
 */
export function seatMenuKey(code) {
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
export function pausesRace(code) {
  if (code === 'Escape' || prefs().keys.pause.includes(code)) return true;
  return seated.some((d) => d.kind === 'keys' && d.half === 1) && keysOf(prefs(), 1).pause.includes(code);
}

/**
 * The pad that shakes for player k's car: every pad while one player drives with everything,
 * the player's own pad when seated at one, none (null) for a keyboard half.
 * @param {number} k
 * @returns {number | null} a gamepad index, -1 for every pad
 */
export function padOf(k) {
  if (seated.length === 0) return -1;
  const d = seated[k];
  return d?.kind === 'pad' ? d.index : null;
}

/** @param {import('../engine.js').PlayerCar} car @param {boolean} hard */
function shake(car, hard) {
  const pad = padOf(car.index);
  if (pad !== null) rumble(pad, hard);
}

/**
 * The pads' rumble, as a race's listener: a short hard one when a car crashes, a softer one
 * when it bumps another, on the pad of that car's player.
 * @type {import('../engine.js').RaceListener}
 */
export const padRumble = {
  crash(car) {
    shake(car, true);
  },
  bump(car) {
    shake(car, false);
  },
};
