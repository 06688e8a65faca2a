/*
 * Shrinks a label's font in half-point steps, down to 5 points, from the size first seen on the
 * label until its text fits the width left by the margins and indent.
 */
#include "platform/FittedText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVariant>

namespace {

// The point size the form gave the label, remembered on the first fit.
const char *const formPointSizeProperty = "formPointSize";
constexpr double smallestPointSize = 5.0;
constexpr double pointStep = 0.5;

double TextWidth(const QLabel *label, const QFont &font)
{
    return QFontMetricsF(font, label).horizontalAdvance(label->text());
}

double RoomForText(const QLabel *label)
{
    return label->contentsRect().width() - 2.0 * label->margin() - qMax(0, label->indent());
}

} // namespace

bool LabelTextFits(const QLabel *label)
{
    return TextWidth(label, label->font()) <= RoomForText(label);
}

void FitTextToLabel(QLabel *label)
{
    // The form's size is kept as a dynamic property on the first fit, so each later fit starts
    // from it and a shorter text grows back.
    QVariant formSize = label->property(formPointSizeProperty);
    if (!formSize.isValid()) {
        formSize = label->font().pointSizeF();
        label->setProperty(formPointSizeProperty, formSize);
    }
    QFont font = label->font();
    double size = formSize.toDouble();
    font.setPointSizeF(size);
    const double room = RoomForText(label);
    // From 10 pt the loop tries 9.5, 9 and so on; at 5 pt it stops even if the text still
    // overflows.
    while (size > smallestPointSize && TextWidth(label, font) > room) {
        size -= pointStep;
        font.setPointSizeF(size);
    }
    label->setFont(font);
}
