/*
 * Counting that stops at the largest 64-bit value instead of wrapping, shared by a default repeat
 * and two counters. CountingSink keeps the bytes only while the count stays within its keep limit
 * and frees them for good once the count passes it. CountingTee passes bytes on to another sink
 * only while the count stays within its limit.
 */
#include "textio/byte_sink.h"

#include <algorithm>
#include <limits>

namespace textio {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// With a = max - 1 and b = 2, a exceeds max - b, so the sum stays at max.
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }

std::uint64_t SaturatingProduct(std::uint64_t size, std::uint64_t times) {
  // A zero size skips the division and gives 0.
  return size != 0 && times > kMax / size ? kMax : size * times;
}

}  // namespace

void ByteSink::repeat(std::string_view bytes, std::uint64_t times) {
  // Each copy is a separate write, so this takes time in proportion to times.
  for (std::uint64_t k = 0; k < times; ++k) write(bytes.data(), bytes.size());
}

void CountingSink::add(std::uint64_t size) {
  count_ = SaturatingSum(count_, size);
  // Swapping with an empty string frees the storage, which clear() would keep; the count never
  // falls, so kept() stays false from then on.
  if (!kept()) std::string().swap(kept_);
}

void CountingSink::write(const char* data, std::size_t size) {
  add(size);
  // add comes first, so bytes that take the count past the limit are never appended.
  if (kept()) kept_.append(data, size);
}

void CountingSink::repeat(std::string_view bytes, std::uint64_t times) {
  if (bytes.empty() || times == 0) return;
  const std::uint64_t total = SaturatingProduct(bytes.size(), times);
  // The room left is clamped by min so it cannot wrap; with limit 10 and count 4, 3 bytes twice
  // (6) fit exactly.
  if (total <= keepLimit_ - std::min<std::uint64_t>(count_, keepLimit_)) {
    for (std::uint64_t k = 0; k < times; ++k) kept_.append(bytes);
  }
  add(total);
}

void CountingTee::write(const char* data, std::size_t size) {
  count_ = SaturatingSum(count_, size);
  if (!over()) to_.write(data, size);
}

void CountingTee::repeat(std::string_view bytes, std::uint64_t times) {
  if (bytes.empty() || times == 0) return;
  count_ = SaturatingSum(count_, SaturatingProduct(bytes.size(), times));
  // The whole repeat is forwarded only when the count after it is still within the limit.
  if (!over()) to_.repeat(bytes, times);
}

}  // namespace textio
