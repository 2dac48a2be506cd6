// The message catalogs: every language's parses without an error and has every English
// message, with the same attributes and the same variables (a translation that drops $track
// or adds $name would show a blank or break). The English catalog is the page's own text.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FluentResource } from '../../web/lib/fluent/index.js';
import { LANGUAGES, catalogPath, makeBundle, pickLanguage, t } from '../../web/js/i18n.js';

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
