/*
 * Hands out the floor's pictures from function-local statics, so each image file is loaded once,
 * on first use, and then shared.
 */
#include "frontofhouse/TableStatusIcons.h"

#include <array>

QIcon TableStatusIcon(int picture)
{
    static const std::array<QIcon, 5> icons{QIcon(QStringLiteral(":/floor/vacant.png")),
                                            QIcon(QStringLiteral(":/floor/in-use.png")),
                                            QIcon(QStringLiteral(":/floor/timed-out.png")),
                                            QIcon(QStringLiteral(":/floor/reserved.png")),
                                            QIcon(QStringLiteral(":/floor/disabled.png"))};
    // Any number outside 0 to 4, e.g. -1 or 5, gives a null icon instead of an out-of-range read.
    if (picture < 0 || picture >= int(icons.size()))
        return {};
    return icons[picture];
}

QIcon FloorGoodsIcon()
{
    static const QIcon icon(QStringLiteral(":/floor/goods.png"));
    return icon;
}
