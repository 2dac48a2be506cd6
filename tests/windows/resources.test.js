// The resources built into KelvoDashmere.exe, read back from the file with icoutils' wrestool
// and binutils' objdump: the icon group, the version block, the manifest, the GUI subsystem.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { GAME_EXE, tool } from './wine.js';

const resource = (type, name) => tool('wrestool', ['-x', '-t', String(type), '-n', String(name), '--raw', GAME_EXE]);

/** Parses an .ico file into its directory entries, each with its image bytes. */
function parseIco(buf) {
  assert.equal(buf.readUInt16LE(0), 0, 'reserved word');
  assert.equal(buf.readUInt16LE(2), 1, 'type: icon');
  const count = buf.readUInt16LE(4);
  return Array.from({ length: count }, (_, i) => {
    const e = 6 + 16 * i;
    const size = buf.readUInt32LE(e + 8);
    const offset = buf.readUInt32LE(e + 12);
    return {
      width: buf[e] || 256,
      height: buf[e + 1] || 256,
      bits: buf.readUInt16LE(e + 6),
      image: buf.subarray(offset, offset + size),
    };
  });
}

/** A version resource as a tree of { key, value, children } (the VS_VERSIONINFO layout). */
function parseVersionBlock(buf, at = 0) {
  const length = buf.readUInt16LE(at);
  const valueLength = buf.readUInt16LE(at + 2);
  const isText = buf.readUInt16LE(at + 4) === 1;
  let p = at + 6;
  let key = '';
  for (; buf.readUInt16LE(p) !== 0; p += 2) key += String.fromCharCode(buf.readUInt16LE(p));
  p = (p + 2 + 3) & ~3;
  const valueBytes = isText ? valueLength * 2 : valueLength;
  const raw = buf.subarray(p, p + valueBytes);
  const value = isText ? raw.toString('utf16le').replace(/\0+$/, '') : raw;
  p = (p + valueBytes + 3) & ~3;
  const children = [];
  while (p < at + length) {
    const child = parseVersionBlock(buf, p);
    children.push(child);
    p = (p + child.length + 3) & ~3;
  }
  return { key, value, children, length };
}

test('icon group 1 holds 256, 48, 32 and 16 px images, 32-bit, each a PNG of its size', async () => {
  const listing = (await tool('wrestool', ['-l', GAME_EXE])).toString();
  assert.match(listing, /--type=14 --name=1 /, 'group icon 1');
  const icons = parseIco(await tool('wrestool', ['-x', '-t', '14', '-n', '1', GAME_EXE]));
  assert.deepEqual(icons.map((i) => [i.width, i.height, i.bits]), [[256, 256, 32], [48, 48, 32], [32, 32, 32], [16, 16, 32]]);
  for (const icon of icons) {
    assert.equal(icon.image.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${icon.width} px is PNG`);
    // IHDR: width, height, bit depth 8, colour type 6 (RGBA: alpha kept).
    assert.equal(icon.image.readUInt32BE(16), icon.width);
    assert.equal(icon.image.readUInt32BE(20), icon.height);
    assert.equal(icon.image[24], 8);
    assert.equal(icon.image[25], 6);
  }
});

test('the version block says 1.0.0 in US English, Unicode, for an application', async () => {
  const root = parseVersionBlock(await resource(16, 1));
  assert.equal(root.key, 'VS_VERSION_INFO');
  const fixed = root.value;
  assert.equal(fixed.readUInt32LE(0), 0xfeef04bd, 'VS_FIXEDFILEINFO signature');
  assert.deepEqual([fixed.readUInt32LE(8), fixed.readUInt32LE(12)], [0x00010000, 0], 'file version 1.0.0.0');
  assert.deepEqual([fixed.readUInt32LE(16), fixed.readUInt32LE(20)], [0x00010000, 0], 'product version 1.0.0.0');
  assert.equal(fixed.readUInt32LE(36), 1, 'file type VFT_APP');

  const table = root.children.find((c) => c.key === 'StringFileInfo').children;
  assert.deepEqual(table.map((t) => t.key), ['040904b0']);
  const strings = Object.fromEntries(table[0].children.map((s) => [s.key, s.value]));
  assert.deepEqual(strings, {
    FileDescription: 'Kelvo Dashmere - casual racing game',
    FileVersion: '1.0.0',
    ProductName: 'Kelvo Dashmere',
    ProductVersion: '1.0.0',
  });
  const translation = root.children.find((c) => c.key === 'VarFileInfo').children[0].value;
  assert.deepEqual([translation.readUInt16LE(0), translation.readUInt16LE(2)], [0x409, 1200]);
});

test('the manifest asks for per-monitor DPI awareness v2, common controls 6 and no elevation', async () => {
  const xml = (await resource(24, 1)).toString('utf8');
  assert.match(xml, /<assemblyIdentity type="win32" name="KelvoDashmere" version="1\.0\.0\.0" processorArchitecture="\*"\/>/);
  assert.match(xml, /<description>Kelvo Dashmere<\/description>/);
  assert.match(xml, /<dpiAware [^>]*>true<\/dpiAware>/);
  assert.match(xml, /<dpiAwareness [^>]*>permonitorv2,system<\/dpiAwareness>/);
  assert.match(xml, /<requestedExecutionLevel level="asInvoker" uiAccess="false"\/>/);
  assert.match(xml, /name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"/);
  const systems = [...xml.matchAll(/<supportedOS Id="(\{[0-9a-f-]+\})"\/>/g)].map((m) => m[1]);
  assert.deepEqual(systems, [
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}', // 7
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}', // 8
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}', // 8.1
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}', // 10 and 11
  ]);
});

test('it is a 64-bit GUI program: no console window opens with it', async () => {
  const headers = (await tool('x86_64-w64-mingw32-objdump', ['-p', GAME_EXE])).toString();
  assert.match(headers, /^Magic\s+020b\s+\(PE32\+\)/m);
  assert.match(headers, /^Subsystem\s+00000002\s+\(Windows GUI\)/m);
});
