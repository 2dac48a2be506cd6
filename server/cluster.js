// A PostgreSQL cluster of the board's own in a folder: made with initdb on first use, started
// and stopped with pg_ctl, reached only through a Unix socket in a folder closed to everyone
// but its owner (so "trust" on that socket lets in no one else, and no password exists).
// PostgreSQL refuses to run as root: under root the cluster belongs to, and runs as, the
// unprivileged `postgres` user that Debian's package makes. Commands are run without a shell,
// their arguments as a list.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** Where Debian's PostgreSQL 15 keeps its programs; PG_BIN names another. */
export const PG_BIN = process.env.PG_BIN ?? '/usr/lib/postgresql/15/bin';
/** The user a cluster runs as when we are root. */
const PG_USER = 'postgres';
const PORT = 5432;

const isRoot = () => typeof process.getuid === 'function' && process.getuid() === 0;

/**
 * Runs one of PostgreSQL's programs, as the cluster's user when we are root.
 * @param {string} program @param {string[]} args
 */
async function pg(program, args) {
  const bin = path.join(PG_BIN, program);
  const [cmd, argv] = isRoot() ? ['runuser', ['-u', PG_USER, '--', bin, ...args]] : [bin, args];
  try {
    return await run(cmd, argv, { maxBuffer: 16 * 1024 * 1024 });
  } catch (err) {
    const e = /** @type {any} */ (err);
    throw new Error(`${program} failed: ${(e.stderr || e.stdout || e.message).toString().trim()}`);
  }
}

/** A folder for the cluster's user only (created if missing). @param {string} dir */
async function ownFolder(dir) {
  await fs.promises.mkdir(dir, { recursive: true, mode: 0o700 });
  await fs.promises.chmod(dir, 0o700);
  if (isRoot()) await run('chown', [PG_USER + ':', dir]);
}

/**
 * One cluster in `dir`: its data in dir/data, its socket in dir/socket, its log in dir/log.
 */
export class Cluster {
  /** @param {string} dir */
  constructor(dir) {
    this.dir = path.resolve(dir);
    this.data = path.join(this.dir, 'data');
    this.socket = path.join(this.dir, 'socket');
    this.log = path.join(this.dir, 'postgres.log');
  }

  /**
   * Fails, saying why and what to do, when the cluster's user could not reach its folder: as
   * root the server runs as that user, and a folder above (a home closed to others, such as
   * root's) stops it before initdb could say anything clear.
   */
  async reachable() {
    if (!isRoot()) return;
    try {
      await run('runuser', ['-u', PG_USER, '--', 'test', '-x', this.dir]);
    } catch {
      throw new Error(`PostgreSQL runs as the ${PG_USER} user, which cannot enter ${this.dir} (a folder above it is ` +
        'closed to other users): keep the game in a folder others may enter, or point DATABASE_URL at another PostgreSQL');
    }
  }

  /** Whether the cluster has been made. */
  get exists() {
    return fs.existsSync(path.join(this.data, 'PG_VERSION'));
  }

  /**
   * Makes the cluster if it is missing. Test clusters skip syncing to disk: they are thrown away.
   * @param {{ throwaway?: boolean }} [opts]
   */
  async init(opts = {}) {
    if (this.exists) return;
    await fs.promises.mkdir(this.dir, { recursive: true });
    await this.reachable();
    if (isRoot()) await run('chown', [PG_USER + ':', this.dir]);
    await ownFolder(this.data);
    const args = ['-D', this.data, '-U', PG_USER, '-A', 'trust', '-E', 'UTF8', '--locale=C'];
    if (opts.throwaway) args.push('--no-sync');
    await pg('initdb', args);
  }

  /**
   * Starts the server on its socket only (no TCP port at all).
   * @param {{ throwaway?: boolean }} [opts]
   */
  async start(opts = {}) {
    await ownFolder(this.socket);
    // The log file is the cluster user's too: pg_ctl writes it as that user.
    const o = [`-c listen_addresses=''`, `-k '${this.socket}'`, `-p ${PORT}`, '-c unix_socket_permissions=0700'];
    if (opts.throwaway) o.push('-c fsync=off', '-c synchronous_commit=off', '-c full_page_writes=off');
    await pg('pg_ctl', ['start', '-w', '-t', '60', '-D', this.data, '-l', this.log, '-o', o.join(' ')]);
  }

  async stop() {
    if (!fs.existsSync(path.join(this.data, 'postmaster.pid'))) return;
    await pg('pg_ctl', ['stop', '-w', '-m', 'fast', '-D', this.data]);
  }

  /** Whether its server is running. */
  async running() {
    try {
      await pg('pg_ctl', ['status', '-D', this.data]);
      return true;
    } catch {
      return false;
    }
  }

  /** The address of one of its databases, in libpq's form (the socket's folder as `host`). @param {string} db */
  url(db) {
    return `postgresql://${PG_USER}@localhost:${PORT}/${encodeURIComponent(db)}?host=${encodeURIComponent(this.socket)}`;
  }

  /**
   * Makes this cluster a streaming standby of another: a base backup of the primary with the
   * settings to follow it (pg_basebackup -R). The standby is started with start().
   * @param {Cluster} primary
   */
  async standbyOf(primary) {
    await fs.promises.mkdir(this.dir, { recursive: true });
    if (isRoot()) await run('chown', [PG_USER + ':', this.dir]);
    await ownFolder(this.data);
    await pg('pg_basebackup', ['-D', this.data, '-h', primary.socket, '-p', String(PORT), '-U', PG_USER, '-R', '-X', 'stream', '-c', 'fast']);
  }
}
