/*
 * Applies and remembers the window's language. A single static record holds the applied language
 * and the two translators now installed. Each ApplyLanguage call removes both translators before
 * installing new ones and setting the default locale. The remembered choice is stored under
 * "Language" as "nl" or "en", and StartLanguage prefers it to the system's language. The menu
 * stores a choice and shows a message but never calls ApplyLanguage, so a change shows only at the
 * next start.
 */
#include "Language.h"

#include "Dialogs.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QTranslator>

#include <utility>

namespace {

const QString kLanguageKey = QStringLiteral("Language");

// Dutch until ApplyLanguage runs; a null pointer means no catalogue of that kind is installed.
struct TInstalled {
    TLanguage Language = TLanguage::Dutch;
    QTranslator* Program = nullptr;
    QTranslator* Qt = nullptr;
};

// One record for the whole process, made on first use.
TInstalled& Installed() {
    static TInstalled s;
    return s;
}

// Takes the pointer by reference and nulls it, so removing twice, or removing what was never
// installed, does nothing.
void Remove(QTranslator*& Translator) {
    if (Translator == nullptr) return;
    QCoreApplication::removeTranslator(Translator);
    delete Translator;
    Translator = nullptr;
}

// A catalogue installed on success; null when it is not there.
QTranslator* Install(const QLocale& Locale, const QString& Name, const QString& Folder) {
    auto* t = new QTranslator(QCoreApplication::instance());
    // Qt builds the file name from Name, "_" and the locale, falling back from the full locale to
    // the language alone, e.g. lx751_en_GB.qm, then lx751_en.qm.
    if (!t->load(Locale, Name, QStringLiteral("_"), Folder)) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

} // namespace

TLanguage SystemLanguage(const QStringList& UiLanguages) {
    // An empty list falls back to Dutch.
    if (UiLanguages.isEmpty()) return TLanguage::Dutch;
    // Only the language part counts: "en-US" and "en-GB" both give English, and "de-DE" gives
    // Dutch.
    return QLocale(UiLanguages.constFirst()).language() == QLocale::English ? TLanguage::English
                                                                            : TLanguage::Dutch;
}

std::optional<TLanguage> RememberedLanguage() {
    const QString value = QSettings().value(kLanguageKey).toString();
    if (value == QLatin1String("nl")) return TLanguage::Dutch;
    if (value == QLatin1String("en")) return TLanguage::English;
    return std::nullopt;
}

void RememberLanguage(TLanguage Language) {
    QSettings().setValue(kLanguageKey,
                         Language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("nl"));
}

TLanguage StartLanguage() {
    return RememberedLanguage().value_or(SystemLanguage(QLocale::system().uiLanguages()));
}

bool ApplyLanguage(TLanguage Language) {
    TInstalled& now = Installed();
    // Both old catalogues go first, so switching from English to Dutch leaves no English program
    // catalogue behind.
    Remove(now.Program);
    Remove(now.Qt);
    // Recorded before loading, so AppliedLanguage follows the call even when no catalogue is
    // found.
    now.Language = Language;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (Language == TLanguage::English) {
        const QLocale english(QLocale::English, QLocale::UnitedKingdom);
        QLocale::setDefault(english);
        // ":/" names a Qt resource, so the program's catalogue is read from the executable itself.
        now.Program = Install(english, QStringLiteral("lx751"), QStringLiteral(":/lx751/i18n"));
        // Qt's source texts are English; its English catalogue only adds plural forms.
        now.Qt = Install(english, QStringLiteral("qtbase"), qtFolder);
        // English reports success whether or not either catalogue loaded.
        return true;
    }
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QLocale::setDefault(dutch);
    // Dutch needs no program catalogue; the result says only whether Qt's Dutch one was found.
    now.Qt = Install(dutch, QStringLiteral("qtbase"), qtFolder);
    return now.Qt != nullptr;
}

TLanguage AppliedLanguage() {
    return Installed().Language;
}

QMenu* CreateLanguageMenu(QWidget* Parent) {
    auto* menu = new QMenu(QCoreApplication::translate("TMainForm", "&Taal"), Parent);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // The remembered choice wins over the applied language, so a choice not yet in effect is the
    // one shown checked.
    const TLanguage checked = RememberedLanguage().value_or(AppliedLanguage());
    // Each language in its own words, whatever the window speaks.
    for (auto [language, name] :
         {std::pair{TLanguage::Dutch, "Nederlands"}, std::pair{TLanguage::English, "English"}}) {
        QAction* a = menu->addAction(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(language == checked);
        group->addAction(a);
        // With the menu as context, the connection ends when the menu is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [Parent, language] {
            RememberLanguage(language);
            // Said in the chosen language, which the user reads for sure.
            if (language != AppliedLanguage())
                LX751Dialogs::Information(
                    Parent, language == TLanguage::English
                                ? QStringLiteral("The window will be in English from the next start.")
                                : QStringLiteral("Het venster is vanaf de volgende start Nederlands."));
        });
    }
    return menu;
}
