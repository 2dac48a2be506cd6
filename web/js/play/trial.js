// A time trial: three laps alone on the road under the same rules for everyone, against the
// ghost of the best lap on the track or a friend's lap from a code. It pays nothing: a lap that
// beats the best is kept as the track's ghost in the save, and that is all it leaves.

import { viewOf } from '../render.js';
import { drawHUD, BEST_AFTER_FINISH } from '../hud.js';
import { TrialRun, trialTracks } from '../trial.js';
import { lapOf, keepLap, forgetLap } from '../made.js';
import { getSave, writeSave } from '../store.js';
import { announceLap, raced } from './common.js';
import { W, H, session } from './session.js';
import { t } from '../i18n.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../ghost.js').Ghost} Ghost */
/** @typedef {import('../generate.js').TrackRef} TrackRef */

/** Said before the start of a challenge on a catalog track the player has not unlocked. */
export const NOT_UNLOCKED = 'trial-not-unlocked';

/**
 * Whether a trial's track is a catalog track the player has not unlocked: one reached only
 * through a friend's code, which is an invitation. @param {TrackRef} t
 */
export const lockedTrack = (t) => typeof t === 'number' && t >= trialTracks(getSave());

/**
 * A time trial on a track in a car, against its best lap or a challenge's lap. Null, changing
 * nothing, when the challenge's lap does not replay here.
 * @param {TrackRef} track @param {number} car CARS row @param {Ghost | null} [challenge]
 * @returns {(Mode & {trial: TrialRun}) | null}
 */
export function trialMode(track, car, challenge = null) {
  const sv = getSave();
  const own = lapOf(sv, track);
  /** @type {TrialRun} */
  const run = new TrialRun(track, car, {
    ghost: challenge ?? own, challenge: !!challenge, ownBest: own?.steps ?? 0, onBest: keepBest,
  });
  if (challenge && !run.ghost) return null;
  // A kept lap that no longer replays to its time is dropped, so the next good lap replaces it.
  if (own && !challenge && !run.ghost) {
    forgetLap(sv, track);
    run.forgetBest();
    writeSave();
  }
  // On a track not unlocked yet the trial keeps no lap, and says so before the start.
  if (lockedTrack(track)) {
    run.onBest = null;
    run.race.banner = t(NOT_UNLOCKED);
  }
  /** A new best lap becomes the track's ghost in the save. @param {Ghost} g */
  function keepBest(g) {
    const kept = keepLap(getSave(), g);
    if (kept === 'stored') writeSave();
    else if (kept === 'too-long') run.tooLong = true;
  }
  const race = raced(run.race);
  const view = viewOf(race);
  race.onLap = announceLap;
  const start = run.startGhost;
  return {
    kind: 'trial',
    race,
    track,
    seats: [],
    results: 'tresults',
    music: 'race',
    trial: run,
    step(inputs) {
      run.step(inputs[0]);
    },
    draw(ctx, alpha, _dt, hud) {
      view.draw(ctx, 0, 0, W, H, alpha);
      if (hud) drawHUD(race, ctx, session.wait, car, false, run.hud());
    },
    // A best lap on a trial's last lap is said after FINISH!, before the results.
    resultsAfter: () => (run.bestAtFinish ? -BEST_AFTER_FINISH + 0.4 : 0),
    again: () => trialMode(track, car, run.challenge ? start : null) ?? trialMode(track, car),
  };
}
