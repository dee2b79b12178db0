#pragma once
#include <string>

#include "engine/object.h"
#include "engine/video_player.h"

namespace eng {

// The headless player: no decoding, its clock is the engine's virtual clock
// (it advances by each frame's dt while playing). It still opens the file to
// learn the video's length and reports a file it cannot open or read.
class SimulatedVideoPlayer : public VideoPlayer360 {
 public:
  void LoadVideo(const std::string& path, bool play) override;
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool isPlaying() const override { return playing_; }
  double time() const override { return time_; }
  void SetTime(double seconds) override;
  double length() const override { return length_; }

  const std::string& loadedPath() const { return path_; }

  void Update() override;
  void OnDisable() override;

 private:
  void ReachEnd();

  std::string path_;
  bool loaded_ = false;
  bool playing_ = false;
  bool endRaised_ = false;
  double time_ = 0;
  double length_ = 0;
  std::string pendingError_;
  bool errorPending_ = false;
};

// The engine's first video-player back end: simulated players.
class SimulatedVideoPlayerFactory : public VideoPlayerFactory {
 public:
  VideoPlayer360* AddPlayer(Object& object) override { return object.AddComponent<SimulatedVideoPlayer>(); }
};

}  // namespace eng
