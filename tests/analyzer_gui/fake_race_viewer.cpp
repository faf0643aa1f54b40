// A stand-in for the race viewer add-in: tests copy it into an app folder as
// "KVView". It appends its process id to the file named by
// KV_FAKE_VIEWER_LOG and waits until it is ended (a minute at most). It lets
// go of the standard streams it inherited, so a test run's pipes close when
// the test ends.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main() {
  for (std::FILE* stream : {stdin, stdout, stderr}) std::freopen("/dev/null", stream == stdin ? "r" : "w", stream);
  if (const char* log = std::getenv("KV_FAKE_VIEWER_LOG")) std::ofstream(log, std::ios::app) << ::getpid() << '\n';
  ::alarm(60);
  for (;;) ::pause();
}
