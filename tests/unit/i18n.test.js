// The message catalogs: every language's parses without an error and has every English
// message, with the same attributes and the same variables (a translation that drops $track
// or adds $name would show a blank or break). The English catalog is the page's own text.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FluentResource } from '../../web/lib/fluent/index.js';
import { LANGUAGES, Words, catalogPath, makeBundle, pickLanguage, t, setLanguage } from '../../web/js/i18n.js';
import { BOARD_MESSAGES } from '../../web/js/board.js';
import { CLIENT_MESSAGES, boardClient } from '../../web/js/board-client.js';
import { REPLAY_MESSAGES, kindName } from '../../web/js/replays.js';
import { trackTitle } from '../../web/js/screens/cards.js';
import { makeRecipe } from '../../web/js/generate.js';
import { languageOfStored, SAVE_KEY as EARLY_SAVE_KEY } from '../../web/js/early-catalog.js';
import { parseSave, SAVE_KEY } from '../../web/js/save.js';
import { settingsOf } from '../../web/js/settings.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WEB = path.join(ROOT, 'web');
const read = (code) => fs.readFileSync(path.join(WEB, catalogPath(code)), 'utf8');

/** The variables a pattern uses, found by walking Fluent's own parse of it. */
function variables(pattern, out = new Set()) {
  if (!pattern || typeof pattern === 'string') return out;
  for (const el of Array.isArray(pattern) ? pattern : [pattern]) {
    if (typeof el === 'string') continue;
    if (el.type === 'var') out.add(el.name);
    if (el.type === 'select') {
      variables(el.selector, out);
      for (const v of el.variants) variables(v.value, out);
    }
    if (el.type === 'func') for (const a of el.args) variables(a.type === 'narg' ? a.value : a, out);
  }
  return out;
}

/** Each message's shape: whether it has a value, its attributes and the variables of each. */
function shapes(text) {
  const res = new FluentResource(text);
  const out = new Map();
  for (const m of res.body) {
    const attrs = Object.fromEntries(Object.entries(m.attributes).map(([k, v]) => [k, [...variables(v)].sort()]));
    out.set(m.id, { value: m.value !== null, vars: [...variables(m.value)].sort(), attrs });
  }
  return out;
}

describe('the catalogs', () => {
  const english = shapes(read('en'));
  for (const { code } of LANGUAGES) {
    test(`${code}: parses cleanly and has every message with the same variables`, () => {
      const text = read(code);
      assert.deepEqual(makeBundle(code, text).errors.map(String), []);
      const own = shapes(text);
      const missing = [...english.keys()].filter((id) => !own.has(id));
      const extra = [...own.keys()].filter((id) => !english.has(id));
      assert.deepEqual(missing, [], 'messages missing (they would be said in English)');
      assert.deepEqual(extra, [], 'messages English does not have');
      for (const [id, want] of english) {
        // A translation may leave out a count the words make plain ("one point" for $n = 1), but never a name or a time.
        const got = own.get(id);
        assert.equal(got.value, want.value, `${id}: value`);
        assert.deepEqual(Object.keys(got.attrs).sort(), Object.keys(want.attrs).sort(), `${id}: attributes`);
        for (const v of got.vars) assert.ok(want.vars.includes(v), `${id}: $${v} is not given to it`);
        for (const v of want.vars) if (v !== 'n' && v !== 'rank') assert.ok(got.vars.includes(v), `${id}: $${v} left out`);
      }
    });
  }
});

describe('the page in English', () => {
  test('every marked element of index.html says what its English message says', () => {
    const html = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8');
    const marked = [...html.matchAll(/<(\w+)([^>]*?) data-l10n="([^"]+)"([^>]*)>(?:([^]*?)<\/\1>)?/g)];
    assert.ok(marked.length > 100, 'the page marks its texts');
    for (const [, , before, id, after, inner] of marked) {
      const attrs = before + after;
      const msg = t(id);
      if (msg !== '') assert.equal(msg.replace(/<b class="[^"]*">/g, '<b>'), inner.replace(/<b class="[^"]*">/g, '<b>'), id);
      for (const m of attrs.matchAll(/\s(aria-label|placeholder|title)="([^"]*)"/g)) {
        const catalog = new Map(shapes(read('en'))).get(id);
        assert.ok(catalog.attrs[m[1]], `${id} has .${m[1]}`);
      }
    }
  });
});

describe('picking a language', () => {
  const cases = [
    { picked: undefined, wanted: ['de-AT', 'en'], want: 'de' },
    { picked: undefined, wanted: ['ja', 'iw-IL'], want: 'he' },
    { picked: undefined, wanted: ['ja', 'ko'], want: 'en' },
    { picked: 'he', wanted: ['de'], want: 'he' },
    { picked: 'xx', wanted: ['de-CH'], want: 'de' },
    { picked: 42, wanted: [], want: 'en' },
  ];
  for (const c of cases) {
    test(`${JSON.stringify(c.picked)} with ${c.wanted.join(', ') || 'nothing'} starts in ${c.want}`, () => {
      assert.equal(pickLanguage(c.picked, c.wanted), c.want);
    });
  }
});

describe('what is said in the language in use at the moment it is said', () => {
  // Each case: what the game says, in a language, and what it says then; and in English after.
  const cases = [
    ['the board\'s own words', () => BOARD_MESSAGES.noAddress, 'de', /^Keine Rangliste eingestellt/, /^No board is set/],
    ['a count in a board message', () => BOARD_MESSAGES.full, 'fr', /^4 courses attendent/, /^4 runs already wait/],
    ['the game\'s words for a board it cannot reach', () => CLIENT_MESSAGES.offline, 'es', /^Ahora mismo no se puede/, /^The board cannot be reached/],
    ['why a replay is refused', () => REPLAY_MESSAGES.damaged, 'it', /^Questo replay è rovinato/, /^This replay is damaged/],
    ['a shared race\'s kind, by its count', () => kindName(/** @type {any} */ ({ kind: 'shared', cars: [0, 1, 2], track: 0 })), 'pl', 'Graczy: 3', '3 Players'],
    ['a made track\'s kind', () => kindName(/** @type {any} */ ({ kind: 'race', cars: [0], track: { v: 1, word: 'x' } })), 'he', 'מסלול משלכם', 'Made Track'],
    ['a made track\'s title with its choices', () => trackTitle(/** @type {any} */ (makeRecipe('zoom', { length: 'long', hills: 'flat' }))), 'de', 'Zoom Fields · Lang · Flach', 'Zoom Fields · Long · Flat'],
    ['a replay\'s speed with the language\'s decimal sign', () => t('replay-what', { track: 'Palm Beach', speed: 0.25 }), 'de', 'Palm Beach · 0,25×', 'Palm Beach · 0.25×'],
    ['two to four players left, in Polish plural forms', () => [1, 3, 0].map((n) => t('couple-left', { n: 2, in: n })).join(' | '), 'pl',
      'Gracz 2 wyszedł. Został jeden gracz. | Gracz 2 wyszedł. Zostali 3 gracze. | Gracz 2 wyszedł. Zostało 0 graczy.',
      'Player 2 left. One player is in. | Player 2 left. 3 players are in. | Player 2 left. 0 players are in.'],
  ];
  for (const [name, say, code, there, back] of cases) {
    test(name, async () => {
      const match = (got, want) => (typeof want === 'string' ? assert.equal(got, want) : assert.match(got, want));
      try {
        assert.equal(await setLanguage(/** @type {string} */ (code)), true);
        match(say(), there);
      } finally {
        await setLanguage('en');
      }
      match(say(), back);
    });
  }

  test('a board that refuses without its own reason is said to refuse in the game\'s words, its own reason as it gave it', async () => {
    const answer = (status, body) => async () => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
    try {
      await setLanguage('de');
      const bare = await boardClient('http://board.test/', /** @type {any} */ (answer(404, {}))).health();
      assert.equal(bare.ok === false && bare.message, 'Die Rangliste hat das abgelehnt (404).');
      const own = await boardClient('http://board.test/', /** @type {any} */ (answer(400, { error: 'name', message: 'That name is taken.' }))).health();
      assert.equal(own.ok === false && own.message, 'That name is taken.');
      const busy = await boardClient('http://board.test/', /** @type {any} */ (answer(429, { retryAfter: 2.5 }))).health();
      assert.equal(busy.ok === false && busy.message, 'Zu viele Anfragen: Versuch es in 3 s noch mal.');
    } finally {
      await setLanguage('en');
    }
  });
});
/**
 * A reader of small catalogs of our own, which logs what it is asked for; English comes in
 * only when the test lets it (or never, as offline with nothing cached).
 * @param {Record<string, string>} catalogs
 */
function reader(catalogs) {
  const asked = [];
  /** @type {(() => void)[]} */
  const waiting = [];
  const state = { asked, englishFails: false, release: () => { for (const go of waiting.splice(0)) go(); } };
  const read = (/** @type {string} */ code) => {
    asked.push(code);
    if (code !== 'en') return Promise.resolve(catalogs[code]);
    return new Promise((resolve, reject) => waiting.push(() => (state.englishFails ? reject(new Error('offline')) : resolve(catalogs.en))));
  };
  return { read, state };
}
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the catalog asked for ahead of the boot', () => {
  // The page's first script asks for a catalog before the save is loaded: it must be the one
  // the boot then picks, or the page would read two.
  const save = (settings) => JSON.stringify({ coins: 5, settings });
  const cases = [
    ['no save', '', ['de-AT']],
    ['a save in Hebrew', save({ lang: 'he' }), ['de']],
    ['a save in Brazilian Portuguese', save({ lang: 'pt-BR', sfx: 40 }), []],
    ['a save without a language', save({ sfx: 40 }), ['fr-CA', 'en']],
    ['a save with a language we do not have', save({ lang: 'xx' }), ['pl']],
    ['a save with a language that is not a string', save({ lang: 7 }), ['it']],
    ['a save with a tag in the wrong case', save({ lang: 'PT-br' }), ['es']],
    ['settings that are not an object', JSON.stringify({ settings: 'he' }), ['de']],
    ['a text that is not JSON', '{"settings": {"lang": "he"', ['fr']],
    ['JSON that is not a record', '["he"]', []],
    ['a save whose language key sits elsewhere', JSON.stringify({ made: [{ name: '"lang":"he"' }], lang: 'he' }), ['it']],
  ];
  for (const [name, text, wanted] of cases) {
    test(`${name}: the boot's own pick`, () => {
      assert.equal(languageOfStored(text, wanted), pickLanguage(settingsOf(parseSave(text)).lang, wanted));
    });
  }
  test('it reads the save where the web keeps it', () => assert.equal(EARLY_SAVE_KEY, SAVE_KEY));

  test('a load takes the catalog asked for ahead, reads nothing more, and a load of another language reads its own', async () => {
    const asked = [];
    const w = new Words((code) => { asked.push(code); return Promise.resolve(`greet = ${code}\n`); });
    w.prefetch('de');
    assert.deepEqual(asked, ['de']);
    (await w.load('de'))?.use();
    assert.equal(w.t('greet'), 'de');
    assert.deepEqual(asked, ['de']);
    w.prefetch('fr');
    (await w.load('it'))?.use();
    assert.deepEqual(asked, ['de', 'fr', 'it']);
    assert.equal(w.t('greet'), 'it');
  });

  test('a catalog asked for ahead that cannot be read fails the load that takes it, and the next load reads again', async () => {
    let up = false;
    const w = new Words((code) => (up ? Promise.resolve(`greet = ${code}\n`) : Promise.reject(new Error('offline'))));
    w.prefetch('de');
    assert.equal(await w.load('de'), null);
    up = true;
    (await w.load('de'))?.use();
    assert.equal(w.t('greet'), 'de');
  });
});

describe('a catalog that lacks a message', () => {
  const CATALOGS = {
    en: 'greet = Hello\nbye = Goodbye\n    .aria-label = Say goodbye\nlabelled =\n    .title = A title\ncoins = { $n ->\n    [one] one coin\n   *[other] { $n } coins\n}\nalone = Only English has me\n',
    de: 'greet = Hallo\nbye = Tschüss\nlabelled =\n    .title = Ein Titel\ncoins = { $n ->\n    [one] eine Münze\n   *[other] { $n } Münzen\n}\n',
  };

  /** A German start with the given reader. */
  async function german(/** @type {ReturnType<typeof reader>} */ r) {
    const w = new Words(r.read);
    const next = await w.load('de');
    assert.ok(next);
    next.use();
    return w;
  }

  test('a German start reads the German catalog alone, and English only once a message is missing', async () => {
    const r = reader(CATALOGS);
    const w = await german(r);
    assert.equal(w.t('greet'), 'Hallo');
    assert.equal(w.t('coins', { n: 1 }), 'eine Münze');
    assert.equal(w.t('coins', { n: 3 }), '3 Münzen');
    // A message that is only attributes has no text in any language, and lacks nothing.
    assert.equal(w.t('labelled'), '');
    assert.deepEqual(w.attrNames('labelled'), ['title']);
    assert.equal(w.tAttr('labelled', 'title'), 'Ein Titel');
    assert.deepEqual(r.state.asked, ['de'], 'no English under German while nothing is missing');
  });

  test('the missing message is empty meanwhile, never its id, and English is asked for once', async () => {
    const r = reader(CATALOGS);
    const w = await german(r);
    const heard = [];
    w.listen((code) => heard.push(code));
    const before = w.generation;
    for (let i = 0; i < 3; i++) assert.equal(w.t('alone'), '');
    assert.equal(w.hasText('alone'), false);
    assert.equal(w.tAttr('greet', 'aria-label'), null);
    assert.deepEqual(r.state.asked, ['de', 'en']);
    assert.deepEqual(heard, [], 'nobody is told before English is in');

    r.state.release();
    await settle();
    assert.deepEqual(heard, ['de'], 'told once, and the language in use is still German');
    assert.ok(w.generation > before, 'the caches of texts know they are stale');
    assert.equal(w.t('alone'), 'Only English has me');
    assert.equal(w.hasText('alone'), true);
    // What German has stays German; an attribute German lacks is said in English.
    assert.equal(w.t('bye'), 'Tschüss');
    assert.equal(w.tAttr('bye', 'aria-label'), 'Say goodbye');
    assert.deepEqual(w.attrNames('bye'), ['aria-label']);
    assert.deepEqual(r.state.asked, ['de', 'en'], 'English is read once');
  });

  test('a message no catalog has is empty, never its id', async () => {
    const r = reader(CATALOGS);
    const w = await german(r);
    assert.equal(w.t('no-such-message'), '');
    r.state.release();
    await settle();
    assert.equal(w.t('no-such-message'), '');
    assert.equal(w.tAttr('no-such-message', 'title'), null);
  });

  test('English that cannot be read (offline) leaves the text empty, is not asked for again on every text, and is tried again after a change of language', async () => {
    const r = reader(CATALOGS);
    r.state.englishFails = true;
    const w = await german(r);
    const heard = [];
    w.listen((code) => heard.push(code));
    assert.equal(w.t('alone'), '');
    r.state.release();
    await settle();
    for (let i = 0; i < 5; i++) assert.equal(w.t('alone'), '');
    assert.deepEqual(r.state.asked, ['de', 'en']);
    assert.deepEqual(heard, []);
    (await w.load('de'))?.use();
    r.state.englishFails = false;
    assert.equal(w.t('alone'), '');
    r.state.release();
    await settle();
    assert.equal(w.t('alone'), 'Only English has me');
    assert.deepEqual(r.state.asked, ['de', 'en', 'de', 'en']);
  });

  test('a language we do not have, or a catalog that cannot be read, leaves the one in use', async () => {
    const w = new Words((code) => (code === 'fr' ? Promise.reject(new Error('offline')) : Promise.resolve(CATALOGS[code])));
    (await w.load('de'))?.use();
    assert.equal(await w.load('fr'), null);
    assert.equal(await w.load('xx'), null);
    assert.equal(w.current, 'de');
    assert.equal(w.t('greet'), 'Hallo');
  });

  test('nothing is read, and nothing said, before a language is put in use', async () => {
    const r = reader(CATALOGS);
    const w = new Words(r.read);
    assert.equal(w.t('greet'), '');
    assert.deepEqual(r.state.asked, [], 'the boot picks the language: no English is fetched first');
  });
});

describe('numbers in messages', () => {
  // Whole numbers are written without a number format (see i18n.js's Count): the text must be
  // Intl's own in every language, and any other number must still go through Intl.
  const VALUES = [0, 1, 2, 3, 5, 11, 21, 22, 100, 101, 1000, 12345, 1234567, Number.MAX_SAFE_INTEGER, -1, -1234, 2.5, 1234.5678, -0, 1e21];
  for (const { code } of LANGUAGES) {
    test(`${code}: every count reads as Intl writes it, and plural forms are still chosen`, async () => {
      const w = new Words(() => Promise.resolve('n = { $n }\nrank = { $rank }\nforms = { $n ->\n    [one] one\n    [few] few\n    [many] many\n   *[other] other\n}\n'));
      (await w.load(code))?.use();
      const nf = new Intl.NumberFormat(code, { useGrouping: false });
      const plural = new Intl.PluralRules(code);
      for (const v of VALUES) {
        assert.equal(w.t('n', { n: v }), nf.format(v), `${code} ${v}`);
        assert.equal(w.t('rank', { rank: v }), nf.format(v), `${code} place ${v}`);
        const form = plural.select(v);
        assert.equal(w.t('forms', { n: v }), ['one', 'few', 'many'].includes(form) ? form : 'other', `${code} form of ${v}`);
      }
    });
  }

  test('each language\'s decimal sign is the one Intl writes', () => {
    for (const { code, decimal } of LANGUAGES) {
      const sign = new Intl.NumberFormat(code).formatToParts(1.5).find((p) => p.type === 'decimal')?.value;
      assert.equal(decimal, sign, code);
    }
  });
});

describe('the letters each language needs', () => {
  /** @param {string} list "U+0100-02BA,U+0304,..." @returns {[number, number][]} */
  const ranges = (list) => list.split(',').map((r) => {
    const [a, b] = r.trim().replace(/^U\+/i, '').split('-');
    return [parseInt(a, 16), parseInt(b ?? a, 16)];
  });
  const within = (/** @type {[number, number][]} */ rs, /** @type {string} */ ch) => rs.some(([a, b]) => ch.codePointAt(0) >= a && ch.codePointAt(0) <= b);
  // The game's own faces are the Latin sets of their packages (scripts/setup.sh copies them).
  const lilitaCss = fs.readFileSync(path.join(ROOT, 'node_modules/@fontsource/lilita-one/index.css'), 'utf8');
  const own = ranges(/lilita-one-latin-400-normal\.woff2[^}]*unicode-range:\s*([^;]+);/.exec(lilitaCss)?.[1] ?? '');
  // The faces the style sheet adds for letters beyond them.
  const extra = [...fs.readFileSync(path.join(WEB, 'style.css'), 'utf8').matchAll(/unicode-range:\s*([^;]+);/g)].flatMap((m) => ranges(m[1]));

  test('the lists are read from the faces and the style sheet', () => {
    assert.ok(within(own, 'é') && !within(own, 'ą'), 'the Latin set of the game\'s faces');
    assert.ok(within(extra, 'ą') && within(extra, 'א'), 'the extra faces of the style sheet');
  });

  for (const { code, letters } of LANGUAGES) {
    test(`${code}: every letter of its catalog that an extra face draws is in its list, and nothing else`, () => {
      const text = read(code).split('\n').filter((l) => !l.startsWith('#')).join('\n');
      const needed = new Set([...text].filter((ch) => !within(own, ch) && within(extra, ch)));
      assert.deepEqual([...needed].filter((ch) => !letters.includes(ch)), [], 'letters fetched only after the catalog');
      assert.deepEqual([...letters].filter((ch) => within(own, ch) || !within(extra, ch)), [], 'letters that would fetch a face for nothing');
    });
  }
});
