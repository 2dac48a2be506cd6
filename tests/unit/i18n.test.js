// The message catalogs: every language's parses without an error and has every English
// message, with the same attributes and the same variables (a translation that drops $track
// or adds $name would show a blank or break). The English catalog is the page's own text.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FluentResource } from '../../web/lib/fluent/index.js';
import { LANGUAGES, catalogPath, makeBundle, pickLanguage, t, setLanguage } from '../../web/js/i18n.js';
import { BOARD_MESSAGES } from '../../web/js/board.js';
import { CLIENT_MESSAGES, boardClient } from '../../web/js/board-client.js';
import { REPLAY_MESSAGES, kindName } from '../../web/js/replays.js';

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');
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
      if (msg !== id) assert.equal(msg.replace(/<b class="[^"]*">/g, '<b>'), inner.replace(/<b class="[^"]*">/g, '<b>'), id);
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
