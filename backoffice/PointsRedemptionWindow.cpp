/*
 * Runs the points redemption window. A card number, ended by Enter or the search button, fills the
 * member's details, and choosing a prize shows its stock and points per unit. Changing the
 * quantity recomputes the points. Confirming hands the texts of the boxes to RedeemPoints and maps
 * its result to a message. Each prize is read from the shared database again at every change
 * rather than kept.
 */
#include "backoffice/PointsRedemptionWindow.h"

#include "ui_PointsRedemptionWindow.h"

#include "data/NumberText.h"
#include "data/SharedDatabase.h"
#include "data/SignedInUser.h"
#include "office/Members.h"
#include "office/PointsRedemption.h"
#include "office/Prizes.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SharedDatabaseWindows.h"
#include "platform/Windows.h"

#include <QKeyEvent>

void RunPointsRedemptionWindow(QWidget *parent)
{
    OpenWindowOnce<PointsRedemptionWindow>(WindowShowing::Modal, parent);
}

PointsRedemptionWindow::PointsRedemptionWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PointsRedemptionWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    RemoveDefaultButtons(this);
    // The filter catches Enter in the card box; see eventFilter.
    ui->编辑框1->installEventFilter(this);
    connect(ui->积分查询_按钮, &QPushButton::clicked, this,
            &PointsRedemptionWindow::RedeemSearchClicked);
    connect(ui->确定兑换_按钮, &QPushButton::clicked, this,
            &PointsRedemptionWindow::ConfirmRedemption);
    connect(ui->返回_按钮, &QPushButton::clicked, this,
            &PointsRedemptionWindow::ClosePointsRedemptionWindow);
    connect(ui->组合框1, &QComboBox::currentIndexChanged, this,
            &PointsRedemptionWindow::RedeemPrizeSelected);
    connect(ui->编辑框10, &QLineEdit::textChanged, this,
            &PointsRedemptionWindow::RedeemQuantityChanged);
    PointsRedemptionWindowCreated();
}

PointsRedemptionWindow::~PointsRedemptionWindow() = default;

bool PointsRedemptionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->编辑框1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The main Return key and the keypad Enter both count. They are passed on as code 13, the
        // only code RedeemCardCharTyped acts on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RedeemCardCharTyped(13);
            // The Enter a card reader sends ends here and never reaches a button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PointsRedemptionWindow::PointsRedemptionWindowCreated()
{
    ConnectSharedDatabaseOrTell();
    FillRedeemPrizeBox();
}

void PointsRedemptionWindow::FillRedeemPrizeBox()
{
    // The first item added becomes the current one, which shows its stock and points at once.
    for (const PrizeRow &prize : ReadPrizes(sharedDatabase.数据库连接1))
        ui->组合框1->addItem(prize.name, prize.id);
    ui->组合框1->setCurrentIndex(ui->组合框1->count() > 0 ? 0 : -1);
}

std::optional<qint64> PointsRedemptionWindow::ChosenPrizeId() const
{
    // With no prize chosen, as with an empty box, there is no id. Otherwise the id is the one
    // stored as item data.
    if (ui->组合框1->currentIndex() < 0)
        return std::nullopt;
    return ui->组合框1->currentData().toLongLong();
}

void PointsRedemptionWindow::RedeemPrizeSelected()
{
    const std::optional<qint64> id = ChosenPrizeId();
    const std::optional<PrizeRow> prize
        = id ? ReadPrize(sharedDatabase.数据库连接1, *id) : std::nullopt;
    // A prize that can no longer be read leaves the stock label and the points box as they were.
    if (!prize)
        return;
    ui->标签12->setText(QStringLiteral("本奖品剩余数量：") + QString::number(prize->Stock()));
    ui->编辑框9->setText(QString::number(prize->pointsPerUnit));
}

void PointsRedemptionWindow::RedeemQuantityChanged()
{
    const std::optional<qint64> id = ChosenPrizeId();
    const std::optional<PrizeRow> prize
        = id ? ReadPrize(sharedDatabase.数据库连接1, *id) : std::nullopt;
    // With no prize, 0 points per unit is used. The quantity text goes to PointsForQuantity
    // unparsed.
    ui->编辑框9->setText(PointsForQuantity(ui->编辑框10->text(), prize ? prize->pointsPerUnit : 0));
}

void PointsRedemptionWindow::RedeemCardCharTyped(int code)
{
    // Any code other than 13 is ignored.
    if (code != 13)
        return;
    const QVector<MemberRow> found
        = FindMembersByCard(sharedDatabase.数据库连接1, ui->编辑框1->text());
    if (found.isEmpty()) {
        TellCardNotFound();
        return;
    }
    // Only the first member found for the card is shown.
    const MemberRow &member = found.first();
    ui->编辑框2->setText(member.name);
    ui->编辑框3->setText(member.workplace);
    ui->编辑框4->setText(member.phone);
    // Visits are shown as a plain integer. Spending and both points figures go through
    // NumberToText.
    ui->编辑框5->setText(QString::number(member.visits));
    ui->编辑框6->setText(NumberToText(member.spending));
    ui->编辑框7->setText(NumberToText(member.points));
    ui->编辑框8->setText(NumberToText(member.redeemed));
}

void PointsRedemptionWindow::TellCardNotFound()
{
    ShowMessage(QStringLiteral("没有找到该会员信息，请重新扫描会员卡！"), 0, {}, this);
    // Emptying and focusing the card box readies it for the next scan.
    ui->编辑框1->clear();
    ui->编辑框1->setFocus();
}

void PointsRedemptionWindow::RedeemSearchClicked()
{
    RedeemCardCharTyped(13);
}

void PointsRedemptionWindow::ConfirmRedemption()
{
    // The request carries the texts as they stand in the boxes, including the points and redeemed
    // figures shown for the member. RedeemPoints does the checking.
    RedemptionRequest request;
    request.points = ui->编辑框9->text();
    request.shownPoints = ui->编辑框7->text();
    request.shownRedeemed = ui->编辑框8->text();
    request.cardNumber = ui->编辑框1->text();
    request.quantity = ui->编辑框10->text();
    request.prizeId = ChosenPrizeId();
    request.operatorName = currentUser.userName;
    request.moment = CurrentDateTime();
    switch (RedeemPoints(sharedDatabase.数据库连接1, request)) {
    case RedemptionResult::PointsEmpty:
    // An empty entry and a non-positive points entry get the same message and the same focus.
    case RedemptionResult::PointsNotPositive:
        ShowMessage(QStringLiteral("请输入要兑换的积分！"), 0, {}, this);
        ui->编辑框9->setFocus();
        return;
    case RedemptionResult::PointsAboveRemainder:
        ShowMessage(QStringLiteral("兑换积分不能超过剩余消费积分！"), 0, {}, this);
        return;
    case RedemptionResult::CardEmpty:
        ShowMessage(QStringLiteral("请先选择会员，或者扫描会员卡！"), 0, {}, this);
        return;
    case RedemptionResult::QuantityInvalid:
        ShowMessage(QStringLiteral("兑换数量必须是大于0的整数！"), 0, {}, this);
        ui->编辑框10->setFocus();
        return;
    case RedemptionResult::NoPrize:
        ShowMessage(QStringLiteral("请选择要兑换的奖品！"), 0, {}, this);
        return;
    case RedemptionResult::CardNotFound:
        TellCardNotFound();
        return;
    case RedemptionResult::Failed:
        ShowMessage(QStringLiteral("奖品发放失败！可能数据库错误！"), 0, {}, this);
        return;
    case RedemptionResult::Redeemed:
        ShowMessage(QStringLiteral("奖品发放成功"), 0, {}, this);
        // On success only the shown redeemed total is advanced by the points given: 120 shown plus
        // 30 gives 150. The other member boxes keep their values.
        ui->编辑框8->setText(
            NumberToText(TextToNumber(ui->编辑框8->text()) + TextToNumber(request.points)));
        return;
    }
}

void PointsRedemptionWindow::ClosePointsRedemptionWindow()
{
    // Returning destroys the window rather than only hiding it.
    DestroyWindow(this);
}
