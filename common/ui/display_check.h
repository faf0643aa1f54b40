#pragma once
// Whether windows can be shown. The programs are also started from sessions
// without a display (a scheduled job, a remote shell): the server then runs
// without its progress window, the window programs say so and end. The answer
// is taken from the environment the window system would use, before Qt is
// asked to open a display it cannot reach (which would abort the program).
// Plain C++: the batch modes and the server ask it without Qt Widgets.

#include <functional>
#include <string>

namespace kv {

struct DisplayEnvironment {
  std::function<std::string(const char* name)> variable;   // "" when not set
  std::function<bool(const std::string& path)> pathExists;
};

// The process's real environment and file system.
DisplayEnvironment processDisplayEnvironment();

// QT_QPA_PLATFORM set: true when any platform it lists can work ("xcb"
// needs an X display, "wayland…" a Wayland socket; the others, such as
// "offscreen", need nothing). Not set: Qt's own choice, Wayland when the
// session says so and the socket is there, else X. An X display ":N" on
// this machine counts only when its socket /tmp/.X11-unix/XN exists; a
// Wayland display is a socket in XDG_RUNTIME_DIR (or an absolute path).
bool hasDisplay(const DisplayEnvironment& environment);

}  // namespace kv
