#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

// Tests that need a process of their own (one that has not printed yet, for instance) run as a
// child of a test of the same program. The child tests are left out of the ctest run and skip
// themselves unless a parent started them.

inline constexpr char childTestVariable[] = "BUFFET_TEST_CHILD";

inline bool RunsAsChildTest()
{
    return qEnvironmentVariableIsSet(childTestVariable);
}

// Runs the tests that filter names in a new process of this program and expects them to pass.
inline void ExpectChildTestPasses(const QString &filter, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childTestVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter});
    const bool ended = child.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
