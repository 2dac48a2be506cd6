// The board's own cluster: as root, PostgreSQL runs as its own user, so a cluster in a folder
// that user cannot enter (a checkout under root's closed home) must say so, with what to do,
// before initdb fails with a bare "Permission denied".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Cluster } from '../../server/cluster.js';

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

test('a cluster its user cannot reach is refused with the reason and the way out', { skip: asRoot ? false : 'only root hands the cluster to another user' }, async () => {
  const closed = fs.mkdtempSync(path.join(os.tmpdir(), 'kd-closed-'));
  try {
    fs.chmodSync(closed, 0o700);
    const cluster = new Cluster(path.join(closed, 'checkout', 'build', 'board-pg'));
    await assert.rejects(cluster.init({ throwaway: true }), /cannot enter .*board-pg.*DATABASE_URL/);
    assert.equal(cluster.exists, false);
  } finally {
    fs.rmSync(closed, { recursive: true, force: true });
  }
});
