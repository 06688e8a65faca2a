#include "YearOfTradeFile.h"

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

QString YearOfTradeTemplate(const YearOfTradeSize &size)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString build = QString::number(program.lastModified().toMSecsSinceEpoch());
    // Not under the program's own prefix: the run folders' templates clear theirs of older builds.
    const QString prefix = QStringLiteral("year-") + program.fileName() + QLatin1Char('-');
    const QDir folder(QStringLiteral(BUFFET_TEST_TEMPLATE_DIR));
    const QString path = folder.filePath(prefix + build + QLatin1Char('-') + SizeKey(size)
                                         + QStringLiteral(".db"));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(folder.path());
    for (const QString &old : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        if (!old.startsWith(prefix + build))
            QFile::remove(folder.filePath(old));
    }
    // Made under a name of this process, then renamed, so that tests running side by side never
    // copy half a file.
    const QString part
        = path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    QString error;
    if (!MakeYearOfTrade(part, TempRunFolder::TestDatabasePassword(), size, &error)) {
        ADD_FAILURE() << "the year-sized database could not be made: " << error.toStdString();
        return {};
    }
    if (!QFile::rename(part, path))
        QFile::remove(part); // another test made it meanwhile
    return path;
}

} // namespace

QString CreateYearOfTradeDatabase(const YearOfTradeSize &size)
{
    const QString path = DatabaseFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString source = YearOfTradeTemplate(size);
    if (source.isEmpty())
        return {};
    QFile::remove(path);
    QFile year(source);
    if (!year.copy(path)) {
        ADD_FAILURE() << "the year-sized database could not be copied: "
                      << year.errorString().toStdString();
        return {};
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
