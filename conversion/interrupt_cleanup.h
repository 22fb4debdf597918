#pragma once
#include <csignal>
#include <string>

namespace tessaline {

// The most inputs converted at once: every job may hold a temporary file,
// and the cleanup watches this many.
constexpr unsigned kMaxJobs = 64;

// The signals that remove the temporary being written before the program
// ends with the signal's own status: Ctrl-C, Ctrl-\, a hangup, a termination
// request (kill, Slurm, PBS), the warnings a batch scheduler sends before it
// kills a job (SGE's USR1 and USR2, a CPU time limit), a timer and a closed
// pipe. A file size limit is not among them: it shows as a write error.
inline constexpr int kCleanedUpSignals[] = {
    SIGINT, SIGTERM,
#ifndef _WIN32
    SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGXCPU, SIGALRM, SIGPIPE,
#endif
};

// Installs the cleanup on every signal of kCleanedUpSignals that the program
// did not inherit as ignored, and makes a file size limit show as a write
// error instead of ending the program. Call once at start.
void InstallInterruptCleanup();

// The temporary files now being written, one per job at most, removed on an
// interrupt. A name is watched before its file is created, so that no
// moment is left where the file exists unwatched: WatchTemporary gives the
// slot, or -1 when every slot is taken (the temporary is then not watched),
// or kEnding when an interrupt is ending the program (create nothing then).
// TemporaryCreated says the file exists; ReleaseTemporary frees the slot.
constexpr int kEnding = -2;
int WatchTemporary(const std::string& path);
void TemporaryCreated(int slot);
void ReleaseTemporary(int slot);

}  // namespace tessaline
