// The hints' first layer says what the player sees from where they stand: a lock's controls (its
// dials, buttons, switches, tiles, lamps) are seen only in its close-up, one tap deeper, so they
// are named in the second layer, never in the first.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tatami
