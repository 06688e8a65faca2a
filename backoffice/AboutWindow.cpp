/*
 * Builds the about dialog from its form and closes it through its one button; ShowAboutWindow
 * loads it over an owner and runs it modal.
 */
#include "backoffice/AboutWindow.h"

#include "ui_AboutWindow.h"

#include "platform/MessageBox.h"
#include "platform/Windows.h"

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::AboutWindow>())
{
    ui->setupUi(this);
    RemoveDefaultButtons(this);
    connect(ui->按钮1, &QPushButton::clicked, this, &AboutWindow::CloseAboutWindow);
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::CloseAboutWindow()
{
    DestroyWindow(this);
}

void ShowAboutWindow(QWidget *owner)
{
    RunModal(LoadWindow<AboutWindow>(owner));
}
