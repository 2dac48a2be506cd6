// The board's command (./board): its own PostgreSQL cluster under build/ unless DATABASE_URL
// names another, the schema's migrations, the checking pool and the service, which serves the
// web game at the same address.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Cluster } from './cluster.js';
import { openDb } from './db.js';
import { migrate } from './migrate.js';
import { makePool } from './pool.js';
import { buildApp, pruneDays } from './app.js';
import { pruneRateHits } from './ratestore.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const OWN_CLUSTER = path.join(ROOT, 'build', 'board-pg');
const DB_NAME = 'board';

export const HELP = `Usage: ./board [--port N] [--help]
       ./board moderate COMMAND ...   (see ./board moderate --help)

Starts Kelvo Dashmere's online board and serves the web game beside it, on one loopback
address, which it prints (port 8787 unless --port or PORT says another).

Setup comes first (the Debian and npm packages that are missing). Without DATABASE_URL the
board keeps its data in a PostgreSQL cluster of its own in build/board-pg: made with initdb
on first use, started with pg_ctl, reached only through a Unix socket in a folder no other
user can open, and stopped again when the board stops. Under root the cluster runs as the
unprivileged 'postgres' user of Debian's package (PostgreSQL refuses to run as root). No
system service is used and no password exists.

Environment:
  DATABASE_URL       another PostgreSQL to keep the board in (libpq form; a socket's folder
                     can be given as ?host=/dir)
  READ_DATABASE_URL  where the boards are read from, such as a hot standby of DATABASE_URL
  PORT               the port to serve on (127.0.0.1)
  BOARD_THREADS      workers checking runs (one per core when absent)
  TRUST_PROXY        behind a load balancer: the proxy addresses whose X-Forwarded-For to believe

The schema's migrations (server/migrations/*.sql) are applied first, each once.`;

/** The own cluster, made and started if need be; returns its database's address. */
export async function ownDatabase(dir = OWN_CLUSTER) {
  const cluster = new Cluster(dir);
  const made = !cluster.exists;
  await cluster.init();
  const started = !(await cluster.running());
  if (started) await cluster.start();
  const admin = openDb(cluster.url('postgres'), { max: 1 });
  try {
    const [has] = await admin`SELECT 1 FROM pg_database WHERE datname = ${DB_NAME}`;
    if (!has) await admin.unsafe(`CREATE DATABASE ${DB_NAME}`);
  } finally {
    await admin.end();
  }
  return { cluster, url: cluster.url(DB_NAME), made, started };
}

async function main(argv) {
  if (argv.includes('--help') || argv.includes('-h')) {
    console.log(HELP);
    return;
  }
  const at = argv.indexOf('--port');
  const port = Number(at >= 0 ? argv[at + 1] : process.env.PORT ?? 8787);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error('--port takes a port number');

  let own = null;
  let url = process.env.DATABASE_URL;
  if (!url) {
    own = await ownDatabase();
    url = own.url;
    console.log(own.made ? `board: made a PostgreSQL cluster in ${own.cluster.dir}` : `board: PostgreSQL cluster in ${own.cluster.dir}`);
  }
  const sql = openDb(url);
  const read = process.env.READ_DATABASE_URL ? openDb(process.env.READ_DATABASE_URL) : sql;
  const applied = await migrate(sql);
  if (applied.length) console.log(`board: applied ${applied.join(', ')}`);
  const pool = makePool(process.env.BOARD_THREADS ? Number(process.env.BOARD_THREADS) : undefined);
  const app = await buildApp({ sql, read, pool, trustProxy: process.env.TRUST_PROXY || false, logger: false });
  await app.listen({ host: '127.0.0.1', port });
  const addr = /** @type {import('node:net').AddressInfo} */ (app.server.address());
  console.log(`Kelvo Dashmere's board and game: http://127.0.0.1:${addr.port}/  (Ctrl+C to stop)`);

  const tidy = async () => {
    await pruneDays(sql, Date.now());
    await pruneRateHits(sql);
  };
  await tidy();
  const timer = setInterval(() => tidy().catch((e) => console.error('board: tidying failed:', e.message)), 3_600_000);
  timer.unref();

  let stopping = false;
  const stop = async () => {
    if (stopping) return;
    stopping = true;
    clearInterval(timer);
    await app.close();
    await pool.destroy();
    await sql.end({ timeout: 5 });
    if (read !== sql) await read.end({ timeout: 5 });
    if (own?.started) await own.cluster.stop();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((err) => {
    console.error('board:', err.message);
    process.exit(1);
  });
}
