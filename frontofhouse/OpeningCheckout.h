#pragma once

#include "sales/OpenTableHandOver.h"

#include <functional>

class QWidget;

// The checkout of a table being opened, as the open-table window drives it: everything goes
// forward as values, and the checkout answers only through the callbacks given here.

// Shows the checkout, not modal, over the open-table window with the hand-over; it exists at
// most once, so while one is open it takes the new hand-over and comes to the front. Once
// the sale is written the checkout calls visitChanged (the table floor reloads), closes, and
// calls saleWritten (its opener closes too); the callbacks of the first showing stay.
void ShowOpeningCheckout(QWidget *openTable, const OpenTableHandOver &handOver,
                         std::function<void()> saleWritten, std::function<void()> visitChanged);

// Whether a checkout window is open.
bool OpeningCheckoutShown();

// Tells the open checkout, if any, what the open-table window holds now: a payment is
// refused while that differs from the hand-over the checkout shows.
void TellOpeningCheckout(const OpenTableHandOver &openTableNow);
