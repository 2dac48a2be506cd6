// The game's languages: one Fluent catalog per language (web/locales/<code>/game.ftl). The page
// loads the catalog of the language in use and no other: English comes only when a catalog in
// use lacks a message (the catalogs' test keeps that from happening in what we ship), and its
// words then take that message's place as soon as they arrive. Nothing here touches the
// document: the screens fill the page and the display draws on the canvas, each asking `t`
// for its words; `onLanguage` tells them when the language changes (or the English a catalog
// lacked comes in) so that they fill again at once.
//
// In a window the game's boot picks the language (the save's, else the browser's) and puts it
// in use; until then `t` has no words. Node and workers start in English at once.

/** @typedef {import('../lib/fluent/bundle.js').FluentBundle} FluentBundle */
/** @typedef {import('../lib/fluent/types.js').FluentNumber} FluentNumber */

/**
 * A language the game speaks, named in itself for the picker.
 * @typedef {object} Language
 * @property {string} code BCP 47, as Intl takes it
 * @property {string} name
 * @property {'ltr' | 'rtl'} dir
 * @property {string} decimal the sign before a number's fraction, as Intl writes it (a unit
 *   test checks): known without making a number format, which costs the page's first one
 *   about 10 ms of ICU's set-up
 * @property {string} letters the letters its catalog has that the game's own faces lack (their
 *   Latin set), so that the faces that draw them are fetched beside its catalog rather than
 *   after it (a unit test holds every catalog to its list)
 */

/**
 * The languages with a catalog, in the order the Options row steps through them.
 * @type {readonly Language[]}
 */
export const LANGUAGES = [
  { code: 'en', name: 'English', dir: 'ltr', decimal: '.', letters: '' },
  { code: 'es', name: 'Español', dir: 'ltr', decimal: ',', letters: '' },
  { code: 'fr', name: 'Français', dir: 'ltr', decimal: ',', letters: '' },
  { code: 'de', name: 'Deutsch', dir: 'ltr', decimal: ',', letters: '' },
  { code: 'pt-BR', name: 'Português', dir: 'ltr', decimal: ',', letters: '' },
  { code: 'it', name: 'Italiano', dir: 'ltr', decimal: ',', letters: '' },
  { code: 'pl', name: 'Polski', dir: 'ltr', decimal: ',', letters: 'ĄąĆćĘęŁłŃńŚśŹźŻż' },
  { code: 'he', name: 'עברית', dir: 'rtl', decimal: '.', letters: 'אבגדהוזחטיךכלםמןנסעףפץצקרשת־׳״' },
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
  // Ahead of the page's modules still waiting for a connection: the words are wanted first.
  const res = await fetch(url, { priority: 'high' });
  if (!res.ok) throw new Error(`${catalogPath(code)}: ${res.status}`);
  return res.text();
}

/**
 * Fluent's reader, once loaded: its modules are imported beside the first catalog rather than
 * with the page's own, whose first script then runs without waiting for them (no text is
 * needed before a catalog is in anyway).
 * @type {{ FluentBundle: typeof import('../lib/fluent/bundle.js').FluentBundle, FluentResource: typeof import('../lib/fluent/resource.js').FluentResource, Count: new (value: number, opts: Intl.NumberFormatOptions) => FluentNumber } | null}
 */
let fluent = null;

/** Fluent's modules on their way, asked for as this module runs. */
const fluentModules = Promise.all([
  import('../lib/fluent/bundle.js'), import('../lib/fluent/resource.js'), import('../lib/fluent/types.js'),
]);

/** Fluent's reader, once its modules are in. */
async function loadFluent() {
  if (fluent) return fluent;
  const [{ FluentBundle }, { FluentResource }, { FluentNumber }] = await fluentModules;
  /**
   * A number put into a message. Every language of ours writes a whole number of zero or more
   * in plain digits, ungrouped, exactly as `String` does, so such a number is written without
   * a number format (a unit test holds this against Intl in every language); any other number
   * goes through Intl as Fluent would. Plural and ordinal forms are chosen by Fluent as ever.
   */
  class Count extends FluentNumber {
    /** @param {import('../lib/fluent/scope.js').Scope} scope */
    toString(scope) {
      const v = this.value;
      if (Number.isSafeInteger(v) && v >= 0 && !Object.is(v, -0)) return String(v);
      return super.toString(scope);
    }
  }
  fluent = { FluentBundle, FluentResource, Count };
  return fluent;
}

/**
 * A bundle of one catalog's text. Its own isolation marks are off: `t` isolates the texts that
 * need it (see `argsOf`), so that an English sentence stays exactly as it always read. Fluent
 * is loaded by then (in Node as this module is imported; in a page with the first catalog).
 * @param {string} code @param {string} text
 */
export function makeBundle(code, text) {
  if (!fluent) throw new Error('Fluent is not loaded yet: no catalog has been read');
  const bundle = new fluent.FluentBundle(code, { useIsolating: false });
  const errors = bundle.addResource(new fluent.FluentResource(text));
  return { bundle, errors };
}

/** Letters written right to left (Hebrew, Arabic and their presentation forms). */
const RTL_LETTERS = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;
const FSI = '\u2068';
const PDI = '\u2069';

const COUNT = /** @type {Intl.NumberFormatOptions} */ ({ useGrouping: false });
const PLACE = /** @type {Intl.NumberFormatOptions} */ ({ useGrouping: false, type: 'ordinal' });

/**
 * A message's arguments as Fluent takes them. A text put into a sentence (a pasted word, a
 * track's name, a code, a key's name) is isolated with the Unicode marks wherever the two
 * directions meet, in a right-to-left language or when the text itself is written right to
 * left, so that "KD1-…" stays whole in a Hebrew sentence and a Hebrew word in an English one;
 * between two left-to-right texts the marks would change nothing, and are left out. Numbers
 * are printed without grouping, as the game has always printed its coins; `rank` is a place.
 * @param {Record<string, string | number>} args @param {boolean} rtl
 */
function argsOf(args, rtl) {
  /** @type {Record<string, string | FluentNumber>} */
  const out = {};
  for (const [k, v] of Object.entries(args)) {
    // A place (1st, 2nd) is chosen among the language's ordinal forms, any other count among its plural forms.
    if (typeof v === 'number') out[k] = new (/** @type {NonNullable<typeof fluent>} */ (fluent).Count)(v, k === 'rank' ? PLACE : COUNT);
    else out[k] = rtl || RTL_LETTERS.test(v) ? FSI + v + PDI : v;
  }
  return out;
}

/**
 * The words of the game: the catalog in use and, once a message was missing from it, English
 * beside it. One of these serves the whole page (the functions this module exports); the unit
 * tests make their own with a reader of their own catalogs.
 */
export class Words {
  /** @param {(code: string) => Promise<string>} read a catalog's text by its language */
  constructor(read) {
    this.read = read;
    /** The catalog in use; none until a language is put in use. @type {FluentBundle | null} */
    this.bundle = null;
    /** English, once read (in use, or fetched for a message the catalog in use lacks). @type {FluentBundle | null} */
    this.english = null;
    /** English on its way for a missing message. @type {Promise<void> | null} */
    this.englishAsked = null;
    this.current = 'en';
    /** Bumped at each change, so that a cache of texts knows it is stale. */
    this.generation = 0;
    /** @type {Set<(code: string) => void>} */
    this.listeners = new Set();
    /** Texts without arguments, once asked for, until the words change. @type {Map<string, string>} */
    this.plain = new Map();
    /** A catalog asked for and read ahead of its load (see prefetchLanguage). @type {{ code: string, bundle: Promise<FluentBundle> } | null} */
    this.early = null;
    /** @type {(() => void) | null} */
    this.firstUse = null;
    /** Resolves once a language is first put in use. @type {Promise<void>} */
    this.ready = new Promise((resolve) => { this.firstUse = resolve; });
  }

  /**
   * The bundle that has message `id` (the one in use, else English), or null. When the one in
   * use lacks it and English is not in yet, English is asked for: its arrival tells the
   * listeners, who fill again with its words.
   * @param {string} id @param {string} [attr] an attribute the message needs to have
   */
  source(id, attr) {
    const own = this.bundle?.getMessage(id);
    if (attr ? own?.attributes[attr] : own?.value) return this.bundle;
    const en = this.english?.getMessage(id);
    if (attr ? en?.attributes[attr] : en?.value) return this.english;
    // A message that is only attributes has no text in any language: nothing is missing.
    if (this.bundle && !this.english && (!own || attr)) this.askEnglish();
    return null;
  }

  /** Fetches English once, for the messages the catalog in use lacks. */
  askEnglish() {
    this.englishAsked ??= this.read('en').then(
      (text) => {
        this.english = makeBundle('en', text).bundle;
        this.changed();
      },
      // Not now (offline, and English never cached): the text stays as it is, and the next
      // change of language tries again.
      () => {},
    );
  }

  /**
   * The message `id` in the language in use, with its arguments put in by Fluent (plurals,
   * numbers); English when the catalog lacks it. Never the id: while the English a catalog
   * lacked is on its way (and in a page that has no language in use yet) it is the empty
   * text, and the listeners are told once the English is in.
   * @param {string} id @param {Record<string, string | number>} [args]
   * @returns {string}
   */
  t(id, args) {
    if (!args) {
      const kept = this.plain.get(id);
      if (kept !== undefined) return kept;
    }
    const b = this.source(id);
    const value = b?.getMessage(id)?.value;
    if (!b || !value) return '';
    const out = b.formatPattern(value, args ? argsOf(args, this.dir() === 'rtl') : null, []);
    if (!args) this.plain.set(id, out);
    return out;
  }

  /**
   * An attribute of message `id` (`.aria-label`, `.placeholder` ...), or null when it has none.
   * @param {string} id @param {string} attr @param {Record<string, string | number>} [args]
   */
  tAttr(id, attr, args) {
    const b = this.source(id, attr);
    const pattern = b?.getMessage(id)?.attributes[attr];
    return b && pattern ? b.formatPattern(pattern, args ? argsOf(args, this.dir() === 'rtl') : null, []) : null;
  }

  /** The attributes a message has, by name (in the language in use, and in English once read). @param {string} id */
  attrNames(id) {
    const own = this.bundle?.getMessage(id)?.attributes;
    if (!own) this.source(id);
    const en = this.english?.getMessage(id)?.attributes ?? {};
    return [...new Set([...Object.keys(en), ...Object.keys(own ?? {})])];
  }

  /** Whether message `id` has words to show now (its own, or English's). @param {string} id */
  hasText(id) {
    return Boolean(this.bundle?.getMessage(id)?.value || this.english?.getMessage(id)?.value);
  }

  dir() {
    return languageOf(this.current)?.dir ?? 'ltr';
  }

  /** Calls l after every change of the words. Returns how to stop. @param {(code: string) => void} l */
  listen(l) {
    this.listeners.add(l);
    return () => this.listeners.delete(l);
  }

  /**
   * Asks for a language's catalog now and reads it as it arrives, for the load of that
   * language that follows.
   * @param {string} code
   */
  prefetch(code) {
    if (!languageOf(code)) return;
    const bundle = Promise.all([loadFluent(), this.read(code)]).then(([, text]) => makeBundle(code, text).bundle);
    // Its failure is heard by the load that takes it.
    bundle.catch(() => {});
    this.early = { code, bundle };
  }

  /**
   * Loads a language's catalog without putting it in use yet: the page may fetch its letters
   * first. Null for a language we do not have or a catalog that cannot be read (the one in use
   * stays). Reads that one catalog and no other (the one asked for ahead, when it is this one).
   * @param {string} code
   * @returns {Promise<{ sample: string, use: () => void } | null>}
   */
  async load(code) {
    if (!languageOf(code)) return null;
    let next = code === 'en' ? this.english : null;
    if (!next) {
      try {
        const early = this.early?.code === code ? this.early.bundle : null;
        this.early = null;
        if (early) next = await early;
        else {
          const [, text] = await Promise.all([loadFluent(), this.read(code)]);
          next = makeBundle(code, text).bundle;
        }
      } catch {
        return null;
      }
    }
    const b = next;
    const sample = ['options-language', 'hud-off-road', 'ui-how-to-play', 'ui-reduced-motion', 'hud-final-lap', 'ui-quit', 'diff-medium', 'diff-easy']
      .map((id) => { const m = b.getMessage(id); return m?.value ? b.formatPattern(m.value, null, []) : ''; }).join(' ');
    return { sample, use: () => this.use(code, b) };
  }

  /** @param {string} code @param {FluentBundle} b */
  use(code, b) {
    this.bundle = b;
    this.current = code;
    if (code === 'en') this.english = b;
    // A fetch of English that failed may be tried again under the new language.
    else if (!this.english) this.englishAsked = null;
    this.changed();
    this.firstUse?.();
    this.firstUse = null;
  }

  /** The words changed: every cache of texts is stale, and everyone who listens is told. */
  changed() {
    this.generation++;
    this.plain.clear();
    for (const l of this.listeners) l(this.current);
  }
}

/** The page's words. */
const words = new Words(readCatalog);

/** @param {string} id @param {Record<string, string | number>} [args] */
export const t = (id, args) => words.t(id, args);
/** @param {string} id @param {string} attr @param {Record<string, string | number>} [args] */
export const tAttr = (id, attr, args) => words.tAttr(id, attr, args);
/** @param {string} id */
export const attrNames = (id) => words.attrNames(id);
/** Whether message `id` has words to show now: a page element keeps its text until it has. @param {string} id */
export const hasText = (id) => words.hasText(id);

/** The language in use. */
export const language = () => words.current;
/** Its writing direction. */
export const direction = () => words.dir();
/** A number that changes with each change of the words (a language, or English coming in). */
export const languageGeneration = () => words.generation;
/** The decimal sign of the language in use: "." in English, "," in German. */
export const decimalSign = () => languageOf(words.current)?.decimal ?? '.';

/**
 * Loads a language's catalog without putting it in use yet: the page may fetch its letters
 * first. Null for a language we do not have or a catalog that cannot be read (the one in use
 * stays).
 * @param {string} code
 * @returns {Promise<{ sample: string, use: () => void } | null>} a text with the language's
 *   letters, and how to put it in use (which tells everyone who listens)
 */
export const loadLanguage = (code) => words.load(code);

/**
 * Asks for a language's catalog now, ahead of the `loadLanguage` of the same language that
 * takes it (the page's first script does, for the language the boot will pick).
 * @param {string} code
 */
export const prefetchLanguage = (code) => words.prefetch(code);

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

// Without a window (Node: the tests and the tools; a worker: the benchmarks' drawing) English is
// put in use at once, unless a language was put in use meanwhile. In Node the module waits for
// it, so that every text is there on import; a worker does not, as a module that waits for a
// file holds up every module after it. In a window nothing is read until a language is put in
// use: the game's boot picks it, a test harness says English.
if (typeof (/** @type {any} */ (globalThis).window) === 'undefined') {
  const english = words.load('en').then((next) => {
    if (next && !words.bundle) next.use();
  });
  if (inNode) await english;
}

/**
 * Resolves once the first language is in use: English at once without a window; in the game,
 * the one its boot picks.
 */
export const englishReady = () => words.ready;

/**
 * Calls l after every change of the words (a language put in use, or the English a catalog
 * lacked coming in), with the code of the language in use. Returns how to stop.
 * @param {(code: string) => void} l
 */
export const onLanguage = (l) => words.listen(l);
