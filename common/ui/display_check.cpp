/*
 * Decides from environment variables and socket paths whether a window could open. hasDisplay
 * picks the platforms to try, and the X11 and Wayland checks look for the matching socket. All
 * outside access goes through the two functions in DisplayEnvironment, so the decision can run
 * against a made-up environment.
 */
#include "common/ui/display_check.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kv {
namespace {

bool x11Available(const DisplayEnvironment& env) {
  const std::string display = env.variable("DISPLAY");
  if (display.empty()) return false;
  if (display.front() != ':') return true;  // a remote or forwarded display: let Qt try it
  std::string number = display.substr(1);
  // Drops the screen part: ":0.1" leaves "0" and so looks for the socket X0.
  number = number.substr(0, number.find('.'));
  if (number.empty()) return false;
  return env.pathExists("/tmp/.X11-unix/X" + number);
}

bool waylandAvailable(const DisplayEnvironment& env) {
  const std::string socket = env.variable("WAYLAND_DISPLAY");
  if (socket.empty()) return false;
  if (socket.front() == '/') return env.pathExists(socket);
  const std::string runtimeDir = env.variable("XDG_RUNTIME_DIR");
  if (runtimeDir.empty()) return false;
  return env.pathExists(runtimeDir + "/" + socket);
}

bool platformAvailable(std::string_view platform, const DisplayEnvironment& env) {
  platform = platform.substr(0, platform.find(':'));  // "xcb:option=…"
  if (platform == "xcb") return x11Available(env);
  if (platform.starts_with("wayland")) return waylandAvailable(env);
  // Other platform names are taken to work without a check; an empty entry, as in "xcb;;", does
  // not count.
  return !platform.empty();
}

}  // namespace

DisplayEnvironment processDisplayEnvironment() {
  return {[](const char* name) {
            const char* value = std::getenv(name);
            // getenv gives null for an unset variable, and a std::string must not be built from
            // null.
            return std::string(value ? value : "");
          },
          [](const std::string& path) {
            std::error_code ec;
            // With the error code argument, a path that cannot be examined gives false instead of
            // throwing.
            return std::filesystem::exists(path, ec);
          }};
}

bool hasDisplay(const DisplayEnvironment& env) {
  const std::string platforms = env.variable("QT_QPA_PLATFORM");
  if (!platforms.empty()) {
    // Qt tries a ";"-separated list in order.
    std::string_view rest = platforms;
    while (!rest.empty()) {
      const std::size_t end = rest.find(';');
      if (platformAvailable(rest.substr(0, end), env)) return true;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    // A list that is set decides alone; there is no fall back to the session's own display.
    return false;
  }
  if (env.variable("XDG_SESSION_TYPE") == "wayland" && waylandAvailable(env)) return true;
  return x11Available(env);
}

}  // namespace kv
