// The window's language: Dutch (the source texts) or English (the built-in catalogue). A choice
// remembered in the settings wins; otherwise the system's first user interface language decides.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QMenu;
class QWidget;

enum class TLanguage { Dutch, English };

// English when the first of the system's user interface languages (QLocale::uiLanguages(), most
// wanted first) is English, Dutch otherwise.
TLanguage SystemLanguage(const QStringList& UiLanguages);
// The choice of the "Taal" menu, remembered between runs ("Language" = "nl" or "en"); none when
// the user never chose or the stored value is not one of these.
std::optional<TLanguage> RememberedLanguage();
void RememberLanguage(TLanguage Language);
// The language the program starts in: the remembered choice, else the system's.
TLanguage StartLanguage();

// Installs the language's catalogues (the program's English one; Qt's own Dutch one for Dutch,
// English needs none as Qt's source texts are English) in place of those installed before, and
// makes the language's locale the default: nl_NL, or en_GB for English (24-hour clock, day before
// month and the week from Monday, as the window shows its dates and times). Windows made after
// the call speak the language. Returns whether Qt's own catalogue was found (without it Qt's
// buttons and dialogues stay English; nothing else changes).
bool ApplyLanguage(TLanguage Language);
// The language last applied.
TLanguage AppliedLanguage();

// The popup menu's "Taal" submenu: "Nederlands" and "English" (in their own words), the started
// or remembered one checked. A choice is remembered and takes effect at the next start, which a
// message says in the chosen language.
QMenu* CreateLanguageMenu(QWidget* Parent);
