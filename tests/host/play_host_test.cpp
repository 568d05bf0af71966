// The played game as both platforms build it: the save's opening notice shown from the start, a
// store's later notices and messages reaching the player, and pause flushing the save and holding
// the sound through the Audio interface.
#include "host/play_host.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_game.h"

namespace tatami {
namespace {

// A sound output that counts what the game asks of it.
struct CountingAudio : RecordingAudio {
    bool open(ClipTable&, std::vector<std::string>& errors) override {
        ++opened;
        if (bad_recipe) errors.push_back("sounds/bad.json: /notes: not a list");
        return !bad_recipe;
    }
    void pause() override { ++paused; }
    void resume() override { ++resumed; }
    int opened = 0, paused = 0, resumed = 0;
    bool bad_recipe = false;
};

// A store whose backend says something at the end of a frame, as the save does when the disk
// fails.
struct TellingStore : MemoryStore {
    void say(const std::string& m, SaveNotice n) { tell(m, n); }
};

struct Played {
    explicit Played(SaveNotice first = SaveNotice::None, bool bad_recipe = false) {
        PlayParts parts{.backends = {}, .first = first};
        auto a = std::make_unique<CountingAudio>();
        a->bad_recipe = bad_recipe;
        audio = a.get();
        parts.backends.audio = std::move(a);
        auto s = std::make_unique<TellingStore>();
        store = s.get();
        parts.backends.store = std::move(s);
        play = build_play_host(test::game_data(), fixed_settings(), std::move(parts), out);
    }
    SceneObject* plate() { return play->host().engine().find(std::string(SaveNotices::kOverlay) + "_Plate"); }
    std::ostringstream out;
    CountingAudio* audio = nullptr;
    TellingStore* store = nullptr;
    std::unique_ptr<PlayHost> play;
};

TEST(PlayHost, ShowsTheOpeningNoticeAndTheStoresLaterOnes) {
    Played p(SaveNotice::Restored);
    ASSERT_TRUE(p.play);
    EXPECT_EQ(p.audio->opened, 1) << "the sound takes the game's clips before the first scene";
    ASSERT_TRUE(p.play->host().load("GameScene", p.out)) << p.out.str();
    p.play->host().step(1.0f / 60.0f);
    EXPECT_EQ(p.play->notices().showing(), SaveNotice::Restored);
    ASSERT_TRUE(p.plate() && p.plate()->visible());

    p.store->say("the disk refuses the save's writes", SaveNotice::CannotSave);
    EXPECT_EQ(p.play->notices().showing(), SaveNotice::CannotSave);
    p.play->notice(SaveNotice::SavingAgain);  // a platform part's own notice
    EXPECT_EQ(p.play->notices().showing(), SaveNotice::SavingAgain);
}

TEST(PlayHost, PauseFlushesTheSaveAndHoldsTheSoundOnce) {
    Played p;
    ASSERT_TRUE(p.play);
    ASSERT_TRUE(p.play->host().load("GameScene", p.out));
    Store& s = p.play->host().store();
    s.set("KEY_T1OPEN", 1);
    ASSERT_TRUE(s.dirty());
    p.play->pause();
    p.play->pause();
    EXPECT_FALSE(s.dirty()) << "what changed before the page was hidden is handed to the save";
    EXPECT_EQ(p.audio->paused, 1);
    EXPECT_TRUE(p.play->paused());
    p.play->resume();
    p.play->resume();
    EXPECT_EQ(p.audio->resumed, 1);
    EXPECT_FALSE(p.play->paused());
}

TEST(PlayHost, ABadSoundRecipeStopsTheStartWithItsReason) {
    Played p(SaveNotice::None, true);
    EXPECT_FALSE(p.play);
    EXPECT_NE(p.out.str().find("tatami: sounds/bad.json: /notes: not a list"), std::string::npos)
        << p.out.str();
}

}  // namespace
}  // namespace tatami
