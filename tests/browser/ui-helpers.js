// Opens the game in Chromium (or, for the walks run in both engines, in Firefox) under a fake
// clock with seeded random numbers, optional host functions that record what the page hands
// them, and a recorder on every Sound call.
import { launchBrowser } from '../fixtures/browser.js';
import { launchFirefox, firefoxPage } from '../fixtures/firefox.js';
import { startServer } from '../../scripts/serve.js';

export const SHOTS = 'test-results/ui';

/** The engines the main walks run in: Chromium through Playwright, Firefox through puppeteer. */
export const ENGINES = /** @type {const} */ (['chromium', 'firefox']);

/**
 * Starts the server and the browser once per test file (or per engine of a walk).
 * @param {'chromium' | 'firefox'} [engine]
 */
export async function setup(engine = 'chromium') {
  const server = await startServer();
  const browser = engine === 'firefox' ? await launchFirefox() : await launchBrowser();
  return {
    server,
    browser,
    engine,
    // Only Chromium lets a test grant the clipboard to a page.
    clipboard: engine === 'chromium',
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/**
 * Runs a walk as a test in each engine, each with a browser of its own.
 * @param {string} title
 * @param {(env: Awaited<ReturnType<typeof setup>>, shots: string) => Promise<void>} walk gets the
 *   engine's environment and a folder of its own for screenshots
 * @param {{ before: Function, after: Function, test: Function, describe: Function }} runner node:test's
 */
export function inEveryEngine(title, walk, runner) {
  for (const engine of ENGINES) {
    runner.describe(engine, () => {
      let env;
      runner.before(async () => { env = await setup(engine); });
      runner.after(async () => { await env?.close(); });
      runner.test(title, async () => walk(env, engine));
    });
  }
}

/**
 * @param {{browser: import('playwright-core').Browser, server: {url: string}}} env
 * @param {object} [opts]
 * @param {boolean} [opts.host] give the page the four host functions (recorders)
 * @param {string} [opts.stored] the save text the host (or local storage) holds at start
 * @param {boolean} [opts.holdLoad] the host's load answers only when the test releases it
 * @param {number} [opts.seed]
 * @param {{width: number, height: number}} [opts.viewport]
 * @param {boolean} [opts.boot] wait for the PLAY button (default true)
 * @param {boolean} [opts.touch] a phone or tablet: a touch screen as its only pointer
 * @param {import('playwright-core').BrowserContext} [opts.context] open it in this context
 *   (a profile of the test's own) instead of a new one
 */
export async function openGame(env, opts = {}) {
  const { host = true, stored = '', holdLoad = false, seed = 7, viewport = { width: 1280, height: 720 }, boot = true, touch = false } = opts;
  const START = new Date('2026-03-01T10:00:01Z');
  let context;
  let page;
  if (env.engine === 'firefox') {
    if (touch || opts.context) throw new Error('the Firefox walks run with a mouse and keyboard, in a context of their own');
    ({ context, page } = await firefoxPage(env.browser, viewport, START.getTime()));
  } else {
    context = opts.context ?? await env.browser.newContext({ viewport, hasTouch: touch, isMobile: touch });
    page = await context.newPage();
  }
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(({ host, stored, holdLoad, seed }) => {
    // Repeatable "platform" random numbers: the attract race, rival jitter, particles.
    let s = seed >>> 0;
    Math.random = () => {
      s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
      return s / 4294967296;
    };
    const w = /** @type {any} */ (window);
    w.__saves = [];
    w.__fullscreen = 0;
    w.__quit = 0;
    w.__texts = null;
    if (host) {
      let release;
      const answer = new Promise((r) => { release = r; });
      if (!holdLoad) release(stored);
      w.__releaseLoad = () => release(stored);
      w.goLoad = () => answer;
      w.goSave = (t) => { w.__saves.push(t); return Promise.resolve(true); };
      w.goFullscreen = () => { w.__fullscreen++; return Promise.resolve(); };
      w.goQuit = () => { w.__quit++; };
    } else if (stored) {
      localStorage.setItem('kelvo-dashmere-save', stored);
    }
    // Every fillText on the main canvas while a test listens.
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (t, x, y, ...rest) {
      if (w.__texts && this.canvas && this.canvas.id === 'game') {
        w.__texts.push({ t: String(t), x, y, fill: String(this.fillStyle), alpha: this.globalAlpha, font: this.font });
      }
      return fillText.call(this, t, x, y, ...rest);
    };
  }, { host, stored, holdLoad, seed });
  // Time stands still unless a test moves it: every frame and timer is the test's to run.
  if (env.engine !== 'firefox') {
    await page.clock.install({ time: new Date('2026-03-01T10:00:00Z') });
    await page.clock.pauseAt(START);
  }
  await page.goto(env.server.url);
  if (boot) await booted(page);
  return { page, context, errors };
}

/**
 * Waits for the PLAY button and for every screen (the page loads those its first screen never
 * shows after its first frame, which a test's stopped clock holds back), then puts a recorder
 * on every Sound function.
 */
export async function booted(page) {
  await page.waitForSelector('#b-start:not(.hidden)', { timeout: 20000 });
  await page.evaluate(() => /** @type {any} */ (window).__game.screensIn());
  await page.evaluate(async () => {
    const { Sound } = await import('/js/audio.js');
    const w = /** @type {any} */ (window);
    w.__sounds = [];
    for (const [name, f] of Object.entries(Object.getOwnPropertyDescriptors(Sound))) {
      if (typeof f.value !== 'function') continue;
      const real = f.value;
      Sound[name] = (...args) => {
        w.__sounds.push({ n: name, a: args, sfx: Sound.sfxOn });
        return real(...args);
      };
    }
  });
}

/** Sound calls since the last take, by name (optionally only some names). */
export async function takeSounds(page, names = null) {
  return page.evaluate((names) => {
    const w = /** @type {any} */ (window);
    const out = w.__sounds.filter((s) => !names || names.includes(s.n));
    w.__sounds = [];
    return out;
  }, names);
}

/** Advances the fake clock in display frames of 1/60 s. */
export async function frames(page, n) {
  await page.clock.runFor(Math.round((n * 1000) / 60));
}

/**
 * Waits (on real time: CSS motion does not follow the test clock) until no finite animation or
 * transition runs on the element or any element it sits in.
 */
export async function settled(page, selector, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const moving = await page.$eval(selector, (el) => {
      for (let e = /** @type {Element | null} */ (el); e; e = e.parentElement) {
        for (const a of e.getAnimations()) {
          if (a.playState === 'running' && a.effect?.getTiming().iterations !== Infinity) return true;
        }
      }
      return false;
    });
    if (!moving) return;
    if (Date.now() > end) throw new Error(`${selector} is still moving after ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** The names of the screens that are shown, in page order. */
export async function shown(page) {
  return page.$$eval('.screen.show', (els) => els.map((e) => e.id));
}

/** Clicks an element by selector inside the page (no pointer travel, no waiting for motion). */
export async function press(page, selector) {
  await page.$eval(selector, (el) => /** @type {HTMLElement} */ (el).click());
}

/** Opens the game and presses PLAY, leaving the main menu up (its sounds taken). */
export async function atMenu(env, opts) {
  const g = await openGame(env, opts);
  await press(g.page, '#b-start');
  await takeSounds(g.page);
  return g;
}

export async function saves(page) {
  return page.evaluate(() => /** @type {any} */ (window).__saves.slice());
}

/** A game-side field of the current race. */
export async function raceField(page, name) {
  return page.evaluate((name) => /** @type {any} */ (window).__game.race[name], name);
}

/** Starts listening to the main canvas's fillText calls; returns a reader. */
export async function listenTexts(page) {
  await page.evaluate(() => { /** @type {any} */ (window).__texts = []; });
  return async () => page.evaluate(() => {
    const w = /** @type {any} */ (window);
    const t = w.__texts;
    w.__texts = [];
    return t;
  });
}

/** A save text with the given changes over the default record. */
export function saveWith(change) {
  const rec = {
    coins: 0,
    diff: 1,
    prog: {
      easy: { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 },
      medium: { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 },
      hard: { stars: [0, 0, 0, 0, 0, 0], best: [0, 0, 0, 0, 0, 0], unlocked: 1 },
    },
    car: 0,
    owned: [true, false, false, false],
    sfx: true,
    music: true,
  };
  change(rec);
  return JSON.stringify(rec);
}

/** Runs frames until the race's state becomes `state` (at most `max` frames). */
export async function runUntilState(page, state, max = 2000) {
  for (let n = 0; n < max; n += 6) {
    if ((await raceField(page, 'state')) === state) return n;
    await frames(page, 6);
  }
  throw new Error('the race never reached ' + state);
}

/** Puts the player's car `ahead` world units before the finish line. */
export async function nearFinish(page, ahead = 1500) {
  await page.evaluate(async (ahead) => {
    const { PLAYER_Z } = await import('/js/engine.js');
    const r = /** @type {any} */ (window).__game.race;
    r.pdist = r.finishDist - PLAYER_Z - ahead;
    r.position = r.pdist % r.L;
    r.speed = Math.max(r.speed, 6000);
  }, ahead);
}

/** Runs single frames until the results open; returns the frames it took. */
export async function runUntilResults(page, max = 400) {
  for (let n = 1; n <= max; n++) {
    await frames(page, 1);
    if ((await shown(page)).includes('s-results')) return n;
  }
  throw new Error('no results screen');
}

/** Drives the time trial on the road to its finish at once, by a scripted driver, without drawing. */
export async function driveTrialToFinish(page) {
  await page.evaluate(() => {
    const t = /** @type {any} */ (window).__game.trial;
    const r = t.race;
    for (let n = 0; n < 60 * 600 && r.state !== 'finished'; n++) {
      const aim = r.seg((r.position + 839.1) % r.L).curve * 0.04;
      t.step({ up: true, down: false, left: r.playerX > aim + 0.05, right: r.playerX < aim - 0.05, nitro: r.nitro > 0.5 });
    }
  });
}

/**
 * Answers the game's calls to a board at its own address (as ./board serves the game) with a
 * board of ten laps, the player seventh, and takes every run sent: a board with long names,
 * names in other scripts and the player's own row, without a server.
 */
export const fakeBoard = (page) => page.evaluate(() => {
  const names = ['WWWWWWWWWWWWWWWW', 'Zoë', 'דני הנהג', 'Łukasz Śmigły', 'Otto', 'Mia_99', 'Kelvo Fan', 'Björn', 'Ana-Lú', 'Max'];
  const row = (i) => ({ rank: i + 1, id: 100 + i, name: names[i], lap: 1700 + 37 * i, car: i % 4, date: `2026-02-${String(28 - i).padStart(2, '0')}` });
  const rows = names.map((_, i) => row(i));
  const answers = {
    'api/health': { ok: true },
    'api/boards/top': { rows },
    'api/boards/around': { me: { id: 106, rank: 7 }, rows: rows.slice(4, 9) },
    'api/runs': { state: 'ranked', entry: row(2) },
  };
  const real = window.fetch.bind(window);
  window.fetch = (input, init) => {
    const url = new URL(typeof input === 'string' ? input : /** @type {Request} */ (input).url, location.href);
    const path = url.pathname.replace(/^\//, '');
    if (url.origin === location.origin && path in answers) {
      return Promise.resolve(new Response(JSON.stringify(answers[path]), { status: 200, headers: { 'Content-Type': 'application/json' } }));
    }
    return real(input, init);
  };
});

/**
 * Records a whole race in the page without drawing it, driven by the rivals' own autopilot as
 * the session records one, and keeps it as window.__replay: a replay to watch at once, without
 * driving a race on the screen first.
 */
export const recordReplay = (page) => page.evaluate(async () => {
  const { singleRace } = await import('/js/play/race.js');
  const { startRecording, recordStep, replayOfRecording } = await import('/js/play/recorder.js');
  const mode = singleRace(0, 1, 1);
  const rec = startRecording(mode);
  const race = mode.race;
  for (let i = 0; i < 60 * 60 * 10 && race.state !== 'finished'; i++) {
    const inputs = race.players.map((p) => {
      const lane = p.apLane;
      const a = { ...race.autopilot(p) };
      p.apLane = lane;
      return { up: a.up, down: false, left: a.left, right: a.right, nitro: i % 90 < 20 };
    });
    recordStep(rec, inputs);
    mode.step(inputs);
  }
  const w = /** @type {any} */ (window);
  w.__replay = replayOfRecording(rec, Date.UTC(2026, 2, 1, 9, 30));
  return !!w.__replay;
});

/** Opens the recorded replay (recordReplay) on its screen; '' when it plays, else why not. */
export const watchRecorded = (page) => page.evaluate(async () => {
  const { watchReplay } = await import('/js/screens/replay.js');
  return watchReplay(/** @type {any} */ (window).__replay, 'menu');
});
/** What the players' cars are doing, from the race itself. */
export const playersNow = (page) => page.evaluate(() => /** @type {any} */ (window).__game.race.players.map((c) => ({
  speed: c.speed, x: c.playerX, pdist: c.pdist, nitroOn: c.nitroOn, finished: c.finished, rank: c.finishRank || c.rank,
})));

/** Runs frames until fn(page) holds, at most max frames. */
export async function until(page, fn, max = 600, what = 'the condition') {
  for (let n = 0; n < max; n += 3) {
    if (await fn(page)) return n;
    await frames(page, 3);
  }
  throw new Error(`${what} never came`);
}

/** Puts each player's car so far before the finish line (ahead[k] for player k), at least 6000 fast. */
export const playersNearLine = (page, ahead) => page.evaluate(async (ahead) => {
  const { PLAYER_Z } = await import('/js/engine.js');
  const r = /** @type {any} */ (window).__game.race;
  r.players.forEach((c, k) => {
    c.pdist = r.finishDist - PLAYER_Z - ahead[k];
    c.position = c.pdist % r.L;
    c.lastLap = r.laps - 1;
    c.speed = Math.max(c.speed, 6000);
  });
}, ahead);
