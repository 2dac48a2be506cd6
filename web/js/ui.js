// The shell: boot alone. It loads the save, reads the language's catalog while it waits for the
// fonts, paints the pictures, wires the router, the input and the race session once there
// are words, puts the settings in effect, and runs the frame loop; it starts the game
// when there is a document (and nothing when there is none, so Node can import it). Each kind
// of race is a mode of its own (play/), run by the session (play/session.js); the screens are
// screens/, opened by the router; the save record is save.js, the record in play store.js.
//
// Names that moved out of this module to modules of their own are named here too.

import { Sound } from './audio.js';
import { Art } from './art.js';
import { CARS, LEVELS } from './catalog.js';
import { THEMES, getTheme, shared } from './levels.js';
import { Race } from './engine.js';
import { SEG_LEN } from './road.js';
import { RaceView, motion } from './render.js';
import { keys } from './input/keyboard.js';
import { drawHUD as paintHUD, setNitroHint } from './hud.js';
import { registerWorker } from './webapp.js';
import { settingsOf, reducedMotion, volumeGain } from './settings.js';
import { levelOfTrack, recipeKey } from './generate.js';
import { getSave, readStored, loadSave, onReplace, savedOnWeb } from './store.js';
import { Host } from './host.js';
import { $ } from './dom.js';
import { initScreens, show, pollMenus, loadLater } from './router.js';
import { SCREENS, LATER } from './screens/index.js';
import { showKeys, nitroHint } from './screens/howto.js';
import { syncToggles } from './screens/options.js';
import { updateCounters } from './screens/counters.js';
import { session, initSession, play, restart, pause, resume, frame as sessionFrame, W, H } from './play/session.js';
import { attractMode } from './play/attract.js';
import { singleRace } from './play/race.js';
import { trialMode } from './play/trial.js';
import { sharedRace } from './play/shared.js';
import { startSends } from './board-sync.js';
import { LANGUAGES, pickLanguage, language, loadLanguage, onLanguage, catalogPath } from './i18n.js';
import { fillPage } from './page-text.js';

export { fmtTime } from './hud.js';
export * from './save.js';
export { loadSave, writeSave } from './store.js';
export { input } from './input/seats.js';
export { show } from './router.js';
export { updateCounters } from './screens/counters.js';
export { syncToggles } from './screens/options.js';

/** @typedef {import('./save.js').SaveData} SaveData */
/** @typedef {import('./save.js').Progress} Progress */
/** @typedef {import('./save.js').RaceResult} RaceResult */
/** @typedef {import('./generate.js').TrackRef} TrackRef */
/** @typedef {import('./play/shared.js').SharedSetup} SharedSetup */
/** @typedef {import('./ghost.js').Ghost} Ghost */
/** The drawing context the painters take; the page's canvas contexts draw the same way. */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/** The stage's size in CSS pixels; the page scales it to the window. */
export { W, H };
const TRACKS = LEVELS.length;

/** @type {(OffscreenCanvas | HTMLCanvasElement)[]} */
const thumbs = [];
/** The pictures of the made tracks last asked for, by recipe key, oldest first. @type {Map<string, OffscreenCanvas | HTMLCanvasElement>} */
const madeThumbs = new Map();
const MADE_THUMBS = 8;

/** @type {Ctx} */
let ctx = null;

/** The page's globals (storage, the offline worker), handed to the screens as `shell.host`. */
const host = /** @type {Record<string, any>} */ (globalThis);

/**
 * Draws the head-up display of race r over the rendered race, as the mode in play draws it.
 * @param {Race} r
 * @param {Ctx} [c]
 * @param {number} [timer] the results wait left, which sizes the FINISH! banner
 */
export function drawHUD(r, c = ctx, timer = session.wait) {
  // The mode's own race shows its car (a season's may not be the one selected) and its trial.
  const m = session.mode?.race === r ? session.mode : null;
  paintHUD(r, c, timer, m ? r.players[0].carIndex : getSave().car, false, m?.trial?.hud());
}

// ---------------------------------------------------------------------------------------
// Starting races: each kind is a mode of its own (play/), put in play by the session.

/** Puts a race of computer cars behind the menus, with the menus' music. */
export function attract() {
  play(attractMode());
}

/**
 * Starts a single race on a track with the selected car and difficulty.
 * @param {TrackRef} i track index, or a made track
 */
export function startRace(i) {
  const sv = getSave();
  play(singleRace(i, sv.car, sv.diff));
}

/**
 * Starts a time trial on a track against its best lap, or a challenge's lap. Returns false,
 * changing nothing, when the challenge's lap does not replay here.
 * @param {TrackRef} i a catalog track's number, or a made track @param {Ghost | null} [challenge]
 */
export function startTrial(i, challenge = null) {
  const m = trialMode(i, getSave().car, challenge);
  if (!m) return false;
  play(m);
  return true;
}

/**
 * Starts a race of several players on one screen at the selected difficulty: each drives the
 * car and the device of the setup. It pays nothing.
 * @param {SharedSetup} setup
 */
export function startCouple(setup) {
  play(sharedRace(setup, getSave().diff));
}

/** Scales the stage to the window, keeping its shape. */
export function fit() {
  const s = Math.min(window.innerWidth / W, window.innerHeight / H);
  $('stage').style.transform = 'translate(-50%, -50%) scale(' + s + ')';
}

/** Full screen on or off: the desktop window's own, else the browser's. */
export function toggleFull() {
  try {
    if (Host.fullscreen.here()) {
      Host.fullscreen.call().catch(() => {});
      return;
    }
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  } catch {
    // Full screen is a nicety; the game goes on in the window.
  }
}

/**
 * The thumbnail of a track, painted on first request: the catalog's are kept, made tracks' the
 * last few.
 * @param {TrackRef} i
 */
export function thumb(i) {
  if (typeof i === 'number' && thumbs[i]) return thumbs[i];
  const key = typeof i === 'number' ? '' : recipeKey(i);
  const kept = madeThumbs.get(key);
  if (kept) return kept;
  const img = Art.mk(400, 225, (c, w, h) => {
    const r = new Race(levelOfTrack(i), 0, { attract: true });
    r.hideItems = true;
    r.pdist = 120 * SEG_LEN;
    r.position = r.pdist % r.L;
    r.speed = 0;
    const offsets = [-0.5, 0.5, 0, -0.5, 0.5];
    r.rivals.forEach((rv, k) => {
      rv.dist = r.playerDist + (6 + 5 * k) * SEG_LEN;
      rv.offset = offsets[k];
    });
    new RaceView(r).draw(c, 0, 0, w, h);
  });
  if (typeof i === 'number') thumbs[i] = img;
  else {
    madeThumbs.set(key, img);
    for (const old of madeThumbs.keys()) if (madeThumbs.size > MADE_THUMBS) madeThumbs.delete(old);
  }
  return img;
}

/** The system's wish for less motion, when the page can ask. */
const calmQuery = typeof matchMedia === 'function' ? matchMedia('(prefers-reduced-motion: reduce)') : null;

/** Puts the player's settings into effect: volumes, motion, the keys the game shows. */
export function applySettings() {
  const sv = getSave();
  const s = settingsOf(sv);
  Sound.setSfxLevel(volumeGain(s.sfx));
  Sound.setMusicLevel(volumeGain(s.music));
  motion.reduced = reducedMotion(s, calmQuery?.matches ?? false);
  document.body.classList.toggle('calm', motion.reduced);
  setNitroHint(nitroHint(s));
  showKeys(sv.settings);
}

// ---- start ------------------------------------------------------------------------------

function scheduleThumbs() {
  let i = 0;
  const next = () => {
    thumb(i++);
    if (i < TRACKS) setTimeout(next, 30);
  };
  setTimeout(next, 300);
}

/**
 * Asks for the faces that draw a text's letters (none for plain Latin, which the page's own
 * faces have), in the two faces the game writes in.
 * @param {string} text
 */
function facesFor(text) {
  if (!/[\u0100-\uffff]/.test(text)) return Promise.resolve();
  return Promise.allSettled([document.fonts.load('40px LilitaOne', text), document.fonts.load('600 20px Fredoka', text)]);
}

/**
 * Reads a language's catalog, its letters' faces asked for at the same time, and hands back
 * how to put it in use, or null when its catalog cannot be read.
 * @param {string} code
 */
async function readLanguage(code) {
  const faces = facesFor(LANGUAGES.find((l) => l.code === code)?.letters ?? '');
  const next = await loadLanguage(code);
  if (!next) return null;
  // The faces of a letter the list above lacks are waited for too: never a fallback font.
  await Promise.all([faces, facesFor(next.sample)]);
  return next;
}

/**
 * Puts a language in use once its catalog and its letters are in, so that the page and the
 * display change in one frame, never through a fallback font. A catalog that cannot be read
 * (offline, a language never used on this machine) leaves the language in use as it is.
 * @param {string} code
 */
export async function useLanguage(code) {
  const ticket = ++languageAsked;
  if (code === language()) return;
  const next = await readLanguage(code);
  // A language asked for since wins, whichever catalog comes in last.
  if (next && ticket === languageAsked) next.use();
}
/** The load of the screens the page loads after its first screen, once started. @type {Promise<void> | null} */
let later = null;

/** Starts loading the screens the first screen never shows, once. @returns {Promise<void>} settled once all are in and wired */
function screensIn() {
  // A load that failed (the network gone before the offline worker held the files) is tried
  // again the next time; meanwhile each screen is loaded again as it is asked for.
  later ??= loadLater().catch((e) => {
    later = null;
    throw e;
  });
  return later;
}

/** How many times a language was asked for. */
let languageAsked = 0;

/**
 * The page's words before its screens are wired: the language to start in, its catalog the
 * only one read; English when that one cannot be read (a language picked while offline); no
 * words at all when neither can (the page's own English text stays).
 * @param {string} code
 */
async function firstLanguage(code) {
  const next = (await readLanguage(code)) ?? (code === 'en' ? null : await readLanguage('en'));
  next?.use();
  // The page is written in English: another language fills it, in one pass.
  if (language() !== 'en') fillPage();
}

/**
 * The offline worker stores a language's catalog as the page reads it through the worker. On
 * the first visit the catalog in use came before the worker was there: once the worker takes
 * the page, that catalog is read again, through it, so that the next start offline has it.
 */
function keepCatalogOffline() {
  navigator.serviceWorker?.addEventListener('controllerchange', () => {
    fetch(catalogPath(language())).catch(() => {});
  }, { once: true });
}

/** @param {Promise<string>} stored the save's text, asked for as the module started */
async function boot(stored) {
  // The marks time each step on the page's performance timeline (./bench host prints them).
  // The save first: it says the language, whose catalog (the only one read) is then on its way
  // while the page sets itself up and its fonts load.
  await loadSave(stored);
  performance.mark('boot-save');
  const sv = getSave();
  const words = firstLanguage(pickLanguage(settingsOf(sv).lang, navigator.languages));
  setPageIcon();
  const cv = /** @type {HTMLCanvasElement} */ ($('game'));
  ctx = /** @type {any} */ (cv.getContext('2d'));
  fit();
  window.addEventListener('resize', fit);
  await Promise.allSettled([document.fonts.load('40px LilitaOne'), document.fonts.load('600 20px Fredoka')]);
  performance.mark('boot-fonts');
  await words;
  performance.mark('boot-words');
  shared();
  performance.mark('boot-shared');
  for (const key of Object.keys(THEMES)) getTheme(key);
  performance.mark('boot-themes');
  // The screens read their words as they are wired.
  wire();
  Sound.setSfx(sv.sfx);
  Sound.setMusic(sv.music);
  applySettings();
  calmQuery?.addEventListener('change', applySettings);
  attract();
  requestAnimationFrame(frame);
  $('loading').classList.add('hidden');
  $('b-start').classList.remove('hidden');
  // The screens the first one never shows load once it is on screen, after its frame is painted.
  requestAnimationFrame(() => setTimeout(() => screensIn().catch(() => {}), 0));
  scheduleThumbs();
  // On the web, the offline worker (once the game is up, so it never competes with loading it)
  // and the stored save's safety.
  registerWorker(host);
  keepCatalogOffline();
  savedOnWeb(getSave(), host);
  // Runs waiting for the online board go once the game is up, and every minute while any wait.
  startSends();
}

/**
 * Gives the page its icon, painted like the desktop window's: the site serves no image
 * files, so without one the browser would ask for /favicon.ico and get nothing.
 */
function setPageIcon() {
  for (const size of [32, 64]) {
    const cv = document.createElement('canvas');
    cv.width = size;
    cv.height = size;
    cv.getContext('2d')?.drawImage(Art.icon(size, CARS[0].color, CARS[0].stripe), 0, 0);
    const link = document.createElement('link');
    link.rel = 'icon';
    link.type = 'image/png';
    link.setAttribute('sizes', `${size}x${size}`);
    link.href = cv.toDataURL('image/png');
    document.head.append(link);
  }
}

/** What the screens see of the session. @type {import('./router.js').Shell} */
const shell = {
  get phase() { return session.phase; },
  get play() { return session.mode; },
  get race() { return session.race; },
  run: play,
  restart,
  startRace,
  startTrial,
  startCouple,
  attract,
  pause,
  resume,
  toggleFull,
  applySettings,
  useLanguage,
  thumb,
  host,
};

/** @param {number} now */
function frame(now) {
  pollMenus(now);
  sessionFrame(ctx, now);
  requestAnimationFrame(frame);
}

/** Wires the router, the screens and the session, once the page has words. */
function wire() {
  initScreens(SCREENS, shell, LATER);
  // A replaced record (a reset, an import) is in effect at once: its sound switches, its
  // settings (volumes, reduced motion, the keys shown) and its counters.
  onReplace((sv) => {
    Sound.setSfx(sv.sfx);
    Sound.setMusic(sv.music);
    applySettings();
    syncToggles();
    updateCounters();
  });
  initSession({ show });
  // The nitro hint and the keys shown are words too.
  onLanguage(() => applySettings());
  // A handle for tests and for poking at the game from the browser console.
  /** @type {any} */ (window).__game = {
    get race() { return session.race; },
    get mode() { return session.mode; },
    get plan() { return session.mode?.kind === 'champ' ? session.mode : null; },
    get trial() { return session.mode?.kind === 'trial' ? /** @type {any} */ (session.mode).trial : null; },
    get split() { return session.mode?.kind === 'shared' ? /** @type {any} */ (session.mode).split : null; },
    startRace,
    startTrial,
    startCouple,
    show,
    // Every screen loaded and wired (the page itself starts it after its first frame).
    screensIn,
    get save() { return getSave(); },
    keys,
  };
}

function start() {
  // The host answers on its own thread while the page's modules finish loading.
  boot(readStored());
}

if (typeof document !== 'undefined') start();
