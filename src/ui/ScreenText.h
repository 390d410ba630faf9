#pragma once
// Small text forms the screens share.

#include <string>
#include <string_view>

namespace hr {

class UiImage;

// The short form of a value on screen: formatted "0", then abbreviated ("1234567" -> "1.23M").
std::string shortNumber(double value);

// Shows picture `sprite` on `image`, captioned with the first character of `caption` in the
// image's first child when that is a text (a hero's icon shows the hero's initial).
void showPicture(UiImage* image, const std::string& sprite, std::string_view caption);

}  // namespace hr
