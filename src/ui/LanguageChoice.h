#pragma once
// Which language the game is shown in. The choice is the player's (the settings' language
// panel) and is kept in the device store beside the save, not in the save record, so the
// record's fields keep their meaning; without one the system locale decides.

#include <optional>
#include <string_view>

#include "platform/text/TextCatalog.h"

namespace hr {

// The device store's key for the chosen language ("zh" or "en").
inline constexpr std::string_view kLanguageStoreKey = "Language";

// Shows the game in `language` from the next frame on and keeps the choice.
void chooseLanguage(Language language);

// The language a start uses: `forced` (--lang) when given, else the stored choice, else the
// system locale (LC_ALL, LC_MESSAGES, LANG, the first one set).
Language startingLanguage(std::optional<Language> forced);

// Loads the English catalogue from the content folder and sets the starting language.
void setUpLanguage(std::optional<Language> forced);

}  // namespace hr
