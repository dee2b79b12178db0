#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/video_data_to_select.h"
#include "core/video_filter.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace aed {

// The content client: the video database, the local store, downloads and the
// version check. It lives on the application manager's object.
class DownloadManager : public eng::Component {
 public:
  static eng::Ref<DownloadManager> i;

  std::string serverUrl;
  std::string storagePathFolderName;
  std::vector<VideoDataToSelect> DBvideo;
  int freeSizeAddition = 50;

  void Awake() override;

  static std::string LocalPath(const std::string& fileName);
  const VideoDataToSelect* GetVideo(const VideoFilter& filter) const;
  bool IsVideoExistInLocal(const VideoFilter& filter);
  bool IsBundleInLocal(const VideoFilter& filter);
  void Deletevideo(const VideoDataToSelect& vid);
  void DeleteAllVideoFile();

  void StartDownload(const VideoFilter& filter, std::function<void(float)> onDownLoadingUpdate,
                     std::function<void()> onComplete, std::function<void()> onFail);
  void AbortDownload();
  eng::Routine VersioningCheck();
};

}  // namespace aed
