#pragma once

class QLabel;

// Shrinks the label's font, from the size its form gave it, until the whole text fits the
// label's width, so that a long amount is never cut off. Call it after each change of the
// text; a shorter text gets the form's size back.
void FitTextToLabel(QLabel *label);

// Whether the label's text, in its current font, fits its width.
bool LabelTextFits(const QLabel *label);
