#pragma once
// libmdb's header includes glib inside its extern "C" block, which breaks
// glib's C++ templates; including glib first makes that inner include a no-op.

#include <glib.h>
#include <iconv.h>

#include <mdbtools.h>
