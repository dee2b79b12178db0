/*
 * Plays a video without decoding it: a load reads only the length, and Update moves the clock by
 * each frame's delta until it reaches that length. A failed load is kept and raised by the next
 * Update, after LoadVideo has returned. While playing, each Update requests another frame.
 */
#include "engine/simulated_video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/mp4_duration.h"
#include "engine/storage.h"

namespace eng {

void SimulatedVideoPlayer::LoadVideo(const std::string& path, bool play) {
  engine().RequestFrame();  // the next Update reports the outcome
  path_ = path;
  loaded_ = false;
  playing_ = false;
  endRaised_ = false;
  time_ = 0;
  length_ = 0;
  if (path.empty()) {
    pendingError_ = "no video to open";
    errorPending_ = true;
    return;
  }
  Mp4Duration d = ReadMp4Duration(CurrentStorage().PlayableLocation(path));
  if (!d.ok) {
    pendingError_ = "cannot open video " + path + ": " + d.error;
    errorPending_ = true;
    return;
  }
  errorPending_ = false;  // a newer load supersedes an unreported failure
  loaded_ = true;
  length_ = d.seconds;
  playing_ = play;
}

void SimulatedVideoPlayer::Play() {
  if (!loaded_) return;
  if (endRaised_) {  // played through: play again from the start
    time_ = 0;
    endRaised_ = false;
  }
  playing_ = true;
  engine().RequestFrame();
}

void SimulatedVideoPlayer::Pause() { playing_ = false; }

void SimulatedVideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  endRaised_ = false;
}

void SimulatedVideoPlayer::SetTime(double seconds) {
  if (!loaded_ || std::isnan(seconds)) return;
  // With a length of 10, 12 becomes 10 and -3 becomes 0.
  time_ = std::clamp(seconds, 0.0, length_);
  if (time_ < length_) endRaised_ = false;
}

void SimulatedVideoPlayer::Update() {
  if (errorPending_) {
    // Cleared before raising, so a failed load made by a listener stays pending for the next
    // Update.
    errorPending_ = false;
    const std::string message = std::move(pendingError_);  // a listener may load again
    RaiseError(message);
  }
  if (!playing_) return;
  time_ += engine().deltaTime();
  if (time_ >= length_) ReachEnd();
  // Tested again: ReachEnd stops playback, but an end listener may have restarted it.
  if (playing_) engine().RequestFrame();  // the clock moves with the frames
}

void SimulatedVideoPlayer::ReachEnd() {
  time_ = length_;
  playing_ = false;
  if (endRaised_) return;
  // Set before raising, so a listener that calls Play rewinds to 0.
  endRaised_ = true;
  RaiseEnd();
}

void SimulatedVideoPlayer::OnDisable() { Pause(); }

}  // namespace eng
