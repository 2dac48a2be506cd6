// The results of a time trial: every lap with the best marked, the total, whether a record
// fell, the challenge code of the track's best lap, and Track Select, a race against your best
// lap, and after a friend's challenge that challenge again.

import { Sound } from '../audio.js';
import { CARS } from '../catalog.js';
import { STEP } from '../road.js';
import { fmtSteps, fmtGap } from '../trial.js';
import { encodeChallenge } from '../codes.js';
import { trackName } from '../generate.js';
import { lapOf } from '../made.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';
import { show, onTrail } from '../router.js';
import { copyCode } from './copy-code.js';
import { lockedTrack } from '../play/trial.js';
import { t } from '../i18n.js';

/** @typedef {import('../trial.js').TrialRun} TrialRun */

/** @type {import('../router.js').Shell} */
let shell = null;
/** @type {TrialRun | null} the run whose results are up */
let shownRun = null;

/**
 * The results of a finished trial: every lap with the best marked, the total, whether a
 * record fell, and the challenge code of the track's best lap.
 * @param {TrialRun} run
 */
function showTrialResults(run) {
  shownRun = run;
  const best = run.bestOfRun;
  const rows = $('tr-laps');
  rows.replaceChildren();
  /** @param {string} label @param {string} value @param {boolean} [mark] */
  const row = (label, value, mark = false) => {
    const div = document.createElement('div');
    const name = document.createElement('span');
    name.textContent = label;
    const b = document.createElement('b');
    b.textContent = value;
    if (mark) {
      div.className = 'best-lap';
      const tag = document.createElement('em');
      tag.textContent = t('tresults-best-mark');
      name.append(' ', tag);
    }
    div.append(name, b);
    rows.append(div);
  };
  // Two laps of the same time: the first one set it.
  const bestAt = run.laps.indexOf(best);
  run.laps.forEach((steps, i) => row(t('tresults-lap', { lap: i + 1 }), fmtSteps(steps), i === bestAt));
  row(t('tresults-total'), fmtSteps(run.laps.reduce((a, b) => a + b, 0)));

  const locked = lockedTrack(run.track);
  let line;
  if (locked) line = t('tresults-locked');
  else if (run.tooLong) line = t('tresults-too-long');
  else if (run.recordFell) line = run.bestBefore ? t('tresults-new-best', { time: fmtSteps(best), before: fmtSteps(run.bestBefore) }) : t('tresults-first-best', { time: fmtSteps(best) });
  else line = t('tresults-best-stays', { time: fmtSteps(run.bestBefore), gap: fmtGap((best - run.bestBefore) * STEP) });
  if (run.challenge && run.startGhost) {
    const d = (best - run.startGhost.steps) * STEP;
    line += d < 0 ? t('tresults-challenge-beaten', { gap: fmtGap(d).slice(1) }) : t('tresults-challenge-stands', { gap: fmtGap(d) });
  }
  $('tr-record').textContent = line;
  $('tr-title').textContent = run.recordFell && !locked ? t('tresults-record') : t('ui-time-trial');
  $('tr-track').textContent = trackName(run.track) + ' · ' + CARS[run.car].name;

  const own = lapOf(getSave(), run.track);
  const copy = /** @type {HTMLButtonElement} */ ($('b-tr-copy'));
  copy.disabled = !own;
  copy.classList.toggle('gray', !own);
  $('tr-code').classList.add('hidden');
  $('tr-copied').textContent = own || locked ? '' : t('tresults-no-lap');
  // One button per thing to do: your own best lap, the friend's lap again, another track.
  $('b-tr-retry').textContent = own ? t('ui-race-your-best-lap') : t('ui-retry');
  $('b-tr-retry').classList.toggle('hidden', locked);
  $('b-tr-ghost').classList.toggle('hidden', !run.challenge);
  $('s-tresults').dataset.first = run.challenge ? 'b-tr-ghost' : 'b-tr-retry';
}

/** Puts the track's best lap on the clipboard as a challenge code, and shows it. */
function copyOwn() {
  const own = shownRun ? lapOf(getSave(), shownRun.track) : null;
  if (!own) return;
  copyCode(encodeChallenge(own), /** @type {HTMLInputElement} */ ($('tr-code')), $('tr-copied'),
    t('tresults-copied'));
}

/** @type {import('../router.js').Screen} */
export const tresults = {
  id: 'tresults',
  init(s) {
    shell = s;
    $('b-tr-copy').addEventListener('click', () => {
      Sound.click();
      copyOwn();
    });
    const codeOut = /** @type {HTMLInputElement} */ ($('tr-code'));
    codeOut.addEventListener('focus', () => codeOut.select());
    $('b-tr-levels').addEventListener('click', () => {
      Sound.click();
      shell.attract();
      // The time trial screen for a catalog track, the custom track's for a made one or the
      // day's (the way it was opened, when the trial was started from there).
      show(onTrail('custom') || (shownRun && typeof shownRun.track !== 'number') ? 'custom' : 'trial');
    });
    $('b-tr-retry').addEventListener('click', () => {
      Sound.click();
      if (shownRun) shell.startTrial(shownRun.track, null);
    });
    $('b-tr-ghost').addEventListener('click', () => {
      Sound.click();
      if (shownRun?.challenge) shell.startTrial(shownRun.track, shownRun.startGhost);
    });
  },
  open() {
    const m = shell.play;
    if (m?.trial) showTrialResults(m.trial);
  },
};
