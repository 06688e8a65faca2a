#include "platform/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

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

// A title bar holds the window's icon and buttons beside the title.
constexpr int titleBarExtras = 140;

// The window manager shortens a title wider than its window to "…": the box is made wide
// enough for its title.
void MakeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A box asked for without a parent opens over the window in use: the modal or active one,
// else the main window, else another window on the screen; none while no window is shown.
QWidget *OwnerWindow(QWidget *parent)
{
    if (parent)
        return parent->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *shown = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        if (qobject_cast<QMainWindow *>(window))
            return window;
        if (!shown)
            shown = window;
    }
    return shown;
}

// The detail view's columns (name, size, type, date) as wide as their titles and the texts of
// each folder shown, so that none is cut short.
void WidenColumnsToTheirTexts(QFileDialog &dialog)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!model || !view)
        return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
            view->resizeColumnToContents(column);
    });
}

} // namespace

int ShowMessage(const QString &text, int style, const QString &title, QWidget *parent)
{
    if (Responder().message)
        return Responder().message(text, style, title);

    // Centred over its owner when shown (see WindowPlacement.h).
    QMessageBox box(IconOf(style), title.isEmpty() ? StandardTitle() : title, text,
                    QMessageBox::NoButton, OwnerWindow(parent));
    const auto buttons = ButtonsOf(style);
    for (const auto &button : buttons) {
        QPushButton *added = box.addButton(button.first);
        // Qt's translation reads "是(&Y)"; the program's boxes read plain 是 and 否.
        if (button.first == QMessageBox::Yes)
            added->setText(QStringLiteral("是"));
        else if (button.first == QMessageBox::No)
            added->setText(QStringLiteral("否"));
    }
    // 0x100 / 0x200: the second or third button is the default one.
    const int defaultIndex = (style >> 8) & 0x3;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].first);
    MakeRoomForTitle(box);
    box.exec();

    const QAbstractButton *clicked = box.clickedButton();
    for (const auto &button : buttons) {
        if (clicked && clicked == box.button(button.first))
            return button.second;
    }
    // Closed without a button (Esc, close box): the answer a refusal gives.
    return buttons.size() == 1 ? buttons.first().second : buttons.last().second;
}

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &filter,
                        const QString &folder)
{
    if (Responder().openFileName)
        return Responder().openFileName(caption, folder);
    // Qt's own dialog, which follows the program's Chinese locale (a desktop's dialog would
    // follow the machine's).
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    WidenColumnsToTheirTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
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
