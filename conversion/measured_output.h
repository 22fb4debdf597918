// An output's size before it is written: its format's bound, or its writer
// run into a counter, which keeps the bytes of an output of modest size so
// that it is written from memory rather than a second time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "formats/output_format.h"

namespace tessaline {

struct MeasuredOutput {
  std::uint64_t size = 0;
  std::optional<std::string> bytes;  // the whole output, when kept
};

MeasuredOutput Measure(const OutputFormat& format, const OutputContext& context);

// Writes the output into sink: its kept bytes, or its writer's.
void WriteMeasured(const OutputFormat& format, const OutputContext& context, const MeasuredOutput& measured,
                   textio::ByteSink& sink);

// The most ribbon tests worth searching for a world of at most maxSize
// bytes: each takes a line of its own.
inline std::uint64_t RibbonTestBudget(std::uint64_t maxSize) { return maxSize / 7; }

}  // namespace tessaline
