// The results of a race: place, time, coins and bonus, the stars as they light up, what the
// race unlocked, and Menu, Retry and Next Track. A championship's race is not retried: its Next
// goes on to the championship's table instead.

import { Sound } from '../audio.js';
import { DIFFS, LEVELS } from '../catalog.js';
import { fmtTime } from '../hud.js';
import { progOf } from '../save.js';
import { trackTitle } from './cards.js';
import { getSave } from '../store.js';
import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { diffIndex } from '../play/common.js';
import { seasonDone } from './champ.js';
import { t } from '../i18n.js';

/** @typedef {import('../save.js').RaceResult} RaceResult */

const TRACKS = LEVELS.length;
/** The difficulties' colours deepened for text on the light panel (at least 3:1 for its size). */
const DIFF_TEXT = ['#2b7a0f', '#a85a00', '#c02a14'];

/** @type {import('../router.js').Shell} */
let shell = null;

/** @type {import('../play/session.js').Mode | null} the race whose results are up */
let shown = null;

/** The catalog track of the race shown, -1 for a made track. */
const levelOf = () => (typeof shown?.track === 'number' ? shown.track : -1);

/** Whether the race was on a catalog track and the one after it is there and unlocked. */
const nextPlayable = () => levelOf() >= 0 && levelOf() + 1 < TRACKS && levelOf() + 1 < progOf(getSave()).unlocked;

/** Fills the results of the race just finished. */
function fill() {
  shown = shell.play;
  const race = shown.race;
  const car = race.players[0];
  const res = /** @type {RaceResult} */ (race.result);
  const levelIndex = levelOf();
  const rank = res.rank;
  $('r-title').textContent = rank <= 3 ? t('results-place', { rank }) : t('results-race-over');
  $('r-pos').textContent = t('results-position', { rank, of: 6 });
  // The difficulty the race was run at (a championship's is the season's).
  const diff = diffIndex(race);
  $('r-diff').textContent = t('diff-' + DIFFS[diff].key);
  $('r-diff').style.color = DIFF_TEXT[diff];
  $('r-time').textContent = fmtTime(car.finishTime);
  // The count paid at the finish line, not what the car picks up while it drives on.
  $('r-coins').textContent = t('plus', { n: res.coins });
  $('r-bonus').textContent = t('plus', { n: res.bonus });
  const big = document.querySelectorAll('.bigstar');
  for (const s of big) s.classList.remove('on');
  // A made track gives no stars, so it shows none.
  $('s-results').classList.toggle('no-stars', levelIndex < 0);
  for (let i = 0; i < res.stars; i++) {
    setTimeout(() => {
      big[i].classList.add('on');
      Sound.star(i);
    }, 400 + 350 * i);
  }
  const series = shown.kind === 'champ' ? shown : null;
  let line = '';
  // A made track gives no stars: its line is about its best time. (A championship's last track
  // unlocks nothing after it, even where it was not yet open.)
  if (levelIndex < 0) line = res.newBest ? t('results-new-best', { track: trackTitle(shown.track) }) : '';
  else if (res.newTrack && levelIndex + 1 < TRACKS) line = t('results-unlocked', { track: LEVELS[levelIndex + 1].name });
  else if (res.stars === 0) line = t('results-no-stars');
  // A season's last race is not the title: the table after it says who won the season.
  else if (levelIndex === TRACKS - 1 && !series) line = t('results-champion');
  $('r-unlock').textContent = line;
  $('b-r-retry').classList.toggle('hidden', !!series);
  $('b-r-next').textContent = series ? t(series.nextLabel) : t('ui-next-track');
  $('b-r-next').classList.toggle('hidden', !series && !nextPlayable());
  // Enter goes on to the track a podium just unlocked (or the series), else races this one again.
  $('s-results').dataset.first = series || (res.newTrack && nextPlayable()) ? 'b-r-next' : 'b-r-retry';
  announce(t('results-said', { title: $('r-title').textContent.replace(/!$/, ''), rank, of: 6, time: fmtTime(car.finishTime), line }).trim());
  if (res.stars > 0 || (levelIndex < 0 && rank <= 3)) Sound.win();
  else Sound.lose();
}

/** @type {import('../router.js').Screen} */
export const results = {
  id: 'results',
  init(s) {
    shell = s;
    on('b-r-menu', clicked(() => {
      shell.attract();
      show('menu');
    }));
    on('b-r-retry', clicked(() => shell.restart()));
    on('b-r-next', clicked(() => {
      if (shown?.kind === 'champ') {
        shell.attract();
        show(getSave().champ || seasonDone() ? 'standings' : 'levels');
      } else if (nextPlayable()) shell.startRace(levelOf() + 1);
      else {
        shell.attract();
        show('levels');
      }
    }));
  },
  open: fill,
  // Escape, pressed to pause just as the results open, must not throw them away: B only.
  back(byPad) {
    if (byPad) $('b-r-menu').click();
  },
};
