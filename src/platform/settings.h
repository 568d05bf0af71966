#pragma once
// Settings: data/settings.json, overridden key by key by an optional user file. Web addresses must
// be https; the ad unit identifiers must be non-empty text. A bad setting is a start-up error.
#include <filesystem>
#include <string>
#include <vector>

namespace tatami {

struct Settings {
    std::string store_page_url;        // the game's page in the application store
    std::string privacy_url;           // the privacy-policy page
    std::string banner_unit_id;        // ad unit of the banner
    std::string interstitial_unit_id;  // ad unit of the full-screen advertisement

    // Reads `base` and then `user` (if non-empty and present). Problems go to `errors`, each
    // naming the file and the key; the result is only valid when `errors` stays empty.
    static Settings load(const std::filesystem::path& base, const std::filesystem::path& user,
                         std::vector<std::string>& errors);
};

}  // namespace tatami
