// The router: which screen is on top, the way back from it, and the one way every screen
// opens, closes and is left. Screens are modules of one shape (screens/*.js), registered in one
// table (screens/index.js); the router shows one, tells the one it leaves, puts the focus on the
// new one's first item, and answers Escape and the pad's B with the screen's way back. It takes
// the page's keys and each frame's pad buttons: a key goes first to the screen on top, then to
// the keyboard's held keys, the race's pause and full screen, and last to the menus' focus.

import { Sound } from './audio.js';
import { screenOpened, getSave } from './store.js';
import { settingsOf } from './settings.js';
import { updateCounters } from './screens/counters.js';
import { keyDown, keyUp, releaseKeys } from './input/keyboard.js';
import { pollPads, padsAnnounce } from './input/pads.js';
import { seatMenuKey, pausesRace } from './input/seats.js';
import { wrapTab } from './dom.js';
import { setNav, focusScreen, focused, moveFocus, focusFirst, noteFocus, isTextField, fieldKey, visible, hoverable } from './nav.js';
import { t, onLanguage } from './i18n.js';
import { fillPage } from './page-text.js';

/**
 * What the shell lends the screens: the race session and its operations.
 * @typedef {object} Shell
 * @property {import('./play/session.js').Phase} phase
 * @property {import('./play/session.js').Mode | null} play the mode in play (the attract race behind the menus)
 * @property {import('./engine.js').Race | null} race its race
 * @property {(mode: import('./play/session.js').Mode) => void} run puts a mode in play
 * @property {() => void} restart plays the mode in play again from its start
 * @property {(i: import('./generate.js').TrackRef) => void} startRace a single race with the selected car and difficulty
 * @property {(setup: import('./play/shared.js').SharedSetup) => void} startCouple a race of several players
 * @property {(i: import('./generate.js').TrackRef, challenge?: import('./ghost.js').Ghost | null) => boolean} startTrial
 * @property {() => void} attract puts the attract race behind the menus
 * @property {() => void} pause
 * @property {() => void} resume
 * @property {() => void} toggleFull
 * @property {() => void} applySettings puts the player's settings into effect
 * @property {(code: string) => Promise<void>} useLanguage puts a language in use, its catalog and letters loaded first
 * @property {(i: import('./generate.js').TrackRef) => OffscreenCanvas | HTMLCanvasElement} thumb the picture of a track
 * @property {Record<string, any>} host the page's global object (its storage and workers; the host functions are host.js's)
 */

/**
 * One screen of the game. Its element is `#s-<id>`.
 * @typedef {object} Screen
 * @property {string} id
 * @property {(shell: Shell) => void} [init] wires the screen's controls, once, at start
 * @property {(from: string, returning: boolean) => void} [open] fills the screen as it opens, coming
 *   from screen `from`; `returning` when the player came back to it (Back, or a screen on its way back)
 * @property {(to: string) => void} [close] undoes what only lasts while the screen is up
 * @property {(byPad: boolean) => void} [back] Escape (byPad false) or the pad's B; by default its Back button
 * @property {(e: KeyboardEvent) => boolean} [key] sees every key first while the screen is on top; true takes it
 * @property {(text: string) => void} [say] shows a line of why the screen opened (the pause menu's)
 * @property {() => void} [relabel] puts what the screen made itself into the language just picked
 *   (the page's own texts are done before it)
 */

/** The screens wired so far, by id. @type {Record<string, Screen>} */
let table = {};
/** The loaders of the screens not loaded with the page, by id. @type {Record<string, () => Promise<Screen>>} */
let loaders = {};
/** Each later screen's load once asked for, by id: it is in and wired when it settles. @type {Map<string, Promise<void>>} */
const arriving = new Map();
/** The later screen last asked for before its module came in ('' when none waits). */
let waiting = '';
/** @type {Shell} */
let shellOf = null;
let current = 'splash';
/**
 * The way back: the screens under the one on top, the nearest last. A race's own screens (its
 * display, pause menu and results) stand on the screen it was started from, so Track Select
 * after a race goes back there.
 * @type {string[]}
 */
const trail = [];
/** Screens that a race shows while it is on. */
const RACE_SCREENS = new Set(['hud', 'pause', 'results', 'tresults', 'cresults', 'replay']);

/** The screen on top. */
export const currentScreen = () => current;

/** Whether a screen is on the way back from the one on top. @param {string} id */
export const onTrail = (id) => trail.includes(id);

/**
 * Registers the screens, wires each once and takes the page's keys and pointer. The screens of
 * `later` are loaded by loadLater, each wired as it comes in.
 * @param {Screen[]} screens @param {Shell} shell
 * @param {Record<string, () => Promise<Screen>>} [later]
 */
export function initScreens(screens, shell, later = {}) {
  table = {};
  loaders = later;
  arriving.clear();
  waiting = '';
  shellOf = shell;
  for (const s of screens) table[s.id] = s;
  for (const s of screens) s.init?.(shell);
  nameScreens();
  // A new language: the page's texts first, then what each screen wired so far made itself
  // (one wired later reads the language in use as it is wired).
  onLanguage(() => {
    fillPage();
    nameScreens();
    for (const s of Object.values(table)) s.relabel?.();
  });
  // A button with `data-go` opens the screen it names.
  document.addEventListener('click', (e) => {
    const el = e.target instanceof Element ? e.target.closest('[data-go]') : null;
    if (!el) return;
    Sound.click();
    show(/** @type {HTMLElement} */ (el).dataset.go);
  });
  listen();
}

const SCREEN_NAMES = /** @type {Record<string, string>} */ ({
  's-splash': 'screen-splash', 's-menu': 'screen-menu', 's-replay': 'screen-replay', 's-photo': 'screen-photo',
});

/** Each screen is a dialog named by its ribbon, the head-up display excepted. */
function nameScreens() {
  for (const el of document.querySelectorAll('.screen')) {
    if (el.id === 's-hud') continue;
    el.setAttribute('role', 'dialog');
    const ribbon = el.querySelector('.ribbon');
    if (ribbon) {
      ribbon.id ||= el.id + '-title';
      el.setAttribute('aria-labelledby', ribbon.id);
    } else {
      el.setAttribute('aria-label', SCREEN_NAMES[el.id] ? t(SCREEN_NAMES[el.id]) : el.id.slice(2));
    }
  }
}

/**
 * Loads a later screen's module and wires the screen, once; a load that failed is tried again
 * the next time the screen is asked for.
 * @param {string} id
 * @returns {Promise<void>}
 */
function arrive(id) {
  let p = arriving.get(id);
  if (!p) {
    p = loaders[id]().then((s) => {
      table[id] = s;
      s.init?.(shellOf);
    });
    p.catch(() => arriving.delete(id));
    arriving.set(id, p);
  }
  return p;
}

/** Loads every screen not loaded with the page. @returns {Promise<void>} settled once all are in and wired */
export async function loadLater() {
  await Promise.all(Object.keys(loaders).map(arrive));
}

/** @param {string} id @returns {HTMLElement} */
const screenEl = (id) => /** @type {HTMLElement} */ (document.getElementById('s-' + id));

/** Whether a race is on the road behind the screens (the head-up display stays up). */
const racing = () => shellOf.phase === 'race' || shellOf.phase === 'paused' || shellOf.phase === 'results';

/**
 * Where showing a screen leaves the way back, and whether it is a return: 'back' returns to the
 * nearest screen under this one; a screen already on the way back is returned to; the menu
 * starts the way afresh; any other screen stands on the one it was opened from.
 * @param {string} name
 * @returns {[string, boolean]} the screen to show, and whether the player came back to it
 */
function walk(name) {
  if (name === 'back') return [trail.pop() ?? 'menu', true];
  const at = trail.lastIndexOf(name);
  if (at >= 0) {
    trail.length = at;
    return [name, true];
  }
  if (name === 'menu' || name === 'splash') {
    trail.length = 0;
    return [name, false];
  }
  // A race's display and results are no way back; its pause menu is, to what opens over it.
  const kept = current !== 'splash' && (current === 'pause' ? !RACE_SCREENS.has(name) : !RACE_SCREENS.has(current));
  if (current !== name && kept) trail.push(current);
  return [name, false];
}

/**
 * Shows a screen; 'back' returns to the one it was opened from.
 * @param {string} name
 */
export function show(name) {
  // A screen whose module is not in yet opens as soon as it is, unless another was asked for
  // since: the screen on top stays up meanwhile, and nothing shows a screen half wired.
  if (!table[name] && loaders[name]) {
    waiting = name;
    arrive(name).then(() => {
      if (waiting !== name) return;
      waiting = '';
      show(name);
    }, () => {
      if (waiting === name) waiting = '';
    });
    return;
  }
  waiting = '';
  const [to, returning] = walk(name);
  for (const s of document.querySelectorAll('.screen')) s.classList.remove('show');
  if (to !== 'hud' && racing()) screenEl('hud').classList.add('show');
  screenEl(to).classList.add('show');
  const from = current;
  if (from !== to) table[from]?.close?.(to);
  current = to;
  focusScreen(to);
  screenOpened(to);
  table[to]?.open?.(from, returning);
  if (to !== 'hud') updateCounters();
  if (from !== to) {
    if (to === 'hud' && document.activeElement instanceof HTMLElement) document.activeElement.blur();
    else focusFirst(returning);
  }
}

/** Escape or the pad's B on the screen on top: the screen's own way back, else its Back button. @param {boolean} byPad */
export function back(byPad) {
  const s = table[current];
  if (s?.back) {
    s.back(byPad);
    return;
  }
  const b = document.querySelector(`#s-${current} [data-back]`);
  if (b instanceof HTMLElement) b.click();
}

/** Hands a key to the screen on top first. @param {KeyboardEvent} e */
const screenKey = (e) => table[current]?.key?.(e) ?? false;

// ---------------------------------------------------------------------------------------
// Keys and pads: the screen on top first, then the race, then the menus.

/** The screen shown when the key now being handled went down, before anything acted on it. */
let screenAtKey = '';

const ARROWS = /** @type {Record<string, import('./nav.js').Dir>} */ ({ ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right' });
const NO_SCROLL = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space']);

/** Presses PLAY on the start screen, for the keyboard or a pad. @returns {boolean} whether it could */
function pressPlay() {
  const play = document.getElementById('b-start');
  if (current !== 'splash' || !play || !visible(play)) return false;
  setNav(true);
  play.click();
  return true;
}

/** The race's pause key: pauses a race on the road, resumes one behind the pause menu. */
function pauseKey() {
  if (shellOf.phase === 'race') shellOf.pause();
  else if (shellOf.phase === 'paused' && current === 'pause') shellOf.resume();
}

/**
 * Menu keys, after the race's keys: arrows move the focus, Enter and Space press the focused
 * button or card, Escape takes Back.
 * @param {KeyboardEvent} e
 */
function onMenuKey(e) {
  if (screenAtKey === 'hud' || current === 'hud' || e.altKey || e.ctrlKey || e.metaKey) return;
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
  if (e.code === 'Escape' && !e.repeat && screenAtKey === current) back(false);
}

/**
 * The one key listener. The screen on top sees a key first (a binding that waits, a field being
 * typed in); then the driving keys, pause, full screen and PLAY; then the menus.
 * @param {KeyboardEvent} e
 */
function onKeyDown(e) {
  screenAtKey = current;
  if (e.code === 'Tab') setNav(true);
  if (screenKey(e) || wrapTab(e)) return;
  if (isTextField(e.target)) {
    fieldKey(e, /** @type {HTMLInputElement} */ (e.target));
    return;
  }
  keyDown(e.code);
  if (NO_SCROLL.has(e.code)) e.preventDefault();
  if (pausesRace(e.code) && !e.repeat) pauseKey();
  if ((e.code === 'F11' || (e.code === 'Enter' && e.altKey)) && !e.repeat) {
    e.preventDefault();
    shellOf.toggleFull();
    return;
  }
  // PLAY pressed from the keyboard: the menu opens for the keyboard, with its ring.
  if (e.code === 'Enter') pressPlay();
  onMenuKey(e);
}

/** The window lost the keyboard: no key stays held, and a race pauses. */
function onBlur() {
  releaseKeys();
  if (shellOf.phase === 'race') shellOf.pause();
}

/** What the pause menu says when a pad was pulled out mid-race. */
export const PAD_LOST = 'pause-pad-lost';

/** A pad was pulled out: a race on the road pauses, and says why. */
function padLost() {
  if (shellOf.phase !== 'race') return;
  shellOf.pause();
  table[current]?.say?.(t(PAD_LOST));
}

/**
 * The pads' menu buttons, once per displayed frame before the race steps: Start pauses and
 * resumes the race or presses PLAY; the d-pad and stick move the focus, A presses, B goes back.
 * @param {number} now the frame's time in milliseconds
 */
export function pollMenus(now) {
  if (!shellOf) return;
  const got = pollPads(now / 1000, settingsOf(getSave()).pad);
  if (got.lost) padLost();
  if (got.start) {
    if (shellOf.phase === 'race' || shellOf.phase === 'paused') pauseKey();
    else pressPlay();
  } else if (current !== 'hud') {
    if (got.move) {
      setNav(true);
      moveFocus(got.move);
    }
    if (got.a) {
      setNav(true);
      const el = focused();
      if (el) el.click();
      else if (!pressPlay()) moveFocus('down');
    } else if (got.b) {
      back(true);
    }
  }
}

/** The page's keys, pointer and focus, wired once. */
function listen() {
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', (e) => keyUp(e.code));
  window.addEventListener('blur', onBlur);
  window.addEventListener('gamepadconnected', () => padsAnnounce(1));
  window.addEventListener('gamepaddisconnected', () => {
    padsAnnounce(-1);
    padLost();
  });
  // The ring shows for the keyboard and pads, never for the mouse or a finger.
  window.addEventListener('pointerdown', () => setNav(false), true);
  window.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'mouse' && (e.movementX || e.movementY)) setNav(false);
  });
  /** @type {Element | null} */
  let lastHover = null;
  document.addEventListener('mouseover', (e) => {
    const el = e.target instanceof Element ? e.target.closest(hoverable) : null;
    if (!el || el === lastHover) return;
    lastHover = el;
    Sound.hover();
  });
  document.addEventListener('focusin', (e) => {
    if (e.target instanceof HTMLElement) noteFocus(e.target);
  });
}
