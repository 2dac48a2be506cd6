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

/** The modules the game's description names: the only ones that may pass on another's names. */
const NAMED = ['levels.js', 'engine.js', 'art.js', 'audio.js', 'ui.js'];
/** Modules under play/ that are not a kind of race: the session, and what every mode shares. */
const NOT_MODES = ['play/session.js', 'play/common.js', 'play/recorder.js'];
/** What the save's graph must never reach: the sound and the drawing. */
const SOUND_AND_DRAWING = ['audio.js', 'art.js', 'render.js', 'hud.js', 'split.js'];

/** @param {string} file */
const parse = (file) => ts.createSourceFile(file, fs.readFileSync(file, 'utf8'), ts.ScriptTarget.ES2022, true);

/** Whether a module passes on names from another (`export ... from`). @param {string} file */
function reExports(file) {
  return parse(file).statements.some((s) => ts.isExportDeclaration(s) && s.moduleSpecifier !== undefined);
}

/**
 * Whether a module's code reaches into the page: names the document or an element type, or
 * clicks, focuses or blurs something.
 * @param {string} file
 */
function touchesPage(file) {
  let hit = false;
  const walk = (/** @type {ts.Node} */ n) => {
    if (hit) return;
    if (ts.isIdentifier(n) && ['document', 'HTMLElement', 'Element', 'HTMLInputElement'].includes(n.text)) hit = true;
    else if (ts.isPropertyAccessExpression(n) && ['click', 'focus', 'blur'].includes(n.name.text) && ts.isCallExpression(n.parent)) hit = true;
    else ts.forEachChild(n, walk);
  };
  walk(parse(file));
  return hit;
}

/**
 * Everything wrong with a tree of modules: cycles, importers of the shell, core modules that
 * touch the document themselves or through what they import, names passed on outside the
 * named modules, a mode importing another mode, an input module reaching into the page, and
 * the save's graph holding the sound or the drawing.
 * @param {string} root @param {string[]} core
 */
function faults(root, core) {
  const graph = importGraph(root);
  const out = [];
  const has = (/** @type {string} */ m) => fs.existsSync(path.join(root, m));
  for (const c of cycles(graph)) out.push('cycle: ' + c.join(' -> '));
  for (const [m, deps] of graph) if (deps.includes('ui.js')) out.push(`${m} imports the shell`);
  for (const c of core) {
    for (const m of reach(graph, c)) {
      if (has(m) && touchesDocument(path.join(root, m))) {
        out.push(m === c ? `${c} touches the document` : `${c} touches the document through ${m}`);
      }
    }
  }
  for (const m of graph.keys()) {
    if (!NAMED.includes(m) && reExports(path.join(root, m))) out.push(`${m} re-exports`);
  }
  const isMode = (/** @type {string} */ m) => m.startsWith('play/') && !NOT_MODES.includes(m);
  for (const [m, deps] of graph) {
    if (!m.startsWith('play/')) continue;
    for (const d of deps) if (isMode(d)) out.push(`${m} imports the mode ${d}`);
  }
  for (const m of graph.keys()) {
    if (m.startsWith('input/') && touchesPage(path.join(root, m))) out.push(`${m} touches the page`);
  }
  if (graph.has('save.js')) {
    for (const m of reach(graph, 'save.js')) if (SOUND_AND_DRAWING.includes(m)) out.push(`save.js reaches ${m}`);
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
      ['cycle: core.js -> more.js -> core.js', 'core.js re-exports']],
    ['a screen importing the shell', { 'screens/menu.js': "import { W } from '../ui.js';\nexport const s = W;" },
      ['cycle: screens/menu.js -> ui.js -> screens/menu.js', 'screens/menu.js imports the shell']],
    ['a core module touching the document', { 'core.js': "export const a = document.title;" }, ['core.js touches the document']],
    ['a core module touching it through an import', { 'core.js': "import { b } from './page.js';\nexport const a = b;", 'page.js': 'export const b = () => document.body;' },
      ['core.js touches the document through page.js']],
    ['a re-export outside the named modules', { 'screens/menu.js': "export { a } from '../core.js';", 'engine.js': "export { a } from './core.js';" },
      ['screens/menu.js re-exports']],
    ['a star re-export outside them', { 'more.js': "export * from './core.js';" }, ['more.js re-exports']],
    ['a mode importing another mode', {
      'play/session.js': 'export const W = 1280;',
      'play/common.js': "import { W } from './session.js';\nexport const w = W;",
      'play/race.js': "import { w } from './common.js';\nexport const r = w;",
      'play/champ.js': "import { r } from './race.js';\nexport const c = r;",
    }, ['play/champ.js imports the mode play/race.js']],
    ['an input module clicking a page element', {
      'input/keys.js': 'export const keys = {};',
      'input/pads.js': "export function press(el) { el.click(); }",
    }, ['input/pads.js touches the page']],
    ['an input module looking up an element', { 'input/touch.js': "export const b = () => document.getElementById('b-pause');" },
      ['input/touch.js touches the page']],
    ['the save reaching the sound through the race', {
      'save.js': "import { MAX } from './engine.js';\nexport const s = MAX;",
      'engine.js': "import { Sound } from './audio.js';\nexport const MAX = Sound;",
      'audio.js': 'export const Sound = {};',
    }, ['save.js reaches audio.js']],
    ['the save reaching the drawing', {
      'save.js': "import { CARS } from './levels.js';\nexport const s = CARS;",
      'levels.js': "import { Art } from './art.js';\nexport const CARS = [Art];",
      'art.js': 'export const Art = {};',
    }, ['save.js reaches art.js']],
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

  test('the named modules still pass on the names that moved out of them, the same objects', async () => {
    const load = (/** @type {string} */ m) => import(path.join(WEB_JS, m));
    await import('../fixtures/fake-canvas.js');
    const [levels, catalog, engine, road, render, ui, save, store, hud, seats, router] = await Promise.all(
      ['levels.js', 'catalog.js', 'engine.js', 'road.js', 'render.js', 'ui.js', 'save.js', 'store.js', 'hud.js',
        'input/seats.js', 'router.js'].map(load));
    const same = (/** @type {any} */ named, /** @type {any} */ home, /** @type {string[]} */ names) => {
      for (const n of names) assert.ok(n in named && named[n] === home[n], n);
    };
    same(levels, catalog, ['CARS', 'DIFFS', 'RIVAL_COLORS', 'RIVAL_NAMES', 'LEVELS']);
    same(engine, road, ['SEG_LEN', 'ROAD_W', 'STEP', 'MAX_SPEED', 'PLAYER_Z', 'GATE_Z', 'U']);
    same(engine, render, ['RaceView', 'viewOf', 'motion']);
    same(ui, save, ['freshSave', 'parseSave', 'saveText', 'applyRace', 'starTotal']);
    same(ui, store, ['loadSave', 'writeSave']);
    same(ui, hud, ['fmtTime']);
    same(ui, seats, ['input']);
    same(ui, router, ['show']);
  });

  test('the kinds of race and the input devices are where the checks look for them', () => {
    const modes = modulesIn(path.join(WEB_JS, 'play')).filter((m) => !NOT_MODES.includes('play/' + m));
    assert.deepEqual(modes, ['attract.js', 'champ.js', 'race.js', 'replay.js', 'shared.js', 'trial.js']);
    assert.deepEqual(modulesIn(path.join(WEB_JS, 'input')), ['keyboard.js', 'pads.js', 'seats.js', 'touch.js']);
  });

  test('every screen is registered in the one table', () => {
    const table = fs.readFileSync(path.join(WEB_JS, 'screens/index.js'), 'utf8');
    // A screen module declares its screen with the router's type; the others are their helpers.
    const screens = modulesIn(path.join(WEB_JS, 'screens'))
      .filter((m) => fs.readFileSync(path.join(WEB_JS, 'screens', m), 'utf8').includes("@type {import('../router.js').Screen}"));
    assert.ok(screens.length >= 12, screens.join(' '));
    // Loaded with the page (an import) or after the first screen (a loader's import()).
    for (const m of screens) assert.match(table, new RegExp(`(from |import\\()'./${m.replace('.', '\\.')}'`), m);
  });
});
