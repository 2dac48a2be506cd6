// The desktop window and an online board: the page may talk to the board whose address the
// player set in the save, and to no other address. Two stand-in boards listen on loopback; the
// save names one of them and holds a waiting run for each. The game sends its waiting runs a
// few seconds after it starts, in order: the first reaches the board the save names, the
// second (for the other board) is stopped by the page's policy and stays waiting in the save.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import '../../server/no-canvas.js';
import { TrialRun } from '../../web/js/trial.js';
import { runOfTrial } from '../../web/js/runs.js';
import { GAME_BINARY, startDisplay, startHost, tempAppData, saveFile, findWindowOfType, waitFor, readText, sleep } from './x11.js';

if (!fs.existsSync(GAME_BINARY)) throw new Error(`${GAME_BINARY} is missing: run ./scripts/build-host.sh first`);

/** A lap of the first track driven by the game's own autopilot. */
function drivenRun() {
  const trial = new TrialRun(0, 0);
  while (!trial.finished) trial.step(/** @type {any} */ ({ ...trial.race.autopilot(trial.race.car0) }));
  return { run: runOfTrial(trial), lap: trial.bestOfRun };
}

/** A board that takes every run and keeps what it was sent, with the headers a real one answers. */
async function standInBoard() {
  const got = [];
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (d) => { body += d; });
    req.on('end', () => {
      got.push({ method: req.method, url: req.url, origin: req.headers.origin ?? null, body });
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PATCH');
      res.setHeader('Access-Control-Allow-Headers', 'Authorization, Content-Type');
      if (req.method === 'OPTIONS') return res.writeHead(204).end();
      res.setHeader('Content-Type', 'application/json');
      if (req.method === 'POST' && req.url === '/api/runs') {
        return res.writeHead(200).end(JSON.stringify({
          state: 'ranked', entry: { id: 1, rank: 1, lap: 1800 }, player: { id: 5, name: 'Tester' }, token: 'a'.repeat(43),
        }));
      }
      res.writeHead(404).end(JSON.stringify({ error: 'not-found', message: 'Not found.' }));
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const address = `http://127.0.0.1:${/** @type {any} */ (server.address()).port}/`;
  return { address, got, close: () => new Promise((r) => server.close(r)) };
}

test('the window lets the page reach the board its save names, and no other address', async () => {
  const named = await standInBoard();
  const other = await standInBoard();
  const screen = await startDisplay(1280, 720);
  const appData = tempAppData('board');
  const file = saveFile(appData);
  const { run, lap } = drivenRun();
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify({
    coins: 3,
    board: { address: named.address, name: 'Tester', pending: [{ to: named.address, run, lap }, { to: other.address, run, lap }] },
  }));
  const host = startHost(screen, appData, GAME_BINARY);
  try {
    await findWindowOfType(screen, false);
    const post = await waitFor('the waiting run at the named board', async () =>
      named.got.find((r) => r.method === 'POST' && r.url === '/api/runs'), 30000, 200);
    assert.deepEqual(JSON.parse(post.body).run, run, 'the run sent is the one that waited');
    assert.match(String(post.origin), /^http:\/\/127\.0\.0\.1:\d+$/, 'sent from the window\'s own page');

    // The save is written once the first run is taken: the player's id and token from the
    // named board, and the run for the other board still waiting.
    const saved = await waitFor('the save after the send', async () => {
      const s = JSON.parse(readText(file));
      return s.board?.token ? s : null;
    }, 15000, 200);
    assert.equal(saved.board.of, named.address);
    assert.deepEqual(saved.board.pending.map((p) => p.to), [other.address]);
    await sleep(1000);
    assert.deepEqual(other.got, [], 'nothing reached the address the save does not name');
    assert.equal(host.proc.exitCode, null);
  } finally {
    await host.kill();
    await screen.close();
    await named.close();
    await other.close();
    fs.rmSync(appData, { recursive: true, force: true });
  }
});
