// The save record in play: loading it at start, writing it after every change and replacing it
// (a reset, an import), through the desktop host's functions or the browser's storage; asking
// the browser to keep that storage; a short note when the host could not write; and the
// progress file that Options exports and imports (the desktop window uses it too).
//
// In the desktop window the save is a file of the host's, not the browser's storage, so the
// persistence request does not apply there; the progress file works in both.

import { download } from './dom.js';
import {
  freshSave, parseSave, saveText, importedProgress, utf8Bytes, namesHalfPair, hostCanRead, SAVE_KEY, SAVE_TEXT_CAP,
} from './save.js';
import { isObj } from './util.js';
import { Host, inDesktopHost } from './host.js';
import { t } from './i18n.js';

/** @typedef {import('./save.js').SaveData} SaveData */

/** The page's globals: the browser's storage, when there is no desktop host. */
const host = /** @type {Record<string, any>} */ (globalThis);

/** What the player's browser keeps the exported file as, before the date. */
const FILE_STEM = 'kelvo-dashmere-progress';
/** Far beyond any save; a bigger file is not one, and reading it would only stall the page. */
export const MAX_IMPORT_BYTES = 4 * 1024 * 1024;

/**
 * Whether a record holds anything the player would miss: coins, stars, a bought car or a
 * track unlocked.
 * @param {SaveData} sv
 */
export function hasProgress(sv) {
  if (sv.coins > 0 || sv.owned.slice(1).some(Boolean)) return true;
  return Object.values(sv.prog).some((p) => p.unlocked > 1 || p.stars.some((s) => s > 0));
}

/**
 * The progress file's name for a day: the date keeps several exports apart in a downloads folder.
 * @param {Date} when
 */
export function exportName(when) {
  const pad = (/** @type {number} */ n) => String(n).padStart(2, '0');
  return `${FILE_STEM}-${when.getFullYear()}-${pad(when.getMonth() + 1)}-${pad(when.getDate())}.json`;
}

/**
 * @typedef {object} ImportCheck a checked file: its record, or why it was refused
 * @property {SaveData} [save]
 * @property {string} [message]
 */

const NOT_OURS = 'import-not-ours';
const TOO_BIG = 'import-too-big';
/** @param {string} message @returns {ImportCheck} */
const refusal = (message) => ({ message: t(message) });

/** The refusal of a file too big to read at all. @returns {ImportCheck} */
export const refuseTooBig = () => refusal(TOO_BIG);

const TOO_MUCH = 'import-too-much';
const NOT_TEXT = 'import-not-text';

/**
 * Reads a progress file the way a stored save is loaded: damaged values are repaired, but a
 * file that is not a save of this game at all (not JSON, not a record, no progress in it) is
 * refused with a message for the player, where a load would quietly start afresh. Given the
 * record in play, the answer is the record the import would put in play: the file's progress
 * with this device's settings; one whose text would not fit a save, or that holds half of a
 * character anywhere (a text no save may carry), is refused whole.
 * @param {unknown} text the file's text
 * @param {(stored: Record<string, any>) => SaveData} repair
 * @param {SaveData} [device] the record in play
 * @returns {ImportCheck}
 */
export function checkImport(text, repair, device) {
  if (typeof text !== 'string' || text.trim() === '') return refusal('import-empty');
  if (text.length > MAX_IMPORT_BYTES) return refusal(TOO_BIG);
  let stored;
  try {
    stored = JSON.parse(text);
  } catch {
    return refusal(NOT_OURS);
  }
  // Progress per difficulty, or the older single list of stars: a save always has one of them.
  if (!isObj(stored) || !(isObj(stored.prog) || Array.isArray(stored.stars))) return refusal(NOT_OURS);
  const rec = repair(stored);
  if (!device) return { save: rec };
  const save = importedProgress(rec, device);
  const saved = saveText(save);
  if (utf8Bytes(saved) > SAVE_TEXT_CAP) return refusal(TOO_MUCH);
  return namesHalfPair(saved) ? refusal(NOT_TEXT) : { save };
}

/**
 * What the confirmation says a checked file holds, so the player knows what they would get.
 * @param {SaveData} sv @param {(sv: SaveData) => number} starTotal
 */
export function describeSave(sv, starTotal) {
  const cars = sv.owned.filter(Boolean).length;
  const stars = starTotal(sv);
  const laps = Object.keys(sv.ghosts ?? {}).length;
  return laps ? t('import-holds-laps', { stars, coins: sv.coins, cars, laps }) : t('import-holds', { stars, coins: sv.coins, cars });
}

/** What the import's question says it replaces, and what it keeps. */
export const IMPORT_QUESTION = 'import-question';

// ---------------------------------------------------------------------------------------
// Persistent storage

let persistAsked = false;

/**
 * Asks the browser once per visit to keep the game's storage under storage pressure, as soon
 * as the save holds progress: before that there is nothing to lose, and browsers answer such a
 * request by how much the site is used.
 * @param {SaveData} sv @param {Record<string, any>} host
 */
export function savedOnWeb(sv, host) {
  const storage = host.navigator?.storage;
  if (persistAsked || inDesktopHost(host) || typeof storage?.persist !== 'function' || !hasProgress(sv)) return;
  persistAsked = true;
  Promise.resolve()
    .then(() => (typeof storage.persisted === 'function' ? storage.persisted() : false))
    .then((already) => (already ? true : storage.persist()))
    .catch(() => {});
}

// ---------------------------------------------------------------------------------------
// Handing over the progress file

/**
 * Hands the player a file through the browser's download. In the desktop window the host
 * writes it (goExport) and answers where it went, as the window has no downloads of its own.
 * @param {string} name @param {string} text
 * @returns {Promise<string>} what to tell the player
 */
export async function deliver(name, text) {
  if (Host.exportFile.here()) {
    const where = await Host.exportFile.call(name, text);
    return t('export-saved-to', { where });
  }
  download(name, new Blob([text], { type: 'application/json' }));
  return t('export-saved-as', { name });
}

// ---------------------------------------------------------------------------------------
// The record in play

/** @type {SaveData} */
let record = freshSave();
/** @type {((sv: SaveData) => void) | null} */
let replaced = null;

/** The record in play. */
export const getSave = () => record;

/**
 * The stored save text: the host's, else the browser's storage; empty when none can be read.
 * @returns {Promise<string>}
 */
export async function readStored() {
  try {
    if (Host.load.here()) return await Host.load.call();
    return host.localStorage?.getItem(SAVE_KEY) ?? '';
  } catch {
    return '';
  }
}

/**
 * Puts the stored record in play.
 * @param {Promise<string>} [stored] the stored text, when reading it has begun already
 */
export async function loadSave(stored = readStored()) {
  record = parseSave(await stored);
}

// A save the host could not write is not passed over in silence: a short note tells the player
// on the menu or results screen (at once when one is up, else when one opens next), at most
// once per visit of a screen, and fades by itself.
const NOTE_SCREENS = ['menu', 'results'];
const NOTE_MS = 4000;
let saveFailed = false;
let screenVisit = 0;
let notedVisit = -1;
let noteScreen = '';
/** @type {ReturnType<typeof setTimeout> | undefined} */
let noteTimer;

/** @param {boolean} on */
function showNote(on) {
  clearTimeout(noteTimer);
  document.getElementById('save-note')?.classList.toggle('show', on);
  if (on) noteTimer = setTimeout(() => showNote(false), NOTE_MS);
}

function noteSaveFailure() {
  if (!saveFailed || !NOTE_SCREENS.includes(noteScreen) || notedVisit === screenVisit) return;
  saveFailed = false;
  notedVisit = screenVisit;
  showNote(true);
}

/**
 * A screen opened: a note still up goes, and one still owed shows if this screen takes notes.
 * The race's head-up display is no visit: a note owed waits for the results.
 * @param {string} name
 */
export function screenOpened(name) {
  noteScreen = name;
  if (name === 'hud') return;
  screenVisit++;
  showNote(false);
  noteSaveFailure();
}

function saveFailure() {
  saveFailed = true;
  noteSaveFailure();
}

/**
 * Writes the record in play. A failed write loses nothing: the next write sends it all. The host
 * is never sent a text it could not read back at the next start (the note tells the player).
 */
export function writeSave() {
  const text = saveText(record);
  try {
    if (Host.save.here()) {
      if (hostCanRead(text)) Host.save.call(text).catch(saveFailure);
      else saveFailure();
    } else {
      host.localStorage?.setItem(SAVE_KEY, text);
      savedOnWeb(record, host);
    }
  } catch {
    // The record in memory is whole and the next write sends it all.
  }
}

/**
 * Puts another record in play (a reset, an import) and writes it; the shell hears of it to put
 * its settings into effect.
 * @param {SaveData} sv
 */
export function replaceSave(sv) {
  record = sv;
  writeSave();
  replaced?.(sv);
}

/** Who hears of a replaced record. @param {(sv: SaveData) => void} fn */
export function onReplace(fn) {
  replaced = fn;
}
