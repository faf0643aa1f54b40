/*
 * Runs a program as a child process and hands its standard output to the caller line by line,
 * while keeping the tail of its error output. One loop in the calling thread polls both pipes
 * until each reaches its end or the caller cancels, and runs the callbacks between reads. The
 * child is then waited for, and its status decides how the run is reported. A failure before the
 * child exists comes back in startError instead.
 */
#include "common/db/mirror_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace kv::db {
namespace {

constexpr int kPollMilliseconds = 50;
constexpr std::size_t kErrorOutputKept = 64 * 1024;

// Both ends closed on exec, so no other child inherits them.
class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool valid() const { return fds_[0] >= 0; }
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void closeRead() { closeFd(fds_[0]); }
  void closeWrite() { closeFd(fds_[1]); }

 private:
  // Setting the descriptor to -1 makes a second close harmless, so the destructor may follow an
  // explicit closeWrite or closeRead.
  static void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view line)>& onLine,
                  const std::function<void()>& onIdle, const std::function<bool()>& cancelled) {
  ChildRun run;
  Pipe out, err;
  if (!out.valid() || !err.valid()) {
    run.startError = std::strerror(errno);
    return run;
  }
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  // The duplicates at 1 and 2 stay open across exec, while the pipe's own descriptors close there.
  posix_spawn_file_actions_adddup2(actions.get(), out.writeEnd(), 1);
  posix_spawn_file_actions_adddup2(actions.get(), err.writeEnd(), 2);

  std::vector<std::string> argvText;
  argvText.push_back(program);
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  // These pointers lead into argvText, so it must be complete before they are taken and must
  // outlive the spawn.
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (int rc = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ); rc != 0) {
    run.startError = std::strerror(rc);
    return run;
  }
  // While the parent held a write end, read would never report the end of output and the loop
  // would not finish.
  out.closeWrite();
  err.closeWrite();

  std::string pending;  // standard output not yet ended by a line feed
  bool outOpen = true, errOpen = true;
  bool wasCancelled = false;
  char buffer[8192];
  while (outOpen || errOpen) {
    // Asked once per round; with a silent child a round lasts about 50 ms plus the time the
    // callbacks take.
    if (cancelled && cancelled()) {
      ::kill(pid, SIGKILL);
      wasCancelled = true;
      break;
    }
    pollfd fds[2];
    nfds_t count = 0;
    if (outOpen) fds[count++] = {out.readEnd(), POLLIN, 0};
    if (errOpen) fds[count++] = {err.readEnd(), POLLIN, 0};
    int ready = ::poll(fds, count, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) break;
    for (nfds_t i = 0; ready > 0 && i < count; ++i) {
      // A hang-up is read too: what is left in the pipe comes first, then a read of 0 marks the
      // stream closed.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      const bool isOut = fds[i].fd == out.readEnd();
      if (n <= 0) {
        (isOut ? outOpen : errOpen) = false;
        continue;
      }
      if (!isOut) {
        run.errorOutput.append(buffer, static_cast<std::size_t>(n));
        if (run.errorOutput.size() > kErrorOutputKept)
          run.errorOutput.erase(0, run.errorOutput.size() - kErrorOutputKept);
        continue;
      }
      pending.append(buffer, static_cast<std::size_t>(n));
      // A read may end inside a line: "ab\ncd" passes on "ab" and keeps "cd" for the next read.
      // The view points into pending, so onLine must copy what it keeps.
      std::size_t start = 0, end;
      while ((end = pending.find('\n', start)) != std::string::npos) {
        if (onLine) onLine(std::string_view(pending).substr(start, end - start));
        start = end + 1;
      }
      pending.erase(0, start);
    }
    if (onIdle) onIdle();
  }
  // The last line may lack its line feed; after a cancel the fragment is dropped.
  if (!wasCancelled && !pending.empty() && onLine) onLine(pending);
  out.closeRead();
  err.closeRead();

  const int status = waitFor(pid);
  // Tested first, because the SIGKILL sent above would otherwise show up as Signalled.
  if (wasCancelled) {
    run.end = ChildRun::End::Cancelled;
  } else if (WIFSIGNALED(status)) {
    run.end = ChildRun::End::Signalled;
    run.signal = WTERMSIG(status);
  } else {
    run.end = ChildRun::End::Exited;
    run.exitCode = WEXITSTATUS(status);
  }
  return run;
}

}  // namespace kv::db
