/*
 * Runs the settings window. On creation it reads the prices from the shared database and every
 * other value from currentSettings into the boxes. Each check box writes its state as text into a
 * paired mirror box, and the mirror boxes are what get saved. Saving checks the mail settings,
 * writes the settings row and prices, sets the default printer, then refreshes and ends the
 * dialog. Ending through done runs Finish, which calls the floor refresh callback and reloads the
 * current settings at most once, guarded by finished, and then destroys the window.
 */
#include "backoffice/SettingsWindow.h"

#include "ui_SettingsWindow.h"

#include "data/Booleans.h"
#include "data/SharedDatabase.h"
#include "office/DatabaseInitialisation.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

SettingsWindow *LoadSettingsWindow(QWidget *owner, std::function<void()> refreshFloor)
{
    // The refresh callback is moved into the window, which calls it when it finishes, if one was
    // given.
    return LoadWindow<SettingsWindow>(owner, std::move(refreshFloor));
}

SettingsWindow::SettingsWindow(QWidget *owner, std::function<void()> refresh)
    : QDialog(owner), ui(std::make_unique<Ui::SettingsWindow>()), refreshFloor(std::move(refresh))
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    ConnectMirrors();
    connect(ui->保存按钮, &QPushButton::clicked, this, &SettingsWindow::SaveSettings);
    connect(ui->保存邮件_按钮, &QPushButton::clicked, this, &SettingsWindow::SaveMailSettings);
    connect(ui->初始化按钮, &QPushButton::clicked, this, &SettingsWindow::InitialiseDatabase);
    SettingsWindowCreated();
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::ConnectMirrors()
{
    // clicked fires only on user toggles, not on setChecked. So the filling in
    // SettingsWindowCreated leaves the mirror texts exactly as stored.
    connect(ui->选择框_自动打票, &QCheckBox::clicked, this, &SettingsWindow::MirrorAutoPrint);
    connect(ui->托盘_框选择框, &QCheckBox::clicked, this, &SettingsWindow::MirrorTrayPrompt);
    connect(ui->报警提示_选择框, &QCheckBox::clicked, this,
            &SettingsWindow::MirrorStockAlarmPrompt);
    connect(ui->报警附件_选择框, &QCheckBox::clicked, this, &SettingsWindow::MirrorStockAttachment);
    connect(ui->账单附件_选择框, &QCheckBox::clicked, this, &SettingsWindow::MirrorBillAttachment);
    connect(ui->是否开启邮件提醒_选择框, &QCheckBox::clicked, this,
            &SettingsWindow::MirrorMailEnabled);
}

void SettingsWindow::SettingsWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    FillPrinterList();
    // The prices are kept in settingsWindowPrices and come from the database, not from
    // currentSettings.
    settingsWindowPrices = ReadSettingsPrices(sharedDatabase.数据库连接1);

    const Settings &s = currentSettings;
    ui->店名编辑框->setText(s.shopName);
    ui->成人编辑框->setText(settingsWindowPrices.adultPrice);
    ui->儿童编辑框->setText(settingsWindowPrices.childPrice);
    ui->押金编辑框->setText(settingsWindowPrices.depositPerDiner);
    ui->限时编辑框->setText(s.diningTimeLimitHours);
    ui->编辑框_POS标题->setText(s.ticketTitle);
    ui->编辑框_POS底1->setText(s.ticketBottomInfo);
    ui->编辑框_POS底2->setText(s.ticketHotline);
    ui->编辑框_POS其它信息->setText(s.ticketOtherInfo);
    ui->编辑框_换行标线->setText(s.ticketSeparator);
    ui->编辑框_积分规则->setText(s.pointsPerAmount);
    ui->编辑框_库存报警->setText(s.stockAlarmQuantity);
    ui->编辑框_打印页数->setText(s.ticketCopies);
    ui->编辑框_服务器地址->setText(s.mailProviderName);
    ui->编辑框_服务器端口->setText(s.mailServerPort);
    ui->编辑框_服务器帐号->setText(s.mailAccount);
    // The stored password is never shown; an empty box keeps it.
    ui->编辑框_服务器密码->clear();
    ui->编辑框_邮件主题->setText(s.mailSubject);
    ui->编辑框_老板邮箱->setText(s.ownerMailAddress);
    ui->编辑框_等待的时间->setText(s.mailSendTime);

    // Each check box is paired with its mirror box and its stored text. The reference member stays
    // valid because s refers to currentSettings for the whole method.
    const struct
    {
        QCheckBox *box;
        QLineEdit *mirror;
        const QString &stored;
    } mirrors[] = {
        {ui->选择框_自动打票, ui->打印编辑框, s.autoPrintTicket},
        {ui->托盘_框选择框, ui->托盘编辑框, s.timeoutAlarmEnabled},
        {ui->报警提示_选择框, ui->报警提示_编辑框, s.stockAlarmPromptEnabled},
        {ui->报警附件_选择框, ui->报警附件_编辑框, s.mailAttachStockAlarm},
        {ui->账单附件_选择框, ui->账单附件_编辑框, s.mailAttachBills},
        {ui->是否开启邮件提醒_选择框, ui->是否开启邮件发送_编辑框, s.mailEnabled},
    };
    for (const auto &m : mirrors) {
        m.mirror->setText(m.stored);
        // The mirror takes the stored text unchanged, and the box is ticked only when IsTrueText
        // accepts that text.
        m.box->setChecked(IsTrueText(m.stored));
    }

    // The stored colour text becomes a number for the picker. SaveSettings turns it back with
    // ColourNumberToText.
    ui->颜色选择器1->SetColourNumber(ColourNumberFromText(s.tableTextColour));
    ui->选择夹1->setCurrentIndex(0);
}

void SettingsWindow::FillPrinterList()
{
    ui->打印机列表框->addItems(InstalledPrinterNames());
    // Nothing is current or selected after filling, so saving without picking a printer passes an
    // empty name to MakeDefaultPrinter.
    ui->打印机列表框->setCurrentRow(-1);
    ui->打印机列表框->clearSelection();
}

void SettingsWindow::MirrorAutoPrint()
{
    // Each mirror writes its box's state through BooleanText, in the same form IsTrueText reads
    // when the window is filled.
    ui->打印编辑框->setText(BooleanText(ui->选择框_自动打票->isChecked()));
}

void SettingsWindow::MirrorTrayPrompt()
{
    ui->托盘编辑框->setText(BooleanText(ui->托盘_框选择框->isChecked()));
}

void SettingsWindow::MirrorStockAlarmPrompt()
{
    ui->报警提示_编辑框->setText(BooleanText(ui->报警提示_选择框->isChecked()));
}

void SettingsWindow::MirrorStockAttachment()
{
    ui->报警附件_编辑框->setText(BooleanText(ui->报警附件_选择框->isChecked()));
}

void SettingsWindow::MirrorBillAttachment()
{
    ui->账单附件_编辑框->setText(BooleanText(ui->账单附件_选择框->isChecked()));
}

void SettingsWindow::MirrorMailEnabled()
{
    ui->是否开启邮件发送_编辑框->setText(BooleanText(ui->是否开启邮件提醒_选择框->isChecked()));
}

void SettingsWindow::SaveSettings()
{
    Settings values;
    values.shopName = ui->店名编辑框->text();
    // The yes/no values are taken from the mirror boxes, not from the check boxes.
    values.autoPrintTicket = ui->打印编辑框->text();
    values.timeoutAlarmEnabled = ui->托盘编辑框->text();
    values.tableTextColour = ColourNumberToText(ui->颜色选择器1->ColourNumber());
    values.diningTimeLimitHours = ui->限时编辑框->text();
    values.ticketTitle = ui->编辑框_POS标题->text();
    values.ticketBottomInfo = ui->编辑框_POS底1->text();
    values.ticketHotline = ui->编辑框_POS底2->text();
    values.ticketOtherInfo = ui->编辑框_POS其它信息->text();
    values.ticketSeparator = ui->编辑框_换行标线->text();
    values.pointsPerAmount = ui->编辑框_积分规则->text();
    values.stockAlarmQuantity = ui->编辑框_库存报警->text();
    values.ticketCopies = ui->编辑框_打印页数->text();
    values.stockAlarmPromptEnabled = ui->报警提示_编辑框->text();
    values.mailProviderName = ui->编辑框_服务器地址->text();
    values.mailServerPort = ui->编辑框_服务器端口->text();
    values.mailAccount = ui->编辑框_服务器帐号->text();
    values.mailPassword = ui->编辑框_服务器密码->text();
    values.mailSubject = ui->编辑框_邮件主题->text();
    values.ownerMailAddress = ui->编辑框_老板邮箱->text();
    values.mailSendTime = ui->编辑框_等待的时间->text();
    values.mailAttachStockAlarm = ui->报警附件_编辑框->text();
    values.mailAttachBills = ui->账单附件_编辑框->text();
    values.mailEnabled = ui->是否开启邮件发送_编辑框->text();
    const SettingsPrices prices{ui->成人编辑框->text(), ui->儿童编辑框->text(),
                                ui->押金编辑框->text()};

    // With mail on, an account or owner address that is no mail address would fail only at
    // the send: refused here, the window stays open on the box to correct.
    const QString mailProblem = MailSettingsProblem(values);
    if (!mailProblem.isEmpty()) {
        ShowMessage(mailProblem, MessageStyle::Warning, {}, this);
        // If the account is a mail address, the owner address is taken as the box to correct.
        // Otherwise the account box is chosen.
        QLineEdit *box
            = IsMailAddress(values.mailAccount) ? ui->编辑框_老板邮箱 : ui->编辑框_服务器帐号;
        ui->选择夹1->setCurrentWidget(ui->发送信息页);
        box->setFocus();
        box->selectAll();
        return;
    }

    // The save result is reported, but either way the method goes on to the printer and ends the
    // dialog.
    const bool saved = SaveSettingsRow(sharedDatabase.数据库连接1, values, prices);
    ShowMessage(saved ? QStringLiteral("设置成功") : QStringLiteral("设置失败"), 0, {}, this);

    // Only an entry the user can see selected counts as chosen.
    const QList<QListWidgetItem *> selected = ui->打印机列表框->selectedItems();
    const QString printer = selected.isEmpty() ? QString() : selected.first()->text();
    // A printer failure is only reported; the dialog still ends.
    if (!MakeDefaultPrinter(printer))
        ShowMessage(QStringLiteral("设置默认打印机失败"), 0, QStringLiteral("设置默认打印机"),
                    this);

    RefreshAndReload();
    done(QDialog::Accepted);
}

void SettingsWindow::SaveMailSettings()
{
    // The mail settings are saved as part of the whole settings row, with the same checks.
    SaveSettings();
}

void SettingsWindow::SettingsWindowDestroying()
{
    RefreshAndReload();
}

void SettingsWindow::RefreshAndReload()
{
    // The floor refresh is optional, and an empty std::function is skipped.
    if (refreshFloor)
        refreshFloor();
    // The connection is checked again before the current settings are read back in.
    ConnectSharedDatabaseOrTell();
    LoadCurrentSettings();
}

void SettingsWindow::Finish()
{
    // finished makes the destroying work run once, even if done is reached again.
    if (finished)
        return;
    finished = true;
    SettingsWindowDestroying();
}

void SettingsWindow::done(int result)
{
    // Saving, the close box and Esc end here; the owner's own end deletes the window
    // silently. A window hidden by Esc is gone too, so the next opening reads afresh.
    Finish();
    // QDialog::done hides the window and ends any exec with the result before the window is
    // destroyed.
    QDialog::done(result);
    DestroyWindow(this);
}

void SettingsWindow::InitialiseDatabase()
{
    const int answer = ShowMessage(
        QStringLiteral(
            "注意：\r\n\r\n您确实要清空数据库吗？清空后所有数据将无法恢复，请慎重使用些操作，"
            "最好备份一下数据库！您备份数据库吗？确实要清空吗？"),
        MessageStyle::Warning | MessageStyle::YesNo, QStringLiteral("警告："), this);
    // Only an explicit Yes goes on to empty the tables.
    if (answer != MessageAnswer::Yes)
        return;
    switch (InitialiseDatabaseTables(sharedDatabase.数据库连接1)) {
    case InitialisationResult::Emptied:
        // Success shows no message.
        return;
    case InitialisationResult::TablesInUse:
        ShowMessage(QStringLiteral("还有桌台正在使用中，请先清台后再初始化数据库！"),
                    MessageStyle::Warning, {}, this);
        return;
    case InitialisationResult::BackupFailed:
        ShowMessage(QStringLiteral("备份数据库失败，数据库没有清空！"), MessageStyle::Error, {},
                    this);
        return;
    case InitialisationResult::Failed:
        ShowMessage(QStringLiteral("初始化数据库失败，数据库没有清空！"), MessageStyle::Error, {},
                    this);
        return;
    }
}
