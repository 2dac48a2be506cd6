// Watching a recorded race again: the race built as it was and stepped with its recorded flags,
// at a quarter to four times the speed, paused and stepped one step at a time, seeked to any
// moment, from one of four cameras following any car (rivals too). To seek, the whole race is
// stepped once when the replay opens, keeping the race's state every two seconds: a seek puts
// back the nearest kept state at or before the moment and steps on from there, silently. That
// first pass also checks the race comes back to its recorded place and time, so a replay that
// would misplay is refused rather than shown.

import { Race } from '../engine.js';
import { RaceView } from '../render.js';
import { STEP, SEG_LEN, PLAYER_Z, U } from '../road.js';
import { drawHUD } from '../hud.js';
import { inputOf, noInput } from '../ghost.js';
import { GAME_VERSION } from '../runs.js';
import { levelOfTrack } from '../generate.js';
import { readReplay, REPLAY_MESSAGES } from '../replays.js';
import { PLAYER_LABELS } from '../twoplayer.js';
import { raceSound } from '../race-sound.js';
import { raceParticles } from '../race-particles.js';
import { Sound } from '../audio.js';
import { W, H } from './session.js';
import { t } from '../i18n.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../replays.js').Replay} Replay */
/** @typedef {import('../render.js').ViewedCar} ViewedCar */
/** @typedef {import('../engine.js').RaceListener} RaceListener */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/** Steps between kept states: two seconds. A seek steps at most this many. */
export const KEEP_EVERY = 120;
/** The speeds a replay plays at. */
export const SPEEDS = [0.25, 0.5, 1, 2, 4];
/** The cameras, in the order the camera button goes through them. */
export const CAMERAS = /** @type {const} */ (['behind', 'high', 'far', 'roadside']);
/** @typedef {typeof CAMERAS[number]} Camera */
/** Each camera's name on its button, in the language in use. */
export const CAMERA_NAMES = {
  get behind() { return t('replay-camera-behind'); },
  get high() { return t('replay-camera-high'); },
  get far() { return t('replay-camera-far'); },
  get roadside() { return t('replay-camera-roadside'); },
};

// ---- the race's state, kept and put back ------------------------------------------------------

/** What a race holds that is not its state: what it was built from, and who listens. */
const NOT_STATE = new Set(['track', 'segments', 'L', 'theme', 'level', 'laps', 'levelIndex', 'attract', 'listeners', 'diff',
  'onFinish', 'onLap', 'hideItems', 'banner', 'result', 'ghost']);
/** What a car holds that is not its state. */
const CAR_NOT_STATE = new Set(['race', 'carStats', 'carImg', 'index', 'carIndex', 'topSpeed', 'accel']);

/** @param {unknown} v @returns {v is Record<string, unknown>} */
const isPlain = (v) => {
  if (v === null || typeof v !== 'object' || Array.isArray(v)) return false;
  const p = Object.getPrototypeOf(v);
  return p === Object.prototype || p === null;
};

/**
 * A deep copy of a value of a race's state: numbers, flags, lists and plain records are
 * copied; anything else (a picture) is shared.
 * @param {unknown} v @returns {any}
 */
function copied(v) {
  if (Array.isArray(v)) return v.map(copied);
  if (isPlain(v)) {
    /** @type {Record<string, unknown>} */
    const o = {};
    for (const k of Object.keys(v)) o[k] = copied(v[k]);
    return o;
  }
  return v;
}

/**
 * Writes a kept value back into the race's own record in place, so that whatever holds the
 * race's records (a view holds its car) sees the state put back.
 * @param {Record<string, any>} into @param {Record<string, any>} from
 */
function putBack(into, from) {
  for (const k of Object.keys(from)) {
    const v = from[k];
    const t = into[k];
    if (Array.isArray(v) && Array.isArray(t)) putBackList(t, v);
    else if (isPlain(v) && t !== null && typeof t === 'object') putBack(t, v);
    else into[k] = copied(v);
  }
}

/** @param {any[]} into @param {any[]} from */
function putBackList(into, from) {
  into.length = from.length;
  for (let i = 0; i < from.length; i++) {
    const v = from[i];
    const t = into[i];
    if (isPlain(v) && isPlain(t)) putBack(t, v);
    else into[i] = copied(v);
  }
}

/**
 * The race's state at this step: its own fields, each car's and each rival's, and which lap
 * each pickup was last taken in.
 * @param {Race} race
 */
export function keptState(race) {
  /** @type {Record<string, unknown>} */
  const own = {};
  for (const k of Object.keys(race)) {
    if (NOT_STATE.has(k) || k === 'players') continue;
    own[k] = copied(/** @type {any} */ (race)[k]);
  }
  const cars = race.players.map((car) => {
    /** @type {Record<string, unknown>} */
    const c = {};
    for (const k of Object.keys(car)) if (!CAR_NOT_STATE.has(k)) c[k] = copied(/** @type {any} */ (car)[k]);
    return c;
  });
  const taken = [];
  for (const s of race.segments) for (const sp of s.sprites) if (sp.kind) taken.push(sp.takenLap);
  return { own, cars, taken: Int32Array.from(taken) };
}

/** Puts a kept state back into its race. @param {Race} race @param {ReturnType<typeof keptState>} st */
export function restoreState(race, st) {
  putBack(/** @type {any} */ (race), st.own);
  race.players.forEach((car, k) => putBack(/** @type {any} */ (car), st.cars[k]));
  let i = 0;
  for (const s of race.segments) for (const sp of s.sprites) if (sp.kind) sp.takenLap = st.taken[i++];
}

// ---- building and stepping -------------------------------------------------------------------

/**
 * The race a replay was recorded from, built again at its start: the same track, cars and
 * difficulty, and the rivals' skills as they were drawn (the constructor's own draw is
 * overwritten, so the replay depends on no random number of the moment).
 * @param {Replay} replay
 */
export function raceOf(replay) {
  const race = new Race(levelOfTrack(replay.track), replay.cars[0], {
    diff: replay.diff,
    rivals: replay.kind !== 'trial',
    players: replay.cars.map((car) => ({ car })),
  });
  replay.skills.forEach((s, i) => {
    race.rivals[i].skill = s;
  });
  if (replay.banner) race.banner = replay.banner;
  return race;
}

/**
 * A replay's race being stepped: where it stands and the kept states to seek by.
 */
export class Replayer {
  /**
   * @param {Replay} replay @param {Uint8Array[]} flags each player's recorded flags
   */
  constructor(replay, flags) {
    this.replay = replay;
    this.flags = flags;
    this.steps = replay.steps;
    this.race = raceOf(replay);
    this.inputs = flags.map(() => noInput());
    /** The step the race stands at: how many recorded steps it has taken. */
    this.at = 0;
    /** @type {ReturnType<typeof keptState>[]} */
    this.kept = [];
    for (;;) {
      if (this.at % KEEP_EVERY === 0) this.kept.push(keptState(this.race));
      if (this.at >= this.steps) break;
      this.advance();
    }
    const p = this.race.players[0];
    this.plays = (p.finishRank || p.rank) === replay.place && p.finishTime === replay.time;
    this.seek(0);
  }

  /** One recorded step. */
  advance() {
    const i = this.at;
    const inputs = this.inputs;
    for (let k = 0; k < inputs.length; k++) inputOf(this.flags[k][i], inputs[k]);
    this.race.update(STEP, inputs.length > 1 ? inputs : inputs[0]);
    this.at = i + 1;
  }

  /**
   * Puts the race at step n (clamped to the recording): the nearest kept state at or before it,
   * then the steps from there.
   * @param {number} n
   */
  seek(n) {
    const to = Math.max(0, Math.min(this.steps, Math.round(n)));
    const from = Math.floor(to / KEEP_EVERY);
    if (!(this.at <= to && this.at >= from * KEEP_EVERY)) {
      restoreState(this.race, this.kept[from]);
      this.at = from * KEEP_EVERY;
    }
    while (this.at < to) this.advance();
  }
}

/**
 * A replay read and checked for this game: its race ready to watch, or why it is refused.
 * @param {unknown} value
 * @returns {{ok: true, replayer: Replayer} | {ok: false, message: string}}
 */
export function openReplay(value) {
  const read = readReplay(value);
  if (read.ok === false) return { ok: false, message: read.message };
  if (read.replay.game !== GAME_VERSION) return { ok: false, message: REPLAY_MESSAGES.version };
  const replayer = new Replayer(read.replay, read.flags);
  if (!replayer.plays) return { ok: false, message: REPLAY_MESSAGES.misplayed };
  return { ok: true, replayer };
}

// ---- cameras ---------------------------------------------------------------------------------------

/**
 * A car the replay can follow: a player's, or a rival's.
 * @typedef {{name: string, player: import('../engine.js').PlayerCar | null, rival: import('../engine.js').Rival | null}} Followed
 */

/** The cars of a race, the players first, by name. @param {Race} race @returns {Followed[]} */
export function followable(race) {
  /** @type {Followed[]} */
  const out = race.players.map((p) => ({ name: race.players.length > 1 ? PLAYER_LABELS[p.index] : t('driver-you'), player: p, rival: null }));
  for (const r of race.rivals) out.push({ name: r.name, player: null, rival: r });
  return out;
}

/** A camera's height over the road's, how far behind the car it stands, and to the side. */
const RIGS = {
  behind: { lift: 0, back: 0 },
  high: { lift: 1500, back: 3000 },
  far: { lift: 500, back: 2600 },
  roadside: { lift: -350, back: 0 },
};
/** How far ahead of the car the roadside camera waits, and how far the car gets before it moves on. */
const WAIT_AHEAD = 2 * SEG_LEN;
const MOVE_ON = 70 * SEG_LEN;

/** The nudge photo mode gives the camera: back, up and sideways, in world units and road widths. */
export const NUDGE_LIMITS = { back: 3000, up: 2500, side: 2.5 };

/**
 * Moves a photo camera a little, within its limits: forward only a third as far as back (the
 * car would fill the picture), and down no lower than the road lets it.
 * @param {{back: number, up: number, side: number}} nudge @param {'back' | 'up' | 'side'} what @param {number} by
 */
export function nudged(nudge, what, by) {
  const lim = NUDGE_LIMITS[what];
  nudge[what] = U.clamp(nudge[what] + by, what === 'back' ? -lim / 3 : what === 'up' ? -600 : -lim, lim);
}

/**
 * The car a camera is: where it stands for a frame, as a view reads a car. It follows the
 * followed car from its rig's height and distance, or for the roadside camera stands still.
 */
export class CameraCar {
  /** @param {Race} race */
  constructor(race) {
    this.race = race;
    const p0 = race.players[0];
    this.pdist = 0;
    this.position = 0;
    this.playerX = 0;
    this.speed = 0;
    this.speedPct = 0;
    this.steer = 0;
    this.lean = 0;
    this.braking = false;
    this.nitroOn = false;
    this.shake = 0;
    this.jolted = false;
    this.skyOff = 0;
    this.farOff = 0;
    this.nearOff = 0;
    this.before = { pdist: 0, playerX: 0, steer: 0, lean: 0, skyOff: 0, farOff: 0, nearOff: 0 };
    this.carImg = p0.carImg;
    /** @type {import('../effects.js').Particle[]} */
    this.particles = [];
    this.snow = p0.snow;
    /** Where the roadside camera stands, as a camera distance; NaN until placed. */
    this.spot = NaN;
    this.side = 1;
  }

  /**
   * Stands the camera for the step the race is at.
   * @param {Followed} f @param {Camera} camera @param {{back: number, up: number, side: number}} nudge
   */
  aim(f, camera, nudge) {
    const race = this.race;
    const rig = RIGS[camera];
    const dist = f.player ? f.player.pdist + PLAYER_Z : /** @type {import('../engine.js').Rival} */ (f.rival).dist;
    const was = f.player ? f.player.before.pdist + PLAYER_Z : /** @type {import('../engine.js').Rival} */ (f.rival).wasDist;
    const x = f.player ? f.player.playerX : /** @type {import('../engine.js').Rival} */ (f.rival).offset;
    const wasX = f.player ? f.player.before.playerX : /** @type {import('../engine.js').Rival} */ (f.rival).wasOffset;
    const back = rig.back + nudge.back;
    let at = dist - PLAYER_Z - back;
    let wasAt = was - PLAYER_Z - back;
    let cx = x + nudge.side;
    let wasCx = wasX + nudge.side;
    if (camera === 'roadside') {
      // It waits ahead beside the road, lets the car by, and moves on once the car is far off.
      const gone = dist - PLAYER_Z - this.spot;
      if (!(gone < MOVE_ON) || gone < -WAIT_AHEAD * 4) {
        this.spot = dist - PLAYER_Z + WAIT_AHEAD;
        this.side = -this.side;
      }
      at = this.spot - nudge.back;
      wasAt = at;
      cx = 1.05 * this.side + nudge.side;
      wasCx = cx;
    } else {
      this.spot = NaN;
    }
    const p0 = f.player ?? race.players[0];
    const L = race.L;
    this.pdist = at;
    this.position = ((at % L) + L) % L;
    this.playerX = cx;
    this.speed = f.player ? f.player.speed : /** @type {import('../engine.js').Rival} */ (f.rival).speed;
    this.skyOff = p0.skyOff;
    this.farOff = p0.farOff;
    this.nearOff = p0.nearOff;
    const b = this.before;
    b.pdist = wasAt;
    b.playerX = wasCx;
    b.skyOff = p0.before.skyOff;
    b.farOff = p0.before.farOff;
    b.nearOff = p0.before.nearOff;
    this.snow = p0.snow;
    return rig.lift + nudge.up;
  }
}

// ---- the mode --------------------------------------------------------------------------------------

/**
 * What the replay's controls see and change.
 * @typedef {object} ReplayControls
 * @property {Replayer} replayer
 * @property {number} speed index into SPEEDS
 * @property {boolean} paused
 * @property {Camera} camera
 * @property {number} follow index into the followable cars
 * @property {Followed[]} cars
 * @property {boolean} clean the display hidden, for a clean picture
 * @property {{back: number, up: number, side: number}} nudge photo mode's move of the camera
 * @property {string} exitTo the screen to show once the replay ends
 */

/**
 * A replay as a mode: watched through the replay screen, which drives it.
 * @param {Replayer} replayer @param {string} exitTo the screen to go back to
 * @returns {Mode & {controls: ReplayControls, drawPicture: (ctx: Ctx) => void}}
 */
export function replayMode(replayer, exitTo) {
  const race = replayer.race;
  /** @type {ReplayControls} */
  const controls = {
    replayer, speed: 2, paused: false, camera: 'behind', follow: 0, cars: followable(race), clean: false,
    nudge: { back: 0, up: 0, side: 0 }, exitTo,
  };
  // The sound plays with the picture at 1x and only then; seeking and other speeds are silent.
  let heard = false;
  /** @type {RaceListener} */
  const sound = {};
  for (const [name, fn] of Object.entries(raceSound)) {
    /** @type {any} */ (sound)[name] = (/** @type {any[]} */ ...args) => {
      if (heard) /** @type {Function} */ (fn)(...args);
    };
  }
  race.listen(raceParticles).listen(sound);
  const views = race.players.map((p) => new RaceView(race, p));
  const cam = new CameraCar(race);
  const camView = new RaceView(race, /** @type {any} */ (cam));
  camView.self = false;
  let acc = 0;

  const quiet = () => {
    Sound.stopEngine();
    for (let k = 0; k < race.players.length; k++) Sound.setNitro(false, k);
  };

  /**
   * The frame: as raced from behind a player's car, or from the camera car.
   * @param {Ctx} ctx @param {number} alpha @param {boolean} hud
   */
  function drawFrame(ctx, alpha, hud) {
    const f = controls.cars[controls.follow];
    const n = controls.nudge;
    const asRaced = controls.camera === 'behind' && f.player && !n.back && !n.up && !n.side;
    if (asRaced && f.player) {
      views[f.player.index].draw(ctx, 0, 0, W, H, alpha);
    } else {
      camView.lift = cam.aim(f, controls.camera, n);
      camView.draw(ctx, 0, 0, W, H, alpha);
    }
    if (hud && race.players.length === 1) drawHUD(race, ctx, 0, race.players[0].carIndex);
  }

  return {
    kind: 'replay',
    race,
    track: replayer.replay.track,
    seats: [],
    results: exitTo,
    screen: 'replay',
    music: 'race',
    controls,
    step() {
      const was = heard;
      heard = !controls.paused && SPEEDS[controls.speed] === 1;
      if (was && !heard) quiet();
      if (controls.paused || replayer.at >= replayer.steps) {
        if (replayer.at >= replayer.steps) controls.paused = true;
        return;
      }
      acc += SPEEDS[controls.speed];
      while (acc >= 1 && replayer.at < replayer.steps) {
        acc -= 1;
        replayer.advance();
      }
    },
    draw(ctx, alpha, _dt, hud) {
      // Slower than 1x, a step is drawn over several frames: blended by how far into it the replay is.
      const a = controls.paused ? 0 : SPEEDS[controls.speed] < 1 ? acc : alpha;
      drawFrame(ctx, a, hud && !controls.clean);
    },
    drawPicture(ctx) {
      drawFrame(ctx, 0, false);
    },
    resultsAfter: () => -Infinity,
    again: null,
    quiet,
  };
}

/** Who is being followed, for the controls. @param {ReplayControls} c */
export const followedName = (c) => c.cars[c.follow].name;
