#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// A link planted at a file's name, pointing at a file of another folder: whatever writes the
// name must replace the link with a file of its own, owner-only, and leave the target alone.
class PlantedLink
{
public:
    explicit PlantedLink(const QString &path) : path(path)
    {
        QFile file(Target());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(targetBytes);
        file.close();
        EXPECT_TRUE(QFile::link(Target(), path));
    }

    QString Target() const { return elsewhere.filePath(QStringLiteral("target")); }

    void ExpectReplaced() const
    {
        QFile target(Target());
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), targetBytes) << "the link's target was written";
        struct stat status = {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << "the link was not replaced";
        EXPECT_EQ(status.st_mode & 07777, 0600u);
    }

private:
    const QByteArray targetBytes = "not the program's file\n";
    QTemporaryDir elsewhere;
    QString path;
};
