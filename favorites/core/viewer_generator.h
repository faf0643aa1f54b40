#pragma once
// funFavoCreate, the viewer's variant of the today's-favorites generator: on
// the viewer's store connection, with the six filters of its menu commands,
// progress in the start-up window's label and notices in the log. A favorite
// whose query fails is reported and skipped; other errors end the run, and
// the rows written before them stay.

#include "common/ui/ui.h"
#include "favorites/core/match_generation.h"
#include "favorites/core/viewer_filters.h"
#include "favorites/core/viewer_session.h"

namespace kv::favorites {

// True when at least one row was written to T本日のお気に入り.
bool funFavoCreate(ViewerSession& viewer, Ui& ui, const ViewerFilters& filters = {});

// The same run, telling what each favorite wrote (the batch mode prints it).
GenerationProgress generateForViewer(ViewerSession& viewer, Ui& ui, const ViewerFilters& filters = {});

}  // namespace kv::favorites
