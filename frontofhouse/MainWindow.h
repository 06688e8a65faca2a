#pragma once

#include "sales/FloorWatch.h"
#include "sales/SelectedVisit.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}

class AdBanner;
class QCloseEvent;
class QLabel;
class QProgressDialog;
class QResizeEvent;
class QSystemTrayIcon;
class QTreeWidgetItem;
enum class OwnerReportOutcome;
enum class TableOperation;

// The window the cashier works in after signing in: menus, tool bar, status bar, tray icon,
// the table floor on the left and the selected table's panel on the right. It is created
// once per run and lives until the program ends.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one main window, or nullptr while none exists.
    static MainWindow *Instance();

    // The form, for tests that drive and read the window's units; program code goes through
    // the routines below.
    Ui::MainWindow *FormForTests() const { return ui.get(); }

    // Shows the menus and entries the signed-in user's rights allow.
    void ApplyPermissions();

    // The close request; true allows the window to close.
    bool MainWindowCloseRequested();
    void OwnerReportTimerTick();

    // The table floor and the selected-table panel.
    // The minute refresh: reads and watches 桌台 and shows both lists and the time-outs.
    void RefreshTableListAndTimeouts();
    // Reads 桌台 again into the seat list, without the watch.
    void ReloadSeatList();
    // The refresh button: reconnects, refreshes both lists and shows the selected table again.
    void RefreshFloor();
    // The seat list's current row becomes the selected table; its visit is read and shown.
    void SelectTable();
    void TableListDoubleClicked();
    void MonitorTimerTick();
    // The selected table and visit the panel shows, as they were read from the database.
    SelectedVisit CurrentVisit() const;

signals:
    void ownerReportEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
    // The monitoring timer: stopped until the user's floor is shown, then every second.
    QTimer 监视时钟;
    // The owner-report timer: every 500 ms from the window's creation.
    QTimer 老板发邮件时钟;

    // Status bar parts, numbered from 0.
    void SetStatusText(int part, const QString &text);

    // Start-up, shell and exit routines.
    void ApplySignedInUser();
    void LayoutMainWindow();
    void SaveMemo();
    void CallCleaner();
    void CallWaiter();
    void CallSupervisor();
    void ConfirmExit();
    void ExitNow();
    void HideMainWindow();
    void ShowMainWindow();
    void ReportNoCompact();
    // Starts the owner's report off the UI thread, unless one is under way, and shows how it
    // went when it ends (ownerReportEnded follows); a failed connection is shown only when
    // asked for.
    void SendOwnerReport(bool reportConnectionFailure);

    // Windows opened from the menus and the tool bar.
    void OpenSettingsWindow();
    void OpenSettingsWindowModal();
    void BackupDatabase();
    void RestoreDatabase();
    void OpenTableNumberWindow();
    void OpenBillViewerWindow();
    void OpenGoodsWindow();
    void OpenPrizeManagementWindow();
    void OpenMemberWindow();
    void OpenCardChangeWindow();
    void OpenPointsRedemptionWindow();
    void OpenStockAlarmWindow();
    void OpenPermissionWindow();
    void OpenAboutWindow();
    void OpenStockAlarmIfStockLow();

    // The floor's lists and the panel.
    // After a reload: the selected table's visit read again from the database and shown, or,
    // when that table has gone, the panel emptied and the selection void.
    void ShowSelectedTableAgain();
    // Reads the shown visit's bill rows and goods lines again and shows them.
    void LoadBillOfSerial();
    bool FillSeatList(); // false: 桌台 could not be read and the list is empty
    void TableListItemSelected();
    void TableListRightClicked();
    // The bill row made current in the bill-row list becomes the visit's chosen bill.
    void SelectCurrentBill();
    // Shows a visit read from the database on the panel, writing only what changed.
    void ShowVisit(const SelectedVisit &visit);
    void ShowBillRows(const QList<VisitBillRow> &rows);
    void ShowGoodsLines(const QList<VisitGoodsLine> &lines);
    // The chosen bill row's total on the panel.
    void ShowChosenBill();
    void EmptySelectedTablePanel();
    // Empties the panel's visit fields, goods and bill rows after a visit has ended.
    void EmptyVisitFields();
    // A sales window wrote a visit or a table: the floor read again and the selected table
    // shown as stored now.
    void VisitChanged();
    // A clear or a penalty ended the visit: the floor reloaded, the visit fields emptied and
    // the selected table shown again as stored (vacant), so that a repeated run on it is
    // refused by its status and cannot write the closed bill again.
    void ShowVisitEnded();

    // Operations on the selected table (its pop-up menu and tool-bar entries).
    void ClearTable();
    void ReleaseTable();
    void ReserveTable();
    void DisableTable();
    void PenaltyMenuClicked();
    void OpenChangeTableWindow();
    void ChangeTableMenuClicked();
    void ClearTableMenuClicked();
    void OpenPenaltyWindow();
    void ReprintTicket();
    void PrintMenuClicked();
    // A status change of the shown table by the status rule.
    void ChangeShownStatus(TableOperation operation);

    void MainWindowCreated();
    void MainWindowDestroying();
    void BuildStatusBar();
    void BuildTrayIcon();
    void ConnectMenus();
    void ConnectToolbar();
    void ConnectCalls();
    void ConnectFloorEvents();
    void ConnectTableOperations();
    void LoadMemo();
    void StartAdBanner();
    void ShowOwnerReportOutcome(OwnerReportOutcome outcome, bool reportConnectionFailure);
    // At exit: sends (or joins the send under way) and waits for its end, showing that it
    // sends.
    void SendOwnerReportAndWait();

    QSystemTrayIcon *托盘图标1 = nullptr;
    AdBanner *adBanner = nullptr;
    QVector<QLabel *> statusParts;
    // Where the table list was last right-clicked, on the screen.
    QPoint tableListMenuPosition;
    // Keeps a refresh from starting again while its connection message waits.
    bool floorRefreshing = false;
    // Whether the last fill of the seat list could read 桌台.
    bool seatListRead = false;
    // The tables the seat list shows, row by row, as last read.
    FloorTables shownFloor;
    // The visit the panel shows, as read from the database.
    SelectedVisit shownVisit;
    // Whether shownVisit is a table the cashier selected; false before the first selection,
    // after its table was deleted and after a move, until a table is shown again.
    bool selectionValid = false;
    // One report per matching second: the second of the last attempt, and a guard while a
    // send or its message is under way.
    QDateTime lastOwnerReportSecond;
    bool ownerReportRunning = false;
    // The back-up's and the restore's file work: one at a time, off the UI thread, shown by a
    // busy dialog that closes the program to input meanwhile.
    void BeginFileWork(const QString &text, const QString &title);
    void EndFileWork();
    // Stops the timers whose work opens the database file; gives what restarts those that ran.
    std::function<void()> PauseDatabaseTimers();
    bool fileWorkRunning = false;
    QProgressDialog *fileWorkProgress = nullptr;
    // A memo that cannot be saved is told once, not at every key the cashier types.
    bool memoFailureShown = false;
};
