/*
 * Collects quads as vertices on the CPU and draws them together. Quad appends four vertices, and
 * Flush sends them to the buffer and issues one indexed draw. Transform, clip and texture hold for
 * a whole draw, so Begin, SetClip and Quad flush the waiting quads before changing any of them.
 * Init must succeed before drawing, and the last quads appear only after a closing Flush.
 */
#include "platform/gl/quad_batch.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/gl_program.h"

namespace plat {

namespace {

// The position is also passed on untransformed, so that the clip test runs in the same units as
// the clip rect.
const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aRadial;
uniform mat4 uTransform;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec3 vRadial;
void main() {
  vPos = aPos;
  vUv = aUv;
  vColor = aColor;
  vRadial = aRadial;
  gl_Position = uTransform * vec4(aPos, 0.0, 1.0);
}
)";

// Swapping the usual atan arguments puts angle zero at the top and makes it grow clockwise. The
// middle of the right edge is a quarter turn; the middle of the left edge comes out negative and
// wraps to three quarters, so a fill of 0.5 drops it.
const char* kFragment = R"(in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec3 vRadial;
uniform sampler2D uTexture;
uniform vec4 uClip;
uniform int uClipOn;
out vec4 fragColor;
const float kTurn = 6.28318530718;
void main() {
  if (uClipOn == 1 && (vPos.x < uClip.x || vPos.y < uClip.y || vPos.x > uClip.z || vPos.y > uClip.w)) discard;
  if (vRadial.z < 1.0) {
    vec2 d = vRadial.xy - vec2(0.5);
    float a = atan(d.x, d.y);
    if (a < 0.0) a += kTurn;
    if (a > vRadial.z * kTurn) discard;
  }
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

bool QuadBatch::Init() {
  program_ = BuildProgram("quad", kVertex, kFragment);
  if (!program_) return false;
  uTransform_ = glGetUniformLocation(program_, "uTransform");
  uClip_ = glGetUniformLocation(program_, "uClip");
  uClipOn_ = glGetUniformLocation(program_, "uClipOn");
  uTexture_ = glGetUniformLocation(program_, "uTexture");

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Reserves room for the largest batch without data; Flush overwrites the front of it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  std::vector<GLuint> indices;
  indices.reserve(kMaxQuads * 6);
  // The index pattern is the same for every batch, so it is filled once: quad 1 gets 4, 5, 6, 6,
  // 7, 4.
  for (GLuint q = 0; q < kMaxQuads; ++q)
    for (GLuint i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + i);
  glGenBuffers(1, &ibo_);
  // The vertex array records this binding, so it must be bound here; Flush then needs to bind only
  // the vertex array to get the indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  // Offsets count floats within Vertex and must follow its field order: position 0, uv 2, colour
  // 4, radial data 8.
  auto attrib = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset * sizeof(float)));
  };
  attrib(0, 2, 0);
  attrib(1, 2, 2);
  attrib(2, 4, 4);
  attrib(3, 3, 8);
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  vertices_.reserve(kMaxQuads * 4);
  return true;
}

void QuadBatch::Shutdown() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  program_ = vao_ = vbo_ = ibo_ = white_ = 0;
}

void QuadBatch::Begin(const glm::mat4& transform) {
  // Quads still waiting belong to the previous transform and must be drawn with it.
  Flush();
  glUseProgram(program_);
  glUniformMatrix4fv(uTransform_, 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(uTexture_, 0);
  clipOn_ = false;
  glUniform1i(uClipOn_, 0);
}

void QuadBatch::SetClip(bool on, const eng::UiRect& rect) {
  // An unchanged clip keeps the batch going; while clipping stays off, the rect does not matter.
  if (on == clipOn_ && (!on || rect == clip_)) return;
  Flush();
  clipOn_ = on;
  clip_ = rect;
  glUseProgram(program_);
  glUniform1i(uClipOn_, on ? 1 : 0);
  glUniform4f(uClip_, rect.xMin, rect.yMin, rect.xMax, rect.yMax);
}

void QuadBatch::Quad(GLuint texture, const eng::UiRect& r, const eng::UiRect& uv, eng::Color c, float radialFill,
                     float turnRadians) {
  // A full batch is drawn first, as 4096 quads are all that the vertex and index buffers hold.
  if (texture != texture_ || vertices_.size() + 4 > kMaxQuads * 4) {
    Flush();
    texture_ = texture;
  }
  // Corners: bottom left, bottom right, top right, top left; turned about the
  // rect's centre.
  const float cx = (r.xMin + r.xMax) * 0.5f, cy = (r.yMin + r.yMax) * 0.5f;
  const float cosA = std::cos(turnRadians), sinA = std::sin(turnRadians);
  auto corner = [&](float x, float y, float u, float v, float lu, float lv) {
    const float dx = x - cx, dy = y - cy;
    vertices_.push_back(
        {cx + dx * cosA - dy * sinA, cy + dx * sinA + dy * cosA, u, v, c.r, c.g, c.b, c.a, lu, lv, radialFill});
  };
  // Positions have y up but v runs down from the top row, so the bottom corners take uv.yMax. The
  // last two numbers place the corner within the whole rect for the radial test, whatever the uv.
  corner(r.xMin, r.yMin, uv.xMin, uv.yMax, 0, 0);
  corner(r.xMax, r.yMin, uv.xMax, uv.yMax, 1, 0);
  corner(r.xMax, r.yMax, uv.xMax, uv.yMin, 1, 1);
  corner(r.xMin, r.yMax, uv.xMin, uv.yMin, 0, 1);
}

void QuadBatch::GradientRect(const eng::UiRect& r, eng::Color top, eng::Color bottom) {
  Quad(white_, r, {0, 0, 1, 1}, bottom);
  // The last four vertices: bottom left, bottom right, top right, top left.
  for (size_t k = vertices_.size() - 2; k < vertices_.size(); ++k) {
    vertices_[k].r = top.r;
    vertices_[k].g = top.g;
    vertices_[k].b = top.b;
    vertices_[k].a = top.a;
  }
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Six indices for each four vertices: 3 quads are 12 vertices and 18 indices. The null pointer
  // is offset 0 in the bound index buffer.
  glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace plat
