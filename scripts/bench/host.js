// Desktop host benchmark: time from starting the program to the first painted frame of the
// game in its window, and the resident memory of the host process and of the browser view's
// processes once the start screen is up. Runs the real binary in a private Xvfb + openbox.
// Targets: first frame within 1.5 s; host process under 40 MB resident.
//   ./bench host            (builds the host first if needed)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  ROOT, GAME_BINARY, startDisplay, startHost, tempAppData, findWindow, grab, regionStats, sleep, descendants,
} from '../../tests/desktop/x11.js';

const RUNS = Number(process.env.BENCH_RUNS ?? 5);

execFileSync(path.join(ROOT, 'scripts', 'build-host.sh'), { stdio: 'inherit' });

function statusKiB(pid, field) {
  try {
    const m = new RegExp(`${field}:\\s+(\\d+) kB`).exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}
const rssKiB = (pid) => statusKiB(pid, 'VmRSS');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (kib) => (kib / 1024).toFixed(1);

const screen = await startDisplay(1920, 1080);
const firstFrames = [];
const hostRss = [];
const hostAnon = [];
const viewRss = [];
try {
  for (let i = 0; i < RUNS; i++) {
    const appData = tempAppData('bench');
    const t0 = performance.now();
    const host = startHost(screen, appData, GAME_BINARY);
    try {
      const id = await findWindow(screen);
      // The first grab that is not one flat colour: the page has painted.
      let firstFrame = null;
      while (firstFrame === null && performance.now() - t0 < 20000) {
        const img = await grab(screen, id).catch(() => null);
        if (img && regionStats(img, { x: 0, y: 0, width: img.width, height: img.height }).spread > 8) firstFrame = performance.now() - t0;
      }
      if (firstFrame === null) throw new Error('no frame painted within 20 s');
      await sleep(3000);
      const own = rssKiB(host.proc.pid);
      const ownAnon = statusKiB(host.proc.pid, 'RssAnon');
      const ownFile = statusKiB(host.proc.pid, 'RssFile');
      const kids = descendants(host.proc.pid).map((p) => ({ ...p, rss: rssKiB(p.pid) }));
      const kidsTotal = kids.reduce((s, p) => s + p.rss, 0);
      firstFrames.push(firstFrame);
      hostRss.push(own);
      hostAnon.push(ownAnon);
      viewRss.push(kidsTotal);
      console.log(`run ${i + 1}: first frame ${firstFrame.toFixed(0)} ms; host ${mb(own)} MB (private ${mb(ownAnon)} MB, shared library pages ${mb(ownFile)} MB); view ${kids.map((p) => `${p.name} ${mb(p.rss)} MB`).join(', ')}`);
    } finally {
      await host.kill();
      fs.rmSync(appData, { recursive: true, force: true });
    }
  }
} finally {
  await screen.close();
}

const ff = median(firstFrames), hr = median(hostRss), vr = median(viewRss);
console.log(`first painted frame (median of ${RUNS}): ${ff.toFixed(0)} ms  (target 1500 ms: ${ff <= 1500 ? 'met' : 'NOT met'})`);
console.log(`host process resident (median): ${mb(hr)} MB  (target 40 MB: ${hr / 1024 < 40 ? 'met' : 'NOT met'})`);
console.log(`host process private memory (median, RssAnon): ${mb(median(hostAnon))} MB`);
console.log(`browser view processes resident (median, total): ${mb(vr)} MB`);
console.log('(first frame is measured by grabbing the window until it stops being one flat colour; grabs take tens of ms, so figures are upper bounds)');
