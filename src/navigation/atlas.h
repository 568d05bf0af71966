#pragma once
// The view atlas: every view name and its cell. Showing the cell in column c and row r puts the
// atlas object `move` at (-700 c, row_y[r], 0). Row 0 lies at 0, rows 1 to 7 at 116 + 600 r.
#include <array>
#include <string_view>

namespace tatami::atlas {

inline constexpr std::array<float, 8> kRowY{0, 716, 1316, 1916, 2516, 3116, 3716, 4316};
inline constexpr float kCellWidth = 700;

struct Cell {
    std::string_view name;
    int column;
    int row;
};

// By column, top to bottom; the spare cells are named by position ("1_16", "24_5" ...).
inline constexpr std::array<Cell, 143> kCells{{
    {"WALL_FRONT", 0, 0}, {"WALL_RIGHT", 0, 1}, {"WALL_BACK", 0, 2}, {"WALL_LEFT", 0, 3},
    {"NWALL_FRONT", 0, 4}, {"NWALL_RIGHT", 0, 5}, {"NWALL_BACK", 0, 6}, {"NWALL_LEFT", 0, 7},
    {"DESK", 1, 0}, {"EPASS", 1, 1}, {"MARUDESK", 1, 2}, {"YUKAE", 1, 3},
    {"SAKAZUKIPASS", 1, 4}, {"SAIDAN", 1, 5}, {"HUNEUP1", 1, 6}, {"HOKORAUP1", 1, 7},
    {"SYUZI", 2, 0}, {"EPASSOPEN", 2, 1}, {"TURU", 2, 2}, {"YUKAEURA", 2, 3},
    {"SAKAZUKIPASSOPEN", 2, 4}, {"SOTOTIGAI", 2, 5}, {"HUNEUP2", 2, 6}, {"HOKORAUP2", 2, 7},
    {"TIGAI", 3, 0}, {"SENSUPASS", 3, 1}, {"TURUPASS", 3, 2}, {"YUKAENEZI", 3, 3},
    {"MARUTANA", 3, 4}, {"PHOTO", 3, 5}, {"HUNEUP3", 3, 6}, {"HOKORAUP3", 3, 7},
    {"HANAHUDA", 4, 0}, {"SENSUPASSUP", 4, 1}, {"TURUPASSUP", 4, 2}, {"YUKAEUP", 4, 3},
    {"MARUTANAUP", 4, 4}, {"TUKIPASS", 4, 5}, {"MUKOU", 4, 6}, {"24_5", 4, 7},
    {"HANAHUDA1", 5, 0}, {"SENSUPASSOPEN", 5, 1}, {"TURUPASSOPEN", 5, 2}, {"NIWA", 5, 3},
    {"MARUTANAOPEN", 5, 4}, {"TUKIPASSUP", 5, 5}, {"MAKIMONOOPEN", 5, 6}, {"24_6", 5, 7},
    {"HANAHUDA2", 6, 0}, {"KENPASS", 6, 1}, {"KAKEZIKU", 6, 2}, {"NIWA1", 6, 3},
    {"KAMITANA", 6, 4}, {"TUKIPASSOPEN", 6, 5}, {"KOKESIPASS", 6, 6}, {"24_7", 6, 7},
    {"HANAHUDA3", 7, 0}, {"KENPASSUP", 7, 1}, {"KAKEZIKUOPEN", 7, 2}, {"NIWA2", 7, 3},
    {"MARK", 7, 4}, {"ISUHAKO", 7, 5}, {"KOKESIPASSOPEN", 7, 6}, {"24_8", 7, 7},
    {"SYUZI1", 8, 0}, {"KENPASSOPEN", 8, 1}, {"SENRYOU", 8, 2}, {"TOUROU", 8, 3},
    {"ZENIPASS", 8, 4}, {"ISUHAKOOPEN", 8, 5}, {"DENKI", 8, 6}, {"24_9", 8, 7},
    {"SYUZI2", 9, 0}, {"HUSUMA", 9, 1}, {"SENRYOUUP", 9, 2}, {"TOUROU1", 9, 3},
    {"ZENIPASSUP", 9, 4}, {"HANAHUDABACK", 9, 5}, {"DENKIPASS", 9, 6}, {"24_10", 9, 7},
    {"SYUZI3", 10, 0}, {"HUSUMAUP", 10, 1}, {"SENRYOUOPEN", 10, 2}, {"TOUROU2", 10, 3},
    {"ZENIPASSOPEN", 10, 4}, {"ZABUTONURA", 10, 5}, {"DENKIPASSUP", 10, 6}, {"24_11", 10, 7},
    {"KAKEZIKUSP", 11, 0}, {"HUSUMAOPEN", 11, 1}, {"ZABUTONPASS", 11, 2}, {"TOUROU3", 11, 3},
    {"ZENI", 11, 4}, {"ZABUTONURAUP", 11, 5}, {"DENKIPASSOPEN", 11, 6}, {"24_12", 11, 7},
    {"SYUZIPASS", 12, 0}, {"MAKIMONO", 12, 1}, {"ZABUTONPASSUP", 12, 2}, {"TOUROU4", 12, 3},
    {"TYOTIN", 12, 4}, {"ZABUTONURAUPOPEN", 12, 5}, {"LASTPASS", 12, 6}, {"24_13", 12, 7},
    {"SYUZIPASSUP", 13, 0}, {"ZABUTON", 13, 1}, {"ZABUTONPASSOPEN", 13, 2}, {"SOTODESK", 13, 3},
    {"TYOTINPASS", 13, 4}, {"HUNE", 13, 5}, {"KOKESI", 13, 6}, {"24_14", 13, 7},
    {"SYUZIPASSOPEN", 14, 0}, {"ZABUTON1", 14, 1}, {"SENRYOPASS", 14, 2}, {"TOUROUPASS", 14, 3},
    {"TYOTINPASSUP", 14, 4}, {"HUNEUP", 14, 5}, {"23_15", 14, 6}, {"24_15", 14, 7},
    {"1_16", 15, 0}, {"ZABUTON2", 15, 1}, {"SENRYOPASSUP", 15, 2}, {"TOUROUPASSUP", 15, 3},
    {"TYOTINPASSOPEN", 15, 4}, {"22_16", 15, 5}, {"23_16", 15, 6}, {"24_16", 15, 7},
    {"ZABUTON3", 16, 1}, {"SENRYOPASSOPEN", 16, 2}, {"TOUROUPASSOPEN", 16, 3},
    {"ZABUTON4", 17, 1}, {"SUSIPASS", 17, 2}, {"TAKE", 17, 3},
    {"ZABUTON5", 18, 1}, {"SUSIPASSUP", 18, 2}, {"TAKEUP", 18, 3},
    {"2_20", 19, 1}, {"SUSIPASSOPEN", 19, 2}, {"TAKEUP2", 19, 3},
    {"2_21", 20, 1}, {"CANDLE", 20, 2}, {"4_21", 20, 3},
}};

// Index into kCells of an exact, case-sensitive name; -1 when the atlas has no such view.
inline int find(std::string_view name) {
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (kCells[i].name == name) return static_cast<int>(i);
    return -1;
}

// The eight wall views: the first ring in rows 0 to 3, the second in rows 4 to 7, column 0.
inline bool is_wall(int cell) { return cell >= 0 && kCells[cell].column == 0; }

}  // namespace tatami::atlas
