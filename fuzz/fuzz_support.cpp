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

#include "molecule/neighbours.h"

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

void ResetLeftovers(CMolecule& m) {
  std::memset(m.symbolFirst, 0, sizeof m.symbolFirst);
  std::memset(m.symbolSecond, 0, sizeof m.symbolSecond);
  for (float* table : {m.x, m.y, m.z, m.red, m.green, m.blue}) std::fill(table, table + kMaxAtoms, 0.0f);
  std::fill(m.serials, m.serials + kMaxAtoms, 0);
  m.highestSerial = 0;
  m.atomCount = 0;
}

StoreShape InspectStore(const CMolecule& m) {
  constexpr long long kMaxBonds = 5000;
  constexpr long long kMaxRows = 50000;
  Require(m.highestSerial >= 0 && m.highestSerial < kMaxAtoms, "highestSerial outside the table");
  Require(m.atomCount >= 0 && m.atomCount <= kMaxAtoms, "atomCount outside the serial list");
  const NeighbourLists rows(m);
  StoreShape shape;
  long long bonds = 0, rowsToWrite = 0;
  for (int s = 0; s <= rows.last(); ++s) {
    const long long degree = rows.count(s);
    if (degree > 0 && m.element[s] == 0) shape.bondTouchesEmptySlot = true;
    bonds += degree;
    rowsToWrite += degree * degree;  // bond angles at s, over-counted
    for (int k : rows.of(s)) {
      Require(m.bonded[s][k] == 1, "bond matrix holds a value other than 0 and 1");
      Require(m.bonded[k][s] == 1, "bond matrix not symmetric");
      rowsToWrite += degree * rows.count(k);  // dihedrals about s-k, over-counted
    }
  }
  shape.writersFinishQuickly = bonds <= 2 * kMaxBonds && rowsToWrite <= kMaxRows;
  return shape;
}

}  // namespace fuzz_support
