// The shared screen: two to four players on one screen, each in their own part of it (a half
// with two, a quarter with more) with their own car and device, against the rivals left on the
// grid, on any track: the catalog's, a made one or the track of the day. It pays nothing and
// records nothing: the race ends, for its results, once every player is over the line.

import { Race } from '../engine.js';
import { STEP } from '../road.js';
import { levelOfTrack } from '../generate.js';
import { SplitScreen } from '../split.js';
import { coupleResult } from '../twoplayer.js';
import { settingsOf, coupleKeys, keyName, buttonName } from '../settings.js';
import { getSave } from '../store.js';
import { Sound } from '../audio.js';
import { announceLap, raced } from './common.js';
import { t } from '../i18n.js';

/** @typedef {import('./session.js').Mode} Mode */
/** @typedef {import('../input/seats.js').Device} Device */
/** @typedef {import('../generate.js').TrackRef} TrackRef */

/**
 * A shared-screen race as it was set up: the same again for a rematch.
 * @typedef {object} SharedSetup
 * @property {TrackRef} track
 * @property {number[]} cars CARS row of each player's car
 * @property {Device[]} devices what each player drives with
 */

/**
 * What a player's nitro is pressed with, for their display: on a keyboard half its shift key
 * where it has one (the hand rests there), else its first key; on a pad its first button.
 * @param {import('../settings.js').Settings} s @param {Device} d
 */
function nitroHint(s, d) {
  if (d.kind === 'pad') {
    const button = s.pad.nitro.find((b) => b !== null);
    return button === undefined ? t('hud-nitro') : t('hud-nitro-key', { key: buttonName(button) });
  }
  const nitros = coupleKeys(s, d.half).nitro.filter((c) => c !== null);
  const key = nitros.find((c) => c.startsWith('Shift')) ?? nitros[0];
  return key ? t('hud-nitro-key', { key: keyName(key) }) : t('hud-nitro');
}

/**
 * The finish of a shared-screen race, once every player is over the line: the players' places
 * and times for the results, and nothing paid or written to the save.
 * @param {import('../engine.js').Race} r
 */
export function onSharedFinish(r) {
  r.result = coupleResult(r);
}

/**
 * A race of several players on one screen at a difficulty.
 * @param {SharedSetup} setup @param {number} diff difficulty index
 * @returns {Mode & {setup: SharedSetup, split: SplitScreen}}
 */
export function sharedRace(setup, diff) {
  const kept = { track: setup.track, cars: setup.cars.slice(), devices: setup.devices.slice() };
  const race = raced(new Race(levelOfTrack(kept.track), 0, { diff, players: kept.cars.map((car) => ({ car })) }));
  const split = new SplitScreen(race);
  const s = settingsOf(getSave());
  kept.devices.forEach((d, k) => {
    split.huds[k].hint = nitroHint(s, d);
  });
  race.onLap = announceLap;
  race.onFinish = onSharedFinish;
  return {
    kind: 'shared',
    race,
    track: kept.track,
    seats: kept.devices,
    results: 'cresults',
    music: 'race',
    setup: kept,
    split,
    step(inputs) {
      race.update(STEP, inputs);
    },
    draw(ctx, alpha, dt, hud) {
      split.draw(ctx, alpha, hud, dt);
    },
    resultsAfter: () => 0,
    again: () => sharedRace(kept, diff),
    quiet() {
      for (let k = 0; k < race.players.length; k++) Sound.setNitro(false, k);
    },
  };
}
