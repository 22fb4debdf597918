/*
 * Byte sources over a stdio file opened for binary reading or over a string in memory, and
 * ReadAll, which drains any source in 64 KiB blocks and then asks why it stopped.
 */
#include "textio/byte_source.h"

#include <algorithm>
#include <cstring>

namespace textio {

std::unique_ptr<FileSource> FileSource::Open(const std::string& path) {
  // An empty path returns nothing without calling fopen.
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  // The constructor is private, so file_ is never null when the destructor calls fclose.
  return std::unique_ptr<FileSource>(new FileSource(file));
}

FileSource::~FileSource() { std::fclose(file_); }

std::size_t FileSource::Read(unsigned char* buffer, std::size_t size) { return std::fread(buffer, 1, size, file_); }

std::string FileSource::failure() const {
  // ferror tells a read error from the end of the file; at the end the failure is "".
  return std::ferror(file_) != 0 ? "the file could not be read further" : "";
}

std::size_t MemorySource::Read(unsigned char* buffer, std::size_t size) {
  // at_ never passes the size, so the subtraction cannot wrap, and at the end n is 0.
  const std::size_t n = std::min(size, bytes_.size() - at_);
  if (n != 0) std::memcpy(buffer, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

AllBytes ReadAll(ByteSource& source) {
  AllBytes all;
  unsigned char block[1 << 16];
  while (const std::size_t n = source.Read(block, sizeof block)) all.bytes.append(reinterpret_cast<char*>(block), n);
  all.failure = source.failure();
  return all;
}

}  // namespace textio
