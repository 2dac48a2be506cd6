// The sound module driven against a recording fake of Web Audio: the graph, the switches,
// every effect's voices and envelopes, the engine and nitro voices, and the music
// sequencer's timing and moods. Each test imports a fresh copy of the module (its state is
// module-level) with the fake installed, and moves the audio clock by hand.
import { describe, it, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { installFakeAudio, eventCount } from '../fixtures/fake-audio.js';

const EPS = 1e-9;
const MENU_SPB = 60 / 112 / 4;
const RACE_SPB = 60 / 140 / 4;

let copy = 0;
/** @type {ReturnType<typeof installFakeAudio> | null} */
let fake = null;

/** A fresh module instance with the fake installed (or not, for the no-audio cases). */
async function load(opts = {}, { install = true } = {}) {
  if (install) fake = installFakeAudio(opts);
  const mod = await import(`../../web/js/audio.js?copy=${copy++}`);
  return { Sound: mod.Sound, soundState: mod.soundState };
}

/** Loads, inits at the given clock time and returns the context and the graph's nodes. */
async function started(opts = {}, at = 0) {
  // The clock is set before init so the first step's time can be checked against it.
  const { Sound, soundState } = await load({ ...opts, now: at });
  Sound.init();
  const ctx = fake.made[0];
  const [, master, comp, sfxBus, musicBus] = ctx.nodes;
  return { Sound, soundState, ctx, master, comp, sfxBus, musicBus, mark: ctx.nodes.length, since: eventCount() };
}

afterEach(() => {
  fake?.restore();
  fake = null;
});

const near = (a, b, eps = EPS) => Math.abs(a - b) <= eps;
function assertNear(actual, expected, what, eps = EPS) {
  assert.ok(near(actual, expected, eps), `${what}: ${actual} is not ${expected}`);
}

/**
 * Reads back the notes a voice (a source that runs for good into its own gain) has played
 * since event `from`, checking on the way that each has the shape every note must have
 * (envelope, the shut gain 0.05 s after the envelope, wiring) and that no note starts before
 * the one before it on the voice has played out. Engine and hiss chains are not voices.
 */
function readVoice(src, from) {
  const head = src.outputs[0];
  if (!head) return [];
  const g = src.kind === 'oscillator' ? head : head.outputs[0];
  const engineOrHiss = g?.gain.events.some((e) => e.type === 'target') || (src.kind === 'bufferSource' && head.type === 'bandpass');
  if (!g || g.kind !== 'gain' || engineOrHiss) return [];
  assert.equal(src.outputs.length, 1);
  assert.deepEqual(src.starts, [0], 'a voice runs from when it is made');
  assert.deepEqual(src.stops, [], 'and never stops');
  assert.equal(g.gain.events[0].type, 'value', 'a voice is made shut');
  assert.equal(g.gain.events[0].value, 0);
  const since = (p) => p.events.filter((e) => e.seq >= from && e.type !== 'value');
  const ge = since(g.gain);
  const pe = since(src.kind === 'oscillator' ? src.frequency : head.frequency);
  const out = [];
  let free = -Infinity;
  if (src.kind === 'oscillator') {
    for (let i = 0, j = 0; i < ge.length; i += 4) {
      const [open, rise, fall, shut] = ge.slice(i, i + 4);
      assert.deepEqual([open, rise, fall, shut].map((e) => e?.type), ['set', 'linear', 'exp', 'set'], 'tone gain envelope');
      const t = open.time;
      assert.equal(open.value, 0);
      assertNear(rise.time, t + 0.01, 'linear rise over 0.01 s');
      assert.equal(fall.value, 0.0001);
      const dur = fall.time - t;
      assert.equal(shut.value, 0);
      assertNear(shut.time, t + dur + 0.05, 'shut 0.05 s after the envelope');
      assert.equal(pe[j].type, 'set');
      assertNear(pe[j].time, t, 'the pitch is set at the note start');
      const freq = pe[j++].value;
      let slideTo = null;
      if (pe[j]?.type === 'exp') {
        assertNear(pe[j].time, t + dur, 'slide ends with the note');
        slideTo = pe[j++].value;
      }
      assert.ok(t >= free - EPS, `a note at ${t} on a voice busy until ${free}`);
      free = shut.time;
      out.push({ seq: pe[j - (slideTo === null ? 1 : 2)].seq, kind: 'tone', freq, dur, type: src.type, vol: rise.value, start: t, slideTo, bus: g.outputs[0] });
    }
    return out;
  }
  const f = head;
  assert.equal(f.kind, 'biquad');
  assert.equal(src.loop, true, 'the noise loops under the shut gain');
  for (let i = 0; i < ge.length; i += 3) {
    const [open, fall, shut] = ge.slice(i, i + 3);
    assert.deepEqual([open, fall, shut].map((e) => e?.type), ['set', 'exp', 'set'], 'burst gain envelope');
    const t = open.time;
    assert.equal(fall.value, 0.0001);
    const dur = fall.time - t;
    assert.equal(shut.value, 0);
    assertNear(shut.time, t + dur + 0.05, 'shut 0.05 s after the envelope');
    const p = pe[i / 3];
    assert.equal(p.type, 'set');
    assertNear(p.time, t, 'the filter is tuned at the burst start');
    assert.ok(t >= free - EPS, `a burst at ${t} on a voice busy until ${free}`);
    free = shut.time;
    out.push({ seq: p.seq, kind: 'noise', dur, vol: open.value, start: t, freq: p.value, ftype: f.type, buffer: src.buffer, bus: g.outputs[0] });
  }
  return out;
}

/** Every note and burst scheduled from event number `from` on, in the order scheduled. */
function voicesSince(ctx, from) {
  return ctx.nodes.filter((n) => n.kind === 'oscillator' || n.kind === 'bufferSource')
    .flatMap((n) => readVoice(n, from)).sort((a, b) => a.seq - b.seq);
}

describe('before the player presses PLAY', () => {
  it('every call is silent, makes no context and starts no timer', async () => {
    const { Sound, soundState } = await load();
    for (const name of ['click', 'hover', 'coin', 'powerup', 'crash', 'bump', 'lap', 'win', 'lose']) Sound[name]();
    Sound.beep(false);
    Sound.beep(true);
    Sound.star(1);
    Sound.setEngine(0.8, true);
    Sound.setNitro(true);
    Sound.stopEngine();
    Sound.setNitro(false);
    Sound.setMusicMode('race');
    assert.equal(fake.made.length, 0);
    assert.equal(fake.timers.length, 0);
    assert.equal(soundState().state, 'none');
    assert.equal(soundState().mode, 'race', 'the mode is only stored');
  });

  it('the switches are stored, readable, not writable, and applied when the graph is built', async () => {
    for (const [sfx, music, sfxGain, musicGain] of [[true, true, 1, 0.32], [false, true, 0, 0.32], [true, false, 1, 0], [false, false, 0, 0]]) {
      const { Sound } = await load();
      Sound.setSfx(sfx);
      Sound.setMusic(music);
      assert.equal(Sound.sfxOn, sfx);
      assert.equal(Sound.musicOn, music);
      assert.throws(() => { Sound.sfxOn = !sfx; }, TypeError);
      assert.throws(() => { Sound.musicOn = !music; }, TypeError);
      Sound.init();
      const [, , , sfxBus, musicBus] = fake.made[0].nodes;
      assert.equal(sfxBus.gain.value, sfxGain, `sfx ${sfx}`);
      assert.equal(musicBus.gain.value, musicGain, `music ${music}`);
      fake.restore();
    }
  });

  it('the module works in Node with no Web Audio at all', async () => {
    const saved = globalThis.AudioContext;
    delete globalThis.AudioContext;
    try {
      const { Sound, soundState } = await load({}, { install: false });
      assert.doesNotThrow(() => {
        Sound.init();
        Sound.click();
        Sound.setEngine(1, true);
        Sound.setNitro(true);
        Sound.setSfx(false);
      });
      assert.equal(soundState().state, 'none');
      assert.equal(Sound.sfxOn, false);
    } finally {
      if (saved) globalThis.AudioContext = saved;
    }
  });
});

describe('the graph', () => {
  it('master 0.8 to the output, a default compressor, two buses, and a one-second noise buffer', async () => {
    const { ctx, master, comp, sfxBus, musicBus } = await started({ sampleRate: 44100 });
    assert.equal(master.kind, 'gain');
    assert.equal(master.gain.value, 0.8);
    assert.deepEqual(master.outputs, [ctx.destination]);
    assert.equal(comp.kind, 'compressor');
    assert.deepEqual(comp.outputs, [master]);
    for (const p of ['threshold', 'knee', 'ratio', 'attack', 'release']) {
      assert.deepEqual(comp[p].events, [], `compressor ${p} keeps the standard default`);
    }
    assert.equal(sfxBus.gain.value, 1);
    assert.equal(musicBus.gain.value, 0.32);
    assert.deepEqual(sfxBus.outputs, [comp]);
    assert.deepEqual(musicBus.outputs, [comp]);

    assert.equal(ctx.buffers.length, 1);
    const buf = ctx.buffers[0];
    assert.equal(buf.numberOfChannels, 1);
    assert.equal(buf.length, 44100);
    assert.equal(buf.sampleRate, 44100);
    const d = buf.getChannelData(0);
    let min = Infinity, max = -Infinity, sum = 0;
    for (const v of d) { min = Math.min(min, v); max = Math.max(max, v); sum += v; }
    assert.ok(min >= -1 && max < 1, 'samples lie in [-1, 1)');
    assert.ok(min < -0.99 && max > 0.99, 'samples span the whole range');
    assert.ok(Math.abs(sum / d.length) < 0.02, 'white noise has no offset');
  });

  it('starts the sequencer on a 50 ms timer', async () => {
    await started();
    assert.equal(fake.timers.length, 1);
    assert.equal(fake.timers[0].ms, 50);
  });

  it('switches mute and unmute their bus at once after init, without stopping voices', async () => {
    const { Sound, ctx, sfxBus, musicBus, since } = await started();
    Sound.setSfx(false);
    assert.equal(sfxBus.gain.value, 0);
    assert.equal(Sound.sfxOn, false);
    Sound.click();
    const muted = voicesSince(ctx, since);
    assert.equal(muted.length, 2, 'a switched-off bus still receives its voices');
    assert.ok(muted.every((v) => v.bus === sfxBus));
    Sound.setSfx(true);
    assert.equal(sfxBus.gain.value, 1);
    Sound.setMusic(false);
    assert.equal(musicBus.gain.value, 0);
    assert.equal(Sound.musicOn, false);
    fake.timers[0].fn();
    assert.ok(voicesSince(ctx, since).some((v) => v.bus === musicBus), 'muted music keeps scheduling');
    Sound.setMusic(true);
    assert.equal(musicBus.gain.value, 0.32);
    assert.equal(sfxBus.gain.value, 1, 'each switch touches only its own bus');
  });
});

describe('second init', () => {
  it('resumes a suspended context and builds nothing new; a running one is left alone', async () => {
    for (const [state, resumes] of [['suspended', 1], ['running', 0]]) {
      const { Sound, ctx, mark } = await started({ state });
      Sound.init();
      assert.equal(fake.made.length, 1);
      assert.equal(ctx.resumeCalls, resumes, state);
      assert.equal(ctx.nodes.length, mark);
      assert.equal(fake.timers.length, 1);
      fake.restore();
    }
  });

  it('a refused resume does not surface as an unhandled rejection', async () => {
    const { Sound, ctx } = await started({ state: 'suspended' });
    const seen = [];
    const onRejection = (e) => seen.push(e);
    process.on('unhandledRejection', onRejection);
    ctx.resume = () => Promise.reject(new Error('not allowed'));
    try {
      assert.doesNotThrow(() => Sound.init());
      await new Promise((r) => setImmediate(r));
      await new Promise((r) => setImmediate(r));
    } finally {
      process.off('unhandledRejection', onRejection);
    }
    assert.deepEqual(seen, []);
  });
});

describe('a platform that refuses audio', () => {
  it('a throwing constructor leaves every call silent and harmless', async () => {
    const { Sound, soundState } = await load({ refuse: true });
    assert.doesNotThrow(() => Sound.init());
    assert.doesNotThrow(() => {
      Sound.click();
      Sound.crash();
      Sound.star(2);
      Sound.setEngine(1.2, true);
      Sound.stopEngine();
      Sound.setNitro(true);
      Sound.setNitro(false);
      Sound.setSfx(false);
      Sound.setMusic(false);
      Sound.setMusicMode('race');
      Sound.init();
    });
    assert.equal(fake.timers.length, 0);
    assert.equal(soundState().state, 'none');
    assert.equal(Sound.sfxOn, false);
  });

  it('a context that cannot build the graph is let go and the game stays silent', async () => {
    const { Sound, soundState } = await load();
    let broken = null;
    const Ctor = globalThis.AudioContext;
    globalThis.AudioContext = class extends Ctor {
      constructor() {
        super();
        broken = this;
      }
      createDynamicsCompressor() {
        throw new Error('not supported');
      }
    };
    assert.doesNotThrow(() => Sound.init());
    const before = broken.nodes.length;
    assert.doesNotThrow(() => {
      Sound.click();
      Sound.setEngine(0.5, true);
      Sound.setNitro(true);
    });
    assert.equal(broken.nodes.length, before, 'no voice is made on a half-built graph');
    assert.equal(broken.state, 'closed');
    assert.equal(fake.timers.length, 0);
    assert.equal(soundState().state, 'none');
  });
});

describe('note primitives', () => {
  it('a tone rises linearly over 0.01 s, falls exponentially to 0.0001 and is shut 0.05 s later', async () => {
    const { Sound, ctx, mark } = await started({}, 0);
    ctx.currentTime = 3.25;
    Sound.hover();
    const osc = ctx.nodes[mark];
    const gain = osc.outputs[0];
    assert.deepEqual(osc.frequency.events, [{ type: 'set', value: 1200, time: 3.25 }]);
    assert.deepEqual(gain.gain.events, [
      { type: 'value', value: 0 },
      { type: 'set', value: 0, time: 3.25 },
      { type: 'linear', value: 0.06, time: 3.26 },
      { type: 'exp', value: 0.0001, time: 3.29 },
      { type: 'set', value: 0, time: 3.34 },
    ]);
    assert.deepEqual(gain.outputs, [ctx.nodes[3]], 'on the effects bus');
  });

  it('noise bursts all play the one shared buffer', async () => {
    const { Sound, ctx, since } = await started();
    ctx.currentTime = 2;
    Sound.crash();
    Sound.bump();
    const bursts = voicesSince(ctx, since).filter((v) => v.kind === 'noise');
    assert.equal(bursts.length, 2);
    for (const b of bursts) assert.equal(b.buffer, ctx.buffers[0]);
    assert.deepEqual(bursts.map((b) => b.start), [2, 2]);
  });

  it('overlapping notes get a voice each; a voice plays again once its note is over', async () => {
    const { Sound, ctx, mark, since } = await started({}, 0);
    ctx.currentTime = 1;
    // Three overlapping square notes (two coins' and a beep), a triangle, then a later coin.
    Sound.coin();
    Sound.beep(false);
    Sound.click();
    const voicesAt = (kind) => ctx.nodes.slice(mark).filter((n) => n.kind === 'oscillator' && n.type === kind).length;
    assert.equal(voicesAt('square'), 3, 'coin: 988 Hz to 1.13 s, 1319 Hz from 1.07; beep to 1.30');
    assert.equal(voicesAt('triangle'), 2);
    ctx.currentTime = 2;
    Sound.coin();
    Sound.click();
    assert.equal(voicesAt('square'), 3, 'the played-out voices are used again');
    assert.equal(voicesAt('triangle'), 2);
    // Every note as it was asked for, each on a voice that was free (voicesSince checks).
    assert.deepEqual(voicesSince(ctx, since).map((v) => [v.freq, v.start]), [
      [988, 1], [1319, 1.07], [440, 1], [880, 1], [1320, 1.04], [988, 2], [1319, 2.07], [880, 2], [1320, 2.04],
    ]);
  });
});

// Each effect's voices in the order made: [kind, freq, dur, type, vol, delay, slide end].
// For noise: ['noise', filter freq, dur, filter type, vol, delay].
const EFFECTS = [
  ['click', [], [['tone', 880, 0.08, 'triangle', 0.25, 0], ['tone', 1320, 0.08, 'triangle', 0.15, 0.04]]],
  ['hover', [], [['tone', 1200, 0.04, 'sine', 0.06, 0]]],
  ['coin', [], [['tone', 988, 0.08, 'square', 0.12, 0], ['tone', 1319, 0.25, 'square', 0.12, 0.07]]],
  ['powerup', [], [['tone', 400, 0.4, 'sawtooth', 0.12, 0, 1600], ['tone', 600, 0.4, 'triangle', 0.15, 0.05, 1800]]],
  ['crash', [], [['noise', 600, 0.5, 'lowpass', 0.6, 0], ['tone', 90, 0.4, 'sawtooth', 0.3, 0, 36]]],
  ['bump', [], [['noise', 900, 0.2, 'lowpass', 0.4, 0], ['tone', 140, 0.15, 'square', 0.15, 0, 84]]],
  ['beep', [false], [['tone', 440, 0.25, 'square', 0.2, 0]]],
  ['beep', [true], [['tone', 880, 0.6, 'square', 0.2, 0]]],
  ['lap', [], [660, 880, 1100].map((f, i) => ['tone', f, 0.15, 'square', 0.12, [0, 0.09, 0.18][i]])],
  ['win', [], [523, 659, 784, 1047, 784, 1047].map((f, i) => ['tone', f, i === 5 ? 0.6 : 0.16, 'square', 0.14, [0, 0.12, 0.24, 0.36, 0.48, 0.6][i]])],
  ['lose', [], [523, 466, 415, 392].map((f, i) => ['tone', f, 0.3, 'triangle', 0.2, [0, 0.2, 0.4, 0.6][i]])],
  ['star', [0], [['tone', 784, 0.3, 'square', 0.12, 0], ['tone', 1568, 0.3, 'triangle', 0.08, 0.05]]],
];

describe('effects', () => {
  it('each effect makes its voices in order on the effects bus', async () => {
    const NOW = 7.5;
    for (const [name, args, rows] of EFFECTS) {
      const { Sound, ctx, sfxBus, since } = await started();
      ctx.currentTime = NOW;
      Sound[name](...args);
      const got = voicesSince(ctx, since);
      const label = `${name}(${args.join()})`;
      assert.equal(got.length, rows.length, `${label} voice count`);
      rows.forEach(([kind, freq, dur, type, vol, delay, slideTo = null], i) => {
        const v = got[i];
        const at = `${label} voice ${i}`;
        assert.equal(v.kind, kind, at);
        assert.equal(v.bus, sfxBus, `${at} bus`);
        assertNear(v.freq, freq, `${at} frequency`);
        assertNear(v.dur, dur, `${at} length`);
        assertNear(v.start, NOW + delay, `${at} delay`);
        assert.equal(v.vol, vol, `${at} volume`);
        if (kind === 'tone') {
          assert.equal(v.type, type, `${at} waveform`);
          assert.equal(v.slideTo === null ? null : Math.round(v.slideTo * 1e6) / 1e6, slideTo, `${at} slide`);
        } else {
          assert.equal(v.ftype, type, `${at} filter`);
        }
      });
      fake.restore();
    }
  });

  it('each star sounds a step higher: 784 and 1568 Hz times 1.26 to the power i', async () => {
    for (const [i, low, high] of [[0, 784, 1568], [1, 987.84, 1975.68], [2, 1244.6784, 2489.3568]]) {
      const { Sound, ctx, since } = await started();
      Sound.star(i);
      const [a, b] = voicesSince(ctx, since);
      assertNear(a.freq, low, `star ${i} low`, 1e-6);
      assertNear(b.freq, high, `star ${i} high`, 1e-6);
      fake.restore();
    }
  });
});

describe('engine voice', () => {
  it('is made once by the first setEngine: saw and square an octave down, low-pass 600 Q 2, silent gain', async () => {
    const { Sound, ctx, sfxBus, mark } = await started();
    Sound.stopEngine();
    assert.equal(ctx.nodes.length, mark, 'stopEngine makes no voice');
    ctx.currentTime = 1;
    Sound.setEngine(0, false);
    const made = ctx.nodes.slice(mark);
    assert.deepEqual(made.map((n) => n.kind), ['oscillator', 'oscillator', 'biquad', 'gain']);
    const [o1, o2, f, g] = made;
    assert.equal(o1.type, 'sawtooth');
    assert.equal(o2.type, 'square');
    assert.equal(o2.detune.value, -1193);
    assert.equal(o1.detune.value, 0);
    assert.equal(f.type, 'lowpass');
    assert.deepEqual(f.frequency.events[0], { type: 'value', value: 600 });
    assert.equal(f.Q.value, 2);
    assert.deepEqual(g.gain.events[0], { type: 'value', value: 0 });
    assert.deepEqual(o1.outputs, [f]);
    assert.deepEqual(o2.outputs, [f]);
    assert.deepEqual(f.outputs, [g]);
    assert.deepEqual(g.outputs, [sfxBus]);
    assert.deepEqual(o1.starts, [0]);
    assert.deepEqual(o2.starts, [0]);
    for (let i = 0; i < 120; i++) {
      ctx.currentTime += 1 / 60;
      Sound.setEngine(i / 100, true);
    }
    Sound.stopEngine();
    assert.equal(ctx.nodes.length, mark + 4, 'per-step calls make no nodes');
    assert.deepEqual(o1.stops, [], 'the engine runs for the life of the page');
    assert.deepEqual(o2.stops, []);
  });

  // [pct, on, now, base frequency, filter frequency, gain]
  const CASES = [
    ['standstill: exactly 55 Hz, no wobble', 0, true, 0.77, 55, 400, 0.045],
    ['moving: 55 + 150 pct with a 2 Hz wobble', 0.5, true, 0.77, 55 + 75 + 2 * Math.sin(30 * 0.77), 1100, 0.065],
    ['full speed', 1, true, 1.3, 205 + 2 * Math.sin(39), 1800, 0.085],
    ['countdown: gain 0.03 whatever the speed', 0.6, false, 2.1, 55 + 90 + 2 * Math.sin(63), 1240, 0.03],
    ['nitro: past the full-speed values', 1.3, true, 0.5, 55 + 195 + 2 * Math.sin(15), 2220, 0.097],
  ];
  it('approaches pitch, filter and loudness targets from now', async () => {
    for (const [label, pct, on, now, base, cutoff, gain] of CASES) {
      const { Sound, ctx, mark } = await started();
      ctx.currentTime = now;
      Sound.setEngine(pct, on);
      const [o1, o2, f, g] = ctx.nodes.slice(mark);
      for (const [param, value, tc] of [[o1.frequency, base, 0.05], [o2.frequency, base, 0.05], [f.frequency, cutoff, 0.05], [g.gain, gain, 0.08]]) {
        const ev = param.events.filter((e) => e.type === 'target');
        assert.equal(ev.length, 1, label);
        assertNear(ev[0].value, value, label);
        assert.equal(ev[0].time, now, `${label}: from now`);
        assert.equal(ev[0].tc, tc, `${label}: time constant`);
      }
      fake.restore();
    }
  });

  it('a race of any length leaves each engine parameter one scheduled change, the latest', async () => {
    const { Sound, ctx, mark } = await started();
    Sound.setPlayers(2);
    // Half an hour of steps for two players' engines, a stop between races now and then.
    for (let i = 0; i < 60 * 60 * 30; i++) {
      ctx.currentTime += 1 / 60;
      Sound.setEngine((i % 500) / 400, i % 7 !== 0, i % 2);
      if (i % 9000 === 4000) Sound.stopEngine();
    }
    const [o1, o2, f, g, p1, p2, pf, pg] = ctx.nodes.slice(mark);
    for (const [name, param] of [['pitch', o1.frequency], ['octave', o2.frequency], ['filter', f.frequency], ['loudness', g.gain],
      ['second pitch', p1.frequency], ['second octave', p2.frequency], ['second filter', pf.frequency], ['second loudness', pg.gain]]) {
      const scheduled = param.events.filter((e) => e.type !== 'value');
      assert.equal(scheduled.length, 1, `${name}: one target, not every step's`);
      assert.equal(scheduled[0].type, 'target', name);
      assertNear(scheduled[0].time, ctx.currentTime - (name.startsWith('second') ? 0 : 1 / 60), `${name}: set on the last step`);
    }
  });

  it('stopEngine fades to 0 over 0.05 s and the next setEngine raises it again', async () => {
    const { Sound, ctx, mark } = await started();
    Sound.setEngine(0.5, true);
    const g = ctx.nodes[mark + 3];
    ctx.currentTime = 4;
    Sound.stopEngine();
    assert.deepEqual(g.gain.events.at(-1), { type: 'target', value: 0, time: 4, tc: 0.05 });
    ctx.currentTime = 5;
    Sound.setEngine(0.5, true);
    assert.deepEqual(g.gain.events.at(-1), { type: 'target', value: 0.065, time: 5, tc: 0.08 });
  });
});

describe('nitro hiss', () => {
  it('repeated trues make one looping band-passed hiss; off fades it and stops it 0.3 s later', async () => {
    const { Sound, ctx, sfxBus, mark } = await started();
    ctx.currentTime = 2;
    Sound.setNitro(true);
    Sound.setNitro(true);
    ctx.currentTime = 2.1;
    Sound.setNitro(true);
    const made = ctx.nodes.slice(mark);
    assert.deepEqual(made.map((n) => n.kind), ['bufferSource', 'biquad', 'gain']);
    const [s, f, g] = made;
    assert.equal(s.loop, true);
    assert.equal(s.buffer, ctx.buffers[0]);
    assert.equal(f.type, 'bandpass');
    assert.equal(f.frequency.value, 1800);
    assert.equal(f.Q.value, 0.8);
    assert.equal(g.gain.value, 0.12);
    assert.deepEqual([s.outputs, f.outputs, g.outputs], [[f], [g], [sfxBus]]);
    assert.deepEqual(s.starts, [2]);

    ctx.currentTime = 3;
    Sound.setNitro(false);
    Sound.setNitro(false);
    assert.deepEqual(g.gain.events.at(-1), { type: 'target', value: 0, time: 3, tc: 0.05 });
    assert.deepEqual(s.stops, [3.3]);
    assert.equal(ctx.nodes.length, mark + 3);
  });

  it('off and on again within 0.3 s makes a new hiss while the old one still fades', async () => {
    const { Sound, ctx, mark } = await started();
    Sound.setNitro(true);
    ctx.currentTime = 1;
    Sound.setNitro(false);
    ctx.currentTime = 1.1;
    Sound.setNitro(true);
    const sources = ctx.ofKind('bufferSource').filter((n) => ctx.nodes.indexOf(n) >= mark);
    assert.equal(sources.length, 2);
    assert.deepEqual(sources[0].stops, [1.3]);
    assert.deepEqual(sources[1].starts, [1.1]);
    assert.deepEqual(sources[1].stops, []);
  });
});

describe('two players on one screen', () => {
  /** The latest target of a param. */
  const target = (param) => param.events.filter((e) => e.type === 'target').at(-1).value;

  it('each player has an engine of their own, at 1/sqrt(2) of one player\'s loudness', async () => {
    const { Sound, ctx, sfxBus, mark } = await started();
    Sound.setPlayers(2);
    ctx.currentTime = 1;
    Sound.setEngine(0.5, true, 0);
    Sound.setEngine(1, true, 1);
    const made = ctx.nodes.slice(mark);
    assert.deepEqual(made.map((n) => n.kind), ['oscillator', 'oscillator', 'biquad', 'gain', 'oscillator', 'oscillator', 'biquad', 'gain']);
    const [a, b] = [made.slice(0, 4), made.slice(4)];
    for (const [voice, pct, oneAlone] of [[a, 0.5, 0.065], [b, 1, 0.085]]) {
      const [o1, , f, g] = voice;
      assert.deepEqual(g.outputs, [sfxBus]);
      assertNear(target(g.gain), oneAlone / Math.SQRT2, `gain at ${pct}`);
      assertNear(target(f.frequency), 400 + 1400 * pct, `filter at ${pct}`);
      assertNear(target(o1.frequency), 55 + 150 * pct + 2 * Math.sin(30), `pitch at ${pct}`);
    }
    // Two equal engines add up to the power of one player's engine.
    assertNear(2 * (0.065 / Math.SQRT2) ** 2, 0.065 ** 2, 'equal power');

    // Steering one leaves the other alone; stopEngine fades both; no further nodes are made.
    ctx.currentTime = 2;
    Sound.setEngine(0, false, 1);
    assertNear(target(a[3].gain), 0.065 / Math.SQRT2, 'the first keeps its level');
    assertNear(target(b[3].gain), 0.03 / Math.SQRT2, 'the second idles');
    Sound.stopEngine();
    assert.deepEqual([target(a[3].gain), target(b[3].gain)], [0, 0]);
    assert.equal(ctx.nodes.length, mark + 8);

    // Back to one player: the first engine at the full level again, as it always was.
    Sound.setPlayers(1);
    Sound.setEngine(0.5, true);
    assert.equal(target(a[3].gain), 0.065);
  });

  for (const n of [3, 4]) {
    it(`${n} players: a voice each, engine and hiss, together as loud as one player's car`, async () => {
      const { Sound, ctx, sfxBus, mark } = await started();
      Sound.setPlayers(n);
      ctx.currentTime = 1;
      for (let k = 0; k < n; k++) {
        Sound.setEngine(0.5, true, k);
        Sound.setNitro(true, k);
      }
      const made = ctx.nodes.slice(mark);
      // An engine is two oscillators through a filter into its gain.
      const engineGains = made.filter((g, i) => g.kind === 'gain' && made[i - 1]?.kind === 'biquad' && made[i - 2]?.kind === 'oscillator' && g.outputs.includes(sfxBus));
      assert.equal(engineGains.length, n, `${n} engines`);
      for (const g of engineGains) assertNear(target(g.gain), 0.065 / Math.sqrt(n), `engine level with ${n}`);
      assertNear(n * target(engineGains[0].gain) ** 2, 0.065 ** 2, `equal power with ${n}`);
      const hisses = ctx.ofKind('bufferSource').filter((x) => ctx.nodes.indexOf(x) >= mark);
      assert.equal(hisses.length, n, `${n} hisses`);
      // Stopping one player's hiss leaves the others sounding.
      ctx.currentTime = 2;
      Sound.setNitro(false, n - 1);
      assert.deepEqual(hisses.map((h) => h.stops.length), [...Array(n - 1).fill(0), 1]);
      for (let k = 0; k < n; k++) Sound.setNitro(false, k);
      Sound.stopEngine();
      Sound.setPlayers(1);
    });
  }

  it('each player\'s nitro hiss starts and stops on its own, quieter with two', async () => {
    const { Sound, ctx, mark } = await started();
    Sound.setPlayers(2);
    ctx.currentTime = 1;
    Sound.setNitro(true, 1);
    Sound.setNitro(false, 0);
    Sound.setNitro(true, 0);
    Sound.setNitro(true, 1);
    const sources = () => ctx.ofKind('bufferSource').filter((n) => ctx.nodes.indexOf(n) >= mark);
    assert.equal(sources().length, 2);
    const gains = ctx.ofKind('gain').filter((n) => ctx.nodes.indexOf(n) >= mark);
    for (const g of gains) assertNear(g.gain.value, 0.12 / Math.SQRT2, 'hiss level');
    ctx.currentTime = 2;
    Sound.setNitro(false, 1);
    const [second, first] = sources();
    assert.deepEqual([first.stops, second.stops], [[], [2.3]]);
    Sound.setPlayers(1);
    Sound.setNitro(false, 0);
    Sound.setNitro(true);
    assert.equal(ctx.ofKind('gain').at(-1).gain.value, 0.12);
  });
});

/** Fires the sequencer's timer once at the given clock time; returns the voices it made. */
function tick(ctx, now) {
  const from = eventCount();
  ctx.currentTime = now;
  fake.timers[0].fn();
  return voicesSince(ctx, from);
}

/** Runs the timer every 50 ms from `from` until the clock reaches `to`. */
function runMusic(ctx, from, to) {
  const all = [];
  for (let k = 0; from + k * 0.05 <= to; k++) all.push(...tick(ctx, from + k * 0.05));
  return all;
}

/** Groups music voices by their start time into steps. */
function bySteps(voices) {
  const steps = [];
  for (const v of voices) {
    const last = steps.at(-1);
    if (last && near(last.time, v.start, 1e-6)) last.voices.push(v);
    else steps.push({ time: v.start, voices: [v] });
  }
  return steps;
}

const note = (v) => (v.kind === 'tone' ? Math.round(69 + 12 * Math.log2(v.freq / 440)) : null);
const MELODY = [
  72, -1, 76, 79, 76, -1, 74, 72, 71, -1, 74, 79, 74, -1, 71, 67,
  72, -1, 76, 81, 79, 76, 74, 72, 77, -1, 76, 74, 72, -1, 74, 76,
];

/** Names each voice of a step by its sound, so a step reads as a list of parts. */
function part(v, spb) {
  if (v.kind === 'noise') {
    if (v.ftype === 'highpass' && v.freq === 8000 && near(v.dur, 0.03)) return v.vol === 0.05 ? 'hat-menu' : v.vol === 0.08 ? 'hat-race' : 'hat?';
    if (v.ftype === 'lowpass' && v.freq === 2500 && near(v.dur, 0.12) && v.vol === 0.25) return 'snare';
    return 'noise?';
  }
  if (v.type === 'sine' && v.freq === 120 && near(v.dur, 0.18) && v.vol === 0.5 && near(v.slideTo, 36)) return 'kick';
  if (v.slideTo !== null) return 'slide?';
  if (v.type === 'triangle' && v.vol === 0.35 && near(v.dur, 3.5 * spb)) return 'bass';
  if (v.type === 'triangle' && v.vol === 0.2 && near(v.dur, 1.5 * spb)) return 'octave';
  if (v.type === 'square' && v.vol === 0.035 && near(v.dur, 0.9 * spb)) return 'arp';
  if (v.type === 'triangle' && v.vol === 0.16 && near(v.dur, 1.8 * spb)) return 'melody';
  return 'tone?';
}

/** The pitched parts both moods play on step k, in voice order; the tune only while `tune` holds. */
function pitchedParts(k, tune) {
  const want = [];
  if (k % 4 === 0) want.push('bass');
  if (k % 4 === 2) want.push('octave');
  want.push('arp');
  if (tune && k % 2 === 0 && MELODY[(k / 2) % 32] > 0) want.push('melody');
  return want;
}

describe('music sequencer', () => {
  it('the first step sounds 0.1 s after PLAY on C major: bass 36, arpeggio, melody 72, menu hi-hat', async () => {
    const { ctx, musicBus } = await started({}, 1.5);
    const first = tick(ctx, 1.55);
    const steps = bySteps(first);
    // 1.6 and 1.6 + 0.134 lie within 0.2 s of the tick at 1.55; the third step does not.
    assert.equal(steps.length, 2, 'only steps inside the 0.2 s look-ahead');
    assertNear(steps[0].time, 1.6, 'first step time');
    assertNear(steps[1].time, 1.6 + MENU_SPB, 'second step time');
    const v = steps[0].voices;
    assert.deepEqual(v.map((x) => part(x, MENU_SPB)), ['bass', 'arp', 'melody', 'hat-menu']);
    assert.deepEqual(v.slice(0, 3).map(note), [36, 72, 72]);
    assert.ok(v.every((x) => x.bus === musicBus));
  });

  it('menu mode: two passes at 112 bpm, chords per bar, the melody only in the first pass', async () => {
    const { ctx } = await started({}, 0);
    const steps = bySteps(runMusic(ctx, 0.05, 128 * MENU_SPB));
    assert.ok(steps.length >= 128);
    steps.length = 128;
    steps.forEach((s, k) => assertNear(s.time, 0.1 + k * MENU_SPB, `step ${k} time`, 1e-6));

    const parts = steps.map((s) => s.voices.map((v) => part(v, MENU_SPB)));
    const notesOf = (k, name) => steps[k].voices.filter((v) => part(v, MENU_SPB) === name).map(note);
    for (let k = 0; k < 128; k++) {
      const want = pitchedParts(k, k < 64);
      if (k % 4 === 0) want.push('hat-menu');
      assert.deepEqual(parts[k], want, `step ${k}`);
    }
    // The bass roots of C, G, Am, F two octaves down; the octave bass one octave up.
    assert.deepEqual([0, 16, 32, 48].map((k) => notesOf(k, 'bass')[0]), [36, 31, 33, 29]);
    assert.deepEqual([2, 18, 34, 50].map((k) => notesOf(k, 'octave')[0]), [48, 43, 45, 41]);
    // The arpeggio climbs the chord an octave up and restarts each bar.
    const arpBar = (b) => Array.from({ length: 16 }, (_, i) => notesOf(b * 16 + i, 'arp')[0]);
    const cycle = (c) => Array.from({ length: 16 }, (_, i) => c[i % 3]);
    assert.deepEqual(arpBar(0), cycle([72, 76, 79]));
    assert.deepEqual(arpBar(1), cycle([67, 71, 74]));
    assert.deepEqual(arpBar(2), cycle([69, 72, 76]));
    assert.deepEqual(arpBar(7), cycle([65, 69, 72]));
    // The tune, in order, eighth notes on even steps.
    const tune = [];
    for (let k = 0; k < 64; k += 2) tune.push(notesOf(k, 'melody')[0] ?? -1);
    assert.deepEqual(tune, MELODY);
  });

  it('race mode: 140 bpm, kick, snare, off-beat hi-hat and the melody in every pass', async () => {
    const { Sound, ctx } = await started({}, 0);
    Sound.setMusicMode('race');
    const steps = bySteps(runMusic(ctx, 0.05, 130 * RACE_SPB)).slice(0, 128);
    steps.forEach((s, k) => assertNear(s.time, 0.1 + k * RACE_SPB, `step ${k} time`, 1e-6));
    for (let k = 0; k < 128; k++) {
      const s16 = k % 16;
      const want = pitchedParts(k, true);
      if (s16 % 8 === 0) want.push('kick');
      if (s16 % 8 === 4) want.push('snare');
      if (s16 % 2 === 1) want.push('hat-race');
      assert.deepEqual(steps[k].voices.map((v) => part(v, RACE_SPB)), want, `step ${k}`);
    }
  });

  it('any mode other than "race" plays the menu mood', async () => {
    const { Sound, ctx } = await started({}, 0);
    Sound.setMusicMode('results');
    const [first] = bySteps(tick(ctx, 0.05));
    assert.deepEqual(first.voices.map((v) => part(v, MENU_SPB)), ['bass', 'arp', 'melody', 'hat-menu']);
  });

  it('a mode change takes effect at the next tick and the loop keeps its position', async () => {
    const { Sound, ctx } = await started({}, 0);
    const before = bySteps(runMusic(ctx, 0.05, 1.0));
    const lastTime = before.at(-1).time;
    const nodes = ctx.nodes.length;
    Sound.setMusicMode('race');
    assert.equal(ctx.nodes.length, nodes, 'nothing is rescheduled at the change');
    const after = bySteps(runMusic(ctx, 1.05, 2.0));
    assertNear(after[0].time, lastTime + MENU_SPB, 'the next step follows the old grid', 1e-6);
    for (let i = 1; i < after.length; i++) assertNear(after[i].time - after[i - 1].time, RACE_SPB, `race step ${i}`, 1e-6);
    // Step numbers run on: the first race step is step `before.length`, with that step's parts.
    const k = before.length;
    const s16 = k % 16;
    const parts = after[0].voices.map((v) => part(v, RACE_SPB));
    assert.equal(parts.includes('bass'), s16 % 4 === 0);
    assert.equal(parts.includes('kick'), s16 % 8 === 0);
    assert.equal(parts.includes('hat-race'), s16 % 2 === 1);
    const arp = after[0].voices.find((v) => part(v, RACE_SPB) === 'arp');
    const chord = [[72, 76, 79], [67, 71, 74], [69, 72, 76], [65, 69, 72]][Math.floor(k / 16) % 4];
    assert.equal(note(arp), chord[s16 % 3]);
  });

  it('a late tick schedules every missed step at its own time, already past', async () => {
    const { ctx } = await started({}, 0);
    const early = bySteps(tick(ctx, 0.05));
    assert.equal(early.length, 2);
    const late = bySteps(tick(ctx, 1.0));
    // Steps 2 to 8 (0.368 s to 1.171 s) start before 1.0 + 0.2.
    assert.equal(late.length, 7);
    late.forEach((s, i) => assertNear(s.time, 0.1 + (i + 2) * MENU_SPB, `missed step ${i + 2}`, 1e-6));
    assert.ok(late[0].time < 1.0, 'the first caught-up step lies in the past');
    assert.ok(late.at(-1).time < 1.2);
  });

  it('while the audio clock stands still nothing beyond the look-ahead is scheduled', async () => {
    const { ctx } = await started({ state: 'suspended' }, 0);
    let scheduled = [];
    for (let i = 0; i < 40; i++) scheduled.push(...tick(ctx, 0));
    const steps = bySteps(scheduled);
    assert.equal(steps.length, 1, 'only the step at 0.1 s lies within 0.2 s of a stopped clock');
    scheduled = bySteps(tick(ctx, 0.3));
    assertNear(scheduled[0].time, 0.1 + MENU_SPB, 'scheduling resumes where it stopped', 1e-6);
    assert.ok(scheduled.at(-1).time < 0.5);
  });
});

describe('a long session', () => {
  // A node made per note costs every engine a little and WebKit's much more: it holds a
  // played-out note's nodes while the page runs, so a page left racing grew without end.
  it('after the first minute, hours of music and a thousand effects make no more nodes', async () => {
    const { Sound, ctx, since } = await started({}, 0);
    let t = 0;
    const play = (seconds) => {
      for (const end = t + seconds; t < end;) {
        t += 0.05;
        ctx.playTo(t);
        fake.timers[0].fn();
        const i = Math.round(t * 20);
        if (i % 40 === 0) for (const [name, args] of EFFECTS) Sound[name](...args);
        Sound.setNitro(i % 100 < 30);
        Sound.setEngine(0.5 + (i % 10) / 20, true);
      }
    };
    play(30);
    Sound.setMusicMode('race');
    play(30);
    const made = ctx.nodes.length;
    for (const mood of ['menu', 'race', 'menu', 'race']) {
      Sound.setMusicMode(mood);
      play(600);
    }
    const notes = voicesSince(ctx, since).length;
    assert.ok(notes > 40000, `${notes} notes played`);
    // Only the hiss, made afresh each time the nitro comes on, adds nodes: a source that
    // stops, a filter and a gain each time.
    const grown = ctx.nodes.slice(made);
    const hisses = grown.filter((n) => n.kind === 'bufferSource');
    assert.ok(Math.abs(hisses.length - 2400 / 5) <= 1, `a hiss every five seconds, ${hisses.length}`);
    assert.ok(hisses.every((n) => n.loop && n.outputs.every((f) => f.type === 'bandpass')), 'nothing but hisses');
    assert.equal(grown.length, 3 * hisses.length);
  });

  it('a let-go hiss keeps its wiring until it has faded, then is taken out of the graph', async () => {
    const { Sound, ctx, sfxBus, mark } = await started({}, 0);
    ctx.currentTime = 1;
    Sound.setNitro(true);
    ctx.currentTime = 1.2;
    Sound.setNitro(false);
    const [hiss, filter, gain] = ctx.nodes.slice(mark);
    assert.equal(hiss.kind, 'bufferSource');
    ctx.playTo(1.499);
    assert.ok(gain.outputs.length === 1 && gain.outputs[0] === sfxBus, 'the hiss fades until 1.5');
    ctx.playTo(1.5);
    assert.ok([hiss, filter, gain].every((n) => n.outputs.length === 0), 'the hiss is let go once it stops');
  });
});
