// Handing a challenge code to the player: on the clipboard, and shown selected in a field so the
// player sees what was copied, or can copy it by hand where the page may not write the clipboard.

import { t } from '../i18n.js';

/**
 * Copies a code, shows it selected in the field and says in the status line how it went.
 * @param {string} code @param {HTMLInputElement} field @param {HTMLElement} status
 * @param {string} done what the status says once the code is on the clipboard
 */
export async function copyCode(code, field, status, done) {
  field.value = code;
  field.classList.remove('hidden');
  let copied = false;
  try {
    await navigator.clipboard.writeText(code);
    copied = true;
  } catch {
    copied = false;
  }
  field.focus();
  field.select();
  if (!copied) {
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
  }
  status.textContent = copied ? done : t('copy-not-allowed');
}
