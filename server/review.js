// Inputs no person makes. A thumb on a pad or fingers on keys change what they hold a few
// times a second, at most about ten when tapping hard; a program can change it every step.
// A run that keeps changing its flags faster than a person can, for seconds together, is
// kept but held for a moderator before it goes on the board.

/** The window the rate is taken over, in steps: three seconds. */
export const REVIEW_WINDOW = 180;
/** Changes within one window that no person sustains: fifteen a second. */
export const REVIEW_CHANGES = 45;

/**
 * Why a run's inputs are held for review, or null when a person could have made them.
 * @param {ArrayLike<number>} flags every step's driving flags
 */
export function reviewOf(flags) {
  let inWindow = 0;
  let worst = 0;
  for (let i = 1; i < flags.length; i++) {
    if (flags[i] !== flags[i - 1]) inWindow++;
    const out = i - REVIEW_WINDOW;
    if (out >= 1 && flags[out] !== flags[out - 1]) inWindow--;
    if (inWindow > worst) worst = inWindow;
  }
  if (worst <= REVIEW_CHANGES) return null;
  const perSecond = Math.round((worst * 60) / REVIEW_WINDOW);
  return `inputs change ${perSecond} times a second for ${REVIEW_WINDOW / 60} s (a person manages at most ${REVIEW_CHANGES * 60 / REVIEW_WINDOW})`;
}
