#include "formats/gltf/glb_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/gltf/json_out.h"
#include "formats/gltf/unit_meshes.h"
#include "formats/vrml/vrml_world.h"
#include "textio/number_format.h"

namespace tessaline {

namespace {

constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

struct BufferView {
  std::size_t offset, length;
  int target;
};

struct Accessor {
  int componentType;
  std::size_t count;
  bool vec3;  // else scalar
  bool bounds;
  Vec3f min, max;
};

struct Primitive {
  int position, normal, indices, material;
};

struct Mesh {
  std::string name;
  Primitive primitive;
};

using ColorKey = std::array<double, 3>;

// Everything but the nodes: the binary chunk and the objects that describe
// it, and which mesh each ball and stick uses.
class Plan {
 public:
  explicit Plan(const Scene& scene);

  std::string bin;
  std::vector<BufferView> views;
  std::vector<Accessor> accessors;
  std::vector<ColorKey> materials;  // display colours
  std::vector<Mesh> meshes;
  std::vector<std::int32_t> shapeMesh;   // by shape class
  std::vector<std::int32_t> stickMesh;   // by stick
  std::int32_t firstStripMesh = 0;
  // The report's address as JSON string text, once for every link.
  std::optional<std::string> link;

 private:
  int AddView(const void* data, std::size_t size, int target);
  int AddPoints(const std::vector<Vec3f>& points, bool bounds);
  int AddIndices(const std::vector<std::uint32_t>& indices, std::size_t points);
  int Material(const ColorKey& color);

  std::map<ColorKey, int> materialOf_;
};

void PutFloat(std::string& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
}

int Plan::AddView(const void* data, std::size_t size, int target) {
  views.push_back({bin.size(), size, target});
  bin.append(static_cast<const char*>(data), size);
  while (bin.size() % 4 != 0) bin += '\0';
  return static_cast<int>(views.size() - 1);
}

int Plan::AddPoints(const std::vector<Vec3f>& points, bool bounds) {
  std::string bytes;
  bytes.reserve(12 * points.size());
  Accessor a{kFloat, points.size(), true, bounds, {0, 0, 0}, {0, 0, 0}};
  if (!points.empty()) a.min = a.max = points[0];
  for (const Vec3f& p : points) {
    PutFloat(bytes, p.x), PutFloat(bytes, p.y), PutFloat(bytes, p.z);
    a.min = {std::min(a.min.x, p.x), std::min(a.min.y, p.y), std::min(a.min.z, p.z)};
    a.max = {std::max(a.max.x, p.x), std::max(a.max.y, p.y), std::max(a.max.z, p.z)};
  }
  AddView(bytes.data(), bytes.size(), kArrayBuffer);
  accessors.push_back(a);
  return static_cast<int>(accessors.size() - 1);
}

// Two-byte indices where they suffice; 65535 is the restart value of that
// type and may not be an index.
int Plan::AddIndices(const std::vector<std::uint32_t>& indices, std::size_t points) {
  const bool shortIndices = points <= 65535;
  std::string bytes;
  for (const std::uint32_t i : indices) {
    bytes += static_cast<char>(i & 0xFF);
    bytes += static_cast<char>((i >> 8) & 0xFF);
    if (!shortIndices) {
      bytes += static_cast<char>((i >> 16) & 0xFF);
      bytes += static_cast<char>((i >> 24) & 0xFF);
    }
  }
  AddView(bytes.data(), bytes.size(), kElementArrayBuffer);
  accessors.push_back({shortIndices ? kUnsignedShort : kUnsignedInt, indices.size(), false, false, {}, {}});
  return static_cast<int>(accessors.size() - 1);
}

int Plan::Material(const ColorKey& color) {
  const auto found = materialOf_.find(color);
  if (found != materialOf_.end()) return found->second;
  materials.push_back(color);
  return materialOf_[color] = static_cast<int>(materials.size() - 1);
}

std::vector<std::uint32_t> Wide(const std::vector<std::uint16_t>& indices) {
  return {indices.begin(), indices.end()};
}

Vec3f PointOf(const Atom& atom) { return {atom.x, atom.y, atom.z}; }

// Triangle k joins points k-2, k-1, k, ordered as the world orders it: the
// two windings face opposite ways.
std::vector<std::uint32_t> StripTriangles(const RibbonStrip& strip) {
  std::vector<std::uint32_t> triangles;
  for (std::uint32_t k = 2; k < strip.points.size(); ++k) {
    if ((k % 2 == 0) == strip.firstWinding) triangles.insert(triangles.end(), {k - 2, k - 1, k});
    else triangles.insert(triangles.end(), {k, k - 1, k - 2});
  }
  return triangles;
}

Plan::Plan(const Scene& scene) {
  if (scene.reportAddress) {
    textio::StringSink text;
    {
      JsonOut out(text);
      out.escaped(*scene.reportAddress);
    }
    link = text.take();
  }
  if (!scene.balls.empty()) {
    const UnitMesh sphere = UnitSphere();
    const int normals = AddPoints(sphere.normals, false);
    const int indices = AddIndices(Wide(sphere.indices), sphere.positions.size());
    std::map<float, int> positionsOf;
    for (const ShapeClass& shape : scene.shapes) {
      auto found = positionsOf.find(shape.radius);
      if (found == positionsOf.end()) {
        std::vector<Vec3f> points;
        for (const Vec3f& p : sphere.positions) points.push_back({shape.radius * p.x, shape.radius * p.y, shape.radius * p.z});
        found = positionsOf.emplace(shape.radius, AddPoints(points, true)).first;
      }
      const int material = Material({shape.color.red, shape.color.green, shape.color.blue});
      shapeMesh.push_back(static_cast<std::int32_t>(meshes.size()));
      meshes.push_back({"A" + std::to_string(shape.code), {found->second, normals, indices, material}});
    }
  }
  if (!scene.sticks.empty()) {
    const UnitMesh cylinder = UnitCylinder();
    const int positions = AddPoints(cylinder.positions, true);
    const int normals = AddPoints(cylinder.normals, false);
    const int indices = AddIndices(Wide(cylinder.indices), cylinder.positions.size());
    std::map<int, std::int32_t> meshOf;  // by material
    stickMesh.reserve(scene.sticks.size());
    for (const Stick& stick : scene.sticks) {
      const MeanColor color = StickColor(scene, stick);
      const int material = Material({color.red, color.green, color.blue});
      auto found = meshOf.find(material);
      if (found == meshOf.end()) {
        found = meshOf.emplace(material, static_cast<std::int32_t>(meshes.size())).first;
        meshes.push_back({"stick " + std::to_string(meshOf.size() - 1), {positions, normals, indices, material}});
      }
      stickMesh.push_back(found->second);
    }
  }
  firstStripMesh = static_cast<std::int32_t>(meshes.size());
  for (const RibbonStrip& strip : scene.strips) {
    std::vector<Vec3f> points;
    points.reserve(strip.points.size());
    for (const AtomIndex i : strip.points) points.push_back(PointOf(scene.atom(i)));
    const std::vector<std::uint32_t> triangles = StripTriangles(strip);
    const int position = AddPoints(points, true);
    const int normal = AddPoints(SmoothNormals(points, triangles), false);
    const int indices = AddIndices(triangles, points.size());
    const int material = Material({1.0, 1.0, 1.0});
    meshes.push_back({"ribbon " + std::to_string(meshes.size() - firstStripMesh), {position, normal, indices, material}});
  }
}

const char* const kGenerator = "Tessaline " TESSALINE_VERSION;

void WriteVec3(JsonOut& out, const Vec3f& v) { out << '[' << v.x << ',' << v.y << ',' << v.z << ']'; }

void WriteBound(JsonOut& out, const Vec3f& v) {
  out << '[';
  out.exact(v.x) << ',';
  out.exact(v.y) << ',';
  out.exact(v.z) << ']';
}

void WriteAtomNode(JsonOut& out, const Scene& scene, const Plan& plan, const Ball& ball) {
  const Atom& atom = scene.atom(ball.atom);
  out << '{';
  if (scene.anchorAtoms) {
    out << "\"name\":\"A" << static_cast<long long>(atom.serial) << "\",";
  }
  out << "\"mesh\":" << plan.shapeMesh[static_cast<std::size_t>(ball.shape)] << ",\"translation\":";
  WriteVec3(out, PointOf(atom));
  if (scene.anchorAtoms) {
    out << ",\"extras\":{\"description\":\"";
    out.escaped(std::string_view(atom.symbol, 2));
    out << "  - Atom #" << static_cast<long long>(atom.serial) << '"';
    if (plan.link) out << ",\"link\":\"" << *plan.link << "#A" << static_cast<long long>(atom.serial) << '"';
    out << '}';
  }
  out << '}';
}

void WriteStickNode(JsonOut& out, const Scene& scene, const Plan& plan, std::size_t index) {
  const Stick& stick = scene.sticks[index];
  const Atom& first = scene.atom(stick.first);
  const Atom& second = scene.atom(stick.second);
  // As the world measures it: differences in single precision, their
  // length in double.
  float dx = first.x - second.x, dy = first.y - second.y, dz = first.z - second.z;
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
  const auto lengthF = static_cast<float>(length);
  out << '{';
  if (scene.anchorBonds) {
    out << "\"name\":\"A" << static_cast<long long>(first.serial) << '+' << static_cast<long long>(second.serial)
        << "\",";
  }
  out << "\"mesh\":" << plan.stickMesh[index] << ",\"translation\":";
  WriteVec3(out, {static_cast<float>((double(first.x) + second.x) * 0.5),
                  static_cast<float>((double(first.y) + second.y) * 0.5),
                  static_cast<float>((double(first.z) + second.z) * 0.5)});
  // The turn that takes y onto the stick: half-way between the two
  // directions. The stick is the same either way round, so it is turned
  // towards the end with y up, which keeps the half-way direction far from
  // zero.
  if (dy < 0) dx = -dx, dy = -dy, dz = -dz;
  if (dx != 0 || dz != 0) {
    const double w = length + dy;
    const double norm = std::sqrt(double(dz) * dz + double(dx) * dx + w * w);
    out << ",\"rotation\":[" << static_cast<float>(dz / norm) << ",0," << static_cast<float>(-dx / norm) << ','
        << static_cast<float>(w / norm) << ']';
  }
  out << ",\"scale\":[1," << lengthF << ",1]";
  if (scene.anchorBonds) {
    char number[textio::kMaxNumberChars];
    out << ",\"extras\":{\"description\":\"" << std::string_view(number, textio::FormatReal(number, lengthF) - number)
        << " Angstroms\"";
    if (plan.link) {
      out << ",\"link\":\"" << *plan.link << "#A" << static_cast<long long>(first.serial) << '+'
          << static_cast<long long>(second.serial) << '"';
    }
    out << '}';
  }
  out << '}';
}

void WriteColor(JsonOut& out, const ColorKey& display) {
  out << "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[";
  for (const double c : display) out << static_cast<float>(LinearFromDisplay(c)) << ',';
  out << "1],\"metallicFactor\":0,\"roughnessFactor\":1}}";
}

// Without withNodes, the file as it would be without a node: what the nodes
// take is the difference.
void WriteJson(const Scene& scene, const Plan& plan, JsonOut& out, bool withNodes = true) {
  out << "{\"asset\":{\"generator\":";
  out.quoted(kGenerator);
  out << ",\"version\":\"2.0\"},\n\"scene\":0,\"scenes\":[{";
  const std::size_t nodes = withNodes ? scene.strips.size() + scene.balls.size() + scene.sticks.size() : 0;
  if (nodes > 0) {
    out << "\"nodes\":[";
    for (std::size_t i = 0; i < nodes; ++i) {
      if (i > 0) out << ',';
      out << i;
    }
    out << ']';
  }
  out << "}]";
  if (plan.meshes.empty()) {
    out << "}";
    return;
  }
  // Nodes in the world's order: strips, balls, sticks.
  if (nodes > 0) out << ",\n\"nodes\":[\n";
  const char* separator = "";
  for (std::size_t i = 0; i < nodes && i < scene.strips.size(); ++i) {
    out << separator << "{\"mesh\":" << plan.firstStripMesh + static_cast<std::int32_t>(i) << '}';
    separator = ",\n";
  }
  for (const Ball& ball : scene.balls) {
    if (nodes == 0) break;
    out << separator;
    WriteAtomNode(out, scene, plan, ball);
    separator = ",\n";
  }
  for (std::size_t i = 0; i < nodes && i < scene.sticks.size(); ++i) {
    out << separator;
    WriteStickNode(out, scene, plan, i);
    separator = ",\n";
  }
  if (nodes > 0) out << "]";
  out << ",\n\"meshes\":[\n";
  for (std::size_t i = 0; i < plan.meshes.size(); ++i) {
    const Mesh& m = plan.meshes[i];
    if (i > 0) out << ",\n";
    out << "{\"name\":";
    out.quoted(m.name);
    out << ",\"primitives\":[{\"attributes\":{\"POSITION\":" << m.primitive.position
        << ",\"NORMAL\":" << m.primitive.normal << "},\"indices\":" << m.primitive.indices
        << ",\"material\":" << m.primitive.material << "}]}";
  }
  out << "],\n\"materials\":[\n";
  for (std::size_t i = 0; i < plan.materials.size(); ++i) {
    if (i > 0) out << ",\n";
    WriteColor(out, plan.materials[i]);
  }
  out << "],\n\"accessors\":[\n";
  for (std::size_t i = 0; i < plan.accessors.size(); ++i) {
    const Accessor& a = plan.accessors[i];
    if (i > 0) out << ",\n";
    out << "{\"bufferView\":" << i << ",\"componentType\":" << a.componentType << ",\"count\":" << a.count
        << ",\"type\":\"" << (a.vec3 ? "VEC3" : "SCALAR") << '"';
    if (a.bounds) {
      out << ",\"min\":";
      WriteBound(out, a.min);
      out << ",\"max\":";
      WriteBound(out, a.max);
    }
    out << '}';
  }
  out << "],\n\"bufferViews\":[\n";
  for (std::size_t i = 0; i < plan.views.size(); ++i) {
    const BufferView& v = plan.views[i];
    if (i > 0) out << ",\n";
    out << "{\"buffer\":0,\"byteOffset\":" << v.offset << ",\"byteLength\":" << v.length << ",\"target\":" << v.target
        << '}';
  }
  out << "],\n\"buffers\":[{\"byteLength\":" << plan.bin.size() << "}]}";
}

std::uint64_t JsonSize(const Scene& scene, const Plan& plan, bool withNodes = true) {
  textio::CountingSink counter;
  {
    JsonOut out(counter);
    WriteJson(scene, plan, out, withNodes);
  }
  return counter.count();
}

constexpr std::size_t kKeptJson = std::size_t{64} << 20;

std::uint64_t Padded(std::uint64_t size) { return (size + 3) / 4 * 4; }

std::uint64_t FileSize(std::uint64_t json, std::uint64_t bin) {
  return 12 + 8 + Padded(json) + (bin > 0 ? 8 + Padded(bin) : 0);
}

void PutWord(std::string& out, std::uint64_t value) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

Status NotSearched() {
  return Status::Error("the ribbons were not searched: more links to test than the size limit allows");
}

}  // namespace

Status WriteGlb(const Scene& scene, textio::ByteSink& sink) {
  if (!scene.stripsFound) return NotSearched();
  const Plan plan(scene);
  // The text of a file of modest size is kept from its count and written
  // from memory; a larger one is written a second time.
  textio::CountingSink counted(kKeptJson);
  {
    JsonOut out(counted);
    WriteJson(scene, plan, out);
  }
  const std::uint64_t json = counted.count();
  const std::uint64_t total = FileSize(json, plan.bin.size());
  if (total > kMostGlbBytes) return Status::Error("more than the 4 GiB a glTF binary can hold");
  std::string head;
  head += "glTF";
  PutWord(head, 2);
  PutWord(head, total);
  PutWord(head, Padded(json));
  head += "JSON";
  sink.write(head);
  if (counted.kept()) {
    sink.write(counted.bytes());
  } else {
    JsonOut out(sink);
    WriteJson(scene, plan, out);
  }
  sink.repeat(" ", Padded(json) - json);
  if (!plan.bin.empty()) {
    std::string binHead;
    PutWord(binHead, Padded(plan.bin.size()));
    binHead += std::string_view("BIN\0", 4);
    sink.write(binHead);
    sink.write(plan.bin);
  }
  return sink.status();
}

std::uint64_t GlbSize(const Scene& scene) {
  if (!scene.stripsFound) return VrmlSize(scene);
  const Plan plan(scene);
  return FileSize(JsonSize(scene, plan), plan.bin.size());
}

GlbParts GlbPartSizes(const Scene& scene) {
  if (!scene.stripsFound) return {};
  const Plan plan(scene);
  const std::uint64_t json = JsonSize(scene, plan);
  return {json, plan.bin.size(), json - JsonSize(scene, plan, false), plan.meshes.size()};
}

}  // namespace tessaline
