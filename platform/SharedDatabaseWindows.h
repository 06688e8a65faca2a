#pragma once

// ConnectSharedDatabase for a window: when 数据库连接1 did not connect, tells the user with the
// error box "数据库连接失败" (standard title, no parent). Returns whether it connected.
bool ConnectSharedDatabaseOrTell();
