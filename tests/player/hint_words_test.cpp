// The hints' first layer says what the player sees from where they stand: a lock's controls (its
// dials, buttons, switches, tiles, lamps) are seen only in its close-up, one tap deeper, so they
// are named in the second layer, never in the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "player/hint_data.h"

namespace tatami {
namespace {

TEST(HintWords, TheFirstLayerNamesNoControlOfALockPanel) {
    player::HintData d;
    std::vector<LoadIssue> issues;
    ASSERT_TRUE(player::read_hints(TATAMI_SOURCE_DATA, d, issues));
    struct Lang {
        const char* file;
        std::regex controls;
    } langs[] = {
        {"en", std::regex(R"(\b(dials?|buttons?|switch(es)?|tiles?|(?!paper )\w+ lamps?)\b)")},
        {"ja", std::regex("ダイヤル|ボタン|スイッチ|タイル|ランプ")},
    };
    for (const Lang& l : langs) {
        nlohmann::json s = nlohmann::json::parse(
            std::ifstream(std::string(TATAMI_SOURCE_DATA) + "/strings/" + l.file + ".json"));
        for (const player::Hint& h : d.hints) {
            std::string key = "hint." + h.id + ".where";
            ASSERT_TRUE(s.contains(key)) << key;
            std::string where = s[key];
            EXPECT_FALSE(std::regex_search(where, l.controls)) << l.file << " " << key << ": " << where;
        }
    }
}

// Every layer of every hint names only what the screen shows and asks only what a tap can do: a
// lock opens by pulling its handle (no handle turns), the cushion box's dials are round dials in
// brass rims, the closet holds folded futons, a selected item stays selected (nothing is "put
// away" to take a thing by hand), the painting's buttons are pressed one at a time, the beads lie
// in a dark hole, and the buttons and tiles of a lock are not called cards. The spoken names and
// lines of the views (what a screen reader says of them) are held to the same words.
TEST(HintWords, EveryLayerNamesOnlyWhatTheScreenShows) {
    player::HintData d;
    std::vector<LoadIssue> issues;
    ASSERT_TRUE(player::read_hints(TATAMI_SOURCE_DATA, d, issues));
    struct Lang {
        const char* file;
        std::regex untrue;
    } langs[] = {
        {"en", std::regex(R"(\bturn(s|ing)? the handle|handle to turn|paper dials?|cushions in the closet|)"
                          R"(nothing but your hand|just open it|back up first|dark corner|press the cards|)"
                          R"(five cushions|(first|second|third|fourth|fifth) cushion)",
                          std::regex::icase)},
        {"ja", std::regex("取っ手を回|回す取っ手|紙のダイヤル|五枚の座布団|手で(取|拾)るだけ|開けるだけ|"
                          "暗い隅|札の色|札を一つずつ|座布団が五枚|枚目の座布団")},
    };
    for (const Lang& l : langs) {
        nlohmann::json s = nlohmann::json::parse(
            std::ifstream(std::string(TATAMI_SOURCE_DATA) + "/strings/" + l.file + ".json"));
        for (const player::Hint& h : d.hints) {
            for (const char* layer : {".where", ".what", ".how"}) {
                std::string key = "hint." + h.id + layer;
                ASSERT_TRUE(s.contains(key)) << key;
                std::string text = s[key];
                EXPECT_FALSE(std::regex_search(text, l.untrue)) << l.file << " " << key << ": " << text;
            }
        }
        nlohmann::json spoken = nlohmann::json::parse(
            std::ifstream(std::string(TATAMI_SOURCE_DATA) + "/strings/spoken/" + l.file + ".json"));
        ASSERT_FALSE(spoken.empty());
        for (const auto& [key, text] : spoken.items()) {
            if (!text.is_string()) continue;
            std::string t = text;
            EXPECT_FALSE(std::regex_search(t, l.untrue)) << "spoken " << l.file << " " << key << ": " << t;
        }
    }
}

// A flag the player raises with nothing to see but what went (the floor board's screw comes out and
// leaves its hole; nothing opens there) gates a lock elsewhere: every hint that raises it says, in
// its second layer, which lock waits for it, so the step does not look like a dead end.
TEST(HintWords, AStepWithNothingToSeeNamesTheLockItOpens) {
    player::HintData d;
    std::vector<LoadIssue> issues;
    ASSERT_TRUE(player::read_hints(TATAMI_SOURCE_DATA, d, issues));
    struct Gate {
        const char* flag;
        const char* en;  // the lock it lets open, as each language names it
        const char* ja;
    } gates[] = {{"ItemManager.nezi2_In", "candles", "ろうそく"}};
    nlohmann::json en =
        nlohmann::json::parse(std::ifstream(std::string(TATAMI_SOURCE_DATA) + "/strings/en.json"));
    nlohmann::json ja =
        nlohmann::json::parse(std::ifstream(std::string(TATAMI_SOURCE_DATA) + "/strings/ja.json"));
    for (const Gate& g : gates) {
        int raising = 0;
        for (const player::Hint& h : d.hints) {
            if (std::find(h.sets.begin(), h.sets.end(), g.flag) == h.sets.end()) continue;
            ++raising;
            std::string key = "hint." + h.id + ".what";
            ASSERT_TRUE(en.contains(key) && ja.contains(key)) << key;
            EXPECT_NE(en[key].get<std::string>().find(g.en), std::string::npos) << key << ": " << en[key];
            EXPECT_NE(ja[key].get<std::string>().find(g.ja), std::string::npos) << key << ": " << ja[key];
        }
        EXPECT_GT(raising, 0) << g.flag << " is raised by no hint";
    }
}

}  // namespace
}  // namespace tatami
