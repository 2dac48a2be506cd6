// The router: which screen is on top, and the one way every screen opens, closes and is left.
// Screens are modules of one shape (screens/*.js), registered in one table (screens/index.js);
// the router shows one, tells the one it leaves, puts the focus on the new one's first item for
// the keyboard and pads, and answers Escape and the pad's B with the screen's way back.

import { Sound } from './audio.js';
import { screenChanged } from './input.js';
import { screenOpened } from './store.js';
import { updateCounters } from './screens/counters.js';

/**
 * What the shell lends the screens: the record in play, the race session and its operations.
 * @typedef {object} Shell
 * @property {'menu' | 'race' | 'paused' | 'results'} mode
 * @property {import('./engine.js').Race | null} race the race on the road (the attract race behind the menus)
 * @property {import('./trial.js').TrialRun | null} trial the time trial, when the race is one
 * @property {number} levelIndex the catalog track of the last race started, -1 on a made track
 * @property {import('./generate.js').TrackRef} track the track of the last race started
 * @property {RacePlan | null} plan the series the race belongs to, when it does
 * @property {(i: import('./generate.js').TrackRef, plan?: RacePlan | null) => void} startRace
 * @property {import('./ui.js').CoupleSetup | null} couple the two-player race last set up
 * @property {(setup: import('./ui.js').CoupleSetup) => void} startCouple starts a race of two players
 * @property {(i: import('./generate.js').TrackRef, challenge?: import('./ghost.js').Ghost | null) => boolean} startTrial
 * @property {() => void} attract puts the attract race behind the menus
 * @property {() => void} pause
 * @property {() => void} resume
 * @property {() => void} toggleFull
 * @property {() => void} applySettings puts the player's settings into effect
 * @property {(i: import('./generate.js').TrackRef) => OffscreenCanvas | HTMLCanvasElement} thumb the picture of a track
 * @property {Record<string, any>} host the page's global object (its storage and workers; the host functions are host.js's)
 */

/**
 * A race that is one of a series (a championship's): the car and options it is run with, and
 * what the series does with its finish and after its results.
 * @typedef {object} RacePlan
 * @property {number} car CARS index of the player's car
 * @property {import('./engine.js').RaceOptions} options
 * @property {(race: import('./engine.js').Race) => void} finished told at the finish line, after
 *   the race is paid and before the save is written
 * @property {string} nextLabel what the results' Next button says
 * @property {string} [banner] the line shown under the track's name before the start
 * @property {() => void} next where the results' Next button leads
 */

/**
 * One screen of the game. Its element is `#s-<id>`.
 * @typedef {object} Screen
 * @property {string} id
 * @property {(shell: Shell) => void} [init] wires the screen's controls, once, at start
 * @property {(from: string) => void} [open] fills the screen as it opens, coming from screen `from`
 * @property {(to: string) => void} [close] undoes what only lasts while the screen is up
 * @property {(byPad: boolean) => void} [back] Escape (byPad false) or the pad's B; by default its Back button
 * @property {(e: KeyboardEvent) => boolean} [key] sees every key first while the screen is on top; true takes it
 */

/** @type {Record<string, Screen>} */
let table = {};
/** @type {Shell} */
let shellOf = null;
let current = 'splash';
let prevScreen = 'menu';

/** The screen on top. */
export const currentScreen = () => current;

/**
 * Registers the screens and wires each once.
 * @param {Screen[]} screens @param {Shell} shell
 */
export function initScreens(screens, shell) {
  table = {};
  shellOf = shell;
  for (const s of screens) table[s.id] = s;
  for (const s of screens) s.init?.(shell);
  nameScreens();
  // A button with `data-go` opens the screen it names.
  document.addEventListener('click', (e) => {
    const el = e.target instanceof Element ? e.target.closest('[data-go]') : null;
    if (!el) return;
    Sound.click();
    show(/** @type {HTMLElement} */ (el).dataset.go);
  });
}

const SCREEN_NAMES = /** @type {Record<string, string>} */ ({
  's-splash': 'Kelvo Dashmere', 's-menu': 'Main menu',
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
      el.setAttribute('aria-label', SCREEN_NAMES[el.id] ?? el.id.slice(2));
    }
  }
}

/** @param {string} id @returns {HTMLElement} */
const screenEl = (id) => /** @type {HTMLElement} */ (document.getElementById('s-' + id));

/** Whether a race is on the road behind the screens (the head-up display stays up). */
const racing = () => shellOf.mode === 'race' || shellOf.mode === 'paused' || shellOf.mode === 'results';

/**
 * Shows a screen: 'back' returns to the screen Options or How to Play was opened from.
 * @param {string} name
 */
export function show(name) {
  if (name === 'back') name = prevScreen;
  // The controls open from the options and return to them, which keeps their own way back.
  if ((name === 'options' && current !== 'controls') || name === 'howto') prevScreen = current;
  for (const s of document.querySelectorAll('.screen')) s.classList.remove('show');
  if (name !== 'hud' && racing()) screenEl('hud').classList.add('show');
  screenEl(name).classList.add('show');
  const from = current;
  if (from !== name) table[from]?.close?.(name);
  current = name;
  screenOpened(name);
  table[name]?.open?.(from);
  if (name !== 'hud') updateCounters();
  if (from !== name) screenChanged(from);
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
export const screenKey = (e) => table[current]?.key?.(e) ?? false;
