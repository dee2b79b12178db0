#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct mpv_render_context;

namespace plat {

// The software picture path of an mpv render context (MPV_RENDER_API_TYPE_SW):
// a thread of its own has mpv convert each new frame into memory as soon as
// it is due, so that the main thread only uploads the newest one. Three
// buffers, reused from frame to frame: one being uploaded, the newest, and
// the one being converted.
class MpvSoftwarePicture {
 public:
  // Takes over the context's update callback; the context must outlive this.
  explicit MpvSoftwarePicture(mpv_render_context* context);
  ~MpvSoftwarePicture();
  MpvSoftwarePicture(const MpvSoftwarePicture&) = delete;
  MpvSoftwarePicture& operator=(const MpvSoftwarePicture&) = delete;

  // Main thread, GL context current: the size frames are converted at from
  // now on, and uploads the newest frame of that size into the bound
  // GL_TEXTURE_2D when one came since the last call. True when it did.
  bool UploadNewest(int width, int height);

 private:
  struct Buffer {
    std::vector<unsigned char> bytes;
    unsigned char* pixels = nullptr;  // 64-byte aligned start in bytes
    size_t stride = 0;
    int width = 0, height = 0;
    void Fit(int w, int h);
  };
  static void OnUpdate(void* self);
  void Run();
  bool Convert(Buffer& buffer, int width, int height);

  mpv_render_context* context_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool update_ = false;  // mpv has something new
  int width_ = 0, height_ = 0;
  Buffer buffers_[3];
  int newest_ = -1;     // converted, not yet uploaded
  int uploading_ = -1;  // read by the main thread
  std::thread thread_;
};

}  // namespace plat
