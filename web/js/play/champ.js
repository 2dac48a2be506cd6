// A championship's race: the season's next track, in the season's car and at the season's
// difficulty, with the rivals' skill for that point of the season. Its finish pays as a single
// race does, at the season's difficulty (the player's selected difficulty is left alone), and
// records the finishing order into the season in the same write; after the last race it closes
// the season, paying its trophy.

import { Race } from '../engine.js';
import { viewOf } from '../render.js';
import { STEP } from '../road.js';
import { drawHUD } from '../hud.js';
import { applyRace } from '../save.js';
import { RACES, recordRace, finishOrder, nextRace, seasonOver, closeSeason } from '../championship.js';
import { getSave, writeSave } from '../store.js';
import { announceLap, raced } from './common.js';
import { W, H, session } from './session.js';
import { t } from '../i18n.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../championship.js').Season} Season */
/** @typedef {import('../championship.js').SeasonEnd} SeasonEnd */

/**
 * The next race of a season.
 * @param {Season} season the season in the save
 * @param {(done: {season: Season, end: SeasonEnd}) => void} ended told when the race closed the season
 * @returns {Mode & {nextLabel: string, options: import('../engine.js').RaceOptions}}
 */
export function champRace(season, ended) {
  const { level, car, options } = nextRace(season);
  const race = raced(new Race(level, car, options));
  const view = viewOf(race);
  race.banner = t('champ-banner', { race: level + 1, races: RACES });
  race.onLap = announceLap;
  race.onFinish = (r) => {
    const sv = getSave();
    const p = r.players[0];
    r.result = applyRace(sv, level, p.finishRank, p.finishTime, p.coins, season.diff);
    // A record put in play meanwhile (a reset or an import from the pause menu) has no part in it.
    if (sv.champ === season) {
      sv.champ = recordRace(season, finishOrder(r, p));
      if (seasonOver(sv.champ)) ended({ season: sv.champ, end: closeSeason(sv) });
    }
    writeSave();
  };
  return {
    kind: 'champ',
    race,
    track: level,
    seats: [],
    results: 'results',
    music: 'race',
    nextLabel: level === RACES - 1 ? 'standings-final' : 'ui-standings',
    // What the race was started with: its difficulty and the rivals' skill for this point of the season.
    options,
    step(inputs) {
      race.update(STEP, inputs[0]);
    },
    draw(ctx, alpha, _dt, hud) {
      view.draw(ctx, 0, 0, W, H, alpha);
      if (hud) drawHUD(race, ctx, session.wait, car);
    },
    resultsAfter: () => 0,
    // An unfinished race is run again as it was: the same car, the same rivals.
    again: () => champRace(season, ended),
  };
}
