#pragma once
// The results of a batch of pulls: a short reveal (the button's pictures, one after another,
// growing over a white flash), then every pull at once and a table of what came, with a summary
// of the heroes, tier experience, tiers and collections gained. The batch is saved at once.

#include <array>
#include <string>
#include <vector>

#include "heroes/HeroPulls.h"
#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiButton;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class NewTowersPanel : public Component {
  public:
    static inline NewTowersPanel* Instance = nullptr;
    // Rows the table lists at most; pulls past it are made and paid, just not listed.
    static constexpr int kMaxRows = 100;
    // Rows the table shows at once; the arrows scroll it.
    static constexpr int kVisibleRows = 4;
    static constexpr float kRowHeight = 80.0f;

    int buttonNum = 0;
    int numHeroes = 0;

    // The reveal.
    std::vector<std::string> useListSprites;
    int onImageNum = 0;
    std::array<std::vector<std::string>, 6> listSprites;

    int summaryHeroesBought = 0, summaryTierExp = 0, summaryTierLevels = 0, summaryCollections = 0;
    float useYPos = -35;
    int numCells = 0;

    // One result row: a hero (new, or a duplicate's tier experience), a tier reached, or a
    // collection completed.
    struct ResultRow {
        enum class Kind { Hero, Tier, Collection };
        Kind kind = Kind::Hero;
        UiElement* element = nullptr;
        UiImage* icon = nullptr;  // hero rows
        UiText* name = nullptr;
        UiText* rarity = nullptr;
        UiElement* newTowerStuff = nullptr;
        UiElement* tierExpStuff = nullptr;
        UiText* tierExpText = nullptr;
        UiText* mainText = nullptr;  // tier and collection rows
        UiText* dmgText = nullptr;   // collection rows
    };
    std::vector<ResultRow> listNormalCells, listTierCells, listCollCells;

    UiElement* panel = nullptr;  // the whole overlay
    UiElement* loadingPanel = nullptr;
    UiImage* loadingIcon = nullptr;
    UiImage* whiteBg = nullptr;
    UiElement* summaryPanel = nullptr;
    UiElement* tableContent = nullptr;
    UiText* maxCellsText = nullptr;
    UiText* summaryHeroesBoughtText = nullptr;
    UiText* summaryTierExpText = nullptr;
    UiText* summaryTierLevelsText = nullptr;
    UiText* summaryCollectionsText = nullptr;
    UiButton* scrollUpButton = nullptr;
    UiButton* scrollDownButton = nullptr;
    int scrollRow = 0;

    NewTowersPanel() { Instance = this; }
    ~NewTowersPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Shows the panel and starts the reveal of the batch set in buttonNum and numHeroes.
    void show();
    void doLoadingPanel();
    void updateImage();
    // Performs the batch and shows the summary.
    void doSummaryPanel();
    // One pull of the batch, with its rows.
    void getNewTower(int pullButtonNum);
    void clickedCloseResults();
    void clickedScroll(int rows);

    void update() override;

    // The rows placed so far, in order.
    std::vector<ResultRow*> placedRows() const { return placed_; }

  private:
    void placeRow(ResultRow& row);
    void layoutRows();
    ResultRow* firstHidden(std::vector<ResultRow>& pool);

    std::vector<ResultRow*> placed_;
    Tower* firstPulled_ = nullptr;
    float fadeTime_ = -1;  // seconds of the white flash so far; negative while it has not begun
};

}  // namespace hr
