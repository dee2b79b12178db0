#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/math.h"
#include "engine/ui_rect.h"
#include "platform/gl/gl_api.h"

namespace plat {

// Draws textured, tinted quads in batches: one draw call per run of quads
// that share a texture and a clip rect. Positions are in the units of the
// current transform (canvas units, or pixels for the debug overlay).
class QuadBatch {
 public:
  bool Init();
  void Shutdown();

  void Begin(const glm::mat4& transform);
  // Fragments outside the rect (same units as positions) are dropped.
  void SetClip(bool on, const eng::UiRect& rect = {});
  // uv: texture coordinates of the rect's top left (u0, v0) and bottom right
  // (u1, v1), v = 0 at the top row. radialFill < 1 keeps only that share of a
  // full turn, clockwise from the top. turnRadians turns the quad about its
  // centre, counterclockwise with y up.
  void Quad(GLuint texture, const eng::UiRect& rect, const eng::UiRect& uv, eng::Color color, float radialFill = 1,
            float turnRadians = 0);
  void Rect(const eng::UiRect& rect, eng::Color color) { Quad(white_, rect, {0, 0, 1, 1}, color); }
  // A rect whose colour runs from `top` at its top edge to `bottom` at its bottom.
  void GradientRect(const eng::UiRect& rect, eng::Color top, eng::Color bottom);
  void Flush();

  GLuint whiteTexture() const { return white_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a, lu, lv, radial;
  };
  static constexpr size_t kMaxQuads = 4096;

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  GLint uTransform_ = -1, uClip_ = -1, uClipOn_ = -1, uTexture_ = -1;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  bool clipOn_ = false;
  eng::UiRect clip_;
};

}  // namespace plat
