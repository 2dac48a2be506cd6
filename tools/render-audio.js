#!/usr/bin/env node
// Renders the game's sounds to WAV files and spectrograms, to listen to and look at.
//
//   node tools/render-audio.js            every clip
//   node tools/render-audio.js coin music-race ...   only the named clips
//   node tools/render-audio.js --list     the clip names
//
// Output goes to build/audio/: NAME.wav (44.1 kHz, mono, 16-bit), NAME.png (sox's full-range
// spectrogram) and, for the music and the engine, NAME-low.png (0 to 1.5 kHz, stretched in
// time, where the notes can be read), for the music also NAME-2bars.png (the first two bars
// over the full range, where the drums can be counted). The peak and RMS level of each clip is printed.
//
// The clips are rendered in headless Chromium with an OfflineAudioContext by the game's own
// web/js/audio.js (see tools/render-audio-page.js), so what you hear is what the game plays:
// every effect, 16 bars of each music mood starting from PLAY, and a scripted drive of the
// engine (idle countdown, run up to full speed, nitro with its hiss, engine stopped).
// Needs sox (Debian package) for the spectrograms.
import fs from 'node:fs/promises';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../tests/fixtures/browser.js';
import { startServer } from '../scripts/serve.js';

const run = promisify(execFile);
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const OUT = path.join(ROOT, 'build', 'audio');

const MENU_BAR = 16 * (60 / 112 / 4);
const RACE_BAR = 16 * (60 / 140 / 4);

/** Clip name -> what to render. Effects get their length plus a little silence. */
const CLIPS = {
  click: { kind: 'effect', name: 'click', args: [], seconds: 0.4 },
  hover: { kind: 'effect', name: 'hover', args: [], seconds: 0.3 },
  coin: { kind: 'effect', name: 'coin', args: [], seconds: 0.5 },
  powerup: { kind: 'effect', name: 'powerup', args: [], seconds: 0.7 },
  crash: { kind: 'effect', name: 'crash', args: [], seconds: 0.8 },
  bump: { kind: 'effect', name: 'bump', args: [], seconds: 0.5 },
  'beep-count': { kind: 'effect', name: 'beep', args: [false], seconds: 0.5 },
  'beep-go': { kind: 'effect', name: 'beep', args: [true], seconds: 0.9 },
  lap: { kind: 'effect', name: 'lap', args: [], seconds: 0.6 },
  win: { kind: 'effect', name: 'win', args: [], seconds: 1.5 },
  lose: { kind: 'effect', name: 'lose', args: [], seconds: 1.2 },
  'star-0': { kind: 'effect', name: 'star', args: [0], seconds: 0.6 },
  'star-1': { kind: 'effect', name: 'star', args: [1], seconds: 0.6 },
  'star-2': { kind: 'effect', name: 'star', args: [2], seconds: 0.6 },
  // 16 bars from PLAY: the first step comes 0.1 s in, and the last notes need time to ring out.
  'music-menu': { kind: 'music', mode: 'menu', seconds: 0.1 + 16 * MENU_BAR + 0.4 },
  'music-race': { kind: 'music', mode: 'race', seconds: 0.1 + 16 * RACE_BAR + 0.4 },
  engine: { kind: 'engine', seconds: 6.5 },
};

/** @param {Int16Array} pcm @param {number} rate */
function wav(pcm, rate) {
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + pcm.byteLength, 4);
  head.write('WAVE', 8);
  head.write('fmt ', 12);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20); // PCM
  head.writeUInt16LE(1, 22); // mono
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(pcm.byteLength, 40);
  return Buffer.concat([head, Buffer.from(pcm.buffer, pcm.byteOffset, pcm.byteLength)]);
}

async function spectrograms(name, file, clip) {
  const png = path.join(OUT, `${name}.png`);
  await run('sox', [file, '-n', 'spectrogram', '-t', name, '-o', png]);
  const made = [png];
  if (clip.kind !== 'effect') {
    // Resampled to 3 kHz the picture spans 0 to 1.5 kHz, where bass, chords and tune lie.
    const low = path.join(OUT, `${name}-low.png`);
    const width = String(Math.min(8000, Math.round(clip.seconds * 120)));
    await run('sox', [file, '-n', 'rate', '3k', 'spectrogram', '-t', `${name} 0-1.5 kHz`, '-x', width, '-Y', '700', '-o', low]);
    made.push(low);
  }
  if (clip.kind === 'music') {
    // The first two bars over the full range, where the drums and hi-hats can be counted.
    const bars = path.join(OUT, `${name}-2bars.png`);
    const len = (0.1 + 2 * (clip.mode === 'race' ? RACE_BAR : MENU_BAR)).toFixed(3);
    await run('sox', [file, '-n', 'trim', '0', len, 'spectrogram', '-t', `${name}, first two bars`, '-x', '1200', '-o', bars]);
    made.push(bars);
  }
  return made;
}

async function main() {
  const args = process.argv.slice(2);
  if (args.includes('--list')) {
    console.log(Object.keys(CLIPS).join('\n'));
    return;
  }
  const names = args.length ? args : Object.keys(CLIPS);
  const unknown = names.filter((n) => !CLIPS[n]);
  if (unknown.length) {
    console.error(`unknown clip: ${unknown.join(', ')} (try --list)`);
    process.exitCode = 2;
    return;
  }
  await fs.mkdir(OUT, { recursive: true });
  const server = await startServer(ROOT);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${server.url}tools/render-audio.html`);
    await page.waitForFunction(() => /** @type {any} */ (window).rendererReady === true);
    for (const name of names) {
      const clip = CLIPS[name];
      const out = await page.evaluate((c) => /** @type {any} */ (window).renderClip(c), clip);
      const bytes = Buffer.from(out.pcm, 'base64');
      const pcm = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.byteLength / 2);
      const file = path.join(OUT, `${name}.wav`);
      await fs.writeFile(file, wav(pcm, out.rate));
      const pngs = await spectrograms(name, file, clip);
      console.log(`${name.padEnd(11)} ${clip.seconds.toFixed(2).padStart(6)} s  peak ${out.peak.toFixed(3)}  rms ${out.rms.toFixed(4)}  ${[file, ...pngs].map((f) => path.relative(ROOT, f)).join('  ')}`);
    }
    if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
