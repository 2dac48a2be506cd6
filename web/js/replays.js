// The replay of a whole race: what the race was built from (its kind, track, cars, difficulty
// and the rivals' skills, which the race draws at random when it is built) and the five
// driving flags of every step of every player, packed as a ghost's lap is (ghost.js). The race
// is deterministic, so that is the whole race: every rival, coin, bump and place comes back by
// itself when it is stepped again. A time trial's replay is a board's run (runs.js) with the
// few fields a replay adds. Also the save's `replays`: the last races, with the ones the player
// keeps. Nothing here touches the document.

import { packInput, unpackInput, TRIAL_DIFF } from './ghost.js';
import { repairRecipe, knownVersion, trackName } from './generate.js';
import { CARS, LEVELS, DIFFS } from './catalog.js';
import { isObj, isNum, isWholeIn } from './util.js';
import { t } from './i18n.js';

/** @typedef {import('./generate.js').TrackRef} TrackRef */
/** @typedef {import('./engine.js').Race} RaceT */
// The save reaches this module, so it builds no race and knows no rules of the road: the game's
// version a replay was driven under is checked, and its race built, by the replay mode
// (play/replay.js), which may reach them.

/** The record's own layout; another is refused rather than misread. */
export const REPLAY_VERSION = 1;
/** The kinds of race a replay can be of. */
export const REPLAY_KINDS = /** @type {const} */ (['race', 'champ', 'trial', 'shared']);
/** @typedef {typeof REPLAY_KINDS[number]} ReplayKind */
/** The most players a race has on one screen. */
export const MAX_PLAYERS = 4;
/** The longest race recorded, in steps: half an hour (a three-lap race takes three minutes). */
export const MAX_REPLAY_STEPS = 60 * 60 * 30;
/**
 * Largest packed input of one replay, all players together, in characters. A real race is a
 * few thousand a player; ten replays at the cap stay far inside the save's cap.
 */
export const REPLAY_INPUT_CAP = 24 * 1024;
/** The last races kept, besides the ones kept on purpose. */
export const RECENT_KEEP = 5;
/** At most this many replays kept on purpose. */
export const KEPT_MAX = 5;

/**
 * One race, as recorded.
 * @typedef {object} Replay
 * @property {number} v REPLAY_VERSION
 * @property {number} game GAME_VERSION of the game that drove it
 * @property {ReplayKind} kind
 * @property {TrackRef} track a catalog track's number, or a made track's recipe with its generator version
 * @property {number[]} cars each player's car
 * @property {number} diff difficulty index the race was run at
 * @property {number[]} skills each rival's skill, as the race drew it
 * @property {string} [banner] the line the display showed before the start
 * @property {number} at when it was raced, in milliseconds since 1970
 * @property {number} place the first player's place
 * @property {number} time the first player's race time, in seconds
 * @property {number} steps how many steps were recorded
 * @property {string[]} input each player's flags of every step, packed (packInput)
 * @property {true} [keep] kept on purpose: never dropped for a newer race
 */

/** Why a replay cannot be played, and what the player is told. */
export const REPLAY_MESSAGES = {
  get version() { return t('replay-version'); },
  get maker() { return t('replay-maker'); },
  get damaged() { return t('replay-damaged'); },
  get misplayed() { return t('replay-misplayed'); },
};
/** @typedef {keyof typeof REPLAY_MESSAGES} ReplayRefusal */

/**
 * The replay's recorded flags as read: one list per player, each `steps` long.
 * @typedef {{ok: true, replay: Replay, flags: Uint8Array[]} | {ok: false, why: ReplayRefusal, message: string}} ReadReplay
 */

/** @param {ReplayRefusal} why @returns {{ok: false, why: ReplayRefusal, message: string}} */
const refuse = (why) => ({ ok: false, why, message: REPLAY_MESSAGES[why] });

/**
 * Checks a replay's fields and unpacks its input: the clean record and each player's flags,
 * or why it is refused. Nothing in the value can make it allocate more than the longest race.
 * @param {unknown} value
 * @returns {ReadReplay}
 */
export function readReplay(value) {
  if (!isObj(value)) return refuse('damaged');
  if (value.v !== REPLAY_VERSION) return refuse(isWholeIn(value.v, 1, Number.MAX_SAFE_INTEGER) ? 'version' : 'damaged');
  if (!isWholeIn(value.game, 1, Number.MAX_SAFE_INTEGER)) return refuse('damaged');
  /** @type {TrackRef | null} */
  let track = null;
  if (isWholeIn(value.track, 0, LEVELS.length - 1)) track = /** @type {number} */ (value.track);
  else if (isObj(value.track)) {
    if (!knownVersion(value.track.v)) return refuse('maker');
    track = repairRecipe(value.track);
  }
  if (track === null) return refuse('damaged');
  const kind = REPLAY_KINDS.find((k) => k === value.kind);
  if (!kind) return refuse('damaged');
  const cars = value.cars;
  const players = Array.isArray(cars) ? cars.length : 0;
  if (players < 1 || players > (kind === 'shared' ? MAX_PLAYERS : 1)) return refuse('damaged');
  if (!cars.every((/** @type {unknown} */ c) => isWholeIn(c, 0, CARS.length - 1))) return refuse('damaged');
  if (!isWholeIn(value.diff, 0, DIFFS.length - 1) || (kind === 'trial' && value.diff !== TRIAL_DIFF)) return refuse('damaged');
  const rivalCount = kind === 'trial' ? 0 : 6 - players;
  const skills = value.skills;
  if (!Array.isArray(skills) || skills.length !== rivalCount || !skills.every((s) => isNum(s) && s > 0)) return refuse('damaged');
  if (!isWholeIn(value.steps, 1, MAX_REPLAY_STEPS) || !isNum(value.at) || !isWholeIn(value.place, 1, 6) || !isNum(value.time)) {
    return refuse('damaged');
  }
  const steps = /** @type {number} */ (value.steps);
  const input = value.input;
  if (!Array.isArray(input) || input.length !== players || !input.every((t) => typeof t === 'string')) return refuse('damaged');
  if (input.reduce((n, t) => n + t.length, 0) > REPLAY_INPUT_CAP) return refuse('damaged');
  /** @type {Uint8Array[]} */
  const flags = [];
  for (const text of input) {
    const f = unpackInput(text, steps);
    if (!f || f.length !== steps) return refuse('damaged');
    flags.push(f);
  }
  if (value.banner !== undefined && (typeof value.banner !== 'string' || value.banner.length > 120)) return refuse('damaged');
  /** @type {Replay} */
  const replay = {
    v: REPLAY_VERSION, game: /** @type {number} */ (value.game), kind, track, cars: cars.slice(), diff: /** @type {number} */ (value.diff),
    skills: skills.slice(), at: /** @type {number} */ (value.at), place: /** @type {number} */ (value.place),
    time: /** @type {number} */ (value.time), steps, input: input.slice(),
  };
  if (value.banner !== undefined) replay.banner = /** @type {string} */ (value.banner);
  if (value.keep === true) replay.keep = true;
  return { ok: true, replay, flags };
}

/**
 * The replay of a finished race from its recorded flags.
 * @param {{kind: ReplayKind, race: RaceT, track: TrackRef, skills: number[], at: number, game: number}} what
 * @param {Uint8Array[]} flags each player's flags, as many as were recorded
 * @returns {Replay | null} null when the race was too long, or its input too big, to keep
 */
export function replayOf(what, flags) {
  const { race } = what;
  const steps = flags[0]?.length ?? 0;
  if (steps < 1 || steps > MAX_REPLAY_STEPS) return null;
  const input = flags.map((f) => packInput(f));
  if (input.reduce((n, t) => n + t.length, 0) > REPLAY_INPUT_CAP) return null;
  const p = race.players[0];
  /** @type {Replay} */
  const replay = {
    v: REPLAY_VERSION,
    game: what.game,
    kind: what.kind,
    track: typeof what.track === 'number' ? what.track : { ...what.track },
    cars: race.players.map((c) => c.carIndex),
    diff: DIFFS.indexOf(race.diff),
    skills: what.skills.slice(),
    at: what.at,
    place: p.finishRank || p.rank,
    time: p.finishTime,
    steps,
    input,
  };
  if (race.banner) replay.banner = race.banner;
  return replay;
}

// ---- names ---------------------------------------------------------------------------------------

/** What the replay's race was, for its line on the Replays screen. @param {Replay} r */
export function kindName(r) {
  if (r.kind === 'shared') return t('replays-kind-shared', { n: r.cars.length });
  const made = typeof r.track !== 'number';
  return t(r.kind === 'race' && made ? 'replays-kind-made' : `replays-kind-${r.kind}`);
}

/** The replay's track by name. @param {Replay} r */
export const trackOf = (r) => (typeof r.track === 'number' ? LEVELS[r.track].name : trackName(r.track));

// ---- the save's replays -----------------------------------------------------------------------

/**
 * The save's replays as stored, each one that still reads kept as it was (a replay of another
 * version stays: a later game may play it), anything else dropped; undefined when none are left.
 * @param {unknown} value
 * @returns {Replay[] | undefined}
 */
export function repairReplays(value) {
  if (!Array.isArray(value)) return undefined;
  /** @type {Replay[]} */
  const out = [];
  let kept = 0;
  let recent = 0;
  for (const r of value) {
    const read = readReplay(r);
    // One of another layout or track maker is kept as it was stored, for the game that made it,
    // while it is no bigger than a replay can be.
    if (read.ok === false && (read.why === 'damaged' || JSON.stringify(r).length > FILE_CAP)) continue;
    const rec = /** @type {Replay} */ (read.ok ? read.replay : r);
    // The newest first, as they are stored: past the caps the older ones go.
    if (rec.keep === true ? ++kept > KEPT_MAX : ++recent > RECENT_KEEP) continue;
    out.push(rec);
  }
  return out.length ? out : undefined;
}

/** @typedef {{replays?: Replay[]}} WithReplays */

/**
 * Puts a new race's replay at the head of the save's list, dropping the oldest race not kept
 * on purpose past the last RECENT_KEEP.
 * @param {WithReplays} sv @param {Replay} replay
 */
export function addReplay(sv, replay) {
  const list = [replay, ...(sv.replays ?? [])];
  let recent = 0;
  sv.replays = list.filter((r) => r.keep === true || ++recent <= RECENT_KEEP);
}

/**
 * Keeps a replay on purpose, or lets it go back among the recent ones (where, past the last
 * RECENT_KEEP, it drops). False, changing nothing, when KEPT_MAX are kept already.
 * @param {WithReplays} sv @param {Replay} replay
 */
export function toggleKeep(sv, replay) {
  const list = sv.replays ?? [];
  if (!list.includes(replay)) return false;
  if (replay.keep) {
    delete replay.keep;
    let recent = 0;
    sv.replays = list.filter((r) => r.keep === true || ++recent <= RECENT_KEEP);
    if (!sv.replays.length) delete sv.replays;
    return true;
  }
  if (list.filter((r) => r.keep).length >= KEPT_MAX) return false;
  replay.keep = true;
  return true;
}

/** Takes a replay out of the save's list. @param {WithReplays} sv @param {Replay} replay */
export function dropReplay(sv, replay) {
  const list = (sv.replays ?? []).filter((r) => r !== replay);
  if (list.length) sv.replays = list;
  else delete sv.replays;
}

// ---- files ---------------------------------------------------------------------------------------

/** What a replay's file starts with, so another file is told apart at once. */
export const FILE_KIND = 'kelvo-dashmere-replay';
/** The largest file read: a replay at the cap is a little over REPLAY_INPUT_CAP. */
export const FILE_CAP = REPLAY_INPUT_CAP + 16 * 1024;

/** A replay as the text of its own file. @param {Replay} replay */
export function replayFileText(replay) {
  const { keep: _keep, ...rest } = replay;
  return JSON.stringify({ file: FILE_KIND, replay: rest });
}

/**
 * A replay file's text read back: the replay, or why it is refused.
 * @param {unknown} text
 * @returns {ReadReplay}
 */
export function readReplayFile(text) {
  if (typeof text !== 'string' || text.length > FILE_CAP) return refuse('damaged');
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return refuse('damaged');
  }
  if (!isObj(value) || value.file !== FILE_KIND) return refuse('damaged');
  const read = readReplay(value.replay);
  if (read.ok) delete read.replay.keep;
  return read;
}

/** A replay file's name: the track and when it was raced. @param {Replay} r */
export function replayFileName(r) {
  const d = new Date(r.at);
  const p = (/** @type {number} */ n) => String(n).padStart(2, '0');
  const name = trackOf(r).replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'track';
  return `kelvo-replay-${name}-${d.getFullYear()}${p(d.getMonth() + 1)}${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}.json`;
}
