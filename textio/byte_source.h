// Where the line reader takes its bytes from: a file, text in memory, or a
// source that unpacks another (cli/gzip_source.h).
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace textio {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end or after a failure.
  virtual std::size_t Read(unsigned char* buffer, std::size_t size) = 0;
  // Why the last Read gave 0 when that was not the end: "" when it was the end.
  virtual std::string failure() const = 0;
};

// A file opened for binary reading; closes it when done.
class FileSource final : public ByteSource {
 public:
  // Nothing (errno set) when the file cannot be opened.
  static std::unique_ptr<FileSource> Open(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(unsigned char* buffer, std::size_t size) override;
  std::string failure() const override;

 private:
  explicit FileSource(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

// Bytes held in memory, read from the start.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(unsigned char* buffer, std::size_t size) override;
  std::string failure() const override { return ""; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// Every byte a source gives, up to its end or its failure.
struct AllBytes {
  std::string bytes;
  std::string failure;  // "" when the source was read to its end
};
AllBytes ReadAll(ByteSource& source);

}  // namespace textio
