// Authored content is checked when it loads, and a mistake names the file and the entry.

#include <gtest/gtest.h>

#include <filesystem>

#include "combat/EnemyRosters.h"
#include "combat/MapLayout.h"
#include "core/Content.h"
#include "core/HeroCatalog.h"
#include "support/Files.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the content files, so it can damage them without touching the
// shipped ones.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy must come before the redirect: contentDir() still has to name the shipped
        // folder here.
        for (const char* f : {"heroes.json", "maps.json", "enemies.json"}) fs::copy_file(contentDir() / f, dir / f);
        setContentDir(dir);
    }
    // Runs before the members are destroyed, so the redirect is gone by the time the temporary
    // folder is.
    void TearDown() override { setContentDir({}); }
    // Replaces the first occurrence of `from` in content file `file`.
    void edit(const char* file, const std::string& from, const std::string& to) {
        std::string text = testsupport::readFile(dir / file);
        size_t at = text.find(from);
        // A pattern that no longer occurs fails here instead of leaving the file intact. The
        // assertion leaves only this helper, not the calling test.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        testsupport::writeFile(dir / file, text);
    }
    template <class Load>
    std::string errorOf(Load load) {
        // An empty result means the load succeeded, and the searches below then fail.
        try {
            load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    // Declared before dir, which is initialised from it.
    testsupport::TempDir tempDir{"hr-content"};
    fs::path dir = tempDir.path();
};

TEST_F(ContentTest, TheShippedContentLoads) {
    EXPECT_EQ(HeroCatalog::load().heroes.size(), 51u);
    EXPECT_EQ(MapLayouts::load().maps[0].name, "dungeon");
    EXPECT_EQ(EnemyRosters::load().epicBosses[0].name, "Red Dragon");
}

TEST_F(ContentTest, MistakesNameTheFileAndTheEntry) {
    edit("heroes.json", "\"enumSpeed\": \"Average\"", "\"enumSpeed\": \"Quick\"");
    EXPECT_NE(errorOf([] { HeroCatalog::load(); }).find("heroes.json: heroes[0] (towerID 111): \"enumSpeed\" must be one of"),
              std::string::npos);

    // Puts a new first slot at [-15, 9], which pushes the authored slots back by one, so the
    // message has to name slots[0].
    edit("maps.json", "\"slots\": [\n        [", "\"slots\": [\n        [-15, 9], [");
    EXPECT_NE(errorOf([] { MapLayouts::load(); }).find("maps.json: maps[0]: slots[0] stands on the path"),
              std::string::npos);

    edit("enemies.json", "\"enemyType\": 1", "\"enemyType\": 7");
    EXPECT_NE(errorOf([] { EnemyRosters::load(); }).find("enemies.json: rosters[0] enemies[1]: \"enemyType\" must be from 0 to 2"),
              std::string::npos);

    // The earlier mistakes stay in place, yet each loader reports only the file it was asked for.
    fs::remove(dir / "maps.json");
    EXPECT_NE(errorOf([] { MapLayouts::load(); }).find("maps.json: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace hr
