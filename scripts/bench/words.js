// Tracks made from words: the time to make one (the level record from the word and choices,
// then the whole track built), median and worst over a thousand words with their choices
// walking through every combination. Prints its figures; asserts nothing.
//
// Two clocks: the wall clock, which on a shared machine also counts the time the process waits
// for a core, and the process's CPU time, which counts only work, though all of the
// process's threads' (the collector's and the compiler's too).
//   node scripts/bench/words.js [--words N]
import '../../tests/fixtures/fake-canvas.js';
import { buildTrack, getTheme, shared, THEMES } from '../../web/js/levels.js';
import { makeRecipe, madeLevel, CHOICES } from '../../web/js/generate.js';

const wordsArg = process.argv.indexOf('--words');
const WORDS = wordsArg > 0 ? Number(process.argv[wordsArg + 1]) : 1000;

const now = () => Number(process.hrtime.bigint()) / 1e6; // ms
const SYLLABLES = ['ka', 'lo', 'mi', 'ren', 'zu', 'ta', 'vi', 'dor', 'shi', 'pel', 'gra', 'nu', 'bo', 'fe', 'qui', 'sar'];
/** The i-th word: three syllables and a number, so every one differs. @param {number} i */
const wordOf = (i) => SYLLABLES[i % 16] + SYLLABLES[(i >> 4) % 16] + SYLLABLES[(i * 7) % 16] + ' ' + i;
const COMBOS = CHOICES.theme.flatMap((theme) => CHOICES.length.flatMap((length) =>
  CHOICES.twist.flatMap((twist) => CHOICES.hills.map((hills) => ({ theme, length, twist, hills })))));

// The pictures are painted at boot in the game; a made track only builds its road.
shared();
for (const key of Object.keys(THEMES)) getTheme(key);
for (let i = 0; i < 50; i++) buildTrack(madeLevel(/** @type {any} */ (makeRecipe('warm up ' + i))));

const cpuMs = () => {
  const u = process.cpuUsage();
  return (u.user + u.system) / 1000;
};
/** @type {Record<'wall' | 'cpu', number[]>} */
const times = { wall: [], cpu: [] };
const worst = { wall: { ms: 0, what: '' }, cpu: { ms: 0, what: '' } };
let segments = 0;
for (let i = 0; i < WORDS; i++) {
  const choices = COMBOS[i % COMBOS.length];
  const t0 = now();
  const c0 = cpuMs();
  const recipe = /** @type {any} */ (makeRecipe(wordOf(i), choices));
  const track = buildTrack(madeLevel(recipe));
  const took = { wall: now() - t0, cpu: cpuMs() - c0 };
  segments += track.segments.length;
  for (const k of /** @type {const} */ (['wall', 'cpu'])) {
    times[k].push(took[k]);
    if (took[k] > worst[k].ms) worst[k] = { ms: took[k], what: `"${recipe.word}" ${Object.values(choices).join('/')}, ${track.segments.length} segments` };
  }
}
console.log(`made track, word to built road (${WORDS} words, ${Math.round(segments / WORDS)} segments on average; target < 30 ms):`);
for (const k of /** @type {const} */ (['wall', 'cpu'])) {
  const t = times[k].sort((a, b) => a - b);
  const at = (/** @type {number} */ q) => t[Math.min(t.length - 1, Math.floor(q * t.length))].toFixed(3);
  const over = t.filter((ms) => ms >= 30).length;
  console.log(`  ${k === 'wall' ? 'wall clock' : 'CPU time  '}  median ${at(0.5)} ms   90% ${at(0.9)} ms   99% ${at(0.99)} ms   ` +
    `worst ${worst[k].ms.toFixed(3)} ms (${worst[k].what})   ${over} of ${t.length} at 30 ms or more`);
}
