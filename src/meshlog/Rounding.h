#pragma once
// The layer analysis rounds as the rest of the program does.
#include "common/VbConvert.h"

namespace korvane::meshlog {
using korvane::roundToInt32;
using korvane::roundToInt64;
} // namespace korvane::meshlog
