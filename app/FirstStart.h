#pragma once

// A new installation: when the configured database file does not exist, creates it with the
// configured password and the default account of setup.ini. Returns false when the file was
// missing and could not be created.
bool CreateDatabaseWhenMissing();

// Writes update/Version.ini with this program's version when it is missing, so that the
// sign-in window shows the version from the first start on.
void WriteVersionIniWhenMissing();

// The version of this program as update/Version.ini holds it.
inline constexpr const char *programVersion = "1.6";
