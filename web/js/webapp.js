// The game as a web app: the offline worker. The shell registers it once the game is up, so it
// never competes with loading it. In the desktop window it does not apply: the host serves its
// own files on a port that changes at every start, so a worker would only pile up caches.
//
// The save record in play, the persistence request and the progress file live in store.js.

import { inDesktopHost } from './host.js';

/**
 * Registers the offline worker, on the web only. Failures (a private window, a file:// page)
 * leave the game as it is: online only.
 * @param {Record<string, any>} host
 * @returns {Promise<boolean>} whether a worker was registered
 */
export async function registerWorker(host) {
  const sw = host.navigator?.serviceWorker;
  if (inDesktopHost(host) || !sw || !host.isSecureContext) return false;
  try {
    // Beside index.html, so that its scope (the worker's folder) is the whole game, wherever
    // the game is published.
    await sw.register(new URL('../sw.js', import.meta.url).href);
    return true;
  } catch {
    return false;
  }
}
