#pragma once
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/keyed_event.h"
#include "engine/ref.h"

namespace eng {

class Engine;
struct VideoClip;

// The 360-degree video player of a scene object. Back ends implement the
// operations; events are raised on the main thread from the player's Update
// (never from inside a call such as LoadVideo), so a listener may call back
// into the player freely.
class VideoPlayer360 : public Component {
 public:
  static constexpr int kAudioTracks = 8;

  // Opens a stored file's path (or an address, where the back end can
  // stream) and, with play, starts playing once it is open. Back ends open
  // what the storage names as its PlayableLocation (engine/storage.h). Failure (also an empty path)
  // comes back through errorReceived.
  virtual void LoadVideo(const std::string& path, bool play) = 0;
  // A clip from an asset archive; a null clip is reported as an error.
  void LoadClip(const VideoClip* clip, bool play);

  virtual void Play() = 0;
  // Holds the position; isPlaying() is false as soon as this returns.
  virtual void Pause() = 0;
  // Ends playback and rewinds to the start; the video stays loaded.
  virtual void Stop() = 0;
  // True only while playback advances.
  virtual bool isPlaying() const = 0;

  // Seconds from the start of the video.
  virtual double time() const = 0;
  // Seeks; clamped to [0, length()]. Ignored before a video is loaded.
  virtual void SetTime(double seconds) = 0;
  // Duration of the loaded video; 0 before one is loaded.
  virtual double length() const = 0;

  // Volume 0..1 (clamped) of an audio track; tracks outside the range are ignored.
  void SetAudioVolume(int track, double volume);
  double GetAudioVolume(int track) const;

  // Raises the error event (back ends on a failed load; the headless driver).
  void RaiseError(const std::string& message);

  // Scene settings.
  bool autoPlay = false;
  Ref<Object> videoSphere;  // the object on whose inside the video is drawn

  KeyedEvent<VideoPlayer360*> endReached;                         // once per playthrough
  KeyedEvent<VideoPlayer360*, const std::string&> errorReceived;  // the message says why

 protected:
  void RaiseEnd() { endReached.Invoke(this); }
  // Called after a track's volume changed.
  virtual void ApplyAudioVolume(int track) { (void)track; }

 private:
  std::array<double, kAudioTracks> volumes_{1, 1, 1, 1, 1, 1, 1, 1};
};

// Makes the players of the scenes: the engine's video-player slot. The
// factory adds its back end's player component to the object and returns it
// (never null).
class VideoPlayerFactory {
 public:
  virtual ~VideoPlayerFactory() = default;
  virtual VideoPlayer360* AddPlayer(Object& object) = 0;
};

// The player of the engine's installed factory, added to the object.
VideoPlayer360* AddVideoPlayer(Object& object);

// The first player of the running scenes that is not being destroyed, or null
// (the headless driver's video-seek and video-error act on it).
VideoPlayer360* FindLiveVideoPlayer(Engine& engine);

}  // namespace eng
