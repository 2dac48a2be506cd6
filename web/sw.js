// The offline worker of the web release. On the first visit it stores every file of the game
// in one cache named after the release; from then on the game's files come from that cache,
// so the game starts and plays with no network at all.
//
// The languages' catalogs are the exception: English (every catalog's fallback) is stored at
// install, any other only once the page asks for it (the page reads the catalog of the
// language in use and no other), so that a player keeps the languages used on this machine
// offline without every player downloading all eight. A new release stores afresh the catalogs
// its last one held. A language never used here cannot be switched to offline: its catalog
// fails to load, and the page keeps the language it has.
//
// A release is replaced as a whole: a new RELEASE makes this file differ, the browser installs
// the new worker beside the old one, and the new worker fills its own cache. It takes over
// only once no page of the old release is open any more (no skipWaiting), and only then are
// the old caches dropped, so an open page never gets one file of the next release.
//
// A plain script rather than a module: every browser that has service workers runs it.

/** The game's version; a published change of any file below needs a new one. */
const RELEASE = '1.0.0';
const PREFIX = 'kelvo-dashmere-';
const CACHE = PREFIX + RELEASE;

/** Every file of the game, relative to this worker's folder ('./' is the page itself). The web
    release's zip holds exactly these. */
const FILES = [
  './',
  'style.css',
  'manifest.webmanifest',
  'js/art.js',
  'js/audio.js',
  'js/board-client.js',
  'js/board-sync.js',
  'js/board.js',
  'js/catalog.js',
  'js/championship.js',
  'js/clock.js',
  'js/codes.js',
  'js/dom.js',
  'js/early-catalog.js',
  'js/effects.js',
  'js/engine.js',
  'js/generate.js',
  'js/ghost-car.js',
  'js/ghost.js',
  'js/host.js',
  'js/hud.js',
  'js/i18n.js',
  'js/input/keyboard.js',
  'js/input/pads.js',
  'js/input/seats.js',
  'js/input/touch.js',
  'js/levels.js',
  'js/made.js',
  'js/nav.js',
  'js/outline.js',
  'js/page-text.js',
  'js/picture.js',
  'js/play/attract.js',
  'js/play/champ.js',
  'js/play/common.js',
  'js/play/race.js',
  'js/play/recorder.js',
  'js/play/replay.js',
  'js/play/session.js',
  'js/play/shared.js',
  'js/play/trial.js',
  'js/race-particles.js',
  'js/race-sound.js',
  'js/render.js',
  'js/replays.js',
  'js/road.js',
  'js/router.js',
  'js/runs.js',
  'js/save.js',
  'js/screens/board.js',
  'js/screens/cards.js',
  'js/screens/champ.js',
  'js/screens/controls.js',
  'js/screens/copy-code.js',
  'js/screens/counters.js',
  'js/screens/couple-results.js',
  'js/screens/couple.js',
  'js/screens/custom.js',
  'js/screens/day-card.js',
  'js/screens/garage.js',
  'js/screens/howto.js',
  'js/screens/hud.js',
  'js/screens/index.js',
  'js/screens/levels.js',
  'js/screens/menu.js',
  'js/screens/options.js',
  'js/screens/pause.js',
  'js/screens/photo.js',
  'js/screens/podium.js',
  'js/screens/replay.js',
  'js/screens/replays.js',
  'js/screens/results.js',
  'js/screens/splash.js',
  'js/screens/standings.js',
  'js/screens/trial-results.js',
  'js/screens/trial.js',
  'js/seeded.js',
  'js/settings.js',
  'js/split.js',
  'js/store.js',
  'js/trial.js',
  'js/twoplayer.js',
  'js/ui.js',
  'js/util.js',
  'js/webapp.js',
  'fonts/fredoka.woff2',
  'fonts/lilita.woff2',
  'fonts/fredoka-ext.woff2',
  'fonts/fredoka-hebrew.woff2',
  'fonts/lilita-ext.woff2',
  'fonts/rubik-hebrew.woff2',
  'fonts/rubik-ext.woff2',
  'fonts/rubik-ext-body.woff2',
  'locales/en/game.ftl',
  'locales/es/game.ftl',
  'locales/fr/game.ftl',
  'locales/de/game.ftl',
  'locales/pt-BR/game.ftl',
  'locales/it/game.ftl',
  'locales/pl/game.ftl',
  'locales/he/game.ftl',
  'lib/fluent/ast.js',
  'lib/fluent/builtins.js',
  'lib/fluent/bundle.js',
  'lib/fluent/index.js',
  'lib/fluent/memoizer.js',
  'lib/fluent/resolver.js',
  'lib/fluent/resource.js',
  'lib/fluent/scope.js',
  'lib/fluent/types.js',
  'lib/fluent/ast.d.ts',
  'lib/fluent/builtins.d.ts',
  'lib/fluent/bundle.d.ts',
  'lib/fluent/index.d.ts',
  'lib/fluent/memoizer.d.ts',
  'lib/fluent/resolver.d.ts',
  'lib/fluent/resource.d.ts',
  'lib/fluent/scope.d.ts',
  'lib/fluent/types.d.ts',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/maskable-512.png',
];

/** A language's catalog other than English: stored once it is used. @param {string} f */
const isLaterCatalog = (f) => /^locales\/[^/]+\/game\.ftl$/.test(f) && f !== 'locales/en/game.ftl';

/** The files stored at install: all but the catalogs of languages not used yet. */
const AT_INSTALL = FILES.filter((f) => !isLaterCatalog(f));

/** A file of the game's, by its address, relative to this worker's folder ('' for none). @param {string} url */
function fileOf(url) {
  const u = new URL(url);
  const base = new URL('./', self.location.href);
  return u.origin === base.origin && u.pathname.startsWith(base.pathname) ? u.pathname.slice(base.pathname.length) : '';
}

/** The catalogs the caches of earlier releases hold: the languages used on this machine. */
async function catalogsUsed() {
  const used = new Set();
  for (const key of await caches.keys()) {
    if (!key.startsWith(PREFIX) || key === CACHE) continue;
    for (const req of await (await caches.open(key)).keys()) {
      const f = fileOf(req.url);
      if (isLaterCatalog(f) && FILES.includes(f)) used.add(f);
    }
  }
  return [...used];
}

self.addEventListener('install', (event) => {
  // Straight from the server, past any HTTP cache: a stale copy would mix releases. addAll
  // stores all of them or, when one fails, none (the next visit tries again).
  event.waitUntil(
    (async () => {
      const files = [...AT_INSTALL, ...(await catalogsUsed())];
      const cache = await caches.open(CACHE);
      await cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })));
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys()) {
        if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
      }
      // The page of the first visit, loaded from the network, is answered from here at once.
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(answer(req));
});

/**
 * The release's own copy when it has one; the page itself for any address of the page (with a
 * query, or as index.html); the network for anything else. A language's catalog from the
 * network is stored as it passes, for the next start offline.
 * @param {Request} req
 */
async function answer(req) {
  const cache = await caches.open(CACHE);
  const hit =
    (await cache.match(req, { ignoreSearch: true })) ??
    (req.mode === 'navigate' ? await cache.match('./') : undefined);
  if (hit) return hit;
  const res = await fetch(req);
  const f = fileOf(req.url);
  if (res.ok && isLaterCatalog(f) && FILES.includes(f)) await cache.put(f, res.clone());
  return res;
}
