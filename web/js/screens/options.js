// Options: the sound switches and volumes, reduced motion, the accelerate assist, the way to the
// Controls screen, full screen, the progress reset (armed by a first click), and the progress
// file: Export hands over the save's own text; Import reads a file, checks it, says what it
// holds, and only "Replace" puts it in play. Last, the online board's address.

import { Sound } from '../audio.js';
import { motion } from '../render.js';
import { settingsOf, repairVolume } from '../settings.js';
import { resetClick, saveText, starTotal, repairSave, mergeSave } from '../save.js';
import {
  getSave, writeSave, replaceSave, checkImport, describeSave, deliver, exportName, refuseTooBig, MAX_IMPORT_BYTES,
  IMPORT_QUESTION,
} from '../store.js';
import { $, on, clicked } from '../dom.js';
import { boardOf, setAddress } from '../board.js';
import { ownBoard, flushSends } from '../board-sync.js';
import { inDesktopHost } from '../host.js';
import { t, LANGUAGES, language } from '../i18n.js';

/** @typedef {import('../save.js').SaveData} SaveData */

/** @type {import('../router.js').Shell} */
let shell = null;
/** The armed reset waits no longer than this, and never across visits of the options. */
const RESET_ARMED_MS = 5000;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let resetTimer;
let confirmReset = false;

/** @param {string} id @param {boolean} on */
function setSwitch(id, on) {
  const el = $(id);
  el.classList.toggle('on', on);
  el.setAttribute('aria-checked', String(on));
}

/** @param {string} id @param {number} level */
function setSlider(id, level) {
  const el = /** @type {HTMLInputElement} */ ($(id));
  el.value = String(level);
  el.setAttribute('aria-valuetext', level + ' %');
  el.style.setProperty('--fill', level + '%');
}

/** The Options rows as the settings are now. */
export function syncToggles() {
  const sv = getSave();
  const s = settingsOf(sv);
  const lang = LANGUAGES.find((l) => l.code === language()) ?? LANGUAGES[0];
  $('b-lang').textContent = lang.name;
  $('b-lang').setAttribute('lang', lang.code);
  setSwitch('t-sfx', sv.sfx);
  setSwitch('t-music', sv.music);
  setSwitch('t-motion', motion.reduced);
  setSwitch('t-assist', s.autoAccel);
  setSlider('v-sfx', s.sfx);
  setSlider('v-music', s.music);
}

/** @param {'sfx' | 'music'} which */
function flip(which) {
  const sv = getSave();
  sv[which] = !sv[which];
  if (which === 'sfx') Sound.setSfx(sv.sfx);
  else Sound.setMusic(sv.music);
  syncToggles();
  writeSave();
  Sound.click();
}

/** A volume slider moved: the new level is heard at once, in a click. @param {'sfx' | 'music'} which @param {number} level */
function setVolume(which, level) {
  const s = settingsOf(getSave(), true);
  if (s[which] === level) return;
  s[which] = level;
  shell.applySettings();
  syncToggles();
  Sound.click();
}

/** @param {'reducedMotion' | 'autoAccel'} which */
function flipSetting(which) {
  const s = settingsOf(getSave(), true);
  if (which === 'reducedMotion') s.reducedMotion = !motion.reduced;
  else s.autoAccel = !s.autoAccel;
  shell.applySettings();
  writeSave();
  syncToggles();
  Sound.click();
}

function disarmReset() {
  clearTimeout(resetTimer);
  confirmReset = false;
  $('b-reset').textContent = t('ui-reset');
}

function resetPressed() {
  const step = resetClick(confirmReset, getSave());
  confirmReset = step.armed;
  $('b-reset').textContent = step.label;
  clearTimeout(resetTimer);
  if (step.armed) resetTimer = setTimeout(disarmReset, RESET_ARMED_MS);
  if (!step.reset) return;
  replaceSave(step.save);
}

/** Wires the progress file's row. */
function wireProgressFile() {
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

  on('b-export', async () => {
    Sound.click();
    closeAsk();
    try {
      tell(await deliver(exportName(new Date()), saveText(getSave())));
    } catch {
      tell(t('export-failed'), true);
    }
  });
  on('b-import', () => {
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
      ? refuseTooBig()
      : checkImport(await file.text().catch(() => ''), repairStored, getSave());
    if (check.message) {
      tell(check.message, true);
      return;
    }
    pending = check.save;
    $('pf-what').textContent = t('import-ask', { what: describeSave(check.save, starTotal), question: t(IMPORT_QUESTION) });
    tell('');
    row.classList.add('asking');
    $('b-import-yes').focus();
  });
  on('b-import-yes', () => {
    if (!pending) return;
    Sound.win();
    replaceSave(pending);
    closeAsk();
    tell(t('import-done'));
  });
  on('b-import-no', () => {
    Sound.click();
    closeAsk();
    tell(t('import-cancelled'));
  });
}

/** The board row as the save is: the address set, or what is used without one. */
async function syncBoardRow() {
  const field = /** @type {HTMLInputElement} */ ($('o-board'));
  const set = boardOf(getSave()).address ?? '';
  if (document.activeElement !== field) field.value = set;
  const own = await ownBoard();
  field.placeholder = own ? t('options-board-own') : t('options-board-none');
}

/** The board's address typed: kept, or said why not; empty goes back to the default. */
function commitBoard() {
  const field = /** @type {HTMLInputElement} */ ($('o-board'));
  const sv = getSave();
  const before = boardOf(sv).address ?? '';
  const got = setAddress(sv, field.value);
  const note = $('o-board-note');
  if (got.ok === false) {
    note.textContent = got.message;
    note.classList.add('bad');
    return;
  }
  note.classList.remove('bad');
  field.value = got.address ?? '';
  if ((got.address ?? '') === before) return;
  writeSave();
  // The desktop window lets its page reach the address in the save as it starts, and no other.
  note.textContent = got.address && inDesktopHost() ? t('options-board-saved-desktop') : t('options-board-saved');
  flushSends();
}

/** A parsed file made whole, as a loaded save is. @param {Record<string, any>} stored */
const repairStored = (stored) => repairSave(mergeSave(stored));

/** The language last asked for whose catalog is still on its way, if any. @type {string | null} */
let wanted = null;

/**
 * The Language row pressed: the next language, kept in the settings, where it wins over the
 * system's, once it is in use (a catalog that cannot be read, as offline, leaves both the game
 * and the save in the language they had). Presses quicker than a catalog arrives each step on
 * from the one asked for last.
 */
function nextLanguage() {
  const at = LANGUAGES.findIndex((l) => l.code === (wanted ?? language()));
  const code = LANGUAGES[(at + 1) % LANGUAGES.length].code;
  wanted = code;
  shell.useLanguage(code).finally(() => {
    if (wanted === code) wanted = null;
    const settings = settingsOf(getSave(), true);
    if (language() === code && settings.lang !== code) {
      settings.lang = code;
      writeSave();
    }
  });
}

/** @type {import('../router.js').Screen} */
export const options = {
  id: 'options',
  init(s) {
    shell = s;
    on('t-sfx', () => flip('sfx'));
    on('t-music', () => flip('music'));
    on('t-motion', () => flipSetting('reducedMotion'));
    on('t-assist', () => flipSetting('autoAccel'));
    for (const which of /** @type {const} */ (['sfx', 'music'])) {
      const el = /** @type {HTMLInputElement} */ ($('v-' + which));
      el.addEventListener('input', () => setVolume(which, repairVolume(Number(el.value))));
      el.addEventListener('change', () => writeSave());
    }
    on('b-full', clicked(() => shell.toggleFull()));
    on('b-reset', resetPressed);
    on('b-lang', clicked(nextLanguage));
    wireProgressFile();
    $('o-board').addEventListener('change', commitBoard);
  },
  open() {
    syncToggles();
    $('o-board-note').textContent = '';
    syncBoardRow();
  },
  relabel() {
    syncToggles();
    // The field's hint is the page's own words; what was said of the last address stays said.
    if ($('s-options').classList.contains('show')) syncBoardRow();
  },
  close: disarmReset,
  // Enter in the board's field keeps the address.
  key(e) {
    if (e.target !== $('o-board') || e.key !== 'Enter') return false;
    e.preventDefault();
    commitBoard();
    return true;
  },
};
