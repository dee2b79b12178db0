#include "platform/web/web_storage_estimate.h"

#include <emscripten.h>

// clang-format off
// The state lives in the page (shared by every caller): megabytes, -2 while
// pending, -1 when unavailable. Asking again while a question is out is a no-op.
EM_JS(void, WebAskStorageEstimate, (), {
  var s = Module.aed360Estimate || (Module.aed360Estimate = {megabytes: -2, askedAt: 0, asking: false});
  s.askedAt = Date.now();
  var storage = typeof navigator !== "undefined" ? navigator.storage : undefined;
  if (!storage || typeof storage.estimate !== "function") {
    s.megabytes = -1;
    return;
  }
  if (s.asking) return;
  s.asking = true;
  var settle = function(value) { s.asking = false; s.megabytes = value; };
  try {
    storage.estimate().then(function(e) {
      var quota = Number(e && e.quota);
      var usage = Number(e && e.usage) || 0;
      if (!isFinite(quota) || quota < 0) { settle(-1); return; }
      settle(Math.max(0, Math.floor((quota - usage) / 1048576)));
    }, function() { settle(-1); });
  } catch (err) {
    settle(-1);
  }
});

EM_JS(double, WebStorageEstimateMegabytes, (), {
  var s = Module.aed360Estimate;
  return s ? s.megabytes : -3;
});

EM_JS(double, WebStorageEstimateAge, (), {
  var s = Module.aed360Estimate;
  return s ? (Date.now() - s.askedAt) / 1000 : 1e9;
});
// clang-format on

namespace plat::web {
namespace {

// Space changes slowly and other tabs may use it: asked again this often.
constexpr double kRefreshSeconds = 30;

}  // namespace

StorageEstimate CurrentStorageEstimate() {
  if (WebStorageEstimateAge() > kRefreshSeconds) WebAskStorageEstimate();
  const double megabytes = WebStorageEstimateMegabytes();
  StorageEstimate estimate;
  if (megabytes == -1) {
    estimate.state = StorageEstimate::State::Unavailable;
  } else if (megabytes >= 0) {
    estimate.state = StorageEstimate::State::Known;
    estimate.megabytes = static_cast<long long>(megabytes);
  }
  return estimate;
}

void RefreshStorageEstimate() { WebAskStorageEstimate(); }

}  // namespace plat::web
