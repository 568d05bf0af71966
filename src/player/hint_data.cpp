/*
 * Turns the hints file into a HintData: read_hints parses it, then goes through the top keys, the
 * gates and the hints in turn. Most problems are added to the caller's issue list and reading goes
 * on, so one run can report many of them. Only a file that does not parse to an object, or one
 * without a hints list, ends the work early. The result is judged by whether the issue list grew,
 * so the output may be partly filled when it is false.
 */
#include "player/hint_data.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/data_file.h"

namespace tatami::player {

namespace {

using json = nlohmann::ordered_json;

// Reads the file's parts into a HintData, each problem of its shape an issue of the hints file.
struct HintReader {
    // The caller's own list, so issues outlive the reader and may follow ones that were there
    // before.
    std::vector<LoadIssue>& issues;

    void error(const std::string& path, const std::string& msg) {
        issues.push_back({kHintsFile, path, msg, false});
    }

    // The file as one JSON object; false (with the reason) when it is none.
    bool parse(const std::filesystem::path& data, json& j) {
        std::string text, why;
        if (!read_data_file(data / kHintsFile, DataKind::Hints, text, why)) {
            error("", why);
            return false;
        }
        try {
            j = json::parse(text);
        } catch (const json::exception& ex) {  // a syntax error, bytes that are no UTF-8, a huge number
            error("", std::string("not valid JSON: ") + ex.what());
            return false;
        }
        // A bare list or number is valid JSON too, but the lookups by key that follow need an
        // object.
        if (!j.is_object()) {
            error("", "the hints file holds a JSON object");
            return false;
        }
        return true;
    }

    // Keeps the good entries and reports the bad ones by their index: ["a", 3, "b"] at
    // /hints/0/needs appends a and b, with an issue at /hints/0/needs/1.
    void strings(const json& v, const std::string& path, std::vector<std::string>& to) {
        if (!v.is_array()) return error(path, "must be a list of text");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_string())
                to.push_back(v[i].get<std::string>());
            else
                error(path + "/" + std::to_string(i), "must be text");
        }
    }

    void items(const json& v, const std::string& path, std::vector<int>& to) {
        if (!v.is_array()) return error(path, "must be a list of item numbers");
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The type test must come first: get<int>() on text would throw, and the try block in
            // parse() does not reach here. A number written 2.0 is refused as well, being no
            // integer to the parser.
            if (v[i].is_number_integer() && v[i].get<int>() >= 1 && v[i].get<int>() <= 30)
                to.push_back(v[i].get<int>());
            else
                error(path + "/" + std::to_string(i), "must be an item number, 1 to 30");
        }
    }

    // "comment" is let through here and read nowhere, so the file can carry notes.
    void top_keys(const json& j) {
        for (auto& [k, v] : j.items())
            if (k != "comment" && k != "gates" && k != "hints") error("/" + k, "unknown key \"" + k + "\"");
    }

    // Gates may be absent. A view gets its entry in out.gates before its list is checked, so a
    // faulty list still leaves the view there with whatever entries were good.
    void gates(const json& j, HintData& out) {
        if (!j.contains("gates")) return;
        if (!j["gates"].is_object())
            error("/gates", "must map view names to lists of flags");
        else
            for (auto& [view, flags] : j["gates"].items()) strings(flags, "/gates/" + view, out.gates[view]);
    }

    // One key of a hint, at JSON path `kp`.
    void field(const std::string& k, const json& v, const std::string& kp, Hint& h) {
        // These three must be text that is not empty. An empty id is reported here and again by
        // complete(), which finds h.id still unset.
        if (k == "id" || k == "place" || k == "done") {
            if (!v.is_string() || v.get<std::string>().empty()) return error(kp, "must be text");
            (k == "id" ? h.id : k == "place" ? h.place : h.done) = v.get<std::string>();
        } else if (k == "needs")
            strings(v, kp, h.needs);
        else if (k == "unless")
            strings(v, kp, h.unless);
        else if (k == "sets")
            strings(v, kp, h.sets);
        else if (k == "names")
            strings(v, kp, h.names);
        else if (k == "shows")
            items(v, kp, h.shows);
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

    // The parts every hint has, and its id unlike the others' (`ids`, the ones before it).
    void complete(const Hint& h, std::set<std::string>& ids) {
        const std::string& p = h.path;
        // An empty id never enters the set, so two hints without one are each reported as lacking
        // it, not as duplicates.
        if (h.id.empty())
            error(p + "/id", "every hint has an id");
        else if (!ids.insert(h.id).second)
            error(p + "/id", "a second hint with the id \"" + h.id + "\"");
        if (h.place.empty()) error(p + "/place", "every hint names the view its first layer points to");
        if (h.done.empty() && !h.ending)
            error(p + "/done", "every hint but the ending's has a \"done\" flag");
        // Also reached when the solution was given but none of its lines was text.
        if (h.solution.empty()) error(p + "/solution", "every hint has its solution as replay lines");
    }

    // An element that is no object is skipped, so positions in out.hints can fall behind those in
    // the file; h.path keeps the file's index for messages.
    void hints(const json& list, HintData& out) {
        std::set<std::string> ids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string p = "/hints/" + std::to_string(i);
            const json& e = list[i];
            if (!e.is_object()) {
                error(p, "a hint is an object");
                continue;
            }
            Hint h;
            h.path = p;
            // ordered_json walks the keys as the file has them, so issues come out in that order
            // too.
            for (auto& [k, v] : e.items()) field(k, v, p + "/" + k, h);
            complete(h, ids);
            // Kept even with issues; read_hints then returns false and the caller decides what to
            // do with the rest.
            out.hints.push_back(std::move(h));
        }
    }
};

}  // namespace

bool read_hints(const std::filesystem::path& data, HintData& out, std::vector<LoadIssue>& issues) {
    // The list may arrive with issues in it, so only growth past this size counts as failure.
    std::size_t before = issues.size();
    HintReader r{issues};
    json j;
    if (!r.parse(data, j)) return false;
    r.top_keys(j);
    r.gates(j, out);
    if (!j.contains("hints") || !j["hints"].is_array()) {
        r.error("/hints", "needs a list of hints");
        return false;
    }
    r.hints(j["hints"], out);
    return issues.size() == before;
}

}  // namespace tatami::player
