// Digests of every step and every sound call of six one-player races, three two-player races
// and three attract races, driven by a rough driver that swerves, bumps and brakes, for the
// checkout given (this one by default). Two checkouts that print the same lines race to the
// bit and sound the same: run it on both sides of a change to the race or its listeners.
//   node tools/race-digests.js [/path/to/checkout]
import path from 'node:path';

const root = path.resolve(process.argv[2] ?? path.join(import.meta.dirname, '..'));
await import(root + '/tests/fixtures/fake-canvas.js');
const { seedMathRandom } = await import(root + '/tests/fixtures/random.js');
const { Sound } = await import(root + '/web/js/audio.js');
const { Race } = await import(root + '/web/js/engine.js');
const { STEP, PLAYER_Z } = await import(root + '/web/js/road.js');
let attach = (race) => race;
try {
  const { raceSound } = await import(root + '/web/js/race-sound.js');
  const { raceParticles } = await import(root + '/web/js/race-particles.js');
  attach = (race, sound = true) => (sound ? race.listen(raceParticles).listen(raceSound) : race.listen(raceParticles));
  console.error('(listeners attached)');
} catch { console.error('(no listeners: an older checkout)'); }
const calls = [];
for (const key of Object.keys(Sound)) if (typeof Sound[key] === 'function') Sound[key] = (...a) => calls.push([key, ...a]);

function digest() {
  let h = 0x811c9dc5;
  const view = new DataView(new ArrayBuffer(8));
  const byte = (b) => { h ^= b; h = Math.imul(h, 0x01000193) >>> 0; };
  return {
    num(x) { view.setFloat64(0, typeof x === 'boolean' ? Number(x) : x); for (let i = 0; i < 8; i++) byte(view.getUint8(i)); },
    str(s) { for (let i = 0; i < s.length; i++) byte(s.charCodeAt(i) & 255); },
    get hex() { return h.toString(16).padStart(8, '0'); },
  };
}
const CAR_KEYS = ['pdist', 'position', 'playerX', 'speed', 'steer', 'braking', 'nitro', 'nitroOn', 'coins', 'skyOff', 'farOff', 'nearOff',
  'shake', 'crashCD', 'rank', 'finished', 'finishRank', 'finishTime', 'lastLap', 'apLane', 'jolted', 'lean', 'kmh', 'lapIndex'];
function feed(d, race) {
  d.num(race.time); d.num(race.countdown); d.num(race.goFlash); d.str(race.state);
  for (const car of race.players) {
    for (const k of CAR_KEYS) d.num(car[k]);
    for (const k of Object.keys(car.before)) d.num(car.before[k]);
    d.num(car.particles.length);
    for (const p of car.particles) for (const k of ['x', 'y', 'vx', 'vy', 'g', 'life', 'decay', 'size']) d.num(p[k]);
    for (const p of car.particles) d.str(p.col + p.add + p.star);
    d.num(car.floaters.length);
    for (const f of car.floaters) { d.str(f.text); d.num(f.x); d.num(f.y); d.num(f.life); }
    for (const f of car.snow) for (const k of ['x', 'y', 's', 'v']) d.num(f[k]);
  }
  for (const r of race.rivals) for (const k of ['dist', 'offset', 'lane', 'speed', 'skill', 'finished', 'finishTime', 'wasDist', 'wasOffset']) d.num(r[k]);
}
function rough(seed) {
  let lane = 0; let n = seed;
  return (race, car) => {
    n++;
    const pd = car.playerDist;
    const close = race.rivals.find((r) => r.dist > pd && r.dist - pd < 2500);
    if (n % 400 === 0) lane = [-0.6, 0, 0.6][n % 3];
    const swerve = n % 1100 > 1000;
    const target = swerve ? 1.8 : close && n % 700 < 300 ? close.offset : lane;
    const curve = race.seg((car.position + PLAYER_Z) % race.L).curve;
    return { up: n % 500 > 20, down: n % 500 <= 20, left: car.playerX > target + curve * 0.04 + 0.05,
      right: car.playerX < target + curve * 0.04 - 0.05, nitro: car.nitro > 0.3 && n % 90 < 40 };
  };
}
const out = [];
function run(name, seed, make, steps, drive) {
  const restore = seedMathRandom(seed);
  calls.length = 0;
  const race = make();
  const d = digest(); const s = digest();
  let n = 0;
  while (n < steps) { race.update(STEP, drive(race)); feed(d, race); n++; }
  for (const c of calls) s.str(c.join(','));
  restore();
  out.push(`${name.padEnd(34)} steps ${d.hex}  sounds ${s.hex} (${calls.length} calls)  finish ${race.players.map((c) => c.finishRank + '@' + c.finishTime.toFixed(3)).join(' ')}`);
}
for (const [track, car, diff] of [[0, 0, 1], [1, 1, 0], [2, 2, 2], [3, 3, 1], [4, 0, 2], [5, 1, 0]]) {
  const drv = rough(track * 37);
  run(`one player: track ${track} car ${car} diff ${diff}`, 9000 + track, () => attach(new Race(track, car, { diff })), 11000, (r) => drv(r, r.players[0]));
}
for (const [track, cars, diff] of [[4, [1, 1], 2], [0, [0, 1], 1], [3, [2, 3], 0]]) {
  const drv = [rough(3), rough(500)];
  const inputs = [null, null];
  run(`two players: track ${track} cars ${cars} diff ${diff}`, 4242 + track, () => attach(new Race(track, 0, { diff, players: cars.map((car) => ({ car })) })), 12000,
    (r) => { inputs[0] = drv[0](r, r.players[0]); inputs[1] = drv[1](r, r.players[1]); return inputs; });
}
const none = { up: false, down: false, left: false, right: false, nitro: false };
for (const t of [0, 3, 5]) run(`attract: track ${t}`, 77 + t, () => attach(new Race(t, t % 4, { attract: true }), false), 6000, () => none);
console.log(out.join('\n'));
