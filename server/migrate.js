// The schema's migrations: plain numbered SQL files in migrations/ (001_name.sql, ...), each
// applied once, in order, inside a transaction of its own, and noted in schema_migrations.
// Copies of the service starting together take turns on an advisory lock, so none applies a
// file twice.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const MIGRATIONS = path.join(path.dirname(fileURLToPath(import.meta.url)), 'migrations');
/** The advisory lock's number: any constant of our own. */
const LOCK = 0x6b64_6d67;

/** The migration files in order, each with its number. @param {string} [dir] */
export function migrationFiles(dir = MIGRATIONS) {
  const files = fs.readdirSync(dir).filter((f) => /^\d+_[a-z0-9_]+\.sql$/.test(f));
  const list = files.map((f) => ({ version: Number(f.split('_')[0]), name: f, file: path.join(dir, f) }));
  list.sort((a, b) => a.version - b.version);
  for (let i = 1; i < list.length; i++) {
    if (list[i].version === list[i - 1].version) throw new Error(`two migrations numbered ${list[i].version}`);
  }
  return list;
}

/**
 * Applies every migration not yet applied; returns the names of those it applied.
 * @param {import('postgres').Sql} sql @param {string} [dir]
 */
export async function migrate(sql, dir = MIGRATIONS) {
  const applied = [];
  await sql.begin(async (tx) => {
    await tx`SELECT pg_advisory_xact_lock(${LOCK})`;
    await tx`CREATE TABLE IF NOT EXISTS schema_migrations (
      version int PRIMARY KEY, name text NOT NULL, applied_at timestamptz NOT NULL DEFAULT now())`;
  });
  for (const m of migrationFiles(dir)) {
    const text = fs.readFileSync(m.file, 'utf8');
    await sql.begin(async (tx) => {
      await tx`SELECT pg_advisory_xact_lock(${LOCK})`;
      const done = await tx`SELECT 1 FROM schema_migrations WHERE version = ${m.version}`;
      if (done.length) return;
      // Our own file, several statements: sent as one simple query.
      await tx.unsafe(text);
      await tx`INSERT INTO schema_migrations (version, name) VALUES (${m.version}, ${m.name})`;
      applied.push(m.name);
    });
  }
  return applied;
}
