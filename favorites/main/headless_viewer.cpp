/*
 * Runs the headless commands' shared start-up and passes its outcome on, so a command can stop
 * there.
 */
#include "favorites/main/headless_viewer.h"

#ifndef KV_VERSION
#define KV_VERSION "1.0.0"
#endif

namespace kv::favorites {

bool HeadlessViewer::start() {
  const ViewerStartup started = openViewerStore(session, ui, KV_VERSION);
  if (!started.ok) std::cerr << kProgramName << ": " << started.failure << '\n';
  return started.ok;
}

}  // namespace kv::favorites
