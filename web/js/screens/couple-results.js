// The results of a race of several players on one screen: each player's place and time,
// marked with their label and colour, the line that says it paid nothing, and Rematch, Track
// Select and Menu.

import { Sound } from '../audio.js';
import { CARS } from '../catalog.js';
import { trackTitle } from './cards.js';
import { fmtTime } from '../hud.js';
import { $, on, clicked, announce } from '../dom.js';
import { show } from '../router.js';
import { t } from '../i18n.js';

/** @typedef {import('../twoplayer.js').CoupleResult} CoupleResult */

/** @type {import('../router.js').Shell} */
let shell = null;

/**
 * The title of the race: the player who placed best among the players; as shown, or as read
 * aloud (without its "!").
 * @param {CoupleResult} res @param {boolean} [said]
 */
export function coupleTitle(res, said = false) {
  const best = Math.min(...res.players.map((p) => p.rank));
  const top = res.players.filter((p) => p.rank === best);
  if (top.length > 1) return t(said ? 'cresults-tie-said' : 'cresults-tie');
  return t(said ? 'cresults-wins-said' : 'cresults-wins', { who: top[0].label });
}

/** Fills the results of the two-player race just finished. */
function fill() {
  const race = /** @type {import('../engine.js').Race} */ (shell.race);
  const res = /** @type {CoupleResult} */ (race.result);
  $('cr-title').textContent = coupleTitle(res);
  $('cr-track').textContent = trackTitle(/** @type {import('../play/session.js').Mode} */ (shell.play).track);
  const rows = $('cr-rows');
  rows.replaceChildren();
  for (const p of res.players) {
    const row = document.createElement('div');
    row.className = 'cr-row';
    const tag = document.createElement('span');
    tag.className = 'ptag';
    tag.style.background = p.color;
    tag.textContent = p.label;
    const place = document.createElement('b');
    place.className = 'cr-place';
    place.textContent = t('place', { rank: p.rank });
    const time = document.createElement('span');
    time.className = 'cr-time';
    time.textContent = fmtTime(p.time);
    const car = document.createElement('span');
    car.className = 'cr-car';
    car.textContent = CARS[p.car].name;
    row.append(tag, place, time, car);
    rows.append(row);
  }
  const said = res.players.map((p) => t('cresults-player-said', { who: p.label, rank: p.rank, time: fmtTime(p.time) })).join('. ');
  announce(t('cresults-said', { title: coupleTitle(res, true), players: said }));
  Sound.win();
}

/** @type {import('../router.js').Screen} */
export const cresults = {
  id: 'cresults',
  init(s) {
    shell = s;
    on('b-cr-menu', clicked(() => {
      shell.attract();
      show('menu');
    }));
    // Back to the screen the race was set up on, the players keeping their seats and cars.
    on('b-cr-tracks', clicked(() => {
      shell.attract();
      show('couple');
    }));
    on('b-cr-again', clicked(() => shell.restart()));
  },
  open: fill,
  // Escape, pressed to pause just as the results open, must not throw them away: B only.
  back(byPad) {
    if (byPad) $('b-cr-menu').click();
  },
};
