#pragma once

#include "YearOfTrade.h"

#include <QString>

// Puts a year-sized database at the configured database path of the test's run folder (see
// TempRunFolder), with the test password. The file is made once per build of the test program
// and size, kept beside the template databases and copied by every test that asks for it.
// Returns the path, or the empty text after a test failure.
QString CreateYearOfTradeDatabase(const YearOfTradeSize &size = YearOfTradeSize::Year());
