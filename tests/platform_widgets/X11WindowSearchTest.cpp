/*
 * Starts a private Xvfb server, runs the platform test helper with the "windows" command against
 * it, and checks the key=value report that the helper prints about finding its own window.
 * VirtualDisplay owns the server process for as long as it lives. Its Display() is empty when Xvfb
 * is absent or reports no display number, and the test then skips. RunWindowsHelper turns the
 * helper's standard output into a map, so any key the helper did not print reads as an empty
 * string.
 */
#include "support/QtPrinting.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A virtual X server of its own on a free display, for as long as this object lives.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // Without Xvfb at this path the constructor returns with an empty display, which the test
        // takes as a reason to skip.
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")))
            return;
        // With -displayfd 1, Xvfb chooses a free display and writes its number to standard output.
        // With -nolisten tcp it listens on local sockets only.
        server.start(QStringLiteral("/usr/bin/Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray out;
        // Output is gathered until it holds a newline, or until 10 seconds pass with nothing new
        // to read.
        while (!out.contains('\n') && server.waitForReadyRead(10000))
            out += server.readAllStandardOutput();
        // toInt() gives 0 for text that is not a number, so a real display 0 has to be accepted by
        // the separate comparison. For example, an output of "5\n" becomes ":5".
        if (out.trimmed().toInt() > 0 || out.trimmed() == "0")
            display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    }
    // Asks the server to end, and kills it if it is still running after 5 seconds.
    ~VirtualDisplay()
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    }
    QString Display() const { return display; }

private:
    QProcess server;
    QString display;
};

// DISPLAY points the helper at the virtual server, and QT_QPA_PLATFORM makes its Qt use xcb. Each
// output line is split at its first '=', so a value may itself contain '='. A repeated key keeps
// its last value.
QMap<QString, QString> RunWindowsHelper(const QString &display, const QString &title)
{
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(PLATFORM_TEST_HELPER), {QStringLiteral("windows"), title});
    helper.waitForFinished(20000);
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // A result greater than 0 drops lines with no '=' (-1) and lines with an empty key (0).
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

} // namespace

TEST(X11WindowSearch, a_programs_own_window_is_found_by_process_title_and_module)
{
    VirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no virtual X server";
    // Mixing non-ASCII and ASCII text checks that the title survives the trip through the helper
    // and its UTF-8 output.
    const QString title = QStringLiteral("收银系统 test window");
    const QMap<QString, QString> found = RunWindowsHelper(display.Display(), title);

    const QString self = found.value(QStringLiteral("self"));
    // This is a fatal assert, so the later comparisons against self never run with an empty
    // string.
    ASSERT_FALSE(self.isEmpty());
    EXPECT_NE(self, QStringLiteral("0"));
    EXPECT_EQ(found.value(QStringLiteral("title")), title);
    EXPECT_FALSE(found.value(QStringLiteral("class")).isEmpty());
    EXPECT_EQ(found.value(QStringLiteral("pid")), QStringLiteral("1"));
    EXPECT_EQ(found.value(QStringLiteral("bytitle")), self);
    EXPECT_EQ(found.value(QStringLiteral("bytitleclass")), QStringLiteral("0"));
    EXPECT_EQ(found.value(QStringLiteral("module")), QStringLiteral("platform_test_helper"));
    EXPECT_EQ(found.value(QStringLiteral("bymodule")), self);
    EXPECT_EQ(found.value(QStringLiteral("nomodule")), QStringLiteral("0"));
    EXPECT_EQ(found.value(QStringLiteral("capslock")), QStringLiteral("0"));
    EXPECT_EQ(found.value(QStringLiteral("hidden")), QStringLiteral("0"));
}
