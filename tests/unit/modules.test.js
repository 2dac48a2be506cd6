// The shape of the game's modules, read from the files: no module imports another that
// (through others) imports it back; nothing imports the shell (ui.js), which only starts the
// game; and the core modules (the simulation, the track builder, the painters, the save record,
// the ghost and the codes), with everything they import, never touch the document, so Node,
// workers and other engines run them as they are. The checks are shown to catch each fault on
// a small tree of modules first.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import ts from 'typescript';

const WEB_JS = path.resolve(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), '../../web/js');

/** Every .js file below root, as paths relative to it ("screens/menu.js"). @param {string} root */
function modulesIn(root) {
  /** @type {string[]} */
  const out = [];
  const walk = (/** @type {string} */ dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.js')) out.push(path.relative(root, p).split(path.sep).join('/'));
    }
  };
  walk(root);
  return out.sort();
}

/**
 * The modules each module imports (statically, re-exports included, or by a literal import()),
 * found by TypeScript's own scanner, which skips comments, strings and JSDoc type imports.
 * @param {string} root
 * @returns {Map<string, string[]>}
 */
function importGraph(root) {
  /** @type {Map<string, string[]>} */
  const graph = new Map();
  for (const mod of modulesIn(root)) {
    const { importedFiles } = ts.preProcessFile(fs.readFileSync(path.join(root, mod), 'utf8'), true, true);
    const deps = importedFiles
      .map((f) => f.fileName)
      .filter((f) => f.startsWith('./') || f.startsWith('../'))
      .map((f) => path.posix.normalize(path.posix.join(path.posix.dirname(mod), f)));
    graph.set(mod, [...new Set(deps)]);
  }
  return graph;
}

/** Every import cycle, each as the modules around it. @param {Map<string, string[]>} graph */
function cycles(graph) {
  /** @type {string[][]} */
  const found = [];
  /** @type {Map<string, 'open' | 'done'>} */
  const state = new Map();
  /** @type {string[]} */
  const stack = [];
  const visit = (/** @type {string} */ m) => {
    state.set(m, 'open');
    stack.push(m);
    for (const d of graph.get(m) ?? []) {
      if (state.get(d) === 'open') found.push([...stack.slice(stack.indexOf(d)), d]);
      else if (!state.has(d)) visit(d);
    }
    stack.pop();
    state.set(m, 'done');
  };
  for (const m of graph.keys()) if (!state.has(m)) visit(m);
  return found;
}

/** Whether a module's code (not its comments or strings) names `document`. @param {string} file */
function touchesDocument(file) {
  const src = ts.createSourceFile(file, fs.readFileSync(file, 'utf8'), ts.ScriptTarget.ES2022, true);
  let hit = false;
  const walk = (/** @type {ts.Node} */ n) => {
    if (hit) return;
    if (ts.isIdentifier(n) && n.text === 'document') hit = true;
    else ts.forEachChild(n, walk);
  };
  walk(src);
  return hit;
}

/** A module and every module it imports, directly or not. @param {Map<string, string[]>} graph @param {string} m */
function reach(graph, m) {
  const seen = new Set([m]);
  const queue = [m];
  while (queue.length) for (const d of graph.get(/** @type {string} */ (queue.shift())) ?? []) if (!seen.has(d)) seen.add(d), queue.push(d);
  return [...seen];
}

/**
 * Everything wrong with a tree of modules: cycles, importers of the shell, and core modules
 * that touch the document themselves or through what they import.
 * @param {string} root @param {string[]} core
 */
function faults(root, core) {
  const graph = importGraph(root);
  const out = [];
  for (const c of cycles(graph)) out.push('cycle: ' + c.join(' -> '));
  for (const [m, deps] of graph) if (deps.includes('ui.js')) out.push(`${m} imports the shell`);
  for (const c of core) {
    for (const m of reach(graph, c)) {
      if (fs.existsSync(path.join(root, m)) && touchesDocument(path.join(root, m))) {
        out.push(m === c ? `${c} touches the document` : `${c} touches the document through ${m}`);
      }
    }
  }
  return out;
}

/** A throwaway tree of modules. @param {Record<string, string>} files */
function tree(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kd-modules-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

describe('the module checks catch each fault', () => {
  const sound = {
    'ui.js': "import { a } from './core.js';\nimport { s } from './screens/menu.js';\ndocument.title = a + s;",
    'core.js': "// the document is never touched here\nexport const a = 'document';",
    'screens/menu.js': "import { a } from '../core.js';\nexport const s = a;\n/** @type {import('../ui.js').X} */\nlet x;",
  };
  const cases = [
    ['a sound tree', {}, []],
    ['a cycle through a re-export', { 'core.js': "export * from './more.js';\nexport const a = 1;", 'more.js': "import { a } from './core.js';\nexport const b = a;" },
      ['cycle: core.js -> more.js -> core.js']],
    ['a screen importing the shell', { 'screens/menu.js': "import { W } from '../ui.js';\nexport const s = W;" },
      ['cycle: screens/menu.js -> ui.js -> screens/menu.js', 'screens/menu.js imports the shell']],
    ['a core module touching the document', { 'core.js': "export const a = document.title;" }, ['core.js touches the document']],
    ['a core module touching it through an import', { 'core.js': "import { b } from './page.js';\nexport const a = b;", 'page.js': 'export const b = () => document.body;' },
      ['core.js touches the document through page.js']],
  ];
  for (const [name, change, want] of /** @type {[string, Record<string, string>, string[]][]} */ (cases)) {
    test(name, () => {
      const dir = tree({ ...sound, ...change });
      try {
        assert.deepEqual(faults(dir, ['core.js']), want);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

describe("the game's modules", () => {
  // The simulation and its road, the track builder, the painters, the save record and its
  // parts, the ghost, the codes, and the modes' rules.
  const CORE = [
    'levels.js', 'engine.js', 'road.js', 'render.js', 'art.js', 'save.js', 'settings.js', 'util.js', 'ghost.js',
    'codes.js', 'championship.js', 'generate.js', 'made.js',
  ].filter((m) => fs.existsSync(path.join(WEB_JS, m)));

  test('no cycle, nothing imports the shell, and the core never touches the document', () => {
    assert.ok(CORE.length >= 8, 'the core modules are where this test looks for them');
    assert.deepEqual(faults(WEB_JS, CORE), []);
  });

  test('every screen is registered in the one table', () => {
    const table = fs.readFileSync(path.join(WEB_JS, 'screens/index.js'), 'utf8');
    // A screen module declares its screen with the router's type; the others are their helpers.
    const screens = modulesIn(path.join(WEB_JS, 'screens'))
      .filter((m) => fs.readFileSync(path.join(WEB_JS, 'screens', m), 'utf8').includes("@type {import('../router.js').Screen}"));
    assert.ok(screens.length >= 12, screens.join(' '));
    for (const m of screens) assert.match(table, new RegExp(`from './${m.replace('.', '\\.')}'`), m);
  });
});
