// A file as a byte sink. Created when missing, emptied when present; when
// the open fails, every write does nothing and status() says why.
#pragma once
#include <cstdio>
#include <string>

#include "textio/byte_sink.h"

namespace textio {

class FileSink final : public ByteSink {
 public:
  FileSink() = default;
  ~FileSink() override { close(); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool open(const std::string& path);
  // Takes a stream that is already open for binary writing; close() closes it.
  bool adopt(std::FILE* file);
  bool is_open() const { return file_ != nullptr; }
  // False once any write, flush or close has failed (or the open did).
  bool good() const { return file_ != nullptr && !failed_; }
  // Returns whether everything reached the file. Does nothing when not open.
  bool close();
  void flush();

  void write(const char* data, std::size_t size) override;
  using ByteSink::write;
  // Ok, or "cannot open: REASON" or "cannot write: REASON".
  tessaline::Status status() const override;

 private:
  void reset(std::FILE* file);
  void fail();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool opened_ = false;
  int error_ = 0;  // errno of the first failure
};

}  // namespace textio
