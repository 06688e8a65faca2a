#include "ui_MainWindow.h"

#include "MainWindowFixture.h"

#include "frontofhouse/Memo.h"
#include "platform/Gbk.h"
#include "support/PlantedLink.h"
#include "support/SmallFileSystem.h"
#include "support/StandardErrorCapture.h"

#include <QDir>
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

// A full disk: Config.ini keeps the last memo saved, the error is logged, and the cashier is
// told once, not at every key; once there is room the memo is saved again.
TEST_F(MainWindowTest, memo_on_a_full_disk_keeps_config_ini_and_is_told_once)
{
    MainWindow *w = OpenMainWindow();
    w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("进货"));
    const QString path = run.File(QStringLiteral("Config.ini"));
    const QByteArray before = ReadBytes(path);
    SmallFileSystem small(run.Path());
    if (!small.Mounted())
        GTEST_SKIP() << small.Why().toStdString();
    ASSERT_TRUE(small.Fill());

    StandardErrorCapture errors;
    dialogs.ClearMessages();
    w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("进货 2 箱"));
    w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("进货 3 箱"));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral("磁盘空间不足，无法保存 Config.ini")});
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("No space left on device")))
        << errors.Text().toStdString();

    small.Free();
    w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("进货 4 箱"));
    EXPECT_EQ(ReadMemo(), QStringLiteral("进货 4 箱"));
    EXPECT_EQ(dialogs.Messages().size(), 1);
}

// Links planted at the memo's file and at the skin file are replaced by files of the shop's
// own, readable by their owner only; what they pointed at is left alone.
TEST_F(MainWindowTest, links_at_config_ini_and_the_skin_file_are_replaced)
{
    PlantedLink memoLink(run.File(QStringLiteral("Config.ini")));
    PlantedLink skinLink(QDir::current().filePath(QStringLiteral("皮肤.she")));
    MainWindow *w = OpenMainWindow();
    w->FormForTests()->备忘录编辑框->setPlainText(QStringLiteral("进货"));
    memoLink.ExpectReplaced();
    skinLink.ExpectReplaced();
    EXPECT_EQ(ReadMemo(), QStringLiteral("进货"));
}
