#include "YearOfTrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

// Makes a year-sized database by hand:
//   make_year_of_trade FILE KEY [year|history|SCALE]
// year (the default) is a year of trade, history the year with 1.2 million older bills, a number
// scales the year's counts.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 3 || arguments.size() > 4) {
        err << "usage: make_year_of_trade FILE KEY [year|history|SCALE]\n";
        return 2;
    }
    YearOfTradeSize size = YearOfTradeSize::Year();
    const QString kind = arguments.value(3, QStringLiteral("year"));
    if (kind == QLatin1String("history")) {
        size = YearOfTradeSize::YearWithHistory();
    } else if (kind != QLatin1String("year")) {
        bool isNumber = false;
        const double factor = kind.toDouble(&isNumber);
        if (!isNumber || factor <= 0) {
            err << "the size is year, history or a positive number\n";
            return 2;
        }
        size = YearOfTradeSize::Scaled(factor);
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!MakeYearOfTrade(arguments.at(1), arguments.at(2), size, &error)) {
        err << "cannot make " << arguments.at(1) << ": " << error << "\n";
        return 1;
    }
    err << "made " << arguments.at(1) << " in " << timer.elapsed() << " ms\n";
    return 0;
}
