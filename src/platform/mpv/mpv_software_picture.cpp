/*
 * Converts mpv's frames into memory on a worker thread and uploads the newest one on the GL
 * thread. mpv's callback sets update_ and wakes Run, which converts into a free buffer and
 * publishes its index in newest_. UploadNewest claims that index, uploads the pixels and then
 * frees the buffer. mutex_ guards the flags, the wanted size and the indices; converting and
 * uploading run without it.
 */
#include "platform/mpv/mpv_software_picture.h"

#include <epoxy/gl.h>
#include <mpv/render.h>

#include <cstdint>

namespace plat {

void MpvSoftwarePicture::Buffer::Fit(int w, int h) {
  if (w == width && h == height) return;
  // Rounds each row up to a multiple of 64 bytes: 1918 pixels take 7672 bytes, so the stride is
  // 7680.
  stride = (size_t(w) * 4 + 63) / 64 * 64;
  bytes.assign(stride * size_t(h) + 64, 0);
  const auto address = reinterpret_cast<uintptr_t>(bytes.data());
  // The 64 spare bytes leave room for this shift: an address 16 past a boundary moves on by 48.
  pixels = bytes.data() + (64 - address % 64) % 64;
  width = w;
  height = h;
}

MpvSoftwarePicture::MpvSoftwarePicture(mpv_render_context* context) : context_(context) {
  thread_ = std::thread([this] { Run(); });
  mpv_render_context_set_update_callback(context_, &MpvSoftwarePicture::OnUpdate, this);
}

MpvSoftwarePicture::~MpvSoftwarePicture() {
  // The callback is removed first, so that OnUpdate cannot reach this object while it is being
  // torn down.
  mpv_render_context_set_update_callback(context_, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// On one of mpv's threads: no mpv call may be made from here.
void MpvSoftwarePicture::OnUpdate(void* self) {
  auto* picture = static_cast<MpvSoftwarePicture*>(self);
  {
    std::lock_guard<std::mutex> lock(picture->mutex_);
    picture->update_ = true;
  }
  picture->wake_.notify_one();
}

void MpvSoftwarePicture::Run() {
  int lastWidth = 0, lastHeight = 0;
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || update_; });
    if (stop_) return;
    update_ = false;
    const int width = width_, height = height_;
    // At most two of the three buffers are taken, so the search stops by 2: newest_ 0 and
    // uploading_ 1 give 2.
    int target = 0;
    while (target == newest_ || target == uploading_) ++target;
    lock.unlock();

    const uint64_t flags = mpv_render_context_update(context_);
    const bool resized = width != lastWidth || height != lastHeight;
    // A skip leaves the last size alone, so the first real size counts as resized and converts
    // without waiting for a new frame.
    if (width <= 0 || height <= 0 || (!(flags & MPV_RENDER_UPDATE_FRAME) && !resized)) continue;
    const bool converted = Convert(buffers_[target], width, height);
    lastWidth = width;
    lastHeight = height;
    lock.lock();
    if (converted) newest_ = target;
  }
}

bool MpvSoftwarePicture::Convert(Buffer& buffer, int width, int height) {
  buffer.Fit(width, height);  // allocates only when the size changes
  int size[2] = {width, height};
  char format[] = "rgb0";
  int block = 0;  // mpv already called when the frame was due
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, size},
      {MPV_RENDER_PARAM_SW_FORMAT, format},
      {MPV_RENDER_PARAM_SW_STRIDE, &buffer.stride},
      {MPV_RENDER_PARAM_SW_POINTER, buffer.pixels},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  return mpv_render_context_render(context_, params) >= 0;
}

bool MpvSoftwarePicture::UploadNewest(int width, int height) {
  int index = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (width != width_ || height != height_) {
      width_ = width;
      height_ = height;
      update_ = true;  // the current frame again, at the new size
      wake_.notify_one();
    }
    // Leaves -1 behind, so a converted frame is claimed once; Run keeps off its buffer while
    // uploading_ names it.
    std::swap(index, newest_);
    uploading_ = index;
  }
  const Buffer* b = index >= 0 ? &buffers_[index] : nullptr;
  const bool upload = b && b->width == width && b->height == height;
  if (upload) {
    // Rows are 64-byte aligned: any unpack alignment fits them.
    GLint rowLength = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    // Counted in pixels, not bytes: a stride of 7680 gives 1920.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(b->stride / 4));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, b->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  uploading_ = -1;
  return upload;
}

}  // namespace plat
