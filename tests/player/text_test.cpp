// Every string the player reads, in both languages, is drawn and fits its box: the pictures that
// tools/gen_text.py wrote carry what their text measures (data-ink), read here against their size.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "player/language.h"
#include "support/test_game.h"

namespace tatami {
namespace {

std::map<std::string, std::string> strings_of(const char* lang) {
    std::ifstream in(test::game_data() / "strings" / (std::string(lang) + ".json"));
    nlohmann::json j = nlohmann::json::parse(in);
    std::map<std::string, std::string> out;
    for (auto& [k, v] : j.items())
        if (k != "comment") out[k] = v.get<std::string>();
    return out;
}

// width, height, ink width, ink height of a text picture; false when it is not one.
bool measure(const std::filesystem::path& file, double m[4]) {
    std::ifstream in(file);
    std::string head;
    std::getline(in, head);
    static const std::regex re(R"re(width="([0-9.]+)" height="([0-9.]+)".*data-ink="([0-9.]+) ([0-9.]+)")re");
    std::smatch s;
    if (!std::regex_search(head, s, re)) return false;
    for (int i = 0; i < 4; ++i) m[i] = std::stod(s[i + 1]);
    return true;
}

TEST(Text, BothLanguagesHaveEveryString) {
    auto en = strings_of("en"), ja = strings_of("ja");
    std::set<std::string> a, b;
    for (auto& [k, v] : en) a.insert(k);
    for (auto& [k, v] : ja) b.insert(k);
    EXPECT_EQ(a, b);
    for (auto& [k, v] : ja) EXPECT_FALSE(v.empty()) << k;
}

// Whether the style that covers `key` (the longest prefix in layout.json) draws it inside another
// picture (the house advertisement), where its tool checks the fit as the generator does.
bool inline_style(const std::string& key) {
    std::ifstream in(test::game_data() / "strings" / "layout.json");
    nlohmann::json j = nlohmann::json::parse(in);
    std::size_t best = 0;
    bool inl = false;
    for (const auto& st : j["styles"]) {
        std::string prefix = st["prefix"];
        if (key.rfind(prefix, 0) == 0 && prefix.size() > best) {
            best = prefix.size();
            inl = st.value("inline", false);
        }
    }
    return inl;
}

TEST(Text, EveryStringIsDrawnAndFitsItsBox) {
    int checked = 0;
    for (int l = 0; l < player::kLanguages; ++l) {
        const char* lang = player::kLanguageCode[l];
        for (auto& [key, text] : strings_of(lang)) {
            if (inline_style(key)) continue;
            std::string rel = key;
            for (char& c : rel)
                if (c == '.') c = '/';
            auto file = test::game_data() / "pictures" / "text" / lang / (rel + ".svg");
            double m[4];
            ASSERT_TRUE(measure(file, m)) << file << " is missing or not a text picture";
            EXPECT_LE(m[2], m[0]) << key << " (" << lang << "): \"" << text << "\" is wider than its box";
            EXPECT_LE(m[3], m[1]) << key << " (" << lang << "): \"" << text << "\" is taller than its box";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(Text, LocaleNamesPickTheLanguage) {
    struct Case {
        const char* locale;
        player::Language want;
    } cases[] = {{"ja_JP.UTF-8", player::kJapanese},
                 {"ja", player::kJapanese},
                 {"ja-JP", player::kJapanese},
                 {"en_GB.UTF-8", player::kEnglish},
                 {"", player::kEnglish},
                 {"jam", player::kEnglish},
                 {"C", player::kEnglish}};
    for (const Case& c : cases) EXPECT_EQ(player::language_from_locale(c.locale), c.want) << c.locale;
}

}  // namespace
}  // namespace tatami
