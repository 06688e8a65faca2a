/*
 * Checks that Qt's own calendar and file dialog read in Chinese even when the machine's locale is
 * plain C. The ChineseLocale test starts this same test program again with LANG=C and the child
 * variable set, and runs only the ChineseLocaleChild suite. That suite skips itself in any run
 * without the variable, so its tests do real work only inside that child. The parent passes only
 * when the child exits with 0 and reports exactly two passed tests. Either child test can also
 * save a picture of what it showed.
 */
#include "platform/MessageBox.h"
#include "platform/Translations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// The program sets its Chinese locale before Qt reads the machine's: a child of this test
// program runs on a machine whose locale is plain C.

namespace {

// Set to "1" only in the child's environment; whether it is set decides whether the child suite
// runs or skips.
const char *const childVariable = "BUFFET_LOCALE_CHILD";

// True when any character lies in U+4E00 to U+9FFF, the CJK Unified Ideographs block; for example
// "周一" is true and "Mon" is false.
bool HasChinese(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
}

TEST(ChineseLocale, calendars_and_file_dialogs_read_chinese_on_a_machine_in_the_c_locale)
{
    // These variables would take precedence over LANG, so they are removed to make LANG=C the only
    // locale the child sees.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this very executable, filtered to the child suite, so it runs with the same
    // build and translations.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ChineseLocaleChild.*")});
    // Up to 60 seconds; if the child hangs, ASSERT ends this test instead of reading partial
    // output.
    ASSERT_TRUE(child.waitForFinished(60000));
    // The channels are merged, so this holds both stdout and stderr and is printed whole when a
    // check fails.
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The count must match the number of ChineseLocaleChild tests; adding or removing one means
    // changing this text.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << output.toStdString();
}

class ChineseLocaleChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Outside the child process the suite is skipped, so a normal run never checks these
        // widgets under the machine's real locale.
        if (qEnvironmentVariableIsEmpty(childVariable))
            GTEST_SKIP() << "runs as a child of ChineseLocale";
        // As the program starts: its locale (set by the test program's main) and Qt's texts.
        ASSERT_TRUE(InstallChineseTranslations());
    }

    // Saves a picture of the widget when the tests are asked for them.
    static void Picture(QWidget *widget, const QString &name)
    {
        // Pictures are saved only when this variable names a folder; if saving fails, nothing
        // reports it.
        const QString pictures = qEnvironmentVariable("BUFFET_SCREEN_PICTURES");
        if (!pictures.isEmpty())
            widget->grab().save(pictures + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

TEST_F(ChineseLocaleChild, a_calendar_shows_chinese_months_and_days)
{
    QCalendarWidget calendar;
    // December is chosen so the month button must read 十二月.
    calendar.setSelectedDate(QDate(2026, 12, 16));
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    // These object names are Qt's internal names for the calendar's children; ASSERT_NE stops the
    // test cleanly if they are not found.
    auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("十二月"));
    auto *days
        = calendar.findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // The first row names the days of the week.
    const QString monday = days->model()->index(0, 1).data().toString();
    EXPECT_TRUE(HasChinese(monday)) << monday.toStdString();
    Picture(&calendar, QStringLiteral("calendar-lang-c"));
}

TEST_F(ChineseLocaleChild, the_file_dialog_shows_chinese_columns_wide_enough_for_their_texts)
{
    // The file has a Chinese name and exactly 100 bytes, so the size column must read "100 字节";
    // the folder and file are removed when the test ends.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("备份20261216.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();

    QStringList titles;
    QStringList cells;
    bool widthsChecked = false;
    // AskOpenFileName blocks in the dialog's modal loop, so this zero-delay timer fires inside
    // that loop. It waits up to 10 s for a QFileDialog whose tree view lists the single file. If
    // that never happens, it rejects any dialog found so the blocking call returns, and
    // widthsChecked stays false.
    QTimer::singleShot(0, [&] {
        QFileDialog *dialog = nullptr;
        QTreeView *view = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                view
                    = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
                return view && view->model()->rowCount(view->rootIndex()) == 1;
            },
            10000);
        if (!loaded) {
            if (dialog)
                dialog->reject();
            return;
        }
        // Runs events still pending after the row appears, before any width is read.
        QCoreApplication::processEvents();
        const QModelIndex row = view->model()->index(0, 0, view->rootIndex());
        // Each column must be at least as wide as both its cells' hint and its header title's
        // hint, so neither the data nor the Chinese title is cut off.
        for (int column = 0; column < view->header()->count(); ++column) {
            titles << view->model()->headerData(column, Qt::Horizontal).toString();
            cells << row.siblingAtColumn(column).data().toString();
            // The cast calls sizeHintForColumn through the base class, where it is public; the
            // call still dispatches to the tree view's own version.
            EXPECT_GE(view->header()->sectionSize(column),
                      static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column))
                << titles.last().toStdString();
            EXPECT_GE(view->header()->sectionSize(column), view->header()->sectionSizeHint(column))
                << titles.last().toStdString();
        }
        widthsChecked = true;
        Picture(dialog, QStringLiteral("file-dialog-lang-c"));
        // Rejecting makes AskOpenFileName return an empty string, which is what it is compared
        // with.
        dialog->reject();
    });
    EXPECT_EQ(AskOpenFileName(nullptr, QStringLiteral("恢复数据库"),
                              QStringLiteral("数据库文件 (*.mdb)"), folder.path()),
              QString());
    ASSERT_TRUE(widthsChecked);
    // The detail view has four columns: name, size, type and date. The type cell is not checked
    // beyond its Chinese title.
    ASSERT_EQ(titles.size(), 4);
    for (const QString &title : titles)
        EXPECT_TRUE(HasChinese(title)) << title.toStdString();
    EXPECT_EQ(cells[0], QStringLiteral("备份20261216.mdb"));
    EXPECT_EQ(cells[1], QStringLiteral("100 字节"));
    // The short date of zh_CN: year first, with slashes.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} ")).match(cells[3]).hasMatch())
        << cells[3].toStdString();
}

} // namespace
