// The championship's table between races: the six drivers by points with the last race's
// points and the places gained or lost, the player's row marked; Next Race, Quit Championship
// (asked once: the table would be gone) and Menu, which keeps the season for later. After the
// last race it is the final table, and leads to the podium.

import { DIFFS, LEVELS } from '../catalog.js';
import { RACES, BUMP_AFTER, standings as tableOf, bumpedRival, driverName, DRIVERS } from '../championship.js';
import { getSave } from '../store.js';
import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { seasonDone, abandonSeason, runNextRace, armedButton, LOSS_WARNING } from './champ.js';
import { t } from '../i18n.js';

/** @typedef {import('../championship.js').Season} Season */
/** @typedef {import('../championship.js').StandingRow} StandingRow */

/** @type {import('../router.js').Shell} */
let shell = null;
/** @type {ReturnType<typeof armedButton> | null} */
let quitBtn = null;

/** The season shown: the one saved, else the one just finished (its final table). */
function shownSeason() {
  const saved = getSave().champ;
  if (saved) return { season: saved, final: false };
  const done = seasonDone();
  return done ? { season: done.season, final: true } : null;
}

/**
 * A table cell with the given text, and words for assistive technology where the text is a sign.
 * @param {string} text @param {string} [said] @param {string} [cls]
 */
function cell(text, said, cls) {
  const td = document.createElement('td');
  if (cls) td.className = cls;
  if (said === undefined) {
    td.textContent = text;
    return td;
  }
  const seen = document.createElement('span');
  seen.setAttribute('aria-hidden', 'true');
  seen.textContent = text;
  const heard = document.createElement('span');
  heard.className = 'sr-only';
  heard.textContent = said;
  td.append(seen, heard);
  return td;
}

/**
 * The movement of a row since the table before the last race, as shown and as said.
 * @param {number} move
 * @returns {[string, string, string]} text, words, class
 */
function movement(move) {
  if (move > 0) return [`▲${move}`, t('standings-up', { n: move }), 'up'];
  if (move < 0) return [`▼${-move}`, t('standings-down', { n: -move }), 'down'];
  return ['–', t('standings-same'), 'same'];
}

/** @param {StandingRow} r @param {boolean} ran whether any race has been run */
function row(r, ran) {
  const tr = document.createElement('tr');
  if (r.id === 'you') tr.className = 'you';
  const th = document.createElement('th');
  th.scope = 'row';
  th.textContent = r.name;
  const [moveText, moveSaid, moveCls] = movement(r.move);
  tr.append(
    cell(String(r.pos), undefined, 'pos'),
    th,
    ran ? cell(t('plus', { n: r.last }), t('points', { n: r.last })) : cell('–', t('standings-none-yet')),
    cell(String(r.points), undefined, 'pts'),
    cell(moveText, moveSaid, 'move ' + moveCls),
  );
  return tr;
}

/** The line under the title: the difficulty and where the season stands. @param {Season} s @param {boolean} final */
function subLine(s, final) {
  const diff = t('diff-' + DIFFS[s.diff].key);
  if (final) return t('standings-sub-final', { diff, races: RACES });
  if (s.next === 0) return t('standings-sub-first', { diff, races: RACES, track: LEVELS[0].name });
  return t('standings-sub-next', { diff, race: s.next, races: RACES, track: LEVELS[s.next].name });
}

/** Who drives harder from here on, in words, when a rival led the table after the third race. @param {Season} s */
function bumpLine(s) {
  const i = bumpedRival(s);
  return i === null ? '' : t('standings-bump', { name: driverName(DRIVERS[i + 1]), race: BUMP_AFTER });
}

/** Fills the table of the season shown. */
function fill() {
  quitBtn?.disarm();
  const got = shownSeason();
  if (!got) {
    // The record was replaced meanwhile (a reset, an import): Next Race leads to the track screen.
    $('st-sub').textContent = t('standings-no-season');
    $('st-rows').replaceChildren();
    return;
  }
  const { season, final } = got;
  $('st-title').textContent = final ? t('standings-final') : t('ui-standings');
  $('st-sub').textContent = subLine(season, final);
  $('st-info').textContent = final ? '' : bumpLine(season);
  const rows = tableOf(season);
  $('st-rows').replaceChildren(...rows.map((r) => row(r, season.next > 0)));
  $('b-st-menu').classList.toggle('hidden', final);
  $('b-st-quit').classList.toggle('hidden', final);
  $('b-st-next').textContent = final ? t('standings-to-podium') : season.next === 0 ? t('standings-start-1') : t('ui-next-race');
  const you = rows.find((r) => r.id === 'you');
  const where = season.next === 0 ? '' : ' ' + t('standings-said-you', { rank: you.pos, points: you.points });
  announce(`${$('st-title').textContent}. ${$('st-sub').textContent}.${where}`);
}

/** @type {import('../router.js').Screen} */
export const standings = {
  id: 'standings',
  init(s) {
    shell = s;
    on('b-st-next', clicked(() => {
      const got = shownSeason();
      if (!got) show('levels');
      else if (got.final) show('podium');
      else runNextRace(shell);
    }));
    quitBtn = armedButton('b-st-quit', 'st-note', LOSS_WARNING, () => {
      abandonSeason();
      announce(t('champ-abandoned'));
      show('levels');
    });
  },
  open: fill,
  close() {
    quitBtn?.disarm();
  },
  // Escape never quits: between races it is the Menu button (the season is kept); after the
  // last race it goes on to the podium.
  back() {
    if (shownSeason()?.final) show('podium');
    else $('b-st-menu').click();
  },
};
