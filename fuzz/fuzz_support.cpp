#include "fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/report/report_size.h"
#include "formats/vrml/vrml_world.h"


namespace fuzz_support {

namespace fs = std::filesystem;

namespace {

void RemoveScratch();

const char kScratchPrefix[] = "tessaline-fuzz-";

// libFuzzer often ends with _Exit, which runs no exit handler, and a crash
// runs none either: folders of processes that are gone are removed here.
void RemoveFoldersOfEndedRuns(const fs::path& base) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + sizeof kScratchPrefix - 1, nullptr, 10);
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove_all(entry.path(), ignored);
    }
  }
}

const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    RemoveFoldersOfEndedRuns(base);
    fs::path made = base / (kScratchPrefix + std::to_string(getpid()));
    std::error_code error;
    fs::create_directories(made, error);
    Require(!error, "cannot create the scratch folder");
    std::atexit(RemoveScratch);
    return made;
  }();
  return dir;
}

void RemoveScratch() {
  std::error_code ignored;
  fs::remove_all(ScratchDir(), ignored);
}

}  // namespace

void Require(bool condition, const char* message) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", message);
  std::abort();
}

std::string ScratchFile(const char* name) { return (ScratchDir() / name).string(); }

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "cannot create the input file");
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  Require(std::fclose(file) == 0 && written, "cannot write the input file");
}

std::string ReadBytes(const std::string& path, std::size_t limit) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char chunk[1 << 14];
  std::size_t got;
  while (bytes.size() < limit &&
         (got = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file)) > 0)
    bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

// One buffer for every output: a string that grows anew gets fresh pages
// from the sanitizer's allocator for each large output, and clearing those
// costs more than the writers. Inputs are at most 16 KB, so the writers
// that run (WritersFinishQuickly) write far less than this.
std::string WrittenInMemory(const std::function<tessaline::Status(textio::TextWriter&)>& write) {
  static std::string storage(32 << 20, '\0');
  textio::StringSink sink(std::move(storage));
  {
    textio::TextWriter out(sink);
    Require(write(out).ok(), "a writer failed on a good stream");
  }
  std::string written = sink.bytes();
  storage = sink.take();
  return written;
}

void CheckMolecule(const tessaline::Molecule& m, const tessaline::PdbReadOptions& options) {
  Require(m.size() <= options.maxAtomRecords, "more atoms than atom records allowed");
  std::size_t directed = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    const auto index = static_cast<tessaline::AtomIndex>(i);
    const tessaline::Atom& atom = m[index];
    Require(atom.serial >= 0 && atom.serial <= options.maxSerial, "serial outside the limits");
    Require(i == 0 || m[index - 1].serial < atom.serial, "atoms not in strictly ascending serial order");
    tessaline::AtomIndex previous = -1;
    for (tessaline::AtomIndex j : m.neighbours(index)) {
      Require(j >= 0 && static_cast<std::size_t>(j) < m.size(), "neighbour outside the atoms");
      Require(j != index, "atom bonded to itself");
      Require(j > previous, "neighbour list not strictly ascending");
      const auto back = m.neighbours(j);
      Require(std::binary_search(back.begin(), back.end(), index), "bond not symmetric");
      previous = j;
      ++directed;
    }
  }
  Require(directed == 2 * m.bond_count(), "bond count differs from the lists");
  Require(m.highest_serial() == (m.empty() ? 0 : m[static_cast<tessaline::AtomIndex>(m.size() - 1)].serial),
          "highest serial is not the last atom's");
}

bool WritersFinishQuickly(const tessaline::Molecule& m) {
  constexpr std::uint64_t kMaxBytes = 128 << 10;
  tessaline::SceneOptions widest;  // every atom and bond, both kinds of anchor
  widest.anchorAtoms = widest.anchorBonds = true;
  widest.reportLink = "report.htm";
  tessaline::SceneOptions ribbons;
  ribbons.style = tessaline::DisplayStyle::kRibbons;
  return tessaline::HtmlReportSize(m) <= kMaxBytes && tessaline::VrmlSize(m, widest) <= kMaxBytes &&
         tessaline::VrmlSize(tessaline::BuildScene(m, ribbons, {kMaxBytes / 7})) <= kMaxBytes;
}

// Compared as bytes below: no padding may hold stray bits.
static_assert(sizeof(tessaline::Atom) == 48, "Atom has padding");

bool SameMolecule(const tessaline::Molecule& a, const tessaline::Molecule& b) {
  if (a.size() != b.size() || a.bond_count() != b.bond_count()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto index = static_cast<tessaline::AtomIndex>(i);
    // Bitwise, so that equal NaNs compare equal.
    if (std::memcmp(&a[index], &b[index], sizeof(tessaline::Atom)) != 0) return false;
    const auto na = a.neighbours(index), nb = b.neighbours(index);
    if (!std::equal(na.begin(), na.end(), nb.begin(), nb.end())) return false;
  }
  return true;
}

}  // namespace fuzz_support
