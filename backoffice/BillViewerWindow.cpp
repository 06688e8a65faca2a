/*
 * Shows a bill report for today or for a range of dates. Today's report is built on the shared
 * connection when the window is made. A search is built on a worker with a connection of its own.
 * ShowBillReport keeps each result in a shared Report that the two table models and the print
 * source all share. A written report with more rows than HtmlRowLimit shows in the visible table
 * and prints through PrintBillRows; any other report shows as the HTML page in the view. The
 * hidden list always holds the bills' eight texts.
 */
#include "backoffice/BillViewerWindow.h"

#include "ui_BillViewerWindow.h"

#include "backoffice/HtmlView.h"
#include "data/Configuration.h"
#include "data/Database.h"
#include "data/DateTimeText.h"
#include "data/SharedDatabase.h"
#include "office/BillReport.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPagedPaintDevice>
#include <QPainter>

// The report on show and the date it was shown, which the printed page gives as the time the bill
// was made.
struct BillViewerWindow::Report
{
    BillReportResult result;
    QDate made;
};

namespace {

// The report's columns as the page heads them, and the cells of its totals line.
const QString pageHeadings[] = {
    QStringLiteral("序号"),     QStringLiteral("桌号"), QStringLiteral("人次"),
    QStringLiteral("成人"),     QStringLiteral("儿童"), QStringLiteral("金额"),
    QStringLiteral("流水编号"),
};
// They add up to 100; the printed cells and the visible list's columns both split their width by
// these.
const int pageWidths[] = {8, 12, 17, 13, 13, 14, 23}; // percent, as on the page

QString PageCell(const BillReportResult &result, int row, int column)
{
    // Rows below rows.size() are bills, with column 0 numbering them from 1; the row just past the
    // last bill is the totals line. Example: with 3 bills, rows 0 to 2 show bills 1 to 3 and row 3
    // shows the totals.
    if (row < result.rows.size()) {
        return column == 0 ? QString::number(row + 1) : result.rows.Text(row, column);
    }
    const BillTotals &totals = result.totals;
    // Made once, for both column 5 and column 6.
    const QString amount = BillAmountText(totals.amountCents);
    switch (column) {
    case 0:
        return QStringLiteral("合计");
    case 1:
        return QString::number(totals.billCount);
    case 2:
        return QStringLiteral("总人数%1位").arg(totals.diners);
    case 3:
        return QStringLiteral("成人%1位").arg(totals.adults);
    case 4:
        return QStringLiteral("儿童%1位").arg(totals.children);
    case 5:
        return amount;
    case 6:
        return QStringLiteral("今日收入：") + amount + QStringLiteral("元");
    // Columns past 6 have no text.
    default:
        return {};
    }
}

// The rows of a report: the bills' eight texts (the hidden list), or the page's seven columns
// with the totals line last (the visible list). Rows are made as the view asks for them.
class BillRowsModel : public QAbstractTableModel
{
public:
    BillRowsModel(bool asPage, QObject *parent) : QAbstractTableModel(parent), asPage(asPage) { }

    void SetReport(std::shared_ptr<const BillReportResult> newReport)
    {
        // The reset makes the views ask again for their counts; a null report empties the model.
        beginResetModel();
        report = std::move(newReport);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        if (parent.isValid() || !report)
            return 0;
        // The page layout adds the totals line: 3 bills give 4 rows.
        return int(report->rows.size()) + (asPage ? 1 : 0);
    }

    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : (asPage ? 7 : 8);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!report || !index.isValid())
            return {};
        // The alignment is answered before the DisplayRole check, so that every page cell is
        // centred.
        if (role == Qt::TextAlignmentRole && asPage)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        return asPage ? PageCell(*report, index.row(), index.column())
                      : report->rows.Text(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // section < 7 keeps the index inside pageHeadings.
        if (asPage && orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 7)
            return pageHeadings[section];
        return {};
    }

private:
    const bool asPage;
    // Shared with the window's Report, which it keeps alive.
    std::shared_ptr<const BillReportResult> report;
};

} // namespace

// Draws the report on pages: a title band two lines high, then the headings, then each row as
// seven boxed cells, with the headings drawn again at the top of each new page. Nothing is drawn
// when the painter cannot begin on the printer.
void PrintBillRows(QPagedPaintDevice *printer, const BillReportResult &result, const QDate &made)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    // The printable area in device pixels at the printer's resolution; all drawing is placed from
    // its top left corner.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->logicalDpiX());
    const qreal width = page.width();
    // Each row is 1.6 times the font's height.
    const qreal line = painter.fontMetrics().height() * 1.6;
    const int lines = int(result.rows.size()) + 1;
    qreal y = 0;

    const auto drawRow = [&](auto cellText, bool shaded) {
        qreal x = 0;
        for (int column = 0; column < 7; ++column) {
            // Each cell takes its percent of the page width: with a width of 1000, column 0 is 80
            // wide.
            const QRectF cell(x, y, width * pageWidths[column] / 100, line);
            if (shaded)
                painter.fillRect(cell, QColor(0x99, 0xCC, 0x66));
            painter.drawRect(cell);
            painter.drawText(cell, Qt::AlignCenter, cellText(column));
            x += cell.width();
        }
        y += line;
    };
    const auto headings = [&] { drawRow([](int column) { return pageHeadings[column]; }, false); };

    QFont title = font;
    title.setPointSizeF(14);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(0, 0, width, line * 2), Qt::AlignCenter,
                     QStringLiteral("今日账单汇总表"));
    painter.setFont(font);
    y = line * 2;
    headings();
    for (int row = 0; row < lines; ++row) {
        // A row that would cross the bottom of the page starts a new page instead.
        if (y + line > page.height()) {
            printer->newPage();
            y = 0;
            headings();
        }
        // Only the last row, the totals line, is shaded.
        drawRow([&](int column) { return PageCell(result, row, column); }, row == lines - 1);
    }
    // The line giving when the report was made moves to a new page in the same way.
    if (y + line > page.height()) {
        printer->newPage();
        y = 0;
    }
    painter.drawText(QRectF(0, y, width, line), Qt::AlignCenter,
                     QStringLiteral("账单生成时间：") + DateText(made));
    painter.end();
}

BillViewerWindow *ShowBillViewerWindow()
{
    return OpenWindowOnce<BillViewerWindow>(WindowShowing::ShownInFront);
}

BillViewerWindow::BillViewerWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BillViewerWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    ui->超级列表框1->setModel(new BillRowsModel(false, this));
    ui->账单列表->setModel(new BillRowsModel(true, this));
    ui->账单列表->verticalHeader()->hide();
    // Each row is the font's height plus 6.
    ui->账单列表->verticalHeader()->setDefaultSectionSize(ui->账单列表->fontMetrics().height() + 6);
    for (int column = 0; column < 7; ++column)
        ui->账单列表->setColumnWidth(column,
                                     (ui->账单列表->width() - 24) * pageWidths[column] / 100);
    connect(ui->按钮3, &QPushButton::clicked, this, &BillViewerWindow::SearchBillsByDate);
    connect(ui->打印_按钮, &QPushButton::clicked, this, &BillViewerWindow::PrintBillReport);
    connect(ui->打印预览按钮, &QPushButton::clicked, this, &BillViewerWindow::PreviewBillReport);
    connect(ui->页面设置_按钮, &QPushButton::clicked, this, &BillViewerWindow::PageSetupBillReport);
    // Runs after the models are set, because ShowBillReport casts them to BillRowsModel.
    BillViewerWindowCreated();
}

BillViewerWindow::~BillViewerWindow() = default;

HtmlView *BillViewerWindow::ReportView() const
{
    return ui->超文本浏览框1;
}

QAbstractItemModel *BillViewerWindow::ListModel() const
{
    return ui->超级列表框1->model();
}

void BillViewerWindow::BillViewerWindowCreated()
{
    const QDate today = CurrentDateTime().date();
    ui->日期框1->setDate(today);
    ui->日期框2->setDate(today);
    ConnectSharedDatabaseOrTell();
    // Built at once on the shared connection. A closed connection is passed as already reported,
    // so ShowBillReport adds no second failure message.
    ShowBillReport(BuildTodaysBillReport(sharedDatabase.数据库连接1, runFolder),
                   !sharedDatabase.数据库连接1.IsOpen());
}

void BillViewerWindow::SearchBillsByDate()
{
    // One search at a time; the button stays disabled until the result is shown.
    if (searching)
        return;
    searching = true;
    ui->按钮3->setEnabled(false);
    setCursor(Qt::BusyCursor);
    const QDate start = ui->日期框1->date();
    const QDate end = ui->日期框2->date();
    const QDate today = CurrentDateTime().date();
    // Copied here, on the window's thread, so the worker reads neither the run folder nor the
    // configuration.
    const QString folder = runFolder;
    const QString path = DatabaseFilePath();
    const QString password = configuration.databasePassword;
    BackgroundWork::Run(
        this,
        [folder, start, end, today, path, password](std::stop_token stop) {
            // The work's own unit, opened on its own thread: a handle is shared only by units
            // of the thread that opened it, so the search never runs on the UI thread's.
            DatabaseConnection connection;
            // A failed connection gives a default-made result, which is shown like any other.
            if (!connection.Connect(path, password))
                return std::make_shared<const BillReportResult>();
            // The stop token lets BuildBillReportBetween see a stop request.
            return std::make_shared<const BillReportResult>(
                BuildBillReportBetween(connection, folder, start, end, today, stop));
        },
        [this](const std::shared_ptr<const BillReportResult> &result) {
            searching = false;
            ui->按钮3->setEnabled(true);
            unsetCursor();
            ShowBillReport(*result);
        });
}

void BillViewerWindow::ShowBillReport(const BillReportResult &result, bool connectionReported)
{
    // The date recorded is the day the report is shown, not the day of its bills.
    auto shown = std::make_shared<Report>(Report{result, CurrentDateTime().date()});
    report = shown;
    // The models share the rows with the report kept here.
    const std::shared_ptr<const BillReportResult> rows(shown, &shown->result);
    static_cast<BillRowsModel *>(ui->超级列表框1->model())->SetReport(rows);
    // Only a written report with more rows than HtmlRowLimit shows in the visible list; every
    // other report shows as the HTML page.
    const bool asList
        = result.status == BillReportStatus::Written && result.rows.size() > HtmlRowLimit;
    static_cast<BillRowsModel *>(ui->账单列表->model())->SetReport(asList ? rows : nullptr);
    ui->账单列表->setVisible(asList);
    ui->超文本浏览框1->setVisible(!asList);
    if (asList) {
        ui->超文本浏览框1->ClearPage();
        // The print source holds this Report, so printing uses its rows and date even after a
        // later search.
        ui->超文本浏览框1->SetPrintSource([shown](QPagedPaintDevice *pages) {
            PrintBillRows(pages, shown->result, shown->made);
        });
    } else {
        // Clears a print source that an earlier list left set.
        ui->超文本浏览框1->SetPrintSource({});
    }
    switch (result.status) {
    case BillReportStatus::Written:
        // Only the HTML case loads the page; the list case cleared it above.
        if (!asList)
            ui->超文本浏览框1->SetAddress(BillReportPath(runFolder));
        break;
    case BillReportStatus::FileFailed:
        ui->超文本浏览框1->ClearPage();
        break;
    case BillReportStatus::QueryFailed:
        ui->超文本浏览框1->ClearPage();
        // A search on a connection another window has closed meanwhile is reported here.
        if (!connectionReported)
            ShowMessage(QStringLiteral("查询账单失败"), MessageStyle::Error, {}, this);
        break;
    }
    emit ReportShown();
}

void BillViewerWindow::PrintBillReport()
{
    // The three print buttons all forward their command to the HTML view.
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PrintCommand);
}

void BillViewerWindow::PreviewBillReport()
{
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PrintPreviewCommand);
}

void BillViewerWindow::PageSetupBillReport()
{
    ui->超文本浏览框1->ExecuteCommand(HtmlView::PageSetupCommand);
}
