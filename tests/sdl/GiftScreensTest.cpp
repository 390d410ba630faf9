// The gift button on the main screen and the panel of a claimed gift, rendered offscreen in both
// languages (tests/sdl/screenshots/gift-*.png).

#include <gtest/gtest.h>

#include "platform/Show.h"
#include "platform/text/TextCatalog.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "sdl/ScreenShooter.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"
#include "ui/GiftPanel.h"

namespace hr {
namespace {

// Shoots the main screen with its gift button, then the panel of a claimed gift, first in Chinese
// and then in English, and checks that no text of the gift screen lacks an English form. The loop
// ends in English and the catalogue outlives the test, so TearDown() puts Chinese back before the
// fixture is taken apart.
class GiftScreens : public GameFixture {
  protected:
    void TearDown() override {
        testsupport::useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }
    testsupport::ScreenShooter shooter;
};

TEST_F(GiftScreens, TheButtonAndAClaimedGiftInBothLanguages) {
    GiftPanel& gift = *GiftPanel::Instance;
    UiElement& screen = *scene->findComponent<UiCanvas>()->find("giftScreen");
    for (Language language : {Language::Chinese, Language::English}) {
        testsupport::useShippedCatalogue(language);
        const std::string suffix = language == Language::English ? "-en" : "";
        // In the second round the panel is still open from the first, and would show in the
        // English shot of the button.
        show(gift.giftSuccessPanel, false);
        frame();
        shooter.shoot(*scene, "gift-button" + suffix + ".png");

        gift.showSuccess({25000, 300, 50, 0, 2, true});
        frame();
        EXPECT_FALSE(gift.giftOrbsText->activeSelf());  // the gift brought no orbs
        const auto missing = testsupport::textsWithoutEnglish(screen);
        EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : missing.front());
        shooter.shoot(*scene, "gift-success" + suffix + ".png");
    }
}

}  // namespace
}  // namespace hr
