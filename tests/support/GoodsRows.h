#pragma once

#include <QString>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The row of a sales window's goods list whose name (column 1) is the name; a missing row
// fails the test.
inline QTreeWidgetItem *GoodsRowNamed(const QTreeWidget *list, const QString &name)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->text(1) == name)
            return list->topLevelItem(row);
    }
    ADD_FAILURE() << "no goods row " << name.toStdString();
    return nullptr;
}
