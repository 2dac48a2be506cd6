// Page side of tools/render-audio.js: renders one clip of the game's own sound code into an
// OfflineAudioContext and hands the samples back as base64 16-bit PCM.
//
// Each clip imports a fresh copy of web/js/audio.js (the module is a singleton that builds
// its graph once), builds the graph on the offline context through init's optional
// context, and drives the code exactly as the game does: effects are called at time 0, the
// sequencer's 50 ms timer is replayed by suspending the render every 50 ms of audio time,
// and the engine is steered every 1/60 s like the race's simulation step.

const RATE = 44100;
let copies = 0;

/**
 * @typedef {{kind: 'effect', name: string, args: any[], seconds: number}
 *   | {kind: 'music', mode: string, seconds: number}
 *   | {kind: 'engine', seconds: number}} Clip
 */

/** Calls fn at each of the given audio times while the offline render is paused there. */
function at(ctx, times, fn) {
  for (const t of times) {
    ctx.suspend(t).then(() => {
      fn(ctx.currentTime);
      ctx.resume();
    });
  }
}

/** A scripted drive: countdown idle, a run up to full speed, nitro, then the engine is stopped. */
function drive(Sound, t) {
  if (t < 1) {
    Sound.setEngine(0, false);
  } else if (t < 4) {
    Sound.setEngine((t - 1) / 3, true);
  } else if (t < 5) {
    Sound.setNitro(true);
    Sound.setEngine(1 + 0.3 * (t - 4), true);
  } else if (t < 5.5) {
    Sound.setNitro(false);
    Sound.setEngine(1.3 - 0.6 * (t - 5), true);
  } else {
    Sound.stopEngine();
  }
}

/** @param {Clip} clip */
async function renderClip(clip) {
  const { Sound } = await import(`../web/js/audio.js?clip=${copies++}`);
  const ctx = new OfflineAudioContext(1, Math.ceil(RATE * clip.seconds), RATE);
  /** @type {(() => void) | null} */
  let tick = null;
  const realSetInterval = window.setInterval;
  // Take the sequencer's timer so the tick runs on the offline clock instead.
  window.setInterval = /** @type {any} */ ((fn) => { tick = fn; return 0; });
  try {
    if (clip.kind === 'music') Sound.setMusicMode(clip.mode);
    Sound.init(ctx);
  } finally {
    window.setInterval = realSetInterval;
  }
  if (!tick) throw new Error('the sequencer did not start');

  if (clip.kind === 'effect') {
    Sound[clip.name](...clip.args);
  } else if (clip.kind === 'music') {
    const ticks = [];
    for (let k = 1; k * 0.05 < clip.seconds; k++) ticks.push(k * 0.05);
    at(ctx, ticks, () => tick());
  } else {
    drive(Sound, 0);
    const steps = [];
    for (let k = 1; k / 60 < clip.seconds; k++) steps.push(k / 60);
    at(ctx, steps, (now) => drive(Sound, now));
  }

  const buf = await ctx.startRendering();
  const data = buf.getChannelData(0);
  const pcm = new Int16Array(data.length);
  let peak = 0;
  let sq = 0;
  for (let i = 0; i < data.length; i++) {
    const v = data[i];
    peak = Math.max(peak, Math.abs(v));
    sq += v * v;
    pcm[i] = Math.max(-32768, Math.min(32767, Math.round(v * 32767)));
  }
  const bytes = new Uint8Array(pcm.buffer);
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return { rate: RATE, pcm: btoa(bin), peak, rms: Math.sqrt(sq / data.length) };
}

/** @type {any} */ (window).renderClip = renderClip;
/** @type {any} */ (window).rendererReady = true;
