/*
 * Draws a 360-degree picture on a mesh of directions seen from its centre, and paints the grid
 * picture used without a video. Init builds the program, the mesh and the grid with the GL context
 * current; Draw then sets uniforms and issues one indexed draw. The mesh never changes: object
 * rotation, camera and projection meet in one matrix per draw. Shutdown zeroes the program's name,
 * which makes a later Draw return at once.
 */
#include "platform/gl/video_sphere.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/gl/gl_program.h"
#include "platform/gl/scene_camera.h"

namespace plat {

namespace {

constexpr int kSlices = 64, kStacks = 32;
constexpr float kPi = 3.14159265358979f;

const char* kVertex = R"(layout(location = 0) in vec3 aDir;
layout(location = 1) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uMvp * vec4(aDir * 100.0, 1.0);
}
)";

// Picture coordinates come per vertex (the mesh has a column of its own at
// the longitude seam): per pixel they would cost an atan and an acos each,
// too much under software OpenGL.
const char* kFragment = R"(in vec2 vUv;
uniform sampler2D uTexture;
uniform float uSaturation;
out vec4 fragColor;
void main() {
  vec3 c = texture(uTexture, vUv).rgb;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(mix(vec3(grey), c, clamp(uSaturation, 0.0, 1.0)), 1.0);
}
)";

// Hue bands by longitude, darker towards the poles, grid lines every 30 degrees
// and a white mark straight ahead.
std::vector<unsigned char> MakePattern(int w, int h) {
  std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In degrees: x = 512 of 1024 is longitude 180, the middle column; y = 0 is latitude 90, the
      // top row.
      float lon = float(x) / float(w) * 360.0f, lat = 90.0f - float(y) / float(h) * 180.0f;
      float hue = lon / 60.0f;
      // The colour circle in six parts: longitude 90 gives hue 1.5, so sector 1, f 0.5 and the
      // colour {0.5, 1, 0} before shading.
      int sector = int(hue) % 6;
      float f = hue - std::floor(hue);
      float rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
      float shade = 0.35f + 0.45f * std::cos(lat * kPi / 180.0f);
      float r = rgb[sector][0] * shade, g = rgb[sector][1] * shade, b = rgb[sector][2] * shade;
      // The added half degree centres each one-degree line on its multiple of 30, from 29.5 to
      // 30.5. The further 90 keeps fmod's argument positive for southern latitudes.
      bool grid = std::fmod(lon + 0.5f, 30.0f) < 1.0f || std::fmod(lat + 90.5f, 30.0f) < 1.0f;
      bool ahead = std::abs(lon - 180.0f) < 3 && std::abs(lat) < 3;
      if (grid) r = g = b = 0.9f;
      if (ahead) r = g = b = 1;
      unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = (unsigned char)(r * 255);
      p[1] = (unsigned char)(g * 255);
      p[2] = (unsigned char)(b * 255);
      p[3] = 255;
    }
  return px;
}

}  // namespace

bool VideoSphere::Init() {
  program_ = BuildProgram("sphere", kVertex, kFragment);
  if (!program_) return false;
  uMvp_ = glGetUniformLocation(program_, "uMvp");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  uSaturation_ = glGetUniformLocation(program_, "uSaturation");

  // Direction and picture coordinates per vertex: longitude from straight
  // behind (u = 0) round to straight behind again (u = 1), the picture's
  // centre straight ahead; v = 0 at the top.
  std::vector<float> vertices;
  for (int i = 0; i <= kStacks; ++i) {
    float v = float(i) / kStacks, phi = kPi * v;
    // One column more than there are slices: the last repeats the first's directions with u = 1.
    // Sharing them would run the last slice's u from 63/64 back to 0.
    for (int j = 0; j <= kSlices; ++j) {
      // At v = 0.5, u = 0.5 gives theta 0 and the direction (0, 0, 1); u = 0.75 gives a quarter
      // turn, (1, 0, 0).
      float u = float(j) / kSlices, theta = 2 * kPi * u - kPi;
      vertices.insert(vertices.end(),
                      {std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta), u, v});
    }
  }
  std::vector<GLuint> idx;
  for (int i = 0; i < kStacks; ++i)
    for (int j = 0; j < kSlices; ++j) {
      // A row holds 65 vertices, so b lies straight below a: for i = 1, j = 2, a is 67 and b is
      // 132.
      GLuint a = GLuint(i * (kSlices + 1) + j), b = a + kSlices + 1;
      idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  indexCount_ = GLsizei(idx.size());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &ibo_);
  // The vertex array records this binding, so it must be bound here, and Draw needs to bind
  // nothing but vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
  constexpr GLsizei kStride = 5 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);

  constexpr int kW = 1024, kH = 512;
  pattern_.Upload(kW, kH, MakePattern(kW, kH).data());
  glBindTexture(GL_TEXTURE_2D, pattern_.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  return true;
}

void VideoSphere::Shutdown() {
  pattern_.Release();
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = vbo_ = ibo_ = 0;
}

void VideoSphere::Draw(const SphereFrame& frame, const glm::mat4& projection, const glm::mat4& viewRotation) {
  if (!program_ || !frame.texture) return;
  // Applied from right to left: the sphere's own rotation, then the camera's, then the projection.
  glm::mat4 mvp = projection * viewRotation * ModelMatrix({}, frame.rotation, {1, 1, 1});
  // The camera is inside, so culling could drop the faces it sees. With the depth test off no
  // depth is written either, so the sphere serves as a background to be drawn first. These states
  // stay off afterwards.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniform1i(uTexture_, 0);
  glUniform1f(uSaturation_, frame.saturation);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame.texture);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace plat
