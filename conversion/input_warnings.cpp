#include "conversion/input_warnings.h"

#include <algorithm>
#include <cstring>

#include "textio/line_reader.h"

namespace tessaline {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && bytes.compare(0, magic.size(), magic) == 0;
}

// The formats a structure file is commonly packed in, by their first bytes.
const char* Compression(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "\x1f\x8b"sv)) return "gzip";
  if (StartsWith(bytes, "\x1f\x9d"sv)) return "compress";
  if (StartsWith(bytes, "BZh"sv) && bytes.size() > 3 && bytes[3] >= '1' && bytes[3] <= '9') return "bzip2";
  if (StartsWith(bytes, "\xfd" "7zXZ\0"sv)) return "xz";
  if (StartsWith(bytes, "\x28\xb5\x2f\xfd"sv)) return "zstd";
  if (StartsWith(bytes, "PK\x03\x04"sv)) return "zip";
  if (StartsWith(bytes, "7z\xbc\xaf\x27\x1c"sv)) return "7z";
  return nullptr;
}

// Text has no NUL and few control bytes; line ends, tabs, form feeds and
// the Ctrl-Z end marker are text.
bool LooksBinary(std::string_view bytes) {
  std::size_t control = 0;
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0) return true;
    if (b < 0x20 && std::strchr("\t\n\r\f\v\x1a", b) == nullptr) ++control;
  }
  return control * 16 > bytes.size();
}

}  // namespace

std::string ProblemInFirstBytes(std::string_view bytes) {
  if (const char* packed = Compression(bytes)) return std::string("looks compressed (") + packed + "), not PDB text";
  if (LooksBinary(bytes)) return "looks binary, not PDB text";
  const bool hasLf = bytes.find('\n') != std::string_view::npos;
  if (!hasLf && bytes.find('\r') != std::string_view::npos)
    return "its lines end in CR alone and were read as one long line";
  return "";
}

std::string ConversionWarning(const std::string& firstBytesProblem, const textio::LineReader& reader,
                              const PdbReadResult& read) {
  const Molecule& molecule = read.molecule;
  if (!firstBytesProblem.empty()) return firstBytesProblem;
  if (reader.ctrl_z_line() != 0 && reader.bytes_after_ctrl_z() != 0) {
    const unsigned long long after = reader.bytes_after_ctrl_z();
    return "stopped at a Ctrl-Z on line " + std::to_string(reader.ctrl_z_line()) + " with " + std::to_string(after) +
           (after == 1 ? " byte" : " bytes") + " after it";
  }
  if (molecule.size() == 0 && read.unreadSerials == 0) return "no atom records";
  if (read.unreadSerials > 0) {
    return std::to_string(read.unreadSerials) + (read.unreadSerials == 1 ? " atom record" : " atom records") +
           " passed over: no serial number in columns 7-11 (the first on line " +
           std::to_string(read.firstUnreadSerialLine) + ")";
  }
  return "";
}

}  // namespace tessaline
