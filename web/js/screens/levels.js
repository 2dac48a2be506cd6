// The track screen: a card per track at the selected difficulty (stars, best time, locked or
// not), the difficulty row, and the ways to the time trials and the championship.

import { Sound } from '../audio.js';
import { LEVELS } from '../catalog.js';
import { fmtTime } from '../hud.js';
import { progOf } from '../save.js';
import { getSave, writeSave } from '../store.js';
import { $ } from '../dom.js';
import { trackCard } from './cards.js';
import { syncChampButton, pressChamp } from './champ.js';
import { t } from '../i18n.js';

const TRACKS = LEVELS.length;
/** @type {import('../router.js').Shell} */
let shell = null;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let lockTimer;

/** The difficulty row shows the selected one. */
export function syncDiff() {
  const sv = getSave();
  for (const b of document.querySelectorAll('.diff button[data-diff]')) {
    const on = Number(/** @type {HTMLElement} */ (b).dataset.diff) === sv.diff;
    b.classList.toggle('on', on);
    b.setAttribute('aria-pressed', String(on));
  }
}

/** Fills the track grid for the selected difficulty. */
export function buildLevels() {
  syncDiff();
  const grid = $('level-grid');
  grid.replaceChildren();
  const p = progOf(getSave());
  for (let i = 0; i < TRACKS; i++) {
    const locked = i >= p.unlocked;
    grid.append(trackCard(i, {
      picture: shell.thumb(i),
      best: t('levels-best', { time: fmtTime(p.best[i]) }),
      locked,
      stars: p.stars[i],
      delay: 0.05 * i,
      onClick: locked ? () => lockedCard(i) : () => {
        Sound.click();
        shell.startRace(i);
      },
    }));
  }
  syncChampButton();
}

/** A locked card says why it cannot start a race. @param {number} i */
function lockedCard(i) {
  Sound.nope();
  note(t('levels-locked', { before: LEVELS[i - 1].name, track: LEVELS[i].name }));
}

/** Shows a few words in the screen's note line for a while. @param {string} text */
function note(text) {
  const el = $('lvl-note');
  el.textContent = text;
  el.classList.add('show');
  clearTimeout(lockTimer);
  lockTimer = setTimeout(() => el.classList.remove('show'), 3000);
}

/** @param {number} i */
function setDiff(i) {
  const sv = getSave();
  if (sv.diff === i) return;
  sv.diff = i;
  writeSave();
  Sound.click();
  syncDiff();
  buildLevels();
}

/** @type {import('../router.js').Screen} */
export const levels = {
  id: 'levels',
  init(s) {
    shell = s;
    for (const b of document.querySelectorAll('.diff button[data-diff]')) {
      b.addEventListener('click', () => setDiff(Number(/** @type {HTMLElement} */ (b).dataset.diff)));
    }
    $('b-champ').addEventListener('click', () => pressChamp(note));
  },
  open: buildLevels,
};
