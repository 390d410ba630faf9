/*
 * Picks the language at start and changes it on the player's choice, with TextCatalog holding the
 * one in use and PreferencesStore the saved one. setUpLanguage loads the texts before it sets the
 * language.
 */
#include "ui/LanguageChoice.h"

#include <cstdlib>
#include <string>

#include "core/Content.h"
#include "platform/Log.h"
#include "platform/store/PreferencesStore.h"

namespace hr {

void chooseLanguage(Language language) {
    TextCatalog::instance().setLanguage(language);
    if (PreferencesStore* store = PreferencesStore::Instance) {
        store->setString(kLanguageStoreKey, std::string(languageCode(language)));
        store->saveInBackground();
    }
}

Language startingLanguage(std::optional<Language> forced) {
    if (forced) return *forced;
    // A stored code that languageFromCode does not recognise counts as no choice, and the locale
    // decides.
    if (PreferencesStore* store = PreferencesStore::Instance)
        if (auto stored = languageFromCode(store->getString(kLanguageStoreKey))) return *stored;
    // Empty variables are skipped; the first non-empty one settles it, and later ones are not
    // read.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = std::getenv(variable); locale && *locale) return languageFromLocale(locale);
    return Language::English;
}

void setUpLanguage(std::optional<Language> forced) {
    TextCatalog& catalog = TextCatalog::instance();
    catalog.clear();
    catalog.loadEnglish(contentDir() / "text" / "en");
    catalog.setLanguage(startingLanguage(forced));
    Log::info(std::string("language: ") + std::string(languageCode(catalog.language())));
}

}  // namespace hr
