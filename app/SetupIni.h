#pragma once

#include <QString>

// setup.ini in the run folder (GBK), section 配置: where the database is, its password, the
// key of remembered passwords, the update server, the default account and the product page.

QString SetupIniPath();

// Fills the configuration from setup.ini. Keys that are missing (the whole file at first
// start) are written first: the database password and the remembered-password key as fresh
// random texts, the others with defaults. The file is made readable by its owner only.
// Returns false when a missing key could not be saved; the values in use then exist nowhere
// else, so nothing must be created with them.
bool LoadSetupIni();
