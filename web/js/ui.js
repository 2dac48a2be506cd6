// The front end shell: boot, the main loop, the keyboard, the save record and the rules
// that change it, the menu screens and the head-up display. This is the only module that
// touches the document or starts anything, and it starts nothing when there is no
// document, so Node can import it and exercise the pure pieces (time format, save text,
// loading and repairs, rewards, garage and reset rules, the head-up drawing).

import { Sound } from './audio.js';
import { Art } from './art.js';
import { CARS, DIFFS, LEVELS, THEMES, getTheme, shared } from './levels.js';
import { Race, U, STEP, MAX_SPEED, GATE_Z, SEG_LEN, PLAYER_Z, motion } from './engine.js';
import { RaceView, viewOf } from './render.js';
import { Clock } from './clock.js';
import { initInput, moreInput, padCapture } from './input.js';
import { drawHUD as paintHUD, fmtTime, setNitroHint } from './hud.js';
import { initWebApp, savedOnWeb } from './webapp.js';
import { repairSettings, settingsOf, assisted, reducedMotion, volumeGain, repairVolume } from './settings.js';
import {
  initSettingsScreens, syncOptions, buildBinds, leftControls, showKeys, nitroHint, announce, announceLap,
} from './controls.js';
import * as Trial from './trial.js';

export { fmtTime };

/** @typedef {import('./engine.js').InputState} InputState */
/** The drawing context the painters take; the page's canvas contexts draw the same way. */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/**
 * @typedef {object} Progress
 * @property {number[]} stars most stars earned per track (0 to 3)
 * @property {number[]} best best time in seconds per track; 0 means none
 * @property {number} unlocked how many tracks are playable (1 to 6)
 */

/**
 * @typedef {object} SaveData
 * @property {number} coins
 * @property {number} diff selected difficulty index
 * @property {Record<string, Progress>} prog progress per difficulty key
 * @property {number} car selected car index
 * @property {boolean[]} owned which cars are owned, by CARS index
 * @property {boolean} sfx
 * @property {boolean} music
 * @property {import('./settings.js').Settings} [settings] the player's settings, once changed
 * @property {Record<string, import('./trial.js').Ghost>} [ghosts] the best lap of each track (time trial)
 */

/**
 * @typedef {object} RaceResult
 * @property {number} rank finishing place 1 to 6
 * @property {number} stars stars earned by this race
 * @property {number} bonus placement bonus paid
 * @property {boolean} newTrack this race unlocked the next track
 * @property {number} coins coins collected up to the finish line (what was paid)
 */

export const W = 1280;
export const H = 720;
export const SAVE_KEY = 'kelvo-dashmere-save';
const TRACKS = 6;
const CAR_COUNT = 4;
/** Placement bonus before the difficulty factor, by finishing place 1 to 6. */
export const BASE_BONUS = [150, 90, 60, 25, 15, 10];

// ---------------------------------------------------------------------------------------
// The save record

/** @returns {Progress} */
export function newProg() {
  return { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 };
}

/** @type {Readonly<SaveData>} */
export const DEFAULT = Object.freeze({
  coins: 0,
  diff: 1,
  prog: { easy: newProg(), medium: newProg(), hard: newProg() },
  car: 0,
  owned: [true, false, false, false],
  sfx: true,
  music: true,
});

const KNOWN = ['coins', 'diff', 'prog', 'car', 'owned', 'sfx', 'music'];

/** A deep copy of the default record: no two records share a list. @returns {SaveData} */
export function freshSave() {
  return JSON.parse(JSON.stringify(DEFAULT));
}

/** @param {unknown} v @returns {v is Record<string, any>} */
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/**
 * The compact text form: known keys in their fixed order, then any keys we do not know in
 * the order they were stored. JSON.stringify writes times in their shortest round-trip form.
 * @param {SaveData} sv
 */
export function saveText(sv) {
  /** @type {Record<string, any>} */
  const prog = {};
  for (const [k, p] of Object.entries(sv.prog)) {
    /** @type {Record<string, any>} */
    const rec = { stars: p.stars, best: p.best, unlocked: p.unlocked };
    for (const extra of Object.keys(p)) if (!(extra in rec)) rec[extra] = p[extra];
    prog[k] = rec;
  }
  /** @type {Record<string, any>} */
  const out = { coins: sv.coins, diff: sv.diff, prog, car: sv.car, owned: sv.owned, sfx: sv.sfx, music: sv.music };
  for (const k of Object.keys(sv)) if (!KNOWN.includes(k)) out[k] = sv[k];
  return JSON.stringify(out);
}

/**
 * Merges a parsed stored record over a fresh default (shallow: a stored value replaces the
 * default's whole value), migrates the old single-progress form into Medium progress and
 * completes the progress map. Values are taken as stored; `repairSave` fixes them after.
 * @param {Record<string, any>} stored
 * @returns {Record<string, any>}
 */
export function mergeSave(stored) {
  /** @type {Record<string, any>} */
  const rec = freshSave();
  for (const k of Object.keys(stored)) rec[k] = stored[k];
  // A progress map we cannot add to would lose everything else in the record; start it empty.
  if (!isObj(rec.prog)) rec.prog = {};
  if (Array.isArray(stored.stars)) {
    const u = stored.unlocked;
    rec.prog.medium = {
      stars: stored.stars,
      best: stored.best ?? [0, 0, 0, 0, 0, 0],
      unlocked: u === undefined || u === null || u === 0 ? 1 : u,
    };
    delete rec.stars;
    delete rec.best;
    delete rec.unlocked;
  }
  for (const d of DIFFS) if (rec.prog[d.key] == null) rec.prog[d.key] = newProg();
  return rec;
}

/** @param {unknown} v */
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);

/**
 * A whole number in [lo, hi]: numbers are rounded and clamped; anything else gives def.
 * @param {unknown} v @param {number} lo @param {number} hi @param {number} def
 */
function wholeIn(v, lo, hi, def) {
  if (!isNum(v)) return def;
  return Math.min(hi, Math.max(lo, Math.floor(/** @type {number} */ (v) + 0.5)));
}

/**
 * A list of exactly n entries, each fixed by fix; a missing or unusable list gives n defaults.
 * @template T
 * @param {unknown} v @param {number} n @param {(x: unknown, i: number) => T} fix
 * @returns {T[]}
 */
function listOf(v, n, fix) {
  const src = Array.isArray(v) ? v : [];
  const out = [];
  for (let i = 0; i < n; i++) out.push(fix(src[i], i));
  return out;
}

/** A podium takes minutes at most: the rivals finish long before an hour is up. */
const LONGEST_RACE = 3600;

/**
 * The shortest time in which track i can be finished at all: the whole race distance
 * at the speed clamp (the track is at least its listed segment count long).
 * @param {number} i
 */
function fastestRace(i) {
  const lv = LEVELS[i];
  return (GATE_Z + lv.laps * lv.length * SEG_LEN - PLAYER_Z) / (MAX_SPEED * 1.4);
}

/**
 * A stored best time if it could be a real podium time on track i, otherwise 0 (none).
 * @param {unknown} t @param {number} i
 */
function plausibleBest(t, i) {
  if (!isNum(t)) return 0;
  const v = /** @type {number} */ (t);
  return v >= fastestRace(i) && v <= LONGEST_RACE ? v : 0;
}

/** @param {unknown} p @returns {Progress} */
function repairProg(p) {
  if (!isObj(p)) return newProg();
  /** @type {Record<string, any>} */
  const rec = {
    stars: listOf(p.stars, TRACKS, (x) => wholeIn(x, 0, 3, 0)),
    best: listOf(p.best, TRACKS, plausibleBest),
    unlocked: wholeIn(p.unlocked, 1, TRACKS, 1),
  };
  for (const k of Object.keys(p)) if (!(k in rec)) rec[k] = p[k];
  return /** @type {Progress} */ (rec);
}

/**
 * Brings every known field of a merged record into a value the rules can use, keeping
 * every field that already is fine and every unknown key. A record that parses but holds
 * nonsense (a difficulty of 7, a short list, a selected car that was never bought) must
 * neither crash the game nor lock the player out of it.
 * @param {Record<string, any>} rec
 * @returns {SaveData}
 */
export function repairSave(rec) {
  // Coins stay whole and countable exactly, so every purchase and payout adds up.
  rec.coins = isNum(rec.coins) ? Math.min(Number.MAX_SAFE_INTEGER, Math.max(0, Math.floor(rec.coins))) : 0;
  rec.diff = wholeIn(rec.diff, 0, DIFFS.length - 1, 1);
  for (const k of Object.keys(rec.prog)) rec.prog[k] = repairProg(rec.prog[k]);
  rec.owned = listOf(rec.owned, CAR_COUNT, (x) => x === true);
  rec.owned[0] = true; // the first car is free and can never be lost
  let car = wholeIn(rec.car, 0, CAR_COUNT - 1, 0);
  if (!rec.owned[car]) {
    // The nearest owned car, looking down first; car 0 is always owned.
    for (let d = 1; d < CAR_COUNT; d++) {
      if (car - d >= 0 && rec.owned[car - d]) { car -= d; break; }
      if (car + d < CAR_COUNT && rec.owned[car + d]) { car += d; break; }
    }
  }
  rec.car = car;
  if (typeof rec.sfx !== 'boolean') rec.sfx = true;
  if (typeof rec.music !== 'boolean') rec.music = true;
  if ((rec.settings = repairSettings(rec.settings)) === undefined) delete rec.settings;
  rec.ghosts = Trial.repairGhosts(rec.ghosts);
  return /** @type {SaveData} */ (rec);
}

/**
 * The stored text as a record: empty or unreadable text gives the fresh default record.
 * @param {unknown} text
 * @returns {SaveData}
 */
export function parseSave(text) {
  if (typeof text !== 'string' || text === '') return freshSave();
  let stored;
  try {
    stored = JSON.parse(text);
  } catch {
    return freshSave();
  }
  if (!isObj(stored)) return freshSave();
  return repairSave(mergeSave(stored));
}

/** @param {SaveData} sv */
export function starTotal(sv) {
  let n = 0;
  for (const d of DIFFS) for (const s of sv.prog[d.key].stars) n += s;
  return n;
}

/** @param {SaveData} sv @returns {Progress} */
export function progOf(sv) {
  return sv.prog[DIFFS[sv.diff].key];
}

/** @param {number} rank */
export const starsFor = (rank) => (rank === 1 ? 3 : rank === 2 ? 2 : rank === 3 ? 1 : 0);

/**
 * Pays a finished race into the record under its selected difficulty: coins and the
 * placement bonus at every place, stars, best time and the next track on a podium.
 * @param {SaveData} sv
 * @param {number} track track index
 * @param {number} rank finishing place 1 to 6
 * @param {number} time finishing time in seconds
 * @param {number} coins coins collected in the race
 * @returns {RaceResult}
 */
export function applyRace(sv, track, rank, time, coins) {
  const d = DIFFS[sv.diff];
  const p = sv.prog[d.key];
  const stars = starsFor(rank);
  const bonus = Math.floor(BASE_BONUS[rank - 1] * d.bonus + 0.5);
  const before = p.unlocked;
  sv.coins = Math.min(Number.MAX_SAFE_INTEGER, sv.coins + coins + bonus);
  p.stars[track] = Math.max(p.stars[track], stars);
  if (stars > 0 && (p.best[track] === 0 || p.best[track] > time)) p.best[track] = time;
  if (stars > 0) p.unlocked = Math.max(p.unlocked, Math.min(TRACKS, track + 2));
  return { rank, stars, bonus, newTrack: p.unlocked > before, coins };
}

/**
 * The garage's action button for car g: select an owned car, buy one the player can
 * afford, otherwise nothing.
 * @param {SaveData} sv @param {number} g
 * @returns {'select' | 'buy' | null}
 */
export function garageAction(sv, g) {
  if (sv.owned[g]) {
    sv.car = g;
    return 'select';
  }
  const price = CARS[g].price;
  if (sv.coins >= price) {
    sv.coins -= price;
    sv.owned[g] = true;
    sv.car = g;
    return 'buy';
  }
  return null;
}

/**
 * One click of the progress reset: the first arms it, the second replaces the record by a
 * fresh one that keeps the two sound switches.
 * @param {boolean} armed @param {SaveData} sv
 * @returns {{armed: boolean, save: SaveData, label: string, reset: boolean}}
 */
export function resetClick(armed, sv) {
  if (!armed) return { armed: true, save: sv, label: 'Sure?', reset: false };
  const fresh = freshSave();
  fresh.sfx = sv.sfx;
  fresh.music = sv.music;
  // Volumes, bindings and the rest are the player's way of playing, not progress.
  if (sv.settings) fresh.settings = sv.settings;
  return { armed: false, save: fresh, label: 'Done!', reset: true };
}

/**
 * The garage's action button look for car g.
 * @param {SaveData} sv @param {number} g
 * A car the player cannot afford yet looks unavailable, unlike the selected one, and says
 * how many coins are missing.
 * @returns {{text: string, color: 'gray' | 'green' | 'orange' | 'off', need?: string}}
 */
export function garageButton(sv, g) {
  if (sv.owned[g]) return sv.car === g ? { text: 'Selected', color: 'gray' } : { text: 'Select', color: 'green' };
  const price = CARS[g].price;
  if (sv.coins >= price) return { text: 'Buy ' + price, color: 'orange' };
  const short = price - sv.coins;
  return { text: 'Buy ' + price, color: 'off', need: `Need ${short} more coin${short === 1 ? '' : 's'}` };
}

/**
 * Stat bar fills in percent of the bar for a car.
 * @param {import('./levels.js').CarSpec} c
 */
export function statFills(c) {
  return {
    speed: ((c.top - 0.75) / 0.25) * 100,
    accel: ((c.accel - 0.7) / 0.55) * 100,
    hand: ((c.handling - 0.75) / 0.5) * 100,
  };
}

// ---------------------------------------------------------------------------------------
// Shell state

/** @type {SaveData} */
let save = freshSave();
/** @type {Race | null} */
let race = null;
/** @type {Trial.TrialRun | null} the time trial, when the race is one */
let trial = null;
/** @type {'menu' | 'race' | 'paused' | 'results'} */
let mode = 'menu';
let current = 'splash';
let prevScreen = 'menu';
let levelIndex = 0;
let resultsTimer = 0;
/** Display frames to race steps, and how far past the last step a frame draws. */
const clock = Clock.create(typeof performance !== 'undefined' ? performance.now() : 0);
/** @type {Record<string, boolean>} */
const keys = {};
/** @type {(OffscreenCanvas | HTMLCanvasElement)[]} */
const thumbs = [];
let gIndex = 0;
/** @type {Element | null} */
let lastHover = null;
let confirmReset = false;

/** The player's settings, or the defaults until they change one. */
const prefs = () => settingsOf(save);

/** Whether a key bound to the action is held. @param {import('./settings.js').Action} a */
const held = (a) => prefs().keys[a].some((c) => c !== null && keys[c] === true);

/**
 * The driving input, read from the live key map (and the pads and touch controls) whenever
 * the race asks, through the player's key bindings and with the accelerate assist applied.
 * @type {InputState}
 */
export const input = {
  get up() { return assisted(held('up') || moreInput.up, input.down, prefs().autoAccel); },
  get down() { return held('down') || moreInput.down; },
  get left() { return held('left') || moreInput.left; },
  get right() { return held('right') || moreInput.right; },
  get nitro() { return held('nitro') || moreInput.nitro; },
};

/** The host functions, when the desktop host has given them to the page. */
const host = /** @type {Record<string, any>} */ (globalThis);

/** @returns {Progress} */
const P = () => progOf(save);

// ---------------------------------------------------------------------------------------
// Loading and writing the save

/** The stored save text: the host's, else the browser's storage; empty when none can be read. */
async function readStored() {
  try {
    if (typeof host.goLoad === 'function') return await host.goLoad();
    return host.localStorage?.getItem(SAVE_KEY) ?? '';
  } catch {
    return '';
  }
}

/** @param {Promise<string>} [stored] the stored text, when reading it has begun already */
export async function loadSave(stored = readStored()) {
  save = parseSave(await stored);
}

// A save the host could not write is not passed over in silence: a short note tells the player
// on the menu or results screen (at once when one is up, else when one opens next), at most
// once per visit of a screen, and fades by itself.
const NOTE_SCREENS = ['menu', 'results'];
const NOTE_MS = 4000;
let saveFailed = false;
let screenVisit = 0;
let notedVisit = -1;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let noteTimer;

/** @param {boolean} on */
function showNote(on) {
  clearTimeout(noteTimer);
  document.getElementById('save-note')?.classList.toggle('show', on);
  if (on) noteTimer = setTimeout(() => showNote(false), NOTE_MS);
}

function noteSaveFailure() {
  if (!saveFailed || !NOTE_SCREENS.includes(current) || notedVisit === screenVisit) return;
  saveFailed = false;
  notedVisit = screenVisit;
  showNote(true);
}

export function writeSave() {
  const text = saveText(save);
  try {
    if (typeof host.goSave === 'function') {
      const answer = host.goSave(text);
      if (answer && typeof answer.catch === 'function') {
        answer.catch(() => {
          saveFailed = true;
          noteSaveFailure();
        });
      }
    } else {
      host.localStorage?.setItem(SAVE_KEY, text);
      savedOnWeb(save, host);
    }
  } catch {
    // A failed write loses nothing: the record in memory is whole and the next write sends it all.
  }
}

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
  paintHUD(r, c, timer, save.car, false, trial?.race === r ? trial.hud() : undefined);
}

// ---------------------------------------------------------------------------------------
// Everything below runs only in a page.

/** @param {string} id @returns {HTMLElement} */
const $ = (id) => document.getElementById(id);

/** @param {number} now */
function frame(now) {
  const dt = Clock.tick(clock, now);
  if (race) {
    if (mode !== 'paused') {
      for (let n = Clock.steps(clock, dt); n > 0; n--) {
        if (trial) trial.step(input);
        else race.update(STEP, input);
      }
    }
    viewOf(race).draw(ctx, 0, 0, W, H, Clock.alpha(clock));
    if (mode === 'race' || mode === 'paused' || mode === 'results') drawHUD(race);
    if (mode === 'race' && race.state === 'finished') {
      resultsTimer -= dt;
      if (resultsTimer <= 0) showResults();
    }
  }
  requestAnimationFrame(frame);
}

export function attract() {
  mode = 'menu';
  trial = null;
  race = new Race(Math.floor(Math.random() * TRACKS), Math.floor(Math.random() * CAR_COUNT), { attract: true });
  race.speed = 0.5 * MAX_SPEED;
  Sound.stopEngine();
  Sound.setNitro(false);
  Sound.setMusicMode('menu');
}

function showHudOnly() {
  for (const s of document.querySelectorAll('.screen')) s.classList.remove('show');
  $('s-hud').classList.add('show');
  leaving('hud');
  current = 'hud';
  $('b-pause').tabIndex = 0;
}

/**
 * What a screen undoes as the player leaves it: the armed reset disarms, a key the controls
 * wait for stops waiting.
 * @param {string} next
 */
function leaving(next) {
  if (current === 'options' && next !== 'options') disarmReset();
  if (current === 'controls' && next !== 'controls') leftControls();
}

/** @param {number} i track index */
export function startRace(i) {
  levelIndex = i;
  trial = null;
  race = new Race(i, save.car, { diff: save.diff });
  race.onFinish = onFinish;
  race.onLap = announceLap;
  driving();
}

/**
 * Starts a time trial on track i against the track's best lap, or a challenge's lap. Returns
 * false, changing nothing, when the challenge's lap does not replay here.
 * @param {number} i @param {Trial.Ghost | null} [challenge]
 */
export function startTrial(i, challenge = null) {
  const own = Trial.ghostOf(save, i);
  const run = new Trial.TrialRun(i, save.car, {
    ghost: challenge ?? own, challenge: !!challenge, ownBest: own?.steps ?? 0, onBest: keepBestLap,
  });
  if (challenge && !run.ghost) return false;
  // A kept lap that no longer replays to its time is dropped, so the next good lap replaces it.
  if (own && !challenge && !run.ghost) {
    Trial.dropGhost(save, i);
    run.forgetBest();
    writeSave();
  }
  levelIndex = i;
  trial = run;
  race = run.race;
  // Nothing is paid for a trial: its finish only starts the wait before its results.
  race.onFinish = () => { resultsTimer = 1.6; };
  race.onLap = announceLap;
  driving();
  return true;
}

/** A new best lap on a track becomes its ghost in the save. @param {Trial.Ghost} g */
function keepBestLap(g) {
  if (Trial.storeGhost(save, g) === 'stored') writeSave();
}

function driving() {
  mode = 'race';
  Sound.setMusicMode('race');
  showHudOnly();
}

export function pause() {
  mode = 'paused';
  Sound.stopEngine();
  Sound.setNitro(false);
  show('pause');
}

export function resume() {
  mode = 'race';
  showHudOnly();
}

export function fit() {
  const s = Math.min(window.innerWidth / W, window.innerHeight / H);
  $('stage').style.transform = 'translate(-50%, -50%) scale(' + s + ')';
}

export function toggleFull() {
  try {
    if (typeof host.goFullscreen === 'function') {
      const answer = host.goFullscreen();
      if (answer && typeof answer.catch === 'function') answer.catch(() => {});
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
  const result = applyRace(save, levelIndex, r.finishRank, r.finishTime, r.coins);
  writeSave();
  r.result = result;
}

// ---- screens ------------------------------------------------------------------------

/** @param {string} name */
export function show(name) {
  if (name === 'back') name = prevScreen;
  // The controls open from the options and return to them, which keeps their own way back.
  if ((name === 'options' && current !== 'controls') || name === 'howto') prevScreen = current;
  for (const s of document.querySelectorAll('.screen')) s.classList.remove('show');
  if (mode === 'race' || mode === 'paused' || mode === 'results') $('s-hud').classList.add('show');
  $('s-' + name).classList.add('show');
  leaving(name);
  current = name;
  // Behind another screen the head-up pause button is out of the Tab order.
  $('b-pause').tabIndex = -1;
  screenVisit++;
  showNote(false);
  noteSaveFailure();
  if (name === 'levels') buildLevels();
  else if (name === 'trial') Trial.buildTrialScreen();
  else if (name === 'garage') {
    gIndex = save.car;
    drawGarage();
  } else if (name === 'options') syncToggles();
  else if (name === 'controls') buildBinds();
  else if (name === 'howto') showKeys(save.settings);
  updateCounters();
}

export function updateCounters() {
  for (const el of document.querySelectorAll('.coins-val')) el.textContent = String(save.coins);
  for (const el of document.querySelectorAll('.stars-val')) el.textContent = String(starTotal(save));
}

export function syncDiff() {
  for (const b of document.querySelectorAll('.diff button[data-diff]')) {
    const on = Number(/** @type {HTMLElement} */ (b).dataset.diff) === save.diff;
    b.classList.toggle('on', on);
    b.setAttribute('aria-pressed', String(on));
  }
}

/** The thumbnail of track i, painted on first request. @param {number} i */
export function thumb(i) {
  if (thumbs[i]) return thumbs[i];
  const img = Art.mk(400, 225, (c, w, h) => {
    const r = new Race(i, 0, { attract: true });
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
  thumbs[i] = img;
  return img;
}

export function buildLevels() {
  syncDiff();
  const grid = $('level-grid');
  grid.replaceChildren();
  const p = P();
  for (let i = 0; i < TRACKS; i++) {
    const locked = i >= p.unlocked;
    const card = document.createElement('div');
    card.className = locked ? 'lvl locked' : 'lvl';
    card.style.animationDelay = (0.05 * i).toFixed(2) + 's';
    const cv = document.createElement('canvas');
    cv.width = 400;
    cv.height = 225;
    cv.getContext('2d').drawImage(thumb(i), 0, 0);
    const num = document.createElement('div');
    num.className = 'num';
    num.textContent = String(i + 1);
    const ln = document.createElement('div');
    ln.className = 'ln';
    const name = document.createElement('span');
    name.textContent = LEVELS[i].name;
    const stars = document.createElement('div');
    stars.className = 'stars3';
    for (let k = 0; k < 3; k++) {
      const st = document.createElement('i');
      if (k < p.stars[i]) st.className = 'on';
      stars.append(st);
    }
    // Read out as "Palm Beach, track 2, locked, Best time: --:--": the badge's bare number is not.
    num.setAttribute('aria-hidden', 'true');
    const said = document.createElement('span');
    said.className = 'sr-only';
    said.textContent = `, track ${i + 1}, ${locked ? 'locked' : p.stars[i] + ' of 3 stars'}, `;
    ln.append(name, said, stars);
    const best = document.createElement('div');
    best.className = 'best';
    best.textContent = 'Best time: ' + fmtTime(p.best[i]);
    card.append(cv, num, ln, best);
    if (locked) {
      const lock = document.createElement('div');
      lock.className = 'lock';
      card.append(lock);
      card.addEventListener('click', () => lockedCard(i));
    } else {
      card.addEventListener('click', () => {
        Sound.click();
        startRace(i);
      });
    }
    grid.append(card);
  }
}

/** @type {ReturnType<typeof setTimeout> | undefined} */
let lockTimer;

/** A locked card says why it cannot start a race. @param {number} i */
function lockedCard(i) {
  Sound.nope();
  const el = $('lvl-note');
  el.textContent = `Finish in the top 3 on ${LEVELS[i - 1].name} to unlock ${LEVELS[i].name}`;
  el.classList.add('show');
  clearTimeout(lockTimer);
  lockTimer = setTimeout(() => el.classList.remove('show'), 3000);
}

export function drawGarage() {
  const cv = /** @type {HTMLCanvasElement} */ ($('g-canvas'));
  const c = /** @type {Ctx} */ (/** @type {any} */ (cv.getContext('2d')));
  const car = CARS[gIndex];
  c.clearRect(0, 0, 560, 300);
  const glow = c.createRadialGradient(280, 250, 20, 280, 250, 260);
  glow.addColorStop(0, '#ffffff');
  glow.addColorStop(1, 'rgba(255,255,255,0)');
  c.fillStyle = glow;
  c.fillRect(0, 0, 560, 300);
  Art.ell(c, 280, 262, 230, 36);
  c.fillStyle = '#7a8aa8';
  c.fill();
  Art.ell(c, 280, 250, 230, 36);
  c.fillStyle = '#c8d4e8';
  c.fill();
  c.strokeStyle = '#fff';
  c.lineWidth = 4;
  c.stroke();
  const h = (236 * 380) / 360;
  c.drawImage(shared().playerCars[gIndex], 90, 265 - h, 380, h);
  if (!save.owned[gIndex]) {
    c.fillStyle = 'rgba(255,255,255,0.45)';
    c.fillRect(0, 0, 560, 300);
  }
  $('g-name').textContent = car.name;
  const fill = statFills(car);
  $('st-speed').style.width = fill.speed + '%';
  $('st-accel').style.width = fill.accel + '%';
  $('st-hand').style.width = fill.hand + '%';
  for (const [id, v] of /** @type {[string, number][]} */ ([['st-speed', fill.speed], ['st-accel', fill.accel], ['st-hand', fill.hand]])) {
    $(id).parentElement.setAttribute('aria-valuenow', String(Math.round(v)));
  }
  const look = garageButton(save, gIndex);
  const btn = $('g-action');
  btn.className = 'btn ' + look.color;
  btn.textContent = look.text;
  if (look.need) {
    const need = document.createElement('small');
    need.textContent = look.need;
    btn.append(need);
  }
  btn.setAttribute('aria-disabled', String(look.color === 'off' || look.text === 'Selected'));
}

export function syncToggles() {
  syncOptions(save, motion.reduced);
}

/** The system's wish for less motion, when the page can ask. */
const calmQuery = typeof matchMedia === 'function' ? matchMedia('(prefers-reduced-motion: reduce)') : null;

/** Puts the player's settings into effect: volumes, motion, the keys the game shows. */
export function applySettings() {
  const s = prefs();
  Sound.setSfxLevel(volumeGain(s.sfx));
  Sound.setMusicLevel(volumeGain(s.music));
  motion.reduced = reducedMotion(s, calmQuery?.matches ?? false);
  document.body.classList.toggle('calm', motion.reduced);
  setNitroHint(nitroHint(s));
  showKeys(save.settings);
}

/** The settings changed: in effect at once, and written. */
function settingsChanged() {
  applySettings();
  writeSave();
}

/** A volume slider moved: the new level is heard at once, in a click. @param {'sfx' | 'music'} which @param {number} level */
function setVolume(which, level) {
  const s = settingsOf(save, true);
  if (s[which] === level) return;
  s[which] = level;
  applySettings();
  syncToggles();
  Sound.click();
}

/** @param {'reducedMotion' | 'autoAccel'} which */
function flipSetting(which) {
  const s = settingsOf(save, true);
  if (which === 'reducedMotion') s.reducedMotion = !motion.reduced;
  else s.autoAccel = !s.autoAccel;
  settingsChanged();
  syncToggles();
  Sound.click();
}

/** The armed reset waits no longer than this, and never across visits of the options. */
const RESET_ARMED_MS = 5000;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let resetTimer;

function disarmReset() {
  clearTimeout(resetTimer);
  confirmReset = false;
  $('b-reset').textContent = 'Reset';
}

export function showResults() {
  mode = 'results';
  if (trial) {
    show('tresults');
    return Trial.showTrialResults(trial);
  }
  show('results');
  const res = /** @type {RaceResult} */ (race.result);
  const rank = res.rank;
  $('r-title').textContent = rank <= 3 ? U.ord(rank) + ' Place!' : 'Race Over';
  $('r-pos').textContent = U.ord(rank) + ' of 6';
  const d = DIFFS[save.diff];
  $('r-diff').textContent = d.name;
  $('r-diff').style.color = DIFF_TEXT[save.diff];
  $('r-time').textContent = fmtTime(race.finishTime);
  // The count paid at the finish line, not what the car picks up while it drives on.
  $('r-coins').textContent = '+' + res.coins;
  $('r-bonus').textContent = '+' + res.bonus;
  const big = document.querySelectorAll('.bigstar');
  for (const s of big) s.classList.remove('on');
  for (let i = 0; i < res.stars; i++) {
    setTimeout(() => {
      big[i].classList.add('on');
      Sound.star(i);
    }, 400 + 350 * i);
  }
  let line = '';
  if (res.newTrack) line = 'New track unlocked: ' + LEVELS[levelIndex + 1].name + '!';
  else if (res.stars === 0) line = 'Finish in the top 3 to earn stars!';
  else if (levelIndex === TRACKS - 1) line = 'Champion of Kelvo Dashmere!';
  $('r-unlock').textContent = line;
  $('b-r-next').classList.toggle('hidden', !nextPlayable());
  // Enter goes on to the track a podium just unlocked, else races this one again.
  $('s-results').dataset.first = res.newTrack && nextPlayable() ? 'b-r-next' : 'b-r-retry';
  announce(`${$('r-title').textContent.replace(/!$/, '')}. ${U.ord(rank)} of 6, time ${fmtTime(race.finishTime)}. ${line}`.trim());
  if (res.stars > 0) Sound.win();
  else Sound.lose();
}

/** The difficulties' colours deepened for text on the light panel (at least 3:1 for its size). */
const DIFF_TEXT = ['#2b7a0f', '#a85a00', '#c02a14'];

const nextPlayable = () => levelIndex + 1 < TRACKS && levelIndex + 1 < P().unlocked;

// ---- input ----------------------------------------------------------------------------

const NO_SCROLL = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space']);

/** @param {KeyboardEvent} e */
function onKeyDown(e) {
  keys[e.code] = true;
  if (NO_SCROLL.has(e.code)) e.preventDefault();
  if ((e.code === 'Escape' || prefs().keys.pause.includes(e.code)) && !e.repeat) {
    if (mode === 'race') pause();
    else if (mode === 'paused' && current === 'pause') resume();
  }
  if ((e.code === 'F11' || (e.code === 'Enter' && e.altKey)) && !e.repeat) {
    e.preventDefault();
    toggleFull();
    return;
  }
  if (e.code === 'Enter' && current === 'splash' && !$('b-start').classList.contains('hidden')) $('b-start').click();
}

/** @param {KeyboardEvent} e */
function onKeyUp(e) {
  keys[e.code] = false;
}

function onBlur() {
  for (const k of Object.keys(keys)) keys[k] = false;
  if (mode === 'race') pause();
}

// ---- buttons --------------------------------------------------------------------------

/** @param {string} id @param {() => void} fn */
function on(id, fn) {
  $(id).addEventListener('click', fn);
}

/** @param {() => void} fn */
const clicked = (fn) => () => {
  Sound.click();
  fn();
};

function toMenu() {
  attract();
  show('menu');
}

/** @param {number} i */
function setDiff(i) {
  if (save.diff === i) return;
  save.diff = i;
  writeSave();
  Sound.click();
  syncDiff();
  buildLevels();
}

/** @param {'sfx' | 'music'} which */
function flip(which) {
  save[which] = !save[which];
  if (which === 'sfx') Sound.setSfx(save.sfx);
  else Sound.setMusic(save.music);
  syncToggles();
  writeSave();
  Sound.click();
}

function wireButtons() {
  on('b-start', () => {
    Sound.init();
    Sound.click();
    show('menu');
  });
  on('b-quit', clicked(() => {
    if (typeof host.goQuit === 'function') host.goQuit();
    else window.close();
  }));
  on('g-prev', clicked(() => {
    gIndex = (gIndex + 3) % CAR_COUNT;
    drawGarage();
  }));
  on('g-next', clicked(() => {
    gIndex = (gIndex + 1) % CAR_COUNT;
    drawGarage();
  }));
  on('g-action', () => {
    const done = garageAction(save, gIndex);
    if (!done) return;
    if (done === 'select') Sound.click();
    else Sound.win();
    writeSave();
    drawGarage();
    updateCounters();
  });
  for (const b of document.querySelectorAll('.diff button[data-diff]')) {
    b.addEventListener('click', () => setDiff(Number(/** @type {HTMLElement} */ (b).dataset.diff)));
  }
  on('t-sfx', () => flip('sfx'));
  on('t-music', () => flip('music'));
  on('t-motion', () => flipSetting('reducedMotion'));
  on('t-assist', () => flipSetting('autoAccel'));
  for (const which of /** @type {const} */ (['sfx', 'music'])) {
    const el = /** @type {HTMLInputElement} */ ($('v-' + which));
    el.addEventListener('input', () => setVolume(which, repairVolume(Number(el.value))));
    el.addEventListener('change', () => writeSave());
  }
  on('b-full', clicked(toggleFull));
  on('b-reset', () => {
    const step = resetClick(confirmReset, save);
    confirmReset = step.armed;
    $('b-reset').textContent = step.label;
    clearTimeout(resetTimer);
    if (step.armed) resetTimer = setTimeout(disarmReset, RESET_ARMED_MS);
    if (!step.reset) return;
    save = step.save;
    writeSave();
    updateCounters();
  });
  on('b-pause', clicked(() => {
    if (mode === 'race') pause();
  }));
  on('b-resume', clicked(resume));
  on('b-restart', clicked(() => {
    if (trial) startTrial(levelIndex, trial.challenge ? trial.startGhost : null);
    else startRace(levelIndex);
  }));
  on('b-tomenu', clicked(toMenu));
  on('b-r-menu', clicked(toMenu));
  on('b-r-retry', clicked(() => startRace(levelIndex)));
  on('b-r-next', clicked(() => {
    if (nextPlayable()) startRace(levelIndex + 1);
    else {
      attract();
      show('levels');
    }
  }));

  document.addEventListener('click', (e) => {
    const el = e.target instanceof Element ? e.target.closest('[data-go]') : null;
    if (!el) return;
    Sound.click();
    show(/** @type {HTMLElement} */ (el).dataset.go);
  });
  document.addEventListener('mouseover', (e) => {
    const el = e.target instanceof Element ? e.target.closest('.btn, .lvl:not(.locked), .arrow') : null;
    if (!el || el === lastHover) return;
    lastHover = el;
    Sound.hover();
  });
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
  Sound.setSfx(save.sfx);
  Sound.setMusic(save.music);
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
  if (typeof host.goQuit !== 'function') $('b-quit').classList.add('hidden');
  scheduleThumbs();
  // The progress file on Options; on the web, the offline worker (once the game is up, so it
  // never competes with loading it) and the stored save's safety.
  initWebApp({
    getSave: () => save,
    replaceSave(sv) {
      save = sv;
      writeSave();
      Sound.setSfx(save.sfx);
      Sound.setMusic(save.music);
      // The imported settings (volumes, reduced motion, the keys shown) take effect at once.
      applySettings();
      syncToggles();
      updateCounters();
    },
    saveText,
    repair: (stored) => repairSave(mergeSave(stored)),
    starTotal,
    host,
  });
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

function start() {
  // The host answers on its own thread while the page sets itself up and its fonts load; the
  // answer is still taken only after the fonts, in boot's order.
  const stored = readStored();
  setPageIcon();
  const cv = /** @type {HTMLCanvasElement} */ ($('game'));
  ctx = /** @type {any} */ (cv.getContext('2d'));
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', onBlur);
  wireButtons();
  Trial.initTrialScreens({
    get save() { return save; },
    thumb,
    start: startTrial,
    toTracks() {
      attract();
      show('trial');
    },
    click: () => Sound.click(),
  });
  // Pads, touch and menu focus: input.js, fed the live shell state it needs.
  initInput({
    get mode() { return mode; },
    get current() { return current; },
    get race() { return race; },
    pause,
    resume,
    get padMap() { return prefs().pad; },
  });
  initSettingsScreens({
    prefs: (make) => settingsOf(save, make),
    changed: settingsChanged,
    current: () => current,
    touch: () => document.body.classList.contains('coarse'),
    padCapture,
    click: () => Sound.click(),
    nope: () => Sound.nope(),
  });
  // A handle for tests and for poking at the game from the browser console.
  /** @type {any} */ (window).__game = {
    get race() { return race; },
    get trial() { return trial; },
    startRace,
    startTrial,
    show,
    get save() { return save; },
    keys,
  };
  boot(stored);
}

if (typeof document !== 'undefined') start();
