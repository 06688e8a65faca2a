#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows a colour and lets the user choose another with the colour dialog.
class ColourPicker : public QToolButton
{
    Q_OBJECT

public:
    explicit ColourPicker(QWidget *parent = nullptr);

    QColor Colour() const { return colour; }
    void SetColour(const QColor &newColour);

    // The colour as a Windows colour number (0x00BBGGRR), the form 设置 keeps.
    quint32 ColourNumber() const;
    void SetColourNumber(quint32 number);

private:
    void ChooseColour();

    QColor colour = Qt::black;
};
