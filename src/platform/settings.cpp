/*
 * Reads JSON files of named text values into one Settings, the base file first and the user file
 * over it. Both passes write to the same object, so a key in the second file replaces the first
 * one's value and the rest stay. Problems are collected as messages and do not stop the load, so
 * one run can report several.
 */
#include "platform/settings.h"

#include <nlohmann/json.hpp>

#include "platform/browser/browser.h"
#include "platform/scene/data_file.h"

namespace tatami {
namespace {

void read_file(const std::filesystem::path& file, Settings& s, std::vector<std::string>& errors) {
    std::string text, why;
    if (!read_data_file(file, DataKind::Settings, text, why)) {
        // The player named this file (--settings FILE): one that is not there or is no file is
        // said as that, never passed over.
        errors.push_back(file.string() + ": " + why);
        return;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large to hold
        errors.push_back(file.string() + ": not valid JSON: " + e.what());
        return;
    }
    if (!j.is_object()) {
        errors.push_back(file.string() + ": must hold a JSON object");
        return;
    }
    struct Entry {
        const char* key;
        std::string Settings::*field;
        bool url;
    };
    // Each row ties a JSON key to the field it fills; a key outside this table is an error, so a
    // new setting needs a row here.
    static const Entry entries[] = {
        {"store_page_url", &Settings::store_page_url, true},
        {"privacy_url", &Settings::privacy_url, true},
        {"banner_unit_id", &Settings::banner_unit_id, false},
        {"interstitial_unit_id", &Settings::interstitial_unit_id, false},
    };
    for (auto& [key, value] : j.items()) {
        const Entry* e = nullptr;
        for (const Entry& c : entries)
            if (key == c.key) e = &c;
        if (!e) {
            errors.push_back(file.string() + ": unknown setting \"" + key + "\"");
            continue;
        }
        // The type is tested first because get would throw on a number or null, and the try above
        // covers parsing alone.
        if (!value.is_string() || value.get<std::string>().empty()) {
            errors.push_back(file.string() + ": \"" + key + "\" must be non-empty text");
            continue;
        }
        std::string v = value.get<std::string>();
        if (e->url && !is_safe_https_url(v)) {
            errors.push_back(file.string() + ": \"" + key + "\" must be an https:// address, got \"" + v +
                             "\"");
            continue;
        }
        // A value refused above never gets here, so its field keeps what an earlier file gave it.
        s.*(e->field) = v;
    }
}

}  // namespace

Settings Settings::load(const std::filesystem::path& base, const std::filesystem::path& user,
                        std::vector<std::string>& errors) {
    Settings s;
    read_file(base, s, errors);
    if (!user.empty()) read_file(user, s, errors);
    // Fields are checked for absence after both files, and only if nothing failed: an unreadable
    // file or a refused value also leaves fields empty, and would be reported twice.
    if (errors.empty()) {
        if (s.store_page_url.empty()) errors.push_back(base.string() + ": \"store_page_url\" is missing");
        if (s.privacy_url.empty()) errors.push_back(base.string() + ": \"privacy_url\" is missing");
        if (s.banner_unit_id.empty()) errors.push_back(base.string() + ": \"banner_unit_id\" is missing");
        if (s.interstitial_unit_id.empty())
            errors.push_back(base.string() + ": \"interstitial_unit_id\" is missing");
    }
    return s;
}

}  // namespace tatami
