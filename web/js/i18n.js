// The game's languages: one Fluent catalog per language (web/locales/<code>/game.ftl), the one
// in use and English under it, so that a message a catalog lacks is said in English rather
// than shown as its name. Nothing here touches the document: the screens fill the page and the
// display draws on the canvas, each asking `t` for its words; `onLanguage` tells them when the
// language changes so that they fill again at once.
//
// English is read as the page starts, and is in before the first frame (see `englishRead`);
// another language is loaded only when it is picked.

import { FluentBundle, FluentResource, FluentNumber } from '../lib/fluent/index.js';

/**
 * A language the game speaks, named in itself for the picker.
 * @typedef {object} Language
 * @property {string} code BCP 47, as Intl takes it
 * @property {string} name
 * @property {'ltr' | 'rtl'} dir
 */

/**
 * The languages with a catalog, in the order the Options row steps through them.
 * @type {readonly Language[]}
 */
export const LANGUAGES = [
  { code: 'en', name: 'English', dir: 'ltr' },
  { code: 'es', name: 'Español', dir: 'ltr' },
  { code: 'fr', name: 'Français', dir: 'ltr' },
  { code: 'de', name: 'Deutsch', dir: 'ltr' },
  { code: 'pt-BR', name: 'Português', dir: 'ltr' },
  { code: 'it', name: 'Italiano', dir: 'ltr' },
  { code: 'pl', name: 'Polski', dir: 'ltr' },
  { code: 'he', name: 'עברית', dir: 'rtl' },
];

/** @param {string} code */
const languageOf = (code) => LANGUAGES.find((l) => l.code === code);

/**
 * The language to start in: the player's own pick when it is one of ours, else the first of
 * the browser's languages we have (by its full tag, then by its language alone: "de-AT" takes
 * German, "pt-PT" Brazilian Portuguese), else English.
 * @param {unknown} picked the save's setting
 * @param {readonly string[]} [wanted] the browser's languages, most wanted first
 * @returns {string}
 */
export function pickLanguage(picked, wanted = []) {
  if (typeof picked === 'string' && languageOf(picked)) return picked;
  for (const tag of wanted ?? []) {
    if (typeof tag !== 'string') continue;
    const exact = LANGUAGES.find((l) => l.code.toLowerCase() === tag.toLowerCase());
    if (exact) return exact.code;
    const base = tag.split('-')[0].toLowerCase();
    // Hebrew's old tag "iw" is still sent by some systems.
    const near = LANGUAGES.find((l) => l.code.split('-')[0] === (base === 'iw' ? 'he' : base));
    if (near) return near.code;
  }
  return 'en';
}

/** Where a language's catalog is, beside the page. @param {string} code */
export const catalogPath = (code) => `locales/${code}/game.ftl`;

const inNode = typeof (/** @type {any} */ (globalThis).process?.versions?.node) === 'string';

/**
 * Reads one catalog's text: from the server in a browser, from the web root in Node.
 * @param {string} code @returns {Promise<string>}
 */
async function readCatalog(code) {
  const url = new URL('../' + catalogPath(code), import.meta.url);
  if (inNode) {
    // Named through a variable: the page never loads this, and its module list says so.
    const fsName = 'node:fs/promises';
    const fs = await import(fsName);
    return fs.readFile(url, 'utf8');
  }
  const res = await fetch(url);
  if (!res.ok) throw new Error(`${catalogPath(code)}: ${res.status}`);
  return res.text();
}

/**
 * A bundle of one catalog's text. Its own isolation marks are off: `t` isolates the texts that
 * need it (see `argsOf`), so that an English sentence stays exactly as it always read.
 * @param {string} code @param {string} text
 */
export function makeBundle(code, text) {
  const bundle = new FluentBundle(code, { useIsolating: false });
  const errors = bundle.addResource(new FluentResource(text));
  return { bundle, errors };
}

/** English, read once; a shell that can read no file (the engines' test runs) has no words. */
async function readEnglish() {
  try {
    return await readCatalog('en');
  } catch {
    return '';
  }
}

/** English, empty until its catalog is read. */
let english = makeBundle('en', '').bundle;
let bundle = english;
let current = 'en';
/** Bumped at each change, so that a cache of texts knows it is stale. */
let generation = 0;
/** @type {Set<(code: string) => void>} */
const listeners = new Set();
/** Texts without arguments, once asked for, until the language changes. @type {Map<string, string>} */
const plain = new Map();
/** What the number format of the language in use says, made once per language. */
let decimal = '.';

/** The language in use. */
export const language = () => current;
/** Its writing direction. */
export const direction = () => languageOf(current)?.dir ?? 'ltr';
/** A number that changes with each change of language. */
export const languageGeneration = () => generation;
/** The decimal sign of the language in use: "." in English, "," in German. */
export const decimalSign = () => decimal;

/** Letters written right to left (Hebrew, Arabic and their presentation forms). */
const RTL_LETTERS = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;
const FSI = '\u2068';
const PDI = '\u2069';

/**
 * A message's arguments as Fluent takes them. A text put into a sentence (a pasted word, a
 * track's name, a code, a key's name) is isolated with the Unicode marks wherever the two
 * directions meet, in a right-to-left language or when the text itself is written right to
 * left, so that "KD1-…" stays whole in a Hebrew sentence and a Hebrew word in an English one;
 * between two left-to-right texts the marks would change nothing, and are left out. Numbers
 * go through Intl without grouping, as the game has always printed its coins; `rank` is a place.
 * @param {Record<string, string | number>} args
 */
function argsOf(args) {
  /** @type {Record<string, string | FluentNumber>} */
  const out = {};
  const rtl = direction() === 'rtl';
  for (const [k, v] of Object.entries(args)) {
    // A place (1st, 2nd) is chosen among the language's ordinal forms, any other count among its plural forms.
    if (typeof v === 'number') out[k] = new FluentNumber(v, /** @type {Intl.NumberFormatOptions} */ (k === 'rank' ? { useGrouping: false, type: 'ordinal' } : { useGrouping: false }));
    else out[k] = rtl || RTL_LETTERS.test(v) ? FSI + v + PDI : v;
  }
  return out;
}

/**
 * The message `id` in the language in use, with its arguments put in by Fluent (plurals,
 * numbers); English when the catalog lacks it; the id itself only if English lacks it too,
 * which the catalogs' test forbids.
 * @param {string} id @param {Record<string, string | number>} [args]
 * @returns {string}
 */
export function t(id, args) {
  if (!args) {
    const kept = plain.get(id);
    if (kept !== undefined) return kept;
  }
  const b = bundle.hasMessage(id) ? bundle : english;
  const msg = b.getMessage(id);
  if (!msg?.value) return id;
  const out = b.formatPattern(msg.value, args ? argsOf(args) : null, []);
  if (!args) plain.set(id, out);
  return out;
}

/**
 * An attribute of message `id` (`.aria-label`, `.placeholder` ...), or null when it has none.
 * @param {string} id @param {string} attr @param {Record<string, string | number>} [args]
 */
export function tAttr(id, attr, args) {
  const b = bundle.getMessage(id)?.attributes[attr] ? bundle : english;
  const pattern = b.getMessage(id)?.attributes[attr];
  return pattern ? b.formatPattern(pattern, args ? argsOf(args) : null, []) : null;
}

/** The attributes a message has, by name (in the language in use, else in English). @param {string} id */
export function attrNames(id) {
  const own = bundle.getMessage(id)?.attributes ?? {};
  const en = english.getMessage(id)?.attributes ?? {};
  return [...new Set([...Object.keys(en), ...Object.keys(own)])];
}

/**
 * Loads a language's catalog without putting it in use yet: the page may fetch its letters
 * first. Null for a language we do not have or a catalog that cannot be read (the one in use
 * stays).
 * @param {string} code
 * @returns {Promise<{ sample: string, use: () => void } | null>} a text with the language's
 *   letters, and how to put it in use (which tells everyone who listens)
 */
export async function loadLanguage(code) {
  if (!languageOf(code)) return null;
  await englishRead;
  let next = english;
  if (code !== 'en') {
    try {
      next = makeBundle(code, await readCatalog(code)).bundle;
    } catch {
      return null;
    }
  }
  const sample = ['options-language', 'hud-off-road', 'ui-how-to-play', 'ui-reduced-motion', 'hud-final-lap', 'ui-quit', 'diff-medium', 'diff-easy']
    .map((id) => { const m = next.getMessage(id); return m?.value ? next.formatPattern(m.value, null, []) : ''; }).join(' ');
  return { sample, use: () => useBundle(code, next) };
}

/**
 * Puts a language in use at once, loading its catalog first.
 * @param {string} code
 * @returns {Promise<boolean>} whether the language is now in use
 */
export async function setLanguage(code) {
  const next = await loadLanguage(code);
  next?.use();
  return next !== null;
}

/** @param {string} code @param {FluentBundle} b */
function useBundle(code, b) {
  bundle = b;
  current = code;
  generation++;
  plain.clear();
  const sign = new Intl.NumberFormat(code, { useGrouping: false }).formatToParts(1.5).find((p) => p.type === 'decimal');
  decimal = sign ? sign.value : '.';
  for (const l of listeners) l(code);
}

// English is read at once. In Node (the tests, the tools) the module waits for it, so that
// every text is there on import; the page does not wait, as a module that waits for a file
// holds up every module after it (and the page's load with them): it awaits `englishReady`
// before its screens are wired and anything is drawn. The page is written in English, so its
// arrival fills nothing; what was cached before it (the display's words) is made again.
const englishRead = readEnglish().then((text) => {
  english = makeBundle('en', text).bundle;
  if (current !== 'en') return;
  bundle = english;
  plain.clear();
  generation++;
});
if (inNode) await englishRead;

/** Resolves once the English catalog is in (the fallback of every other). */
export const englishReady = () => englishRead;

/**
 * Calls l after every change of language, with the new one's code. Returns how to stop.
 * @param {(code: string) => void} l
 */
export function onLanguage(l) {
  listeners.add(l);
  return () => listeners.delete(l);
}

