// The end of a championship: the top three of the final table on their podium blocks (drawn by
// the style sheet), the player's trophy and the coins it paid, and the ways back to the menu
// and the track screen. The season was closed (and paid) when its last race finished.

import { Sound } from '../audio.js';
import { DIFFS } from '../catalog.js';
import { standings } from '../championship.js';
import { getSave } from '../store.js';
import { $, announce } from '../dom.js';
import { seasonDone, cup, trophyName } from './champ.js';
import { t } from '../i18n.js';

/** The podium's three places. */
const STEPS = 3;

/** @param {import('../championship.js').StandingRow} r */
function step(r) {
  const li = document.createElement('li');
  li.className = `step p${r.pos}${r.id === 'you' ? ' you' : ''}`;
  const who = document.createElement('span');
  who.className = 'who';
  who.textContent = r.name;
  const pts = document.createElement('span');
  pts.className = 'pts';
  pts.textContent = t('points', { n: r.points });
  const block = document.createElement('span');
  block.className = 'block';
  block.setAttribute('aria-hidden', 'true');
  block.textContent = String(r.pos);
  const place = document.createElement('span');
  place.className = 'sr-only';
  place.textContent = t('podium-place-said', { rank: r.pos });
  li.append(place, who, pts, block);
  return li;
}

/** Fills the podium of the season just finished. */
function fill() {
  const done = seasonDone();
  if (!done) return;
  const { season, end } = done;
  const d = DIFFS[season.diff];
  $('pd-sub').textContent = t('podium-sub', { diff: t('diff-' + d.key) });
  $('pd-steps').replaceChildren(...standings(season).slice(0, STEPS).map(step));
  const trophy = end.trophy;
  $('pd-title').textContent = end.place === 1 ? t('podium-champion') : t('ui-podium');
  $('pd-cup').replaceChildren(cup(trophy, 'big'));
  $('pd-cup').classList.toggle('hidden', !trophy);
  let won;
  let more;
  if (trophy) {
    won = t('podium-won-' + trophy, { coins: end.bonus });
    const best = getSave().trophies?.[d.key];
    const diff = t('diff-' + d.key);
    more = end.best ? t('podium-best', { diff }) : t('podium-best-stays', { diff, trophy: trophyName(best) });
  } else {
    won = t('podium-no-trophy', { rank: end.place });
    more = t('podium-top-three');
  }
  $('pd-won').textContent = won;
  $('pd-more').textContent = more;
  announce(`${$('pd-title').textContent} ${won}. ${more}.`);
  if (trophy) Sound.win();
  else Sound.lose();
}

/** @type {import('../router.js').Screen} */
export const podium = {
  id: 'podium',
  open: fill,
};
