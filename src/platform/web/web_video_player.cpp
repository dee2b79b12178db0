#include "platform/web/web_video_player.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/storage.h"
#include "platform/web/web_services_js.h"

// clang-format off
// The page's players: Module.aed360Video.players[id] = {v: the element,
// events: bits the element's events set (1 loaded, 2 ended, 4 failed),
// error: why, frames: pictures presented, uploaded: the one in the texture}.
EM_JS(int, WebVideoCreate, (), {
  var all = Module.aed360Video || (Module.aed360Video = {players: {}, next: 1, muted: []});
  if (!all.unmuteListening) {
    // Played muted where the browser refused sound before a gesture: the
    // first touch, click or key gives the sound back.
    all.unmuteListening = true;
    var unmute = function () {
      for (var k in all.players) {
        var p = all.players[k];
        if (p.mutedForGesture) { p.mutedForGesture = false; p.v.muted = false; }
      }
    };
    ["pointerdown", "touchend", "keydown"].forEach(function (name) { window.addEventListener(name, unmute, true); });
  }
  var id = all.next++;
  var v = document.createElement("video");
  v.playsInline = true;
  v.setAttribute("playsinline", "");
  v.crossOrigin = "anonymous";
  v.preload = "auto";
  v.disablePictureInPicture = true;
  v.setAttribute("aria-hidden", "true");
  // In the page (a browser decodes a detached element lazily), out of sight
  // behind the canvas.
  v.style.cssText = "position:fixed;left:0;top:0;width:2px;height:2px;opacity:0.01;pointer-events:none;z-index:-1";
  document.body.appendChild(v);
  var s = {v: v, events: 0, error: "", frames: 0, uploaded: 0, lastTime: -1, presented: false, ownUrl: null,
           mutedForGesture: false};
  all.players[id] = s;
  v.addEventListener("loadeddata", function () { s.frames++; s.events |= 1; });
  v.addEventListener("seeked", function () { s.frames++; });
  v.addEventListener("ended", function () { s.events |= 2; });
  v.addEventListener("error", function () {
    if (!v.getAttribute("src")) return;  // the source taken away on purpose
    var e = v.error;
    var kinds = ["", "the load was aborted", "a network error", "the video could not be decoded",
                 "the video's format is not supported"];
    s.error = (e ? (kinds[e.code] || "error " + e.code) + (e.message ? ": " + e.message : "") : "the video failed");
    s.events |= 4;
  });
  if (v.requestVideoFrameCallback) {
    var onFrame = function () { s.frames++; s.presented = true; v.requestVideoFrameCallback(onFrame); };
    v.requestVideoFrameCallback(onFrame);
  }
  return id;
});

EM_JS(void, WebVideoDestroy, (int id), {
  var all = Module.aed360Video, s = all && all.players[id];
  if (!s) return;
  s.v.pause();
  s.v.removeAttribute("src");
  s.v.load();
  s.v.remove();
  if (s.ownUrl) URL.revokeObjectURL(s.ownUrl);
  delete all.players[id];
});

// Addresses as they are; a path of the page's file system as an object URL
// of its bytes. -1 and a reason (scratch text) when there is nothing to open.
EM_JS(int, WebVideoOpen, (int id, const char* location), {
  var s = Module.aed360Video.players[id];
  var where = UTF8ToString(location);
  var url = where;
  var why = "";
  if (where.charAt(0) === "/") {
    try {
      var bytes = FS.readFile(where);
      url = URL.createObjectURL(new Blob([bytes], {type: "video/mp4"}));
    } catch (e) {
      why = "no video file " + where;
    }
  }
  s.events = 0;
  s.error = "";
  s.lastTime = -1;
  if (s.ownUrl) URL.revokeObjectURL(s.ownUrl);
  s.ownUrl = url !== where ? url : null;
  if (why) {
    s.v.removeAttribute("src");
    s.v.load();
    Module.aed360Scratch = why;
    return lengthBytesUTF8(why);
  }
  s.v.src = url;
  s.v.load();
  return -1;
});

EM_JS(void, WebVideoPlay, (int id), {
  var s = Module.aed360Video.players[id];
  var started = s.v.play();
  if (!started || !started.catch) return;
  started.catch(function (e) {
    if (e && e.name === "NotAllowedError" && !s.v.muted) {
      // No sound before the user's gesture: the picture goes on muted.
      s.v.muted = true;
      s.mutedForGesture = true;
      s.v.play().catch(function () {});
    }
    // AbortError: a newer load or a pause took over.
  });
});

EM_JS(void, WebVideoPause, (int id), { Module.aed360Video.players[id].v.pause(); });

EM_JS(void, WebVideoSeek, (int id, double seconds), { Module.aed360Video.players[id].v.currentTime = seconds; });

EM_JS(double, WebVideoTime, (int id), {
  var s = Module.aed360Video && Module.aed360Video.players[id];
  return s ? s.v.currentTime : 0;
});

EM_JS(double, WebVideoDuration, (int id), {
  var d = Module.aed360Video.players[id].v.duration;
  return isFinite(d) && d > 0 ? d : 0;
});

EM_JS(void, WebVideoSetVolume, (int id, double volume), { Module.aed360Video.players[id].v.volume = volume; });

// The events since the last call (and clears them).
EM_JS(int, WebVideoTakeEvents, (int id), {
  var s = Module.aed360Video.players[id];
  var v = s.v;
  // Without frame callbacks (or before the first), a moved position means a new picture.
  if (!s.presented && v.currentTime !== s.lastTime) { s.lastTime = v.currentTime; s.frames++; }
  var bits = s.events;
  s.events = 0;
  return bits;
});

EM_JS(int, WebVideoErrorText, (int id), {
  var why = Module.aed360Video.players[id].error;
  Module.aed360Scratch = why;
  return lengthBytesUTF8(why);
});

// A new texture (the first, or after a lost context) holds no picture yet.
EM_JS(void, WebVideoForgetUpload, (int id), { Module.aed360Video.players[id].uploaded = -1; });

EM_JS(int, WebVideoUpload, (int id, unsigned texture), {
  var s = Module.aed360Video.players[id];
  var v = s.v;
  if (s.frames === s.uploaded || v.readyState < 2 || !v.videoWidth) return 0;
  var gl = GLctx;
  gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, v);
  gl.bindTexture(gl.TEXTURE_2D, null);
  s.uploaded = s.frames;
  return 1;
});
// clang-format on

namespace plat::web {

namespace {
enum Events { kLoaded = 1, kEnded = 2, kFailed = 4 };
}  // namespace

WebVideoPlayer::WebVideoPlayer() : id_(WebVideoCreate()) {}

WebVideoPlayer::~WebVideoPlayer() {
  ReleaseGl();
  WebVideoDestroy(id_);
}

void WebVideoPlayer::LoadVideo(const std::string& path, bool play) {
  engine().RequestFrame();  // the outcome comes in a later frame
  duration_ = 0;
  wantPlay_ = play;
  playing_ = endRaised_ = errorPending_ = false;
  if (path.empty()) {
    WebVideoPause(id_);
    return Fail("no video to open");
  }
  const std::string location = eng::CurrentStorage().PlayableLocation(path);
  if (std::optional<std::string> why = TakeScratchText(WebVideoOpen(id_, location.c_str()))) return Fail(*why);
  state_ = State::Loading;
  ApplyAudioVolume(0);
  if (play) WebVideoPlay(id_);
}

void WebVideoPlayer::Play() {
  if (state_ != State::Loading && state_ != State::Loaded) return;
  engine().RequestFrame();
  wantPlay_ = true;
  // Playing again after the end starts from the beginning: a new playthrough.
  if (state_ == State::Loaded && !playing_ && WebVideoTime(id_) >= duration_) endRaised_ = false;
  if (state_ == State::Loaded) playing_ = true;
  WebVideoPlay(id_);
}

void WebVideoPlayer::Pause() {
  wantPlay_ = playing_ = false;
  if (state_ == State::Loading || state_ == State::Loaded) WebVideoPause(id_);
}

void WebVideoPlayer::Stop() {
  Pause();
  if (state_ == State::Loaded) WebVideoSeek(id_, 0);
  endRaised_ = false;
}

double WebVideoPlayer::time() const { return state_ == State::Loaded ? WebVideoTime(id_) : 0; }

void WebVideoPlayer::SetTime(double seconds) {
  if (std::isnan(seconds) || state_ != State::Loaded) return;
  const double t = std::clamp(seconds, 0.0, duration_);
  engine().RequestFrame();
  WebVideoSeek(id_, t);
  if (t < duration_) endRaised_ = false;
}

void WebVideoPlayer::ApplyAudioVolume(int track) {
  // The element plays one audio track, the first; the others' volumes are kept.
  if (track == 0) WebVideoSetVolume(id_, GetAudioVolume(0));
}

void WebVideoPlayer::OnDisable() { Pause(); }

void WebVideoPlayer::Fail(const std::string& message) {
  state_ = State::Failed;
  wantPlay_ = playing_ = false;
  pendingError_ = message;
  errorPending_ = true;
}

void WebVideoPlayer::TakeElementEvents() {
  if (state_ != State::Loading && state_ != State::Loaded) return;
  const int bits = WebVideoTakeEvents(id_);
  if (bits & kFailed) return Fail(TakeScratchText(WebVideoErrorText(id_)).value_or("the video failed"));
  if ((bits & kLoaded) && state_ == State::Loading) {
    state_ = State::Loaded;
    duration_ = WebVideoDuration(id_);
  }
  if (state_ != State::Loaded) return;
  if (bits & kEnded) {
    wantPlay_ = playing_ = false;
    if (!endRaised_) {
      endRaised_ = true;
      RaiseEnd();
    }
    return;
  }
  // Still starting or buffering counts as playing: it advances as soon as it can.
  playing_ = wantPlay_;
}

void WebVideoPlayer::Update() {
  TakeElementEvents();
  if (errorPending_) {
    errorPending_ = false;
    const std::string message = std::move(pendingError_);  // a listener may load again
    RaiseError(message);
  }
  if (state_ == State::Loading || wantPlay_ || errorPending_) engine().RequestFrame();
}

bool WebVideoPlayer::UploadFrame() {
  if (state_ != State::Loading && state_ != State::Loaded) return false;
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Wraps round the sphere horizontally; clamped at the poles.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    WebVideoForgetUpload(id_);
  }
  if (!WebVideoUpload(id_, texture_)) return false;
  hasPicture_ = true;
  ++uploads_;
  return true;
}

void WebVideoPlayer::ReleaseGl() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
  hasPicture_ = false;
}

eng::VideoPlayer360* WebVideoPlayerFactory::AddPlayer(eng::Object& object) {
  std::erase_if(players_, [](const eng::Ref<WebVideoPlayer>& p) { return !p; });
  WebVideoPlayer* player = object.AddComponent<WebVideoPlayer>();
  players_.emplace_back(player);
  return player;
}

WebVideoPlayer* WebVideoPlayerFactory::Find(const eng::VideoPlayer360* player) const {
  if (!player) return nullptr;
  for (const auto& p : players_)
    if (p.get() == player) return p.get();
  return nullptr;
}

std::vector<WebVideoPlayer*> WebVideoPlayerFactory::Players() const {
  std::vector<WebVideoPlayer*> live;
  for (const auto& p : players_)
    if (p) live.push_back(p.get());
  return live;
}

}  // namespace plat::web
