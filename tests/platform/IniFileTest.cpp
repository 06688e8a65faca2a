/*
 * Tests the INI file helpers on GBK files with CR LF lines. They cover reading and writing single
 * and several values, where new sections and keys go, and that every untouched byte is kept.
 * Further tests check case- and blank-free name matching, bytes that are not GBK, line breaks
 * inside values and names, and the escaping in EncodeIniLine. The rest cover owner-only
 * permissions, failed writes and a link at the file name. The last ones check which names fit the
 * file and how a file is judged to be GBK.
 */
#include "platform/IniFile.h"
#include "platform/Gbk.h"
#include "support/PlantedLink.h"
#include "support/QtPrinting.h"
#include "support/SmallFileSystem.h"
#include "support/StandardErrorCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test works on Configuration.ini in a temporary folder of its own.
class IniFileTest : public ::testing::Test
{
protected:
    QString Path() const { return folder.filePath(QStringLiteral("Configuration.ini")); }

    void WriteBytes(const QByteArray &bytes)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Bytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A write result converts to true on success.
    bool Write(const char *section, const char *key, const QString &value)
    {
        return static_cast<bool>(
            WriteIniValue(Path(), QString::fromUtf8(section), QString::fromUtf8(key), value));
    }

    QString Read(const char *section, const char *key)
    {
        return ReadIniValue(Path(), QString::fromUtf8(section), QString::fromUtf8(key),
                            QStringLiteral("<none>"));
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(IniFileTest, remembered_accounts_are_written_in_gbk_with_crlf_in_first_written_order)
{
    // A leading blank line stays in front of the first section.
    WriteBytes("\r\n");
    ASSERT_TRUE(Write("张三", "帐户", QStringLiteral("张三")));
    ASSERT_TRUE(Write("张三", "密码", QString()));
    ASSERT_TRUE(Write("张三", "记忆", QStringLiteral("假")));
    ASSERT_TRUE(Write("admin", "帐户", QStringLiteral("admin")));
    ASSERT_TRUE(Write("admin", "记忆", QStringLiteral("真")));
    // Writing 记忆 again for the first section changes its line in place rather than appending. New
    // sections are added at the end, after a blank line.
    ASSERT_TRUE(Write("张三", "记忆", QStringLiteral("真")));

    EXPECT_EQ(Bytes(),
              QByteArray("\r\n"
                         "[\xD5\xC5\xC8\xFD]\r\n"
                         "\xD5\xCA\xBB\xA7=\xD5\xC5\xC8\xFD\r\n"
                         "\xC3\xDC\xC2\xEB=\r\n"
                         "\xBC\xC7\xD2\xE4=\xD5\xE6\r\n"
                         "\r\n"
                         "[admin]\r\n"
                         "\xD5\xCA\xBB\xA7=admin\r\n"
                         "\xBC\xC7\xD2\xE4=\xD5\xE6\r\n"));
    EXPECT_EQ(ReadIniSections(Path()),
              QStringList({QStringLiteral("张三"), QStringLiteral("admin")}));
    EXPECT_EQ(Read("张三", "记忆"), QStringLiteral("真"));
    EXPECT_EQ(Read("张三", "密码"), QString());
    // The admin section never got a 密码 key, so it reads as missing.
    EXPECT_EQ(Read("admin", "密码"), QStringLiteral("<none>"));
}

TEST_F(IniFileTest, a_write_changes_one_value_and_keeps_every_other_byte)
{
    // Comments, LF-only lines, spacing and bytes that are no GBK stay as they were.
    WriteBytes("; note\n[\xC5\xE4\xD6\xC3]\r\n  key = old \r\nother=\x81\x7F\r\n\r\n[b]\nx=1");
    // The section name matches the stored GBK bytes, and KEY matches " key = old ". That line is
    // rewritten as key=新, keeping the stored spelling of the key and dropping its spacing; every
    // other line is untouched.
    ASSERT_TRUE(Write("配置", "KEY", QStringLiteral("新")));
    // B matches [b]. The unterminated last line x=1 gets its CR LF before y=2 is appended.
    ASSERT_TRUE(Write("B", "y", QStringLiteral("2")));
    EXPECT_EQ(Bytes(),
              QByteArray("; note\n[\xC5\xE4\xD6\xC3]\r\nkey=\xD0\xC2\r\nother=\x81\x7F\r\n\r\n"
                         "[b]\nx=1\r\ny=2\r\n"));
}

TEST_F(IniFileTest, sections_and_keys_match_without_regard_to_case_and_blanks)
{
    // Blanks around keys and values are dropped on read, and the [other] section's version is
    // never seen.
    WriteBytes("[Setup]\r\n Version = 1.6 \r\n[other]\r\nversion=9\r\n");
    EXPECT_EQ(Read("setup", "VERSION"), QStringLiteral("1.6"));
    EXPECT_EQ(Read("SETUP", "missing"), QStringLiteral("<none>"));
    EXPECT_EQ(Read("nosuch", "version"), QStringLiteral("<none>"));
    EXPECT_EQ(ReadIniSections(Path()),
              QStringList({QStringLiteral("Setup"), QStringLiteral("other")}));
}

TEST_F(IniFileTest, several_keys_read_at_once_answer_as_each_read_alone)
{
    WriteBytes("[Setup]\r\nVersion = 1.6 \r\nempty=\r\nversion=2\r\n[other]\r\nlost=9\r\n");
    const QStringList keys{QStringLiteral("VERSION"), QStringLiteral("Empty"),
                           QStringLiteral("lost"), QStringLiteral("missing")};
    // With the duplicate key in [Setup], the first entry, 1.6, wins over version=2.
    const QList<std::optional<QString>> values
        = ReadIniValues(Path(), QStringLiteral("setup"), keys);
    ASSERT_EQ(values.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        const QString alone = Read("setup", keys[i].toUtf8().constData());
        EXPECT_EQ(values[i].value_or(QStringLiteral("<none>")), alone);
    }
    EXPECT_EQ(values[0], std::optional<QString>(QStringLiteral("1.6"))); // the first entry
    EXPECT_EQ(values[1], std::optional<QString>(QString())); // present, empty
    EXPECT_FALSE(values[2].has_value()); // in another section
    EXPECT_FALSE(values[3].has_value());
    for (const auto &value : ReadIniValues(Path(), QStringLiteral("nosuch"), keys))
        EXPECT_FALSE(value.has_value());
    // A missing file gives no value for any key.
    for (const auto &value :
         ReadIniValues(folder.filePath(QStringLiteral("none.ini")), QStringLiteral("setup"), keys))
        EXPECT_FALSE(value.has_value());
}

TEST_F(IniFileTest, a_missing_file_reads_empty_and_is_created_on_write)
{
    // The update folder does not exist yet, so the write must create the folder as well as the
    // file.
    const QString path = folder.filePath(QStringLiteral("update/Version.ini"));
    EXPECT_EQ(ReadIniValue(path, QStringLiteral("版本号"), QStringLiteral("版本号")), QString());
    EXPECT_TRUE(ReadIniSections(path).isEmpty());
    ASSERT_TRUE(WriteIniValue(path, QStringLiteral("版本号"), QStringLiteral("版本号"),
                              QStringLiteral("1.6")));
    EXPECT_EQ(ReadIniValue(path, QStringLiteral("版本号"), QStringLiteral("版本号")),
              QStringLiteral("1.6"));
}

TEST_F(IniFileTest, a_file_with_bytes_that_are_no_gbk_still_reads)
{
    // Bad bytes decode to U+FFFD and keep the rest of the line. The section [\xFE\x01] still
    // counts, so z=ok belongs to it and not to [a].
    WriteBytes(QByteArray("[a]\r\nk=\x81\x30\xD6\xD0\r\n[\xFE\x01]\r\n\xD6=\xD6\r\nz=ok"));
    EXPECT_EQ(Read("a", "k"), QStringLiteral("\uFFFD0中"));
    EXPECT_EQ(ReadIniSections(Path()).size(), 2);
    EXPECT_EQ(Read("a", "z"), QStringLiteral("<none>"));
    // The new z lands in [a], and reading it then finds this one.
    ASSERT_TRUE(Write("a", "z", QStringLiteral("new")));
    EXPECT_EQ(Read("a", "z"), QStringLiteral("new"));
}

TEST_F(IniFileTest, line_breaks_never_split_a_line_and_the_escape_pair_keeps_them)
{
    // Plain line breaks become single blanks, so a value never spills onto a second line.
    ASSERT_TRUE(Write("memo", "plain", QStringLiteral("one\r\ntwo\nthree")));
    EXPECT_EQ(Read("memo", "plain"), QStringLiteral("one two three"));
    // Line breaks in a section or key name become blanks too, and a ] inside a name is kept.
    ASSERT_TRUE(Write("mem]o\n[x", "k\r\ney", QStringLiteral("v")));
    EXPECT_EQ(ReadIniSections(Path()),
              QStringList({QStringLiteral("memo"), QStringLiteral("mem]o [x")}));

    for (const QString &memo :
         {QStringLiteral("第一行\r\n第二行\r\n"), QStringLiteral("C:\\n\\r\\\\x\\"),
          QStringLiteral("a\nb\rc"), QString()}) {
        // EncodeIniLine turns backslashes and line breaks into escape pairs that DecodeIniLine
        // undoes. Texts that already hold backslashes and escape-like pairs come back exactly.
        ASSERT_TRUE(Write("备忘", "内容", EncodeIniLine(memo)));
        EXPECT_EQ(DecodeIniLine(Read("备忘", "内容")), memo);
    }
    EXPECT_EQ(EncodeIniLine(QStringLiteral("a\\b\r\n")), QStringLiteral("a\\\\b\\r\\n"));
    // [memo], plain, blank, [mem]o [x], its key, blank, [备忘], 内容
    EXPECT_EQ(Bytes().count('\n'), 8);
}

TEST_F(IniFileTest, a_write_leaves_the_file_readable_by_its_owner_only)
{
    WriteBytes("[配置]\r\n");
    // The file starts readable by group and others; the write must narrow it to the owner alone.
    ASSERT_TRUE(QFile::setPermissions(
        Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(Write("配置", "数据库密码", QStringLiteral("secret")));
    EXPECT_EQ(QFile::permissions(Path()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(IniFileTest, a_file_that_cannot_be_written_reports_failure)
{
    WriteBytes("x");
    // A path beneath a regular file cannot be written.
    EXPECT_FALSE(WriteIniValue(Path() + QStringLiteral("/inside.ini"), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c")));
}

// The file system fails the write (full, read-only): the old file stays byte for byte, the
// error is logged, and the class of the failure picks what the user reads.
TEST_F(IniFileTest, a_failed_write_keeps_the_old_file_and_tells_why)
{
    WriteBytes(ToGbk(QStringLiteral("[admin]\r\n帐户=admin\r\n")));
    const QByteArray before = Bytes();
    // A small file system mounted on the folder; the test is skipped when it cannot be mounted.
    SmallFileSystem small(folder.path());
    if (!small.Mounted())
        GTEST_SKIP() << small.Why().toStdString();
    ASSERT_TRUE(small.Why().isEmpty()) << small.Why().toStdString();

    StandardErrorCapture errors;
    ASSERT_TRUE(small.Fill());
    // Several values in one write. The 5000-character value needs space the full file system
    // lacks, and neither value may reach the file.
    const WriteResult full = WriteIniValues(Path(), QStringLiteral("啤酒"),
                                            {{QStringLiteral("帐户"), QStringLiteral("啤酒")},
                                             {QStringLiteral("密码"), QString(5000, u'x')}});
    EXPECT_EQ(full.failure, WriteFailure::DiskFull);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(errors.Text().contains(QStringLiteral("No space left on device")))
        << errors.Text().toStdString();
    EXPECT_EQ(WriteFailureText(full.failure, QStringLiteral("Configuration.ini")),
              QStringLiteral("磁盘空间不足，无法保存 Configuration.ini"));

    small.Free();
    ASSERT_TRUE(small.MakeReadOnly());
    // The read-only case comes after space is freed, so only the missing write permission is
    // reported.
    const WriteResult readOnly = WriteIniValue(Path(), QStringLiteral("admin"),
                                               QStringLiteral("记忆"), QStringLiteral("真"));
    EXPECT_EQ(readOnly.failure, WriteFailure::NotWritable);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(WriteFailureText(readOnly.failure, QStringLiteral("Config.ini")),
              QStringLiteral("无法写入 Config.ini，请检查文件夹权限"));
    // No temporary is left beside the file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Configuration.ini")});
}

TEST_F(IniFileTest, a_write_replaces_a_link_at_the_name_and_leaves_its_target_alone)
{
    // The write replaces the planted link with a file of its own instead of writing through it
    // into the link's target.
    PlantedLink link(Path());
    ASSERT_TRUE(Write("admin", "帐户", QStringLiteral("admin")));
    link.ExpectReplaced();
}

TEST_F(IniFileTest, names_the_file_cannot_hold_are_told_apart)
{
    for (const QString &name :
         {QStringLiteral("admin"), QStringLiteral("收银 1"), QStringLiteral("a]b")})
        EXPECT_TRUE(IniCanHoldName(name)) << name.toStdString();
    // A character outside GBK, a leading blank and a line break each make a name unfit.
    for (const QString &name :
         {QStringLiteral("啤酒🍺😀"), QStringLiteral(" admin"), QStringLiteral("ad\nmin")})
        EXPECT_FALSE(IniCanHoldName(name)) << name.toStdString();
    // Characters GBK cannot hold are listed once each in first-seen order; the question mark
    // itself is fine.
    EXPECT_EQ(CharactersGbkCannotHold(QStringLiteral("啤酒🍺😀🍺?")), QStringLiteral("🍺😀"));
}

TEST_F(IniFileTest, a_text_of_several_lines_comes_back_whole_blanks_and_all)
{
    const QString texts[] = {
        QStringLiteral("  前面两个空格，后面一个 "),
        QStringLiteral("\t制表\t在中间\t"),
        QStringLiteral("\u3000\u3000段首全角空格\r\n第二行\u3000"),
        QStringLiteral("   "),
        QStringLiteral("\n\n"),
        QStringLiteral("符号 \u20ac 与 \U0001F600 与 \u00e9"), // beyond GBK, or not in it
        QStringLiteral("控制\u0001字符\u007f"),
        QStringLiteral("旧的转义 \\s \\t \\u0041 保持原样"),
    };
    for (const QString &text : texts) {
        // Leading and trailing blanks are escaped so the blank-trimming read keeps them. Escaped
        // line breaks keep the file at two lines: section and key.
        ASSERT_TRUE(Write("备忘录", "备忘录", EncodeIniLine(text)));
        EXPECT_EQ(DecodeIniLine(Read("备忘录", "备忘录")), text) << text.toStdString();
        // Still one line of the file.
        EXPECT_EQ(Bytes().count('\n'), 2) << text.toStdString();
    }
    // Blanks inside stay as they are.
    EXPECT_EQ(EncodeIniLine(QStringLiteral(" a b ")), QStringLiteral("\\sa b\\s"));
}

TEST_F(IniFileTest, a_file_is_gbk_unless_saved_as_utf8_or_holding_names_that_are_no_gbk)
{
    const struct
    {
        QByteArray bytes;
        bool gbk;
    } cases[] = {
        {ToGbk(QStringLiteral("[配置]\r\n数据库文件=\\Data\\data.mdb\r\n")), true},
        {"[a]\r\nkey=plain ascii\r\n", true},
        {ToGbk(QStringLiteral("[配置]\r\n默认账号=")) + "\x81\x20\r\n", true}, // a bad value only
        {QStringLiteral("[配置]\r\n数据库文件=x\r\n").toUtf8(), false},
        {"\xEF\xBB\xBF[a]\r\nkey=x\r\n", false},
        {ToGbk(QStringLiteral("[配置]\r\n")) + "\x80\xff=x\r\n", false},
        {"[\xff\xfe]\r\n", false},
    };
    for (const auto &c : cases) {
        WriteBytes(c.bytes);
        EXPECT_EQ(IsGbkIniFile(Path()), c.gbk) << c.bytes.toStdString();
    }
    QFile::remove(Path());
    // A missing file counts as GBK.
    EXPECT_TRUE(IsGbkIniFile(Path())) << "a missing file";
}
