// The shapes every ball and stick node shares, and the normals of a ribbon
// strip. Built from + - * / and square roots only, so that every platform
// computes the same bits.
#pragma once
#include <cstdint>
#include <vector>

namespace tessaline {

struct Vec3f {
  float x, y, z;
};

struct UnitMesh {
  std::vector<Vec3f> positions;
  std::vector<Vec3f> normals;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// Bands from pole to pole and segments around: 16 x 32 gives 482 points and
// 960 triangles, round at any size a molecule is looked at.
inline constexpr int kSphereBands = 16;
inline constexpr int kSphereSegments = 32;
// Segments around a stick; the sticks are thin (radius 0.05).
inline constexpr int kCylinderSegments = 24;
inline constexpr float kStickRadius = 0.05f;

// A sphere of radius 1 about the origin: a ball's points are these times its
// radius, its normals these.
UnitMesh UnitSphere();

// A capped cylinder of the sticks' radius along y, from y = -0.5 to 0.5: a
// stick node scales it by its length along y.
UnitMesh UnitCylinder();

// cos and sin of 2 pi k / n.
void CircleStep(int k, int n, double& c, double& s);

// The colour a glTF viewer shows as the display value c (0..1): glTF base
// colours are linear, the world's colours are display values.
double LinearFromDisplay(double c);

// Smooth normals of a triangle list over points: each the unit sum of the
// faces that share the point, (0, 0, 1) where that sum is zero.
std::vector<Vec3f> SmoothNormals(const std::vector<Vec3f>& points, const std::vector<std::uint32_t>& triangles);

}  // namespace tessaline
