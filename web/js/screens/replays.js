// The Replays screen, reached from Options: the save's replays, newest first, each named by
// track, kind of race, date and the player's place, with Watch, Keep (at most five kept; the
// rest are the last five races) and Export; and importing a replay file from another machine.
// Every name here is set as text, never as markup: a made track's name is the player's word.

import { Sound } from '../audio.js';
import { $, on, clicked, download } from '../dom.js';
import { U } from '../road.js';
import { Host } from '../host.js';
import { getSave, writeSave } from '../store.js';
import {
  readReplay, kindName, trackOf, toggleKeep, addReplay, replayFileText, readReplayFile, replayFileName, KEPT_MAX,
  FILE_CAP, REPLAY_MESSAGES,
} from '../replays.js';
import { watchReplay } from './replay.js';

/** @typedef {import('../replays.js').Replay} Replay */

/** @param {string} text @param {boolean} [bad] */
function tell(text, bad = false) {
  $('rps-note').textContent = text;
  $('rps-note').classList.toggle('bad', bad);
}

/**
 * Hands a replay file over: the host writes it in the desktop window, a download elsewhere.
 * @param {Replay} r
 */
async function exportReplay(r) {
  const name = replayFileName(r);
  const text = replayFileText(r);
  if (Host.exportFile.here()) return `Replay saved to ${await Host.exportFile.call(name, text)}`;
  download(name, new Blob([text], { type: 'application/json' }));
  return `Replay saved as ${name} with your downloads`;
}

/** @param {string} text @param {string} cls @param {() => void} fn @param {string} label */
function button(text, cls, fn, label) {
  const b = document.createElement('button');
  b.className = `btn ${cls} small`;
  b.textContent = text;
  b.setAttribute('aria-label', label);
  b.addEventListener('click', clicked(fn));
  return b;
}

/** Fills the list from the save. */
function fill() {
  const list = $('rps-list');
  list.replaceChildren();
  const all = getSave().replays ?? [];
  if (!all.length) {
    const li = document.createElement('li');
    li.className = 'rps-empty';
    li.textContent = 'No replays yet: finish a race and it is kept here.';
    list.append(li);
  }
  for (const stored of all) {
    const read = readReplay(stored);
    const li = document.createElement('li');
    li.className = 'rps-row';
    const what = document.createElement('span');
    what.className = 'rps-what';
    if (read.ok === false) {
      what.textContent = 'A replay from another version of the game';
      li.append(what);
      list.append(li);
      continue;
    }
    const r = read.replay;
    const date = new Date(r.at).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
    const name = `${trackOf(r)} · ${kindName(r)} · ${date} · ${U.ord(r.place)}`;
    what.textContent = (stored.keep ? '★ ' : '') + name;
    li.append(what,
      button('Watch', 'green', () => {
        const why = watchReplay(stored, 'replays');
        if (why) tell(why, true);
      }, `Watch ${name}`),
      button(stored.keep ? 'Unkeep' : 'Keep', 'orange', () => {
        if (!toggleKeep(getSave(), stored)) tell(`At most ${KEPT_MAX} replays are kept: unkeep one first.`, true);
        else {
          writeSave();
          tell('');
        }
        fill();
      }, `${stored.keep ? 'Unkeep' : 'Keep'} ${name}`),
      button('Export', 'blue', () => {
        exportReplay(r).then((t) => tell(t), () => tell('The replay file could not be saved.', true));
      }, `Export ${name}`));
    list.append(li);
  }
}

/** @type {import('../router.js').Screen} */
export const replays = {
  id: 'replays',
  init() {
    const picker = /** @type {HTMLInputElement} */ ($('rps-file'));
    on('b-rps-import', () => {
      Sound.click();
      tell('');
      picker.value = '';
      picker.click();
    });
    picker.addEventListener('change', async () => {
      const file = picker.files?.[0];
      if (!file) return;
      if (file.size > FILE_CAP) {
        tell(REPLAY_MESSAGES.damaged, true);
        return;
      }
      const read = readReplayFile(await file.text());
      if (read.ok === false) {
        tell(read.message, true);
        return;
      }
      addReplay(getSave(), read.replay);
      writeSave();
      fill();
      tell('Replay imported: it is first in the list.');
    });
  },
  open() {
    tell('');
    fill();
  },
};
