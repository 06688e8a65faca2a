#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// libcurl, CUPS, Qt PrintSupport and Qt Multimedia are opened with the first use of HTTP,
// printing or sound, never at the start: the program shows its sign-in window without them
// (on a new run folder, whose first start makes the database).
TEST(ProgramStart, the_sign_in_window_shows_without_network_printing_or_sound_libraries)
{
    QTemporaryDir base;
    const QString tmp = base.filePath(QStringLiteral("tmp"));
    const QString run = base.filePath(QStringLiteral("run"));
    QDir().mkpath(tmp);
    QDir().mkpath(run);
    QFile::setPermissions(tmp,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp);
    environment.insert(QStringLiteral("BUFFET_AUTO_ANSWER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("BUFFET_START_PROBE"), QStringLiteral("shown"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BUFFET_EXECUTABLE), {QStringLiteral("--run-folder"), run});
    ASSERT_TRUE(program.waitForStarted(60000));
    QByteArray said;
    while (!said.contains("shown sign-in") && program.waitForReadyRead(60000))
        said += program.readAllStandardOutput();
    ASSERT_TRUE(said.contains("shown sign-in")) << program.readAllStandardError().toStdString();

    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    program.kill();
    program.waitForFinished(60000);
    ASSERT_TRUE(mapped.contains("libQt6Widgets"));
    for (const char *library : {"libcurl", "libcups", "libQt6PrintSupport", "libQt6Multimedia",
                                "libbuffetpos_net", "libbuffetpos_print", "libbuffetpos_sound"})
        EXPECT_FALSE(mapped.contains(library)) << library;
}
