#pragma once
// Turning and backing out: the rotation of the two wall rings and the back map, which gives each
// close-up the view it belongs to. Both are constant data, read top to bottom like the room.
#include <array>
#include <string_view>

namespace tatami::turning {

struct Turn {
    std::string_view on_screen;
    std::string_view right;  // where PushButtonRight goes
    std::string_view left;   // where PushButtonLeft goes
};

// Right runs front, right, back, left, front; left the other way. A turn never leaves its ring.
inline constexpr std::array<Turn, 8> kRotation{{
    {"WALL_FRONT", "WALL_RIGHT", "WALL_LEFT"},
    {"WALL_RIGHT", "WALL_BACK", "WALL_FRONT"},
    {"WALL_BACK", "WALL_LEFT", "WALL_RIGHT"},
    {"WALL_LEFT", "WALL_FRONT", "WALL_BACK"},
    {"NWALL_FRONT", "NWALL_RIGHT", "NWALL_LEFT"},
    {"NWALL_RIGHT", "NWALL_BACK", "NWALL_FRONT"},
    {"NWALL_BACK", "NWALL_LEFT", "NWALL_RIGHT"},
    {"NWALL_LEFT", "NWALL_FRONT", "NWALL_BACK"},
}};

struct Back {
    std::string_view from;
    std::string_view to;
};

// The back map, grouped by the view the back arrow returns to. Every close-up stands at most once
// on the left; the walls, "ZABUTON" and the spare cells have no entry.
// clang-format off
inline constexpr std::array<Back, 115> kBackMap{{
    {"DESK", "WALL_FRONT"}, {"EPASS", "WALL_FRONT"}, {"EPASSOPEN", "WALL_FRONT"},
    {"YUKAE", "WALL_FRONT"}, {"YUKAEURA", "WALL_FRONT"},
    {"KAKEZIKUSP", "WALL_RIGHT"}, {"HUSUMA", "WALL_RIGHT"}, {"HUSUMAOPEN", "WALL_RIGHT"},
    {"TIGAI", "WALL_BACK"}, {"MARUDESK", "WALL_BACK"},
    {"CANDLE", "WALL_LEFT"}, {"NIWA", "WALL_LEFT"}, {"KAMITANA", "WALL_LEFT"}, {"KOKESI", "WALL_LEFT"},
    {"SYUZI", "DESK"}, {"SUSIPASS", "DESK"}, {"SUSIPASSOPEN", "DESK"},
    {"SYUZI1", "SYUZI"}, {"SYUZI2", "SYUZI"}, {"SYUZI3", "SYUZI"},
    {"HANAHUDA", "TIGAI"}, {"SENSUPASS", "TIGAI"}, {"SENSUPASSOPEN", "TIGAI"},
    {"KOKESIPASS", "TIGAI"}, {"KOKESIPASSOPEN", "TIGAI"},
    {"HANAHUDA1", "HANAHUDA"}, {"HANAHUDA2", "HANAHUDA"}, {"HANAHUDA3", "HANAHUDA"},
    {"HANAHUDABACK", "HANAHUDA"},
    {"SYUZIPASS", "KAKEZIKUSP"}, {"SYUZIPASSOPEN", "KAKEZIKUSP"}, {"MAKIMONO", "KAKEZIKUSP"},
    {"KAKEZIKU", "KAKEZIKUSP"}, {"KAKEZIKUOPEN", "KAKEZIKUSP"}, {"SENRYOU", "KAKEZIKUSP"},
    {"SENRYOUOPEN", "KAKEZIKUSP"},
    {"SYUZIPASSUP", "SYUZIPASS"},
    {"KENPASS", "EPASSOPEN"}, {"KENPASSOPEN", "EPASSOPEN"},
    {"SENSUPASSUP", "SENSUPASS"},
    {"KENPASSUP", "KENPASS"},
    {"HUSUMAUP", "HUSUMA"},
    {"ZABUTON1", "HUSUMAOPEN"}, {"ZABUTON2", "HUSUMAOPEN"}, {"ZABUTON3", "HUSUMAOPEN"},
    {"ZABUTON4", "HUSUMAOPEN"}, {"ZABUTON5", "HUSUMAOPEN"}, {"TURUPASS", "HUSUMAOPEN"},
    {"TURUPASSOPEN", "HUSUMAOPEN"}, {"SENRYOPASS", "HUSUMAOPEN"}, {"SENRYOPASSOPEN", "HUSUMAOPEN"},
    {"ZABUTONURA", "HUSUMAOPEN"},
    {"MAKIMONOOPEN", "MAKIMONO"},
    {"TURU", "MARUDESK"}, {"ZABUTONPASS", "MARUDESK"}, {"ZABUTONPASSOPEN", "MARUDESK"},
    {"TURUPASSUP", "TURUPASS"},
    {"SENRYOUUP", "SENRYOU"},
    {"ZABUTONPASSUP", "ZABUTONPASS"},
    {"SENRYOPASSUP", "SENRYOPASS"},
    {"SUSIPASSUP", "SUSIPASS"},
    {"YUKAENEZI", "YUKAEURA"}, {"YUKAEUP", "YUKAEURA"},
    {"NIWA1", "NIWA"}, {"NIWA2", "NIWA"}, {"HUNE", "NIWA"},
    {"SOTODESK", "NIWA1"}, {"MARUTANA", "NIWA1"}, {"MARUTANAOPEN", "NIWA1"}, {"TYOTIN", "NIWA1"},
    {"ISUHAKO", "NIWA1"}, {"ISUHAKOOPEN", "NIWA1"},
    {"TOUROU", "NIWA2"}, {"TAKE", "NIWA2"}, {"SAIDAN", "NIWA2"}, {"SOTOTIGAI", "NIWA2"},
    {"TOUROU1", "TOUROU"}, {"TOUROU2", "TOUROU"}, {"TOUROU3", "TOUROU"}, {"TOUROU4", "TOUROU"},
    {"TOUROUPASS", "SOTODESK"}, {"TOUROUPASSOPEN", "SOTODESK"}, {"SAKAZUKIPASS", "SOTODESK"},
    {"SAKAZUKIPASSOPEN", "SOTODESK"},
    {"TOUROUPASSUP", "TOUROUPASS"},
    {"TAKEUP", "TAKE"},
    {"TAKEUP2", "TAKEUP"},
    {"MARUTANAUP", "MARUTANA"},
    {"ZENI", "MARUTANAOPEN"}, {"TYOTINPASS", "MARUTANAOPEN"}, {"TYOTINPASSOPEN", "MARUTANAOPEN"},
    {"MARK", "KAMITANA"}, {"ZENIPASS", "KAMITANA"}, {"ZENIPASSOPEN", "KAMITANA"},
    {"ZENIPASSUP", "ZENIPASS"},
    {"TYOTINPASSUP", "TYOTINPASS"},
    {"HOKORAUP1", "SAIDAN"}, {"HOKORAUP2", "SAIDAN"}, {"HOKORAUP3", "SAIDAN"},
    {"PHOTO", "SOTOTIGAI"}, {"TUKIPASS", "SOTOTIGAI"}, {"TUKIPASSOPEN", "SOTOTIGAI"},
    {"DENKIPASS", "SOTOTIGAI"}, {"DENKIPASSOPEN", "SOTOTIGAI"},
    {"TUKIPASSUP", "TUKIPASS"},
    {"ZABUTONURAUP", "ZABUTONURA"}, {"ZABUTONURAUPOPEN", "ZABUTONURA"},
    {"HUNEUP", "HUNE"}, {"HUNEUP1", "HUNE"}, {"HUNEUP2", "HUNE"}, {"HUNEUP3", "HUNE"}, {"MUKOU", "HUNE"},
    {"DENKI", "MUKOU"}, {"LASTPASS", "MUKOU"},
    {"DENKIPASSUP", "DENKIPASS"},
}};
// clang-format on

// Backing out of one of these close-ups of the boat forgets the boat progress (hune_In).
inline constexpr std::array<std::string_view, 4> kHuneUp{"HUNEUP", "HUNEUP1", "HUNEUP2", "HUNEUP3"};

inline const Turn* find_turn(std::string_view view) {
    for (const Turn& t : kRotation)
        if (t.on_screen == view) return &t;
    return nullptr;
}

// The view the back arrow returns to from `view`; empty when the back map has no entry.
inline std::string_view back_of(std::string_view view) {
    for (const Back& b : kBackMap)
        if (b.from == view) return b.to;
    return {};
}

inline bool is_hune_up(std::string_view view) {
    for (std::string_view v : kHuneUp)
        if (v == view) return true;
    return false;
}

}  // namespace tatami::turning
