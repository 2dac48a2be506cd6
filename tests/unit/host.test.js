// The page's side of the desktop host (web/js/host.js): one wrapper per row of the host's table,
// the only module that touches the host's globals, and calls that fail one way only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { Host, inDesktopHost } from '../../web/js/host.js';

const ROOT = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const g = /** @type {any} */ (globalThis);

/** The host functions of the host's table, as {{"goSave", 1}, &HostFunctions::save} rows. */
function hostTable() {
  const source = fs.readFileSync(path.join(ROOT, 'host', 'src', 'host_functions.cpp'), 'utf8');
  return [...source.matchAll(/\{\{"(go[A-Za-z]+)", (\d+)\}, &HostFunctions::\w+\}/g)].map((m) => [m[1], Number(m[2])]);
}

/** The host function each wrapper of host.js calls, by wrapper. */
function wrappers() {
  const source = fs.readFileSync(path.join(ROOT, 'web', 'js', 'host.js'), 'utf8');
  return Object.fromEntries([...source.matchAll(/^ {2}(\w+): hostFunction\('(go\w+)'\)/gm)].map((m) => [m[1], m[2]]));
}

test('every row of the host\'s table has its wrapper on the page, and no wrapper calls a function the host lacks', () => {
  const rows = hostTable();
  assert.ok(rows.length >= 5, `rows found: ${JSON.stringify(rows)}`);
  assert.deepEqual(Object.values(wrappers()).sort(), rows.map(([name]) => name).sort());
  assert.deepEqual(Object.keys(Host).sort(), Object.keys(wrappers()).sort());
});

test('no other page module reads the host\'s functions', () => {
  const names = new Set(hostTable().map(([name]) => name));
  const found = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.js') && p !== path.join(ROOT, 'web', 'js', 'host.js')) {
        // Identifiers and strings only: a comment may name a host function.
        const scan = ts.createScanner(ts.ScriptTarget.Latest, true, ts.LanguageVariant.Standard, fs.readFileSync(p, 'utf8'));
        for (let k = scan.scan(); k !== ts.SyntaxKind.EndOfFileToken; k = scan.scan()) {
          const text = k === ts.SyntaxKind.StringLiteral ? scan.getTokenValue() : scan.getTokenText();
          if ((k === ts.SyntaxKind.Identifier || k === ts.SyntaxKind.StringLiteral) && names.has(text)) {
            found.push(`${path.relative(ROOT, p)}: ${text}`);
          }
        }
      }
    }
  };
  walk(path.join(ROOT, 'web', 'js'));
  assert.deepEqual(found, []);
});

test('a wrapper says whether the host has its function and calls it with the arguments; every failure is a rejection', async () => {
  const seen = [];
  assert.equal(Host.exportFile.here(), false);
  assert.equal(inDesktopHost(), false);
  await assert.rejects(Host.exportFile.call('a.json', '{}'), /goExport: not in this window/);
  g.goExport = (...args) => { seen.push(args); return Promise.resolve('/data/a.json'); };
  g.goSave = () => { throw new Error('no disk'); };
  g.goQuit = () => undefined;
  try {
    assert.equal(Host.exportFile.here(), true);
    assert.equal(inDesktopHost(), true);
    assert.equal(await Host.exportFile.call('a.json', '{"coins":1}'), '/data/a.json');
    assert.deepEqual(seen, [['a.json', '{"coins":1}']]);
    // Thrown at once by the host's function, it still reaches the caller as a rejection.
    await assert.rejects(Host.save.call('{}'), /no disk/);
    assert.equal(await Host.quit.call(), undefined);
  } finally {
    delete g.goExport;
    delete g.goSave;
    delete g.goQuit;
  }
  assert.equal(Host.quit.here(), false);
});
