/*
 * Provides a year-sized database in the test's run folder. BuildTemplate makes the file once per
 * size key, using MakeYearOfTrade with the test database password, and hands back its path. The
 * template is then copied over whatever database file the run folder holds. Any failure returns an
 * empty path.
 */
#include "YearOfTradeFile.h"

#include "BuildTemplate.h"
#include "TempRunFolder.h"
#include "data/Configuration.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString SizeKey(const YearOfTradeSize &size)
{
    QCryptographicHash key(QCryptographicHash::Sha256);
    // Every field of the size goes into the key, with the last day and the password, so sizes that
    // differ in any field get different templates. The commas keep 1, 23 and 12, 3 apart.
    const QList<int> counts{
        size.bills,     size.days,   size.goodsLinesPerBill, size.goods,  size.goodsBelowAlarm,
        size.members,   size.prizes, size.redemptions,       size.tables, size.tablesInUse,
        size.olderBills};
    for (int count : counts)
        key.addData(QByteArray(QByteArray::number(count) + ','));
    key.addData(QByteArray::number(size.olderGoodsLinesPerBill));
    key.addData(size.lastDay.toString(Qt::ISODate).toUtf8());
    key.addData(TempRunFolder::TestDatabasePassword().toUtf8());
    return QString::fromLatin1(key.result().toHex().left(16));
}

} // namespace

QString CreateYearOfTradeDatabase(const YearOfTradeSize &size)
{
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString source = BuildTemplate(
        QStringLiteral("year"), SizeKey(size), [&](const QString &part, QString *error) {
            return MakeYearOfTrade(part, TempRunFolder::TestDatabasePassword(), size, error);
        });
    if (source.isEmpty())
        return {};
    // Any existing database is removed first because QFile::copy does not overwrite.
    QFile::remove(path);
    QFile year(source);
    if (!year.copy(path)) {
        ADD_FAILURE() << "the year-sized database could not be copied: "
                      << year.errorString().toStdString();
        return {};
    }
    // The copy is made readable and writable by its owner, whatever permissions the template
    // carries.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
