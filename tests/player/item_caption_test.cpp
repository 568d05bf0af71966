// The band over the item close-up names the item the close-up shows: every item as the highest of
// its slot, the knife's and the fan's turned-over pictures and the watered ladle, in both
// languages, each opened by taps on the bar and the magnifier.
#include <gtest/gtest.h>

#include <string>

#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

struct CaptionCase {
    int item;         // the item found (with the lower items of its slot)
    bool turn;        // tap the close-up picture once (the knife and the fan turn over)
    bool watered;     // water_In raised (the ladle's full picture)
    int about_entry;  // the entry of about_Item the close-up then shows
};

std::string script_for(const CaptionCase& c, const char* lang) {
    int slot = (c.item - 1) % 10 + 1;
    std::string s = "load GameScene\nframes 1\n";
    for (int n = slot; n <= c.item; n += 10) s += "set ItemManager.haveItem" + std::to_string(n) + " 1\n";
    if (c.watered) s += "set ItemManager.water_In 1\n";
    s += "frames 1\ntap Item" + std::to_string(slot) + "_Icon\ntap About_Item_Open\n";
    if (c.turn) s += "tap About_Item\n";
    s += "frames 2\n";
    s += "expect picture About_Item ItemManager.about_Item[" + std::to_string(c.about_entry) + "]\n";
    std::string n = std::to_string(c.item), l = lang;
    s += "expect visible Item_Name true\n";
    s += "expect picture Item_Name text/" + l + "/item/name/" + n + "\n";
    s += "expect picture Item_Desc text/" + l + "/item/desc/" + n + "\n";
    // The prompt to turn the picture over stands on the front of the knife and the fan only.
    s += std::string("expect visible Item_Turn ") + (c.item <= 2 && !c.turn ? "true" : "false") + "\n";
    return s;
}

TEST(ItemCaption, NamesTheItemTheCloseUpShowsForEveryItemInBothLanguages) {
    std::vector<CaptionCase> cases;
    for (int n = 1; n <= 30; ++n) cases.push_back({n, false, false, n});
    cases.push_back({1, true, false, 38});   // the knife turned over
    cases.push_back({2, true, false, 39});   // the fan turned over
    cases.push_back({11, false, true, 37});  // the ladle with water in it
    for (int l = 0; l < player::kLanguages; ++l)
        for (const CaptionCase& c : cases) {
            test::TestGame g;
            g.engine->services().prefs.set(player::kLanguageKey, l);
            EXPECT_TRUE(g.replay(script_for(c, player::kLanguageCode[l])).ok())
                << "item " << c.item << " (entry " << c.about_entry << ", " << player::kLanguageCode[l]
                << "):\n"
                << g.output;
        }
}

// A slot shows only its highest item found: the close-up of every slot at every stage names the
// items it still holds under the one shown (found, not used up), in both languages, and draws
// them small beside its Back; an item used up is not named.
TEST(ItemCaption, TheCloseUpNamesWhatItsSlotStillHoldsUnderTheItemShown) {
    struct Held {
        std::vector<int> found;  // offsets in the slot: 0 item k, 10 item k + 10, 20 item k + 20
        std::vector<int> held;   // the offsets named
        const char* used = "";   // a line that uses up an item of slot 1
    };
    const Held cases[] = {{{0, 10}, {0}},         {{0, 20}, {0}}, {{10, 20}, {10}},
                          {{0, 10, 20}, {0, 10}}, {{0}, {}},      {{10}, {}}};
    const Held slot1_used[] = {{{0, 10}, {}, "set ItemManager.take_In 1\n"},
                               {{0, 10, 20}, {10}, "set ItemManager.take_In 1\n"},
                               {{0, 10, 20}, {0}, "set MoveManager.t11open 1\n"}};
    std::vector<std::pair<int, Held>> all;
    for (int k = 1; k <= 10; ++k)
        for (const Held& h : cases) all.push_back({k, h});
    for (const Held& h : slot1_used) all.push_back({1, h});
    for (int l = 0; l < player::kLanguages; ++l)
        for (const auto& [k, h] : all) {
            std::string lang = player::kLanguageCode[l], s = "load GameScene\nframes 1\n";
            for (int off : h.found) s += "set ItemManager.haveItem" + std::to_string(k + off) + " 1\n";
            s += h.used;
            s += "frames 1\ntap Item" + std::to_string(k) + "_Icon\ntap About_Item_Open\nframes 2\n";
            s += "expect picture Item_Name text/" + lang + "/item/name/" +
                 std::to_string(k + h.found.back()) + "\n";
            s += std::string("expect visible Item_Held ") + (h.held.empty() ? "false" : "true") + "\n";
            if (h.held.size() == 1)
                s += "expect picture Item_Held text/" + lang + "/item/held/" + std::to_string(k + h.held[0]) +
                     "\n";
            if (h.held.size() == 2)
                s += "expect picture Item_Held text/" + lang + "/item/held/" + std::to_string(k) + "/both\n";
            for (std::size_t i = 0; i < 2; ++i) {
                std::string pic = "Item_Held_Pic" + std::to_string(i + 1);
                s += "expect visible " + pic + (i < h.held.size() ? " true" : " false") + "\n";
                if (i < h.held.size())
                    s += "expect picture " + pic + " ItemManager.item" + std::to_string(k) + "[" +
                         std::to_string(h.held[i] / 10 + 1) + "]\n";
            }
            test::TestGame g;
            g.engine->services().prefs.set(player::kLanguageKey, l);
            EXPECT_TRUE(g.replay(s).ok()) << "slot " << k << " (" << lang << "):\n" << g.output;
        }
}

}  // namespace
}  // namespace tatami
