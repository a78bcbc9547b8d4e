/*
 * Runs the game as a child process and ends it at a chosen point, by one of two routes that share
 * Spawn and the run limit. RunTraced stops the child at its system calls and hands each entry and
 * exit to a Tracer, which turns calls that touch the data folder into steps in the TracedRun and
 * kills at the chosen one. RunTimed leaves the child untraced, reads its standard error through a
 * pipe and kills on a deadline. RunTraced waits for any child of the calling process, so runs must
 * follow one another, not overlap.
 */
#include "kill-test/game_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

namespace killtest {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kSaveStart = "Application Pause";
constexpr std::string_view kSaveEnd = "Save all data in game";
// A run that has not ended by then is hung; it is killed and reported.
constexpr double kRunLimitSeconds = 120;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Forks and execs `command` with stdin and stdout on /dev/null and stderr on `stderr_fd` (or
// /dev/null). A traced child stops at its exec for the tracer to set its options.
pid_t Spawn(const std::vector<std::string>& command, int stderr_fd, bool traced) {
  // The pointers borrow from `command`, which execv only reads; the list must end in a null
  // pointer.
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  // The parent leaves here, also with -1 when the fork failed, so callers test for a negative pid.
  if (pid != 0) return pid;
  const int null_fd = ::open("/dev/null", O_RDWR);
  ::dup2(null_fd, 0);
  ::dup2(null_fd, 1);
  ::dup2(stderr_fd >= 0 ? stderr_fd : null_fd, 2);
  if (traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// ---- the traced run ----

// Reads a NUL-terminated text from the tracee, a page at a time so that a text ending just before an
// unmapped page is still read.
std::string ReadText(pid_t pid, uint64_t address, size_t limit = 4096) {
  std::string out;
  while (out.size() < limit) {
    // Each read stays within one page: a text at 0x1ff0 is read as 16 bytes, then up to 4096 from
    // 0x2000. An unreadable page then costs only what lies on it, and the text gathered so far is
    // returned.
    const size_t to_page_end = 4096 - (address % 4096);
    char buffer[4096];
    iovec local{buffer, to_page_end};
    iovec remote{reinterpret_cast<void*>(address), to_page_end};
    const ssize_t got = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (got <= 0) break;
    const size_t n = ::strnlen(buffer, static_cast<size_t>(got));
    out.append(buffer, n);
    // A NUL inside the chunk ended the text; without one it goes on in the next page.
    if (n < static_cast<size_t>(got)) break;
    address += static_cast<uint64_t>(got);
  }
  return out;
}

// Unlike ReadText this does not stop at a NUL. The result is shorter than `size` on a partial read
// and empty on a failed one.
std::string ReadBytes(pid_t pid, uint64_t address, size_t size) {
  std::string out(size, '\0');
  iovec local{out.data(), size};
  iovec remote{reinterpret_cast<void*>(address), size};
  const ssize_t got = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

std::string LinkOf(const std::string& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.string();
}

// `path` made absolute the way the kernel resolves it for a call with `dirfd`.
std::string Resolve(pid_t pid, int64_t dirfd, const std::string& path) {
  // The kernel ignores `dirfd` for an absolute path, so it must not be looked up here either.
  if (path.starts_with('/')) return path;
  const std::string base = dirfd == AT_FDCWD
                               ? LinkOf("/proc/" + std::to_string(pid) + "/cwd")
                               : LinkOf("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(dirfd));
  return base + "/" + path;
}

// Follows the calls of one traced process and its threads, turning them into data folder steps.
class Tracer {
 public:
  // `folder_` is kept without a trailing slash because InFolder expects the separator right after
  // it. `run` is held by reference and must outlive the tracer.
  Tracer(pid_t pid, fs::path data_dir, int kill_at, TracedRun& run)
      : pid_(pid), folder_(data_dir.lexically_normal().string()), kill_at_(kill_at), run_(run) {
    while (folder_.size() > 1 && folder_.ends_with('/')) folder_.pop_back();
  }

  // True when the tracee was killed at this entry.
  bool OnEntry(pid_t tid, const __ptrace_syscall_info& info) {
    const uint64_t nr = info.entry.nr;
    const auto* a = info.entry.args;
    // Kept by thread, since calls of several threads interleave, and until the exit stop, whose
    // info has the result but not the call number.
    pending_[tid] = Pending{nr, {a[0], a[1], a[2], a[3], a[4], a[5]}, {}};
    Pending& p = pending_[tid];
    std::optional<FileStep> step;
    switch (nr) {
      case SYS_open:
      case SYS_creat:
      case SYS_openat: {
        // The "at" forms take a directory descriptor first, which moves the path and the flags one
        // argument along. The same shift recurs in the cases below.
        const bool at = nr == SYS_openat;
        const std::string path =
            Resolve(tid, at ? static_cast<int64_t>(a[0]) : AT_FDCWD, ReadText(tid, a[at ? 1 : 0]));
        // creat has no flags argument; it equals an open with these three.
        const uint64_t flags = nr == SYS_creat ? (O_CREAT | O_WRONLY | O_TRUNC) : a[at ? 2 : 1];
        const std::optional<std::string> name = InFolder(path);
        // Any open that could change the file counts as "create", even if the file exists.
        // Read-only opens are neither steps nor remembered. The log gets its name noted but makes
        // no step.
        if (name && (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0) {
          p.name = *name;
          if (*name != "sneakout.log") step = FileStep{"create", *name, {}, in_pause_save_};
        }
        break;
      }
      case SYS_write:
      case SYS_pwrite64:
      case SYS_writev:
      case SYS_pwritev:
      case SYS_pwritev2:
        // Save lines are spotted as they are about to be written, before later steps are labelled.
        // Only the first 256 bytes are copied, so a marker has to lie within them.
        if (a[0] == 2 && nr == SYS_write) NoteLine(ReadBytes(tid, a[1], std::min<uint64_t>(a[2], 256)));
        if (const std::string* name = FileOf(a[0])) step = FileStep{"write", *name, {}, in_pause_save_};
        break;
      case SYS_ftruncate:
      case SYS_fallocate:
        if (const std::string* name = FileOf(a[0])) step = FileStep{"truncate", *name, {}, in_pause_save_};
        break;
      case SYS_truncate:
        if (auto name = InFolder(Resolve(tid, AT_FDCWD, ReadText(tid, a[0]))))
          step = FileStep{"truncate", *name, {}, in_pause_save_};
        break;
      case SYS_rename:
      case SYS_renameat:
      case SYS_renameat2: {
        const bool at = nr != SYS_rename;
        const auto from =
            InFolder(Resolve(tid, at ? static_cast<int64_t>(a[0]) : AT_FDCWD, ReadText(tid, a[at ? 1 : 0])));
        const auto to =
            InFolder(Resolve(tid, at ? static_cast<int64_t>(a[2]) : AT_FDCWD, ReadText(tid, a[at ? 3 : 1])));
        // A rename across the folder's edge still changes the folder, so one side inside is
        // enough. Renaming "a.tmp-7" to "a" gives file "a" and from "a.tmp-7".
        if (from || to)
          step = FileStep{"rename", to.value_or("(outside)"), from.value_or("(outside)"), in_pause_save_};
        break;
      }
      case SYS_unlink:
      case SYS_unlinkat:
      case SYS_rmdir: {
        const bool at = nr == SYS_unlinkat;
        if (auto name = InFolder(
                Resolve(tid, at ? static_cast<int64_t>(a[0]) : AT_FDCWD, ReadText(tid, a[at ? 1 : 0]))))
          step = FileStep{"remove", *name, {}, in_pause_save_};
        break;
      }
      case SYS_mkdir:
      case SYS_mkdirat: {
        const bool at = nr == SYS_mkdirat;
        const std::string path =
            Resolve(tid, at ? static_cast<int64_t>(a[0]) : AT_FDCWD, ReadText(tid, a[at ? 1 : 0]));
        // InFolder yields nothing for the folder itself, so that case is compared directly and
        // reported as ".".
        if (path == folder_ || InFolder(path))
          step = FileStep{"mkdir", InFolder(path).value_or("."), {}, in_pause_save_};
        break;
      }
      case SYS_close:
        // Forgotten at the entry, not the exit: once the close runs, another thread's open may get
        // the same number, and its new mapping must not be erased.
        fds_.erase(static_cast<int>(a[0]));
        break;
      default:
        break;
    }
    if (!step) return false;
    run_.steps.push_back(*step);
    // The step is already counted, so with `kill_at_` 3 the third step is recorded last and
    // stopped before it runs. At least one step exists here, so 0 never matches.
    if (static_cast<int>(run_.steps.size()) != kill_at_) return false;
    // The call has not run yet, and a tracee killed in this stop never runs it.
    ::kill(pid_, SIGKILL);
    run_.killed = true;
    return true;
  }

  void OnExit(pid_t tid, const __ptrace_syscall_info& info) {
    const auto it = pending_.find(tid);
    if (it == pending_.end()) return;
    // Copied because the erase below invalidates the iterator.
    const Pending p = it->second;
    pending_.erase(it);
    const bool opened = p.nr == SYS_open || p.nr == SYS_openat || p.nr == SYS_creat;
    // Only now is the descriptor number known. A failed open, or one with no name noted at its
    // entry, maps nothing.
    if (opened && !p.name.empty() && !info.exit.is_error && info.exit.rval >= 0)
      fds_[static_cast<int>(info.exit.rval)] = p.name;
  }

 private:
  struct Pending {
    uint64_t nr;
    uint64_t args[6];
    std::string name;  // an open of a data folder file: mapped to its fd at the exit
  };

  std::optional<std::string> InFolder(const std::string& path) const {
    // Normalizing first resolves ".." by text alone, without following links. With folder
    // "/d/save", "/d/save/x/../a" gives "a", while "/d/save2/a" is turned down because a "2"
    // stands where the slash must be.
    const std::string normal = fs::path(path).lexically_normal().string();
    if (normal.size() <= folder_.size() + 1 || !normal.starts_with(folder_) || normal[folder_.size()] != '/')
      return std::nullopt;
    return normal.substr(folder_.size() + 1);
  }

  // Null for descriptors not opened for writing in the folder and for the log. The pointer leads
  // into `fds_`, so it is good only until that entry is erased.
  const std::string* FileOf(uint64_t fd) const {
    const auto it = fds_.find(static_cast<int>(fd));
    if (it == fds_.end() || it->second == "sneakout.log") return nullptr;
    return &it->second;
  }

  // The game writes each log line to standard error in one call.
  void NoteLine(const std::string& text) {
    if (text.find(kSaveStart) != std::string::npos) {
      ++run_.pause_saves;
      in_pause_save_ = true;
    }
    if (text.find(kSaveEnd) != std::string::npos) {
      ++run_.finished_saves;
      in_pause_save_ = false;
    }
  }

  pid_t pid_;
  std::string folder_;
  int kill_at_;
  TracedRun& run_;
  bool in_pause_save_ = false;
  // Calls between their entry and exit stops, by thread.
  std::map<pid_t, Pending> pending_;
  // Descriptors open for writing on data folder files, the log included; one table serves all
  // traced threads.
  std::map<int, std::string> fds_;
};

// ---- the timed run ----

void NoteLines(std::string& partial, const char* data, size_t size, double now, TimedRun& run) {
  // A read can end in the middle of a line, so the rest waits in `partial`. "Application Pa"
  // followed by "use\n" counts once, at the time of the second read.
  partial.append(data, size);
  size_t end;
  while ((end = partial.find('\n')) != std::string::npos) {
    const std::string_view line(partial.data(), end);
    if (line.find(kSaveStart) != std::string_view::npos) run.save_starts.push_back(now);
    if (line.find(kSaveEnd) != std::string_view::npos) run.save_ends.push_back(now);
    // `line` points into `partial`, so both searches must come before this erase.
    partial.erase(0, end + 1);
  }
}

}  // namespace

TracedRun RunTraced(const std::vector<std::string>& command, const fs::path& data_dir, int kill_at) {
  TracedRun run;
  // Standard error goes to /dev/null, yet the save lines are still seen, because the tracer reads
  // them from the write calls themselves.
  const pid_t pid = Spawn(command, -1, true);
  if (pid < 0) {
    run.error = std::string("cannot start the game: ") + std::strerror(errno);
    return run;
  }
  int status = 0;
  // The first stop is the one at exec. A child that could not be traced or executed exits instead
  // and ends up here.
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    run.error =
        "the game did not stop at its start under the tracer (exit status " + std::to_string(status) + ")";
    return run;
  }
  // TRACESYSGOOD marks system call stops with an extra bit, EXITKILL takes the game down if this
  // process dies, and the other three attach new threads and child processes automatically.
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                       PTRACE_O_TRACEVFORK;
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, options) != 0) {
    run.error = std::string("cannot trace the game: ") + std::strerror(errno);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return run;
  }
  Tracer tracer(pid, data_dir, kill_at, run);
  const Clock::time_point start = Clock::now();
  ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
  for (;;) {
    // __WALL is needed to hear from threads as well as ordinary children.
    const pid_t tid = ::waitpid(-1, &status, __WALL);
    if (tid < 0) {
      if (errno == EINTR) continue;
      break;  // nothing left to wait for
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      // The end of another thread or child process is passed over; the run lasts until the first
      // process is reaped, so it is gone when the caller inspects the folder.
      if (tid == pid) break;
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    int deliver = 0;
    const int sig = WSTOPSIG(status);
    // SIGTRAP is 5, so a system call stop shows as 133 and cannot be mistaken for a plain trap.
    if (sig == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof info), &info) > 0) {
        // After a kill the thread is not resumed; the loop goes on only to collect the deaths.
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && tracer.OnEntry(tid, info)) continue;
        if (info.op == PTRACE_SYSCALL_INFO_EXIT) tracer.OnExit(tid, info);
      }
    } else if (sig == SIGTRAP || (status >> 16) != 0 || sig == SIGSTOP) {
      // The exec, clone and new-thread stops of the tracer's own making.
    } else {
      // A signal meant for the game has to be handed back when it resumes, or the game would never
      // receive it.
      deliver = sig;
    }
    if (!run.killed && Since(start) > kRunLimitSeconds) {
      run.error = "the game did not end within " + std::to_string(static_cast<int>(kRunLimitSeconds)) + " s";
      ::kill(pid, SIGKILL);
      // Keeps the limit from firing twice. `killed` is then set without a chosen step having been
      // reached, so callers must look at `error` first.
      run.killed = true;
      continue;
    }
    ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
  }
  return run;
}

TimedRun RunTimed(const std::vector<std::string>& command, const TimedKill* kill) {
  TimedRun run;
  int pipe_fds[2];
  // Close-on-exec drops the original pipe ends in the game; the duplicate made as its standard
  // error stays open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    run.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  const Clock::time_point start = Clock::now();
  // The parent's copy of the write end is closed right after, since the pipe reports its end only
  // when no writer is left.
  const pid_t pid = Spawn(command, pipe_fds[1], false);
  ::close(pipe_fds[1]);
  if (pid < 0) {
    run.error = std::string("cannot start the game: ") + std::strerror(errno);
    ::close(pipe_fds[0]);
    return run;
  }
  // Seconds since `start` at which to kill; empty while no kill is due, as when the awaited save
  // line has not come.
  std::optional<double> deadline;
  if (kill && kill->after_save_start == 0) deadline = kill->delay_seconds;
  std::string partial;
  bool open = true;
  while (open) {
    const double now = Since(start);
    if (!deadline && now > kRunLimitSeconds) {
      run.error = "the game did not end within " + std::to_string(static_cast<int>(kRunLimitSeconds)) + " s";
      // Makes the test just below true in this same pass, so a hung run is killed the same way as
      // a planned one.
      deadline = now;
    }
    if (deadline && now >= *deadline) {
      ::kill(pid, SIGKILL);
      run.killed = true;
      run.seconds = now;
      break;
    }
    const double wait = deadline ? *deadline - now : kRunLimitSeconds - now;
    // Splits the wait into whole seconds and nanoseconds: 1.25 becomes 1 and 250000000.
    timespec timeout{static_cast<time_t>(wait),
                     static_cast<long>((wait - static_cast<double>(static_cast<time_t>(wait))) * 1e9)};
    pollfd fd{pipe_fds[0], POLLIN, 0};
    const int ready = ::ppoll(&fd, 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) break;
    // A timeout or an interrupted wait goes back to the deadline test, which works out the
    // remaining time afresh.
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) {
      open = false;
      break;
    }
    const size_t starts_before = run.save_starts.size();
    NoteLines(partial, buffer, static_cast<size_t>(got), Since(start), run);
    if (kill && !deadline && kill->after_save_start > 0 &&
        starts_before < static_cast<size_t>(kill->after_save_start) &&
        run.save_starts.size() >= static_cast<size_t>(kill->after_save_start))
      deadline = run.save_starts[static_cast<size_t>(kill->after_save_start) - 1] + kill->delay_seconds;
  }
  // What the game wrote before it died tells whether it died inside a save.
  for (;;) {
    char buffer[4096];
    // Once the game is dead its end of the pipe is closed, so this drains what is buffered and
    // then gets 0.
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    NoteLines(partial, buffer, static_cast<size_t>(got), Since(start), run);
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A killed run keeps the moment of its kill, without the time spent draining and reaping.
  if (!run.killed) run.seconds = Since(start);
  return run;
}

}  // namespace killtest
