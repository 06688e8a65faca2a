/*
 * The calculator and text-editor commands come from setup.ini in the run folder or, without a
 * value there, from the first known desktop program found on the path. A command line is split
 * into the program and its arguments and started detached; the run functions ignore whether it
 * started.
 */
#include "platform/ExternalPrograms.h"

#include "data/Configuration.h"
#include "platform/IniFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The first program of the list found on the path; the first one when none is.
QString FirstInstalled(const QStringList &candidates)
{
    for (const QString &program : candidates) {
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    // When none is installed, the first candidate is still returned and the later start simply
    // fails; the list must not be empty.
    return candidates.first();
}

QString ConfiguredCommand(const QString &key, const QStringList &defaults)
{
    // A value of only blanks counts as unset; the file is read again on each call, so an edit
    // applies at the next start.
    const QString configured
        = ReadIniValue(RunFolderPath(QStringLiteral("setup.ini")), QStringLiteral("配置"), key)
              .trimmed();
    return configured.isEmpty() ? FirstInstalled(defaults) : configured;
}

} // namespace

QString CalculatorCommand()
{
    return ConfiguredCommand(QStringLiteral("计算器"),
                             {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                              QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                              QStringLiteral("xcalc")});
}

QString NotepadCommand()
{
    return ConfiguredCommand(QStringLiteral("记事本"),
                             {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                              QStringLiteral("kwrite"), QStringLiteral("mousepad"),
                              QStringLiteral("pluma"), QStringLiteral("xed")});
}

bool StartDetachedCommand(const QString &commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    // An empty or blank command line splits into nothing and gives false without trying to start
    // anything.
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

void RunCalculator()
{
    StartDetachedCommand(CalculatorCommand());
}

void RunNotepad()
{
    StartDetachedCommand(NotepadCommand());
}
