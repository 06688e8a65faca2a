#pragma once

// Loads Qt's own Chinese translation, so that standard buttons and dialogs read 确定, 取消,
// 是, 否 whatever the system's language. Returns false (and logs) when it is not installed
// (Debian package qt6-translations-l10n).
bool InstallChineseTranslations();
