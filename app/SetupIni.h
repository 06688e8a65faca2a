#pragma once

#include "platform/PrivateFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// setup.ini in the run folder (GBK), section 配置: where the database is, its password, the
// key of remembered passwords, the update server, the default account and the product page.

QString SetupIniPath();

// What reading setup.ini found.
struct SetupIniRead
{
    // The file did not exist (or held nothing): every value is new, the keys too.
    bool isNew = false;
    // Keys the file lacks; their values are new and not saved yet.
    QStringList missingKeys;
    // Not empty when the file cannot be used as it stands: why, for the owner. The file is
    // left as it is and the start must end.
    QString refusal;
};

// Fills the configuration from setup.ini; keys that are missing (all of them at first start)
// get their defaults: the database password and the remembered-password key fresh random
// texts. A file that is missing, blank or without 数据库密码 while the database file it names
// exists is refused: a new key would not open that file. Writes nothing.
SetupIniRead ReadSetupIni();

// The whole of a new setup.ini (GBK) holding the configuration in use, as SaveSetupIni writes
// it for a file that did not exist.
QByteArray NewSetupIniBytes();

// Saves what ReadSetupIni made up: a new file whole, or the missing keys into the existing file
// in one write (either way written beside it and renamed, readable by its owner only). On
// failure the file is left as it was and the result tells why; the values in use then exist
// nowhere else, so nothing must be created with them.
WriteResult SaveSetupIni(const SetupIniRead &read);
