// The championship: six races, one on each track in catalog order, at one difficulty and in
// one car, against the same five rivals. Points by finishing place build a table; the
// player's place in the final table wins a trophy and a coin bonus, and the best trophy of
// each difficulty is kept. Pure rules over plain records: the screens and the shell hold the
// season in the save and call these; nothing here touches the document.

import { DIFFS, LEVELS, RIVAL_NAMES } from './catalog.js';
import { seededRandom } from './seeded.js';
import { t } from './i18n.js';

/** @typedef {import('./engine.js').RaceOptions} RaceOptions */

/** Points for finishing places 1 to 6. */
export const POINTS = Object.freeze([10, 8, 6, 4, 2, 1]);

/**
 * The six drivers of a season: the player, then Race's rivals 0 to 4 by index. These ids
 * are what the save holds, so they never change with a rival's displayed name.
 * @type {readonly DriverId[]}
 */
export const DRIVERS = Object.freeze(['you', 'rival0', 'rival1', 'rival2', 'rival3', 'rival4']);

/** @typedef {'you' | 'rival0' | 'rival1' | 'rival2' | 'rival3' | 'rival4'} DriverId */
/** @typedef {'gold' | 'silver' | 'bronze'} Trophy */

/** How many races a season has: one per track. */
export const RACES = LEVELS.length;

/** The trophies for places 1 to 3 of the final table, best first. @type {readonly Trophy[]} */
export const TROPHIES = Object.freeze(['gold', 'silver', 'bronze']);

/** The trophy bonus in coins before the difficulty's factor, parallel to TROPHIES. */
export const TROPHY_BONUS = Object.freeze([500, 300, 150]);

/**
 * How much harder the leading rival drives once a season is half run: extra skill as a
 * fraction of the track's rival skill range (enough to be felt, not enough to run away).
 */
export const LEADER_BUMP = 0.03;

/** The number of races after which the table's leading rival gets LEADER_BUMP. */
export const BUMP_AFTER = 3;

/**
 * How far a rival's form for one race reaches either way, as a fraction of the track's rival
 * skill range. Neighbours on the grid are a quarter of the range apart, so a good day lifts
 * a rival past one or two others and a bad one drops it as far, while the fastest rival stays
 * the fastest more often than not.
 */
export const FORM_SPREAD = 0.5;

/**
 * @typedef {object} Season
 * @property {number} diff difficulty index into DIFFS
 * @property {number} car CARS index of the player's car
 * @property {number} seed unsigned 32-bit number the rivals' forms are drawn from
 * @property {number} next index of the next race (and track), 0 to 6; 6 when the season is over
 * @property {Record<DriverId, number>} points points per driver so far
 * @property {Record<DriverId, number[]>} places finishing place (1 to 6) per race run, per driver
 */

/**
 * @typedef {object} StandingRow
 * @property {DriverId} id
 * @property {string} name "You" or the rival's name
 * @property {number} pos place in the table, 1 to 6
 * @property {number} points
 * @property {number} wins races won
 * @property {number} last points won in the last race (0 before the first)
 * @property {number} lastPlace finishing place in the last race (0 before the first)
 * @property {number} move places gained since the table before the last race (negative when
 *   lost); 0 after the first race, when there was no table before
 */

/**
 * @typedef {object} SeasonEnd
 * @property {number} place the player's place in the final table
 * @property {Trophy | null} trophy
 * @property {number} bonus coins paid for the trophy
 * @property {boolean} best the trophy is the best yet on this difficulty
 */

/** @param {unknown} v @returns {v is Record<string, any>} */
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/** @param {unknown} v @param {number} lo @param {number} hi */
const isWholeIn = (v, lo, hi) => Number.isInteger(v) && /** @type {number} */ (v) >= lo && /** @type {number} */ (v) <= hi;

/**
 * A record keyed by driver, each value made by make.
 * @template T
 * @param {(id: DriverId) => T} make
 * @returns {Record<DriverId, T>}
 */
function perDriver(make) {
  /** @type {Record<string, T>} */
  const out = {};
  for (const id of DRIVERS) out[id] = make(id);
  return /** @type {Record<DriverId, T>} */ (out);
}

/**
 * The display name of a driver.
 * @param {DriverId} id
 */
export function driverName(id) {
  return id === 'you' ? t('driver-you') : RIVAL_NAMES[DRIVERS.indexOf(id) - 1];
}

/**
 * A season about to start: no race run, no points.
 * @param {number} diff difficulty index
 * @param {number} car CARS index
 * @param {number} [seed] the forms' seed; a fresh one from the platform when absent
 * @returns {Season}
 */
export function newSeason(diff, car, seed = Math.floor(Math.random() * 4294967296)) {
  return { diff, car, seed: seed >>> 0, next: 0, points: perDriver(() => 0), places: perDriver(() => []) };
}

/**
 * Each rival's form in every race of a season, as a fraction of the track's rival skill
 * range in [-FORM_SPREAD, FORM_SPREAD): row r is race r, column i is rival i. Drawn from the
 * season's seed by the track builder's generator (integer steps and one division), so a
 * season gives the same forms to the bit on every machine and in every engine, however often
 * it is saved and loaded.
 * @param {number} seed
 * @returns {number[][]}
 */
export function seasonForms(seed) {
  const draw = seededRandom(seed);
  const forms = [];
  for (let race = 0; race < RACES; race++) {
    const row = [];
    for (let i = 0; i < DRIVERS.length - 1; i++) row.push((draw() * 2 - 1) * FORM_SPREAD);
    forms.push(row);
  }
  return forms;
}

/** @param {Season} season */
export const seasonOver = (season) => season.next >= RACES;

/**
 * The season after one more race: the finishing order (winner first, all six drivers once
 * each) adds each driver's place and points. The record given is left as it was.
 * @param {Season} season
 * @param {readonly DriverId[]} order
 * @returns {Season}
 */
export function recordRace(season, order) {
  if (seasonOver(season)) throw new Error('the season is over');
  if (order.length !== DRIVERS.length || DRIVERS.some((id) => !order.includes(id))) {
    throw new Error(`a finishing order names each of ${DRIVERS.join(', ')} once`);
  }
  const place = (/** @type {DriverId} */ id) => order.indexOf(id) + 1;
  return {
    diff: season.diff,
    car: season.car,
    seed: season.seed,
    next: season.next + 1,
    points: perDriver((id) => season.points[id] + POINTS[place(id) - 1]),
    places: perDriver((id) => [...season.places[id], place(id)]),
  };
}

/**
 * The finishing order of a finished race, winner first: the player's car at its finishing
 * place, the rivals that were over the line before it by their times, the rest by how far they got.
 * @param {{ rivals: readonly { finished: boolean, finishTime: number, dist: number }[] }} race
 * @param {{ finishRank: number }} car the player's car
 * @returns {DriverId[]}
 */
export function finishOrder(race, car) {
  const rivals = race.rivals.map((r, i) => ({ r, id: DRIVERS[i + 1] }));
  rivals.sort((a, b) => {
    if (a.r.finished !== b.r.finished) return a.r.finished ? -1 : 1;
    if (a.r.finished && a.r.finishTime !== b.r.finishTime) return a.r.finishTime - b.r.finishTime;
    return b.r.dist - a.r.dist;
  });
  const order = rivals.map((x) => x.id);
  order.splice(car.finishRank - 1, 0, 'you');
  return order;
}

/**
 * The table after the first n races of a season (no movement).
 * @param {Season} season
 * @param {number} n
 * @returns {StandingRow[]}
 */
function tableAfter(season, n) {
  const rows = DRIVERS.map((id) => {
    const places = season.places[id].slice(0, n);
    const lastPlace = n > 0 ? places[n - 1] : 0;
    let points = 0;
    for (const p of places) points += POINTS[p - 1];
    return {
      id,
      name: driverName(id),
      pos: 0,
      points,
      wins: places.filter((p) => p === 1).length,
      last: n > 0 ? POINTS[lastPlace - 1] : 0,
      lastPlace,
      move: 0,
    };
  });
  // Points, then wins, then who beat whom in the last race; before any race, the grid order.
  rows.sort((a, b) => b.points - a.points || b.wins - a.wins || a.lastPlace - b.lastPlace);
  rows.forEach((r, i) => {
    r.pos = i + 1;
  });
  return rows;
}

/**
 * The table as it stands, best first: points, ties broken by wins and then by the better
 * place in the last race. Each row carries the points of the last race and the places
 * gained or lost since the table before it.
 * @param {Season} season
 * @returns {StandingRow[]}
 */
export function standings(season) {
  const rows = tableAfter(season, season.next);
  if (season.next >= 2) {
    const before = tableAfter(season, season.next - 1);
    for (const r of rows) r.move = before.find((b) => b.id === r.id).pos - r.pos;
  }
  return rows;
}

/**
 * The rival that leads the table after the third race and so drives LEADER_BUMP harder for
 * the rest of the season, or null: before the fourth race, or when the player led it.
 * @param {Season} season
 * @returns {number | null} the rival's index
 */
export function bumpedRival(season) {
  if (season.next < BUMP_AFTER) return null;
  const leader = tableAfter(season, BUMP_AFTER)[0].id;
  return leader === 'you' ? null : DRIVERS.indexOf(leader) - 1;
}

/**
 * Extra skill per rival (Race's skillBump) for the next race: each rival's form for that
 * race, so that the order among them changes from race to race, and from the fourth race
 * on LEADER_BUMP more for the rival that led the table after the third.
 * @param {Season} season
 * @returns {number[]} five fractions of the track's rival skill range
 */
export function skillBumps(season) {
  const bumps = seasonForms(season.seed)[Math.min(season.next, RACES - 1)].slice();
  const leader = bumpedRival(season);
  if (leader !== null) bumps[leader] += LEADER_BUMP;
  return bumps;
}

/**
 * What the next race of a season is: its track, the player's car and the Race options.
 * @param {Season} season
 * @returns {{ level: number, car: number, options: RaceOptions }}
 */
export function nextRace(season) {
  if (seasonOver(season)) throw new Error('the season is over');
  return { level: season.next, car: season.car, options: { diff: season.diff, skillBump: skillBumps(season) } };
}

/**
 * The trophy for a place in the final table: gold, silver, bronze, or none below third.
 * @param {number} place
 * @returns {Trophy | null}
 */
export function trophyFor(place) {
  return TROPHIES[place - 1] ?? null;
}

/**
 * The coins a trophy pays on a difficulty, rounded as the placement bonus is.
 * @param {Trophy | null} trophy
 * @param {number} diff difficulty index
 */
export function trophyBonus(trophy, diff) {
  const i = TROPHIES.indexOf(trophy);
  return i < 0 ? 0 : Math.floor(TROPHY_BONUS[i] * DIFFS[diff].bonus + 0.5);
}

/**
 * Keeps a trophy as its difficulty's best when it beats the one stored (or none is).
 * @param {{ trophies?: Record<string, Trophy> }} sv
 * @param {number} diff difficulty index
 * @param {Trophy | null} trophy
 * @returns {boolean} whether it is now the stored best
 */
export function keepTrophy(sv, diff, trophy) {
  if (trophy === null) return false;
  const key = DIFFS[diff].key;
  const old = sv.trophies?.[key];
  if (old !== undefined && TROPHIES.indexOf(old) <= TROPHIES.indexOf(trophy)) return false;
  sv.trophies = { ...(sv.trophies ?? {}), [key]: trophy };
  return true;
}

/**
 * Ends the save's finished season: pays the trophy bonus, keeps the trophy if it is the
 * difficulty's best, and removes the season from the save.
 * @param {{ coins: number, champ?: Season, trophies?: Record<string, Trophy> }} sv
 * @returns {SeasonEnd}
 */
export function closeSeason(sv) {
  const season = sv.champ;
  if (!season || !seasonOver(season)) throw new Error('no finished season to close');
  const place = standings(season).find((r) => r.id === 'you').pos;
  const trophy = trophyFor(place);
  const bonus = trophyBonus(trophy, season.diff);
  sv.coins = Math.min(Number.MAX_SAFE_INTEGER, sv.coins + bonus);
  const best = keepTrophy(sv, season.diff, trophy);
  delete sv.champ;
  return { place, trophy, bonus, best };
}

/**
 * Why the championship of a difficulty cannot be started yet, in words for the player, or
 * null when it is open: it opens once all six tracks are unlocked on that difficulty.
 * @param {{ prog: Record<string, { unlocked: number }> }} sv
 * @param {number} diff difficulty index
 * @returns {string | null}
 */
export function lockReason(sv, diff) {
  const d = DIFFS[diff];
  return sv.prog[d.key]?.unlocked === RACES ? null : t('champ-locked', { diff: t('diff-' + d.key) });
}

/**
 * A stored season if every part of it is whole and agrees with the rest, otherwise
 * undefined: the places of each race are the six places once each, the points are what
 * those places earn, and the car is one the save owns. A season is never patched up: a
 * guessed table would be a result nobody raced.
 * @param {unknown} value
 * @param {{ owned?: unknown }} [sv] the save it came in, for the owned cars
 * @returns {Season | undefined}
 */
export function repairSeason(value, sv = {}) {
  if (!isObj(value)) return undefined;
  const { diff, car, next, points, places } = value;
  // A season saved before forms existed has no seed: it races on with the forms of seed 0,
  // which changes no result already in its table.
  const seed = 'seed' in value ? value.seed : 0;
  if (!isWholeIn(diff, 0, DIFFS.length - 1) || !isWholeIn(next, 0, RACES)) return undefined;
  if (!isWholeIn(seed, 0, 4294967295)) return undefined;
  if (!isWholeIn(car, 0, Infinity) || !Array.isArray(sv.owned) || sv.owned[car] !== true) return undefined;
  if (!isObj(points) || !isObj(places)) return undefined;
  const keys = (/** @type {object} */ o) => Object.keys(o).sort().join();
  if (keys(points) !== keys(places) || keys(points) !== [...DRIVERS].sort().join()) return undefined;
  for (const id of DRIVERS) {
    const list = places[id];
    if (!Array.isArray(list) || list.length !== next || !list.every((p) => isWholeIn(p, 1, DRIVERS.length))) {
      return undefined;
    }
    let sum = 0;
    for (const p of list) sum += POINTS[p - 1];
    if (points[id] !== sum) return undefined;
  }
  for (let race = 0; race < next; race++) {
    const seen = new Set(DRIVERS.map((id) => places[id][race]));
    if (seen.size !== DRIVERS.length) return undefined;
  }
  return {
    diff, car, seed, next,
    points: perDriver((id) => points[id]),
    places: perDriver((id) => [...places[id]]),
  };
}

/**
 * The stored best trophies, keeping each difficulty's entry that names a trophy; undefined
 * when none is left.
 * @param {unknown} value
 * @returns {Record<string, Trophy> | undefined}
 */
export function repairTrophies(value) {
  if (!isObj(value)) return undefined;
  /** @type {Record<string, Trophy>} */
  const out = {};
  for (const d of DIFFS) if (TROPHIES.includes(value[d.key])) out[d.key] = value[d.key];
  return Object.keys(out).length ? out : undefined;
}

/**
 * Repairs a merged save record's championship keys in place: `champ` (the season under
 * way) is kept whole or dropped, `trophies` keeps its valid entries; every other key is
 * left alone. Run it after the cars owned have been repaired.
 * @param {Record<string, any>} rec
 * @returns {Record<string, any>} rec
 */
export function repairChampSave(rec) {
  const season = repairSeason(rec.champ, rec);
  if (season) rec.champ = season;
  else delete rec.champ;
  const trophies = repairTrophies(rec.trophies);
  if (trophies) rec.trophies = trophies;
  else delete rec.trophies;
  return rec;
}
