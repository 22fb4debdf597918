// Where an output's bytes go: a file, a string in memory, or a counter that
// keeps nothing. Writers of every format write into one; text outputs go
// through the text layer (textio/text_writer.h) on top.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "textio/status.h"

namespace textio {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
  // bytes, `times` times over: a counter adds them in one step, so that a
  // count of rows beyond any disk costs nothing to size.
  virtual void repeat(std::string_view bytes, std::uint64_t times);
  // Ok, or why some bytes did not arrive ("cannot write: REASON").
  virtual tessaline::Status status() const { return {}; }

  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
};

// Appends to a string it owns.
class StringSink final : public ByteSink {
 public:
  StringSink() = default;
  // Starts empty in storage's room, which take() hands back.
  explicit StringSink(std::string storage) : bytes_(std::move(storage)) { bytes_.clear(); }
  void write(const char* data, std::size_t size) override { bytes_.append(data, size); }
  using ByteSink::write;
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Counts what it is given, stopping at the largest count instead of
// wrapping. With a keep limit it also holds the bytes while their count
// stays within it, so that an output sized this way need not be written twice.
class CountingSink final : public ByteSink {
 public:
  CountingSink() = default;
  explicit CountingSink(std::size_t keepLimit) : keepLimit_(keepLimit) {}

  void write(const char* data, std::size_t size) override;
  using ByteSink::write;
  void repeat(std::string_view bytes, std::uint64_t times) override;

  std::uint64_t count() const { return count_; }
  // Whether bytes() holds everything counted.
  bool kept() const { return count_ <= keepLimit_; }
  const std::string& bytes() const { return kept_; }
  std::string take() { return std::move(kept_); }

 private:
  void add(std::uint64_t size);

  std::uint64_t count_ = 0;
  std::size_t keepLimit_ = 0;
  std::string kept_;
};

// Passes bytes on and counts them. With a limit, it stops passing them on
// once the count passes the limit and only counts on: an output found too
// large partway has cost no more than the limit where it was going.
class CountingTee final : public ByteSink {
 public:
  explicit CountingTee(ByteSink& to, std::uint64_t limit = UINT64_MAX) : to_(to), limit_(limit) {}

  void write(const char* data, std::size_t size) override;
  using ByteSink::write;
  void repeat(std::string_view bytes, std::uint64_t times) override;
  tessaline::Status status() const override { return to_.status(); }

  std::uint64_t count() const { return count_; }
  bool over() const { return count_ > limit_; }

 private:
  ByteSink& to_;
  std::uint64_t limit_;
  std::uint64_t count_ = 0;
};

}  // namespace textio
