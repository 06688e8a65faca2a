#pragma once

#include "data/Settings.h"

#include <QString>
#include <QtGlobal>

class DatabaseConnection;

// Writes the 27 columns of the 设置 row 编号 1 as given, unchecked and unconverted. The
// prices come from prices, the rest from values. An empty mailPassword keeps the stored one,
// because the window never shows it. False when the statement fails or finds no row.
bool SaveSettingsRow(DatabaseConnection &connection, const Settings &values,
                     const SettingsPrices &prices);

// Whether the text is a mail address: name@domain, the name of ASCII letters, digits and
// the characters a mail name may hold, the domain of dot-separated labels of letters, digits
// and hyphens (at least two labels), nothing around it.
bool IsMailAddress(const QString &text);

// What keeps the mail settings from being saved: with mail sending on ("真"), 服务器帐号 and
// 老板邮箱 must each be a mail address. The message that names the box, empty when fine.
QString MailSettingsProblem(const Settings &values);

// 桌号颜色 holds a Windows colour number (0x00BBGGRR) as decimal text: the number the text
// converts to, truncated; an empty or non-numeric text is 0. Only the low three bytes name
// the colour.
quint32 ColourNumberFromText(const QString &text);
QString ColourNumberToText(quint32 number);
