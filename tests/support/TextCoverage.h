#pragma once
// Checks that what the game shows has its English form in the shipped catalogue.

#include <string>
#include <vector>

#include "platform/text/TextCatalog.h"

namespace hr {

class UiElement;

namespace testsupport {

// Loads the shipped English catalogue (content/text/en) into the catalogue the renderer uses
// and shows `language`, with no misses remembered yet.
void useShippedCatalogue(Language language);

// The texts under `root`, shown or hidden, that hold Chinese and have no English form: every
// localized text element and every input's placeholder.
std::vector<std::string> textsWithoutEnglish(const UiElement& root);

}  // namespace testsupport
}  // namespace hr
