#pragma once

// Makes Chinese (zh_CN) the program's locale whatever the machine's: calendars, month and day
// names, file sizes, types and dates in file dialogs. Call it first thing in main, before the
// QApplication exists, since Qt reads the system locale once. The environment and the C
// library's locale are left as they are, so started programs see the machine's own.
void UseChineseLocale();

// Loads Qt's own Chinese translation, so that standard buttons and dialogs read 确定, 取消,
// 是, 否 whatever the system's language. Returns false (and logs) when it is not installed
// (Debian package qt6-translations-l10n).
bool InstallChineseTranslations();
