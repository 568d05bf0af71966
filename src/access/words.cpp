/*
 * Keeps one table of texts per language and turns a key into the words to speak. load merges a
 * language's drawn and spoken files into the same map, spoken last, so a key in both keeps its
 * spoken text. say looks a text up with raw and passes it to fill, which goes back to raw for each
 * key named in braces. Loading clears nothing: a second load or a put overwrites key by key.
 */
#include "access/words.h"

#include <nlohmann/json.hpp>

#include "platform/scene/data_file.h"

namespace tatami::access {

bool Words::load(const std::filesystem::path& data_dir, std::string& why) {
    bool ok = true;
    for (int l = 0; l < player::kLanguages; ++l) {
        for (const char* folder : {"strings", "strings/spoken"}) {
            std::filesystem::path file =
                data_dir / folder / (std::string(player::kLanguageCode[l]) + ".json");
            std::string text, reason;
            if (!read_data_file(file, DataKind::Strings, text, reason)) {
                why += file.string() + ": " + reason + "\n";
                ok = false;
                continue;
            }
            // With exceptions off, malformed JSON comes back as a discarded value, so the object
            // test below catches it too.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (!j.is_object()) {
                why += file.string() + ": not a JSON object of texts\n";
                ok = false;
                continue;
            }
            for (auto& [k, v] : j.items()) {
                if (k == "comment") continue;
                if (!v.is_string()) {
                    why += file.string() + ": /" + k + ": not a text\n";
                    ok = false;
                    continue;
                }
                text_[l][k] = v.get<std::string>();
            }
        }
    }
    return ok;
}

const std::string& Words::raw(player::Language l, std::string_view key) const {
    // Static, so a missing key can also return a reference that outlives the call.
    static const std::string kNone;
    auto it = text_[l].find(key);
    return it == text_[l].end() ? kNone : it->second;
}

std::string Words::say(player::Language l, std::string_view key,
                       std::initializer_list<std::string_view> args) const {
    return fill(l, raw(l, key), args);
}

std::string Words::fill(player::Language l, std::string_view text,
                        std::initializer_list<std::string_view> args) const {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A brace that is never closed is copied as an ordinary character.
        std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += text[i];
            continue;
        }
        std::string_view inner = text.substr(i + 1, close - i - 1);
        // One digit picks an argument: {2} is args[1], and vanishes if only one was given. {10}
        // has two characters, so it is looked up as a key.
        if (inner.size() == 1 && inner[0] >= '1' && inner[0] <= '9') {
            std::size_t n = static_cast<std::size_t>(inner[0] - '1');
            if (n < args.size()) out += *(args.begin() + n);
        } else {
            out += raw(l, inner);  // one level: a text named inside a text is used as written
        }
        i = close;
    }
    return out;
}

}  // namespace tatami::access
