#include "checks.h"

#include <windows.h>

#include <cstdio>

namespace {
int g_failures = 0;
const DWORD g_start = GetTickCount();
}

bool Check(bool condition, const std::string& what, const std::string& detail) {
  if (condition) {
    std::printf("ok - %s [%lu ms]\n", what.c_str(), GetTickCount() - g_start);
  } else {
    ++g_failures;
    std::printf("FAIL - %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  }
  std::fflush(stdout);
  return condition;
}

bool CheckEqual(const std::string& actual, const std::string& expected, const std::string& what) {
  return Check(actual == expected, what, "got \"" + actual + "\", expected \"" + expected + "\"");
}

int FailureCount() { return g_failures; }

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return true;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CheckSameFile(const std::string& actual, const std::string& expected, const std::string& what) {
  std::string want;
  std::string got;
  const bool expectedExists = ReadWholeFile(expected, want);
  const bool actualExists = ReadWholeFile(actual, got);
  if (!expectedExists) {
    return Check(!actualExists, what + " (the core writes nothing here)", actual + " exists");
  }
  if (!actualExists) return Check(false, what, actual + " was not written");
  return Check(got == want, what,
               actual + " (" + std::to_string(got.size()) + " bytes) differs from " + expected + " (" +
                   std::to_string(want.size()) + " bytes)");
}
