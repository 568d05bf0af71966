/*
 * Checks the text of the accessible list in two passes that append to the caller's list of issues
 * and never clear it. One walks the objects of a built scene, so it depends on what the engine
 * holds at that moment; the other needs only the word tables and the fixed lists of views and
 * clues. Both go through each language, so one missing key can be reported several times.
 */
#include "access/access_lint.h"

#include "access/screen_reader.h"
#include "navigation/atlas.h"
#include "platform/ads/local_ad_client.h"
#include "title/ignore_touch.h"

namespace tatami::access {

namespace {

std::string spoken_file(int l) {
    return std::string("strings/spoken/") + player::kLanguageCode[l] + ".json";
}

}  // namespace

void lint_names(const Engine& e, const Words& w, std::vector<LoadIssue>& out) {
    // An explicit stack replaces recursion; children are pushed before the tests below, so a
    // control that is skipped still has its descendants checked.
    std::vector<const SceneObject*> todo(e.roots().begin(), e.roots().end());
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        todo.insert(todo.end(), o->children.begin(), o->children.end());
        if (!o->control || o->control->bindings.empty() || dynamic_cast<const IgnoreTouch*>(o->control.get()))
            continue;
        for (int l = 0; l < player::kLanguages; ++l)
            if (control_name(w, static_cast<player::Language>(l), *o).empty())
                out.push_back({o->origin_file, o->origin_path + "/control",
                               o->name + " has no name for the accessible list in " + spoken_file(l) +
                                   ": add \"control." + o->name + "\"",
                               false});
    }
}

void lint_words(const Words& w, std::vector<LoadIssue>& out) {
    for (int l = 0; l < player::kLanguages; ++l) {
        auto lang = static_cast<player::Language>(l);
        auto need = [&](const std::string& key, const char* what) {
            if (!w.has(lang, key))
                out.push_back({spoken_file(l), "/" + key, std::string("no ") + what, false});
        };
        need(std::string("control.") + LocalAdClient::kClose, "name for the advertisement's close control");
        // Cells with an empty name or one starting with a digit need no heading: "12" would be
        // passed over, "WALL" would need "view.WALL".
        for (const auto& cell : atlas::kCells)
            if (!cell.name.empty() && !(cell.name[0] >= '0' && cell.name[0] <= '9'))
                need("view." + std::string(cell.name), "heading for this view");
        // These are the same "clue." keys that clue_words looks up.
        for (std::string_view v : clue_views()) need("clue." + std::string(v), "words for this clue");
    }
}

}  // namespace tatami::access
