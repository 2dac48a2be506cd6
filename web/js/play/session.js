// The race session: the one mode being played (a race of some kind, or the attract race behind
// the menus) and where it stands: on the road, paused, or behind its results. The frame loop
// hands it each frame; it steps the mode's race in fixed steps with its drivers' input, draws
// it, and opens the mode's results once its finish has had its moment. Every kind of race is a
// mode of its own beside this module (play/*.js): the session knows none of them by name.

import { Sound } from '../audio.js';
import { Clock } from '../clock.js';
import { seatPlayers, drivingInputs } from '../input/seats.js';
import { startRecording, recordStep, keepRecording } from './recorder.js';

/** @typedef {import('../engine.js').Race} Race */
/** @typedef {import('../engine.js').InputState} InputState */
/** @typedef {import('../generate.js').TrackRef} TrackRef */
/** @typedef {import('../input/seats.js').Device} Device */
/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

/**
 * One kind of race in play: it builds its race, says who drives it and with what, steps and
 * draws it, pays its finish (or not) and names its results. A mode is made to be played once;
 * `again` makes a fresh one for Restart, Retry and Rematch.
 * @typedef {object} Mode
 * @property {'attract' | 'race' | 'champ' | 'trial' | 'shared' | 'replay'} kind
 * @property {Race} race
 * @property {TrackRef} track
 * @property {readonly Device[]} seats what each player drives with; empty when one player
 *   drives with every device (and for the attract race, which drives itself)
 * @property {string} results the screen its results are shown on
 * @property {'menu' | 'race'} music
 * @property {(inputs: readonly InputState[]) => void} step one step, each player's input by player
 * @property {(ctx: Ctx, alpha: number, dt: number, hud: boolean) => void} draw the frame, with
 *   the display when `hud`
 * @property {() => number} resultsAfter how long after the finish the results open, seconds of
 *   play counted from the finish (negative: longer); checked against the session's wait
 * @property {(() => Mode) | null} again the same race from its start, or null when it is not run again
 * @property {() => void} [quiet] silences its cars: the race stands still behind a menu
 * @property {import('../trial.js').TrialRun} [trial] the time trial, when the race is one
 * @property {string} [nextLabel] what the results' Next button says, for a race of a series
 * @property {import('./shared.js').SharedSetup} [setup] the players, cars and devices of a shared-screen race
 * @property {import('../split.js').SplitScreen} [split] the shared screen's halves
 * @property {string} [screen] the screen it is watched through, for a replay (which has no results)
 */

/** The stage's size. */
export const W = 1280;
export const H = 720;
/** From the finish line to the results, in seconds of unpaused frames. */
export const RESULTS_WAIT = 1.6;

/**
 * What the session is doing: a race on the road, paused behind the pause menu, or finished
 * behind its results; 'menu' while the attract race runs behind the menus; 'replay' while a
 * replay is watched (over whatever was in play, which waits for it behind).
 * @typedef {'menu' | 'race' | 'paused' | 'results' | 'replay'} Phase
 */

/**
 * @typedef {object} SessionHooks
 * @property {(screen: string) => void} show opens a screen
 */

/** @type {SessionHooks} */
let hooks = { show: () => {} };
/** @type {Mode | null} */
let current = null;
/** @type {Phase} */
let phase = 'menu';
/** Counts down from the finish to the results. */
let wait = 0;
/** The race in play being recorded, until its results open. @type {import('./recorder.js').Recording | null} */
let recording = null;
/** The replay of the last race whose results opened, when it could be kept. @type {import('../replays.js').Replay | null} */
let lastReplay = null;
/** What a replay was put in play over, and where it stood, to go back to. @type {{mode: Mode, phase: Phase} | null} */
let behind = null;
/** While a paused race is photographed, what the stage shows in place of the race as raced. @type {((ctx: Ctx) => void) | null} */
let picture = null;
/** Display frames to race steps, and how far past the last step a frame draws. */
const clock = Clock.create(typeof performance !== 'undefined' ? performance.now() : 0);

/** The session as the rest of the game sees it. */
export const session = {
  /** @returns {Mode | null} the mode in play */
  get mode() { return current; },
  /** @returns {Race | null} its race */
  get race() { return current ? current.race : null; },
  /** @returns {Phase} */
  get phase() { return phase; },
  /** Seconds left before the results open, once the race is finished. */
  get wait() { return wait; },
  /** @returns {import('../replays.js').Replay | null} the last finished race's replay */
  get replay() { return lastReplay; },
};

/** @param {SessionHooks} h */
export function initSession(h) {
  hooks = h;
}

/** Silences the cars of the mode in play. */
function quietCars() {
  Sound.stopEngine();
  if (current?.quiet) current.quiet();
  else Sound.setNitro(false);
}

/**
 * Puts a mode in play, in place of the one before: the attract race goes behind the menus, a
 * race goes on the road with its display.
 * @param {Mode} mode
 */
export function play(mode) {
  quietCars();
  picture = null;
  if (mode.kind === 'replay') {
    // Watched over the race it records (its results wait behind) or over the menus' race.
    behind ??= current ? { mode: current, phase } : null;
  } else {
    behind = null;
    recording = startRecording(mode);
  }
  current = mode;
  seatPlayers(mode.seats);
  Sound.setPlayers(Math.max(1, mode.race.players.length));
  Sound.setMusicMode(mode.music);
  wait = RESULTS_WAIT;
  if (mode.kind === 'attract') {
    phase = 'menu';
    return;
  }
  if (mode.kind === 'replay') {
    phase = 'replay';
    hooks.show(mode.screen ?? 'menu');
    return;
  }
  phase = 'race';
  hooks.show('hud');
}

/**
 * Ends the replay in play: what it was put in play over comes back as it stood (a race behind
 * its results, the menus' race). False when no replay is in play.
 */
export function leaveReplay() {
  if (current?.kind !== 'replay') return false;
  quietCars();
  const back = behind;
  behind = null;
  if (!back) return false;
  current = back.mode;
  phase = back.phase;
  seatPlayers(current.seats);
  Sound.setPlayers(Math.max(1, current.race.players.length));
  Sound.setMusicMode(current.music);
  return true;
}

/** Plays the mode in play again from its start, when it can be. */
export function restart() {
  if (current?.again) play(current.again());
}

/** Pauses the race and opens the pause menu. */
export function pause() {
  phase = 'paused';
  quietCars();
  hooks.show('pause');
}

/**
 * Shows a paused race another way (photo mode's moved camera, without the display), or as
 * raced again with null. Only while paused: the race going on again drops it.
 * @param {((ctx: Ctx) => void) | null} draw
 */
export function showPicture(draw) {
  picture = phase === 'paused' ? draw : null;
}

/** Back to the race from the pause menu. */
export function resume() {
  picture = null;
  phase = 'race';
  hooks.show('hud');
}

/**
 * One display frame: the race stepped by the time since the last frame (unless paused), then
 * drawn, and its results opened when their time has come.
 * @param {Ctx} ctx @param {number} now the frame's time in milliseconds
 */
export function frame(ctx, now) {
  const dt = Clock.tick(clock, now);
  const m = current;
  if (!m) return;
  if (phase !== 'paused') {
    const inputs = drivingInputs();
    const rec = recording;
    for (let n = Clock.steps(clock, dt); n > 0; n--) {
      // What the race is given is what it records, before it steps with it.
      if (rec) recordStep(rec, inputs);
      m.step(inputs);
    }
  }
  if (picture && phase === 'paused') picture(ctx);
  else m.draw(ctx, Clock.alpha(clock), dt, phase !== 'menu');
  if (phase === 'race' && m.race.state === 'finished') {
    wait -= dt;
    if (wait <= m.resultsAfter()) {
      phase = 'results';
      lastReplay = recording ? keepRecording(recording) : null;
      recording = null;
      hooks.show(m.results);
    }
  }
}
