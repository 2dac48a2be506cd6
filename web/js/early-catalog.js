// The page's first script: it asks for the catalog of the language the boot will put in use
// (and the faces of its letters) while the rest of the page's modules are still on their way. Asked for only once every
// module is in, the catalog's round trip and reading would hold the start up; asked for here,
// it is in by the time the boot wants its words.
//
// The language is the boot's own pick (i18n.js's pickLanguage over the save's setting and the
// browser's languages), read from the save as the web keeps it. In the desktop window the save
// comes from the host, which answers the boot alone: nothing is asked for early there, and the
// boot reads the catalog itself.

import { LANGUAGES, pickLanguage, prefetchLanguage } from './i18n.js';
import { Host } from './host.js';

/** Where the web keeps the save (save.js's SAVE_KEY; a unit test holds the two together). */
export const SAVE_KEY = 'kelvo-dashmere-save';

/**
 * The language the boot puts in use for a stored save's text: the save's setting when it is
 * one of ours, else the browser's first we have. A text that is not a save picks as no save does.
 * @param {string | null} text @param {readonly string[]} wanted
 */
export function languageOfStored(text, wanted) {
  let picked;
  try {
    const lang = JSON.parse(text ?? '')?.settings?.lang;
    if (typeof lang === 'string') picked = lang;
  } catch {
    picked = undefined;
  }
  return pickLanguage(picked, wanted);
}

if (typeof window !== 'undefined' && !Host.load.here()) {
  let stored = null;
  try {
    stored = window.localStorage?.getItem(SAVE_KEY) ?? null;
  } catch {
    stored = null;
  }
  const code = languageOfStored(stored, navigator.languages ?? []);
  prefetchLanguage(code);
  // The faces of the letters the game's own lack (Hebrew, Polish), asked for beside it: the
  // boot waits for them before the language is shown.
  const letters = LANGUAGES.find((l) => l.code === code)?.letters;
  if (letters) for (const face of ['40px LilitaOne', '600 20px Fredoka']) document.fonts.load(face, letters).catch(() => {});
}
