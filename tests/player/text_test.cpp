// Every string the player reads, in both languages, is drawn and fits its box: librsvg draws each
// picture that tools/gen_text.py wrote, and what it inks is measured against the box of the
// string's style in data/strings/layout.json.
#include <gtest/gtest.h>
#if TATAMI_HAVE_WINDOW
#include <librsvg/rsvg.h>
#endif

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "player/language.h"
#include "player/text_label.h"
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

TEST(Text, BothLanguagesHaveEveryString) {
    auto en = strings_of("en"), ja = strings_of("ja");
    std::set<std::string> a, b;
    for (auto& [k, v] : en) a.insert(k);
    for (auto& [k, v] : ja) b.insert(k);
    EXPECT_EQ(a, b);
    for (auto& [k, v] : ja) EXPECT_FALSE(v.empty()) << k;
}

// The style that covers `key` (the longest prefix in layout.json): its box at each text size (at
// 130 % and 160 % only where the text-size setting covers the style: "at"), and whether it is drawn
// inside another picture (the house advertisement), where its tool checks the fit.
struct Style {
    double w[player::kTextSizes] = {}, h[player::kTextSizes] = {};
    bool sized[player::kTextSizes] = {true, false, false};
    bool inline_text = false;
    bool found = false;
};
Style style_of(const std::string& key) {
    std::ifstream in(test::game_data() / "strings" / "layout.json");
    nlohmann::json j = nlohmann::json::parse(in);
    std::size_t best = 0;
    Style out;
    for (const auto& st : j["styles"]) {
        std::string prefix = st["prefix"];
        if (key.rfind(prefix, 0) == 0 && (!out.found || prefix.size() > best)) {
            best = prefix.size();
            out = {};
            out.found = true;
            out.inline_text = st.value("inline", false);
            out.w[0] = st["box"][0].get<double>();
            out.h[0] = st["box"][1].get<double>();
            for (int s = 1; s < player::kTextSizes; ++s) {
                std::string percent = std::to_string(player::kTextPercent[s]);
                if (!st.contains("at") || !st["at"].contains(percent)) continue;
                out.sized[s] = true;
                out.w[s] = st["at"][percent]["box"][0].get<double>();
                out.h[s] = st["at"][percent]["box"][1].get<double>();
            }
        }
    }
    return out;
}

#if TATAMI_HAVE_WINDOW
struct Drawn {
    std::string error;    // "" when librsvg read and measured the picture
    double w = 0, h = 0;  // the picture's size, as the game draws it
    RsvgRectangle ink{};  // what its drawing inks, in the same units
};

Drawn draw(const std::filesystem::path& file) {
    Drawn d;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (handle && !rsvg_handle_get_intrinsic_size_in_pixels(handle, &d.w, &d.h)) d.error = "has no size";
    RsvgRectangle viewport{0, 0, d.w, d.h}, logical{};
    if (handle && d.error.empty() &&
        !rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &d.ink, &logical, &err))
        d.error = "cannot be measured";
    if (err) {
        d.error = err->message;
        g_error_free(err);
    }
    if (!handle && d.error.empty()) d.error = "cannot be read";
    if (handle) g_object_unref(handle);
    return d;
}

// Why the drawing does not fit a box of w x h at the picture's origin; "" when it does.
std::string misfit(const Drawn& d, double w, double h) {
    std::ostringstream out;
    const RsvgRectangle& r = d.ink;
    if (r.width <= 0 || r.height <= 0)
        out << "draws nothing";
    else if (r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h)
        out << "inks " << r.x << ".." << r.x + r.width << " x " << r.y << ".." << r.y + r.height
            << ", outside its box of " << w << " x " << h;
    else if (d.w != w || d.h != h)
        out << "is " << d.w << " x " << d.h << " where its box is " << w << " x " << h;
    return out.str();
}

// Every string, in both languages and at each text size its style is drawn at: librsvg draws the
// picture and its ink lies in the box of that size.
TEST(Text, EveryStringIsDrawnAndFitsItsBox) {
    int checked[player::kTextSizes] = {};
    for (int l = 0; l < player::kLanguages; ++l) {
        const char* lang = player::kLanguageCode[l];
        for (auto& [key, text] : strings_of(lang)) {
            Style st = style_of(key);
            ASSERT_TRUE(st.found) << key << " has no style in layout.json";
            if (st.inline_text) continue;
            for (int s = 0; s < player::kTextSizes; ++s) {
                if (!st.sized[s]) continue;
                std::string id = player::text_picture_name(key, static_cast<player::Language>(l),
                                                           static_cast<player::TextSize>(s));
                auto file = test::game_data() / "pictures" / (id + ".svg");
                Drawn d = draw(file);
                ASSERT_EQ(d.error, "") << file;
                EXPECT_EQ(misfit(d, st.w[s], st.h[s]), "")
                    << key << " (" << lang << ", " << player::kTextPercent[s] << " %): \"" << text << "\"";
                ++checked[s];
            }
        }
    }
    EXPECT_GT(checked[0], 0);
    // The setting covers the captions, hints, settings and notices at both larger sizes.
    EXPECT_GT(checked[1], 200);
    EXPECT_EQ(checked[1], checked[2]);
}

// The measure sees a box that has shrunk under its picture, in either direction, and a picture
// that draws nothing.
TEST(Text, AShrunkBoxDoesNotFit) {
    Style st = style_of("ending.clear");
    Drawn d = draw(test::game_data() / "pictures" / "text" / "en" / "ending" / "clear.svg");
    ASSERT_EQ(d.error, "");
    const double w = st.w[0], h = st.h[0];
    ASSERT_EQ(misfit(d, w, h), "");
    EXPECT_GT(d.ink.width, w / 2) << "the words, not a dot";
    EXPECT_LT(d.ink.width, w) << "the words, not the whole box";
    const double right = d.ink.x + d.ink.width, bottom = d.ink.y + d.ink.height;
    EXPECT_NE(misfit(d, right - 1, h), "") << "narrower than the ink";
    EXPECT_NE(misfit(d, w, bottom - 1), "") << "lower than the ink";
    EXPECT_NE(misfit(d, w - 1, h), "") << "a box smaller than the picture";
    Drawn blank = d;
    blank.ink = {};
    EXPECT_NE(misfit(blank, w, h), "") << "nothing drawn";
    // A 160 % picture measured against its 100 % box does not fit: the sizes are told apart.
    Style hint = style_of("hint.painting.where");
    Drawn big = draw(test::game_data() / "pictures" / "text" / "en-160" / "hint" / "painting" / "where.svg");
    ASSERT_EQ(big.error, "");
    EXPECT_EQ(misfit(big, hint.w[2], hint.h[2]), "");
    EXPECT_NE(misfit(big, hint.w[0], hint.h[0]), "");
}
#endif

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
