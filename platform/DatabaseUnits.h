#pragma once

// The shared database units with the user's message on failure.

// Reopens the shared units; a failure of 数据库连接1 shows "数据库连接失败" (style 16) and
// the caller goes on.
void OpenDatabaseConnections();

// OpenDatabaseConnections, then fills currentSettings from 设置.
void ConnectAndLoadSettings();
