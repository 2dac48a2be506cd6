// What the board's tests share: a throw-away PostgreSQL cluster per test file (a database
// per test), a board served on loopback against it, and runs driven by the game's own driver.
import '../../server/no-canvas.js';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Cluster } from '../../server/cluster.js';
import { openDb } from '../../server/db.js';
import { migrate } from '../../server/migrate.js';
import { makePool } from '../../server/pool.js';
import { buildApp } from '../../server/app.js';
import { TrialRun } from '../../web/js/trial.js';
import { runOfTrial } from '../../web/js/runs.js';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

/**
 * Where throw-away clusters go: the system's temporary folder, which the cluster's own user can
 * always reach (a checkout under a closed home, such as root's, it could not).
 */
export const TEST_PG = path.join(os.tmpdir(), 'kelvo-dashmere-test-pg');

/** A cluster of its own under the temporary folder, removed again by stop(). @param {string} name */
export async function throwawayCluster(name) {
  const dir = path.join(TEST_PG, `${name}-${process.pid}-${crypto.randomBytes(3).toString('hex')}`);
  const cluster = new Cluster(dir);
  await cluster.init({ throwaway: true });
  await cluster.start({ throwaway: true });
  let n = 0;
  return {
    cluster,
    /** A new empty database's address. */
    async database() {
      const db = `t${++n}`;
      const admin = openDb(cluster.url('postgres'), { max: 1 });
      await admin.unsafe(`CREATE DATABASE ${db}`);
      await admin.end();
      return cluster.url(db);
    },
    async stop() {
      await cluster.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

/**
 * A board on loopback against a migrated database.
 * @param {string} url @param {Partial<import('../../server/app.js').BoardOptions> & { readUrl?: string, pool?: any }} [o]
 */
export async function startBoard(url, o = {}) {
  const sql = openDb(url, { max: 4 });
  await migrate(sql);
  const read = o.readUrl ? openDb(o.readUrl, { max: 4 }) : sql;
  const pool = o.pool ?? makePool(2);
  const app = await buildApp({ ...o, sql, read, pool, webRoot: o.webRoot ?? null });
  await app.listen({ host: '127.0.0.1', port: 0 });
  const addr = /** @type {import('node:net').AddressInfo} */ (app.server.address());
  return {
    app, sql, read, pool,
    base: `http://127.0.0.1:${addr.port}/`,
    async close() {
      await app.close();
      if (!o.pool) await pool.destroy();
      await sql.end();
      if (read !== sql) await read.end();
    },
  };
}

/**
 * A time trial driven by the game's autopilot at a person's pace: it looks at the road and
 * decides again only every `hold` steps (ten times a second at 6), as hands on a pad do. With
 * hold 1 it is the autopilot itself, changing its keys nearly every step, as no person can.
 * @param {import('../../web/js/generate.js').TrackRef} track @param {number} car
 * @param {{ hold?: number, day?: string, steps?: number }} [o] steps: stop after so many
 */
export function drivenRun(track, car, o = {}) {
  const hold = o.hold ?? 6;
  const trial = new TrialRun(track, car);
  let held = null;
  for (let n = 0; !trial.finished && n < (o.steps ?? Infinity); n++) {
    if (n % hold === 0) held = { ...trial.race.autopilot(trial.race.car0) };
    trial.step(/** @type {any} */ (held));
  }
  return { run: runOfTrial(trial, o.day), best: trial.bestOfRun, laps: trial.laps, trial };
}

/**
 * A JSON request to the board.
 * @param {string} base @param {string} method @param {string} p
 * @param {{ body?: unknown, token?: string, raw?: string, headers?: Record<string, string> }} [o]
 */
export async function request(base, method, p, o = {}) {
  /** @type {Record<string, string>} */
  const headers = { ...(o.headers ?? {}) };
  if (o.body !== undefined || o.raw !== undefined) headers['content-type'] = 'application/json';
  if (o.token) headers.authorization = 'Bearer ' + o.token;
  const res = await fetch(new URL(p, base), { method, headers, body: o.raw ?? (o.body === undefined ? undefined : JSON.stringify(o.body)) });
  const text = await res.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch {
    json = null;
  }
  return { status: res.status, json, text, headers: res.headers };
}
