// The two-player screen: each player joins with what they will drive with (a key of the
// keyboard's left half, one of its right half, or A on a gamepad), picks a car the save owns
// (both may drive the same one), then the track (any unlocked one) and the difficulty, and
// Start. Escape or B leaves.

import { Sound } from '../audio.js';
import { CARS, LEVELS } from '../catalog.js';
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

/** @type {import('../router.js').Shell} */
let shell = null;
/** What each player drives with, once joined. @type {(Device | null)[]} */
const seats = [null, null];
/** Each player's car. */
const cars = [0, 0];
let track = 0;
/** @type {SharedSetup | null} the race this screen set up last: Rematch and Track Select keep it */
let last = null;

/** The cars the save owns, in catalog order. */
const owned = () => CARS.map((_, i) => i).filter((i) => getSave().owned[i]);

/** Whether both players have joined. */
const ready = () => seats.every((d) => d !== null);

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

/** What a device is, in words. @param {Device} d */
function deviceName(d) {
  if (d.kind === 'pad') return t('couple-gamepad', { n: d.index + 1 });
  const k = halfKeys(settingsOf(getSave()), d.half);
  return t('couple-keyboard', { steer: k.steer.join(' '), nitro: k.nitro.length === 2 ? t('couple-or', { a: k.nitro[0], b: k.nitro[1] }) : k.nitro.join(' ') });
}

/** How to join, for a seat still free. */
function howToJoin() {
  const s = settingsOf(getSave());
  const [left, right] = [halfKeys(s, 0), halfKeys(s, 1)];
  return t('couple-how-to-join', { a: left.steer[0], b: left.reach, c: right.steer[0], d: right.reach });
}

/** Draws player k's car, in the twin colour when both drive the same car. @param {number} k */
function drawCar(k) {
  const cv = /** @type {HTMLCanvasElement} */ ($(`seat-${k}-car`));
  const c = cv.getContext('2d');
  c.clearRect(0, 0, cv.width, cv.height);
  if (!seats[k]) return;
  const img = /** @type {HTMLCanvasElement} */ (playerImages(cars)[k]);
  const w = 240;
  const h = (w * img.height) / img.width;
  c.drawImage(img, (cv.width - w) / 2, cv.height - h - 4, w, h);
}

/** Fills the screen from the setup. */
function fill() {
  for (const k of [0, 1]) {
    const d = seats[k];
    const seat = $(`seat-${k}`);
    seat.classList.toggle('joined', !!d);
    $(`seat-${k}-dev`).textContent = d ? deviceName(d) : howToJoin();
    $(`seat-${k}-name`).textContent = d ? CARS[cars[k]].name : t('couple-not-joined');
    for (const b of ['prev', 'next']) $(`seat-${k}-${b}`).setAttribute('aria-disabled', String(!d || owned().length < 2));
    drawCar(k);
  }
  const thumb = /** @type {HTMLCanvasElement} */ ($('ct-thumb'));
  const tc = thumb.getContext('2d');
  tc.clearRect(0, 0, thumb.width, thumb.height);
  tc.drawImage(shell.thumb(track), 0, 0, thumb.width, thumb.height);
  $('ct-name').textContent = `${track + 1}. ${LEVELS[track].name}`;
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
  if (seats.some((s) => s && s.kind === d.kind && (s.kind === 'pad' ? s.index === /** @type {any} */ (d).index : s.half === /** @type {any} */ (d).half))) return false;
  const want = d.kind === 'keys' ? d.half : 0;
  const k = seats[want] === null ? want : seats.indexOf(null);
  if (k < 0) return false;
  seats[k] = d;
  Sound.click();
  fill();
  announce(t(ready() ? 'couple-joined-both' : 'couple-joined', { n: k + 1, device: deviceName(d) }));
  $('couple-note').textContent = ready() ? t('couple-both-in') : '';
  return true;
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
  const n = trialTracks(getSave());
  track = (track + dir + n) % n;
  Sound.click();
  fill();
}

/** Starts the race, once both players are in. */
function go() {
  if (!ready()) {
    Sound.nope();
    $('couple-note').textContent = t('couple-both-need');
    return;
  }
  Sound.click();
  last = { track, cars: cars.slice(), devices: /** @type {Device[]} */ (seats.slice()) };
  shell.startCouple(last);
}

/**
 * A key of either half of the keyboard joins that half, the first time; every other key (and
 * a joined half's keys) works the screen as usual.
 * @param {KeyboardEvent} e
 */
function onKey(e) {
  if (e.repeat || e.altKey || e.ctrlKey || e.metaKey) return false;
  const half = halfOfKey(settingsOf(getSave()), e.code);
  if (half === null) return false;
  if (!join({ kind: 'keys', half })) return false;
  e.preventDefault();
  return true;
}

/** @type {import('../router.js').Screen} */
export const couple = {
  id: 'couple',
  init(s) {
    shell = s;
    for (const k of [0, 1]) {
      on(`seat-${k}-prev`, () => pickCar(k, -1));
      on(`seat-${k}-next`, () => pickCar(k, 1));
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
    // Back from a two-player race (Track Select), the players keep their seats and cars.
    if (last && (from === 'cresults' || from === 'pause')) {
      seats[0] = last.devices[0];
      seats[1] = last.devices[1];
      cars[0] = last.cars[0];
      cars[1] = last.cars[1];
    } else {
      seats[0] = null;
      seats[1] = null;
      cars[0] = sv.owned[sv.car] ? sv.car : 0;
      cars[1] = cars[0];
    }
    const n = trialTracks(sv);
    track = Math.min(typeof last?.track === 'number' ? last.track : 0, n - 1);
    $('couple-note').textContent = '';
    fill();
    padJoin((index) => join({ kind: 'pad', index }));
  },
  close() {
    padJoin(null);
  },
  relabel() {
    if ($('s-couple').classList.contains('show')) fill();
  },
  key: onKey,
};
