// A worker of the checking pool: replays submitted runs through the game's own modules from
// the web root, unchanged, and keeps the tracks it has built (a board's runs are all on one
// road, and building it is half the cost of a lap's replay).
import './no-canvas.js';
import { replayRun } from '../web/js/runs.js';
import { reviewOf } from './review.js';

/** Built tracks kept, by track; the oldest goes when there are more. */
const KEEP_TRACKS = 32;
/** @type {Map<string, import('../web/js/levels.js').Track>} */
const tracks = new Map();

/**
 * @param {{ run: unknown }} task
 * @returns {{ ok: false, why: string, message: string } |
 *   { ok: true, run: import('../web/js/runs.js').Run, steps: number, laps: number[], best: number, code: string, finished: boolean, review: string | null }}
 */
export default function check({ run }) {
  const r = replayRun(run, { tracks });
  while (tracks.size > KEEP_TRACKS) tracks.delete(/** @type {string} */ (tracks.keys().next().value));
  if (r.ok === false) return { ok: false, why: r.why, message: r.message };
  return {
    ok: true, run: r.run, steps: r.flags.length, laps: r.laps, best: r.best, code: r.code, finished: r.finished,
    review: reviewOf(r.flags),
  };
}
