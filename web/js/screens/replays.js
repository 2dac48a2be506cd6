// The Replays screen, reached from Options: the save's replays, newest first, each named by
// track, kind of race, date and the player's place, with Watch, Keep (at most five kept; the
// rest are the last five races) and Export; and importing a replay file from another machine.
// Every name here is set as text, never as markup: a made track's name is the player's word.

import { Sound } from '../audio.js';
import { $, on, clicked, download } from '../dom.js';
import { Host } from '../host.js';
import { getSave, writeSave } from '../store.js';
import {
  readReplay, kindName, toggleKeep, addReplay, replayFileText, readReplayFile, replayFileName, KEPT_MAX,
  FILE_CAP, REPLAY_MESSAGES,
} from '../replays.js';
import { watchReplay } from './replay.js';
import { trackTitle } from './cards.js';
import { t, language } from '../i18n.js';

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
  if (Host.exportFile.here()) return t('replays-saved-to', { where: await Host.exportFile.call(name, text) });
  download(name, new Blob([text], { type: 'application/json' }));
  return t('replays-saved-as', { name });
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
    li.textContent = t('replays-none');
    list.append(li);
  }
  for (const stored of all) {
    const read = readReplay(stored);
    const li = document.createElement('li');
    li.className = 'rps-row';
    const what = document.createElement('span');
    what.className = 'rps-what';
    if (read.ok === false) {
      what.textContent = t('replays-other-version');
      li.append(what);
      list.append(li);
      continue;
    }
    const r = read.replay;
    const date = new Intl.DateTimeFormat(language(), { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(r.at));
    const name = t('replays-row', { track: trackTitle(r.track), kind: kindName(r), date, rank: r.place });
    what.textContent = (stored.keep ? '★ ' : '') + name;
    const keep = stored.keep ? 'unkeep' : 'keep';
    li.append(what,
      button(t('replays-watch'), 'green', () => {
        const why = watchReplay(stored, 'replays');
        if (why) tell(why, true);
      }, t('replays-watch-said', { what: name })),
      button(t(`replays-${keep}`), 'orange', () => {
        if (!toggleKeep(getSave(), stored)) tell(t('replays-kept-max', { n: KEPT_MAX }), true);
        else {
          writeSave();
          tell('');
        }
        fill();
      }, t(`replays-${keep}-said`, { what: name })),
      button(t('replays-export'), 'blue', () => {
        exportReplay(r).then((said) => tell(said), () => tell(t('replays-export-failed'), true));
      }, t('replays-export-said', { what: name })));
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
      tell(t('replays-imported'));
    });
  },
  open() {
    tell('');
    fill();
  },
  relabel() {
    if ($('s-replays').classList.contains('show')) fill();
  },
};
