#include "frontofhouse/TableTextColour.h"

#include "data/NumberText.h"

QColor TableTextColourFromText(const QString &text)
{
    // Only the low three bytes name the colour; the high byte is a flag byte on Windows.
    const auto value = quint32(qint64(TextToWhole(text)) & 0xFFFFFF);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString TableTextColourToText(const QColor &colour)
{
    const quint32 value
        = quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
    return QString::number(value);
}
