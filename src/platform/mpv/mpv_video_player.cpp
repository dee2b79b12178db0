/*
 * Plays a video through libmpv and keeps its picture in a GL texture. Loads, seeks and pauses go
 * to mpv asynchronously; Update drains the events that answer them, and these move state_ on.
 * Errors, and ends reached while held, wait in flags until the events are drained. A generation
 * number on requests and a playlist entry id on files keep late answers to an earlier load from
 * touching the current one. RenderFrame runs apart from Update and fills the texture, through
 * mpv's OpenGL renderer or from frames converted in memory. The factory keeps references to the
 * players it adds to objects.
 */
#include "platform/mpv/mpv_video_player.h"

#include <epoxy/gl.h>
#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace plat {

namespace {

// reply_userdata of asynchronous requests: the kind in the top byte, the load
// generation below it.
enum ReplyKind : uint64_t { kReplyLoad = 1, kReplySeek = 2, kReplyOther = 3 };
// A load of generation 5 becomes 1 << 56 | 5, from which KindOf gets 1 and GenerationOf 5. The
// enum's 64-bit base type is what allows a shift by 56; the mask keeps the generation out of the
// kind's byte.
uint64_t Reply(ReplyKind kind, uint64_t generation) { return kind << 56 | (generation & ((1ull << 56) - 1)); }
ReplyKind KindOf(uint64_t userdata) { return ReplyKind(userdata >> 56); }
uint64_t GenerationOf(uint64_t userdata) { return userdata & ((1ull << 56) - 1); }

// Frames still asked for after a load or a seek has landed, for its picture
// to reach the texture while the video is held.
constexpr int kPictureFrames = 30;

// Observed properties, by reply_userdata.
enum Observed : uint64_t { kTimePos = 1, kDuration, kWidth, kHeight };

// mpv reports an unavailable property with another format and no value, so the format must be
// tested before data is read.
double AsDouble(const mpv_event_property& p, double fallback) {
  return p.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(p.data) : fallback;
}
int64_t AsInt(const mpv_event_property& p) { return p.format == MPV_FORMAT_INT64 ? *static_cast<int64_t*>(p.data) : 0; }

// A loadfile reply carries a map with the new entry's id. Without one the result is -1, which
// OnEndFile takes as no entry to listen to.
int64_t EntryIdOf(const mpv_node& result) {
  if (result.format != MPV_FORMAT_NODE_MAP) return -1;
  const mpv_node_list* map = result.u.list;
  for (int i = 0; i < map->num; ++i)
    if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
      return map->values[i].u.int64;
  return -1;
}

// Mesa's software rasterisers and other CPU renderers name themselves so.
bool IsSoftwareGl() {
  // Needs the GL context current; a null name counts as hardware.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string name = renderer;
  for (const char* mark : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (name.find(mark) != std::string::npos) return true;
  return false;
}

// A rejected option is logged and no more, so the player still starts with an mpv that lacks it.
void SetOption(mpv_handle* mpv, const char* name, const char* value) {
  if (mpv_set_option_string(mpv, name, value) < 0)
    eng::Log::Warn(std::string("video: mpv rejected option ") + name + "=" + value);
}

}  // namespace

// A failed start leaves mpv_ null and the reason in startError_, which LoadVideo then reports as
// its error.
MpvVideoPlayer::MpvVideoPlayer(MpvOptions options) {
  if (!StartMpv(options)) eng::Log::Error("video: cannot start mpv: " + startError_);
}

// The render context has to be freed before the mpv handle it was created on, and with the GL
// context current.
MpvVideoPlayer::~MpvVideoPlayer() {
  ReleaseGl();
  if (mpv_) mpv_terminate_destroy(mpv_);
}

bool MpvVideoPlayer::StartMpv(const MpvOptions& options) {
  // libmpv refuses to start under a locale with another decimal separator.
  if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr); !numeric || std::strcmp(numeric, "C") != 0)
    std::setlocale(LC_NUMERIC, "C");
  mpv_ = mpv_create();
  if (!mpv_) {
    startError_ = "mpv_create failed";
    return false;
  }
  // Without a function loader there is no picture at all, on the software path too.
  const bool render = options.renderVideo && options.getProcAddress;
  SetOption(mpv_, "config", "no");
  SetOption(mpv_, "terminal", "no");
  SetOption(mpv_, "input-default-bindings", "no");
  SetOption(mpv_, "load-scripts", "no");
  // Keeps mpv running with no file open: before the first load, after a stop and after the end of
  // a file.
  SetOption(mpv_, "idle", "yes");
  // mpv closes the file at its end: only then does it report a file of which
  // nothing could be decoded as an error.
  SetOption(mpv_, "keep-open", "no");
  SetOption(mpv_, "audio-display", "no");
  SetOption(mpv_, "vo", render ? "libmpv" : "null");
  // Software decoding: no probing of hardware decoder interops at start.
  SetOption(mpv_, "hwdec", "no");
  SetOption(mpv_, "gpu-hwdec-interop", "no");
  if (options.audioOutput)
    SetOption(mpv_, "audio-fallback-to-null", "yes");  // a machine without a sound device still plays
  else
    SetOption(mpv_, "ao", "null");
  // Nothing may run before it is asked to; Open sets the flag anew for each load.
  SetOption(mpv_, "pause", "yes");
  if (int rc = mpv_initialize(mpv_); rc < 0) {
    startError_ = mpv_error_string(rc);
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    return false;
  }
  mpv_request_log_messages(mpv_, "error");
  // These ids come back in reply_userdata of property events and may equal a ReplyKind's number,
  // since OnProperty and OnCommandReply read different event types.
  mpv_observe_property(mpv_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(mpv_, kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(mpv_, kWidth, "dwidth", MPV_FORMAT_INT64);
  mpv_observe_property(mpv_, kHeight, "dheight", MPV_FORMAT_INT64);
  // A missing picture does not fail the start: the sound plays on, and RenderFrame returns false
  // because render_ is null.
  if (render && !CreateRenderContext(options)) eng::Log::Warn("video: " + startError_ + "; playing without a picture");
  return true;
}

bool MpvVideoPlayer::CreateRenderContext(const MpvOptions& options) {
  software_ = options.picturePath == MpvPicturePath::Software ||
              (options.picturePath == MpvPicturePath::Automatic && IsSoftwareGl());
  mpv_opengl_init_params gl{options.getProcAddress, options.getProcAddressCtx};
  // With advanced control mpv would require an update call in answer to each of its callbacks;
  // without it, asking once per RenderFrame is enough.
  int advanced = 0;
  mpv_render_param glParams[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_param swParams[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (int rc = mpv_render_context_create(&render_, mpv_, software_ ? swParams : glParams); rc < 0) {
    startError_ = std::string("no mpv render context: ") + mpv_error_string(rc);
    render_ = nullptr;
    return false;
  }
  if (software_) picture_ = std::make_unique<MpvSoftwarePicture>(render_);
  return true;
}

// Clears each pointer and name it frees, so a second call, such as the destructor's, finds nothing
// left to do.
void MpvVideoPlayer::ReleaseGl() {
  picture_.reset();  // its thread uses the render context
  if (render_) {
    mpv_render_context_free(render_);
    render_ = nullptr;
  }
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  textureWidth_ = textureHeight_ = 0;
}

bool MpvVideoPlayer::EnsureTarget(int width, int height) {
  if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
  // A new size gives the same texture name new storage, so a name handed out earlier stays valid.
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Wraps round the sphere horizontally; clamped at the poles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The software picture's fourth byte is padding: the picture is opaque.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  textureWidth_ = width;
  textureHeight_ = height;
  // The software path writes the texture by upload and needs no framebuffer.
  return software_ || EnsureFramebuffer();
}

bool MpvVideoPlayer::EnsureFramebuffer() {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) {
    eng::Log::Error("video: the frame buffer for the video picture is incomplete");
    // Forgetting the size defeats EnsureTarget's early return, so that the next RenderFrame tries
    // again.
    textureWidth_ = textureHeight_ = 0;
    return false;
  }
  return true;
}

// True when the texture got a picture in this call; false also covers no render context, an empty
// size and a target that could not be made.
bool MpvVideoPlayer::RenderFrame(int width, int height) {
  if (!render_ || width <= 0 || height <= 0) return false;
  // Must be read before EnsureTarget, which overwrites the stored size.
  const bool resized = width != textureWidth_ || height != textureHeight_;
  if (!EnsureTarget(width, height)) return false;
  if (picture_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    const bool uploaded = picture_->UploadNewest(width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return uploaded;
  }
  const uint64_t flags = mpv_render_context_update(render_);
  // New storage has no picture in it, so after a resize the current frame is drawn again even if
  // mpv has no new one.
  if (!(flags & MPV_RENDER_UPDATE_FRAME) && !resized) return false;
  return RenderGl(width, height);
}

bool MpvVideoPlayer::RenderGl(int width, int height) {
  // Rendering may leave another framebuffer and viewport set; the caller's are put back
  // afterwards.
  GLint previousFbo = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, viewport);
  mpv_opengl_fbo fbo{int(framebuffer_), width, height, GL_RGBA8};
  // Unflipped, the picture's top row lands at v = 0, where the sphere's mesh expects it.
  int flipY = 0;
  int block = 0;  // never wait for a frame's display time on the main thread
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
      {MPV_RENDER_PARAM_FLIP_Y, &flipY},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const int rc = mpv_render_context_render(render_, params);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return rc >= 0;
}

void MpvVideoPlayer::LoadVideo(const std::string& path, bool play) {
  engine().RequestFrame();  // the outcome comes in a later frame
  path_ = path;
  lengthKnown_ = false;
  duration_ = 0;
  lastLogError_.clear();
  errorPending_ = false;
  if (!mpv_) return Fail("video player not available: " + startError_);
  if (path.empty()) {
    // A load still under way must not answer for this call: the new generation drops its reply,
    // and entry -1 drops its end event.
    ++generation_;
    expectedEntry_ = -1;
    const char* stop[] = {"stop", nullptr};
    mpv_command_async(mpv_, Reply(kReplyOther, generation_), stop);
    return Fail("no video to open");
  }
  Open(0, play);
}

// Opens path_ at `start` seconds. Replies and events of earlier opens are
// ignored from here on.
void MpvVideoPlayer::Open(double start, bool play) {
  ++generation_;
  expectedEntry_ = -1;
  state_ = State::Loading;
  wantPlay_ = play;
  playing_ = false;
  seeking_ = endRaised_ = endDue_ = eofWhilePaused_ = fileOpen_ = false;
  time_ = start;
  // Sent ahead of loadfile, so that a file opened to be held does not begin to play.
  SetPause(!play);
  // mpv keeps the start option from one file to the next. After Open(12.5, false) has set
  // "12.500000", Open(0, true) must send "none" or it would begin at 12.5 again.
  char startText[32] = "none";
  if (start > 0) std::snprintf(startText, sizeof startText, "%.6f", start);
  const char* startValue = startText;
  mpv_set_property_async(mpv_, Reply(kReplyOther, generation_), "start", MPV_FORMAT_STRING, &startValue);
  const std::string location = eng::CurrentStorage().PlayableLocation(path_);
  // Replacing ends the file now playing; its end event carries the old entry's id, so OnEndFile
  // ignores it.
  const char* cmd[] = {"loadfile", location.c_str(), "replace", nullptr};
  mpv_command_async(mpv_, Reply(kReplyLoad, generation_), cmd);
}

void MpvVideoPlayer::Play() {
  engine().RequestFrame();
  // While loading, just the wish is noted, and OnFileLoaded turns it into playing_. After a
  // failure nothing happens until another LoadVideo.
  switch (state_) {
    case State::Loading:
      wantPlay_ = true;
      SetPause(false);
      break;
    case State::Loaded:
      wantPlay_ = playing_ = true;
      SetPause(false);
      break;
    case State::Ended:
      if (eofWhilePaused_ && !endRaised_) {
        eofWhilePaused_ = false;
        endDue_ = true;  // it got to the end while held: that end is raised now
      } else {
        Open(0, true);  // played through (or stopped): again from the start
      }
      break;
    case State::Idle:
    case State::Failed: break;
  }
}

void MpvVideoPlayer::Pause() {
  wantPlay_ = false;
  playing_ = false;
  if (mpv_) SetPause(true);
}

void MpvVideoPlayer::Stop() {
  Pause();
  // A loaded file is rewound and stays open. After the end mpv has closed it, so time_ alone goes
  // back, and the next Play opens the file from 0.
  if (state_ == State::Loaded) Seek(0);
  if (state_ == State::Ended) time_ = 0;
  endRaised_ = endDue_ = eofWhilePaused_ = false;
}

void MpvVideoPlayer::SetTime(double seconds) {
  // std::clamp would pass a NaN through, and it would end up in the seek command.
  if (std::isnan(seconds) || !lengthKnown_) return;
  // With a length of 60, 75 becomes 60 and -3 becomes 0. A seek to the very end leaves the end
  // flags alone, and after the end it does nothing.
  const double t = std::clamp(seconds, 0.0, duration_);
  if (state_ == State::Loaded) {
    Seek(t);
    if (t < duration_) endRaised_ = endDue_ = eofWhilePaused_ = false;
  } else if (state_ == State::Ended && t < duration_) {
    Open(t, false);  // mpv closed the file at its end: open it again, held there
  }
}

void MpvVideoPlayer::Seek(double seconds) {
  engine().RequestFrame();
  // The target shows as the current time at once; seeking_ then makes OnProperty drop positions
  // from before the jump until playback restarts or the seek fails.
  time_ = seconds;
  seeking_ = true;
  char target[32];
  std::snprintf(target, sizeof target, "%.6f", seconds);
  const char* cmd[] = {"seek", target, "absolute+exact", nullptr};
  mpv_command_async(mpv_, Reply(kReplySeek, generation_), cmd);
}

// Does not test mpv_, so callers must have it: Pause checks first, and LoadVideo returns before
// Open when it is null.
void MpvVideoPlayer::SetPause(bool pause) {
  int flag = pause ? 1 : 0;
  mpv_set_property_async(mpv_, Reply(kReplyOther, generation_), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvVideoPlayer::ApplyAudioVolume(int track) {
  // mpv plays one audio track, the first; the other tracks' volumes are kept.
  if (track != 0 || !mpv_) return;
  // mpv counts volume in percent: 0.5 becomes 50.
  double volume = GetAudioVolume(0) * 100.0;
  mpv_set_property_async(mpv_, Reply(kReplyOther, generation_), "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvVideoPlayer::OnDisable() { Pause(); }

void MpvVideoPlayer::Update() {
  if (mpv_) {
    for (;;) {
      // A timeout of 0 returns at once. The event's memory lasts until the next call, so Handle
      // must copy what it keeps.
      mpv_event* e = mpv_wait_event(mpv_, 0);
      if (e->event_id == MPV_EVENT_NONE) break;
      Handle(*e);
    }
  }
  // The flag is cleared before the listener runs; clearing it afterwards would lose an error set
  // by a load made inside the listener.
  if (errorPending_) {
    errorPending_ = false;
    const std::string message = std::move(pendingError_);  // a listener may load again
    RaiseError(message);
  }
  if (endDue_) {
    endDue_ = false;
    ReachEnd();
  }
  if (pictureFrames_ > 0) --pictureFrames_;
  if (NeedsFrames()) engine().RequestFrame();
}

// Events are read in Update alone, so frames must keep coming while mpv still owes an answer. A
// held video whose picture has landed asks for none.
bool MpvVideoPlayer::NeedsFrames() const {
  return state_ == State::Loading || playing_ || wantPlay_ || seeking_ || errorPending_ || endDue_ ||
         pictureFrames_ > 0;
}

void MpvVideoPlayer::Handle(const mpv_event& e) {
  switch (e.event_id) {
    case MPV_EVENT_COMMAND_REPLY: OnCommandReply(e); break;
    case MPV_EVENT_PROPERTY_CHANGE: OnProperty(e); break;
    case MPV_EVENT_START_FILE: startedEntry_ = static_cast<mpv_event_start_file*>(e.data)->playlist_entry_id; break;
    case MPV_EVENT_FILE_LOADED:
      // An entry replaced by a later load can still report itself; a mismatch with the id from
      // this load's reply keeps it out.
      if (state_ == State::Loading && startedEntry_ == expectedEntry_) fileOpen_ = true;
      break;
    case MPV_EVENT_END_FILE: OnEndFile(e); break;
    case MPV_EVENT_PLAYBACK_RESTART:
      // After a load this is the moment playback can advance; the length is
      // known by then.
      if (state_ == State::Loading && fileOpen_) OnFileLoaded();
      // The restart event follows seeks as well as loads and has no entry id, which is why the
      // load case above relies on fileOpen_.
      seeking_ = false;
      pictureFrames_ = kPictureFrames;
      break;
    case MPV_EVENT_LOG_MESSAGE:
      // The last error logged during a load is kept, without its trailing newline, to give
      // OnEndFile's message a cause.
      if (state_ == State::Loading) {
        auto* m = static_cast<mpv_event_log_message*>(e.data);
        lastLogError_ = m->text;
        while (!lastLogError_.empty() && (lastLogError_.back() == '\n' || lastLogError_.back() == ' '))
          lastLogError_.pop_back();
      }
      break;
    default: break;
  }
}

void MpvVideoPlayer::OnCommandReply(const mpv_event& e) {
  if (GenerationOf(e.reply_userdata) != generation_) return;
  const ReplyKind kind = KindOf(e.reply_userdata);
  // A refused seek brings no restart event; left set, seeking_ would freeze time_ and keep frames
  // coming.
  if (kind == kReplySeek && e.error < 0) seeking_ = false;
  if (kind != kReplyLoad) return;
  if (e.error < 0) return Fail(mpv_error_string(e.error));
  expectedEntry_ = EntryIdOf(static_cast<mpv_event_command*>(e.data)->result);
}

void MpvVideoPlayer::OnFileLoaded() {
  state_ = State::Loaded;
  lengthKnown_ = true;
  // Takes the latest wish, so a Play or Pause made during the load counts.
  playing_ = wantPlay_;
}

void MpvVideoPlayer::OnEndFile(const mpv_event& e) {
  auto* end = static_cast<mpv_event_end_file*>(e.data);
  // While expectedEntry_ is -1 no file's end is accepted. Other reasons than an error or the end
  // of the file, such as a stop, change nothing below.
  if (end->playlist_entry_id != expectedEntry_ || expectedEntry_ < 0) return;
  if (end->reason == MPV_END_FILE_REASON_ERROR) {
    std::string message = mpv_error_string(end->error);
    if (!lastLogError_.empty()) message += ": " + lastLogError_;
    Fail(message);
  } else if (end->reason == MPV_END_FILE_REASON_EOF && state_ == State::Loaded) {
    OnEof();
  }
}

void MpvVideoPlayer::OnProperty(const mpv_event& e) {
  const auto& p = *static_cast<mpv_event_property*>(e.data);
  switch (e.reply_userdata) {
    case kTimePos:
      if (state_ == State::Loaded && !seeking_ && p.format == MPV_FORMAT_DOUBLE) {
        // Kept within the video: with a length of 60, -0.02 becomes 0 and 60.01 becomes 60. An
        // unknown length of 0 sets no upper limit.
        time_ = std::max(0.0, AsDouble(p, 0));
        if (duration_ > 0) time_ = std::min(time_, duration_);
      }
      break;
    case kDuration:
      // Kept after the end, when mpv has closed the file.
      if ((state_ == State::Loading || state_ == State::Loaded) && p.format == MPV_FORMAT_DOUBLE)
        duration_ = AsDouble(p, 0);
      break;
    case kWidth: width_ = AsInt(p); break;
    case kHeight: height_ = AsInt(p); break;
    default: break;
  }
}

void MpvVideoPlayer::OnEof() {
  state_ = State::Ended;
  time_ = duration_;
  // An end reached while held is not raised yet: Play raises it through endDue_, while Stop or a
  // seek back drops it.
  if (!wantPlay_) {
    eofWhilePaused_ = true;  // it ran out just as it was held
    playing_ = false;
    return;
  }
  // This end is raised inside Update's event loop, and a listener may start another load there, so
  // nothing after this call should rely on the old state.
  ReachEnd();
}

void MpvVideoPlayer::ReachEnd() {
  playing_ = false;
  wantPlay_ = false;
  // One end per run: the flag holds until Stop, a seek to before the end or a new Open clears it.
  if (endRaised_) return;
  endRaised_ = true;
  RaiseEnd();
}

// Only records the failure; Update raises it, so a listener never runs inside LoadVideo. Makes no
// mpv call, as mpv_ may be null here.
void MpvVideoPlayer::Fail(const std::string& message) {
  state_ = State::Failed;
  lengthKnown_ = false;
  playing_ = false;
  wantPlay_ = false;
  pendingError_ = message;
  errorPending_ = true;
}

eng::VideoPlayer360* MpvVideoPlayerFactory::AddPlayer(eng::Object& object) {
  // Drops references that have gone empty, so the list does not grow with every player ever added.
  std::erase_if(players_, [](const eng::Ref<MpvVideoPlayer>& p) { return !p; });
  MpvVideoPlayer* player = object.AddComponent<MpvVideoPlayer>(options_);
  players_.emplace_back(player);
  return player;
}

// Compares addresses without using the player, and gives null for one that this factory did not
// add.
MpvVideoPlayer* MpvVideoPlayerFactory::Find(const eng::VideoPlayer360* player) const {
  if (!player) return nullptr;
  for (const auto& p : players_)
    if (p.get() == player) return p.get();
  return nullptr;
}

// The pointers are plain ones: use them at once rather than keep them, since a player may go away
// later.
std::vector<MpvVideoPlayer*> MpvVideoPlayerFactory::Players() const {
  std::vector<MpvVideoPlayer*> live;
  for (const auto& p : players_)
    if (p) live.push_back(p.get());
  return live;
}

}  // namespace plat
