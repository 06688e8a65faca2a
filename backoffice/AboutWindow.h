#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutWindow;
}

// The welcome line and a short description of the program; a static window that closes on
// its one button.
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    ~AboutWindow() override;

    void CloseAboutWindow();

private:
    std::unique_ptr<Ui::AboutWindow> ui;
};

// Loads the about window over the owner and runs it modal.
void ShowAboutWindow(QWidget *owner);
