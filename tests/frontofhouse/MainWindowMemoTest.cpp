#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "frontofhouse/Memo.h"
#include "platform/Gbk.h"

#include <QFile>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(MainWindowTest, memo_of_several_lines_survives_config_ini_in_gbk)
{
    const QString memo
        = QStringLiteral("明天进货：啤酒 2 箱\n可乐 3 箱\n\n路径 C:\\new\\table 不要改");
    MainWindow *w = OpenMainWindow();
    w->FormForTests()->备忘录编辑框->setPlainText(memo);

    const QByteArray bytes = ReadBytes(run.File(QStringLiteral("Config.ini")));
    EXPECT_TRUE(bytes.contains(ToGbk(QStringLiteral("[备忘录]"))));
    EXPECT_TRUE(bytes.contains(ToGbk(QStringLiteral("明天进货：啤酒 2 箱"))));
    EXPECT_FALSE(bytes.contains(QByteArray("\xEF\xBB\xBF"))); // no byte-order mark
    // One value: the lines of the memo are not lines of the file.
    EXPECT_EQ(bytes.count('\n'), 2) << bytes.toStdString();

    window.reset();
    w = OpenMainWindow();
    EXPECT_EQ(w->FormForTests()->备忘录编辑框->toPlainText(), memo);
    EXPECT_EQ(ReadMemo(), memo);
}

TEST_F(MainWindowTest, memo_is_empty_without_file_section_or_key)
{
    const QString path = run.File(QStringLiteral("Config.ini"));
    const QByteArray variants[] = {
        QByteArray(), // no file at all
        ToGbk(QStringLiteral("[其它]\r\n备忘录=不是这个\r\n")), // no such section
        ToGbk(QStringLiteral("[备忘录]\r\n别的=不是这个\r\n")), // no such key
    };
    bool first = true;
    for (const QByteArray &content : variants) {
        QFile::remove(path);
        if (!first)
            WriteBytes(path, content);
        first = false;
        MainWindow *w = OpenMainWindow();
        EXPECT_EQ(w->FormForTests()->备忘录编辑框->toPlainText(), QString())
            << content.toStdString();
        // Opening the window does not write the memo back.
        EXPECT_EQ(ReadBytes(path), content);
        window.reset();
    }
}

TEST_F(MainWindowTest, memo_with_blanks_at_its_ends_comes_back_byte_for_byte_after_a_restart)
{
    const QString memo = QStringLiteral("  \u3000记得关煤气 \n\t第二行：明早 8 点进货\t  ");
    MainWindow *w = OpenMainWindow();
    w->FormForTests()->备忘录编辑框->setPlainText(memo);
    const QByteArray stored = ReadBytes(run.File(QStringLiteral("Config.ini")));

    window.reset();
    w = OpenMainWindow();
    EXPECT_EQ(w->FormForTests()->备忘录编辑框->toPlainText().toUtf8(), memo.toUtf8());
    EXPECT_EQ(ReadMemo().toUtf8(), memo.toUtf8());
    EXPECT_EQ(ReadBytes(run.File(QStringLiteral("Config.ini"))), stored);
}
