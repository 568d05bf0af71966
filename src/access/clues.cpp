// The clues in words, made from the puzzles' own answer tables (puzzles/answers.h), which the art
// draws too: the dials' target faces by the words of their pictures, the press sequences by the
// words of their buttons, the doll order by the items' names.
#include <functional>

#include "access/screen_reader.h"
#include "inventory/item_manager.h"
#include "puzzles/answers.h"
#include "puzzles/button_pass_manager.h"
#include "sequences/lock_table.h"

namespace tatami::access {

namespace {

using Lang = player::Language;
using board::Sequence;

// Folds from the left through "say.list", so a, b, c become list(list(a, b), c) and each
// language's own wording decides how items are separated. A single part is returned as it is, and
// no parts give an empty string.
std::string join(const Words& w, Lang l, const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out = out.empty() ? p : w.say(l, "say.list", {out, p});
    return out;
}

std::string picture_word(const Words& w, Lang l, const Picture* p) {
    return p ? w.say(l, "state." + p->name) : std::string();
}

// A null picture still takes a place, as an empty string, so index i here stays the i-th picture
// of the answer, which one() relies on.
std::vector<std::string> picture_words(const Words& w, Lang l, const std::vector<const Picture*>& pics) {
    std::vector<std::string> out;
    for (const Picture* p : pics) out.push_back(picture_word(w, l, p));
    return out;
}

// A lambda does not deduce T through std::function, so the callers below name T explicitly.
template <class T>
std::vector<std::string> words_of(const Words& w, Lang l, const std::vector<T>& v,
                                  const std::function<std::string(T)>& key) {
    std::vector<std::string> out;
    for (T x : v) out.push_back(w.say(l, key(x)));
    return out;
}

// Narrows a clue to one part. An index past the end gives an empty list, and so no clue.
std::vector<std::string> one(std::vector<std::string> v, std::size_t i) {
    return i < v.size() ? std::vector<std::string>{v[i]} : std::vector<std::string>{};
}

// Reads the object's own flag only, not its parents'; an object that is not found counts as not
// shown.
bool shown(Engine& e, const char* name) {
    SceneObject* o = e.find(name);
    return o && o->shown;
}

// The words of each clue, by the view (or item close-up) that shows it.
std::vector<std::string> clue_parts(const Words& w, Lang l, Engine& e, std::string_view view) {
    // Without the board there are no clues at all, even for views whose answers do not come from
    // it.
    SceneObject* board_obj = e.find("ButtonPassManager");
    const ButtonPassManager* b = board_obj ? board_obj->find_behaviour<ButtonPassManager>() : nullptr;
    if (!b) return {};
    auto dials = [&](int n) { return picture_words(w, l, board::dial_answer(*b, n)); };
    // The number of each tap completes the key: tap 3 with the prefix "word.stone." asks for
    // "word.stone.3".
    auto seq = [&](Sequence s, const char* prefix) {
        return words_of<int>(w, l, board::sequence_answer(s),
                             [&](int tap) { return std::string(prefix) + std::to_string(tap); });
    };
    auto flags = [&](const std::vector<std::int32_t>& v, const char* on, const char* off) {
        return words_of<std::int32_t>(w, l, v, [&](std::int32_t x) { return std::string(x ? on : off); });
    };
    if (view == "YUKAE" || view == "WALL_FRONT") return seq(Sequence::Button1, "word.stone.");
    if (view == "SYUZI") return dials(1);
    // The last character picks the dial: "SYUZI1" gives index 0, "SYUZI3" index 2. A character
    // below '1' wraps to a huge unsigned index, which one() turns into no clue. The size test must
    // stay, as it makes view[5] exist and be the last character.
    if (view.starts_with("SYUZI") && view.size() == 6)
        return one(dials(1), static_cast<std::size_t>(view[5] - '1'));
    if (view.starts_with("ZABUTON") && view.size() == 8)
        return one(dials(3), static_cast<std::size_t>(view[7] - '1'));
    if (view.starts_with("TOUROU") && view.size() == 7)
        return one(dials(5), static_cast<std::size_t>(view[6] - '1'));
    if (view == "TYOTIN") return dials(6);
    // While its panel is hidden the view matches nothing further down either and ends with the
    // empty list, so the answer is not spoken before it can be seen.
    if ((view == "DENKI" && shown(e, "Panel3_Go")) || (view == "MUKOU" && shown(e, "Panel3Hiki_Go")))
        return dials(7);
    if (view == "item.38") return dials(2);
    if (view == "TURU" || view == "MARUDESK" || view == "WALL_BACK")
        return picture_words(w, l, board::tile_answer(*b));
    if (view == "SENRYOUOPEN") return flags(board::lamp_answer(), "word.lit", "word.dark");
    if (view == "ZABUTONPASSOPEN") return flags(board::switch_answer(), "word.filled", "word.blank");
    if (view == "PHOTO") return flags(board::cup_answer(), "say.full", "say.empty");
    if (view == "HANAHUDABACK") return seq(Sequence::Button2, "word.flower.");
    if (view == "ZENI") return seq(Sequence::Tika1, "word.coin.");
    if (view == "SAIDAN" && shown(e, "Key_Go")) return seq(Sequence::Tika2, "word.button.");
    if (view == "item.39") {
        std::vector<std::string> out;
        for (int n : board::sequence_answer(Sequence::Tika3))
            out.push_back(w.say(l, "word.dots", {std::to_string(n)}));
        return out;
    }
    if (view == "MAKIMONOOPEN") {
        // Above candle c the scroll draws the dots of its turn: the place of c in the order, from 1.
        std::vector<int> order = board::candle_answer();
        // Inverts the order, from candle by turn to turn by candle. With order {3, 1, 2}, candle 3
        // gets 1 dot, candle 1 gets 2 and candle 2 gets 3, so the parts read 2, 3, 1 from the
        // first candle on. Values outside 1 to the size are skipped, and a candle that is never
        // named keeps an empty part.
        std::vector<std::string> out(order.size());
        for (std::size_t turn = 0; turn < order.size(); ++turn)
            if (order[turn] >= 1 && static_cast<std::size_t>(order[turn]) <= out.size())
                out[static_cast<std::size_t>(order[turn] - 1)] =
                    w.say(l, "word.dots", {std::to_string(turn + 1)});
        return out;
    }
    // Each doll value is first turned into an item number, so the clue uses the same "item.name."
    // entries as the items themselves.
    if (view == "MARK" || view == "KOKESIPASSOPEN") {
        std::vector<std::string> out;
        for (std::int32_t v : sequences::doll_answer())
            out.push_back(w.raw(l, "item.name." + std::to_string(ItemManager::doll_item(v))));
        return out;
    }
    return {};
}

}  // namespace

// Has to match the views handled in clue_parts: lint_words takes its keys from here, so a view
// added only there would get no check for its words. The entries point at string literals, so they
// stay valid for the whole run.
const std::vector<std::string_view>& clue_views() {
    static const std::vector<std::string_view> kViews = {
        "YUKAE",    "WALL_FRONT",    "SYUZI",    "SYUZI1",    "SYUZI2",      "SYUZI3",
        "ZABUTON1", "ZABUTON2",      "ZABUTON3", "ZABUTON4",  "ZABUTON5",    "TOUROU1",
        "TOUROU2",  "TOUROU3",       "TOUROU4",  "TYOTIN",    "DENKI",       "MUKOU",
        "item.38",  "TURU",          "MARUDESK", "WALL_BACK", "SENRYOUOPEN", "ZABUTONPASSOPEN",
        "PHOTO",    "HANAHUDABACK",  "ZENI",     "SAIDAN",    "item.39",     "MAKIMONOOPEN",
        "MARK",     "KOKESIPASSOPEN"};
    return kViews;
}

// Returns an empty string when the view has no clue at present, before any words are looked up.
// Otherwise the joined parts go as the single argument into the view's own sentence. The engine's
// current state matters, so the result can change for the same view.
std::string clue_words(const Words& w, Lang l, Engine& e, std::string_view view) {
    std::vector<std::string> parts = clue_parts(w, l, e, view);
    if (parts.empty()) return {};
    return w.say(l, "clue." + std::string(view), {join(w, l, parts)});
}

}  // namespace tatami::access
