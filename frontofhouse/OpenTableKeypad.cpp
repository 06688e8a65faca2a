/*
 * A thin QuantityKeypad subclass whose slots forward to the base's digit, clear and add routines;
 * its constructor gives the base the open-table pick and its prompt.
 */
#include "frontofhouse/OpenTableKeypad.h"

#include "ui_OpenTableKeypad.h"

OpenTableKeypad *OpenTableKeypad::Load(QWidget *salesWindow, KeypadTarget target)
{
    return LoadQuantityKeypad<OpenTableKeypad>(salesWindow, std::move(target));
}

OpenTableKeypad *OpenTableKeypad::Instance()
{
    return FindOpenWindow<OpenTableKeypad>();
}

OpenTableKeypad::OpenTableKeypad(QWidget *salesWindow, KeypadTarget target)
    : QuantityKeypad(salesWindow, std::move(target),
                     {&openTablePickedGoods, QStringLiteral("亲请输入数量噢"), false})
    , ui(std::make_unique<Ui::OpenTableKeypad>())
{
    ui->setupUi(this);
    // ConnectKeypad runs after setupUi, since the edit box and confirm button exist only once the
    // form is built.
    ConnectKeypad(ui->编辑框1, ui->确定);
}

OpenTableKeypad::~OpenTableKeypad() = default;

void OpenTableKeypad::OpenTableKeypadDigit(QAbstractButton *digitButton)
{
    TypeDigit(digitButton);
}

void OpenTableKeypad::OpenTableKeypadClear()
{
    ClearQuantity();
}

void OpenTableKeypad::AddOpenTableGoods()
{
    AddPickedGoods();
}
