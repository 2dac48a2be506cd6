// Serves the repository root on loopback so tools/gallery.html can load the game's modules.
//   node tools/gallery-serve.js [port]     (default port 8090)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.js';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const port = Number(process.argv[2] ?? 8090);
const { url } = await startServer(ROOT, port);
console.log(`gallery: ${url}tools/gallery.html (Ctrl+C to stop)`);
