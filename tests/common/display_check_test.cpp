/*
 * Decides whether a graphical display can be used, judged from environment variables and the
 * sockets that exist. Each case supplies both as plain data, and the test wraps them in two lookup
 * functions, so the result does not depend on the machine running it. A case names its situation
 * in words, which also appear in a failure.
 */
#include "common/ui/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>

namespace kv {
namespace {

struct DisplayCase {
  const char* what;
  // Variables not listed count as unset, and paths not listed count as missing.
  std::map<std::string, std::string> variables;
  std::set<std::string> paths;
  bool expected;
};

// GoogleTest finds this overload by argument type and prints the description in place of the
// struct's raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.what; }

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, DecidesFromTheEnvironment) {
  const DisplayCase& c = GetParam();
  // An unset variable reads as an empty string, so hasDisplay cannot tell unset from empty. The
  // functions refer to c, which outlives env.
  DisplayEnvironment env{[&](const char* name) {
                           auto it = c.variables.find(name);
                           return it == c.variables.end() ? std::string() : it->second;
                         },
                         [&](const std::string& path) { return c.paths.count(path) > 0; }};
  EXPECT_EQ(hasDisplay(env), c.expected) << c.what;
}

// Display ":0" and ":0.0" both lead to this socket, as the screen number plays no part. Display
// ":5" would need X5, which no case provides. A display with a host name has no local socket to
// look for and is accepted with no paths at all.
const std::string kX0 = "/tmp/.X11-unix/X0";
// The relative name "wayland-0" is joined to XDG_RUNTIME_DIR to give this path, while an absolute
// WAYLAND_DISPLAY is used as it stands.
const std::string kWayland = "/run/user/1000/wayland-0";

// The platform named in QT_QPA_PLATFORM decides which socket counts: "xcb" ignores a present
// Wayland socket, and "wayland;xcb" succeeds if the second entry works. Without that variable,
// Wayland counts only when the session type says so.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayCheckTest,
    ::testing::Values(
        DisplayCase{"nothing set: a scheduled job", {}, {kX0}, false},
        DisplayCase{"local X display with its socket", {{"DISPLAY", ":0"}}, {kX0}, true},
        DisplayCase{"local X display with screen number", {{"DISPLAY", ":0.0"}}, {kX0}, true},
        DisplayCase{"stale DISPLAY: no X server behind it", {{"DISPLAY", ":5"}}, {kX0}, false},
        DisplayCase{"forwarded display is left to Qt", {{"DISPLAY", "localhost:10.0"}}, {}, true},
        DisplayCase{"offscreen needs no display", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        DisplayCase{"minimal needs no display", {{"QT_QPA_PLATFORM", "minimal"}}, {}, true},
        DisplayCase{"xcb asked for without X", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"},
                                                {"XDG_RUNTIME_DIR", "/run/user/1000"}}, {kWayland}, false},
        DisplayCase{"xcb with options and X", {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":0"}}, {kX0}, true},
        DisplayCase{"wayland socket in the runtime folder", {{"QT_QPA_PLATFORM", "wayland"},
                                                            {"WAYLAND_DISPLAY", "wayland-0"},
                                                            {"XDG_RUNTIME_DIR", "/run/user/1000"}}, {kWayland}, true},
        DisplayCase{"wayland without its socket", {{"QT_QPA_PLATFORM", "wayland"},
                                                  {"WAYLAND_DISPLAY", "wayland-0"},
                                                  {"XDG_RUNTIME_DIR", "/run/user/1000"}}, {}, false},
        DisplayCase{"a list falls back to X", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, {kX0}, true},
        DisplayCase{"wayland session without QT_QPA_PLATFORM", {{"XDG_SESSION_TYPE", "wayland"},
                                                               {"WAYLAND_DISPLAY", "/run/user/1000/wayland-0"}},
                    {kWayland}, true},
        DisplayCase{"a Wayland socket outside a Wayland session is not Qt's choice",
                    {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, {kWayland}, false}));

}  // namespace
}  // namespace kv
