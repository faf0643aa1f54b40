#pragma once
// The list tab of the analysis window: the runner list, the layout list and
// their statements.

#include "analyzer/core/list/layout_chooser.h"
#include "analyzer/core/list/layout_list.h"
#include "analyzer/core/list/layout_query.h"
#include "analyzer/core/list/runner_list.h"
#include "analyzer/core/list/race_viewer_handoff.h"
