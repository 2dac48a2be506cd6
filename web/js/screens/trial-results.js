// The results of a time trial: every lap with the best marked, the total, whether a record
// fell, the challenge code of the track's best lap, sending the run to the online board (said
// first, and only on the player's word), and Track Select, a race against your best lap, and
// after a friend's challenge that challenge again.

import { Sound } from '../audio.js';
import { CARS } from '../catalog.js';
import { STEP } from '../road.js';
import { fmtSteps, fmtGap } from '../trial.js';
import { encodeChallenge } from '../codes.js';
import { dayOf, dayRecipe, sameRecipe } from '../generate.js';
import { trackTitle } from './cards.js';
import { runOfTrial } from '../runs.js';
import { boardClient, CLIENT_MESSAGES } from '../board-client.js';
import { boardOf, queueSend, cleanName, BOARD_MESSAGES } from '../board.js';
import { boardNow, flushSends, tokenFor } from '../board-sync.js';
import { lapOf } from '../made.js';
import { getSave, writeSave } from '../store.js';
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
/** @type {TrialRun | null} the last run handed to the board: it is sent once */
let sentRun = null;
/** @type {string | null} the board the question named */
let askedBase = null;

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
  $('tr-track').textContent = trackTitle(run.track) + ' · ' + CARS[run.car].name;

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
  resetSend(run);
}

/**
 * The day a run on a made track was driven for, when its road is the track of the day (today's,
 * or yesterday's for a run started before midnight): it goes on that day's board.
 * @param {TrialRun} run
 */
function dayOfRun(run) {
  if (typeof run.track === 'number') return undefined;
  const now = Date.now();
  for (const d of [dayOf(now), dayOf(now - 86_400_000)]) if (sameRecipe(dayRecipe(d), run.track)) return d;
  return undefined;
}

/** The send row as a run's results open: offered for any run with a lap to rank. @param {TrialRun} run */
function resetSend(run) {
  const btn = /** @type {HTMLButtonElement} */ ($('b-tr-send'));
  const can = run.bestOfRun > 0 && !run.tooLong;
  btn.classList.toggle('hidden', !can);
  btn.disabled = sentRun === run;
  btn.textContent = sentRun === run ? t('send-sent') : t('ui-send-to-the-board');
  $('tr-ask').classList.add('hidden');
  $('s-tresults').classList.remove('asking');
  $('tr-sent').textContent = '';
  $('tr-sent').classList.remove('bad');
  askedBase = null;
}

/** @param {string} text @param {boolean} [bad] */
function sendLine(text, bad = false) {
  $('tr-sent').textContent = text;
  $('tr-sent').classList.toggle('bad', bad);
}

/** Send to the board: says what would go where, and asks for the name, before anything is sent. */
async function askSend() {
  const run = shownRun;
  if (!run || sentRun === run) return;
  const base = await boardNow();
  if (run !== shownRun) return;
  if (!base) {
    sendLine(BOARD_MESSAGES.noAddress, true);
    return;
  }
  askedBase = base;
  $('tr-ask-what').textContent = t('send-what', { base });
  const field = /** @type {HTMLInputElement} */ ($('tr-name'));
  field.value = boardOf(getSave()).name ?? '';
  $('tr-ask').classList.remove('hidden');
  $('s-tresults').classList.add('asking');
  $('b-tr-send').classList.add('hidden');
  sendLine('');
  if (field.value) $('b-tr-send-yes').focus();
  else field.focus();
}

/** The player said yes: the run waits in the save, then goes when the board answers. */
async function confirmSend() {
  const run = shownRun;
  const base = askedBase;
  if (!run || !base || sentRun === run) return;
  const name = cleanName(/** @type {HTMLInputElement} */ ($('tr-name')).value);
  if (!name) {
    sendLine(BOARD_MESSAGES.name, true);
    return;
  }
  const sv = getSave();
  const b = boardOf(sv);
  const token = tokenFor(b, base);
  // A new name for a player the board knows already: renamed there first, so a refused name
  // is said before the run goes.
  if (token && b.name !== name) {
    const renamed = await boardClient(base).rename(token, name);
    if (run !== shownRun) return;
    if (renamed.ok === false && renamed.kind === 'refused') {
      sendLine(renamed.message, true);
      return;
    }
  }
  const queued = queueSend(sv, base, runOfTrial(run, dayOfRun(run)), run.bestOfRun, name);
  if (queued.ok === false) {
    sendLine(queued.message, true);
    return;
  }
  writeSave();
  sentRun = run;
  $('tr-ask').classList.add('hidden');
  $('s-tresults').classList.remove('asking');
  const btn = /** @type {HTMLButtonElement} */ ($('b-tr-send'));
  btn.classList.remove('hidden');
  btn.disabled = true;
  btn.textContent = t('send-sent');
  sendLine(t('send-sending'));
  const outcomes = await flushSends();
  if (run !== shownRun) return;
  const mine = outcomes.at(-1);
  if (!mine || mine.state === 'waiting') {
    btn.textContent = t('send-waiting');
    sendLine(t('send-waits', { why: mine?.message ?? CLIENT_MESSAGES.offline }), true);
  } else {
    sendLine(mine.message, mine.state === 'refused');
    // A refused run may be sent again once the reason is dealt with (another name, say).
    if (mine.state === 'refused') {
      sentRun = null;
      btn.disabled = false;
      btn.textContent = t('ui-send-to-the-board');
    }
  }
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
    $('b-tr-send').addEventListener('click', () => {
      Sound.click();
      askSend();
    });
    $('b-tr-send-yes').addEventListener('click', () => {
      Sound.click();
      confirmSend();
    });
    $('b-tr-send-no').addEventListener('click', () => {
      Sound.click();
      if (shownRun) resetSend(shownRun);
      $('b-tr-send').focus();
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
  // Enter in the name field sends.
  key(e) {
    if (e.target !== $('tr-name') || e.key !== 'Enter') return false;
    e.preventDefault();
    $('b-tr-send-yes').click();
    return true;
  },
};
