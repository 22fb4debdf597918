#include "cli/run_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace cli {

namespace {

// The length of the valid UTF-8 sequence at text[i] (its code point in cp),
// or 0 when none starts there: no overlong forms, surrogates or values past
// U+10FFFF.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

void AppendUnsigned(std::string& out, std::uint64_t value) { out += std::to_string(value); }

void AppendSeconds(std::string& out, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds < 0 ? 0.0 : seconds);
  out += text;
}

// "key":"text", and "key_bytes":"HEX" after it when text is not valid UTF-8.
void AppendName(std::string& out, const char* key, const std::string& text) {
  bool valid = true;
  out += '"';
  out += key;
  out += "\":";
  out += JsonString(text, &valid);
  if (!valid) {
    out += ",\"";
    out += key;
    out += "_bytes\":\"" + HexOf(text) + '"';
  }
}

}  // namespace

std::string JsonString(std::string_view text, bool* valid) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t length = Utf8Sequence(text, i, cp);
    if (length == 0) {
      if (valid != nullptr) *valid = false;
      out += "\\ufffd";
      ++i;
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (cp < 0x20 || cp == 0x7F) {
          out += "\\u00";
          out += kHex[cp >> 4];
          out += kHex[cp & 15];
        } else if (cp == 0x2028 || cp == 0x2029) {
          out += cp == 0x2028 ? "\\u2028" : "\\u2029";
        } else {
          out.append(text.data() + i, length);
        }
    }
    i += length;
  }
  out += '"';
  return out;
}

std::string HexOf(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

Reason SplitLine(const std::string& reason) {
  static const std::string kLine = "line ";
  if (reason.compare(0, kLine.size(), kLine) == 0) {
    std::size_t end = kLine.size();
    std::uint64_t line = 0;
    while (end < reason.size() && end < kLine.size() + 19 && reason[end] >= '0' && reason[end] <= '9')
      line = line * 10 + static_cast<std::uint64_t>(reason[end++] - '0');
    if (end > kLine.size() && reason.compare(end, 2, ": ") == 0) return {reason.substr(end + 2), line};
  }
  return {reason, std::nullopt};
}

std::string InputLine(const InputRecord& r) {
  std::string out = "{\"record\":\"input\",\"position\":";
  AppendUnsigned(out, r.position);
  out += ',';
  AppendName(out, "input", r.input);
  out += ",\"status\":\"";
  out += r.status;
  out += "\",\"reason\":";
  out += r.reason.text.empty() ? "null" : JsonString(r.reason.text);
  out += ",\"line\":";
  if (r.reason.line) AppendUnsigned(out, *r.reason.line);
  else out += "null";
  out += ",\"warnings\":[";
  for (std::size_t i = 0; i < r.warnings.size(); ++i) out += (i > 0 ? "," : "") + JsonString(r.warnings[i]);
  out += "],\"outputs\":[";
  for (std::size_t i = 0; i < r.outputs.size(); ++i) {
    out += i > 0 ? ",{\"format\":" : "{\"format\":";
    out += JsonString(r.outputs[i].format);
    out += ',';
    AppendName(out, "path", r.outputs[i].path);
    out += ",\"size\":";
    AppendUnsigned(out, r.outputs[i].size);
    out += '}';
  }
  out += "],\"atoms\":";
  if (r.atoms) AppendUnsigned(out, *r.atoms);
  else out += "null";
  out += ",\"bonds\":";
  if (r.bonds) AppendUnsigned(out, *r.bonds);
  else out += "null";
  out += ",\"seconds\":";
  AppendSeconds(out, r.seconds);
  out += "}\n";
  return out;
}

std::string RunLine(const RunRecord& r) {
  std::string out = "{\"record\":\"run\",\"listed\":";
  AppendUnsigned(out, r.listed);
  out += ",\"shard\":\"";
  AppendUnsigned(out, r.shard);
  out += '/';
  AppendUnsigned(out, r.shards);
  out += "\",\"inputs\":";
  AppendUnsigned(out, r.inputs);
  const std::pair<const char*, std::uint64_t> counts[] = {{"converted", r.converted}, {"skipped", r.skipped},
                                                          {"refused", r.refused},     {"failed", r.failed},
                                                          {"warnings", r.warnings}};
  for (const auto& [name, count] : counts) {
    out += ",\"";
    out += name;
    out += "\":";
    AppendUnsigned(out, count);
  }
  out += ",\"exit\":" + std::to_string(r.exitStatus) + ",\"seconds\":";
  AppendSeconds(out, r.seconds);
  out += "}\n";
  return out;
}

RunLog::~RunLog() { (void)Close(); }

tessaline::Status RunLog::Open(const std::string& path) {
  if (path == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    file_ = stdout;
    standardOutput_ = true;
    return {};
  }
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr)
    return tessaline::Status::Error(std::string("cannot open: ") + (errno != 0 ? std::strerror(errno) : "unknown error"));
  return {};
}

void RunLog::Write(const std::string& line) {
  if (file_ == nullptr || !problem_.empty()) return;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
    problem_ = std::string("cannot write: ") + (errno != 0 ? std::strerror(errno) : "write error");
}

tessaline::Status RunLog::Close() {
  if (file_ != nullptr) {
    errno = 0;
    const bool closed = standardOutput_ ? std::fflush(file_) == 0 : std::fclose(file_) == 0;
    if (!closed && problem_.empty())
      problem_ = std::string("cannot write: ") + (errno != 0 ? std::strerror(errno) : "write error");
    file_ = nullptr;
  }
  return problem_.empty() ? tessaline::Status() : tessaline::Status::Error(problem_);
}

}  // namespace cli
