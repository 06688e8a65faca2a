/*
 * Tool button that holds one colour and draws it as a 24 by 14 swatch icon. Clicking opens the
 * colour dialog. The colour converts to and from a number with red in the low byte.
 */
#include "backoffice/ColourPicker.h"

#include <QColorDialog>
#include <QPixmap>

ColourPicker::ColourPicker(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, this, &ColourPicker::ChooseColour);
    SetColour(colour);
}

void ColourPicker::SetColour(const QColor &newColour)
{
    // An invalid colour falls back to black, so the button never holds an invalid one.
    colour = newColour.isValid() ? newColour : QColor(Qt::black);
    QPixmap swatch(24, 14);
    swatch.fill(colour);
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
}

quint32 ColourPicker::ColourNumber() const
{
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

void ColourPicker::SetColourNumber(quint32 number)
{
    SetColour(QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF)));
}

void ColourPicker::ChooseColour()
{
    const QColor chosen = QColorDialog::getColor(colour, this);
    // A cancelled dialog returns an invalid colour, which keeps the current one.
    if (chosen.isValid())
        SetColour(chosen);
}
