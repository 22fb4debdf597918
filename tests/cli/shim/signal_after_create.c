/* Preloaded into tessaline-batch by a test: right after a new file whose name
 * ends in ".tmp" is created, the signal named by TESSALINE_SHIM_SIGNAL is
 * raised, on the creating thread ("thread") or sent to the process
 * ("process"), where the program would be most likely to lose the name. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int EndsInTmp(const char* path) {
  const size_t n = strlen(path);
  return n >= 4 && strcmp(path + n - 4, ".tmp") == 0;
}

static void SignalNow(void) {
  const char* how = getenv("TESSALINE_SHIM_SIGNAL");
  if (how == NULL) return;
  if (strcmp(how, "thread") == 0) raise(SIGTERM);
  if (strcmp(how, "process") == 0) {
    kill(getpid(), SIGTERM);
    /* Time for another thread to take the signal while this one goes on. */
    usleep(20000);
  }
}

static int OpenThen(const char* name, const char* path, int flags, mode_t mode) {
  int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
  const int fd = real(path, flags, mode);
  if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL) && EndsInTmp(path)) SignalNow();
  return fd;
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenThen("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenThen("open64", path, flags, mode);
}
