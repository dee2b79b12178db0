/*
 * Does the vector, rotation and colour arithmetic as inline functions on plain values that hold no
 * shared state. A rotation is a quaternion: AngleAxis builds one, the product chains them, and
 * multiplying by a Vec3 turns that vector. LookRotation builds one from directions by way of three
 * perpendicular axes, and Slerp blends two. Turning a vector and Inverse both count on a
 * quaternion of length 1.
 */
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector stays zero instead of being divided by zero; LookRotation tests for that result to
// spot directions it cannot use.
inline Vec3 Normalized(Vec3 v) {
  float l = v.Length();
  return l > 0 ? v * (1.0f / l) : Vec3{};
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AngleAxis(float degrees, Vec3 axis) {
    // A quaternion holds half the angle, in radians: 180 degrees gives r of about 1.571, so w is
    // about 0.
    float r = degrees * 3.14159265358979f / 180.0f * 0.5f;
    Vec3 a = Normalized(axis) * std::sin(r);
    return {a.x, a.y, a.z, std::cos(r)};
  }
  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  // a * b turns by b first and then by a, so the order of the factors matters.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
  }
  // Negating the vector part undoes the turn only for a quaternion of length 1, as there is no
  // division by the squared length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
};

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Spherical interpolation along the shorter arc; t 0 gives a, 1 gives b.
inline Quat Slerp(Quat a, Quat b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0) {
    // b and -b are the same rotation; flipping the sign picks the one nearer to a, which gives the
    // shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa = 1 - t, wb = t;
  // Near-equal rotations keep the linear weights, since the sine below would be close to zero and
  // the division inexact. The final scaling restores length 1.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine), s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float n = std::sqrt(Dot(q, q));
  return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

// The rotation that turns +z to `forward` with +y as near `up` as it can be;
// the identity for a zero forward.
inline Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0}) {
  const Vec3 f = Normalized(forward);
  if (f.Length() == 0) return {};
  Vec3 r = Normalized(Cross(up, f));
  // Looking straight along `up` leaves no sideways axis, so +z stands in for `up`, or +x is taken
  // directly when forward lies on z too.
  if (r.Length() == 0) r = Normalized(Cross(Vec3{0, 0, 1}, f).Length() > 0 ? Cross(Vec3{0, 0, 1}, f) : Vec3{1, 0, 0});
  const Vec3 u = Cross(f, r);
  // Columns r, u, f of the rotation matrix to a quaternion.
  const float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch divides by four times the component it takes as s / 4, chosen so that s stays well
  // away from zero. Forward (0, 0, -1) gives trace -1 and u.y 1, so the third branch has s = 4 and
  // q = (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
    q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
    q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
  }
  return q;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
};

// t is not clamped: Lerp(0, 10, 1.5) gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace eng
