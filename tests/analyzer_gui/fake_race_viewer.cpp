// A stand-in for the race viewer add-in: tests copy it into an app folder as
// "KVView". It appends its process id to the file named by
// KV_FAKE_VIEWER_LOG and waits until it is ended.

#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main() {
  if (const char* log = std::getenv("KV_FAKE_VIEWER_LOG")) std::ofstream(log, std::ios::app) << ::getpid() << '\n';
  for (;;) ::pause();
}
