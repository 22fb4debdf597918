#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "textio/byte_source.h"

namespace textio {

// Reads a file (or any byte source) line by line as a text-mode stream does: a CR directly before
// an LF is dropped, the first byte 26 (Ctrl-Z) ends the file, and a read
// takes at most kMaxLineChars characters, leaving the rest of a longer line
// to the next read. Works in a fixed buffer; nothing is allocated per line.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineChars = 99;
  static constexpr std::size_t kLineBufferSize = kMaxLineChars + 1;

  LineReader() = default;
  explicit LineReader(const std::string& path) { open(path); }
  ~LineReader() { close(); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Fails, leaving nothing open, when the file cannot be opened or its first
  // read fails (a folder, for one).
  bool open(const std::string& path);
  // The same for bytes from source; fails, leaving nothing open, when there
  // is no source or its first read fails.
  bool open(std::unique_ptr<ByteSource> source);
  bool is_open() const { return source_ != nullptr; }
  void close();

  // Stores the characters of the next line in line, followed by a NUL, and
  // leaves the rest of the buffer as it was. The newline is taken but not
  // stored; a last line without one ends at the end of the file (or at its
  // Ctrl-Z). Returns false, storing nothing, when the file has no more
  // characters.
  bool ReadLine(char (&line)[kLineBufferSize]);

  // True once reading the file failed: what ReadLine reported as the end
  // of the file was not the end.
  bool failed() const { return failed_; }
  // Why reading failed ("" when it did not): the source's own words.
  const std::string& failure() const { return failure_; }

  // The bytes read from the file and not yet taken as lines: right after
  // open(), the first block of the file (up to 64 KiB), for a look at what
  // kind of file it is.
  std::string_view buffered() const {
    return {reinterpret_cast<const char*>(buffer_) + pos_, len_ - pos_};
  }

  // The file's own line (from 1) that the last successful read came from:
  // the pieces of a line longer than kMaxLineChars, and the empty read that
  // takes the newline after a piece of exactly that length, share its number.
  long line_number() const { return line_; }
  // The line the next read starts on (where a failed read stopped).
  long next_line_number() const { return newlines_ + 1; }

  // The line of the Ctrl-Z that ended the file, 0 when none did, and how
  // many bytes followed it (counted, never read as lines).
  long ctrl_z_line() const { return ctrl_z_line_; }
  unsigned long long bytes_after_ctrl_z() const { return after_ctrl_z_; }

 private:
  int next_char();
  int next_byte();
  int peek_byte();
  bool refill();
  void CountRestAfterCtrlZ();

  std::unique_ptr<ByteSource> source_;
  bool ended_ = false;  // met the end of the file or a Ctrl-Z
  bool failed_ = false;
  std::string failure_;
  long newlines_ = 0;  // newlines taken so far
  long line_ = 0;
  long ctrl_z_line_ = 0;
  unsigned long long after_ctrl_z_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  unsigned char buffer_[1 << 16];
};

}  // namespace textio
