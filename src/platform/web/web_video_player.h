#pragma once
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/video_player.h"

namespace plat::web {

// VideoPlayer360 on the page's HTMLVideoElement. The element decodes on the
// browser's side; the player keeps its outcomes (loaded, ended, failed) as
// the element's events leave them and raises them from Update on the main
// thread. It opens what the storage names as its PlayableLocation: an
// address (object URL, http) as it is, a file of the page's file system
// through an object URL of its bytes.
//
// In the frame, with the WebGL context current:
//   player->UploadFrame();
//   bind player->Texture() (GL_TEXTURE_2D, RGBA) on the video sphere.
// UploadFrame copies the element's picture into the texture only when the
// element has presented a new frame since the last copy. Texture() is 0 until
// the first picture arrived. Row 0 of the texture is the top of the picture.
class WebVideoPlayer : public eng::VideoPlayer360 {
 public:
  WebVideoPlayer();
  ~WebVideoPlayer() override;

  void LoadVideo(const std::string& path, bool play) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool isPlaying() const override { return playing_; }
  double time() const override;
  void SetTime(double seconds) override;
  double length() const override { return state_ == State::Loaded ? duration_ : 0; }

  // WebGL context current. True when a new picture reached the texture.
  bool UploadFrame();
  unsigned Texture() const { return hasPicture_ ? texture_ : 0; }
  // Pictures copied into the texture since the player was made (benchmarks).
  long long uploads() const { return uploads_; }
  // Frees the texture (context current, or lost).
  void ReleaseGl();

  void Update() override;
  void OnDisable() override;

 protected:
  void ApplyAudioVolume(int track) override;

 private:
  enum class State { Idle, Loading, Loaded, Failed };
  void Fail(const std::string& message);
  void TakeElementEvents();

  int id_ = 0;  // the element's number in the page
  State state_ = State::Idle;
  bool wantPlay_ = false;
  bool playing_ = false;
  bool endRaised_ = false;
  bool errorPending_ = false;
  std::string pendingError_;
  double duration_ = 0;
  unsigned texture_ = 0;
  bool hasPicture_ = false;
  long long uploads_ = 0;
};

// Makes every player the scenes create a WebVideoPlayer and knows them, so
// the frame reaches their pictures without asking what kind a player is.
class WebVideoPlayerFactory : public eng::VideoPlayerFactory {
 public:
  eng::VideoPlayer360* AddPlayer(eng::Object& object) override;
  // The live player of this factory that is `player`, or null.
  WebVideoPlayer* Find(const eng::VideoPlayer360* player) const;
  std::vector<WebVideoPlayer*> Players() const;

 private:
  std::vector<eng::Ref<WebVideoPlayer>> players_;
};

}  // namespace plat::web
