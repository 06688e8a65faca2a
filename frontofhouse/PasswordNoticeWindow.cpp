#include "frontofhouse/PasswordNoticeWindow.h"

#include "ui_PasswordNoticeWindow.h"

#include "data/Configuration.h"

PasswordNoticeWindow::PasswordNoticeWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordNoticeWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    ui->透明标签1->setText(NoticeText());
}

PasswordNoticeWindow::~PasswordNoticeWindow() = default;

QString PasswordNoticeWindow::NoticeText()
{
    return QStringLiteral("欢迎使用Kestrune软件\n\n默认账号：") + configuration.defaultAccount
        + QStringLiteral("\n默认密码：") + configuration.defaultPassword;
}
