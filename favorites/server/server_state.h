#pragma once
// What every clsKVFavoGet object of the server process shares: the run
// settings the methods store for the generator, the busy flag that keeps two
// runs from overlapping, and the cancel flag the progress window's 中止 button
// sets. Only the server's one thread (the one that owns the windows and
// receives the bus calls) touches it.

#include "favorites/core/server_run.h"

namespace kv::favoget {

struct ServerState {
  favorites::ServerRunSettings settings;  // race key filter, today flag, chosen date, no-late-info flag
  bool blnBusy = false;                   // a run is under way (or accepted and waiting for its timer)
  bool blnCancel = false;                 // 中止 was pressed; cleared at the start of every run
};

// The process's one state.
ServerState& serverState();

}  // namespace kv::favoget
