// index.html announces every module its first screen needs with <link rel="modulepreload">,
// so the browser asks for all of them at once, beside the style sheet and the fonts, instead
// of finding each import only once the module importing it has arrived and been parsed. A new
// module without its line here would quietly bring the second wave back. The modules the page
// loads only later, through import(), are not announced: they would slow that first wave.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageModules } from '../fixtures/module-graph.js';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');

/** The findings a person needs to fix the page, empty when it is right. */
function problems(webRoot, later = undefined) {
  const { loaded, first, announced, announcedInHead, missingFiles } = pageModules(webRoot, later);
  const out = [];
  for (const [mod, by] of loaded) if (first.has(mod) && !announced.includes(mod)) out.push(`${mod} (imported by ${by}) is not announced`);
  for (const a of new Set(announced)) {
    if (!loaded.has(a)) out.push(`${a} is announced but the page never loads it`);
    else if (!first.has(a)) out.push(`${a} is announced but the page loads it only later, with import()`);
  }
  for (const a of announced.filter((a, i) => announced.indexOf(a) !== i)) out.push(`${a} is announced twice`);
  for (const f of missingFiles) out.push(`${f} does not exist`);
  if (!announcedInHead) out.push('an announcement comes after </head>, where it is found too late');
  return out;
}

describe('the page announces its modules', () => {
  test('every module the first screen loads, and only those, with a modulepreload in the head', () => {
    const { loaded, first, entries } = pageModules(WEB_ROOT);
    // The modules reached only through imports are the point of the announcements.
    assert.ok(first.size > entries.length, `imports found: ${[...first].join(', ')}`);
    // The screens the first one never shows come later.
    assert.ok(loaded.has('js/screens/replays.js') && !first.has('js/screens/replays.js'), `loaded first: ${[...first].join(', ')}`);
    assert.deepEqual(problems(WEB_ROOT), []);
  });

  // Small pages of their own show each way of getting it wrong.
  const page = (head, scripts) =>
    `<!doctype html><html><head>${head}</head><body>${scripts}</body></html>`;
  const A = '<script type="module" src="js/a.js"></script>';
  const files = {
    'js/a.js': "/** @typedef {import('./typeonly.js').T} T */\nimport { b } from './b.js';\nexport const a = () => import('./lazy.js');\n",
    'js/b.js': "export { c } from './sub/c.js';\n// import './commented.js';\nconst s = \"import './inastring.js'\";\nexport const b = s;\nexport const read = () => import('./reader.js');\n",
    'js/reader.js': 'export const reader = 1;\n',
    'js/sub/c.js': "import '../b.js';\nexport const c = 1;\n",
    'js/lazy.js': "import { b } from './b.js';\nimport './late.js';\nexport const lazy = b;\n",
    'js/late.js': 'export const late = 1;\n',
  };
  // a.js plays a screen: its import() loads after the first screen; b.js's
  // import() is one the first screen waits for.
  const all = ['a', 'b', 'sub/c', 'reader'].map((m) => `<link rel="modulepreload" href="js/${m}.js">`).join('');
  const cases = [
    { name: 'all announced', head: all, want: [] },
    {
      name: 'a module imported two levels down is missing',
      head: all.replace('<link rel="modulepreload" href="js/sub/c.js">', ''),
      want: ['js/sub/c.js (imported by js/b.js) is not announced'],
    },
    {
      name: 'a module the first screen reaches by import() is missing',
      head: all.replace('<link rel="modulepreload" href="js/reader.js">', ''),
      want: ['js/reader.js (imported by js/b.js) is not announced'],
    },
    {
      name: 'modules reached only through a screen\'s import() are announced',
      head: all + '<link rel="modulepreload" href="js/lazy.js"><link rel="modulepreload" href="js/late.js">',
      want: ['js/lazy.js is announced but the page loads it only later, with import()', 'js/late.js is announced but the page loads it only later, with import()'],
    },
    {
      name: 'an announcement of a file that is gone',
      head: all + '<link rel="modulepreload" href="js/old.js">',
      want: ['js/old.js is announced but the page never loads it', 'js/old.js does not exist'],
    },
    {
      name: 'an announcement twice',
      head: all + '<link rel="modulepreload" href="./js/b.js">',
      want: ['js/b.js is announced twice'],
    },
    {
      name: 'the announcements in the body',
      head: '',
      body: all,
      want: ['an announcement comes after </head>, where it is found too late'],
    },
  ];
  for (const c of cases) {
    test(c.name, (t) => {
      const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-preload-'));
      t.after(() => fs.rmSync(root, { recursive: true, force: true }));
      for (const [f, text] of Object.entries(files)) {
        fs.mkdirSync(path.dirname(path.join(root, f)), { recursive: true });
        fs.writeFileSync(path.join(root, f), text);
      }
      fs.writeFileSync(path.join(root, 'index.html'), page(c.head, (c.body ?? '') + A));
      assert.deepEqual(problems(root, (m) => m === 'js/a.js'), c.want);
    });
  }
});
