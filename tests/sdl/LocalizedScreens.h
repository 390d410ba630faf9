#pragma once
// A game whose screens show in the language of the test's parameter, for the screenshot tests
// that shoot every screen in both languages (Chinese "name.png", English "name-en.png"). An
// English run fails when any text drawn had no English form.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ui/UiCanvas.h"
#include "sdl/ScreenShooter.h"
#include "support/Canvases.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"

namespace hr::testsupport {

class LocalizedScreens : public GameFixture, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        useShippedCatalogue(GetParam());
        suffix = GetParam() == Language::English ? "-en.png" : ".png";
    }
    void TearDown() override {
        EXPECT_TRUE(TextCatalog::instance().misses().empty() || GetParam() == Language::Chinese)
            << "shown without English: " << *TextCatalog::instance().misses().begin();
        useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }

    // The first element named `name` on any canvas.
    UiElement& element(std::string_view name) {
        UiElement* e = findOnAnyCanvas(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // In the English run, every text of the screen `screen` has its English form.
    void expectEnglish(std::string_view screen) {
        if (GetParam() != Language::English) return;
        const auto missing = textsWithoutEnglish(element(screen));
        EXPECT_TRUE(missing.empty()) << screen << ": " << missing.size() << " without English, the first: "
                                     << (missing.empty() ? "" : missing.front());
    }
    // The screenshot `name` in this run's language.
    void shootAs(const std::string& name) { shooter.shoot(*scene, name + suffix); }

    std::string suffix;
    ScreenShooter shooter;
};

}  // namespace hr::testsupport
