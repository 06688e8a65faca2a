/*
 * Maps table status texts to picture numbers by their position in a fixed list of the five
 * statuses.
 */
#include "sales/TableStatus.h"

#include <array>

namespace {

// The list is built on the first call and reused afterwards. Its index is the picture number, so
// TableTimedOut gives 2.
const std::array<QString, 5> &StatusesInPictureOrder()
{
    static const std::array<QString, 5> statuses{TableVacant, TableInUse, TableTimedOut,
                                                 TableReserved, TableDisabled};
    return statuses;
}

} // namespace

bool IsKnownTableStatus(const QString &status)
{
    return TableStatusPicture(status) != noTablePicture;
}

int TableStatusPicture(const QString &status)
{
    const auto &statuses = StatusesInPictureOrder();
    for (int picture = 0; picture < int(statuses.size()); ++picture) {
        if (statuses[picture] == status)
            return picture;
    }
    // Any text that is not in the list, the empty text included, gives noTablePicture, which is
    // what IsKnownTableStatus tests for.
    return noTablePicture;
}
