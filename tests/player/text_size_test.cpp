// The text-size setting: at 100 %, 130 % and 160 % every caption, hint, settings text and notice
// shows its picture of that size, in a box of that picture's size, inside its plate and clear of
// every control of its panel; the choice is the player's and outlives the game scene.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "host/save_notices.h"
#include "platform/scene/engine.h"
#include "player/language.h"
#include "player/text_label.h"
#include "support/test_game.h"

namespace tatami {
namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // centre and size, canvas units
    bool inside(const Box& o) const {
        return x - w / 2 >= o.x - o.w / 2 - 0.01f && x + w / 2 <= o.x + o.w / 2 + 0.01f &&
               y - h / 2 >= o.y - o.h / 2 - 0.01f && y + h / 2 <= o.y + o.h / 2 + 0.01f;
    }
    bool overlaps(const Box& o) const {
        return x - w / 2 < o.x + o.w / 2 && o.x - o.w / 2 < x + w / 2 && y - h / 2 < o.y + o.h / 2 &&
               o.y - o.h / 2 < y + h / 2;
    }
};
Box image_box(const SceneObject& o) {
    Vec3 p = o.world_pos();
    return {p.x, p.y, o.image.w, o.image.h};
}
Box control_box(const SceneObject& o) {
    Vec3 p = o.world_pos();
    return {p.x + o.control->rect.x, p.y + o.control->rect.y, o.control->rect.w, o.control->rect.h};
}

// The size a picture file says it is (width="..." height="..." of its svg element).
std::pair<float, float> svg_size(const Picture& p) {
    std::ifstream in(p.file);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    std::string s = text.str();
    if (!std::regex_search(s, m, std::regex(R"re(<svg[^>]*width="([0-9.]+)" height="([0-9.]+)")re")))
        return {0, 0};
    return {std::stof(m[1]), std::stof(m[2])};
}

void each_object(SceneObject* o, const std::function<void(SceneObject&)>& f) {
    f(*o);
    for (SceneObject* c : o->children) each_object(c, f);
}

// Every text picture shown under `root`: of the chosen size where the string has one, drawn at
// its picture's size, inside the plate it lies on, over no control of the panel but its own.
void check_texts(Engine& e, const char* root_name, player::TextSize size, player::Language lang,
                 const std::vector<const char*>& also_clear = {}) {
    SceneObject* root = e.find(root_name);
    ASSERT_NE(root, nullptr) << root_name;
    std::vector<SceneObject*> controls;
    each_object(root, [&](SceneObject& o) {
        if (o.visible() && o.control && o.control->rect.w < 720) controls.push_back(&o);
    });
    for (const char* n : also_clear)
        if (SceneObject* o = e.find(n); o && o->visible() && o->control) controls.push_back(o);
    int texts = 0;
    each_object(root, [&](SceneObject& o) {
        const Picture* p = o.image.picture;
        if (!o.visible() || !o.has_image || !p || !p->name.starts_with("text/")) return;
        ++texts;
        // The picture of the chosen size where the string has one (the setting covers it), else
        // its 100 % picture; always in the player's language.
        std::string rest = p->name.substr(p->name.find('/', 5));
        std::string sized =
            "text/" + std::string(player::kLanguageCode[lang]) +
            (size == player::kText100 ? "" : "-" + std::to_string(player::kTextPercent[size])) + rest;
        std::string plain = "text/" + std::string(player::kLanguageCode[lang]) + rest;
        EXPECT_EQ(p->name, std::filesystem::exists(e.pictures().dir() / (sized + ".svg")) ? sized : plain)
            << o.name;
        auto [w, h] = svg_size(*p);
        EXPECT_EQ(o.image.w, w) << o.name << " shows " << p->name;
        EXPECT_EQ(o.image.h, h) << o.name << " shows " << p->name;
        const SceneObject* plate = o.parent;
        while (plate && !plate->has_image) plate = plate->parent;
        if (plate) {
            EXPECT_TRUE(image_box(o).inside(image_box(*plate))) << o.name << " spills out of " << plate->name;
        }
        for (SceneObject* c : controls) {
            bool own = false;
            for (const SceneObject* a = &o; a; a = a->parent) own = own || a == c;
            if (!own) {
                EXPECT_FALSE(image_box(o).overlaps(control_box(*c))) << o.name << " lies over " << c->name;
            }
        }
    });
    EXPECT_GT(texts, 0) << root_name;
}

struct Case {
    player::TextSize size;
    player::Language lang;
};
std::vector<Case> every_case() {
    std::vector<Case> out;
    for (int s = 0; s < player::kTextSizes; ++s)
        for (int l = 0; l < player::kLanguages; ++l)
            out.push_back({static_cast<player::TextSize>(s), static_cast<player::Language>(l)});
    return out;
}
std::string named(const Case& c) {
    return std::to_string(player::kTextPercent[c.size]) + " % " + player::kLanguageCode[c.lang];
}

// The player's stored choices of text size and language, as the settings panel keeps them.
void choose(test::TestGame& g, const Case& c) {
    Store& prefs = g.engine->services().prefs;
    prefs.set(prefs.key(player::kTextSizeKey), c.size);
    prefs.set(prefs.key(player::kLanguageKey), c.lang);
}

TEST(TextSize, EveryPanelFitsItsTextsAtEverySize) {
    for (const Case& c : every_case()) {
        SCOPED_TRACE(named(c));
        test::TestGame g;
        choose(g, c);
        g.load("GameScene");
        g.frames(2);
        ASSERT_TRUE(g.replay("tap Settings_Button\nframes 1\n").ok()) << g.output;
        check_texts(*g.engine, "Settings_Panel", c.size, c.lang);
        // The save file's question and its answers (each answer shown in turn).
        ASSERT_TRUE(g.replay("tap Settings_Close\n").ok()) << g.output;
        g.engine->find("Settings_File_Question")->set_shown(true);
        g.frames(1);
        check_texts(*g.engine, "Settings_File_Question", c.size, c.lang);
        g.engine->find("Settings_File_Question")->set_shown(false);
        g.engine->find("Settings_File_Result")->set_shown(true);
        for (const char* m : {"Saved", "Loaded", "Foreign", "Damaged", "Newer", "Failed"}) {
            SCOPED_TRACE(m);
            SceneObject* back = g.engine->find("Settings_File_Result_Back");
            for (SceneObject* t : back->children) t->set_shown(t->name == std::string("Settings_File_") + m);
            g.frames(1);
            check_texts(*g.engine, "Settings_File_Result", c.size, c.lang);
        }
        g.engine->find("Settings_File_Result")->set_shown(false);
        // The hint panel, at each of its three layers.
        ASSERT_TRUE(g.replay("tap Hint_Button\nframes 1\n").ok()) << g.output;
        for (int layer = 0; layer < 3; ++layer) {
            check_texts(*g.engine, "Hint_Panel", c.size, c.lang);
            if (layer < 2) {
                ASSERT_TRUE(g.replay("tap Hint_More\nframes 1\n").ok()) << g.output;
            }
        }
        // The close-up of the fan (name, line and the prompt to turn it over), clear of the picture
        // that turns it over and of its Back.
        ASSERT_TRUE(g.replay("tap Hint_Close\nset ItemManager.haveItem2 1\nframes 1\ntap Item2_Icon\n"
                             "tap About_Item_Open\nframes 2\nexpect visible Item_Turn true\n")
                        .ok())
            << g.output;
        check_texts(*g.engine, "Item_Caption", c.size, c.lang, {"About_Item", "About_Item_Modori"});
    }
}

TEST(TextSize, TheSaveNoticeGrowsWithItsText) {
    for (const Case& c : every_case()) {
        SCOPED_TRACE(named(c));
        test::TestGame g;
        choose(g, c);
        SaveNotices notices(*g.engine);
        g.load("GameScene");
        g.frames(1);
        for (SaveNotice n : {SaveNotice::CannotSave, SaveNotice::Lost, SaveNotice::NoBrowserStorage,
                             SaveNotice::AddToHomeScreen}) {
            notices.show(n);
            g.frames(1);
            check_texts(*g.engine, SaveNotices::kOverlay, c.size, c.lang);
        }
    }
}

// The row goes round 100 %, 130 %, 160 %; each text follows at once, and the panel's rows move.
TEST(TextSize, TheRowSwitchesThePicturesAtOnce) {
    test::TestGame g;
    g.load("GameScene");
    g.frames(2);
    ASSERT_TRUE(g.replay("tap Settings_Button\n"
                         "expect picture Text_Size_Value text/en/settings/size/100\n"
                         "expect picture Settings_Label_Music text/en/settings/music\n"
                         "tap Settings_Row_Text_Size\n"
                         "expect picture Text_Size_Value text/en-130/settings/size/130\n"
                         "expect picture Settings_Label_Music text/en-130/settings/music\n"
                         "expect picture Settings_Close_Label text/en/ui/close\n"
                         "tap Settings_Row_Text_Size\n"
                         "expect picture Text_Size_Value text/en-160/settings/size/160\n"
                         "expect picture Settings_Panel_Back art/player/settings_panel_160\n"
                         "expect pos Settings_Row_Music 0 359 0\n"
                         "tap Settings_Row_Language\n"
                         "expect picture Settings_Label_Music text/ja-160/settings/music\n"
                         "tap Settings_Row_Text_Size\n"
                         "expect picture Text_Size_Value text/ja/settings/size/100\n"
                         "expect picture Settings_Panel_Back art/player/settings_panel\n"
                         "expect pos Settings_Row_Music 0 318 0\n")
                    .ok())
        << g.output;
    EXPECT_EQ(g.engine->services().prefs.get(player::kTextSizeKey, -1), player::kText100);
}

TEST(TextSize, AValueTheGameDoesNotKnowIs100) {
    test::TestGame g;
    for (std::int32_t v : {-1, 3, 130}) {
        g.engine->services().prefs.set(player::kTextSizeKey, v);
        EXPECT_EQ(player::text_size(g.engine->services().prefs,
                                    g.engine->services().prefs.key(player::kTextSizeKey)),
                  player::kText100)
            << v;
    }
}

}  // namespace
}  // namespace tatami
