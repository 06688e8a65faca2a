#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CardChangeWindow;
}

// "会员换卡": moves a member from the old card number to a new one. Modal.
class CardChangeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CardChangeWindow(QWidget *parent);
    ~CardChangeWindow() override;

    void CardChangeWindowCreated();
    void ChangeMemberCard();
    void CancelCardChange();

private:
    // Both ways out close the general recordset and connection.
    void CloseAndDestroy();

    std::unique_ptr<Ui::CardChangeWindow> ui;
};

// Runs the window modal; an open one is brought to the front instead.
void RunCardChangeWindow(QWidget *parent);
