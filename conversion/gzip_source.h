// Unpacks gzip data (one member or several in a row, as gzip writes and
// joins them) from another byte source while the line reader takes it.
#pragma once
#include <memory>
#include <string>

#include "textio/byte_source.h"

namespace tessaline {

// Nothing when there is no packed source or zlib cannot start.
std::unique_ptr<textio::ByteSource> GzipSource(std::unique_ptr<textio::ByteSource> packed);

}  // namespace tessaline
