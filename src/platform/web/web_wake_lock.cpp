/*
 * Shares one browser wake lock among several holders, each a bit in an object kept on the page's
 * window. KeepScreenAwake sets or clears a bit and runs the update function, which also runs when
 * the page's visibility changes. The request is asynchronous, so ScreenKeptAwake turns true only
 * after the grant, and a grant that finds no holder left is released at once.
 */
#include "platform/web/web_wake_lock.h"

#include <emscripten/emscripten.h>

namespace plat::web {

namespace {

// clang-format off
EM_JS(void, WebKeepAwake, (int holder, int on), {
  const w = (window.aed360WakeLock = window.aed360WakeLock || {holders : 0, lock : null, asking : false});
  w.holders = on ? (w.holders | holder) : (w.holders & ~holder);
  w.update = w.update || (() => {
    if (!w.holders) {
      if (w.lock) w.lock.release().catch(() => {});
      // Forgotten without waiting for the release, whose listener compares locks and so leaves a
      // newer one in place.
      w.lock = null;
      return;
    }
    if (w.lock || w.asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    w.asking = true;
    navigator.wakeLock.request('screen')
        .then((lock) => {
          w.asking = false;
          if (!w.holders) { lock.release().catch(() => {}); return; }
          w.lock = lock;
          lock.addEventListener('release', () => { if (w.lock === lock) w.lock = null; });
        })
        .catch((e) => {
          w.asking = false;
          if (!w.said) console.warn('aed360: the screen cannot be kept awake: ' + e);
          w.said = true;
        });
  });
  if (!w.listening) {
    w.listening = true;
    document.addEventListener('visibilitychange', w.update);
  }
  w.update();
});

EM_JS(int, WebKeptAwake, (), { return window.aed360WakeLock && window.aed360WakeLock.lock ? 1 : 0; });
// clang-format on

}  // namespace

void KeepScreenAwake(AwakeHolder holder, bool on) { WebKeepAwake(static_cast<int>(holder), on ? 1 : 0); }

bool ScreenKeptAwake() { return WebKeptAwake() != 0; }

}  // namespace plat::web
