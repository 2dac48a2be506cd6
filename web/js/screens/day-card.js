// The menu's card of the track of the day: today's track (the day in UTC), its picture, its
// name and the best time and lap kept on it; it opens the day's track on the custom-track
// screen, and its Board button the day's online board.

import { Sound } from '../audio.js';
import { fmtTime } from '../hud.js';
import { dayRecipe, dayOf, madeLevel } from '../generate.js';
import { entryOf, lapOf, pruneDays } from '../made.js';
import { fmtSteps } from '../trial.js';
import { getSave, writeSave } from '../store.js';
import { $ } from '../dom.js';
import { t } from '../i18n.js';
import { currentScreen } from '../router.js';

/** @type {import('../router.js').Shell} */
let shell = null;
/** The marks that isolate a text put into a sentence. */
const UNMARK = /[\u2068\u2069]/g;
/** The day whose picture the card shows. */
let painted = '';

/** The modules of the screens the card opens, once in (the page loads them after its first screen). @type {Record<string, any>} */
const screensIn = {};

/** @param {'./custom.js' | './board.js'} mod */
const load = (mod) => (mod === './custom.js' ? import('./custom.js') : import('./board.js')).then((m) => {
  screensIn[mod] = m;
  return m;
});

/**
 * Opens a screen through its module: at once when it is in, else once it is, unless the player
 * has left the menu meanwhile.
 * @param {'./custom.js' | './board.js'} mod @param {(m: any) => void} open
 */
function later(mod, open) {
  if (screensIn[mod]) {
    open(screensIn[mod]);
    return;
  }
  const from = currentScreen();
  load(mod).then((m) => {
    if (currentScreen() === from) open(m);
  });
}

/** Wires the card, once. @param {import('../router.js').Shell} s */
export function initDayCard(s) {
  shell = s;
  $('day-card').addEventListener('click', () => {
    Sound.click();
    later('./custom.js', (m) => m.openDay());
  });
  $('b-day-board').addEventListener('click', () => {
    Sound.click();
    const today = dayOf(Date.now());
    later('./board.js', (m) => m.openBoard(dayRecipe(today), today));
  });
}

/** Fills the card with today's track and what the player has done on it. */
export function fillDayCard() {
  if (!shell) return;
  // The menu is up: the screens the card opens are wanted now, so a press opens one at once.
  for (const mod of /** @type {const} */ (['./custom.js', './board.js'])) if (!screensIn[mod]) load(mod).catch(() => {});
  const today = dayOf(Date.now());
  const recipe = dayRecipe(today);
  const name = madeLevel(recipe).name;
  if (painted !== today) {
    const cv = /** @type {HTMLCanvasElement} */ ($('day-thumb'));
    const c = cv.getContext('2d');
    c?.clearRect(0, 0, cv.width, cv.height);
    c?.drawImage(shell.thumb(recipe), 0, 0);
    painted = today;
  }
  const sv = getSave();
  // The days before the last seven go as the days pass, raced or not.
  if (pruneDays(sv, today)) writeSave();
  const best = entryOf(sv, recipe)?.best ?? 0;
  const lap = lapOf(sv, recipe);
  $('day-name').textContent = name;
  // The times are digits, which keep their order in any sentence: the card's words go without
  // marks of direction, so that they are found, as shown, in the name the card is read by.
  const bestText = (best || lap
    ? t('custom-best', { time: fmtTime(best), lap: lap ? fmtSteps(lap.steps) : '--:--' })
    : t('day-not-raced')).replace(UNMARK, '');
  $('day-best').textContent = bestText;
  $('day-card').setAttribute('aria-label', t('day-card-said', { track: name, best: bestText }).replace(UNMARK, ''));
}
