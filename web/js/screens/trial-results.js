// The results of a time trial: every lap with the best marked, the total, whether a record
// fell, the challenge code of the track's best lap, and Track Select, Retry and a race against
// the ghost again.

import { Sound } from '../audio.js';
import { CARS, LEVELS } from '../levels.js';
import { STEP } from '../engine.js';
import { fmtSteps, fmtGap, ghostOf, encodeChallenge } from '../trial.js';
import { getSave } from '../store.js';
import { $ } from '../dom.js';
import { show } from '../router.js';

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
      tag.textContent = '★ best';
      name.append(' ', tag);
    }
    div.append(name, b);
    rows.append(div);
  };
  run.laps.forEach((steps, i) => row('Lap ' + (i + 1), fmtSteps(steps), steps === best));
  row('Total', fmtSteps(run.laps.reduce((a, b) => a + b, 0)));

  let line;
  if (run.tooLong) line = 'That lap was too long to keep as a ghost.';
  else if (run.recordFell) line = run.bestBefore ? 'New best lap! ' + fmtSteps(best) + ' beats ' + fmtSteps(run.bestBefore) : 'First best lap set: ' + fmtSteps(best);
  else line = 'Best lap stays ' + fmtSteps(run.bestBefore) + ' (' + fmtGap((best - run.bestBefore) * STEP) + ')';
  if (run.challenge && run.startGhost) {
    const d = (best - run.startGhost.steps) * STEP;
    line += d < 0 ? ' · Challenge beaten by ' + fmtGap(d).slice(1) + '!' : ' · The challenge stands: ' + fmtGap(d);
  }
  $('tr-record').textContent = line;
  $('tr-title').textContent = run.recordFell ? 'New Record!' : 'Time Trial';
  $('tr-track').textContent = LEVELS[run.track].name + ' · ' + CARS[run.car].name;

  const own = ghostOf(getSave(), run.track);
  const copy = /** @type {HTMLButtonElement} */ ($('b-tr-copy'));
  copy.disabled = !own;
  copy.classList.toggle('gray', !own);
  $('tr-code').classList.add('hidden');
  $('tr-copied').textContent = own ? '' : 'No lap kept on this track yet.';
  $('b-tr-ghost').textContent = run.challenge ? 'Race the challenge again' : 'Race the ghost again';
}

/**
 * Puts the track's best lap on the clipboard as a challenge code. Where the page may not
 * write the clipboard, the code is shown selected in a field to copy by hand; it is shown
 * either way, so the player can see what was copied.
 */
async function copyCode() {
  if (!shownRun) return;
  const own = ghostOf(getSave(), shownRun.track);
  if (!own) return;
  const code = encodeChallenge(own);
  const field = /** @type {HTMLInputElement} */ ($('tr-code'));
  const status = $('tr-copied');
  field.value = code;
  field.classList.remove('hidden');
  let copied = false;
  try {
    await navigator.clipboard.writeText(code);
    copied = true;
  } catch {
    copied = false;
  }
  field.focus();
  field.select();
  if (!copied) {
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
  }
  status.textContent = copied
    ? 'Challenge code copied! Send it to a friend.'
    : 'Copying is not allowed here: press Ctrl+C to copy the selected code.';
}

/** @type {import('../router.js').Screen} */
export const tresults = {
  id: 'tresults',
  init(s) {
    shell = s;
    $('b-tr-copy').addEventListener('click', () => {
      Sound.click();
      copyCode();
    });
    const codeOut = /** @type {HTMLInputElement} */ ($('tr-code'));
    codeOut.addEventListener('focus', () => codeOut.select());
    $('b-tr-levels').addEventListener('click', () => {
      Sound.click();
      shell.attract();
      show('trial');
    });
    $('b-tr-retry').addEventListener('click', () => {
      Sound.click();
      if (shownRun) shell.startTrial(shownRun.track, null);
    });
    $('b-tr-ghost').addEventListener('click', () => {
      Sound.click();
      if (shownRun) shell.startTrial(shownRun.track, shownRun.challenge ? shownRun.startGhost : null);
    });
  },
  open() {
    if (shell.trial) showTrialResults(shell.trial);
  },
  // The code's field keeps its keys to itself.
  key: (e) => e.target === $('tr-code'),
};
