#include "frontofhouse/LoginWindow.h"

#include "ui_LoginWindow.h"

#include "data/Configuration.h"
#include "data/SignedInUser.h"
#include "frontofhouse/FrontLog.h"
#include "frontofhouse/LoginWindowCheck.h"
#include "frontofhouse/PasswordNoticeWindow.h"
#include "frontofhouse/VersionCheck.h"
#include "office/SignIn.h"
#include "platform/BackgroundWork.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/SingleInstanceWindows.h"
#include "platform/WindowUtils.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <utility>

namespace {
constexpr int maxLoginFailures = 3;
constexpr int capsLockTipMs = 5000;
} // namespace

LoginWindow::LoginWindow(SignInFollowUp followUp, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LoginWindow>()), followUp(std::move(followUp))
{
    ui->setupUi(this);
    // The window draws its own title strip and close button.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(450, 304);
    move(50, 50);
    ui->超级链接框1->hide();
    // The account signed in is the one typed, never one the box completed it to.
    ui->组合框_帐户->setCompleter(nullptr);
    RemoveDefaultButtons(this);

    connect(ui->组合框_帐户, &QComboBox::activated, this, &LoginWindow::LoadRememberedLogin);
    connect(ui->组合框_帐户, &QComboBox::editTextChanged, this, &LoginWindow::ClearRememberedLogin);
    connect(ui->登录按钮, &QPushButton::clicked, this, &LoginWindow::SubmitLogin);
    connect(ui->取消按钮, &QPushButton::clicked, this, &LoginWindow::CancelLogin);
    connect(ui->图形按钮10, &QPushButton::clicked, this, &LoginWindow::CloseLogin);
    // The links react to the button going down, not to a click.
    ui->超级链接框4->installEventFilter(this);
    ui->超级链接框3->installEventFilter(this);
    ui->超级链接框1->installEventFilter(this);

    LoginWindowCreated();
}

LoginWindow::~LoginWindow() = default;

QString LoginWindow::InstanceEventName()
{
    return QStringLiteral("ppdqpk1001675261917030dwmbkvhka");
}

QString LoginWindow::ConfigurationIniPath() const
{
    return RunFolderPath(QStringLiteral("Configuration.ini"));
}

void LoginWindow::LoginWindowCreated()
{
    SetRoundWindowRegion(this, 15, 15);

    EnsureSingleInstance(InstanceEventName(), true);

    // The file is opened and checked whole while the cashier types, and signing in waits for
    // the result: a damaged file must not pass for a wrong password later.
    StartDatabaseCheck();

    // Configuration.ini is created once the check has passed; until then it is only read.
    ui->组合框_帐户->addItems(ReadIniSections(ConfigurationIniPath()));
    ui->组合框_帐户->setCurrentIndex(ui->组合框_帐户->count() > 0 ? 0 : -1);

    LoadRememberedLogin();

    if (IsCapsLockOn()) {
        // Shown once the window is on screen, so that the tip has something to stand beside.
        QTimer::singleShot(0, this, [this] {
            QToolTip::showText(QPoint(x() + 320, y() + 160), QStringLiteral("大写锁定已打开"), this,
                               {}, capsLockTipMs);
        });
    }

    StartVersionCheck();
}

void LoginWindow::LoadRememberedLogin()
{
    const RememberedLogin login
        = ReadRememberedLogin(ConfigurationIniPath(), ui->组合框_帐户->currentText(),
                              configuration.rememberedPasswordKey);
    ui->口令编辑框->setText(login.password);
    if (login.remember)
        ui->选择框1->setChecked(*login.remember);
}

void LoginWindow::ClearRememberedLogin()
{
    ui->口令编辑框->clear();
    ui->选择框1->setChecked(false);
}

void LoginWindow::SubmitLogin()
{
    const QString account = ui->组合框_帐户->currentText();
    const QString password = ui->口令编辑框->text();
    if (password.isEmpty()) {
        ShowMessage(QStringLiteral("请输入密码"), 0, {}, this);
        return;
    }

    if (!DatabaseCheckDone()) {
        WaitForDatabaseCheck();
        return;
    }

    const std::optional<SignedInUser> user = SignIn(数据库连接1, account, password);
    if (user) {
        currentUser = *user;
        if (const WriteResult remembered
            = RememberLogin(ConfigurationIniPath(), account, password, ui->选择框1->isChecked(),
                            configuration.rememberedPasswordKey);
            !remembered)
            ShowMessage(WriteFailureText(remembered.failure, QStringLiteral("Configuration.ini")),
                        MessageStyle::Warning, {}, this);
        hide();
        // The sign-in window is not shown again: its background picture is let go, with the
        // copy that loading it left in the picture cache.
        ui->图片框1->clear();
        QPixmapCache::clear();
        if (followUp.openMainWindow)
            followUp.openMainWindow();
        return;
    }

    ++loginFailureCount;
    if (loginFailureCount >= maxLoginFailures) {
        qCWarning(lcFront) << "sign-in refused" << maxLoginFailures
                           << "times: the sign-in window closes";
        ShowMessage(QStringLiteral("用户口令不正确，请勿非法登录！"), MessageStyle::Warning,
                    QStringLiteral("错误"), this);
        DestroyWindow(this);
        if (!MainWindowOpen())
            EndProgram();
        return;
    }
    ShowMessage(QStringLiteral("用户口令不正确，请重新输入！"), MessageStyle::Information,
                QStringLiteral("错误"), this);
}

bool LoginWindow::LoginWindowCloseRequested()
{
    if (MainWindowOpen())
        return true;
    EndProgram();
    return true;
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    if (LoginWindowCloseRequested())
        event->accept();
    else
        event->ignore();
}

void LoginWindow::reject()
{
    // Esc asks to close, like the close box.
    close();
}

void LoginWindow::CancelLogin()
{
    DestroyWindow(this);
    if (!MainWindowOpen())
        EndProgram();
}

bool LoginWindow::MainWindowOpen() const
{
    return followUp.mainWindowOpen && followUp.mainWindowOpen();
}

void LoginWindow::CloseLogin()
{
    CancelLogin();
}

void LoginWindow::ShowPasswordNotice()
{
    PasswordNoticeWindow notice(AccountStillHasPassword(数据库连接1, configuration.defaultAccount,
                                                        configuration.defaultPassword),
                                this);
    RunModal(&notice);
}

void LoginWindow::ShowPasswordNoticeFromAbout()
{
    ShowPasswordNotice();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->超级链接框4) {
            ShowPasswordNotice();
            return true;
        }
        if (watched == ui->超级链接框3) {
            ShowPasswordNoticeFromAbout();
            return true;
        }
        if (watched == ui->超级链接框1) {
            QDesktopServices::openUrl(QUrl(configuration.productWebAddress));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::StartVersionCheck()
{
    localVersion = ReadLocalVersion(RunFolderPath(QStringLiteral("update/Version.ini")));
    const QString serverBaseUrl = configuration.serverBaseUrl;
    const QString local = localVersion;
    BackgroundWork::Run(
        this,
        [serverBaseUrl, local](std::stop_token stop) {
            return CheckForNewVersion(serverBaseUrl, local, stop);
        },
        [this](const VersionNotice &notice) { ShowVersionNotice(notice); });
}

void LoginWindow::ShowVersionNotice(const VersionNotice &notice)
{
    remoteVersion = notice.remoteVersion;
    localVersion = notice.localVersion;
    ui->版本信息标签->setText(notice.labelText);
    ui->版本信息标签->setVisible(notice.labelVisible);
    if (notice.linkVisible) {
        ui->超级链接框1->setText(notice.linkText);
        ui->超级链接框1->show();
    }
    emit VersionChecked();
}

// The window's own connection is made once the file has passed the start-up check. A sign-in
// asked for meanwhile waits for the result, and a file that does not open or is damaged ends
// the program with the connection failure before anyone has signed in.

void LoginWindow::PrepareDatabaseFirst(std::function<QString()> work)
{
    PrepareDatabaseBeforeCheck(std::move(work));
}

QString LoginWindow::RunDatabasePreparation()
{
    return RunDatabasePreparationNow();
}

void LoginWindow::StartDatabaseCheck()
{
    CheckDatabaseFileAtStart(this, [this](bool intact, const QString &preparationFailure) {
        DatabaseCheckEnded(intact, preparationFailure);
    });
}

void LoginWindow::DatabaseCheckEnded(bool intact, const QString &preparationFailure)
{
    if (!intact) {
        databaseCheck = DatabaseCheckState::Failed;
        RefuseDamagedDatabase(preparationFailure);
        return;
    }
    if (!数据库连接1.Connect(DatabaseFilePath(), configuration.databasePassword)) {
        databaseCheck = DatabaseCheckState::Failed;
        RefuseDamagedDatabase();
        return;
    }
    databaseCheck = DatabaseCheckState::Passed;
    // Makes Configuration.ini (a line break alone) when it is missing.
    static_cast<void>(RememberedAccounts(ConfigurationIniPath()));
    emit DatabaseChecked();
    if (std::exchange(signInWaiting, false)) {
        ui->登录按钮->setEnabled(true);
        unsetCursor();
        SubmitLogin();
    }
}

void LoginWindow::WaitForDatabaseCheck()
{
    // One sign-in waits; the button refuses a second meanwhile.
    signInWaiting = true;
    ui->登录按钮->setEnabled(false);
    setCursor(Qt::BusyCursor);
}

void LoginWindow::RefuseDamagedDatabase(const QString &reason)
{
    数据库连接1.Close();
    qCWarning(lcFront) << "the database file did not open or failed its check: the program ends";
    // A first start that could not write its files says so: the folder, not the file, is at
    // fault.
    ShowMessage(reason.isEmpty() ? QStringLiteral("数据库连接失败") : reason, MessageStyle::Error,
                {}, this);
    EndProgram();
}
