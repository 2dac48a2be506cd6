// The shell: boot, the frame loop and the race session. It starts the game when there is a
// document (and nothing when there is none, so Node can import it), steps the race from the
// display's frames, and lends the screens (screens/, through the router) and the input module
// what they need of the session. The save record is save.js, the record in play store.js.
//
// Names that moved out of this module to modules of their own are named here too.

import { Sound } from './audio.js';
import { Art } from './art.js';
import { CARS, THEMES, getTheme, shared } from './levels.js';
import { Race, U, STEP, MAX_SPEED, SEG_LEN, motion } from './engine.js';
import { RaceView, viewOf } from './render.js';
import { Clock } from './clock.js';
import { initInput, pollInput, drivingInput, keys, seatPlayers } from './input.js';
import { drawHUD as paintHUD, setNitroHint, BEST_AFTER_FINISH } from './hud.js';
import { registerWorker } from './webapp.js';
import { settingsOf, reducedMotion, volumeGain, coupleKeys, keyName, buttonName } from './settings.js';
import * as Trial from './trial.js';
import { applyRace, applyMadeRace } from './save.js';
import { levelOfTrack, recipeKey } from './generate.js';
import { lapOf, keepLap, forgetLap } from './made.js';
import { coupleResult, PLAYER_LABELS } from './twoplayer.js';
import { SplitScreen } from './split.js';
import { getSave, readStored, loadSave, writeSave, onReplace, savedOnWeb } from './store.js';
import { Host } from './host.js';
import { $, announce } from './dom.js';
import { initScreens, show, back, screenKey, currentScreen } from './router.js';
import { SCREENS } from './screens/index.js';
import { showKeys, nitroHint } from './screens/howto.js';
import { syncToggles } from './screens/options.js';
import { updateCounters } from './screens/counters.js';

export { fmtTime } from './hud.js';
export * from './save.js';
export { loadSave, writeSave } from './store.js';
export { input } from './input.js';
export { show } from './router.js';
export { updateCounters } from './screens/counters.js';
export { syncDiff, buildLevels } from './screens/levels.js';
export { drawGarage } from './screens/garage.js';
export { syncToggles } from './screens/options.js';

/** @typedef {import('./engine.js').InputState} InputState */
/** The drawing context the painters take; the page's canvas contexts draw the same way. */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */
/** @typedef {import('./save.js').SaveData} SaveData */
/** @typedef {import('./save.js').Progress} Progress */
/** @typedef {import('./save.js').RaceResult} RaceResult */
/** @typedef {import('./router.js').RacePlan} RacePlan */
/** @typedef {import('./input.js').Device} Device */

/**
 * A two-player race as it was set up: the same again for a rematch.
 * @typedef {object} CoupleSetup
 * @property {number} track
 * @property {number[]} cars CARS row of each player's car
 * @property {Device[]} devices what each player drives with
 * @property {number} diff difficulty index
 */
/** @typedef {import('./generate.js').TrackRef} TrackRef */

/** The stage's size in CSS pixels; the page scales it to the window. */
export const W = 1280;
/** The stage's height. */
export const H = 720;
const TRACKS = 6;
const CAR_COUNT = 4;

// ---------------------------------------------------------------------------------------
// The race session

/** @type {Race | null} */
let race = null;
/** @type {Trial.TrialRun | null} the time trial, when the race is one */
let trial = null;
/** @type {RacePlan | null} the series the race belongs to (the championship), when it does */
let plan = null;
/** @type {'menu' | 'race' | 'paused' | 'results'} */
let mode = 'menu';
/** @type {TrackRef} the track of the last race started */
let track = 0;
let resultsTimer = 0;
/** Display frames to race steps, and how far past the last step a frame draws. */
const clock = Clock.create(typeof performance !== 'undefined' ? performance.now() : 0);
/** @type {(OffscreenCanvas | HTMLCanvasElement)[]} */
const thumbs = [];
/** The pictures of the made tracks last asked for, by recipe key, oldest first. @type {Map<string, OffscreenCanvas | HTMLCanvasElement>} */
const madeThumbs = new Map();
const MADE_THUMBS = 8;

/** The page's globals (storage, the offline worker), handed to the screens as `shell.host`. */
const host = /** @type {Record<string, any>} */ (globalThis);

/** The driving flags of each player in the race, read by the session every step. */
const drivers = [drivingInput(0)];
/** @type {SplitScreen | null} the shared screen, when two players race */
let split = null;
/** @type {CoupleSetup | null} the two-player race last set up */
let couple = null;

// ---------------------------------------------------------------------------------------
// Head-up display (drawn by hud.js)

/** @type {Ctx} */
let ctx = null;

/**
 * Draws the head-up display of race r over the rendered race.
 * @param {Race} r
 * @param {Ctx} [c]
 * @param {number} [timer] the results wait left, which sizes the FINISH! banner
 */
export function drawHUD(r, c = ctx, timer = resultsTimer) {
  paintHUD(r, c, timer, plan?.car ?? getSave().car, false, trial?.race === r ? trial.hud() : undefined);
}

// ---------------------------------------------------------------------------------------
// Everything below runs only in a page.

/** @param {number} now */
function frame(now) {
  pollInput(now);
  const dt = Clock.tick(clock, now);
  if (race) {
    if (mode !== 'paused') {
      for (let n = Clock.steps(clock, dt); n > 0; n--) {
        if (trial) trial.step(drivers[0]);
        else race.update(STEP, split ? drivers : drivers[0]);
      }
    }
    const hud = mode === 'race' || mode === 'paused' || mode === 'results';
    if (split) split.draw(ctx, Clock.alpha(clock), hud, dt);
    else {
      viewOf(race).draw(ctx, 0, 0, W, H, Clock.alpha(clock));
      if (hud) drawHUD(race);
    }
    if (mode === 'race' && race.state === 'finished') {
      resultsTimer -= dt;
      // A best lap on a trial's last lap is said after FINISH!, before the results.
      if (resultsTimer <= (trial?.bestAtFinish ? -BEST_AFTER_FINISH + 0.4 : 0)) showResults();
    }
  }
  requestAnimationFrame(frame);
}

/**
 * Back to one player driving with every device: the drivers, the engine voices and the
 * picture of one player's race.
 */
function onePlayer() {
  split = null;
  seatPlayers([]);
  drivers.length = 0;
  drivers.push(drivingInput(0));
  Sound.setPlayers(1);
}

/** Silences every car's engine and nitro hiss: the race stands still behind a menu. */
function quietCars() {
  Sound.stopEngine();
  Sound.setNitro(false);
  if (split) Sound.setNitro(false, 1);
}

/** Puts a race of computer cars behind the menus, with the menus' music. */
export function attract() {
  quietCars();
  onePlayer();
  mode = 'menu';
  trial = null;
  plan = null;
  race = new Race(Math.floor(Math.random() * TRACKS), Math.floor(Math.random() * CAR_COUNT), { attract: true });
  race.speed = 0.5 * MAX_SPEED;
  Sound.setMusicMode('menu');
}

/**
 * Starts a race on a track with the selected car and difficulty, or with a series' car and
 * options (a championship race), paid the same way.
 * @param {TrackRef} i track index, or a made track @param {RacePlan | null} [series]
 */
export function startRace(i, series = null) {
  const sv = getSave();
  if (split) quietCars();
  onePlayer();
  track = i;
  trial = null;
  plan = series;
  race = new Race(levelOfTrack(i), series ? series.car : sv.car, series ? series.options : { diff: sv.diff });
  race.banner = series?.banner ?? '';
  race.onFinish = onFinish;
  race.onLap = announceLap;
  driving();
}

/**
 * Starts a time trial on a track against its best lap, or a challenge's lap. Returns false,
 * changing nothing, when the challenge's lap does not replay here.
 * @param {TrackRef} i a catalog track's number, or a made track @param {Trial.Ghost | null} [challenge]
 */
export function startTrial(i, challenge = null) {
  const sv = getSave();
  const own = lapOf(sv, i);
  const run = new Trial.TrialRun(i, sv.car, {
    ghost: challenge ?? own, challenge: !!challenge, ownBest: own?.steps ?? 0, onBest: keepBestLap,
  });
  if (challenge && !run.ghost) return false;
  if (split) quietCars();
  onePlayer();
  // A kept lap that no longer replays to its time is dropped, so the next good lap replaces it.
  if (own && !challenge && !run.ghost) {
    forgetLap(sv, i);
    run.forgetBest();
    writeSave();
  }
  track = i;
  trial = run;
  plan = null;
  race = run.race;
  // Nothing is paid for a trial: its finish only starts the wait before its results.
  race.onFinish = () => { resultsTimer = 1.6; };
  race.onLap = announceLap;
  driving();
  return true;
}

/**
 * Starts a race of two players on one screen: each drives the car and the device of the setup,
 * one half of the screen each, against four rivals. It pays nothing.
 * @param {CoupleSetup} setup
 */
export function startCouple(setup) {
  if (split) quietCars();
  couple = { ...setup, cars: setup.cars.slice(), devices: setup.devices.slice() };
  track = setup.track;
  trial = null;
  plan = null;
  seatPlayers(couple.devices);
  drivers.length = 0;
  for (let k = 0; k < couple.devices.length; k++) drivers.push(drivingInput(k));
  race = new Race(setup.track, 0, { diff: setup.diff, players: couple.cars.map((car) => ({ car })) });
  split = new SplitScreen(race);
  const s = settingsOf(getSave());
  couple.devices.forEach((d, k) => {
    // A half's shift key is the one named, where it has one: the hand rests there.
    const nitros = d.kind === 'keys' ? coupleKeys(s, d.half).nitro.filter((c) => c !== null) : [];
    const nitro = nitros.find((c) => c.startsWith('Shift')) ?? nitros[0];
    const button = s.pad.nitro.find((b) => b !== null);
    const cap = d.kind === 'pad' ? (button === undefined ? null : buttonName(button)) : nitro ? keyName(nitro) : null;
    split.huds[k].hint = cap ? 'NITRO · ' + cap : 'NITRO';
  });
  Sound.setPlayers(2);
  race.onFinish = onCoupleFinish;
  race.onLap = announceLap;
  driving();
}

/** A new best lap on a track becomes its ghost in the save. @param {Trial.Ghost} g */
function keepBestLap(g) {
  const kept = keepLap(getSave(), g);
  if (kept === 'stored') writeSave();
  else if (kept === 'too-long' && trial) trial.tooLong = true;
}

function driving() {
  mode = 'race';
  Sound.setMusicMode('race');
  show('hud');
}

/** Pauses the race and opens the pause menu. */
export function pause() {
  mode = 'paused';
  quietCars();
  show('pause');
}

/** Back to the race from the pause menu. */
export function resume() {
  mode = 'race';
  show('hud');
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

/** The finish callback of every player race. @param {Race} r */
export function onFinish(r) {
  resultsTimer = 1.6;
  const sv = getSave();
  const result = typeof track === 'number'
    ? applyRace(sv, track, r.finishRank, r.finishTime, r.coins)
    : applyMadeRace(sv, track, r.finishRank, r.finishTime, r.coins);
  // The series keeps its part of the result in the same write as the payout.
  plan?.finished(r);
  writeSave();
  r.result = result;
}

/**
 * The finish callback of a two-player race, called once both players are over the line: the
 * players' places and times for the results, and nothing paid or written to the save.
 * @param {Race} r
 */
export function onCoupleFinish(r) {
  resultsTimer = 1.6;
  r.result = coupleResult(r);
}

/**
 * Announces the place each time a player starts a new lap of a race they drive (the race's
 * lap hook): with two players, which player it is.
 * @param {{lastLap: number, laps: number, rank: number, players?: readonly unknown[]}} r
 * @param {{index: number, lastLap: number, rank: number}} [car] the player's car, when the race has several
 */
export function announceLap(r, car = undefined) {
  const who = car && r.players && r.players.length > 1 ? `${PLAYER_LABELS[car.index]}: ` : '';
  const c = who ? car : r;
  if (c.lastLap < r.laps) announce(`${who}Lap ${c.lastLap + 1} of ${r.laps}, ${U.ord(c.rank)} place`);
}

/** The results of the race just finished: the race's own, the time trial's or the two players'. */
export function showResults() {
  mode = 'results';
  show(trial ? 'tresults' : split ? 'cresults' : 'results');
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

/** @param {Promise<string>} stored the save's text, asked for as the module started */
async function boot(stored) {
  // The marks time each step on the page's performance timeline (./bench host prints them).
  await Promise.allSettled([document.fonts.load('40px LilitaOne'), document.fonts.load('600 20px Fredoka')]);
  performance.mark('boot-fonts');
  await loadSave(stored);
  performance.mark('boot-save');
  const sv = getSave();
  Sound.setSfx(sv.sfx);
  Sound.setMusic(sv.music);
  applySettings();
  calmQuery?.addEventListener('change', applySettings);
  shared();
  performance.mark('boot-shared');
  for (const key of Object.keys(THEMES)) getTheme(key);
  performance.mark('boot-themes');
  attract();
  requestAnimationFrame(frame);
  $('loading').classList.add('hidden');
  $('b-start').classList.remove('hidden');
  scheduleThumbs();
  // On the web, the offline worker (once the game is up, so it never competes with loading it)
  // and the stored save's safety.
  registerWorker(host);
  savedOnWeb(getSave(), host);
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

/** What the screens and the input module see of the session. @type {import('./router.js').Shell} */
const shell = {
  get mode() { return mode; },
  get race() { return race; },
  get trial() { return trial; },
  // The catalog track of the last race started; -1 on a made track.
  get levelIndex() { return typeof track === 'number' ? track : -1; },
  get plan() { return plan; },
  get couple() { return couple; },
  get track() { return track; },
  startRace,
  startTrial,
  startCouple,
  attract,
  pause,
  resume,
  toggleFull,
  applySettings,
  thumb,
  host,
};

function start() {
  // The host answers on its own thread while the page sets itself up and its fonts load; the
  // answer is still taken only after the fonts, in boot's order.
  const stored = readStored();
  setPageIcon();
  const cv = /** @type {HTMLCanvasElement} */ ($('game'));
  ctx = /** @type {any} */ (cv.getContext('2d'));
  fit();
  window.addEventListener('resize', fit);
  initScreens(SCREENS, shell);
  // A replaced record (a reset, an import) is in effect at once: its sound switches, its
  // settings (volumes, reduced motion, the keys shown) and its counters.
  onReplace((sv) => {
    Sound.setSfx(sv.sfx);
    Sound.setMusic(sv.music);
    applySettings();
    syncToggles();
    updateCounters();
  });
  initInput({
    get mode() { return mode; },
    get current() { return currentScreen(); },
    get race() { return race; },
    pause,
    resume,
    toggleFull,
    screenKey,
    back,
  });
  // A handle for tests and for poking at the game from the browser console.
  /** @type {any} */ (window).__game = {
    get race() { return race; },
    get trial() { return trial; },
    get plan() { return plan; },
    get split() { return split; },
    startRace,
    startTrial,
    startCouple,
    show,
    get save() { return getSave(); },
    keys,
  };
  boot(stored);
}

if (typeof document !== 'undefined') start();
