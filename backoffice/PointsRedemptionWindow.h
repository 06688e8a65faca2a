#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class PointsRedemptionWindow;
}

// "会员积分兑换": looks a member up by card and hands out a prize against the member's points.
// Modal.
class PointsRedemptionWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PointsRedemptionWindow(QWidget *parent);
    ~PointsRedemptionWindow() override;

    void PointsRedemptionWindowCreated();
    void FillRedeemPrizeBox();
    void RedeemPrizeSelected();
    void RedeemQuantityChanged();
    void RedeemCardCharTyped(int code);
    void RedeemSearchClicked();
    void ConfirmRedemption();
    void ClosePointsRedemptionWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<qint64> ChosenPrizeId() const;
    // The card box is emptied and focused for the next scan.
    void TellCardNotFound();

    std::unique_ptr<Ui::PointsRedemptionWindow> ui;
};

// Runs the window modal; an open one is brought to the front instead.
void RunPointsRedemptionWindow(QWidget *parent);
