#pragma once

#include "support/FloorRows.h"
#include "support/GoodsRows.h"

#include "data/Configuration.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/SharedDatabase.h"
#include "frontofhouse/CheckoutWindow.h"
#include "frontofhouse/OpenTableWindow.h"
#include "frontofhouse/QuantityKeypad.h"
#include "platform/Clock.h"
#include "platform/TextPrinter.h"
#include "support/QtPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRunFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

// A unit of a window by its name, never one of another window nested in it (the keypad
// and the checkout are owned by the open-table window and carry units of the same names).
template<typename Unit> Unit *UnitOf(QWidget *window, const QString &name)
{
    const auto units = window->findChildren<Unit *>(name);
    for (Unit *unit : units) {
        if (unit->window() == window)
            return unit;
    }
    ADD_FAILURE() << "no unit " << name.toStdString();
    return nullptr;
}

inline QString TextOf(QWidget *window, const QString &name)
{
    if (auto *edit = window->findChild<QLineEdit *>(name); edit && edit->window() == window)
        return edit->text();
    return UnitOf<QLabel>(window, name)->text();
}

inline void Type(QWidget *window, const QString &name, const QString &text)
{
    UnitOf<QLineEdit>(window, name)->setText(text);
}

inline void Click(QWidget *window, const QString &name)
{
    QAbstractButton *button = UnitOf<QAbstractButton>(window, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a real double-click delivers: press, release, double-click, release. The
// double-click event is sent directly, since QTest's timing may fold it into a single click.
inline void DoubleClickRow(QTreeWidget *list, QTreeWidgetItem *row)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    list->scrollToItem(row);
    // Near the row's left end: the row spans all columns, wider than the view.
    const QRect rect = list->visualItemRect(row);
    const QPoint where(rect.left() + 8, rect.center().y());
    QWidget *viewport = list->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, where);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, where, viewport->mapToGlobal(where),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &doubleClick);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, where);
}

// Windows destroyed with deleteLater are gone after this.
inline void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A new database with the prices 38 / 18 and a deposit of 10 a diner, the shared units
// open on it, the clock at 2024-05-06 12:30:00, and dialogs answered by the test.
class SaleFixture : public ::testing::Test, public FloorRows
{
protected:
    void SetUp() override
    {
        databasePath = runFolder.CreateDatabase();
        ASSERT_TRUE(ConnectSharedDatabase());
        ASSERT_TRUE(db.Connect(databasePath, configuration.databasePassword));
        SetClockForTests([] { return QDateTime(QDate(2024, 5, 6), QTime(12, 30, 0)); });
        SetSettings(QStringLiteral("38"), QStringLiteral("18"), QStringLiteral("10"));
        SetTextPrinterPdfFile(runFolder.File(QStringLiteral("ticket.pdf")));
    }

    void TearDown() override
    {
        delete OpenTableWindow::Instance(); // with its keypad and checkout
        RunDeferredDeletes();
        currentSettings = {};
        SetTextPrinterPdfFile({});
        SetClockForTests({});
        CloseEveryConnection(databasePath);
    }

    void SetSettings(const QString &adult, const QString &child, const QString &deposit)
    {
        Exec(QStringLiteral("UPDATE 设置 SET 成人 = ?, 儿童 = ?, 押金 = ?"),
             {adult, child, deposit});
        LoadCurrentSettings();
    }

    void SetPrinting(const QString &autoPrint, const QString &copies)
    {
        Exec(QStringLiteral("UPDATE 设置 SET 是否打印 = ?, 打印页数 = ?"), {autoPrint, copies});
        LoadCurrentSettings();
    }

    // The floor's double-click on table 桌号 number (编号 equals 桌号 in a new database); a
    // written sale counts a floor reload.
    OpenTableWindow *OpenTable(int number)
    {
        SelectedVisit table;
        table.tableId = QString::number(number);
        table.tableNumber = QString::number(number);
        table.status = QStringLiteral("虚席以待");
        return OpenOpenTableWindow(table, [this] { ++floorReloads; });
    }

    QTreeWidgetItem *GoodsRow(OpenTableWindow *window, const QString &name)
    {
        return GoodsRowNamed(UnitOf<QTreeWidget>(window, QStringLiteral("商品列表")), name);
    }

    // Double-clicks the goods row; returns the keypad if it opened.
    OpenTableKeypad *Pick(OpenTableWindow *window, const QString &name)
    {
        QTreeWidget *list = UnitOf<QTreeWidget>(window, QStringLiteral("商品列表"));
        DoubleClickRow(list, GoodsRow(window, name));
        return OpenTableKeypad::Instance();
    }

    // Picks the goods and enters the quantity on the keypad's digit buttons, then OK.
    void AddThroughKeypad(OpenTableWindow *window, const QString &name, const QString &digits)
    {
        OpenTableKeypad *keypad = Pick(window, name);
        ASSERT_NE(keypad, nullptr);
        for (const QChar digit : digits)
            Click(keypad,
                  QStringLiteral("超级按钮%1").arg(digit == u'0' ? 10 : digit.digitValue()));
        Click(keypad, QStringLiteral("确定"));
        RunDeferredDeletes();
    }

    // Table 3 with 2 adults, 1 child and 可乐 ×2 at 3 (stock 10), handed to the checkout.
    CheckoutWindow *ReadySale()
    {
        AddGoods(QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("10"));
        window = OpenTable(3);
        Type(window, QStringLiteral("编辑框1"), QStringLiteral("2"));
        Type(window, QStringLiteral("编辑框2"), QStringLiteral("1"));
        AddThroughKeypad(window, QStringLiteral("可乐"), QStringLiteral("2"));
        Click(window, QStringLiteral("开台结算_按钮"));
        return CheckoutWindow::Instance();
    }

    TempRunFolder runFolder;
    ScriptedDialogs dialogs;
    OpenTableWindow *window = nullptr; // the sales window of ReadySale
    QString databasePath;
    int floorReloads = 0;
};
