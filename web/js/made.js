// The save's records of tracks made from words: the most recent made tracks the player raced,
// each with its best race time and best lap (the time trial's ghost), and the track of the
// day's, one record a day for the last seven days. Reading them from a stored save (a damaged
// record is dropped and the others kept), finding and keeping them, and the best laps of any
// track, catalog or made, by the track the session races. Nothing here touches the document.

import { ghostOf, storeGhost, dropGhost, repairGhost, ghostSize, MAX_LAP_STEPS } from './ghost.js';
import { repairRecipe, sameRecipe, recipeKey, dayRecipe, isDay, madeLevel } from './generate.js';
import { GATE_Z, SEG_LEN, MAX_SPEED, PLAYER_Z } from './road.js';
import { isObj, isNum } from './util.js';

/** @typedef {import('./ghost.js').Ghost} Ghost */
/** @typedef {import('./ghost.js').TrackRef} TrackRef */
/** @typedef {import('./generate.js').MadeRecipe} MadeRecipe */

/**
 * A made track the player raced: what it is made from, the best race time on it (seconds, 0
 * for none) and the best lap driven on it in a time trial.
 * @typedef {object} MadeEntry
 * @property {MadeRecipe} track
 * @property {number} best
 * @property {Ghost} [ghost]
 */

/**
 * The track of one day (YYYY-MM-DD, UTC): its best race time and best lap.
 * @typedef {object} DayEntry
 * @property {string} day
 * @property {number} best
 * @property {Ghost} [ghost]
 */

/**
 * What of the save these records live in.
 * @typedef {{ ghosts?: Record<string, Ghost>, made?: MadeEntry[], days?: DayEntry[] }} LapStore
 */

/** Made tracks kept: the most recently raced. */
export const MADE_KEEP = 20;
/** Days of the track of the day kept: today and the six before. */
export const DAYS_KEEP = 7;
/**
 * Largest lap kept on a made track, in characters of its text form: half a catalog lap's room,
 * many times what any lap a player drives takes, so that twenty-seven of them stay far inside
 * the save's cap.
 */
export const MADE_GHOST_CAP = 8 * 1024;
/** A race takes minutes at most: the rivals finish long before an hour is up. */
const LONGEST_RACE = 3600;

/**
 * A stored best time if it could be a real race on the made track, else 0 (none): not faster
 * than the whole race at the speed clamp (its lap is at least its listed length and the closing
 * 300 segments), not over an hour.
 * @param {unknown} t @param {MadeRecipe} recipe
 */
function plausibleBest(t, recipe) {
  if (!isNum(t)) return 0;
  const lv = madeLevel(recipe);
  const fastest = (GATE_Z + lv.laps * (lv.length + 300) * SEG_LEN - PLAYER_Z) / (MAX_SPEED * 1.4);
  return t >= fastest && t <= LONGEST_RACE ? t : 0;
}

/** A stored lap if it is a usable lap on that made track within the cap, else undefined. @param {unknown} g @param {MadeRecipe} recipe */
function lapOn(g, recipe) {
  let lap;
  try {
    lap = repairGhost(g);
  } catch {
    return undefined;
  }
  return lap?.made && sameRecipe(lap.made, recipe) && ghostSize(lap) <= MADE_GHOST_CAP ? lap : undefined;
}

/**
 * The `made` key of a loaded save: its usable records, most recent first, each track once, at
 * most MADE_KEEP. A record whose track cannot be read is dropped, a damaged best time or lap
 * only loses that; undefined when nothing is left (the key is dropped). Never throws.
 * @param {unknown} value
 * @returns {MadeEntry[] | undefined}
 */
export function repairMade(value) {
  if (!Array.isArray(value)) return undefined;
  /** @type {MadeEntry[]} */
  const out = [];
  const seen = new Set();
  for (const e of value) {
    if (out.length === MADE_KEEP) break;
    if (!isObj(e)) continue;
    const track = repairRecipe(e.track);
    if (!track || seen.has(recipeKey(track))) continue;
    seen.add(recipeKey(track));
    /** @type {MadeEntry} */
    const entry = { track, best: plausibleBest(e.best, track) };
    const ghost = lapOn(e.ghost, track);
    if (ghost) entry.ghost = ghost;
    out.push(entry);
  }
  return out.length ? out : undefined;
}

/**
 * The `days` key of a loaded save: its usable records, newest day first, each day once, at most
 * DAYS_KEEP. As for the made tracks, a record without a readable day is dropped and a damaged
 * time or lap only loses that. Never throws.
 * @param {unknown} value
 * @returns {DayEntry[] | undefined}
 */
export function repairDays(value) {
  if (!Array.isArray(value)) return undefined;
  /** @type {Map<string, DayEntry>} */
  const byDay = new Map();
  for (const e of value) {
    if (!isObj(e) || !isDay(e.day) || byDay.has(e.day)) continue;
    const recipe = dayRecipe(e.day);
    /** @type {DayEntry} */
    const entry = { day: e.day, best: plausibleBest(e.best, recipe) };
    const ghost = lapOn(e.ghost, recipe);
    if (ghost) entry.ghost = ghost;
    byDay.set(e.day, entry);
  }
  const out = [...byDay.values()].sort((a, b) => (a.day < b.day ? 1 : -1)).slice(0, DAYS_KEEP);
  return out.length ? out : undefined;
}

/** The day n days before day (both YYYY-MM-DD). @param {string} day @param {number} n */
const daysBefore = (day, n) => new Date(Date.parse(day + 'T00:00:00Z') - n * 86400000).toISOString().slice(0, 10);

/**
 * The record of a made track the player is about to race, made if there is none, put first
 * (the most recent); the oldest beyond MADE_KEEP go.
 * @param {LapStore} sv @param {MadeRecipe} recipe
 * @returns {MadeEntry}
 */
export function madeEntry(sv, recipe) {
  const list = sv.made ?? [];
  const at = list.findIndex((e) => sameRecipe(e.track, recipe));
  const entry = at >= 0 ? list[at] : { track: { ...recipe }, best: 0 };
  sv.made = [entry, ...list.filter((_, i) => i !== at)].slice(0, MADE_KEEP);
  return entry;
}

/**
 * Drops the records of days before the last DAYS_KEEP ending today (and of any day after
 * today, from a clock that was wrong); returns whether any went.
 * @param {LapStore} sv @param {string} today YYYY-MM-DD
 */
export function pruneDays(sv, today) {
  if (!sv.days) return false;
  const oldest = daysBefore(today, DAYS_KEEP - 1);
  const kept = sv.days.filter((e) => e.day >= oldest && e.day <= today);
  if (kept.length === sv.days.length) return false;
  if (kept.length) sv.days = kept;
  else delete sv.days;
  return true;
}

/**
 * The record of the track of day `today`, made if there is none; the days before the last
 * DAYS_KEEP go.
 * @param {LapStore} sv @param {string} today YYYY-MM-DD
 * @returns {DayEntry}
 */
export function dayEntry(sv, today) {
  pruneDays(sv, today);
  const kept = sv.days ?? [];
  let entry = kept.find((e) => e.day === today);
  if (!entry) {
    entry = { day: today, best: 0 };
    kept.push(entry);
  }
  sv.days = kept.sort((a, b) => (a.day < b.day ? 1 : -1));
  return entry;
}

/**
 * The record of a made track: the day's it is the track of, if any, else its own; null when
 * the save has none.
 * @param {LapStore} sv @param {MadeRecipe} recipe
 * @returns {MadeEntry | DayEntry | null}
 */
export function entryOf(sv, recipe) {
  return sv.days?.find((e) => sameRecipe(dayRecipe(e.day), recipe)) ?? sv.made?.find((e) => sameRecipe(e.track, recipe)) ?? null;
}

/**
 * The best lap kept on a track, catalog or made.
 * @param {LapStore} sv @param {TrackRef} track
 * @returns {Ghost | null}
 */
export function lapOf(sv, track) {
  return typeof track === 'number' ? ghostOf(sv, track) : entryOf(sv, track)?.ghost ?? null;
}

/**
 * Keeps a lap as its track's best when it is faster than the one kept (or none is) and fits;
 * a lap on a made track goes to the track's record, made if there is none.
 * @param {LapStore} sv @param {Ghost} g
 * @returns {'stored' | 'slower' | 'too-long'}
 */
export function keepLap(sv, g) {
  if (!g.made) return storeGhost(sv, g);
  const old = lapOf(sv, g.made);
  if (old && old.steps <= g.steps) return 'slower';
  if (g.steps > MAX_LAP_STEPS || ghostSize(g) > MADE_GHOST_CAP) return 'too-long';
  const entry = entryOf(sv, g.made) ?? madeEntry(sv, g.made);
  entry.ghost = g;
  return 'stored';
}

/**
 * Forgets a track's best lap (one that no longer replays to its time).
 * @param {LapStore} sv @param {TrackRef} track
 */
export function forgetLap(sv, track) {
  if (typeof track === 'number') {
    dropGhost(sv, track);
    return;
  }
  const entry = entryOf(sv, track);
  if (entry) delete entry.ghost;
}

/**
 * Notes a finished race's time on a made track; returns whether it is the track's best.
 * @param {LapStore} sv @param {MadeRecipe} recipe @param {number} time seconds
 */
export function noteMadeTime(sv, recipe, time) {
  const entry = entryOf(sv, recipe) ?? madeEntry(sv, recipe);
  if (entry.best !== 0 && entry.best <= time) return false;
  entry.best = time;
  return true;
}
