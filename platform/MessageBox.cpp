#include "platform/MessageBox.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

DialogResponder &Responder()
{
    static DialogResponder responder;
    return responder;
}

// A box given no title reads "提示", not the executable's name.
QString StandardTitle()
{
    return QStringLiteral("提示");
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0xF0) {
    case MessageStyle::Error:
        return QMessageBox::Critical;
    case MessageStyle::Question:
        return QMessageBox::Question;
    case MessageStyle::Warning:
        return QMessageBox::Warning;
    case MessageStyle::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons of the style, in order, with the answer each gives.
QList<QPair<QMessageBox::StandardButton, int>> ButtonsOf(int style)
{
    switch (style & 0x0F) {
    case MessageStyle::OkCancel:
        return {{QMessageBox::Ok, MessageAnswer::Ok}, {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case 3: // Yes, No and Cancel
        return {{QMessageBox::Yes, MessageAnswer::Yes},
                {QMessageBox::No, MessageAnswer::No},
                {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageStyle::YesNo:
        return {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}};
    default:
        return {{QMessageBox::Ok, MessageAnswer::Ok}};
    }
}

} // namespace

int ShowMessage(const QString &text, int style, const QString &title, QWidget *parent)
{
    if (Responder().message)
        return Responder().message(text, style, title);

    QMessageBox box(IconOf(style), title.isEmpty() ? StandardTitle() : title, text,
                    QMessageBox::NoButton, parent);
    const auto buttons = ButtonsOf(style);
    for (const auto &button : buttons)
        box.addButton(button.first);
    // 0x100 / 0x200: the second or third button is the default one.
    const int defaultIndex = (style >> 8) & 0x3;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].first);
    box.exec();

    const QAbstractButton *clicked = box.clickedButton();
    for (const auto &button : buttons) {
        if (clicked && clicked == box.button(button.first))
            return button.second;
    }
    // Closed without a button (Esc, close box): the answer a refusal gives.
    return buttons.size() == 1 ? buttons.first().second : buttons.last().second;
}

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    if (Responder().openFileName)
        return Responder().openFileName(caption);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

int RunModal(QDialog *dialog)
{
    if (Responder().modal)
        return Responder().modal(dialog);
    return dialog->exec();
}

void SetDialogResponder(DialogResponder responder)
{
    Responder() = std::move(responder);
}
