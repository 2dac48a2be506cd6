// The board of one track: the top ten, the player's own row with its rank and the rows just
// above and below it, and the pages after the top by keyset (More). Every row has its rank,
// name, best lap, car and date, and "Race" downloads that lap's challenge code from the board
// and races it as a ghost, as a pasted code is raced. Opened from the time trial screen's
// cards, the custom-track screen and the menu's card of the day.
//
// Everything from the board (names above all) is put on the page as text, never as markup.
// Opening the screen also sends the runs that wait; any failure is said in one line.

import { Sound } from '../audio.js';
import { CARS } from '../catalog.js';
import { fmtSteps } from '../trial.js';
import { trackRefOf } from '../ghost.js';
import { decodeChallenge } from '../codes.js';
import { trackName, dayRecipe } from '../generate.js';
import { trackTitle } from './cards.js';
import { boardKey } from '../runs.js';
import { boardClient } from '../board-client.js';
import { boardOf, BOARD_MESSAGES } from '../board.js';
import { boardNow, flushSends, tokenFor } from '../board-sync.js';
import { getSave } from '../store.js';
import { $, on } from '../dom.js';
import { show } from '../router.js';
import { t } from '../i18n.js';

/** @typedef {import('../generate.js').TrackRef} TrackRef */
/** @typedef {import('../board-client.js').BoardRow} BoardRow */

/** @type {import('../router.js').Shell} */
let shell = null;
/** @type {{ track: TrackRef, day?: string }} the board shown */
let target = { track: 0 };
/** Rows per page after the top ten. */
const PAGE = 10;
/** Each filling of the screen; an answer for an older one is dropped. */
let generation = 0;
/** The cursor of the page after the one shown in the left column, or null at the end. @type {string | null} */
let nextPage = null;
/** The base address of the board shown. @type {string | null} */
let shownBase = null;

/**
 * Opens the board of a track (a catalog track or a made one), or of a day's track of the day.
 * @param {TrackRef} track @param {string} [day]
 */
export function openBoard(track, day) {
  target = day === undefined ? { track } : { track: dayRecipe(day), day };
  show('board');
}

/** The screen's one line: what is going on, or why there is nothing. @param {string} text @param {boolean} [bad] */
function note(text, bad = false) {
  $('bd-note').textContent = text;
  $('bd-note').classList.toggle('bad', bad);
}

/** A board row as cells of text and its Race button. @param {BoardRow} row @param {boolean} mine */
function rowEl(row, mine) {
  const div = document.createElement('div');
  div.className = 'bd-row' + (mine ? ' mine' : '');
  div.setAttribute('role', 'row');
  const car = Number.isInteger(row.car) && CARS[row.car] ? CARS[row.car].name : '?';
  const cells = [String(row.rank), String(row.name), fmtSteps(row.lap), car, String(row.date)];
  cells.forEach((text, i) => {
    const cell = document.createElement('span');
    cell.setAttribute('role', 'cell');
    cell.className = ['bd-rank', 'bd-name', 'bd-lap', 'bd-car', 'bd-date'][i];
    cell.textContent = text;
    // A player's name reads its own way (a Hebrew name on an English board, a Latin one on a Hebrew board).
    if (i === 1) cell.dir = 'auto';
    div.append(cell);
  });
  const race = document.createElement('button');
  race.className = 'btn purple tiny';
  race.textContent = t('ui-race');
  race.setAttribute('aria-label', t('board-race-said', { name: String(row.name), place: String(row.rank) }));
  race.addEventListener('click', () => {
    Sound.click();
    raceGhost(row.id);
  });
  const cell = document.createElement('span');
  cell.setAttribute('role', 'cell');
  cell.append(race);
  div.append(cell);
  return div;
}

/**
 * Fills a column with its title and a table of its rows (or a line when it has none).
 * @param {string} id @param {string} title @param {BoardRow[]} rows @param {number | null} mine @param {string} empty
 */
function fillColumn(id, title, rows, mine, empty) {
  const box = $(id);
  box.replaceChildren();
  const head = document.createElement('div');
  head.className = 'bd-head';
  head.textContent = title;
  box.append(head);
  if (rows.length === 0) {
    const p = document.createElement('p');
    p.className = 'bd-empty';
    p.textContent = empty;
    box.append(p);
    return;
  }
  const table = document.createElement('div');
  table.setAttribute('role', 'table');
  table.setAttribute('aria-label', title);
  for (const r of rows) table.append(rowEl(r, r.id === mine));
  box.append(table);
}

/** Downloads an entry's lap as a challenge code and races it as a ghost. @param {number} id */
async function raceGhost(id) {
  if (!shownBase) return;
  const gen = generation;
  note(t('board-downloading'));
  const got = await boardClient(shownBase).code(id);
  if (gen !== generation) return;
  if (got.ok === false) {
    note(got.message, true);
    return;
  }
  const lap = decodeChallenge(String(/** @type {any} */ (got.data).code ?? ''));
  if ('error' in lap) {
    note(lap.error, true);
    return;
  }
  if (!shell.startTrial(trackRefOf(lap.ghost), lap.ghost)) note(t('board-not-here'), true);
}

/** The board's rows after the top ten, or the top again. @param {boolean} more */
async function turnPage(more) {
  if (!shownBase) return;
  const gen = ++generation;
  const key = boardKey(target.track, target.day);
  const c = boardClient(shownBase);
  const got = more && nextPage ? await c.page(key, nextPage, PAGE) : await c.top(key);
  if (gen !== generation) return;
  if (got.ok === false) {
    note(got.message, true);
    return;
  }
  const data = /** @type {any} */ (got.data);
  const rows = /** @type {BoardRow[]} */ (data.rows ?? []);
  const first = rows[0]?.rank ?? 1;
  fillColumn('bd-top', more ? t('board-from-rank', { place: String(first) }) : t('ui-top-10'), rows, boardOf(getSave()).id ?? null, t('board-empty'));
  // The top ten go on from their last row; a page from its own cursor.
  const last = rows[rows.length - 1];
  nextPage = more ? data.next ?? null : rows.length === 10 && last ? `${last.lap}.${last.id}` : null;
  $('b-bd-more').classList.toggle('hidden', !nextPage);
  $('b-bd-top').classList.toggle('hidden', !more);
  if (more) $('b-bd-more').focus();
}

/** Fills the screen: the runs that wait are sent first, then the board is read. */
async function fill() {
  const gen = ++generation;
  const key = boardKey(target.track, target.day);
  $('bd-track').textContent = target.day ? t('board-day', { day: target.day, track: trackName(target.track) }) : trackTitle(target.track);
  $('bd-top').replaceChildren();
  $('bd-me').replaceChildren();
  $('b-bd-more').classList.add('hidden');
  $('b-bd-top').classList.add('hidden');
  nextPage = null;
  shownBase = null;
  const base = await boardNow();
  if (gen !== generation) return;
  if (!base) {
    note(BOARD_MESSAGES.noAddress, true);
    return;
  }
  note(t('board-reading'));
  const sent = await flushSends();
  if (gen !== generation) return;
  shownBase = base;
  const b = boardOf(getSave());
  const token = tokenFor(b, base);
  const c = boardClient(base);
  const [top, around] = await Promise.all([c.top(key), token ? c.around(key, token) : Promise.resolve(null)]);
  if (gen !== generation) return;
  const waiting = (b.pending ?? []).filter((p) => p.to === base && boardKey(p.run.track, p.run.day) === key).length;
  if (top.ok === false) {
    note(waiting ? t('board-failed-waits', { why: top.message }) : top.message, true);
    return;
  }
  const me = around?.ok ? /** @type {any} */ (around.data) : null;
  const mine = me?.me?.id ?? null;
  const topRows = /** @type {BoardRow[]} */ (/** @type {any} */ (top.data).rows ?? []);
  fillColumn('bd-top', t('ui-top-10'), topRows, mine, t('board-empty'));
  const last = topRows[topRows.length - 1];
  nextPage = topRows.length === 10 && last ? `${last.lap}.${last.id}` : null;
  $('b-bd-more').classList.toggle('hidden', !nextPage);
  let yours = t('board-you-none');
  if (me?.pending) yours = t('board-you-held');
  if (waiting) yours = t('board-waits');
  fillColumn('bd-me', me?.me ? t('board-you-rank', { place: String(me.me.rank) }) : t('driver-you'), me?.me ? me.rows : [], mine, yours);
  // The one line says how the last sending went, or that all is well.
  const last1 = sent.filter((s) => s.board === key).at(-1) ?? sent.at(-1);
  if (around && around.ok === false && around.kind !== 'refused') note(around.message, true);
  else if (last1) note(last1.message, last1.state !== 'sent');
  else note('');
}

/** @type {import('../router.js').Screen} */
export const board = {
  id: 'board',
  init(s) {
    shell = s;
    on('b-bd-more', () => {
      Sound.click();
      turnPage(true);
    });
    on('b-bd-top', () => {
      Sound.click();
      turnPage(false);
    });
    on('b-bd-back', () => {
      Sound.click();
      show('back');
    });
  },
  open() {
    fill();
  },
  close() {
    // Answers still on their way are for a screen no longer shown.
    generation++;
  },
};
