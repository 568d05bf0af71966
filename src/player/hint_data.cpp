#include "player/hint_data.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace tatami::player {

bool read_hints(const std::filesystem::path& data, HintData& out, std::vector<LoadIssue>& issues) {
    using json = nlohmann::ordered_json;
    std::size_t before = issues.size();
    auto error = [&](const std::string& path, const std::string& msg) {
        issues.push_back({kHintsFile, path, msg, false});
    };
    std::ifstream in(data / kHintsFile, std::ios::binary);
    if (!in) {
        error("", "cannot be read");
        return false;
    }
    json j;
    try {
        j = json::parse(in);
    } catch (const json::exception& ex) {
        error("", std::string("not valid JSON: ") + ex.what());
        return false;
    }
    if (!j.is_object()) {
        error("", "the hints file holds a JSON object");
        return false;
    }
    auto strings = [&](const json& v, const std::string& path, std::vector<std::string>& to) {
        if (!v.is_array()) return error(path, "must be a list of text");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_string())
                to.push_back(v[i].get<std::string>());
            else
                error(path + "/" + std::to_string(i), "must be text");
        }
    };
    for (auto& [k, v] : j.items())
        if (k != "comment" && k != "gates" && k != "hints") error("/" + k, "unknown key \"" + k + "\"");
    if (j.contains("gates")) {
        if (!j["gates"].is_object())
            error("/gates", "must map view names to lists of flags");
        else
            for (auto& [view, flags] : j["gates"].items()) strings(flags, "/gates/" + view, out.gates[view]);
    }
    if (!j.contains("hints") || !j["hints"].is_array()) {
        error("/hints", "needs a list of hints");
        return false;
    }
    std::set<std::string> ids;
    const json& list = j["hints"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string p = "/hints/" + std::to_string(i);
        const json& e = list[i];
        if (!e.is_object()) {
            error(p, "a hint is an object");
            continue;
        }
        Hint h;
        h.path = p;
        for (auto& [k, v] : e.items()) {
            std::string kp = p + "/" + k;
            if (k == "id" || k == "place" || k == "done") {
                if (!v.is_string() || v.get<std::string>().empty()) {
                    error(kp, "must be text");
                    continue;
                }
                (k == "id" ? h.id : k == "place" ? h.place : h.done) = v.get<std::string>();
            } else if (k == "needs")
                strings(v, kp, h.needs);
            else if (k == "unless")
                strings(v, kp, h.unless);
            else if (k == "sets")
                strings(v, kp, h.sets);
            else if (k == "names")
                strings(v, kp, h.names);
            else if (k == "solution")
                strings(v, kp, h.solution);
            else if (k == "ending") {
                if (!v.is_boolean())
                    error(kp, "must be true or false");
                else
                    h.ending = v.get<bool>();
            } else
                error(kp, "unknown key \"" + k + "\"");
        }
        if (h.id.empty())
            error(p + "/id", "every hint has an id");
        else if (!ids.insert(h.id).second)
            error(p + "/id", "a second hint with the id \"" + h.id + "\"");
        if (h.place.empty()) error(p + "/place", "every hint names the view its first layer points to");
        if (h.done.empty() && !h.ending)
            error(p + "/done", "every hint but the ending's has a \"done\" flag");
        if (h.solution.empty()) error(p + "/solution", "every hint has its solution as replay lines");
        out.hints.push_back(std::move(h));
    }
    return issues.size() == before;
}

}  // namespace tatami::player
