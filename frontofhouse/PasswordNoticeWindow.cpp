/*
 * Builds the notice's text from the configuration's default account and, only while
 * defaultPasswordKept is true, its configured password, and shows it in label 透明标签1.
 */
#include "frontofhouse/PasswordNoticeWindow.h"

#include "ui_PasswordNoticeWindow.h"

#include "data/Configuration.h"

PasswordNoticeWindow::PasswordNoticeWindow(bool defaultPasswordKept, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordNoticeWindow>())
{
    ui->setupUi(this);
    move(50, 50);
    ui->透明标签1->setText(NoticeText(defaultPasswordKept));
}

PasswordNoticeWindow::~PasswordNoticeWindow() = default;

QString PasswordNoticeWindow::NoticeText(bool defaultPasswordKept)
{
    // Both texts share this greeting and account line; only what follows it differs.
    const QString account
        = QStringLiteral("欢迎使用Kestrune软件\n\n默认账号：") + configuration.defaultAccount;
    if (defaultPasswordKept)
        return account + QStringLiteral("\n默认密码：") + configuration.defaultPassword;
    // Anyone at the till reads this window: a password that was changed is not shown.
    return account + QStringLiteral("\n默认密码已修改，\n请向店主或系统管理员询问。");
}
