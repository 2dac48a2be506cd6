// The players' screen: two to four players each join with what they will drive with (a key of
// the keyboard's left half, one of its right half, or A on a gamepad), pick a car the save owns
// (several may drive the same one), then the track (any unlocked one, or the made track or the
// track of the day the screen was opened with) and the difficulty, and Start. A player leaves
// before the start with the seat's Leave, B on their pad or their half's pause key; Escape (or
// B on a pad no player holds) leaves the screen.

import { Sound } from '../audio.js';
import { CARS, LEVELS } from '../catalog.js';
import { trackTitle } from './cards.js';
import { MAX_SEATS } from '../input/seats.js';
import { coupleKeys, halfOfKey, keyName, settingsOf } from '../settings.js';
import { padJoin } from '../input/pads.js';
import { trialTracks } from '../trial.js';
import { playerImages } from '../twoplayer.js';
import { getSave, writeSave } from '../store.js';
import { $, on, announce } from '../dom.js';
import { t } from '../i18n.js';

/** @typedef {import('../input/seats.js').Device} Device */
/** @typedef {import('../play/shared.js').SharedSetup} SharedSetup */
/** @typedef {import('../settings.js').Settings} Settings */
/** @typedef {import('../generate.js').TrackRef} TrackRef */
/** @typedef {import('../generate.js').MadeRecipe} MadeRecipe */

/** @type {import('../router.js').Shell} */
let shell = null;
/** What each player drives with, once joined. @type {(Device | null)[]} */
const seats = Array.from({ length: MAX_SEATS }, () => null);
/** Each player's car. */
const cars = Array.from({ length: MAX_SEATS }, () => 0);
/** The tracks to pick from: the made track the screen was opened with, if any, then the open catalog tracks. @type {TrackRef[]} */
let tracks = [0];
/** The track picked, as its place in `tracks`. */
let pick = 0;
/** @type {{track: MadeRecipe, title: string} | null} the made track the next opening offers first */
let offered = null;
/** @type {{track: MadeRecipe, title: string} | null} the made track offered on this opening */
let made = null;
/** @type {SharedSetup | null} the race this screen set up last: Rematch and Track Select keep it */
let last = null;
/** @type {{track: MadeRecipe, title: string} | null} the made track offered when `last` was set up */
let lastMade = null;

/** Whether two players can drive here: a keyboard (anything but a touch screen) or two pads. */
export function twoCanPlay() {
  if (!document.body.classList.contains('coarse')) return true;
  const pads = typeof navigator.getGamepads === 'function' ? [...navigator.getGamepads()] : [];
  return pads.filter((gp) => gp && gp.connected && gp.mapping === 'standard').length >= 2;
}

/** The cars the save owns, in catalog order. */
const owned = () => CARS.map((_, i) => i).filter((i) => getSave().owned[i]);

/** How many players have joined. */
const joined = () => seats.filter((d) => d !== null).length;
/** Whether enough players have joined to race: two or more. */
const ready = () => joined() >= 2;

/** The keys a half of the keyboard drives with, as written on them. @param {Settings} s @param {0 | 1} half */
function halfKeys(s, half) {
  const m = coupleKeys(s, half);
  /** @param {'up' | 'down' | 'left' | 'right'} a */
  const first = (a) => keyName(m[a].find((c) => c !== null) ?? null);
  const nitro = m.nitro.filter((c) => c !== null).map(keyName);
  // The shift key of a half, where it has one, is the one to name: it is where the hand rests.
  const reach = nitro.find((k) => k.includes('SHIFT')) ?? nitro[0] ?? '';
  return { steer: [first('up'), first('left'), first('down'), first('right')], nitro, reach };
}

/** Two or more ways, said as "this or that". @param {string[]} ways */
const eitherOf = (ways) => ways.reduce((a, b) => t('couple-or', { a, b }));

/** What a device is, in words. @param {Device} d */
function deviceName(d) {
  if (d.kind === 'pad') return t('couple-gamepad', { n: d.index + 1 });
  const k = halfKeys(settingsOf(getSave()), d.half);
  return t('couple-keyboard', { steer: k.steer.join(' '), nitro: k.nitro.length ? eitherOf(k.nitro) : '' });
}

/** Which gamepad a free seat's A is, by the seat's place among the free seats. */
const PAD_WORDS = ['couple-pad-1', 'couple-pad-2', 'couple-pad-3', 'couple-pad-4'];

/**
 * How to join seat k, while it is free: the keys that land in it and a pad's A. A half of the
 * keyboard takes its own seat (the left half the first, the right half the second) while that
 * one is free, else the first free seat; a pad takes the first free seat, so a later seat's is
 * a second (third ...) pad's. A seat names only the ways still free to join with, its own half
 * first.
 * @param {number} k
 */
function howToJoin(k) {
  const s = settingsOf(getSave());
  const firstFree = seats.indexOf(null);
  const parts = [];
  for (const half of /** @type {(0 | 1)[]} */ (k === 1 ? [1, 0] : [0, 1])) {
    if (seatOf({ kind: 'keys', half }) >= 0) continue;
    const lands = seats[half] === null ? half : firstFree;
    if (lands !== k) continue;
    const h = halfKeys(s, half);
    parts.push(t('couple-or', { a: h.steer[0], b: h.reach }));
  }
  const free = seats.map((d, j) => (d === null ? j : -1)).filter((j) => j >= 0);
  const pad = t(PAD_WORDS[Math.max(0, free.indexOf(k))]);
  return parts.length ? t('couple-press-keys', { keys: parts.join(', '), pad }) : t('couple-press-pad', { pad });
}

/** Draws player k's car, in a tint of its own when an earlier player drives the same car. @param {number} k */
function drawCar(k) {
  const cv = /** @type {HTMLCanvasElement} */ ($(`seat-${k}-car`));
  const c = cv.getContext('2d');
  c.clearRect(0, 0, cv.width, cv.height);
  if (!seats[k]) return;
  // Tinted as in the race: among the players who have joined, in their order.
  const inRace = seats.map((d, j) => (d ? cars[j] : -1)).filter((car) => car >= 0);
  const at = seats.slice(0, k).filter((d) => d !== null).length;
  const img = /** @type {HTMLCanvasElement} */ (playerImages(inRace)[at]);
  const w = 240;
  const h = (w * img.height) / img.width;
  c.drawImage(img, (cv.width - w) / 2, cv.height - h - 4, w, h);
}

/** Fills the screen from the setup. */
function fill() {
  for (let k = 0; k < MAX_SEATS; k++) {
    const d = seats[k];
    const seat = $(`seat-${k}`);
    seat.classList.toggle('joined', !!d);
    $(`seat-${k}-leave`).classList.toggle('hidden', !d);
    $(`seat-${k}-dev`).textContent = d ? deviceName(d) : howToJoin(k);
    $(`seat-${k}-name`).textContent = d ? CARS[cars[k]].name : t('couple-not-joined');
    for (const b of ['prev', 'next']) $(`seat-${k}-${b}`).setAttribute('aria-disabled', String(!d || owned().length < 2));
    drawCar(k);
  }
  const thumb = /** @type {HTMLCanvasElement} */ ($('ct-thumb'));
  const tc = thumb.getContext('2d');
  tc.clearRect(0, 0, thumb.width, thumb.height);
  const track = tracks[pick];
  tc.drawImage(shell.thumb(track), 0, 0, thumb.width, thumb.height);
  $('ct-name').textContent = typeof track === 'number' ? `${track + 1}. ${LEVELS[track].name}` : t('couple-made-track', { title: made ? t(made.title) : '', track: trackTitle(track) });
  for (const b of document.querySelectorAll('#s-couple [data-cdiff]')) {
    const on = Number(/** @type {HTMLElement} */ (b).dataset.cdiff) === getSave().diff;
    b.classList.toggle('on', on);
    b.setAttribute('aria-pressed', String(on));
  }
  $('b-couple-go').setAttribute('aria-disabled', String(!ready()));
}

/**
 * Seats a device: the keyboard's left half prefers the first player's seat and its right half
 * the second's; a pad takes the first free one. Returns whether it joined.
 * @param {Device} d
 */
function join(d) {
  if (seatOf(d) >= 0) return false;
  const want = d.kind === 'keys' ? d.half : 0;
  const k = seats[want] === null ? want : seats.indexOf(null);
  if (k < 0) return false;
  seats[k] = d;
  Sound.click();
  fill();
  const n = joined();
  const device = deviceName(d);
  announce(n >= 2 ? t('couple-joined-in', { n: k + 1, device, in: n }) : t('couple-joined', { n: k + 1, device }));
  $('couple-note').textContent = n >= 2 ? t(n < MAX_SEATS ? 'couple-all-in-more' : 'couple-all-in', { in: n }) : '';
  return true;
}

/**
 * Player k leaves before the start: the seat is free again, and the players after it move up a
 * seat with their cars, so that the players in the race are P1, P2 ... in order.
 * @param {number} k
 */
function leave(k) {
  if (!seats[k]) return;
  seats.splice(k, 1);
  seats.push(null);
  const car = cars.splice(k, 1)[0];
  cars.push(car);
  Sound.click();
  fill();
  const n = joined();
  const said = t(seats[k] ? 'couple-left-moved' : 'couple-left', { n: k + 1, in: n });
  announce(said);
  $('couple-note').textContent = said;
  // The focus may have stood on the Leave button that just went.
  if (document.activeElement === document.body) $('b-couple-go').focus();
}

/** The seat of a device, or -1. @param {Device} d */
function seatOf(d) {
  return seats.findIndex((s) => s && s.kind === d.kind && (s.kind === 'pad' ? s.index === /** @type {any} */ (d).index : s.half === /** @type {any} */ (d).half));
}

/** The next owned car for player k, forward (1) or back (-1). @param {number} k @param {number} dir */
function pickCar(k, dir) {
  const list = owned();
  if (!seats[k] || list.length < 2) {
    Sound.nope();
    $('couple-note').textContent = seats[k] ? t('couple-buy-more') : t('couple-join-first', { n: k + 1 });
    return;
  }
  const at = list.indexOf(cars[k]);
  cars[k] = list[(at + dir + list.length) % list.length];
  Sound.click();
  fill();
}

/** The next unlocked track, forward (1) or back (-1). @param {number} dir */
function pickTrack(dir) {
  const n = tracks.length;
  pick = (pick + dir + n) % n;
  Sound.click();
  fill();
}

/** Starts the race, once two players or more are in. */
function go() {
  if (!ready()) {
    Sound.nope();
    $('couple-note').textContent = t('couple-two-need');
    return;
  }
  Sound.click();
  const taken = seats.map((_, k) => k).filter((k) => seats[k] !== null);
  last = {
    track: tracks[pick],
    cars: taken.map((k) => cars[k]),
    devices: taken.map((k) => /** @type {Device} */ (seats[k])),
  };
  lastMade = made;
  shell.startCouple(last);
}

/**
 * Offers a made track (one from the custom-track screen, or the track of the day) first on the
 * players' screen the next time it opens, under a title that says which it is.
 * @param {MadeRecipe} recipe @param {string} title the message naming the title
 */
export function offerTrack(recipe, title) {
  offered = { track: recipe, title };
}

/**
 * A key of either half of the keyboard joins that half, the first time; every other key (and
 * a joined half's keys) works the screen as usual.
 * @param {KeyboardEvent} e
 */
function onKey(e) {
  if (e.repeat || e.altKey || e.ctrlKey || e.metaKey) return false;
  const s = settingsOf(getSave());
  const half = halfOfKey(s, e.code);
  if (half === null) return false;
  const at = seatOf({ kind: 'keys', half });
  // A joined half's own pause key (never Escape, which leaves the screen) takes it out again.
  if (at >= 0 && e.code !== 'Escape' && coupleKeys(s, half).pause.includes(e.code)) {
    leave(at);
    e.preventDefault();
    return true;
  }
  if (!join({ kind: 'keys', half })) return false;
  e.preventDefault();
  return true;
}

/** B on a pad: a joined pad leaves its seat; any other pad's B leaves the screen. @param {number} index */
function padLeave(index) {
  const at = seatOf({ kind: 'pad', index });
  if (at < 0) return false;
  leave(at);
  return true;
}

/** @type {import('../router.js').Screen} */
export const couple = {
  id: 'couple',
  init(s) {
    shell = s;
    for (let k = 0; k < MAX_SEATS; k++) {
      on(`seat-${k}-prev`, () => pickCar(k, -1));
      on(`seat-${k}-next`, () => pickCar(k, 1));
      on(`seat-${k}-leave`, () => leave(k));
    }
    on('ct-prev', () => pickTrack(-1));
    on('ct-next', () => pickTrack(1));
    on('b-couple-go', go);
    for (const b of document.querySelectorAll('#s-couple [data-cdiff]')) {
      b.addEventListener('click', () => {
        // The difficulty is the one the track screen picks: the same setting in the save.
        const sv = getSave();
        sv.diff = Number(/** @type {HTMLElement} */ (b).dataset.cdiff);
        writeSave();
        Sound.click();
        fill();
      });
    }
  },
  open(from) {
    const sv = getSave();
    // Back from their race (Track Select), the players keep their seats and cars.
    const back = last && (from === 'cresults' || from === 'pause');
    const car = sv.owned[sv.car] ? sv.car : 0;
    for (let k = 0; k < MAX_SEATS; k++) {
      seats[k] = back ? last.devices[k] ?? null : null;
      cars[k] = back ? last.cars[k] ?? car : car;
    }
    // A made track handed over by the custom-track screen is offered first; back from a race
    // on one, it is offered again.
    made = offered ?? (back ? lastMade : null);
    offered = null;
    const open = Array.from({ length: trialTracks(sv) }, (_, i) => i);
    tracks = made ? [made.track, ...open] : open;
    let want = back ? last.track : made ? made.track : last?.track ?? 0;
    if (typeof want === 'number') want = Math.min(want, open.length - 1);
    pick = Math.max(0, tracks.indexOf(want));
    $('couple-note').textContent = '';
    fill();
    padJoin((index) => join({ kind: 'pad', index }), padLeave);
  },
  close() {
    padJoin(null);
  },
  relabel() {
    if ($('s-couple').classList.contains('show')) fill();
  },
  key: onKey,
};
