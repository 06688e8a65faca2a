#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PasswordNoticeWindow;
}

// A static notice with the default account's name and password from setup.ini.
class PasswordNoticeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordNoticeWindow(QWidget *parent = nullptr);
    ~PasswordNoticeWindow() override;

    // The notice's text, built from the configuration.
    static QString NoticeText();

private:
    std::unique_ptr<Ui::PasswordNoticeWindow> ui;
};
