// The keyboard: which keys are held down right now, by physical key code, so W stays where W
// is on any layout. The page's key events are taken by the router, which hands each key here
// after the screen on top has had its say; the seats read the held keys through the bindings.

/** Keys held down, by physical key code. @type {Record<string, boolean>} */
export const keys = {};

/** @param {string} code */
export function keyDown(code) {
  keys[code] = true;
}

/** @param {string} code */
export function keyUp(code) {
  keys[code] = false;
}

/** The window lost the keyboard: no key stays held. */
export function releaseKeys() {
  for (const k of Object.keys(keys)) keys[k] = false;
}

/**
 * Whether any of the codes is held.
 * @param {readonly (string | null)[]} codes
 */
export function anyHeld(codes) {
  for (const c of codes) if (c !== null && keys[c] === true) return true;
  return false;
}
