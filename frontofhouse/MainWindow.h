#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVector>

namespace Ui {
class MainWindow;
}

class AdBanner;
class QAction;
class QCloseEvent;
class QLabel;
class QProgressDialog;
class QResizeEvent;
class QSystemTrayIcon;
class QTreeWidgetItem;
enum class OwnerReportOutcome;
struct PosTicket;
struct SelectedVisit;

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
    Ui::MainWindow *FormForTests() const { return ui; }

private:
    Ui::MainWindow *const ui;

public:
    // The monitoring timer: stopped until the user's floor is shown, then every second.
    QTimer 监视时钟;
    // The owner-report timer: every 500 ms from the window's creation.
    QTimer 老板发邮件时钟;

    QSystemTrayIcon *TrayIcon() const { return 托盘图标1; }
    AdBanner *Banner() const { return adBanner; }

    // The tool bar's 24 entries, index from 0; separators and hidden entries included.
    QAction *ToolbarEntry(int index) const;

    // Status bar parts, numbered from 0.
    void SetStatusText(int part, const QString &text);
    QString StatusText(int part) const;

    // Start-up, shell and exit routines.
    void ApplySignedInUser();
    void ApplyPermissions();
    void LayoutMainWindow();
    void ToolbarClicked(int index);
    void SaveMemo();
    void CallCleaner();
    void CallWaiter();
    void CallSupervisor();
    void ConfirmExit();
    void ExitNow();
    void HideMainWindow();
    void ShowMainWindow();
    void ReportNoCompact();
    // The close request; true allows the window to close.
    bool MainWindowCloseRequested();
    void OwnerReportTimerTick();
    // Starts the owner's report off the UI thread, unless one is under way, and shows how it
    // went when it ends (ownerReportEnded follows); a failed connection is shown only when
    // asked for.
    void SendOwnerReport(bool reportConnectionFailure);
    // Whether a send or its closing message is under way.
    bool OwnerReportSending() const { return ownerReportRunning; }
    // The send time as the last tick read it.
    QString mailSendTimeCopy;

    // Windows opened from the menus and the tool bar.
    void OpenSettingsWindow();
    void OpenSettingsWindowModal();
    void BackupDatabase();
    void RestoreDatabase();
    // Whether a restore's copy and check are under way.
    bool RestoreRunning() const { return restoreRunning; }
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

    // The table floor and the selected-table panel.
    void RefreshTableListAndTimeouts();
    bool FillSeatList(); // false: 桌台 could not be read and the list is empty
    void ReloadSeatList();
    void RefreshFloor();
    void TableListItemSelected();
    void SelectTable();
    void SelectCurrentBill();
    void LoadBillOfSerial();
    void FillBillRowList();
    void FillBillGoodsList();
    void TableListDoubleClicked();
    void TableListRightClicked();
    void MonitorTimerTick();
    // After a reload: the selected table's panel and goods read again from the database, or,
    // when that table has gone, the panel emptied and the selection void.
    void ShowSelectedTableAgain();
    void EmptySelectedTablePanel();
    // The last elapsed time built by SelectTable ("2小时5分钟").
    QString elapsedTimeText;

    // Operations on the selected table (its pop-up menu and tool-bar entries).
    void OpenChangeTableWindow();
    void ClearTable();
    void ReprintTicket();
    void ChangeTableMenuClicked();
    void ClearTableMenuClicked();
    void PrintMenuClicked();
    void ReleaseTable();
    void ReserveTable();
    void DisableTable();
    void PenaltyMenuClicked();
    // The selected table and visit as the panel shows them, read from the floor's rows.
    SelectedVisit CurrentVisit() const;
    // The serial whose bill rows and goods the panel has loaded.
    QString LoadedSerial() const;
    // The hidden seat row of the selected table, or nullptr.
    const QTreeWidgetItem *CurrentSeatRow() const;
    // The price a clear or a penalty wrote on the visit's bill.
    void ShowClosedVisitPrice(const QString &price);
    // Empties the panel's visit fields, goods and bill rows after a visit has ended.
    void EmptyVisitFields();
    // A purchase wrote a new total for a visit: shown when the panel still shows that visit.
    void ShowBillTotalOf(const QString &serial, const QString &total);
    // The reprint ticket of the visit the panel shows: its serial, start, table number,
    // deposit, bill total and goods lines.
    PosTicket PanelTicket() const;

signals:
    void ownerReportEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void MainWindowCreated();
    void MainWindowDestroying();
    void BuildStatusBar();
    void BuildTrayIcon();
    void ConnectMenus();
    void ConnectToolbar();
    void ConnectPanel();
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
    // One report per matching second: the second of the last attempt, and a guard while a
    // send or its message is under way.
    QDateTime lastOwnerReportSecond;
    bool ownerReportRunning = false;
    // A restore under way and the dialog that shows it.
    bool restoreRunning = false;
    QProgressDialog *restoreProgress = nullptr;
};
