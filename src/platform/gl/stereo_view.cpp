/*
 * Draws both eyes' pictures side by side into one offscreen texture, then warps that texture onto
 * the window through a lens mesh. A frame goes BeginEyes, then SetEyeViewport and the scene's
 * drawing for each eye, then Present, with the offscreen framebuffer bound in between. BeginEyes
 * reuses the layout and mesh until the window's size or the viewer profile changes. Init has to
 * succeed first, and Shutdown clears the state so that a later Init starts afresh.
 */
#include "platform/gl/stereo_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "platform/gl/gl_program.h"

namespace plat {

namespace {

// Picture points are exact only at the mesh's corners and interpolated between them, so fewer
// cells would follow the lens curve less closely. 40 gives 41 * 41 * 2 = 3362 vertices and 19200
// indices.
constexpr int kMeshCells = 40;  // squares across each eye's half
constexpr eng::Color kSeparator{0.75f, 0.75f, 0.75f, 1};

const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aEye;
out vec2 vUv;
out float vEye;
void main() {
  vUv = aUv;
  vEye = aEye;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Beyond an eye's picture the lens shows black; each eye reads its own half.
const char* kFragment = R"(in vec2 vUv;
in float vEye;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  if (any(lessThan(vUv, vec2(0.0))) || any(greaterThan(vUv, vec2(1.0)))) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  float eye = floor(vEye + 0.5);
  fragColor = vec4(texture(uPicture, vec2((eye + vUv.x) * 0.5, vUv.y)).rgb, 1.0);
}
)";

// A white "x" with a dark rim on a faint dark disc, anti-aliased.
std::vector<unsigned char> MakeCloseMark(int size) {
  std::vector<unsigned char> px(size_t(size) * size_t(size) * 4);
  const float half = float(size) * 0.5f, stroke = float(size) * 0.07f, arm = float(size) * 0.28f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
      // Distance to the nearer diagonal, within the arms' length.
      const float along = std::max(std::abs(dx + dy), std::abs(dx - dy)) * 0.70710678f;
      // At size 64 the stroke is 4.48. A pixel at dx 10, dy 4 lies 9.9 along a diagonal and 6 *
      // 0.707 = 4.24 off it, so white is 4.48 - 4.24 + 0.5 = 0.74.
      const float across = std::min(std::abs(dx - dy), std::abs(dx + dy)) * 0.70710678f;
      // Past an arm's end the distance is taken to the end point, which rounds the tips.
      const float ends = std::max(0.0f, along - arm);
      const float d = std::sqrt(across * across + ends * ends);
      const float white = std::clamp(stroke - d + 0.5f, 0.0f, 1.0f);
      const float rim = std::clamp(stroke * 1.8f - d + 0.5f, 0.0f, 1.0f);
      const float disc = std::clamp(half - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) * 0.35f;
      const float alpha = std::max({white, rim * 0.8f, disc});
      // The pixels have straight alpha, so the colour is divided by alpha and blending gives white
      // back: white 0.4 with a full rim has alpha 0.8 and grey 0.5, and 0.8 * 0.5 = 0.4.
      const float grey = alpha > 0 ? white / alpha : 0;
      unsigned char* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = (unsigned char)std::lround(std::min(grey, 1.0f) * 255);
      p[3] = (unsigned char)std::lround(alpha * 255);
    }
  return px;
}

}  // namespace

bool StereoView::Init() {
  program_ = BuildProgram("lens", kVertex, kFragment);
  if (!program_) return false;
  uPicture_ = glGetUniformLocation(program_, "uPicture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array remembers the element buffer and, per attribute, the vertex buffer bound now,
  // so Present binds only vao_. MakeMesh later refills these same buffers.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Five floats make 20 bytes: position at 0, picture point at 8, eye at 16.
  constexpr GLsizei kStride = kDistortionVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  constexpr int kMarkSize = 64;
  closeMark_.Upload(kMarkSize, kMarkSize, MakeCloseMark(kMarkSize).data());
  // An offscreen picture this context can draw into, or no stereo view.
  return MakeTarget(2, 2);
}

void StereoView::Shutdown() {
  closeMark_.Release();
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  picture_.Release();
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  framebuffer_ = program_ = vao_ = vbo_ = ibo_ = 0;
  width_ = height_ = targetWidth_ = targetHeight_ = 0;
  meshReady_ = false;
}

bool StereoView::MakeTarget(int width, int height) {
  picture_.Upload(width, height, nullptr);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.id(), 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window's framebuffer is bound again before the result is looked at, so a failure leaves
  // drawing on the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    eng::Log::Error("window: the stereo view's offscreen picture could not be made");
    return false;
  }
  // Recorded only on success, so a size that failed is tried again by the next BeginEyes that
  // needs it.
  targetWidth_ = width;
  targetHeight_ = height;
  return true;
}

void StereoView::MakeMesh(const eng::ViewerProfile& profile) {
  BuildDistortionMesh(layout_, profile, kMeshCells, vertices_, indices_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(unsigned)), indices_.data(),
               GL_STATIC_DRAW);
  indexCount_ = GLsizei(indices_.size());
  profile_ = profile;
  meshReady_ = true;
}

bool StereoView::BeginEyes(const eng::ViewerProfile& profile, int width, int height, eng::Color clear) {
  if (!program_ || width < 2 || height < 1) return false;
  if (width != width_ || height != height_ || !meshReady_ || !(profile == profile_)) {
    layout_ = MakeStereoLayout(profile, width, height);
    width_ = width;
    height_ = height;
    // Only marked stale here: the mesh is built once the target is ready, and if the target fails
    // the next frame comes through this branch again.
    meshReady_ = false;
  }
  // Both eyes' pictures side by side, each as the layout sizes it.
  const int targetWidth = 2 * layout_.pictureWidth, targetHeight = layout_.pictureHeight;
  if ((targetWidth != targetWidth_ || targetHeight != targetHeight_) && !MakeTarget(targetWidth, targetHeight))
    return false;
  if (!meshReady_) MakeMesh(profile);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, targetWidth_, targetHeight_);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void StereoView::SetEyeViewport(int eye) const {
  const int w = layout_.pictureWidth;
  // Clipping at the viewport's edge keeps one eye's quads out of the other's half.
  glViewport(eye == 0 ? 0 : w, 0, w, layout_.pictureHeight);
}

void StereoView::Present(QuadBatch& batch, bool closeMark) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // The mesh covers the whole window, its black parts included, so it replaces each pixel and
  // needs neither blending nor a clear.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniform1i(uPicture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.id());
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  DrawOverlay(batch, closeMark);
}

void StereoView::DrawOverlay(QuadBatch& batch, bool closeMark) const {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float w = float(width_), h = float(height_);
  batch.Begin(glm::ortho(0.0f, w, 0.0f, h));
  // 1080 rows give a line of 3 pixels; under 900 the minimum of 2 holds.
  const float line = std::max(2.0f, std::round(h / 360));
  const float middle = std::floor(w / 2);  // on a pixel's edge
  batch.Rect({middle - line / 2, 0, middle + line / 2, h}, kSeparator);
  // The rect is from the top left; the batch's y is up.
  const eng::UiRect mark = CloseMarkRect(width_, height_);
  // On 1920 x 1080 the mark runs from 25 to 101 down from the top, so the quad goes from 979 up to
  // 1055.
  if (closeMark)
    batch.Quad(closeMark_.id(), {mark.xMin, h - mark.yMax, mark.xMax, h - mark.yMin}, {0, 0, 1, 1}, {1, 1, 1, 1});
  batch.Flush();
}

}  // namespace plat
