// The garage: the four cars one at a time, with their figures, and the button that selects an
// owned car or buys one the player can afford.

import { Sound } from '../audio.js';
import { Art } from '../art.js';
import { CARS } from '../catalog.js';
import { shared } from '../levels.js';
import { garageAction, garageButton, statFills } from '../save.js';
import { getSave, writeSave } from '../store.js';
import { $, on, clicked } from '../dom.js';
import { updateCounters } from './counters.js';
import { t } from '../i18n.js';

/** @typedef {OffscreenCanvasRenderingContext2D} Ctx */

const CAR_COUNT = CARS.length;
/** The car on show. */
let gIndex = 0;

/** Draws the car on show and its figures, and sets the action button. */
export function drawGarage() {
  const sv = getSave();
  const cv = /** @type {HTMLCanvasElement} */ ($('g-canvas'));
  const c = /** @type {Ctx} */ (/** @type {any} */ (cv.getContext('2d')));
  const car = CARS[gIndex];
  c.clearRect(0, 0, 560, 300);
  const glow = c.createRadialGradient(280, 250, 20, 280, 250, 260);
  glow.addColorStop(0, '#ffffff');
  glow.addColorStop(1, 'rgba(255,255,255,0)');
  c.fillStyle = glow;
  c.fillRect(0, 0, 560, 300);
  Art.ell(c, 280, 262, 230, 36);
  c.fillStyle = '#7a8aa8';
  c.fill();
  Art.ell(c, 280, 250, 230, 36);
  c.fillStyle = '#c8d4e8';
  c.fill();
  c.strokeStyle = '#fff';
  c.lineWidth = 4;
  c.stroke();
  const h = (236 * 380) / 360;
  c.drawImage(shared().playerCars[gIndex], 90, 265 - h, 380, h);
  if (!sv.owned[gIndex]) {
    c.fillStyle = 'rgba(255,255,255,0.45)';
    c.fillRect(0, 0, 560, 300);
  }
  $('g-name').textContent = car.name;
  const fill = statFills(car);
  $('st-speed').style.width = fill.speed + '%';
  $('st-accel').style.width = fill.accel + '%';
  $('st-hand').style.width = fill.hand + '%';
  for (const [id, v] of /** @type {[string, number][]} */ ([['st-speed', fill.speed], ['st-accel', fill.accel], ['st-hand', fill.hand]])) {
    $(id).parentElement.setAttribute('aria-valuenow', String(Math.round(v)));
  }
  const look = garageButton(sv, gIndex);
  const btn = $('g-action');
  btn.className = 'btn ' + look.color;
  btn.textContent = look.text;
  if (look.need) {
    const need = document.createElement('small');
    need.textContent = look.need;
    btn.append(need);
  }
  btn.setAttribute('aria-disabled', String(look.color === 'off' || look.color === 'gray'));
}

/** The names of the arrows and the bars, in the language in use. */
function labels() {
  $('g-prev').setAttribute('aria-label', t('garage-prev'));
  $('g-next').setAttribute('aria-label', t('garage-next'));
  for (const [id, label] of [['st-speed', 'garage-top-speed'], ['st-accel', 'ui-acceleration'], ['st-hand', 'ui-handling']]) {
    $(id).parentElement.setAttribute('aria-label', t(label));
  }
}

/** @type {import('../router.js').Screen} */
export const garage = {
  relabel() {
    labels();
    drawGarage();
  },
  id: 'garage',
  init() {
    on('g-prev', clicked(() => {
      gIndex = (gIndex + CAR_COUNT - 1) % CAR_COUNT;
      drawGarage();
    }));
    on('g-next', clicked(() => {
      gIndex = (gIndex + 1) % CAR_COUNT;
      drawGarage();
    }));
    on('g-action', () => {
      const done = garageAction(getSave(), gIndex);
      if (!done) return;
      if (done === 'select') Sound.click();
      else Sound.win();
      writeSave();
      drawGarage();
      updateCounters();
    });
    for (const id of ['st-speed', 'st-accel', 'st-hand']) {
      const bar = /** @type {HTMLElement} */ ($(id).parentElement);
      bar.setAttribute('role', 'meter');
      bar.setAttribute('aria-valuemin', '0');
      bar.setAttribute('aria-valuemax', '100');
    }
    labels();
  },
  open() {
    gIndex = getSave().car;
    drawGarage();
  },
};
