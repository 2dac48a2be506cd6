// The championship in play, and its pieces on other screens. A season lives in the save
// (`champ`) from its start to its last race: each race is started from it with its own car and
// options, and its finish is recorded into it in the same write that pays the race. The season
// just finished is kept here for its final table and podium once the save has let it go. The
// track screen's Championship button, the menu's offer to continue or abandon a season, and the
// trophy cups shown on them are made here too.

import { Sound } from '../audio.js';
import { DIFFS } from '../catalog.js';
import { RACES, newSeason, lockReason, TROPHIES } from '../championship.js';
import { champRace } from '../play/champ.js';
import { getSave, writeSave } from '../store.js';
import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { t as tr } from '../i18n.js';

/** @typedef {import('../championship.js').Season} Season */
/** @typedef {import('../championship.js').SeasonEnd} SeasonEnd */
/** @typedef {import('../championship.js').Trophy} Trophy */
/** @typedef {import('../router.js').Shell} Shell */

/** @type {{ season: Season, end: SeasonEnd } | null} the season finished in this visit */
let done = null;

/** The season finished last in this visit and how it ended, or null. */
export const seasonDone = () => done;

/**
 * What the offer to go on with a saved season says.
 * @param {Season} season
 */
export const continueLabel = (season) => tr('champ-continue', { race: season.next + 1, races: RACES });

/** A trophy's name as the screens write it. @param {Trophy} t */
export const trophyName = (t) => tr('trophy-' + t);

/**
 * A trophy cup drawn by the style sheet in the trophy's colour with its place (1, 2 or 3) on
 * it, or a hollow outline when there is none. Only a picture: the words go beside it.
 * @param {Trophy | null | undefined} trophy
 * @param {string} [extra] more classes (its size)
 * @returns {HTMLElement}
 */
export function cup(trophy, extra = '') {
  const el = document.createElement('span');
  el.setAttribute('aria-hidden', 'true');
  el.append(document.createElement('i'));
  setCup(el, trophy, extra);
  return el;
}

/**
 * Makes a cup (a span holding one i, the bowl) show a trophy.
 * @param {HTMLElement} el @param {Trophy | null | undefined} trophy @param {string} extra
 */
function setCup(el, trophy, extra) {
  el.className = `cup ${trophy ?? 'none'} ${extra}`.trim();
  el.querySelector('i').dataset.place = trophy ? String(TROPHIES.indexOf(trophy) + 1) : '';
}

// ---------------------------------------------------------------------------------------
// The season in play

/** Starts a season at the selected difficulty in the selected car, in the save at once. */
export function beginSeason() {
  const sv = getSave();
  sv.champ = newSeason(sv.diff, sv.car);
  done = null;
  writeSave();
}

/** Gives up the saved season: its table is gone. */
export function abandonSeason() {
  const sv = getSave();
  delete sv.champ;
  writeSave();
}

/**
 * Starts the next race of the saved season: its track, the season's car, the season's
 * difficulty and the rivals' skill for this point of the season.
 * @param {Shell} shell
 */
export function runNextRace(shell) {
  shell.run(champRace(getSave().champ, (d) => {
    done = d;
  }));
}

// ---------------------------------------------------------------------------------------
// Confirmations: a button that asks once before it acts

/** How long an armed button waits for its second press. */
const ARMED_MS = 5000;

/**
 * A button whose first press shows a warning and turns its label to "Sure?"; a second press
 * within a few seconds acts. Leaving the screen disarms it.
 * @param {string} id the button @param {string} noteId where the warning shows
 * @param {string} warning @param {() => void} act
 * @returns {{ disarm: () => void, armed: () => boolean }}
 */
export function armedButton(id, noteId, warning, act) {
  // The label is read as the button is armed, so that it is in the language of the moment.
  let label = '';
  let armed = false;
  /** @type {ReturnType<typeof setTimeout> | undefined} */
  let timer;
  const disarm = () => {
    clearTimeout(timer);
    if (armed) $(id).textContent = label;
    armed = false;
    $(id).classList.remove('armed');
    $(noteId).textContent = '';
  };
  on(id, clicked(() => {
    if (armed) {
      disarm();
      act();
      return;
    }
    label = $(id).textContent;
    armed = true;
    $(id).textContent = tr('champ-sure');
    $(id).classList.add('armed');
    $(noteId).textContent = tr(warning);
    timer = setTimeout(disarm, ARMED_MS);
  }));
  return { disarm, armed: () => armed };
}

/** What quitting a season warns of. */
export const LOSS_WARNING = 'champ-loss-warning';

// ---------------------------------------------------------------------------------------
// The track screen's Championship button

/**
 * The Championship button for the selected difficulty: a saved season to go on with, locked
 * (with why), or open; and the best trophy won on that difficulty.
 */
export function syncChampButton() {
  const sv = getSave();
  const d = DIFFS[sv.diff];
  const trophy = sv.trophies?.[d.key];
  const season = sv.champ;
  const locked = !season && lockReason(sv, sv.diff) !== null;
  const b = $('b-champ');
  b.classList.toggle('off', locked);
  if (locked) b.setAttribute('aria-disabled', 'true');
  else b.removeAttribute('aria-disabled');
  setCup($('champ-cup'), trophy, '');
  $('champ-cup').classList.toggle('hidden', !trophy);
  let sub = tr('ui-six-races');
  if (season) sub = tr('champ-sub-continue', { race: season.next + 1, races: RACES });
  else if (locked) sub = tr('champ-sub-locked');
  else if (trophy) sub = tr('champ-sub-best', { trophy: trophyName(trophy) });
  $('champ-sub').textContent = sub;
  // In words, as the button's description, what the picture and the short line leave out: the
  // season's difficulty and the best trophy of the selected one.
  const said = [];
  if (season) said.push(tr('champ-said-season', { diff: tr('diff-' + DIFFS[season.diff].key) }));
  if (trophy) said.push(tr('champ-said-best', { diff: tr('diff-' + d.key), trophy: tr('trophy-said-' + trophy) }));
  $('champ-said').textContent = said.join(' ');
}

/**
 * The Championship button pressed: on with the saved season, or a new one at the selected
 * difficulty, or the reason it is locked in the track screen's note.
 * @param {(text: string) => void} note
 */
export function pressChamp(note) {
  const sv = getSave();
  if (!sv.champ) {
    const why = lockReason(sv, sv.diff);
    if (why !== null) {
      Sound.nope();
      note(why);
      return;
    }
    beginSeason();
  }
  Sound.click();
  show('standings');
}

// ---------------------------------------------------------------------------------------
// The menu: the offer to go on with a saved season, and the trophies won

/** @type {ReturnType<typeof armedButton> | null} */
let abandonBtn = null;

/** Wires the menu's offer; once, at start. */
export function initMenuSeason() {
  on('b-m-continue', clicked(() => show('standings')));
  abandonBtn = armedButton('b-m-abandon', 'm-champ-note', LOSS_WARNING, () => {
    abandonSeason();
    announce(tr('champ-abandoned'));
    syncMenuSeason();
  });
}

/** Leaving the menu takes back a first press of Abandon. */
export function leaveMenuSeason() {
  abandonBtn?.disarm();
}

/** The menu's offer (only while a season is saved) and its trophy row (only once one is won). */
export function syncMenuSeason() {
  const sv = getSave();
  const season = sv.champ;
  abandonBtn?.disarm();
  $('m-champ').classList.toggle('hidden', !season);
  if (season) {
    $('m-champ-title').textContent = tr('champ-menu-diff', { diff: tr('diff-' + DIFFS[season.diff].key) });
    $('b-m-continue').textContent = continueLabel(season);
  }
  const row = $('m-trophies');
  row.replaceChildren();
  const won = DIFFS.filter((d) => sv.trophies?.[d.key]);
  row.classList.toggle('hidden', won.length === 0);
  for (const d of DIFFS) {
    const t = sv.trophies?.[d.key];
    const item = document.createElement('span');
    item.className = t ? 't-item' : 't-item none';
    const words = document.createElement('span');
    words.className = 't-words';
    const name = document.createElement('b');
    name.textContent = tr('diff-' + d.key);
    const what = document.createElement('small');
    what.textContent = t ? trophyName(t) : tr('champ-no-trophy');
    words.append(name, what);
    item.append(cup(t), words);
    row.append(item);
  }
}
