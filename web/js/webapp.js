// The game as a web app: the offline worker, keeping the save from being evicted, and the
// progress file (export and import on the Options screen). ui.js calls initWebApp once at
// start and savedOnWeb after each write to the browser's storage; nothing here runs at import.
//
// In the desktop window none of the web parts apply: the host serves its own files on a port
// that changes at every start, so a worker would only pile up caches, and the save is a file
// of the host's, not the browser's storage. The progress file works in both.

import { Sound } from './audio.js';

/** @typedef {import('./ui.js').SaveData} SaveData */

/** What the player's browser keeps the exported file as, before the date. */
const FILE_STEM = 'kelvo-dashmere-progress';
/** Far beyond any save; a bigger file is not one, and reading it would only stall the page. */
export const MAX_IMPORT_BYTES = 4 * 1024 * 1024;

/**
 * @typedef {object} Shell what the web app needs from the shell
 * @property {() => SaveData} getSave the record in play
 * @property {(sv: SaveData) => void} replaceSave puts a record in play and writes it
 * @property {(sv: SaveData) => string} saveText the stored text of a record
 * @property {(stored: Record<string, any>) => SaveData} repair a parsed record made whole, as a loaded save is
 * @property {(sv: SaveData) => number} starTotal
 * @property {Record<string, any>} host the page's global object, holding the host functions in the desktop window
 */

/** @param {Record<string, any>} host */
export const inDesktopHost = (host) => typeof host.goLoad === 'function' || typeof host.goSave === 'function';

/** @param {unknown} v @returns {v is Record<string, any>} */
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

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

const NOT_OURS = 'That file is not a Kelvo Dashmere progress file.';
const TOO_BIG = 'That file is far too big to be a progress file.';
/** @param {string} message @returns {ImportCheck} */
const refusal = (message) => ({ message });

/**
 * Reads a progress file the way a stored save is loaded: damaged values are repaired, but a
 * file that is not a save of this game at all (not JSON, not a record, no progress in it) is
 * refused with a message for the player, where a load would quietly start afresh.
 * @param {unknown} text the file's text
 * @param {(stored: Record<string, any>) => SaveData} repair
 * @returns {ImportCheck}
 */
export function checkImport(text, repair) {
  if (typeof text !== 'string' || text.trim() === '') return refusal('That file is empty.');
  if (text.length > MAX_IMPORT_BYTES) return refusal(TOO_BIG);
  let stored;
  try {
    stored = JSON.parse(text);
  } catch {
    return refusal(NOT_OURS);
  }
  // Progress per difficulty, or the older single list of stars: a save always has one of them.
  if (!isObj(stored) || !(isObj(stored.prog) || Array.isArray(stored.stars))) return refusal(NOT_OURS);
  return { save: repair(stored) };
}

/**
 * What the confirmation says a checked file holds, so the player knows what they would get.
 * @param {SaveData} sv @param {(sv: SaveData) => number} starTotal
 */
export function describeSave(sv, starTotal) {
  const cars = sv.owned.filter(Boolean).length;
  const stars = starTotal(sv);
  return `${stars} star${stars === 1 ? '' : 's'}, ${sv.coins} coin${sv.coins === 1 ? '' : 's'}, ` +
    `${cars} car${cars === 1 ? '' : 's'}`;
}

// ---------------------------------------------------------------------------------------
// The offline worker and persistent storage

/**
 * Registers the offline worker, on the web only. Failures (a private window, a file:// page)
 * leave the game as it is: online only.
 * @param {Record<string, any>} host
 * @returns {Promise<boolean>} whether a worker was registered
 */
export async function registerWorker(host) {
  const sw = host.navigator?.serviceWorker;
  if (inDesktopHost(host) || !sw || !host.isSecureContext) return false;
  try {
    // Beside index.html, so that its scope (the worker's folder) is the whole game, wherever
    // the game is published.
    await sw.register(new URL('../sw.js', import.meta.url).href);
    return true;
  } catch {
    return false;
  }
}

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
// The progress file on the Options screen

/**
 * Hands the player a file through the browser's download. In the desktop window the host
 * writes it (goExport) and answers where it went, as the window has no downloads of its own.
 * @param {string} name @param {string} text @param {Record<string, any>} host
 * @returns {Promise<string>} what to tell the player
 */
async function deliver(name, text, host) {
  if (typeof host.goExport === 'function') {
    const where = await host.goExport(name, text);
    return `Progress saved to ${where}`;
  }
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  // The download has its own copy once it starts; the address is only needed until then.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  return `Progress saved as ${name} with your downloads`;
}

/**
 * Wires the progress row: Export hands over the save's own text; Import reads a file, checks
 * it and shows what it holds, and only "Replace" puts it in play.
 * @param {Shell} shell
 */
export function initWebApp(shell) {
  const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
  const note = $('pf-note');
  const row = $('pf');
  const picker = /** @type {HTMLInputElement} */ ($('pf-file'));
  /** @type {SaveData | null} */
  let pending = null;

  /** @param {string} text @param {boolean} [bad] */
  const tell = (text, bad = false) => {
    note.textContent = text;
    note.classList.toggle('bad', bad);
  };
  const closeAsk = () => {
    pending = null;
    row.classList.remove('asking');
  };

  $('b-export').addEventListener('click', async () => {
    Sound.click();
    closeAsk();
    try {
      tell(await deliver(exportName(new Date()), shell.saveText(shell.getSave()), shell.host));
    } catch {
      tell('The progress file could not be saved.', true);
    }
  });
  $('b-import').addEventListener('click', () => {
    Sound.click();
    closeAsk();
    tell('');
    picker.value = '';
    picker.click();
  });
  picker.addEventListener('change', async () => {
    const file = picker.files?.[0];
    if (!file) return;
    // A huge file is refused by its size, before the page reads it all.
    const check = file.size > MAX_IMPORT_BYTES
      ? refusal(TOO_BIG)
      : checkImport(await file.text().catch(() => ''), shell.repair);
    if (check.message) {
      tell(check.message, true);
      return;
    }
    pending = check.save;
    $('pf-what').textContent = `This file holds ${describeSave(check.save, shell.starTotal)}. ` +
      'Replace your progress with it?';
    tell('');
    row.classList.add('asking');
    $('b-import-yes').focus();
  });
  $('b-import-yes').addEventListener('click', () => {
    if (!pending) return;
    Sound.win();
    shell.replaceSave(pending);
    closeAsk();
    tell('Progress imported.');
  });
  $('b-import-no').addEventListener('click', () => {
    Sound.click();
    closeAsk();
    tell('Nothing was changed.');
  });

  registerWorker(shell.host);
  savedOnWeb(shell.getSave(), shell.host);
}
