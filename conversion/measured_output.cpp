#include "conversion/measured_output.h"

namespace tessaline {

namespace {

constexpr std::size_t kKeptOutputSize = std::size_t{64} << 20;

}  // namespace

MeasuredOutput Measure(const OutputFormat& format, const OutputContext& context) {
  MeasuredOutput measured;
  if (format.sizeBound != nullptr) {
    measured.size = format.sizeBound(context);
    return measured;
  }
  textio::CountingSink counter(kKeptOutputSize);
  (void)format.write(context, counter);
  measured.size = counter.count();
  if (counter.kept()) measured.bytes = counter.take();
  return measured;
}

void WriteMeasured(const OutputFormat& format, const OutputContext& context, const MeasuredOutput& measured,
                   textio::ByteSink& sink) {
  if (measured.bytes) sink.write(*measured.bytes);
  else (void)format.write(context, sink);
}

}  // namespace tessaline
