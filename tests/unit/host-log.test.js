// Every message of the desktop host goes through its log (host_log.h), which keeps it in
// host.log as well as on standard error: on Windows the game has no console, and a line written
// straight to standard error there is lost. So no source of the host writes to standard error
// by itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const HOST_SRC = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'host', 'src');

// A write to standard error that does not go through the log: the C and C++ ways to do it.
const BARE = /\bf(?:printf|puts|write)\s*\((?:[^;]*?,)?\s*stderr\b|\bstd::c(?:err|log)\b|\bperror\s*\(|\bstd::print(?:ln)?\s*\(\s*stderr\b/;

/** The lines of C++ sources under `dir` that write to standard error by themselves. */
function bareWrites(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile() || !/\.(?:c|cc|cpp|h|hpp)$/.test(entry.name)) continue;
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
      // Comments may name the very thing they warn against.
      const code = line.replace(/\/\/.*$/, '');
      if (BARE.test(code)) found.push(`${path.relative(HOST_SRC, file)}:${i + 1}: ${line.trim()}`);
    });
  }
  return found;
}

test('the pattern knows a bare write to standard error from a logged line', () => {
  const bare = [
    'std::fprintf(stderr, "kelvo-dashmere: %s\\n", why);',
    'fprintf( stderr, "x");',
    'std::fputs("oops\\n", stderr);',
    'std::cerr << "embed: " << p;',
    'std::clog << x;',
    'perror("open");',
  ];
  const fine = [
    'logLine("the save could not be written: %s", error->c_str());',
    'std::fputs(out.c_str(), echo_);',
    'explicit HostLog(std::uintmax_t cap = kHostLogCap, std::FILE* echo = stderr);',
    'std::snprintf(css, sizeof css, "window { background-color: #%06x; }", c);',
    'std::printf("Kelvo Dashmere is served at %s/\\n", origin);',
  ];
  assert.deepEqual(bare.filter((l) => !BARE.test(l)), [], 'missed');
  assert.deepEqual(fine.filter((l) => BARE.test(l)), [], 'taken for a bare write');
});

test('no host source writes to standard error past the host log', () => {
  assert.deepEqual(bareWrites(HOST_SRC), []);
});
