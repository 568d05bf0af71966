// The settings loader on any bytes, both as the shipped file and as a player's file over a good
// one. A file it takes never leaves a web address that is not https, or an empty setting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/settings.h"

namespace {

void check(const tatami::Settings& s, const std::vector<std::string>& errors) {
    if (!errors.empty()) return;
    for (const std::string* url : {&s.store_page_url, &s.privacy_url})
        if (url->rfind("https://", 0) != 0) std::abort();
    if (s.banner_unit_id.empty() || s.interstitial_unit_id.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tatami;
    namespace fs = std::filesystem;
    static const fs::path good = [] {
        fs::path p = fuzz::temp_dir() / "good.json";
        fs::copy_file(fs::path(TATAMI_SOURCE_DATA) / "settings.json", p);
        return p;
    }();
    const fs::path file = fuzz::temp_dir() / "settings.json";
    fuzz::write_file(file, data, size);

    std::vector<std::string> errors;
    check(Settings::load(file, "", errors), errors);
    errors.clear();
    check(Settings::load(good, file, errors), errors);
    return 0;
}
