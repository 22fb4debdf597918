#include "cli/platform.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace cli {

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

// fopen's "x" mode is not known to every Windows C runtime; O_EXCL is.
int CreateNewFile(const std::string& path) {
  errno = 0;
#ifdef _WIN32
  const int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno != 0 ? errno : EINVAL;
  _close(fd);
#else
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
  if (fd < 0) return errno != 0 ? errno : EINVAL;
  close(fd);
#endif
  return 0;
}

}  // namespace cli
