// The desktop host's functions as the page sees them. The host defines goSave, goLoad,
// goFullscreen, goQuit, goExport and goSavePicture on the window before any script of the page runs; in a
// browser there are none. This is the only module that reads them: the rest of the page asks
// here whether the host has a function and calls it here. A new host function is one row in
// the host's table (host/src/host_functions.cpp) and one wrapper below.

/**
 * One host function: whether the host gives it, and the call. The call's promise rejects with
 * the host's reason (a string), and also when the host has no such function or throws at once,
 * so a caller has one way to hear of a failure.
 * @template {unknown[]} A
 * @template R
 * @typedef {object} HostFunction
 * @property {() => boolean} here
 * @property {(...args: A) => Promise<R>} call
 */

/** @param {string} name @returns {((...args: unknown[]) => unknown) | null} */
function lookUp(name) {
  const fn = /** @type {Record<string, unknown>} */ (globalThis)[name];
  return typeof fn === 'function' ? /** @type {(...args: unknown[]) => unknown} */ (fn) : null;
}

/**
 * @template {unknown[]} A
 * @template R
 * @param {string} name
 * @returns {HostFunction<A, R>}
 */
function hostFunction(name) {
  return {
    // Looked up at every use: the host's script defines them, tests install and remove them.
    here: () => lookUp(name) !== null,
    call: (...args) => {
      const fn = lookUp(name);
      if (!fn) return Promise.reject(`${name}: not in this window`);
      try {
        return Promise.resolve(/** @type {R | Promise<R>} */ (fn(...args)));
      } catch (e) {
        return Promise.reject(e);
      }
    },
  };
}

export const Host = {
  /** Replaces the save file with the record's text. @type {HostFunction<[text: string], null>} */
  save: hostFunction('goSave'),
  /** The save file's text, "" when there is none it can use. @type {HostFunction<[], string>} */
  load: hostFunction('goLoad'),
  /** The desktop window's own full screen, on or off. @type {HostFunction<[], null>} */
  fullscreen: hostFunction('goFullscreen'),
  /** Closes the game. @type {HostFunction<[], null>} */
  quit: hostFunction('goQuit'),
  /**
   * Writes the progress file beside the save; answers where it went.
   * @type {HostFunction<[name: string, text: string], string>}
   */
  exportFile: hostFunction('goExport'),
  /**
   * Keeps a picture (a PNG as base64) under the name given in the player's Pictures folder;
   * answers where it went.
   * @type {HostFunction<[name: string, base64: string], string>}
   */
  savePicture: hostFunction('goSavePicture'),
};

/**
 * Whether the page runs in the desktop window (the host keeps the save), judged from `scope`:
 * the page's own globals, or a stand-in of them in a test.
 * @param {Record<string, any>} [scope]
 */
export const inDesktopHost = (scope = globalThis) =>
  typeof scope.goLoad === 'function' || typeof scope.goSave === 'function';
