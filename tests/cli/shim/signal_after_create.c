/* Preloaded into tessaline-batch by a test: right after the n-th new file
 * whose name ends in ".tmp" is created (TESSALINE_SHIM_AT, 1 when unset),
 * signal TESSALINE_SHIM_SIGNO (SIGTERM when unset) is raised on the creating
 * thread (TESSALINE_SHIM_SIGNAL=thread) or sent to the process ("process"),
 * where the program would be most likely to lose the name. */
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

static int Number(const char* name, int otherwise) {
  const char* text = getenv(name);
  return text != NULL ? atoi(text) : otherwise;
}

static void SignalNow(void) {
  static int created = 0;
  const char* how = getenv("TESSALINE_SHIM_SIGNAL");
  if (how == NULL || __atomic_add_fetch(&created, 1, __ATOMIC_SEQ_CST) != Number("TESSALINE_SHIM_AT", 1)) return;
  const int signal = Number("TESSALINE_SHIM_SIGNO", SIGTERM);
  if (strcmp(how, "thread") == 0) raise(signal);
  if (strcmp(how, "process") == 0) {
    kill(getpid(), signal);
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

/* The mode is there only when the file may be created. */
#define MODE_OF(flags, mode)             \
  do {                                   \
    va_list args;                        \
    va_start(args, flags);               \
    if ((flags) & O_CREAT) mode = va_arg(args, mode_t); \
    va_end(args);                        \
  } while (0)

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return OpenThen("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return OpenThen("open64", path, flags, mode);
}
