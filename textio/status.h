// What every operation that can fail reports, in the core and in both front
// ends: success, or one line that says what went wrong, ready to follow
// "FILE: " in a message ("line 812: atom serial 6000 is above 4999",
// "cannot write: No space left on device").
#pragma once
#include <string>
#include <utility>

namespace tessaline {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Error(std::string reason) {
    Status status;
    status.reason_ = reason.empty() ? "failed" : std::move(reason);
    return status;
  }

  bool ok() const { return reason_.empty(); }
  explicit operator bool() const { return ok(); }
  // Empty exactly when ok().
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace tessaline
