// The coin and star counters that several screens show in their corners.

import { getSave } from '../store.js';
import { starTotal } from '../save.js';

/** Every coin and star counter on the page, from the record in play. */
export function updateCounters() {
  const sv = getSave();
  for (const el of document.querySelectorAll('.coins-val')) el.textContent = String(sv.coins);
  for (const el of document.querySelectorAll('.stars-val')) el.textContent = String(starTotal(sv));
}
