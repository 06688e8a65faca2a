#include "platform/Modules.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One QApplication on the offscreen platform for all benchmarks, as the tests have.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AddModuleFolder(QStringLiteral(BUFFET_MODULE_DIR));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
