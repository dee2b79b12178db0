#include "engine/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/video_clip.h"

namespace eng {

void VideoPlayer360::LoadClip(const VideoClip* clip, bool play) {
  if (!clip) {
    // Reported like a failed open, so that a missing asset still reaches the
    // error listeners (the experience falls back to another copy on it).
    LoadVideo(std::string(), false);
    return;
  }
  LoadVideo(clip->path, play);
}

void VideoPlayer360::SetAudioVolume(int track, double volume) {
  if (track < 0 || track >= kAudioTracks || std::isnan(volume)) return;
  volumes_[size_t(track)] = std::clamp(volume, 0.0, 1.0);
  ApplyAudioVolume(track);
}

double VideoPlayer360::GetAudioVolume(int track) const {
  if (track < 0 || track >= kAudioTracks) return 0;
  return volumes_[size_t(track)];
}

void VideoPlayer360::RaiseError(const std::string& message) { errorReceived.Invoke(this, message); }

VideoPlayer360* AddVideoPlayer(Object& object) { return object.engine().videoPlayers().AddPlayer(object); }

VideoPlayer360* FindLiveVideoPlayer(Engine& engine) { return engine.FindComponent<VideoPlayer360>(); }

}  // namespace eng
