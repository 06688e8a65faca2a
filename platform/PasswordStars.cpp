#include "platform/PasswordStars.h"

#include <QApplication>
#include <QProxyStyle>

namespace {

class PasswordStarStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void UsePasswordStars()
{
    if (dynamic_cast<PasswordStarStyle *>(QApplication::style()))
        return;
    // The proxy wraps the style in use; the application owns it from here on.
    QApplication::setStyle(new PasswordStarStyle);
}
