// The one-line messages of the commands, in the batch tool's form
// "FILE: reason". Plain text functions without any window code.
#pragma once
#include <cstdint>
#include <string>

#include "molecule/pdb_reader.h"
#include "textio/size_tally.h"
#include "textio/status.h"

namespace app {

// Empty after a complete read. A read that stopped early kept the atoms of
// the lines before the stop; one that could not open the file kept nothing.
inline std::string ReadMessage(const std::string& path, const tessaline::PdbReadResult& result) {
  using Stop = tessaline::PdbReadResult::Stop;
  switch (result.stop) {
    case Stop::kNone:
      return std::string();
    case Stop::kSerialTooLarge:
    case Stop::kTooManyAtoms:
    case Stop::kReadError:
      return path + ": " + result.status.reason() + "; the atoms before it were kept";
    default:
      return path + ": " + result.status.reason();
  }
}

inline std::string WriteMessage(const std::string& path, const tessaline::Status& status) {
  return status.ok() ? std::string() : path + ": " + status.reason();
}

// The question before writing an output predicted above the limit.
inline std::string SizeQuestion(const std::string& path, std::uint64_t size, std::uint64_t limit) {
  return path + ": would be about " + textio::SizeText(size) + ", above the limit of " + textio::SizeText(limit) +
         "; write it anyway?";
}

}  // namespace app
