#pragma once

#include <QIcon>

// The small picture shown beside each goods name in the sales windows' goods lists: a
// drink bottle, drawn here so that it needs no image file.
QIcon GoodsPicture();
