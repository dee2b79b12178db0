#include <cmath>

#include "content/download_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

eng::Routine DownloadManager::SizedDownload(const std::string& url, const std::string& localPath,
                                            std::shared_ptr<eng::HttpRequest>& slot,
                                            const std::function<void(float)>& onProgress,
                                            std::shared_ptr<eng::HttpRequest>& request) {
  request = engine().http().Head(url, eng::HttpOptions(timeouts.sizeQuery));
  slot = request;
  // Captured by reference: GCC 12 destroys the temporaries of a co_await
  // expression twice, so they must own nothing.
  co_await eng::Until([&request] { return request->IsDone(); });
  const std::optional<std::int64_t> announced = SizeWithRoom(*request);
  if (!announced) {
    request.reset();
    co_return;
  }

  // Only a body of the announced size is the file asked for (not a 204, not
  // an error page); one past it would fill the store, so it stops there.
  eng::HttpOptions options(timeouts.video, localPath);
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
