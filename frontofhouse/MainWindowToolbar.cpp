#include "frontofhouse/MainWindow.h"

#include "ui_MainWindow.h"

#include "platform/ExternalPrograms.h"
#include "platform/MessageBox.h"

#include <QToolBar>

QAction *MainWindow::ToolbarEntry(int index) const
{
    const QList<QAction *> entries = ui->工具条1->actions();
    return index >= 0 && index < entries.size() ? entries[index] : nullptr;
}

void MainWindow::ConnectToolbar()
{
    const QList<QAction *> entries = ui->工具条1->actions();
    for (int index = 0; index < entries.size(); ++index) {
        if (!entries[index]->isSeparator())
            connect(entries[index], &QAction::triggered, this,
                    [this, index] { ToolbarClicked(index); });
    }
}

void MainWindow::ToolbarClicked(int index)
{
    switch (index) {
    case 1:
        TableListDoubleClicked();
        break;
    case 2:
        OpenChangeTableWindow();
        break;
    case 3:
        ClearTable();
        break;
    case 4:
        if (!shownVisit.tableId.isEmpty())
            ReprintTicket();
        else
            ShowMessage(QStringLiteral("您没有选择要补打的座号"), MessageStyle::Information);
        break;
    case 6:
        OpenMemberWindow();
        break;
    case 7:
        OpenCardChangeWindow();
        break;
    case 8:
        OpenPointsRedemptionWindow();
        break;
    case 10:
        OpenGoodsWindow();
        break;
    case 11:
        OpenTableNumberWindow();
        break;
    case 13:
        ShowMessage(QStringLiteral("查询"));
        break;
    case 14:
        ShowMessage(QStringLiteral("统计"));
        break;
    case 16:
        ShowMessage(QStringLiteral("交班"));
        break;
    case 17:
        RunCalculator();
        break;
    case 18:
        RunNotepad();
        break;
    case 20:
        OpenAboutWindow();
        break;
    case 21:
        ConfirmExit();
        break;
    case 22:
        OpenSettingsWindowModal();
        break;
    default:
        break;
    }
}
