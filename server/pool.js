// The checking pool: worker threads (piscina) that each run the game's own simulation.
import os from 'node:os';
import Piscina from 'piscina';

/** @param {number} [threads] how many workers; one per core when absent */
export function makePool(threads) {
  const n = threads ?? (os.availableParallelism?.() ?? os.cpus().length);
  return new Piscina({ filename: new URL('./worker.js', import.meta.url).href, minThreads: n, maxThreads: n, idleTimeout: 60_000 });
}
