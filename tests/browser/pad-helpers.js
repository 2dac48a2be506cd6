// A stand-in standard gamepad for the page tests: plugged in, pressed and unplugged by the test.
import { frames } from './ui-helpers.js';

/** Plugs a stand-in standard pad into the page: navigator.getGamepads() answers with it. */
export async function plugPad(page) {
  await page.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.__rumbles = [];
    const pad = {
      id: 'Stand-in pad (STANDARD GAMEPAD)',
      index: 0,
      connected: true,
      mapping: 'standard',
      timestamp: 0,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      vibrationActuator: {
        type: 'dual-rumble',
        playEffect(type, params) {
          w.__rumbles.push({ type, ...params });
          return Promise.resolve('complete');
        },
      },
    };
    w.__pad = pad;
    w.__pads = [pad];
    navigator.getGamepads = () => w.__pads;
    window.dispatchEvent(new Event('gamepadconnected'));
  });
}

export const unplugPad = (page) => page.evaluate(() => {
  /** @type {any} */ (window).__pads = [];
  window.dispatchEvent(new Event('gamepaddisconnected'));
});
export const replugPad = (page) => page.evaluate(() => {
  const w = /** @type {any} */ (window);
  w.__pads = [w.__pad];
  window.dispatchEvent(new Event('gamepadconnected'));
});

/** Sets pad buttons (index: value) and axes. */
export const padSet = (page, buttons = {}, axes = null) => page.evaluate(({ buttons, axes }) => {
  const pad = /** @type {any} */ (window).__pad;
  for (const [i, v] of Object.entries(buttons)) pad.buttons[i] = { pressed: v > 0, touched: v > 0, value: v };
  if (axes) pad.axes = axes;
  pad.timestamp++;
}, { buttons, axes });

export const A = 0;
export const B = 1;
export const X = 2;
export const LT = 6;
export const RT = 7;
export const START = 9;
export const UP = 12;
export const DOWN = 13;
export const RIGHT = 15;

/** Presses and lets go of a pad button, a frame each. */
export async function padTap(page, i) {
  await padSet(page, { [i]: 1 });
  await frames(page, 1);
  await padSet(page, { [i]: 0 });
  await frames(page, 1);
}

/**
 * Plugs n stand-in standard pads into the page at once, gamepad indexes 0 to n - 1; each
 * records its rumbles in window.__rumblesAt[index].
 */
export async function plugPads(page, n) {
  await page.evaluate((n) => {
    const w = /** @type {any} */ (window);
    w.__rumblesAt = [];
    w.__pads = Array.from({ length: n }, (_, index) => {
      w.__rumblesAt[index] = [];
      return {
        id: `Stand-in pad ${index + 1} (STANDARD GAMEPAD)`,
        index,
        connected: true,
        mapping: 'standard',
        timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
        vibrationActuator: {
          type: 'dual-rumble',
          playEffect(type, params) {
            w.__rumblesAt[index].push({ type, ...params });
            return Promise.resolve('complete');
          },
        },
      };
    });
    w.__pad = w.__pads[0];
    navigator.getGamepads = () => w.__pads;
    for (let i = 0; i < n; i++) window.dispatchEvent(new Event('gamepadconnected'));
  }, n);
}

/** Sets buttons (index: value) and axes of the pad at a gamepad index. */
export const padSetAt = (page, at, buttons = {}, axes = null) => page.evaluate(({ at, buttons, axes }) => {
  const pad = /** @type {any} */ (window).__pads[at];
  for (const [i, v] of Object.entries(buttons)) pad.buttons[i] = { pressed: v > 0, touched: v > 0, value: v };
  if (axes) pad.axes = axes;
  pad.timestamp++;
}, { at, buttons, axes });

/** Presses and lets go of a button of the pad at a gamepad index, a frame each. */
export async function padTapAt(page, at, i) {
  await padSetAt(page, at, { [i]: 1 });
  await frames(page, 1);
  await padSetAt(page, at, { [i]: 0 });
  await frames(page, 1);
}
