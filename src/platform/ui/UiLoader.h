#pragma once
// Reads a screen's layout (content/ui/*.json, described in content/ui/README.md) into an
// element tree. Every problem in the file is collected; if there is any, UiLoadError names
// the file and, for each problem, the path of the element it is in.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/UiElement.h"
#include "platform/ui/UiLoadError.h"

namespace hr {

std::unique_ptr<UiElement> loadUiLayout(const nlohmann::json& layout, const std::string& source);
std::unique_ptr<UiElement> loadUiLayoutFile(const std::filesystem::path& path);

}  // namespace hr
