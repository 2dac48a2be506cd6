// Championship seasons in Node, each race driven to the end with the player on the autopilot:
// how often each rival wins a race, how often each finishing order among the rivals comes
// back, and whether any season tells one story six times (the same order of rivals in all
// six races). SEASONS (default 100), DIFF (default 1, Medium) and CAR (default 1).
import '../../tests/fixtures/fake-canvas.js';
import { seedMathRandom } from '../../tests/fixtures/random.js';
import { Race, STEP } from '../../web/js/engine.js';
import { RIVAL_NAMES } from '../../web/js/levels.js';
import { newSeason, nextRace, recordRace, finishOrder, seasonOver, standings, RACES } from '../../web/js/championship.js';

const SEASONS = Number(process.env.SEASONS ?? 100);
const DIFF = Number(process.env.DIFF ?? 1);
const CAR = Number(process.env.CAR ?? 1);

/** Runs one race of a season to its finish and returns its finishing order. */
function runRace(season) {
  const { level, car, options } = nextRace(season);
  const race = new Race(level, car, options);
  for (let n = 0; race.state !== 'finished'; n++) {
    if (n > 60 * 60 * 10) throw new Error('a race that never ends');
    race.update(STEP, race.autopilot());
  }
  return finishOrder(race);
}

const wins = new Array(RIVAL_NAMES.length).fill(0);
const placeSum = new Array(RIVAL_NAMES.length).fill(0);
const firstAmongRivals = new Array(RIVAL_NAMES.length).fill(0);
let playerWins = 0;
const champions = new Map();
let repeats = 0;
let worstRepeat = 0;
const distinctPerSeason = [];
const t0 = performance.now();
for (let s = 0; s < SEASONS; s++) {
  // Platform randomness (the rivals' small jitter) seeded per season, so the table repeats.
  const restore = seedMathRandom(1000 + s);
  let season = newSeason(DIFF, CAR, (Math.imul(s + 1, 2654435761) >>> 0));
  const orders = [];
  while (!seasonOver(season)) {
    const order = runRace(season);
    season = recordRace(season, order);
    const rivalsOnly = order.filter((id) => id !== 'you');
    orders.push(rivalsOnly.join(' '));
    if (order[0] === 'you') playerWins++;
    else wins[Number(order[0].slice(5))]++;
    firstAmongRivals[Number(rivalsOnly[0].slice(5))]++;
    rivalsOnly.forEach((id, place) => {
      placeSum[Number(id.slice(5))] += place + 1;
    });
  }
  restore();
  const counts = new Map();
  for (const o of orders) counts.set(o, (counts.get(o) ?? 0) + 1);
  const most = Math.max(...counts.values());
  worstRepeat = Math.max(worstRepeat, most);
  if (most === RACES) repeats++;
  distinctPerSeason.push(counts.size);
  const champ = standings(season)[0].name;
  champions.set(champ, (champions.get(champ) ?? 0) + 1);
}
const secs = (performance.now() - t0) / 1000;

const races = SEASONS * RACES;
console.log(`${SEASONS} seasons (${races} races) on difficulty ${DIFF}, car ${CAR}, player on the autopilot; ${secs.toFixed(1)} s`);
console.log('rival            race wins   share   first of the rivals   mean place among rivals');
RIVAL_NAMES.slice(0, 5).forEach((name, i) => {
  console.log(`${String(i).padEnd(2)} ${name.padEnd(12)} ${String(wins[i]).padStart(9)}   ${((100 * wins[i]) / races).toFixed(1).padStart(5)} %   ${String(firstAmongRivals[i]).padStart(19)}   ${(placeSum[i] / races).toFixed(2)}`);
});
console.log(`   player       ${String(playerWins).padStart(9)}   ${((100 * playerWins) / races).toFixed(1).padStart(5)} %`);
const hist = new Array(RACES + 1).fill(0);
for (const d of distinctPerSeason) hist[d]++;
console.log(`distinct orders of the five rivals in a season: ${hist.map((n, d) => (d ? `${d}: ${n}` : '')).filter(Boolean).join(', ')}`);
console.log(`most races of one season with the same order: ${worstRepeat}; seasons with one order six times: ${repeats}`);
console.log(`champions: ${[...champions].sort((a, b) => b[1] - a[1]).map(([n, c]) => `${n} ${c}`).join(', ')}`);
