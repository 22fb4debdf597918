#pragma once
#include <cstdio>
#include <string>

#include "textio/file_sink.h"
#include "textio/text_writer.h"

namespace textio {

namespace detail {
struct OwnedFileSink {
  FileSink sink;
};
}  // namespace detail

// A text file: the text layer on a file sink of its own, for the tests and
// tools that write one text straight to a path. Opened in binary mode, so
// every '\n' is stored as CR LF; when the open fails, every write does
// nothing.
class OutFile : private detail::OwnedFileSink, public TextWriter {
 public:
  OutFile() : TextWriter(sink) {}
  explicit OutFile(const std::string& path) : TextWriter(sink) { open(path); }
  ~OutFile() { close(); }

  bool open(const std::string& path) {
    discard();
    return sink.open(path);
  }
  bool adopt(std::FILE* file) {
    discard();
    return sink.adopt(file);
  }
  bool is_open() const { return sink.is_open(); }
  bool good() const { return sink.good(); }
  // Writes out what is buffered and closes; returns whether everything
  // reached the file. Does nothing when not open.
  bool close() {
    if (!sink.is_open()) return false;
    TextWriter::flush();
    return sink.close();
  }
  void flush() {
    TextWriter::flush();
    sink.flush();
  }
};

}  // namespace textio
