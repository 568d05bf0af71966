#pragma once
// Store keys of the progress record, in the order they are written and read.
#include <array>
#include <cstdint>
#include <string>

namespace tatami::progress {

// The 33 object flags of the item manager, in store order. Note "KEY_CANDLE" comes after
// "KEY_TOTTE2" here, while candle_In stands earlier in the record; "KEY_ISU" is last.
struct ObjectFlagKey {
    const char* field;
    const char* key;
};
inline constexpr std::array<ObjectFlagKey, 33> kItemObjectFlags{{
    {"tanaopen_In", "KEY_TANAOPEN"}, {"tanaopen2_In", "KEY_TANAOPEN2"}, {"key_In", "KEY_KEY"},
    {"key2_In", "KEY_KEY2"},         {"fire_In", "KEY_FIRE"},           {"fire2_In", "KEY_FIRE2"},
    {"water_In", "KEY_WATER"},       {"water2_In", "KEY_WATER2"},       {"yogore_In", "KEY_YOGORE"},
    {"totte_In", "KEY_TOTTE"},       {"totte2_In", "KEY_TOTTE2"},       {"candle_In", "KEY_CANDLE"},
    {"tama_In", "KEY_TAMA"},         {"tama2_In", "KEY_TAMA2"},         {"tama3_In", "KEY_TAMA3"},
    {"panel1_In", "KEY_PANEL1"},     {"panel2_In", "KEY_PANEL2"},       {"panel3_In", "KEY_PANEL3"},
    {"panel2_1_In", "KEY_PANEL2_1"}, {"panel2_2_In", "KEY_PANEL2_2"},   {"panel2_3_In", "KEY_PANEL2_3"},
    {"rakugaki_In", "KEY_RAKUGAKI"}, {"nezi_In", "KEY_NEZI"},           {"nezi2_In", "KEY_NEZI2"},
    {"wine_In", "KEY_WINE"},         {"penti_In", "KEY_PENTI"},         {"kami_In", "KEY_KAMI"},
    {"take_In", "KEY_TAKE"},         {"saidan1_In", "KEY_SAIDAN1"},     {"saidan2_In", "KEY_SAIDAN2"},
    {"kugi1_In", "KEY_KUGI1"},       {"kugi2_In", "KEY_KUGI2"},         {"isu_In", "KEY_ISU"},
}};

inline constexpr int kItems = 30;
// The record keeps a flag for 25 locks (KEY_T1OPEN ... KEY_T25OPEN); the game has 17 (1 ... 17),
// and the flags of 18 ... 25 are written as they are, 0, so the record keeps its shape.
inline constexpr int kLockFlags = 25;

inline std::string have_item_key(int n) {
    return "KEY_HAVEITEM" + std::to_string(n);
}  // 1 ... 30
inline std::string lock_key(int n) {
    return "KEY_T" + std::to_string(n) + "OPEN";
}  // 1 ... 25
inline constexpr const char* kKakureKey = "KEY_KAKURE";
inline constexpr const char* kHuneOkKey = "KEY_HUNEOK";
inline constexpr const char* kDate2Key = "KEY_DATE2";

}  // namespace tatami::progress
