#pragma once

#include <QString>
#include <functional>

class QWidget;
class QDialog;

// Message boxes, file dialogs and modal windows go through this seam, so that tests answer
// them instead of a person.
//
// Style = icon + buttons: icon 0 none, 16 error, 32 question, 48 warning, 64 information;
// buttons 0 OK, 1 OK and Cancel, 4 Yes and No. Answers: OK 0, Cancel 1, Yes 5, No 6.
namespace MessageStyle {
inline constexpr int Error = 16;
inline constexpr int Question = 32;
inline constexpr int Warning = 48;
inline constexpr int Information = 64;
inline constexpr int OkCancel = 1;
inline constexpr int YesNo = 4;
} // namespace MessageStyle

namespace MessageAnswer {
inline constexpr int Ok = 0;
inline constexpr int Cancel = 1;
inline constexpr int Yes = 5;
inline constexpr int No = 6;
} // namespace MessageAnswer

// Shows a modal message box; an empty title shows the standard title "提示". The buttons read
// as Qt's Chinese translation gives them (InstallChineseTranslations): 确定, 取消, 是, 否.
int ShowMessage(const QString &text, int style = 0, const QString &title = {},
                QWidget *parent = nullptr);

// A file-open dialog that starts in the folder given (empty: the current one); the empty text
// when cancelled.
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &filter,
                        const QString &folder = {});

// Runs a window modal and returns its result code.
int RunModal(QDialog *dialog);

// What tests install in place of the real dialogs.
struct DialogResponder
{
    std::function<int(const QString &text, int style, const QString &title)> message;
    std::function<QString(const QString &caption, const QString &folder)> openFileName;
    // Called instead of exec(): the dialog is shown not modal and the function decides.
    // (message receives the title as the caller gave it, empty for the standard title.)
    std::function<int(QDialog *dialog)> modal;
};

// Installs a responder (an empty one restores the real dialogs).
void SetDialogResponder(DialogResponder responder);
