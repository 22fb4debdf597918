#include "textio/byte_sink.h"

#include <limits>

namespace textio {

void ByteSink::repeat(std::string_view bytes, std::uint64_t times) {
  for (std::uint64_t k = 0; k < times; ++k) write(bytes.data(), bytes.size());
}

void CountingSink::add(std::uint64_t size) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  count_ = count_ > kMax - size ? kMax : count_ + size;
  if (!kept()) std::string().swap(kept_);
}

void CountingSink::write(const char* data, std::size_t size) {
  add(size);
  if (kept()) kept_.append(data, size);
}

void CountingSink::repeat(std::string_view bytes, std::uint64_t times) {
  if (bytes.empty() || times == 0) return;
  const std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t total = times > kMax / bytes.size() ? kMax : times * bytes.size();
  if (total <= keepLimit_ - std::min<std::uint64_t>(count_, keepLimit_)) {
    for (std::uint64_t k = 0; k < times; ++k) kept_.append(bytes);
  }
  count_ = count_ > kMax - total ? kMax : count_ + total;
  if (!kept()) std::string().swap(kept_);
}

}  // namespace textio
