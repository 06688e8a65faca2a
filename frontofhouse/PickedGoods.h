#pragma once

#include "sales/SaleGoodsLines.h"

// The goods row last double-clicked in a sales window's goods list.
using PickedGoods = GoodsPickRow;

// One record per sales window, alive for the whole run; the keypads read them at their OK.
extern PickedGoods openTablePickedGoods;
extern PickedGoods purchasePickedGoods;
