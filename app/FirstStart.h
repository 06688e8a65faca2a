#pragma once

#include "platform/PrivateFile.h"

// Readies the run folder before the sign-in window opens; the single-instance guard is held
// already. Reads setup.ini (writing it at a first start), removes the files that writes cut
// short left under temporary names (office/LeftoverFiles.h; only while this process holds the
// guard) and, on a genuine first start only, builds the database: when this start wrote a new
// setup.ini, or when a first start that was cut short left its mark. A missing database is never
// replaced otherwise: the sign-in window then reports "数据库连接失败". The database file, its
// journal, its folder and Configuration.ini are made readable by their owner only.
//
// Returns false when the start must end: setup.ini cannot be used as it stands, or the keys it
// lacks cannot be saved (the reason has been shown to the user). A first start that cannot write
// setup.ini or the database tells why in the sign-in window.
bool PrepareRunFolder();

// Writes update/Version.ini with this program's version when it is missing or holds no version
// (a file cut short as it was written), so that the sign-in window shows the version from the
// first start on. Logs a failure and returns it; the file is then left as it was.
WriteResult WriteVersionIniWhenMissing();

// The version of this program as update/Version.ini holds it.
inline constexpr const char *programVersion = "1.6";
