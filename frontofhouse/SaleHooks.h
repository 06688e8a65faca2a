#pragma once

#include <functional>

// Run after a sale has been written, so the table floor reloads its lists (ReloadSeatList,
// then RefreshTableListAndTimeouts). The floor sets it; empty until then.
extern std::function<void()> onSaleWritten;
