#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/video_player.h"
#include "platform/mpv/mpv_software_picture.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace plat {

// How the picture reaches the texture. OpenGl: mpv draws it with the GPU.
// Software: mpv converts it on the CPU into memory and the player uploads it,
// far cheaper than mpv's GPU path run by a software OpenGL. Automatic: the
// software path on a software OpenGL, mpv's OpenGL path otherwise.
enum class MpvPicturePath { Automatic, OpenGl, Software };

// Where the mpv back end sends its pictures and sound.
struct MpvOptions {
  // Draw frames through the mpv render API into a texture. Needs
  // getProcAddress, and the player must be created on the GL thread with the
  // context current. Off: video is decoded and dropped (vo=null), for runs
  // without a window.
  bool renderVideo = false;
  MpvPicturePath picturePath = MpvPicturePath::Automatic;
  void* (*getProcAddress)(void* ctx, const char* name) = nullptr;
  void* getProcAddressCtx = nullptr;
  // Off: audio is decoded and dropped (ao=null), keeping real-time pacing.
  bool audioOutput = false;
};

// VideoPlayer360 on libmpv. mpv decodes on its own threads; the player polls
// mpv's events once a frame from Update on the main thread (never waiting),
// keeps the values it reports (time, length, playing) from them, and sends
// every command asynchronously so that no call waits on the decoder.
//
// In the window, once per frame on the GL thread:
//   player->RenderFrame(player->videoWidth(), player->videoHeight());
//   bind player->GlTexture() (GL_TEXTURE_2D, RGBA8) on the video sphere.
// RenderFrame draws into the player's own framebuffer object (or uploads the
// newest picture mpv converted in memory), restores the framebuffer binding,
// viewport and unpack row length, and may change other GL state (textures,
// program, blending): set what the renderer needs afterwards. Row 0 of the
// texture (v = 0) is the top of the picture. The texture lives as long as the
// player; call ReleaseGl() before the GL context goes if the player outlives it.
class MpvVideoPlayer : public eng::VideoPlayer360 {
 public:
  explicit MpvVideoPlayer(MpvOptions options = {});
  ~MpvVideoPlayer() override;

  void LoadVideo(const std::string& path, bool play) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool isPlaying() const override { return playing_; }
  double time() const override { return time_; }
  void SetTime(double seconds) override;
  double length() const override { return lengthKnown_ ? duration_ : 0; }

  // Size of the decoded picture (0 until a video with a picture is open).
  int videoWidth() const { return int(width_); }
  int videoHeight() const { return int(height_); }

  // GL thread only. Draws the newest frame into the texture, (re)allocating
  // it at width x height. True when a frame was drawn.
  bool RenderFrame(int width, int height);
  unsigned GlTexture() const { return texture_; }
  // The path chosen when the render context was made.
  bool softwarePicture() const { return software_; }
  // Frees the render context and the GL objects (GL thread, context current).
  void ReleaseGl();

  void Update() override;
  void OnDisable() override;

 protected:
  void ApplyAudioVolume(int track) override;

 private:
  // Ended: mpv has closed the file at its end; Play or a seek opens it again.
  enum class State { Idle, Loading, Loaded, Ended, Failed };

  bool StartMpv(const MpvOptions& options);
  bool CreateRenderContext(const MpvOptions& options);
  bool EnsureTarget(int width, int height);
  bool EnsureFramebuffer();
  bool RenderGl(int width, int height);
  void Handle(const mpv_event& e);
  void OnCommandReply(const mpv_event& e);
  void OnProperty(const mpv_event& e);
  void OnEndFile(const mpv_event& e);
  void Open(double start, bool play);
  void OnFileLoaded();
  void OnEof();
  void ReachEnd();
  void Fail(const std::string& message);
  void SetPause(bool pause);
  void Seek(double seconds);
  // Playing, or an outcome or a picture is still to come.
  bool NeedsFrames() const;

  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::string startError_;  // why mpv could not be started

  State state_ = State::Idle;
  std::string path_;
  bool lengthKnown_ = false;
  uint64_t generation_ = 0;     // counts loads; replies of older loads are ignored
  int64_t expectedEntry_ = -1;  // mpv's playlist entry of the current load
  int64_t startedEntry_ = -1;   // entry of the last file mpv started
  bool fileOpen_ = false;       // mpv has opened the file of the current load
  bool wantPlay_ = false;
  bool playing_ = false;
  bool seeking_ = false;  // time-pos is stale until the seek lands
  bool endRaised_ = false;
  bool endDue_ = false;          // the end is raised on the next Update
  bool eofWhilePaused_ = false;  // ended while held: its end is raised on Play
  bool errorPending_ = false;
  std::string pendingError_;
  std::string lastLogError_;  // mpv's own last error line for the current load

  int pictureFrames_ = 0;

  double time_ = 0;
  double duration_ = 0;
  int64_t width_ = 0;
  int64_t height_ = 0;

  bool software_ = false;
  std::unique_ptr<MpvSoftwarePicture> picture_;  // the software path's converter

  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

// Makes every player the scenes create an MpvVideoPlayer with these options,
// and knows its players, so the window reaches their pictures without asking
// what kind a scene's player is.
class MpvVideoPlayerFactory : public eng::VideoPlayerFactory {
 public:
  explicit MpvVideoPlayerFactory(MpvOptions options) : options_(options) {}
  eng::VideoPlayer360* AddPlayer(eng::Object& object) override;
  // The live mpv player that is `player`, or null (another back end's, or gone).
  MpvVideoPlayer* Find(const eng::VideoPlayer360* player) const;
  // Every live player this factory made (ReleaseGl before the context goes).
  std::vector<MpvVideoPlayer*> Players() const;

 private:
  MpvOptions options_;
  std::vector<eng::Ref<MpvVideoPlayer>> players_;
};

}  // namespace plat
