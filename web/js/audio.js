// Sound: every effect and the music are synthesized with Web Audio while they play.
//
// One audio context, made on the player's first press of PLAY (browsers only let a page
// start sound after a user gesture). Until then every call is silent and leaves no trace;
// the two switches are only remembered and applied when the graph is built.
//
// Graph: each voice ends in a gain node of its own that feeds the effects bus or the music
// bus; both buses feed a compressor (so stacked effects and music never clip) and the
// compressor feeds the master gain, which feeds the speakers.
//
// The engine and the nitro hiss are one voice each per player: with two to four players on
// one screen each player's car has its own, a little quieter, so that all of them together
// sound as loud as one player's car alone. Pickups, crashes and the rest are heard once, for all.
//
// The music is a four-bar loop (C, G, Am, F) sequenced a sixteenth note at a time: a 50 ms
// interval timer keeps 0.2 s of notes scheduled ahead on the audio clock, so a timer that
// comes late (a busy frame, a throttled tab) shifts no note.

/** @typedef {AudioContext | OfflineAudioContext} Ctx */
/** @typedef {{o1: OscillatorNode, o2: OscillatorNode, f: BiquadFilterNode, g: GainNode}} EngineVoice */
/** @typedef {{s: AudioBufferSourceNode, f: BiquadFilterNode, g: GainNode}} Hiss */

const MASTER_GAIN = 0.8;
const SFX_GAIN = 1;
const MUSIC_GAIN = 0.32;

// Envelope shape shared by every note: a quick linear attack (no click), an exponential
// fall to near silence, and the nodes stop a little after the envelope ends.
const ATTACK = 0.01;
const FLOOR = 0.0001;
const TAIL = 0.05;

// Sequencer timing: how far ahead notes are placed, and how often the timer tops it up.
const LOOKAHEAD = 0.2;
const TICK_MS = 50;
const FIRST_STEP_DELAY = 0.1;

/** @type {Ctx | null} */ let ac = null;
/** @type {GainNode | null} */ let master = null;
/** @type {DynamicsCompressorNode | null} */ let comp = null;
/** @type {GainNode | null} */ let sfxBus = null;
/** @type {GainNode | null} */ let musicBus = null;
/** @type {AudioBuffer | null} */ let noiseBuf = null;
let sfxOn = true;
let musicOn = true;
// The volume sliders' gain factors (1 is the level the game always had); a switch set to
// off silences its bus whatever its level.
let sfxLevel = 1;
let musicLevel = 1;
const sfxGain = () => (sfxOn ? SFX_GAIN * sfxLevel : 0);
const musicGain = () => (musicOn ? MUSIC_GAIN * musicLevel : 0);
/** The engine voice of each player, made by the player's first setEngine. @type {(EngineVoice | undefined)[]} */
const engines = [];
/** The nitro hiss of each player while it sounds. @type {(Hiss | null | undefined)[]} */
const hisses = [];
// Each player's engine and hiss as a share of one player's loudness: with n players 1/sqrt(n),
// so that n of them add up to the power of one.
let share = 1;

/** @type {ReturnType<typeof setInterval> | null} */ let musicTimer = null;
let nextNote = 0;
let step = 0;
let musicMode = 'menu';

// ---------------------------------------------------------------------------------------
// Graph

/**
 * Makes the platform's audio context, or null when the platform has none or refuses one:
 * the game then simply plays in silence.
 * @returns {AudioContext | null}
 */
function makeContext() {
  const Ctor = globalThis.AudioContext;
  if (typeof Ctor !== 'function') return null;
  try {
    return new Ctor();
  } catch {
    return null;
  }
}

/**
 * Builds the graph (first call) or wakes a suspended context (later calls). Never throws:
 * a platform without working audio leaves every sound call silent and harmless.
 * The optional context lets the sound tools render the game's own code offline; the game
 * itself calls init() with no argument.
 * @param {Ctx} [context]
 */
function init(context) {
  if (ac) {
    if (ac.state === 'suspended' && typeof ac.resume === 'function') {
      try {
        // A refused resume (no gesture, no device) must not surface as an unhandled rejection.
        Promise.resolve(ac.resume()).catch(() => {});
      } catch {
        // The context stays as it is; the game goes on silently.
      }
    }
    return;
  }
  const made = context ? null : makeContext();
  const ctx = context ?? made;
  if (!ctx) return;
  try {
    const m = ctx.createGain();
    m.gain.value = MASTER_GAIN;
    m.connect(ctx.destination);
    const c = ctx.createDynamicsCompressor();
    c.connect(m);
    const sb = ctx.createGain();
    sb.gain.value = sfxGain();
    sb.connect(c);
    const mb = ctx.createGain();
    mb.gain.value = musicGain();
    mb.connect(c);
    const buf = ctx.createBuffer(1, ctx.sampleRate, ctx.sampleRate);
    const data = buf.getChannelData(0);
    for (let i = 0; i < data.length; i++) data[i] = Math.random() * 2 - 1;
    // Only a complete graph is kept: a half-built one would leave notes with nowhere to go.
    ac = ctx;
    master = m;
    comp = c;
    sfxBus = sb;
    musicBus = mb;
    noiseBuf = buf;
  } catch {
    // Let go of a context we made but cannot use, so it holds no audio device.
    if (made) {
      try { Promise.resolve(made.close()).catch(() => {}); } catch { /* already unusable */ }
    }
    return;
  }
  startMusic();
}

/**
 * Takes the nitro hiss's nodes out of the graph once its source has played out, so that the
 * engine can let them go.
 * @param {AudioScheduledSourceNode} src @param {...AudioNode} chain the nodes after it
 */
function releaseWhenEnded(src, ...chain) {
  src.onended = () => {
    src.disconnect();
    for (const n of chain) n.disconnect();
  };
}

// Notes and bursts are played on voices that are made once and kept: a source that runs for
// the life of the page into a gain that stays shut between notes, one set of voices per
// waveform (or filter) and bus. A node made per note costs every engine a little, and WebKit's
// much more: it holds a played-out note's nodes until a full collection of the page's heap,
// which in a race came only after a quarter of an hour, and the music alone plays a dozen
// notes a second, so a page left racing grew by half a megabyte a second, to 400 MB more.
// A note is only automation on a free voice's parameters: the same envelope on the same
// pitch, so it sounds as a note of its own nodes did (a burst hears another stretch of the
// same looping white noise, which the ear cannot tell apart).

/**
 * @typedef {object} Voice
 * @property {string} kind the waveform, or "noise " and the filter type
 * @property {AudioNode} bus
 * @property {AudioParam} pitch the oscillator's frequency, or the noise filter's
 * @property {GainNode} g
 * @property {number} free the audio clock time its last note has played out
 */

/** Every voice made so far, in the order made. @type {Voice[]} */
const voices = [];

/**
 * A voice of `kind` on `bus` that is silent from time t on, made when every one is busy.
 * @param {string} kind @param {AudioNode} bus @param {number} t
 * @param {() => {src: AudioScheduledSourceNode, head: AudioNode, pitch: AudioParam}} make
 *   the voice's source, the node its gain follows and the parameter a note tunes
 * @returns {Voice}
 */
function freeVoice(kind, bus, t, make) {
  for (const v of voices) if (v.kind === kind && v.bus === bus && v.free <= t) return v;
  const { src, head, pitch } = make();
  const g = ac.createGain();
  g.gain.value = 0;
  head.connect(g);
  g.connect(bus);
  src.start();
  const v = { kind, bus, pitch, g, free: 0 };
  voices.push(v);
  return v;
}

/**
 * One enveloped oscillator note. Slide is the frequency factor reached at the end of the
 * note (0 for a steady pitch).
 * @param {number} freq
 * @param {number} dur
 * @param {OscillatorType} [type]
 * @param {number} [vol]
 * @param {number} [when] seconds from now
 * @param {number} [slide]
 * @param {AudioNode} [bus]
 */
function tone(freq, dur, type = 'square', vol = 0.2, when = 0, slide = 0, bus = sfxBus) {
  if (!ac) return;
  const t = ac.currentTime + when;
  const v = freeVoice(type, bus, t, () => {
    const o = ac.createOscillator();
    o.type = type;
    return { src: o, head: o, pitch: o.frequency };
  });
  v.pitch.setValueAtTime(freq, t);
  if (slide !== 0) v.pitch.exponentialRampToValueAtTime(Math.max(20, freq * slide), t + dur);
  const g = v.g.gain;
  g.setValueAtTime(0, t);
  g.linearRampToValueAtTime(vol, t + ATTACK);
  g.exponentialRampToValueAtTime(FLOOR, t + dur);
  // Where a note of its own would have stopped its oscillator.
  g.setValueAtTime(0, t + dur + TAIL);
  v.free = t + dur + TAIL;
}

/**
 * One filtered burst of the shared white noise, which loops under the voice's shut gain.
 * @param {number} dur
 * @param {number} [vol]
 * @param {number} [when] seconds from now
 * @param {number} [freq] filter frequency
 * @param {AudioNode} [bus]
 * @param {BiquadFilterType} [type]
 */
function noise(dur, vol = 0.3, when = 0, freq = 1000, bus = sfxBus, type = 'lowpass') {
  if (!ac) return;
  const t = ac.currentTime + when;
  const v = freeVoice('noise ' + type, bus, t, () => {
    const s = ac.createBufferSource();
    s.buffer = noiseBuf;
    s.loop = true;
    const f = ac.createBiquadFilter();
    f.type = type;
    s.connect(f);
    return { src: s, head: f, pitch: f.frequency };
  });
  v.pitch.setValueAtTime(freq, t);
  const g = v.g.gain;
  g.setValueAtTime(vol, t);
  g.exponentialRampToValueAtTime(FLOOR, t + dur);
  g.setValueAtTime(0, t + dur + TAIL);
  v.free = t + dur + TAIL;
}

// ---------------------------------------------------------------------------------------
// Engine and nitro

/**
 * The continuous voices' chain: sources into one biquad filter, into a gain, into the
 * effects bus.
 * @param {AudioNode[]} sources @param {BiquadFilterType} type @param {number} freq
 * @param {number} q @param {number} gain
 */
function filterInto(sources, type, freq, q, gain) {
  const f = ac.createBiquadFilter();
  f.type = type;
  f.frequency.value = freq;
  f.Q.value = q;
  const g = ac.createGain();
  g.gain.value = gain;
  for (const src of sources) src.connect(f);
  f.connect(g);
  g.connect(sfxBus);
  return { f, g };
}

/**
 * Makes a player's engine voice once; it then runs for the life of the page, heard or not.
 * @param {number} voice player number from 0
 * @returns {EngineVoice}
 */
function ensureEngine(voice) {
  const made = engines[voice];
  if (made) return made;
  const o1 = ac.createOscillator();
  o1.type = 'sawtooth';
  const o2 = ac.createOscillator();
  o2.type = 'square';
  // An octave down, 7 cents sharp of it: the slight beating thickens the growl.
  o2.detune.value = -1193;
  const { f, g } = filterInto([o1, o2], 'lowpass', 600, 2, 0);
  o1.start();
  o2.start();
  return (engines[voice] = { o1, o2, f, g });
}

/**
 * Sets a parameter approaching `target` from now, in place of whatever it was approaching.
 * A parameter keeps every change scheduled on it, and WebKit keeps the ones long past too,
 * outside the script's heap: the engine's four targets a step, 432,000 in half an hour, held
 * 31 MB of the page's process (2.6 MB cleared this way). The new target starts from the value
 * reached, as the next one on the list would have: Chromium renders it to the same samples,
 * WebKit to within 0.01 Hz of the pitch.
 * @param {AudioParam} param @param {number} target @param {number} t now @param {number} tc
 */
function approach(param, target, t, tc) {
  param.cancelScheduledValues(0);
  param.setTargetAtTime(target, t, tc);
}

/**
 * Steers a player's engine voice from the race, every simulation step. Only parameter targets
 * change, so the 60 Hz calls make no nodes, and each parameter holds one target at a time.
 * @param {number} pct speed as a fraction of the reference top speed (above 1 with nitro)
 * @param {boolean} on false during the countdown: the engine idles at a fixed loudness
 * @param {number} [voice] the player whose car it is, from 0
 */
function setEngine(pct, on, voice = 0) {
  if (!ac) return;
  const eng = ensureEngine(voice);
  const t = ac.currentTime;
  // A small wobble while moving keeps the tone alive; standstill is a steady 55 Hz.
  const base = 55 + 150 * pct + (pct > 0 ? 2 * Math.sin(30 * t) : 0);
  approach(eng.o1.frequency, base, t, 0.05);
  approach(eng.o2.frequency, base, t, 0.05);
  approach(eng.f.frequency, 400 + 1400 * pct, t, 0.05);
  approach(eng.g.gain, (on ? 0.045 + 0.04 * pct : 0.03) * share, t, 0.08);
}

/** Fades every engine out; the oscillators keep running so the next setEngine is instant. */
function stopEngine() {
  if (!ac) return;
  for (const eng of engines) if (eng) approach(eng.g.gain, 0, ac.currentTime, 0.05);
}

/**
 * Starts or stops a player's nitro hiss. The race calls this every step, so repeated calls
 * with the same value do nothing.
 * @param {boolean} on
 * @param {number} [voice] the player whose car it is, from 0
 */
function setNitro(on, voice = 0) {
  if (!ac) return;
  const now = ac.currentTime;
  const hiss = hisses[voice];
  if (on && !hiss) {
    const s = ac.createBufferSource();
    s.buffer = noiseBuf;
    s.loop = true;
    const { f, g } = filterInto([s], 'bandpass', 1800, 0.8, 0.12 * share);
    s.start(now);
    hisses[voice] = { s, f, g };
  } else if (!on && hiss) {
    // The old hiss fades out on its own; a new one may start meanwhile.
    hiss.g.gain.setTargetAtTime(0, now, 0.05);
    hiss.s.stop(now + 0.3);
    releaseWhenEnded(hiss.s, hiss.f, hiss.g);
    hisses[voice] = null;
  }
}

/**
 * How many players' cars are heard at once (1, or 2 to 4 on a shared screen): each player's engine
 * and hiss get 1/sqrt(n) of one player's loudness from their next call on.
 * @param {number} n
 */
function setPlayers(n) {
  share = n > 1 ? 1 / Math.sqrt(n) : 1;
}

// ---------------------------------------------------------------------------------------
// Switches

/** @param {boolean} v */
function setSfx(v) {
  sfxOn = !!v;
  if (sfxBus) sfxBus.gain.value = sfxGain();
}

/** @param {boolean} v */
function setMusic(v) {
  musicOn = !!v;
  if (musicBus) musicBus.gain.value = musicGain();
}

/** @param {string} m "menu" or "race"; takes effect at the sequencer's next tick */
function setMusicMode(m) {
  musicMode = m;
}

// ---------------------------------------------------------------------------------------
// Music

/** @param {number} n note number, 69 = A4 */
const N = (n) => 440 * Math.pow(2, (n - 69) / 12);

// One chord per bar, root first: C, G, A minor, F.
const chords = [
  [60, 64, 67],
  [55, 59, 62],
  [57, 60, 64],
  [53, 57, 60],
];

// One entry per eighth note, eight per bar; -1 is a rest.
const melody = [
  72, -1, 76, 79, 76, -1, 74, 72,
  71, -1, 74, 79, 74, -1, 71, 67,
  72, -1, 76, 81, 79, 76, 74, 72,
  77, -1, 76, 74, 72, -1, 74, 76,
];

/** Starts the sequencer: the first step sounds shortly after PLAY, then it runs forever. */
function startMusic() {
  nextNote = ac.currentTime + FIRST_STEP_DELAY;
  musicTimer = globalThis.setInterval(schedule, TICK_MS);
}

/**
 * Timer tick: schedules every step that starts within the look-ahead. A late tick catches
 * up step by step at each step's own time, so the loop keeps its grid.
 */
function schedule() {
  if (!ac) return;
  const now = ac.currentTime;
  const race = musicMode === 'race';
  const spb = 60 / (race ? 140 : 112) / 4;
  while (nextNote < now + LOOKAHEAD) {
    const when = nextNote - now;
    const bar = Math.floor(step / 16) % 4;
    const s16 = step % 16;
    const ch = chords[bar];
    const mi = Math.floor(step / 2) % 32;
    if (s16 % 4 === 0) tone(N(ch[0] - 24), spb * 3.5, 'triangle', 0.35, when, 0, musicBus);
    if (s16 % 4 === 2) tone(N(ch[0] - 12), spb * 1.5, 'triangle', 0.2, when, 0, musicBus);
    tone(N(ch[s16 % 3] + 12), spb * 0.9, 'square', 0.035, when, 0, musicBus);
    // Menu music leaves the tune out of every other pass so it does not wear on the ear.
    if (step % 2 === 0 && melody[mi] > 0 && (race || Math.floor(step / 64) % 2 === 0)) {
      tone(N(melody[mi]), spb * 1.8, 'triangle', 0.16, when, 0, musicBus);
    }
    if (race) {
      if (s16 % 8 === 0) tone(120, 0.18, 'sine', 0.5, when, 0.3, musicBus);
      if (s16 % 8 === 4) noise(0.12, 0.25, when, 2500, musicBus, 'lowpass');
      if (s16 % 2 === 1) noise(0.03, 0.08, when, 8000, musicBus, 'highpass');
    } else if (s16 % 4 === 0) {
      noise(0.03, 0.05, when, 8000, musicBus, 'highpass');
    }
    nextNote += spb;
    step += 1;
  }
}

// ---------------------------------------------------------------------------------------
// Effects

const click = () => {
  tone(880, 0.08, 'triangle', 0.25);
  tone(1320, 0.08, 'triangle', 0.15, 0.04);
};
const hover = () => tone(1200, 0.04, 'sine', 0.06);
const coin = () => {
  tone(988, 0.08, 'square', 0.12);
  tone(1319, 0.25, 'square', 0.12, 0.07);
};
const powerup = () => {
  tone(400, 0.4, 'sawtooth', 0.12, 0, 4);
  tone(600, 0.4, 'triangle', 0.15, 0.05, 3);
};
const crash = () => {
  noise(0.5, 0.6, 0, 600);
  tone(90, 0.4, 'sawtooth', 0.3, 0, 0.4);
};
const bump = () => {
  noise(0.2, 0.4, 0, 900);
  tone(140, 0.15, 'square', 0.15, 0, 0.6);
};
/** @param {boolean} go true for GO, false for the numbers 3, 2, 1 */
const beep = (go) => {
  if (go) tone(880, 0.6, 'square', 0.2);
  else tone(440, 0.25, 'square', 0.2);
};
const lap = () => {
  [660, 880, 1100].forEach((f, i) => tone(f, 0.15, 'square', 0.12, i * 0.09));
};
const win = () => {
  [523, 659, 784, 1047, 784, 1047].forEach((f, i) => tone(f, i === 5 ? 0.6 : 0.16, 'square', 0.14, i * 0.12));
};
const lose = () => {
  [523, 466, 415, 392].forEach((f, i) => tone(f, 0.3, 'triangle', 0.2, i * 0.2));
};
/** @param {number} i star index 0, 1, 2: each star a little higher */
const star = (i) => {
  const k = Math.pow(1.26, i);
  tone(784 * k, 0.3, 'square', 0.12);
  tone(1568 * k, 0.3, 'triangle', 0.08, 0.05);
};

/**
 * The effects bus's volume, a gain factor from 0 to 1: every effect and the engine and nitro
 * voices, which all end in that bus, follow it at once.
 * @param {number} f
 */
function setSfxLevel(f) {
  sfxLevel = Number.isFinite(f) ? Math.min(1, Math.max(0, f)) : 1;
  if (sfxBus) sfxBus.gain.value = sfxGain();
}

/** The music bus's volume, a gain factor from 0 to 1. @param {number} f */
function setMusicLevel(f) {
  musicLevel = Number.isFinite(f) ? Math.min(1, Math.max(0, f)) : 1;
  if (musicBus) musicBus.gain.value = musicGain();
}

/** A soft low note for something that cannot happen yet, such as a locked track. */
const nope = () => {
  tone(220, 0.12, 'triangle', 0.12);
  tone(165, 0.16, 'triangle', 0.1, 0.08);
};

/** The game's sound: effects, the engine and nitro voices and the music, silent until init. */
export const Sound = {
  init,
  setEngine,
  stopEngine,
  setNitro,
  setPlayers,
  setMusicMode,
  setSfx,
  setMusic,
  setSfxLevel,
  setMusicLevel,
  get sfxOn() { return sfxOn; },
  get musicOn() { return musicOn; },
  click, hover, coin, powerup, crash, bump, beep, lap, win, lose, star, nope,
};

/**
 * Read-only snapshot for the debug tools and the page tests; the game never needs it.
 * @returns {{state: string, now: number, ticking: boolean, compressor: boolean, mode: string, step: number, nextNote: number, sfxGain: number, musicGain: number, master: number}}
 */
export function soundState() {
  return {
    state: ac ? ac.state : 'none',
    now: ac ? ac.currentTime : NaN,
    ticking: musicTimer !== null,
    compressor: comp !== null,
    mode: musicMode,
    step,
    nextNote,
    sfxGain: sfxBus ? sfxBus.gain.value : NaN,
    musicGain: musicBus ? musicBus.gain.value : NaN,
    master: master ? master.gain.value : NaN,
  };
}
