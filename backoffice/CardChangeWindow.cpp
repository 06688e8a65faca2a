/*
 * Dialog that takes an old card number and a new one from two boxes, passes them to
 * ChangeCardNumber on the shared general connection, and answers each result with its own message.
 * Only a successful change or Cancel ends the dialog, and both go through CloseAndDestroy.
 */
#include "backoffice/CardChangeWindow.h"

#include "ui_CardChangeWindow.h"

#include "data/SharedDatabase.h"
#include "office/Members.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

void RunCardChangeWindow(QWidget *parent)
{
    OpenWindowOnce<CardChangeWindow>(WindowShowing::Modal, parent);
}

CardChangeWindow::CardChangeWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CardChangeWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    connect(ui->按钮2, &QPushButton::clicked, this, &CardChangeWindow::ChangeMemberCard);
    connect(ui->按钮3, &QPushButton::clicked, this, &CardChangeWindow::CancelCardChange);
    // Called after setupUi and the button connections, so the dialog is fully built before the
    // shared database connection is tried.
    CardChangeWindowCreated();
}

CardChangeWindow::~CardChangeWindow() = default;

void CardChangeWindow::CardChangeWindowCreated()
{
    ConnectSharedDatabaseOrTell();
}

void CardChangeWindow::ChangeMemberCard()
{
    // Each failure case returns with the dialog still open, so the user can correct the boxes and
    // press again. The switch has no default, so a result outside these five leaves the dialog as
    // it is.
    switch (
        ChangeCardNumber(sharedDatabase.数据库连接1, ui->编辑框1->text(), ui->编辑框2->text())) {
    case CardChangeResult::OldEmpty:
        ShowMessage(QStringLiteral("请输入原卡号！如果不知道可以点右边的按钮查询！"), 0, {}, this);
        return;
    case CardChangeResult::NewEmpty:
        ShowMessage(QStringLiteral("请扫描新卡或输入新卡号！"), 0, {}, this);
        return;
    case CardChangeResult::NewInUse:
        ShowMessage(QStringLiteral("你扫描的卡已有人在用，请换卡或检查输入的卡号是否正确！"), 0, {},
                    this);
        return;
    case CardChangeResult::Failed:
        ShowMessage(QStringLiteral("换卡失败，请重新操作！"), 0, {}, this);
        return;
    case CardChangeResult::Changed:
        ShowMessage(QStringLiteral("换卡成功！请用新卡消费！"), 0, {}, this);
        CloseAndDestroy();
        return;
    }
}

void CardChangeWindow::CancelCardChange()
{
    CloseAndDestroy();
}

void CardChangeWindow::CloseAndDestroy()
{
    // The general connection is closed before the window is destroyed, on the success path and the
    // cancel path alike.
    sharedDatabase.数据库连接1.Close();
    DestroyWindow(this);
}
