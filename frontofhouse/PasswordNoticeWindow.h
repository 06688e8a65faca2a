#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PasswordNoticeWindow;
}

// A static notice with the default account's name from setup.ini, and its first password
// while the account still has it; once it was changed, whom to ask instead.
class PasswordNoticeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordNoticeWindow(bool defaultPasswordKept, QWidget *parent = nullptr);
    ~PasswordNoticeWindow() override;

    // The notice's text, built from the configuration.
    static QString NoticeText(bool defaultPasswordKept);

private:
    std::unique_ptr<Ui::PasswordNoticeWindow> ui;
};
