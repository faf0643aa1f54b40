/*
 * Keeps the process's single ServerState in a function-local static, built on first use.
 */
#include "favorites/server/server_state.h"

namespace kv::favoget {

ServerState& serverState() {
  static ServerState state;
  return state;
}

}  // namespace kv::favoget
