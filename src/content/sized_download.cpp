#include <cmath>

#include "content/download_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

double DownloadManager::Timeouts::DeadlineFor(long long bodyBytes) const {
  if (bodyBytes <= 0 || deadlineBytesPerSecond <= 0) return deadline;
  return deadline + static_cast<double>(bodyBytes) / static_cast<double>(deadlineBytesPerSecond);
}

eng::HttpOptions DownloadManager::Paced(double timeout, long long bodyBytes, std::string file) const {
  eng::HttpOptions options(timeout, std::move(file));
  options.minBytesPerSecond = timeouts.minBytesPerSecond;
  options.lowSpeedSeconds = timeouts.lowSpeedSeconds;
  options.deadlineSeconds = timeouts.DeadlineFor(bodyBytes);
  return options;
}

eng::Routine DownloadManager::SizedDownload(const std::string& url, const std::string& localPath,
                                            std::shared_ptr<eng::HttpRequest>& slot,
                                            const std::function<void(float)>& onProgress,
                                            std::shared_ptr<eng::HttpRequest>& request) {
  request = engine().http().Head(url, Paced(timeouts.sizeQuery, 0));
  slot = request;
  // The wait shows the panel with its cancel: a slow server is seen, and
  // can be left, before a byte of the video comes.
  while (!request->IsDone()) {
    if (onProgress) onProgress(0);
    co_await eng::NextFrame();
  }
  const std::optional<std::int64_t> announced = SizeWithRoom(*request);
  if (!announced) {
    request.reset();
    co_return;
  }

  // Only a body of the announced size is the file asked for (not a 204, not
  // an error page); one past it would fill the store, so it stops there.
  eng::HttpOptions options = Paced(timeouts.video, *announced, localPath);
  options.expectedBodyBytes = *announced;
  request = engine().http().Get(url, options);
  slot = request;
  eng::Log::Info("NET:SEND WEB REQUEST (<VIDEO>)");
  while (!request->IsDone()) {
    if (onProgress) onProgress(std::trunc(request->Progress() * 100.0f));
    co_await eng::NextFrame();
  }
}

}  // namespace aed
