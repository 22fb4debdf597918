#include "formats/gltf/unit_meshes.h"

#include <cmath>

namespace tessaline {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Taylor series on |x| <= pi/4, where 12 terms exceed double precision.
double SeriesSin(double x) {
  double term = x, sum = x;
  for (int k = 1; k < 12; ++k) {
    term = -term * x * x / ((2.0 * k) * (2.0 * k + 1.0));
    sum += term;
  }
  return sum;
}

double SeriesCos(double x) {
  double term = 1.0, sum = 1.0;
  for (int k = 1; k < 12; ++k) {
    term = -term * x * x / ((2.0 * k - 1.0) * (2.0 * k));
    sum += term;
  }
  return sum;
}

Vec3f Unit(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return {0.0f, 0.0f, 1.0f};
  return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

}  // namespace

void CircleStep(int k, int n, double& c, double& s) {
  // Reduce to the first octant by the circle's symmetries: 8k/n in [0, 8).
  k %= n;
  if (k < 0) k += n;
  const int octant = (8 * k) / n;
  // The angle's distance past the octant's start, in units of 2 pi / n.
  const double angle = 2.0 * kPi * (static_cast<double>(8 * k - octant * n) / (8.0 * n));
  const double a = SeriesCos(angle), b = SeriesSin(angle);
  const double r = std::sqrt(0.5);
  // Rotating (a, b) by octant * 45 degrees, done exactly for the axes.
  switch (octant) {
    case 0: c = a, s = b; break;
    case 1: c = r * (a - b), s = r * (a + b); break;
    case 2: c = -b, s = a; break;
    case 3: c = -r * (a + b), s = r * (a - b); break;
    case 4: c = -a, s = -b; break;
    case 5: c = -r * (a - b), s = -r * (a + b); break;
    case 6: c = b, s = -a; break;
    default: c = r * (a + b), s = -r * (a - b); break;
  }
}

double LinearFromDisplay(double c) {
  if (!(c > 0.04045)) return c > 0 ? c / 12.92 : 0.0;
  if (c >= 1) return 1.0;
  // ((c + 0.055) / 1.055)^2.4 as t^2 times the square of t's fifth root,
  // the root by Newton's steps from above.
  const double t = (c + 0.055) / 1.055;
  double y = 1.0;
  for (int i = 0; i < 40; ++i) {
    const double y4 = y * y * y * y;
    const double next = (4.0 * y + t / y4) / 5.0;
    if (next >= y) break;
    y = next;
  }
  return t * t * y * y;
}

UnitMesh UnitSphere() {
  UnitMesh m;
  m.positions.push_back({0.0f, 1.0f, 0.0f});
  for (int band = 1; band < kSphereBands; ++band) {
    double ringY, ringR;
    CircleStep(band, 2 * kSphereBands, ringY, ringR);
    for (int seg = 0; seg < kSphereSegments; ++seg) {
      double c, s;
      CircleStep(seg, kSphereSegments, c, s);
      m.positions.push_back(Unit(ringR * s, ringY, ringR * c));
    }
  }
  m.positions.push_back({0.0f, -1.0f, 0.0f});
  m.normals = m.positions;

  const auto ring = [](int band, int seg) {
    return static_cast<std::uint16_t>(1 + (band - 1) * kSphereSegments + seg % kSphereSegments);
  };
  const auto south = static_cast<std::uint16_t>(m.positions.size() - 1);
  for (int seg = 0; seg < kSphereSegments; ++seg) m.indices.insert(m.indices.end(), {0, ring(1, seg), ring(1, seg + 1)});
  for (int band = 1; band + 1 < kSphereBands; ++band) {
    for (int seg = 0; seg < kSphereSegments; ++seg) {
      const std::uint16_t a = ring(band, seg), b = ring(band, seg + 1);
      const std::uint16_t c = ring(band + 1, seg), d = ring(band + 1, seg + 1);
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  }
  for (int seg = 0; seg < kSphereSegments; ++seg)
    m.indices.insert(m.indices.end(), {south, ring(kSphereBands - 1, seg + 1), ring(kSphereBands - 1, seg)});
  return m;
}

UnitMesh UnitCylinder() {
  UnitMesh m;
  const float r = kStickRadius;
  // The side: a ring at each end with outward normals.
  for (int seg = 0; seg < kCylinderSegments; ++seg) {
    double c, s;
    CircleStep(seg, kCylinderSegments, c, s);
    const Vec3f normal = Unit(s, 0.0, c);
    m.positions.push_back({r * normal.x, 0.5f, r * normal.z});
    m.positions.push_back({r * normal.x, -0.5f, r * normal.z});
    m.normals.push_back(normal);
    m.normals.push_back(normal);
  }
  const auto side = [](int seg, int end) {
    return static_cast<std::uint16_t>(2 * (seg % kCylinderSegments) + end);
  };
  for (int seg = 0; seg < kCylinderSegments; ++seg) {
    const std::uint16_t top0 = side(seg, 0), bottom0 = side(seg, 1);
    const std::uint16_t top1 = side(seg + 1, 0), bottom1 = side(seg + 1, 1);
    m.indices.insert(m.indices.end(), {top0, bottom0, bottom1, top0, bottom1, top1});
  }
  // The caps: a fan about each end's centre, facing out along y.
  for (const float y : {0.5f, -0.5f}) {
    const auto centre = static_cast<std::uint16_t>(m.positions.size());
    m.positions.push_back({0.0f, y, 0.0f});
    m.normals.push_back({0.0f, y > 0 ? 1.0f : -1.0f, 0.0f});
    for (int seg = 0; seg < kCylinderSegments; ++seg) {
      const Vec3f& p = m.positions[side(seg, 0)];
      m.positions.push_back({p.x, y, p.z});
      m.normals.push_back({0.0f, y > 0 ? 1.0f : -1.0f, 0.0f});
    }
    for (int seg = 0; seg < kCylinderSegments; ++seg) {
      const auto a = static_cast<std::uint16_t>(centre + 1 + seg);
      const auto b = static_cast<std::uint16_t>(centre + 1 + (seg + 1) % kCylinderSegments);
      if (y > 0) m.indices.insert(m.indices.end(), {centre, a, b});
      else m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
  return m;
}

std::vector<Vec3f> SmoothNormals(const std::vector<Vec3f>& points, const std::vector<std::uint32_t>& triangles) {
  std::vector<double> sums(3 * points.size(), 0.0);
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3f& a = points[triangles[t]];
    const Vec3f& b = points[triangles[t + 1]];
    const Vec3f& c = points[triangles[t + 2]];
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    for (std::size_t k = 0; k < 3; ++k) {
      double* sum = &sums[3 * triangles[t + k]];
      sum[0] += nx, sum[1] += ny, sum[2] += nz;
    }
  }
  std::vector<Vec3f> normals;
  normals.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) normals.push_back(Unit(sums[3 * i], sums[3 * i + 1], sums[3 * i + 2]));
  return normals;
}

}  // namespace tessaline
