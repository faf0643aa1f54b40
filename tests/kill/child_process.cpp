/*
 * Forks a program into its own process group and watches, kills or reaps it from the parent.
 * running() and wait() both collect the exit status, which can be had only once, so ended_ records
 * that status_ is final and later calls use the stored value. Killing addresses the negative pid,
 * meaning the whole group.
 */
#include "tests/kill/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace kv::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const Environment& environment, const std::string& folder, const std::string& outputFile) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  pid_ = ::fork();
  if (pid_ != 0) {
    if (pid_ > 0) ::setpgid(pid_, pid_);  // also here, so a kill right away reaches the group
    return;
  }
  ::setpgid(0, 0);
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
  const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::close(out);
  }
  // The pointers lead into words, which must stay unchanged until execvp has replaced the process.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execvp(program.c_str(), argv.data());
  ::_exit(127);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ended_) {
    ::kill(-pid_, SIGKILL);
    wait();
  }
}

bool ChildProcess::running() {
  if (ended_) return false;
  // WNOHANG returns 0 while the child still runs, so this polls without blocking.
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

bool ChildProcess::killAfter(std::chrono::microseconds delay) {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
    if (!running()) return false;
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(std::chrono::microseconds(500), delay));
  }
  ::kill(-pid_, SIGKILL);
  // Reaps the killed child, so that no zombie remains and status_ is filled.
  wait();
  return true;
}

int ChildProcess::wait() {
  if (!ended_) {
    // A signal handled by the test process can interrupt the call, so it is repeated.
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }
  // Whatever the program left running in its group goes with it.
  ::kill(-pid_, SIGKILL);
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int runToEnd(const std::string& program, const std::vector<std::string>& args, const Environment& environment,
             const std::string& folder, const std::string& outputFile) {
  ChildProcess child(program, args, environment, folder, outputFile);
  return child.started() ? child.wait() : -1;
}

}  // namespace kv::test
