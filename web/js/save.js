// The save record: a fresh record, reading stored text into a record the rules can use
// (merge over the defaults, migrate the old form, repair every known field, keep unknown keys),
// its compact text, and the progression rules that change it: race payouts, the garage and the
// progress reset. Pure: storage and the document are the shell's (see store.js).

import { CARS, DIFFS, LEVELS } from './catalog.js';
import { MAX_SPEED, GATE_Z, SEG_LEN, PLAYER_Z } from './road.js';
import { repairSettings } from './settings.js';
import { repairGhosts } from './ghost.js';
import { repairMade, repairDays, noteMadeTime } from './made.js';
import { repairReplays } from './replays.js';
import { repairChampSave } from './championship.js';
import { repairBoard } from './board.js';
import { isObj, isNum, wholeIn, listOf } from './util.js';
import { t } from './i18n.js';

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
 * @property {Record<string, import('./ghost.js').Ghost>} [ghosts] the best lap of each track (time trial)
 * @property {import('./championship.js').Season} [champ] the championship under way
 * @property {Record<string, import('./championship.js').Trophy>} [trophies] the best trophy per difficulty key
 * @property {import('./made.js').MadeEntry[]} [made] the made tracks raced most recently, newest first
 * @property {import('./made.js').DayEntry[]} [days] the tracks of the last days, newest first
 * @property {import('./board.js').BoardRecord} [board] the online board: its address, the player there, runs waiting to go
 * @property {import('./replays.js').Replay[]} [replays] the last races' replays and the kept ones, newest first
 */

/**
 * @typedef {object} RaceResult
 * @property {number} rank finishing place 1 to 6
 * @property {number} stars stars earned by this race
 * @property {number} bonus placement bonus paid
 * @property {boolean} newTrack this race unlocked the next track
 * @property {number} coins coins collected up to the finish line (what was paid)
 * @property {boolean} [newBest] a made track only: the race set the track's best time
 */

/** Where the browser keeps the save text when there is no desktop host. */
export const SAVE_KEY = 'kelvo-dashmere-save';
/** Tracks in the catalog, and cars in the garage. */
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
  rec.ghosts = repairGhosts(rec.ghosts);
  if ((rec.made = repairMade(rec.made)) === undefined) delete rec.made;
  if ((rec.days = repairDays(rec.days)) === undefined) delete rec.days;
  if ((rec.replays = repairReplays(rec.replays)) === undefined) delete rec.replays;
  // A championship in progress and the trophies: after the cars, since a season's car must be owned.
  repairChampSave(rec);
  if ((rec.board = repairBoard(rec.board)) === undefined) delete rec.board;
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
 * Pays a finished race into the record under the difficulty it was run at (the selected one
 * unless told): coins and the placement bonus at every place, stars, best time and the next
 * track on a podium.
 * @param {SaveData} sv
 * @param {number} track track index
 * @param {number} rank finishing place 1 to 6
 * @param {number} time finishing time in seconds
 * @param {number} coins coins collected in the race
 * @param {number} [diff] the race's difficulty index
 * @returns {RaceResult}
 */
export function applyRace(sv, track, rank, time, coins, diff = sv.diff) {
  const d = DIFFS[diff];
  const p = sv.prog[d.key];
  const stars = starsFor(rank);
  const bonus = pay(sv, rank, coins, diff);
  const before = p.unlocked;
  p.stars[track] = Math.max(p.stars[track], stars);
  if (stars > 0 && (p.best[track] === 0 || p.best[track] > time)) p.best[track] = time;
  if (stars > 0) p.unlocked = Math.max(p.unlocked, Math.min(TRACKS, track + 2));
  return { rank, stars, bonus, newTrack: p.unlocked > before, coins };
}

/**
 * Pays the coins collected and the placement bonus of the race's difficulty; returns the bonus.
 * @param {SaveData} sv @param {number} rank @param {number} coins @param {number} diff
 */
function pay(sv, rank, coins, diff) {
  const bonus = Math.floor(BASE_BONUS[rank - 1] * DIFFS[diff].bonus + 0.5);
  sv.coins = Math.min(Number.MAX_SAFE_INTEGER, sv.coins + coins + bonus);
  return bonus;
}

/**
 * Pays a finished race on a made track. A made track is raced against the rivals of its
 * nearest catalog track (see generate.js), and pays as a race there would: the coins collected
 * and the same placement bonus at the race's difficulty. It gives no stars and unlocks
 * nothing; its best time is kept in the track's own record.
 * @param {SaveData} sv
 * @param {import('./generate.js').MadeRecipe} recipe
 * @param {number} rank finishing place 1 to 6
 * @param {number} time finishing time in seconds
 * @param {number} coins coins collected in the race
 * @param {number} [diff] the race's difficulty index
 * @returns {RaceResult}
 */
export function applyMadeRace(sv, recipe, rank, time, coins, diff = sv.diff) {
  const bonus = pay(sv, rank, coins, diff);
  return { rank, stars: 0, bonus, newTrack: false, coins, newBest: noteMadeTime(sv, recipe, time) };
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
  if (!armed) return { armed: true, save: sv, label: t('champ-sure'), reset: false };
  const fresh = freshSave();
  fresh.sfx = sv.sfx;
  fresh.music = sv.music;
  // Volumes, bindings and the rest are the player's way of playing, not progress.
  if (sv.settings) fresh.settings = sv.settings;
  return { armed: false, save: fresh, label: t('options-reset-done'), reset: true };
}

/**
 * Keys this version writes besides the record's first seven. Any other key is kept as it was
 * stored, so that an older version keeps what a newer one wrote.
 */
const LATER_KNOWN = ['settings', 'ghosts', 'champ', 'trophies', 'made', 'days', 'board', 'replays'];
/** An imported file's key that this version does not know keeps at most this many bytes. */
export const IMPORT_KEY_CAP = 64 * 1024;
/** The longest save text an import may lead to: well inside the desktop host's cap. */
export const SAVE_TEXT_CAP = 768 * 1024;
/** The longest save text the desktop host reads back. Every cap of the save counts UTF-8 bytes, as the host stores them. */
export const HOST_SAVE_CAP = 1024 * 1024;

/**
 * The length of a text in UTF-8, what it takes on disk. Half a surrogate pair counts as the
 * three bytes of the replacement character it would become.
 * @param {string} s
 */
export function utf8Bytes(s) {
  let n = 0;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c < 0x80) n += 1;
    else if (c < 0x800) n += 2;
    else if (c >= 0xd800 && c <= 0xdbff && (s.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      n += 4;
      i++;
    } else n += 3;
  }
  return n;
}

/**
 * Whether a JSON text made by JSON.stringify names half a surrogate pair: a string that is not
 * Unicode, which it writes as an escape ("\ud800") and which no strict reader (the desktop
 * host's among them) takes back. A whole pair it writes as the character itself.
 * @param {string} json
 */
export const namesHalfPair = (json) => /(?<!\\)(?:\\\\)*\\u[dD][89a-fA-F][0-9a-fA-F]{2}/.test(json);

/**
 * Whether the desktop host could read a save text back: within its cap and Unicode throughout.
 * The page sends no other, so no save replaces one the next start can use.
 * @param {string} text
 */
export const hostCanRead = (text) => utf8Bytes(text) <= HOST_SAVE_CAP && !namesHalfPair(text);

/**
 * The record an imported file puts in play: the file's progress (coins, stars, cars, best times,
 * ghosts, a championship and its trophies) with this device's sound switches and settings, as a
 * reset keeps them. A key this version does not know is kept only while it is small, so that a
 * file carrying megabytes of something else does not leave the save that big.
 * @param {SaveData} file the checked, repaired record of the file
 * @param {SaveData} device the record in play
 * @returns {SaveData}
 */
export function importedProgress(file, device) {
  /** @type {Record<string, any>} */
  const rec = { ...file };
  for (const k of Object.keys(rec)) {
    if (KNOWN.includes(k) || LATER_KNOWN.includes(k)) continue;
    let size = Infinity;
    try {
      size = utf8Bytes(JSON.stringify(rec[k]) ?? '');
    } catch {
      size = Infinity;
    }
    if (size > IMPORT_KEY_CAP) delete rec[k];
  }
  rec.sfx = device.sfx;
  rec.music = device.music;
  if (device.settings) rec.settings = device.settings;
  else delete rec.settings;
  return /** @type {SaveData} */ (rec);
}

/**
 * The garage's action button look for car g.
 * @param {SaveData} sv @param {number} g
 * A car the player cannot afford yet looks unavailable, unlike the selected one, and says
 * how many coins are missing.
 * @returns {{text: string, color: 'gray' | 'green' | 'orange' | 'off', need?: string}}
 */
export function garageButton(sv, g) {
  if (sv.owned[g]) return sv.car === g ? { text: t('garage-selected'), color: 'gray' } : { text: t('ui-select'), color: 'green' };
  const price = CARS[g].price;
  if (sv.coins >= price) return { text: t('garage-buy', { price }), color: 'orange' };
  const short = price - sv.coins;
  return { text: t('garage-buy', { price }), color: 'off', need: t('garage-need', { n: short }) };
}

/**
 * Stat bar fills in percent of the bar for a car.
 * @param {import('./levels.js').CarModel} c
 */
export function statFills(c) {
  return {
    speed: ((c.top - 0.75) / 0.25) * 100,
    accel: ((c.accel - 0.7) / 0.55) * 100,
    hand: ((c.handling - 0.75) / 0.5) * 100,
  };
}
