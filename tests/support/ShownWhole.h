#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

// What a user sees of a window, checked against what it shows rather than the form's numbers.

// Whether the window, frame included, lies inside the free area of its screen.
inline ::testing::AssertionResult FitsItsScreen(const QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the window at " << frame.x() << "," << frame.y() << " of " << frame.width() << "x"
        << frame.height() << " leaves the screen's " << area.width() << "x" << area.height();
}

// The titles of the tree's shown columns that cut off their header text, or a cell's text
// ("title: cells"); empty when every text shows whole.
inline QStringList TextsCutOff(const QTreeWidget *tree)
{
    const QHeaderView *header = tree->header();
    const QFontMetrics headerFont(header->font());
    const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
    QStringList cut;
    for (int column = 0; column < tree->columnCount(); ++column) {
        if (tree->isColumnHidden(column))
            continue;
        const QString title = tree->headerItem()->text(column);
        if (headerFont.horizontalAdvance(title) + headerMargins > tree->columnWidth(column))
            cut << title;
        // The width the view itself asks for the column's shown cells (public on the base only).
        const QAbstractItemView *view = tree;
        if (view->sizeHintForColumn(column) > tree->columnWidth(column))
            cut << title + QStringLiteral(": cells");
    }
    return cut;
}
