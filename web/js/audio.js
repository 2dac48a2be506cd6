// Sound: every effect and the music are synthesized with Web Audio.
// (Placeholder table with the final interface; the synthesis arrives with the sound work.)

const noop = () => {};

export const Sound = {
  init: noop,
  setEngine: noop,
  stopEngine: noop,
  setNitro: noop,
  setMusicMode: noop,
  setSfx: noop,
  setMusic: noop,
  get sfxOn() { return true; },
  get musicOn() { return true; },
  click: noop, hover: noop, coin: noop, powerup: noop, crash: noop, bump: noop,
  beep: noop, lap: noop, win: noop, lose: noop, star: noop,
};
