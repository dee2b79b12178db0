// Covers src/platform/web/web_video_player.h (with video_driver.js).
// A page that drives the browser's video player one command at a time for
// video_driver.js: the real player on a real video element, its pictures
// uploaded into a texture of the page's WebGL 2 context and read back.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/video_player.h"
#include "platform/web/web_services.h"
#include "platform/web/web_video_player.h"
#include "support/allocation_count.h"

namespace {

// What the commands share between calls. The log is declared before the engine, so it is created
// first and destroyed last. The player pointer owns nothing: the engine destroys the component,
// and "remove" then clears it. The end count and the errors only grow, so a page compares them
// with earlier values.
struct Checks {
  std::unique_ptr<eng::LogCapture> log = std::make_unique<eng::LogCapture>();
  std::unique_ptr<eng::Engine> engine;
  plat::web::WebVideoPlayer* player = nullptr;
  int ends = 0;
  std::vector<std::string> errors;
  long long frameAllocations = 0;
};

Checks& State() {
  static Checks checks;
  return checks;
}

// Makes a JSON string: quotes and backslashes are escaped and control characters become spaces.
// The cast keeps UTF-8 bytes from 0x80 up, which a signed char would hold as negative numbers,
// from turning into spaces too.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += (unsigned char)c < 0x20 ? ' ' : c;
  }
  return out + "\"";
}

// The texture's mean colour over a grid of points, read through a frame buffer.
std::string TextureMean(unsigned texture) {
  if (!texture) return "null";
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::string out = "null";
  // An incomplete frame buffer leaves the answer at "null", as a missing texture does.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // One 64 by 32 block from the texture's origin, four bytes a pixel; the sums below leave out
    // the fourth, alpha.
    std::vector<unsigned char> px(64 * 32 * 4);
    glReadPixels(0, 0, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i < px.size(); i += 4)
      for (int k = 0; k < 3; ++k) sum[k] += px[i + size_t(k)];
    const double n = double(px.size() / 4);
    out = "[" + std::to_string(sum[0] / n) + "," + std::to_string(sum[1] / n) + "," + std::to_string(sum[2] / n) + "]";
    // Every byte: a changed picture changes it.
    unsigned long long hash = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the order of the bytes counts as well as
    // their values. Unsigned overflow simply wraps.
    for (unsigned char b : px) hash = (hash ^ b) * 1099511628211ull;
    // The hash goes out as a string because a JavaScript number cannot hold every 64-bit integer
    // exactly.
    out = "{\"mean\":" + out + ",\"hash\":\"" + std::to_string(hash) + "\"}";
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return out;
}

// Reads the player without a check, so it needs one that has not been removed.
std::string Status() {
  Checks& c = State();
  std::string errors = "[";
  for (size_t i = 0; i < c.errors.size(); ++i) errors += (i ? "," : "") + Quoted(c.errors[i]);
  errors += "]";
  return "{\"time\":" + std::to_string(c.player->time()) + ",\"length\":" + std::to_string(c.player->length()) +
         ",\"playing\":" + (c.player->isPlaying() ? "true" : "false") + ",\"ends\":" + std::to_string(c.ends) +
         ",\"errors\":" + errors + ",\"uploads\":" + std::to_string(c.player->uploads()) +
         ",\"texture\":" + (c.player->Texture() ? "true" : "false") +
         ",\"allocations\":" + std::to_string(c.frameAllocations) + "}";
}

// One frame as the page's frame loop runs it: the engine's tick, then the picture.
void Frame() {
  Checks& c = State();
  // The count is read on both sides of the tick and the upload, so only what these two allocate is
  // added, not the parsing of the command or the building of its answer.
  const long long before = render_test::Allocations();
  c.engine->Tick(0.02);
  c.player->UploadFrame();
  c.frameAllocations += render_test::Allocations() - before;
}

std::string Run(const std::string& command) {
  Checks& c = State();
  std::istringstream in(command);
  std::string verb, arg;
  in >> verb >> arg;
  if (verb == "load") {
    // "load [PATH] play|hold"
    std::string how;
    in >> how;
    // With one word after "load", that word is the mode: "load hold" first gives arg "hold" and an
    // empty how, and the swap makes it an empty path with "hold".
    if (how.empty()) std::swap(arg, how);
    c.player->LoadVideo(arg, how == "play");
  }
  if (verb == "play") c.player->Play();
  if (verb == "pause") c.player->Pause();
  if (verb == "stop") c.player->Stop();
  // "seek" and "volume" need a number, since stod throws when the argument is missing or is not
  // one.
  if (verb == "seek") c.player->SetTime(std::stod(arg));
  if (verb == "volume") c.player->SetAudioVolume(0, std::stod(arg));
  if (verb == "frame") Frame();
  if (verb == "count-allocations") c.frameAllocations = 0;
  if (verb == "picture") return TextureMean(c.player->Texture());
  if (verb == "release-gl") c.player->ReleaseGl();
  if (verb == "remove") {
    c.engine->Destroy(static_cast<eng::Component*>(c.player));
    c.engine->Tick(0.02);
    c.player = nullptr;
    // Returns here because Status would read the player just cleared; the other player commands
    // need it as well, so "remove" comes last.
    return "{}";
  }
  return Status();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* video_check(const char* command) {
  // Static, so the returned pointer outlives the call; the next command overwrites the text, so
  // the caller copies it first.
  static std::string result;
  result = Run(command);
  return result.c_str();
}

}  // extern "C"

int main() {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  // Set after the init call, which fills in every attribute with its default.
  a.majorVersion = 2;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &a);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
    // Failure is a string and success is true. Both are truthy in JavaScript, so the page has to
    // compare the value.
    EM_ASM({ Module.videoReady = "no WebGL 2"; });
    return 0;
  }
  plat::web::InstallStorage();
  Checks& c = State();
  c.engine = std::make_unique<eng::Engine>();
  plat::web::InstallServices(*c.engine, {});
  c.player = dynamic_cast<plat::web::WebVideoPlayer*>(eng::AddVideoPlayer(*c.engine->CreateObject("Player")));
  // The callbacks capture nothing and reach the counters through State().
  c.player->endReached.Add(&c, [](eng::VideoPlayer360*) { ++State().ends; });
  c.player->errorReceived.Add(&c, [](eng::VideoPlayer360*, const std::string& m) { State().errors.push_back(m); });
  // Set last, once the player exists and its callbacks are connected, so commands can follow at
  // once.
  EM_ASM({ Module.videoReady = true; });
  return 0;
}
