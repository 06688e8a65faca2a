/*
 * Defines the two run-long picked-goods records that the header declares.
 */
#include "frontofhouse/PickedGoods.h"

PickedGoods openTablePickedGoods;
PickedGoods purchasePickedGoods;
