// The figures the docs give for places and picture sizes are the data's: each row names a docs
// page, the sentence that gives the numbers, and where the data keeps them. A layout change that
// forgets its page fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace tatami {
namespace {

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers the first match of `pattern` captures, with the docs' minus sign read as '-'.
std::vector<float> figures(const std::string& page, const std::string& pattern) {
    std::string text = read(test::game_data().parent_path() / "docs" / page);
    for (std::size_t at; (at = text.find("−")) != std::string::npos;)
        text.replace(at, std::string("−").size(), "-");
    std::smatch m;
    std::vector<float> out;
    if (!std::regex_search(text, m, std::regex(pattern))) return out;
    for (std::size_t i = 1; i < m.size(); ++i) out.push_back(std::stof(m[i].str()));
    return out;
}

struct Figure {
    const char* page;
    const char* pattern;  // captures the numbers, in the order `of` gives them
    const char* of;       // "pos OBJECT" (x, y of its local position) or "svg PICTURE" (width, height)
};

const Figure kFigures[] = {
    {"navigation.md", R"(`TurnLeft` at (-?\d+))", "pos TurnLeft"},
    {"navigation.md", R"(`TurnRight` at (-?\d+))", "pos TurnRight"},
    {"navigation.md", R"(`BackArrow` at (-?\d+))", "pos BackArrow"},
    {"navigation.md", R"(`BgmOnOff` at \((-?\d+), (-?\d+)\))", "pos BgmOnOff"},
    {"navigation.md", R"(`LeftRightBack` sits at y (-?\d+))", "pos LeftRightBack y"},
    {"inventory.md", R"(closed at \((-?\d+), (-?\d+)\))", "pos Item_Panel"},
    {"art.md", R"(`panel` \((\d+) × (\d+)\))", "svg art/ui/panel"},
    {"art.md", R"(`panel_back` \((\d+) × (\d+)\))", "svg art/ui/panel_back"},
    {"art.md", R"(`bar` \((\d+) × (\d+)\))", "svg art/ui/bar"},
    {"art.md", R"(`remove_ad` \((\d+) × (\d+)\))", "svg art/ui/remove_ad"},
};

TEST(DocsFigures, AreTheDatas) {
    test::TestGame g;
    g.load("GameScene");
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(std::string(f.page) + ": " + f.pattern);
        std::vector<float> doc = figures(f.page, f.pattern);
        ASSERT_FALSE(doc.empty()) << "the page no longer says it";
        std::istringstream of(f.of);
        std::string kind, name, only;
        of >> kind >> name >> only;
        std::vector<float> data;
        if (kind == "pos") {
            const SceneObject* o = g.engine->find(name);
            ASSERT_NE(o, nullptr) << name;
            data = only == "y" ? std::vector<float>{o->pos.y} : std::vector<float>{o->pos.x, o->pos.y};
        } else {
            std::smatch m;
            std::string svg = read(test::game_data() / "pictures" / (name + ".svg"));
            ASSERT_TRUE(
                std::regex_search(svg, m, std::regex(R"(<svg[^>]*width="(\d+)\"[^>]*height="(\d+)\")")))
                << name;
            data = {std::stof(m[1].str()), std::stof(m[2].str())};
        }
        data.resize(doc.size());
        EXPECT_EQ(doc, data);
    }
}

}  // namespace
}  // namespace tatami
