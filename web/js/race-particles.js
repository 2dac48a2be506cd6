// The particles a race throws up around each player's car: dust off the verge, nitro flames,
// sparks at a crash or a bump, stars at a pickup. A listener (see Race.listen in engine.js)
// spawns them into the car's particle list as the race tells what happened; the car moves and
// ages them (PlayerCar.updateEffects) and the renderer draws them. A race that is never drawn
// needs no particles and is not given it.
//
// Every random number is drawn here in the order the race always drew it, so a race with
// particles steps to the bit as it did when it spawned them itself.

/** @typedef {import('./engine.js').PlayerCar} PlayerCar */
/** @typedef {import('./engine.js').RaceListener} RaceListener */

// Drawn in the picture of the car they belong to, at places on its 1280 x 720 design surface.

const FLAME_COLS = ['#5fe1ff', '#ffffff', '#ffb21a'];

/** Dust thrown up behind both rear wheels when driving on the verge. @param {PlayerCar} car */
export function emitDust(car) {
  const col = car.race.theme.grass[0];
  for (let sx = -1; sx <= 1; sx += 2) {
    const x = 640 + sx * 110 + (Math.random() - 0.5) * 20;
    const vx = sx * 60 + (Math.random() - 0.5) * 80;
    const vy = -60 - Math.random() * 80;
    const size = 14 + Math.random() * 14;
    car.particles.push({ x, y: 690, vx, vy, g: 0, life: 1, decay: 1.6, size, col, add: false, star: false });
  }
}

/** Nitro flames from both exhausts. @param {PlayerCar} car */
export function emitFlame(car) {
  for (let sx = -1; sx <= 1; sx += 2) {
    const x = 640 + sx * 56 + (Math.random() - 0.5) * 6;
    const vx = sx * 20 + (Math.random() - 0.5) * 40;
    const vy = 60 + Math.random() * 80;
    const size = 16 + Math.random() * 12;
    const col = FLAME_COLS[Math.floor(Math.random() * 3)];
    car.particles.push({ x, y: 664, vx, vy, g: 0, life: 0.7, decay: 2.6, size, col, add: true, star: false });
  }
}

/** A shower of sparks from the car's body, at a crash or a bump. @param {PlayerCar} car */
export function emitSparks(car) {
  for (let i = 0; i < 18; i++) {
    const x = 640 + (Math.random() - 0.5) * 200;
    const vx = (Math.random() - 0.5) * 500;
    const vy = -Math.random() * 400;
    car.particles.push({ x, y: 600, vx, vy, g: 900, life: 0.8, decay: 1.5, size: 4, col: '#ffd23f', add: true, star: false });
  }
}

/**
 * A burst of spinning stars above the car when a pickup is collected.
 * @param {PlayerCar} car @param {string} col
 */
export function emitSparkle(car, col) {
  for (let i = 0; i < 14; i++) {
    const a = Math.random() * Math.PI * 2;
    const v = 120 + Math.random() * 200;
    car.particles.push({
      x: 640, y: 520, vx: Math.cos(a) * v, vy: Math.sin(a) * v, g: 0, life: 0.7, decay: 1.6, size: 5, col, add: true, star: true,
    });
  }
}

/** The particles of a race, spawned as it tells what happened. @type {RaceListener} */
export const raceParticles = {
  nitro(car) {
    // A flame in about every other step of a burn.
    if (car.nitroOn && Math.random() < 0.5) emitFlame(car);
  },
  verge(car) {
    if (Math.random() < 0.6) emitDust(car);
  },
  crash(car) {
    emitSparks(car);
  },
  bump(car) {
    emitSparks(car);
  },
  coin(car) {
    emitSparkle(car, '#ffe066');
  },
  bottle(car) {
    emitSparkle(car, '#7fe8ff');
  },
};
