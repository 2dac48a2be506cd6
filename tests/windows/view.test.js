// The real KelvoDashmere.exe, game embedded, under Wine against the stand-in WebView2 runtime
// (tests/windows/standin): how it sets the view up, answers the page's host calls, follows the
// window, fails, closes and lets go of every object. The stand-in logs every call; the test
// plays the page and the runtime through its commands.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startDisplay, sleep, waitFor } from '../desktop/x11.js';
import { launchBrowser } from '../fixtures/browser.js';
import { RESULTS, RUNTIME_MISSING, answerMessageBox } from './wine.js';
import { HR, KIND, hex, startGame, callText, answers, unloadReport } from './standin.js';

const WM_ACTIVATE = 0x0006;
const WM_CLOSE = 0x0010;
const WM_SYSKEYDOWN = 0x0104;
const WM_SYSCOMMAND = 0x0112;
const SC_CLOSE = 0xf060;
const VK_F4 = 0x73;
const ALT_DOWN = 0x20000000; // lParam's context bit: Alt held
const SW_MINIMIZE = 6;
const SW_RESTORE = 9;
const WS_CAPTION = 0x00c00000;

/** Calls logged after entry `from` (an index into the log). */
const callsAfter = (game, from, m) => game.log().slice(from + 1).filter((e) => e.ev === 'call' && e.m === m);

/** The last value the program gave each setting. */
function settingsOf(game) {
  const out = {};
  for (const c of game.calls()) if (c.obj === 'settings') out[c.m.replace(/^put_/, '')] = c.value;
  return out;
}

/** Answers to calls with these ids, once they have all come. */
async function answersFor(game, ids) {
  return waitFor(`answers to ${ids}`, () => {
    const got = answers(game).filter((a) => ids.includes(a.id));
    return got.length >= ids.length ? got : null;
  }, 20000, 50);
}

/** The window as the stand-in sees it now. */
async function windowState(game) {
  await game.command('window');
  return game.log().filter((e) => e.ev === 'window').pop();
}

/** @param {{left: number, top: number, right: number, bottom: number}} w @param {number[]} frame */
const sameFrame = (w, frame) => JSON.stringify([w.left, w.top, w.right, w.bottom]) === JSON.stringify(frame);

/** What a clean end must leave: every object and handler let go, the view closed in time. */
/**
 * The game with the stand-in on a screen of its own, both ended after the test t.
 * @param {any} t @param {{tag: string, fail?: string[]}} opts
 */
async function ownScreenGame(t, opts) {
  const screen = await startDisplay(1280, 720);
  t.after(() => screen.close());
  const game = startGame(screen, opts);
  t.after(() => { game.kill(); game.remove(); });
  return { screen, game };
}

function assertCleanEnd(game, end) {
  // Every fault at once, so one run shows all that is wrong.
  const problems = [];
  if (end.code !== 0) problems.push(`exit status ${end.code}; stderr: ${end.stderr}`);
  const closes = game.calls('Close');
  if (closes.length !== 1) problems.push(`the view was closed ${closes.length} times`);
  if (closes.some((c) => c.parentIsWindow !== 1)) problems.push('the view was closed after its window was gone');
  const report = unloadReport(game);
  if (!report) problems.push('no unload report');
  else {
    if (report.atExit !== 1) problems.push('the loader was unloaded before the process ended');
    for (const o of report.objects.filter((x) => x.refs !== 0)) problems.push(`${o.kind} still has ${o.refs} references`);
    for (const h of report.handlers.filter((x) => x.held)) problems.push(`handler ${h.name} never let go by the runtime`);
    for (const h of report.handlers.filter((x) => !x.held && x.left !== 0)) problems.push(`handler ${h.name} kept alive with ${h.left} references`);
  }
  for (const e of game.log().filter((x) => x.ev === 'not-implemented' || x.ev === 'over-release')) problems.push(JSON.stringify(e));
  assert.deepEqual(problems, []);
}

describe('a running game against the stand-in runtime', () => {
  let screen;
  let game;
  let origin;
  before(async () => {
    screen = await startDisplay(1600, 900);
    game = startGame(screen, { tag: 'run' });
    origin = await game.origin();
  });
  after(async () => {
    game.kill();
    await screen.close();
    game.remove();
  });

  test('start-up: apartment, window thread, view data folder, settings, script before navigation, address', async () => {
    const log = game.log();
    const create = log.find((e) => e.m === 'CreateCoreWebView2EnvironmentWithOptions');
    assert.equal(create.apartment, 'sta');
    assert.match(create.userDataFolder, /\\AppData\\Roaming\\KelvoDashmere\\WebView2$/);
    assert.deepEqual(log.filter((e) => e.ev === 'call' && e.thread !== 'window'), [], 'calls off the window thread');
    assert.equal(log.find((e) => e.m === 'CreateCoreWebView2Controller').parentIsWindow, 1);

    // Nothing of the browser around the game: no menus, tools, zoom, status bar or browser keys
    // (F5 would reload the page mid-race).
    assert.deepEqual(settingsOf(game), {
      AreDefaultContextMenusEnabled: 0,
      AreDevToolsEnabled: 0,
      IsZoomControlEnabled: 0,
      IsStatusBarEnabled: 0,
      AreBrowserAcceleratorKeysEnabled: 0,
    });

    // Until the page paints, the view shows the page's dark edge, set before it navigates.
    const tinted = log.findIndex((e) => e.m === 'put_DefaultBackgroundColor');
    assert.equal(log[tinted]?.value, '#ff0b1430');

    const navigations = game.calls('Navigate');
    assert.deepEqual(navigations.map((n) => n.uri), [`${origin}/`]);
    assert.ok(tinted < log.findIndex((e) => e.m === 'Navigate'), 'the colour is set before the page loads');
    const added = log.findIndex((e) => e.ev === 'complete' && e.handler === 'ScriptAdded');
    const navigated = log.findIndex((e) => e.m === 'Navigate');
    assert.ok(added >= 0 && added < navigated, 'the script is in place before the page loads');
    const script = game.calls('AddScriptToExecuteOnDocumentCreated')[0].script;
    assert.ok(script.includes(JSON.stringify(origin)), 'the script is for the game\'s own origin only');
    assert.deepEqual(log.filter((e) => e.ev === 'not-implemented'), []);
  });

  test('the injected script runs in a browser without String.prototype.isWellFormed', async (t) => {
    const script = game.calls('AddScriptToExecuteOnDocumentCreated')[0].script;
    const browser = await launchBrowser();
    t.after(() => browser.close());
    const page = await browser.newPage();
    // The game's own origin, answered here without the program: a blank page.
    await page.route(`${origin}/**`, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>t</title>' }));
    await page.addInitScript(() => {
      delete String.prototype.isWellFormed;
      const posted = [];
      Object.defineProperty(window, '__posted', { value: posted });
      window.chrome = { webview: { postMessage: (m) => posted.push(m) } };
    });
    await page.addInitScript(script);
    await page.goto(`${origin}/index.html`);
    const result = await page.evaluate(async () => {
      const w = /** @type {any} */ (window);
      const functions = ['goSave', 'goLoad', 'goFullscreen', 'goQuit'].map((n) => typeof w[n]);
      w.goSave('{"coins":3,"name":"Zo\u00eb \ud83d\ude97"}');
      let broken = '';
      await w.goSave('half \ud83d').catch((/** @type {string} */ e) => { broken = e; });
      return { functions, posted: w.__posted, broken, hasWellFormed: 'isWellFormed' in String.prototype };
    });
    assert.equal(result.hasWellFormed, false);
    assert.deepEqual(result.functions, ['function', 'function', 'function', 'function']);
    assert.deepEqual(result.posted.map((m) => JSON.parse(m)), [{ id: 1, name: 'goSave', args: ['{"coins":3,"name":"Zoë 🚗"}'] }]);
    assert.equal(result.broken, 'goSave: arguments cannot be sent: a string argument is not well-formed Unicode');
  });

  test('goSave and goLoad through the bridge into save.json; wrong arguments rejected; answers in call order', async () => {
    const record = JSON.stringify({ coins: 12, name: 'Zoë 🚗', tracks: [1, 2] });
    const cases = [
      { id: 101, name: 'goSave', args: [record], ok: true, value: null },
      { id: 102, name: 'goLoad', args: [], ok: true, value: record },
      { id: 103, name: 'goSave', args: [], ok: false },
      { id: 104, name: 'goSave', args: [5], ok: false },
      { id: 105, name: 'goLoad', args: ['x'], ok: false },
      { id: 106, name: 'goSave', args: ['a', 'b'], ok: false },
      { id: 107, name: 'goNowhere', args: [], ok: false },
      { id: 108, name: 'goLoad', args: [], ok: true, value: record },
      // Saves the program could not read back at the next start: refused, the record kept.
      // 2.16 MB of UTF-8 that is 720,000 UTF-16 characters, and JSON naming half a pair.
      { id: 109, name: 'goSave', args: [JSON.stringify({ pad: '\u6f22'.repeat(720000) })], ok: false, value: 'not saved: the record is larger than 1 MiB' },
      { id: 110, name: 'goSave', args: [JSON.stringify({ word: '\ud800' })], ok: false, value: 'not saved: the record is not JSON the game can read back' },
      { id: 111, name: 'goLoad', args: [], ok: true, value: record },
    ];
    for (const c of cases) await game.command('message', `${origin}/`, callText(c.id, c.name, c.args));
    const got = await answersFor(game, cases.map((c) => c.id));
    assert.deepEqual(got.map((a) => a.id), cases.map((c) => c.id), 'answers in call order');
    for (const [i, c] of cases.entries()) {
      assert.equal(got[i].ok, c.ok, `${c.name}(${JSON.stringify(c.args)})`);
      if (c.ok || c.value) assert.deepEqual(got[i].value, c.value, c.name);
      else assert.equal(typeof got[i].value, 'string', 'a rejection carries the error text');
    }
    assert.equal(fs.readFileSync(path.join(game.dataDir, 'save.json'), 'utf8'), record);
    const log = fs.readFileSync(path.join(game.dataDir, 'host.log'), 'utf8');
    assert.match(log, /the save could not be written: not saved: the record is larger than 1 MiB\r?\n/);
  });

  test('calls from another origin or port are neither run nor answered', async () => {
    const before = fs.readFileSync(path.join(game.dataDir, 'save.json'), 'utf8');
    const port = Number(new URL(origin).port);
    const foreign = [
      `http://127.0.0.1:${port + 1}/`,
      `http://localhost:${port}/`,
      `https://127.0.0.1:${port}/`,
      `http://127.0.0.1:${port}@evil.example/`,
      `http://127.0.0.1:${port}0/`,
      'https://evil.example/',
    ];
    for (const [i, source] of foreign.entries()) {
      await game.command('message', source, callText(200 + i, 'goSave', ['"overwritten"']));
    }
    // A call of the page itself after them: once it is answered, the others had their turn.
    await game.command('message', `${origin}/index.html`, callText(299, 'goLoad', []));
    const [last] = await answersFor(game, [299]);
    assert.equal(last.value, before);
    assert.deepEqual(answers(game).filter((a) => a.id >= 200 && a.id < 299), []);
    assert.equal(fs.readFileSync(path.join(game.dataDir, 'save.json'), 'utf8'), before);
  });

  test('the view shows the game only: other addresses are cancelled and new windows refused', async () => {
    const cases = [
      [`${origin}/index.html`, 0],
      [`${origin}/?x=1#top`, 0],
      [`http://127.0.0.1:${Number(new URL(origin).port) + 1}/`, 1],
      ['https://example.com/', 1],
      ['file:///C:/windows/win.ini', 1],
    ];
    for (const [uri, cancelled] of cases) {
      await game.command('navigate', uri);
      const result = game.log().filter((e) => e.ev === 'navigation-result').pop();
      assert.deepEqual([result.uri, result.cancelled], [uri, cancelled]);
    }
    await game.command('new-window', 'https://example.com/');
    assert.equal(game.log().filter((e) => e.ev === 'new-window-result').pop().handled, 1);
  });

  test('the view follows resizing, moving, minimising, restoring, focus, activation, DPI changes and full screen', async () => {
    const fullscreen = (id) => async () => {
      await game.command('message', `${origin}/`, callText(id, 'goFullscreen', []));
      await answersFor(game, [id]);
    };
    // Each step, then what must follow it: the view's calls made during the step, the window's
    // frame afterwards, and whether the view's bounds then cover the client area.
    const steps = [
      { what: 'resizing', run: () => game.command('move', 100, 60, 1000, 640), size: [1000, 640], bounds: true },
      { what: 'moving', run: () => game.command('move', 160, 90, 1000, 640), calls: { NotifyParentWindowPositionChanged: true } },
      { what: 'minimising', run: () => game.command('show', SW_MINIMIZE), visible: [0] },
      { what: 'restoring', run: () => game.command('show', SW_RESTORE), visible: [1], calls: { MoveFocus: true }, bounds: true },
      {
        what: 'the window getting the keyboard',
        run: async () => { await game.command('unfocus'); await game.command('focus'); },
        calls: { MoveFocus: true },
      },
      { what: 'activation', run: () => game.command('send', WM_ACTIVATE, 1, 0), calls: { MoveFocus: true } },
      // A monitor of another scale: the window takes the rectangle the system suggests.
      { what: 'a DPI change', run: () => game.command('dpi', 144, 200, 100, 1400, 880), frame: [200, 100, 1400, 880], bounds: true },
      { what: 'entering full screen', run: fullscreen(301), frame: [0, 0, 1600, 900], caption: false, bounds: true },
      { what: 'leaving full screen', run: fullscreen(302), frame: [200, 100, 1400, 880], caption: true, bounds: true },
    ];
    // Every step is checked, so one run shows each fault.
    const problems = [];
    for (const step of steps) {
      const from = game.log().length - 1;
      await step.run();
      // The frame is the X server's to settle: a size the window manager applies a moment
      // after the call is still the size the player sees, so wait a little for it.
      let w = await windowState(game);
      for (let i = 0; i < 20 && step.frame && !sameFrame(w, step.frame); i++) {
        await sleep(100);
        w = await windowState(game);
      }
      const fail = (text) => problems.push(`${step.what}: ${text}`);
      for (const [m, wanted] of Object.entries(step.calls || {})) {
        if ((callsAfter(game, from, m).length > 0) !== wanted) fail(`${m} ${wanted ? 'not called' : 'called'}`);
      }
      if (step.visible) {
        const got = callsAfter(game, from, 'put_IsVisible').map((c) => c.value);
        if (JSON.stringify(got) !== JSON.stringify(step.visible)) fail(`put_IsVisible ${JSON.stringify(got)}`);
      }
      if (step.size && (w.right - w.left !== step.size[0] || w.bottom - w.top !== step.size[1])) fail(`size ${w.right - w.left} x ${w.bottom - w.top}`);
      if (step.frame && !sameFrame(w, step.frame)) fail(`frame ${[w.left, w.top, w.right, w.bottom]}`);
      if (step.caption !== undefined && ((w.style & WS_CAPTION) === WS_CAPTION) !== step.caption) fail(`style ${w.style.toString(16)}`);
      if (step.bounds) {
        const b = game.calls('put_Bounds').pop();
        if (JSON.stringify([b.left, b.top, b.right, b.bottom]) !== JSON.stringify([0, 0, w.clientWidth, w.clientHeight])) {
          fail(`view bounds ${[b.left, b.top, b.right, b.bottom]} for a client area of ${w.clientWidth} x ${w.clientHeight}`);
        }
      }
    }
    assert.deepEqual(problems, []);
  });

  test('processes that recover by themselves leave the game running; a renderer lost after loading reloads', async () => {
    await game.command('loaded', 1);
    const m = game.log().length - 1;
    for (const kind of [KIND.RENDER_UNRESPONSIVE, KIND.FRAME_RENDER_EXITED, KIND.GPU_EXITED]) {
      await game.command('process-failed', kind);
    }
    assert.deepEqual([...callsAfter(game, m, 'Reload'), ...callsAfter(game, m, 'Navigate')], []);
    await game.command('process-failed', KIND.RENDER_EXITED);
    assert.equal(callsAfter(game, m, 'Reload').length + callsAfter(game, m, 'Navigate').length, 1, 'the page loads again, once');
    assert.equal(game.proc.proc.exitCode, null, 'still running');
  });

  test('goQuit: the view is closed while its window exists, status 0, every reference let go', async () => {
    await game.command('loaded', 1);
    await game.command('message', `${origin}/`, callText(401, 'goQuit', []));
    assertCleanEnd(game, await game.wait(30000));
    fs.mkdirSync(RESULTS, { recursive: true });
    fs.copyFileSync(path.join(game.dir, 'standin.jsonl'), path.join(RESULTS, 'standin-run.jsonl'));
  });
});

describe('closing the window', () => {
  const cases = [
    ['the close box', ['post', WM_SYSCOMMAND, SC_CLOSE, 0]],
    ['Alt+F4', ['post', WM_SYSKEYDOWN, VK_F4, ALT_DOWN]],
    ['WM_CLOSE', ['post', WM_CLOSE, 0, 0]],
  ];
  for (const [what, command] of cases) {
    test(`${what}: the view is closed while its window exists, status 0, every reference let go`, async (t) => {
      const { game } = await ownScreenGame(t, { tag: 'close' });
      await game.origin();
      await game.command(...command);
      assertCleanEnd(game, await game.wait(30000));
    });
  }
});

describe('failures while the view is set up end the program with status 1 and no box', () => {
  const cases = [
    'CreateCoreWebView2Controller=' + hex(HR.FAIL),
    'CreateCoreWebView2Controller@later=' + hex(HR.FAIL),
    'get_CoreWebView2=' + hex(HR.FAIL),
    'get_Settings=' + hex(HR.FAIL),
    'put_AreDevToolsEnabled=' + hex(HR.FAIL),
    'put_IsZoomControlEnabled=' + hex(HR.FAIL),
    'put_AreBrowserAcceleratorKeysEnabled=' + hex(HR.FAIL),
    'add_WebMessageReceived=' + hex(HR.FAIL),
    'add_NavigationStarting=' + hex(HR.FAIL),
    'add_NewWindowRequested=' + hex(HR.FAIL),
    'add_ProcessFailed=' + hex(HR.FAIL),
    'AddScriptToExecuteOnDocumentCreated=' + hex(HR.FAIL),
    'AddScriptToExecuteOnDocumentCreated@later=' + hex(HR.FAIL),
  ];
  for (const fail of cases) {
    test(fail, async (t) => {
      const { game } = await ownScreenGame(t, { tag: 'setup', fail: [fail] });
      const end = await game.wait(30000);
      assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
      assert.deepEqual(game.calls('Navigate'), [], 'the page is never loaded');
      // Nothing was shown to the player, so the reason must be on record in the data folder.
      const lines = end.stderr.split(/\r?\n/).filter((l) => l.startsWith('kelvo-dashmere:'));
      assert.ok(lines.length > 0, 'stderr says why');
      const logged = fs.readFileSync(path.join(game.dataDir, 'host.log'), 'utf8');
      for (const l of lines) assert.ok(logged.includes(l), `host.log has "${l}"`);
    });
  }
});

describe('a runtime that is missing or refuses to start shows the runtime-missing box', () => {
  const cases = [
    'CreateCoreWebView2EnvironmentWithOptions=' + hex(HR.FILE_NOT_FOUND),
    'CreateCoreWebView2EnvironmentWithOptions=' + hex(HR.FAIL),
    'CreateCoreWebView2EnvironmentWithOptions@later=' + hex(HR.FILE_NOT_FOUND),
    'CreateCoreWebView2EnvironmentWithOptions@later=' + hex(HR.PRODUCT_UNINSTALLED),
    'CreateCoreWebView2EnvironmentWithOptions@later=' + hex(HR.ACCESS_DENIED),
    'CreateCoreWebView2EnvironmentWithOptions@later=' + hex(HR.FAIL),
  ];
  for (const fail of cases) {
    test(fail, async (t) => {
      const { screen, game } = await ownScreenGame(t, { tag: 'env', fail: [fail] });
      const box = await answerMessageBox(screen, game.env);
      assert.ok(box.includes(`\nStatic: ${RUNTIME_MISSING}\n`), box);
      const end = await game.wait(20000);
      assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
      // The loader stays loaded while the box runs its own message loop.
      assert.equal(unloadReport(game)?.atExit, 1, 'unloaded only at exit');
    });
  }
});

describe('a browser that dies ends the program with status 1', () => {
  const cases = [
    ['the browser process, after the page loaded', true, KIND.BROWSER_EXITED],
    ['the browser process, while the page loads', false, KIND.BROWSER_EXITED],
    ['the renderer, while the page loads', false, KIND.RENDER_EXITED],
  ];
  for (const [what, loaded, kind] of cases) {
    test(what, async (t) => {
      const { game } = await ownScreenGame(t, { tag: 'dies' });
      await game.origin();
      if (loaded) await game.command('loaded', 1);
      await game.command('process-failed', kind);
      const end = await game.wait(20000);
      assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
    });
  }

  test('the renderer, lost again before the reloaded page has loaded', async (t) => {
    const { game } = await ownScreenGame(t, { tag: 'dies' });
    await game.origin();
    await game.command('loaded', 1);
    await game.command('process-failed', KIND.RENDER_EXITED);
    await game.command('process-failed', KIND.RENDER_EXITED);
    const end = await game.wait(20000);
    assert.equal(end.code, 1, `exit status; stderr: ${end.stderr}`);
  });
});

test('a runtime without the browser-keys setting or the view colour still runs the game, and says so', async (t) => {
  const { game } = await ownScreenGame(t, { tag: 'old', fail: ['ICoreWebView2Settings3=absent', 'ICoreWebView2Controller2=absent'] });
  const origin = await game.origin();
  await sleep(300);
  assert.match(game.stderr(), /browser keys/);
  assert.equal(settingsOf(game).AreBrowserAcceleratorKeysEnabled, undefined);
  assert.deepEqual(game.calls('put_DefaultBackgroundColor'), []);
  await game.command('message', `${origin}/`, callText(1, 'goQuit', []));
  assertCleanEnd(game, await game.wait(30000));
});
