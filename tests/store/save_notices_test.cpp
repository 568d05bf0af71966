// The save's notices in the game: shown over the view in the player's language, gone by themselves
// after six seconds of play (but the one of changes lost at the end) or at the next tap, which goes
// on to the game beneath.
#include "host/save_notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "host/game_host.h"
#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

TEST(SaveNotices, ShownInTheGameGoneAfterSixSecondsOrAtATap) {
    GameHost host(test::game_data(), fixed_settings());
    SaveNotices notices(host.engine());
    ASSERT_TRUE(host.load("GameScene", std::cerr));
    Engine& e = host.engine();
    SceneObject* plate = e.find(std::string(SaveNotices::kOverlay) + "_Plate");
    SceneObject* text = e.find(std::string(SaveNotices::kOverlay) + "_Text");
    ASSERT_TRUE(plate && text);
    for (int n = 1; n < kSaveNotices; ++n)  // every notice has its text in both languages
        for (const char* lang : player::kLanguageCode) {
            std::string id =
                std::string("text/") + lang + "/" + SaveNotices::kKeys[static_cast<std::size_t>(n)];
            std::replace(id.begin() + 8, id.end(), '.', '/');
            EXPECT_TRUE(e.pictures().find(id)) << id;
        }
    EXPECT_FALSE(plate->visible());

    notices.show(SaveNotice::CannotSave);
    EXPECT_TRUE(plate->visible());
    EXPECT_EQ(text->image.picture->name, "text/en/notice/save/cannot");
    for (int f = 0; f < 359; ++f) host.step(1.0f / 60.0f);  // 5.98 s
    EXPECT_TRUE(plate->visible());
    host.step(1.0f / 60.0f);
    host.step(1.0f / 60.0f);
    EXPECT_FALSE(plate->visible()) << "gone by itself after six seconds";
    EXPECT_EQ(notices.showing(), SaveNotice::None);

    notices.show(SaveNotice::SavingAgain);
    host.step(1.0f / 60.0f);
    const float x = plate->pos.x, y = plate->pos.y;
    EXPECT_NE(e.hit_test(x, y), plate) << "the notice takes no tap from the view beneath";
    e.tap(x, y);
    host.step(1.0f / 60.0f);
    EXPECT_FALSE(plate->visible()) << "a tap anywhere sends it away";

    // The last changes lost as the game closes: it stays until the next tap sends it away.
    notices.show(SaveNotice::Lost);
    EXPECT_EQ(text->image.picture->name, "text/en/notice/save/lost");
    for (int f = 0; f < 60 * 60; ++f) host.step(1.0f / 60.0f);  // a minute
    EXPECT_TRUE(plate->visible()) << "it does not go by itself";
    e.tap(x, y);
    host.step(1.0f / 60.0f);
    EXPECT_FALSE(plate->visible());
}

}  // namespace
}  // namespace tatami
