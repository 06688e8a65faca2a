#include "frontofhouse/PosTicket.h"

#include "data/Settings.h"
#include "platform/MessageBox.h"
#include "platform/TextPrinter.h"
#include "support/QtPrinting.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The units of the main window's selected-table panel that the reprint reads, with a
// window of another form beside it that carries units of the same names.
class SelectedTablePanel
{
public:
    SelectedTablePanel()
    {
        auto *otherWindow = new QWidget(&window);
        Label(otherWindow, "押金", "999");
        Label(otherWindow, "标签2", "使用中");

        auto *panel = new QFrame(&window);
        panel->setObjectName(QStringLiteral("外形框1"));
        auto *header = new QFrame(panel);
        header->setObjectName(QStringLiteral("外形框2"));
        status = Label(header, "标签2", "使用中");
        Label(header, "标签1", "8");
        Label(panel, "开始时间", "2024年03月05日09时07分00秒");
        Label(panel, "流水", "2024030001");
        Label(panel, "押金", "30");
        Label(panel, "合计金额", "136");
        auto *goods = new QTreeWidget(panel);
        goods->setObjectName(QStringLiteral("商品明细表"));
        goods->setColumnCount(5);
        goods->addTopLevelItem(
            new QTreeWidgetItem({QStringLiteral("7"), QStringLiteral("可乐"), QStringLiteral("6"),
                                 QStringLiteral("2"), QStringLiteral("瓶")}));
        goods->addTopLevelItem(
            new QTreeWidgetItem({QStringLiteral("9"), QStringLiteral("啤酒"), QStringLiteral("50"),
                                 QStringLiteral("10"), QStringLiteral("瓶")}));
    }

    QWidget window;
    QLabel *status = nullptr;

private:
    static QLabel *Label(QWidget *parent, const char *name, const char *text)
    {
        auto *label = new QLabel(QString::fromUtf8(text), parent);
        label->setObjectName(QString::fromUtf8(name));
        return label;
    }
};

// A printed line as pdftotext can give it back: runs of blanks collapse, and the font's
// shared glyphs may come back as Kangxi radicals (⽇ for 日), which compatibility
// normalisation folds together.
QString Comparable(const QString &line)
{
    return line.normalized(QString::NormalizationForm_KC).simplified();
}

// Ticket texts of the test, and the printer writing into a PDF file of a fresh folder.
class PosTicketReprint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedSettings = currentSettings;
        currentSettings.ticketTitle = QStringLiteral("欢迎光临");
        currentSettings.ticketSeparator = QStringLiteral("----------------");
        currentSettings.ticketBottomInfo = QStringLiteral("谢谢惠顾");
        currentSettings.ticketHotline = QStringLiteral("订餐电话：12345678");
        currentSettings.ticketOtherInfo = QStringLiteral("欢迎再次光临");
        SetTextPrinterPdfFile(PdfPath());
    }

    void TearDown() override
    {
        SetTextPrinterPdfFile(QString());
        currentSettings = savedSettings;
    }

    QString PdfPath() const { return folder.filePath(QStringLiteral("ticket.pdf")); }

    static QString RunPoppler(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList PdfLines() const
    {
        const QString text
            = RunPoppler(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), PdfPath(), QStringLiteral("-")});
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(Comparable(line));
        return lines;
    }

    QTemporaryDir folder;
    SelectedTablePanel panel;
    ScriptedDialogs dialogs;

private:
    Settings savedSettings;
};

TEST_F(PosTicketReprint, refuses_vacant_disabled_and_reserved_tables_and_ignores_others)
{
    struct StatusCase
    {
        const char *status;
        const char *message; // nullptr: nothing is said
    };
    const StatusCase cases[] = {
        {"虚席以待", "当前就是空台，无法打印"},
        {"停用中", "当前停用中，无法打印"},
        {"预留中", "当前预留中，无法打印"},
        {"此座位共0人在就餐", nullptr},
        {"", nullptr},
        {"使用中 ", nullptr},
    };
    for (const StatusCase &statusCase : cases) {
        dialogs.ClearMessages();
        panel.status->setText(QString::fromUtf8(statusCase.status));
        const int jobsBefore = TextPrinterJobCount();

        ReprintTicket(panel.window);

        SCOPED_TRACE(statusCase.status);
        EXPECT_EQ(TextPrinterJobCount(), jobsBefore);
        EXPECT_FALSE(QFile::exists(PdfPath()));
        if (statusCase.message) {
            ASSERT_EQ(dialogs.Messages().size(), 1);
            EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(statusCase.message));
            EXPECT_EQ(dialogs.Messages()[0].style, MessageStyle::Information);
            EXPECT_TRUE(dialogs.Messages()[0].title.isEmpty());
        } else {
            EXPECT_TRUE(dialogs.Messages().isEmpty());
        }
    }
}

TEST_F(PosTicketReprint, reads_the_ticket_from_the_panel_only)
{
    const PosTicket ticket = SelectedTablePanelTicket(panel.window);
    EXPECT_EQ(ticket.serial, QStringLiteral("2024030001"));
    EXPECT_EQ(ticket.date, QStringLiteral("2024年03月05日09时07分00秒"));
    EXPECT_EQ(ticket.tableNumber, QStringLiteral("8"));
    EXPECT_EQ(ticket.deposit, QStringLiteral("30"));
    EXPECT_EQ(ticket.total, QStringLiteral("136"));
    ASSERT_EQ(ticket.goods.size(), 2);
    EXPECT_EQ(ticket.goods[1].name, QStringLiteral("啤酒"));
    EXPECT_EQ(ticket.goods[1].quantity, QStringLiteral("10"));
    EXPECT_EQ(ticket.goods[1].amount, QStringLiteral("50"));
}

TEST_F(PosTicketReprint, table_in_use_or_timed_out_prints_the_ticket_on_58mm_paper)
{
    for (const char *status : {"使用中", "超时了"}) {
        SCOPED_TRACE(status);
        QFile::remove(PdfPath());
        panel.status->setText(QString::fromUtf8(status));
        const int jobsBefore = TextPrinterJobCount();

        PrintMenuClicked(panel.window);

        EXPECT_TRUE(dialogs.Messages().isEmpty());
        EXPECT_EQ(TextPrinterJobCount(), jobsBefore + 1);
        ASSERT_TRUE(QFile::exists(PdfPath()));
    }

    // Every printed line of the ticket, in order, blanks aside.
    const QString text = PosTicketText(SelectedTablePanelTicket(panel.window), currentSettings);
    QStringList expected;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty())
            expected.append(Comparable(line));
    EXPECT_EQ(PdfLines(), expected);

    // The custom page: 58 mm wide, one page as long as the ticket's lines (far below A4).
    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {PdfPath()});
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    const double millimetresPerPoint = 25.4 / 72.0;
    EXPECT_NEAR(size.captured(1).toDouble() * millimetresPerPoint, 58.0, 0.2);
    const double lineCount = text.split(QStringLiteral("\r\n")).size();
    const double height = size.captured(2).toDouble() * millimetresPerPoint;
    EXPECT_GT(height, lineCount * 2.0);
    EXPECT_LT(height, lineCount * 6.0);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))))
        << info.toStdString();
}

} // namespace
