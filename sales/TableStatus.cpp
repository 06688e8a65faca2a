#include "frontofhouse/TableStatus.h"

#include <array>

namespace {

const std::array<QString, 5> &StatusesInPictureOrder()
{
    static const std::array<QString, 5> statuses{TableVacant, TableInUse, TableTimedOut,
                                                 TableReserved, TableDisabled};
    return statuses;
}

} // namespace

int TableStatusPicture(const QString &status)
{
    const auto &statuses = StatusesInPictureOrder();
    for (int picture = 0; picture < int(statuses.size()); ++picture) {
        if (statuses[picture] == status)
            return picture;
    }
    return noTablePicture;
}

QIcon TableStatusIcon(int picture)
{
    static const std::array<QIcon, 5> icons{QIcon(QStringLiteral(":/floor/vacant.png")),
                                            QIcon(QStringLiteral(":/floor/in-use.png")),
                                            QIcon(QStringLiteral(":/floor/timed-out.png")),
                                            QIcon(QStringLiteral(":/floor/reserved.png")),
                                            QIcon(QStringLiteral(":/floor/disabled.png"))};
    if (picture < 0 || picture >= int(icons.size()))
        return {};
    return icons[picture];
}

QIcon FloorGoodsIcon()
{
    static const QIcon icon(QStringLiteral(":/floor/goods.png"));
    return icon;
}
