/*
 * Checks that TicketGoodsLines reads a five-column goods model by position, taking column 1 as the
 * name, column 2 as the amount and column 3 as the quantity, and that a model with no rows gives
 * no lines.
 */
#include "sales/PosTicket.h"

#include "support/QtPrinting.h"

#include <QStandardItemModel>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(PosTicketText, goods_lines_are_read_from_name_quantity_and_amount_columns)
{
    QStandardItemModel list(0, 5);
    const auto addRow = [&](const QStringList &cells) {
        QList<QStandardItem *> items;
        for (const QString &cell : cells)
            items.append(new QStandardItem(cell));
        list.appendRow(items);
    };
    // The cells run id, name, amount, quantity and unit. So "6" is 可乐's amount and "2" its
    // quantity, which is why the expectations below cross over.
    addRow({QStringLiteral("7"), QStringLiteral("可乐"), QStringLiteral("6"), QStringLiteral("2"),
            QStringLiteral("瓶")});
    addRow({QStringLiteral("9"), QStringLiteral("啤酒"), QStringLiteral("50.5"),
            QStringLiteral("10"), QStringLiteral("瓶")});
    const QList<TicketGoodsLine> lines = TicketGoodsLines(list);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].name, QStringLiteral("可乐"));
    EXPECT_EQ(lines[0].quantity, QStringLiteral("2"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("6"));
    EXPECT_EQ(lines[1].name, QStringLiteral("啤酒"));
    EXPECT_EQ(lines[1].quantity, QStringLiteral("10"));
    EXPECT_EQ(lines[1].amount, QStringLiteral("50.5"));
    // The empty model has the same five columns, so only the missing rows make the result empty.
    EXPECT_TRUE(TicketGoodsLines(QStandardItemModel(0, 5)).isEmpty());
}

} // namespace
