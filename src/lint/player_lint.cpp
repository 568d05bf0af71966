#include "lint/player_lint.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "navigation/atlas.h"
#include "player/dim_until.h"
#include "player/hint_manager.h"
#include "player/item_caption.h"
#include "player/settings_panel.h"
#include "player/text_label.h"

namespace tatami {

namespace {

std::string qt(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The string keys a behaviour draws.
std::vector<std::string> keys_of(const Behaviour& b, const player::HintData* hints) {
    std::vector<std::string> k;
    if (auto* t = dynamic_cast<const TextLabel*>(&b)) k.push_back(t->text);
    if (dynamic_cast<const ItemCaption*>(&b)) {
        for (int n = 1; n <= 30; ++n) {
            k.push_back("item.name." + std::to_string(n));
            k.push_back("item.desc." + std::to_string(n));
        }
        k.push_back("item.turn");
    }
    if (dynamic_cast<const HintManager*>(&b)) {
        for (int n = 1; n <= 3; ++n) k.push_back("hint.layer." + std::to_string(n));
        k.push_back("hint.off");
        k.push_back("hint.none");
        k.push_back("hint.unreadable");
        if (hints)
            for (const player::Hint& h : hints->hints)
                for (const char* layer : player::kLayers) k.push_back("hint." + h.id + "." + layer);
    }
    if (dynamic_cast<const SettingsPanel*>(&b))
        for (const char* s : {"settings.on", "settings.off", "settings.language_name"}) k.push_back(s);
    return k;
}

}  // namespace

void lint_scene_texts(Engine& e, std::vector<LoadIssue>& out) {
    player::HintData hints;
    std::vector<LoadIssue> ignored;  // check_hints reports the file's problems
    bool have_hints = player::read_hints(e.data_dir(), hints, ignored);
    std::vector<const SceneObject*> todo(e.roots().begin(), e.roots().end());
    while (!todo.empty()) {
        const SceneObject* o = todo.back();
        todo.pop_back();
        todo.insert(todo.end(), o->children.begin(), o->children.end());
        for (std::size_t bi = 0; bi < o->behaviours.size(); ++bi)
            for (const std::string& key : keys_of(*o->behaviours[bi], have_hints ? &hints : nullptr))
                for (int l = 0; l < player::kLanguages; ++l)
                    if (!player::text_picture(e, key, static_cast<player::Language>(l)))
                        out.push_back({o->origin_file, o->origin_path + "/behaviours/" + std::to_string(bi),
                                       qt(o->name) + " draws the string " + qt(key) + ", which has no " +
                                           player::kLanguageCode[l] +
                                           " picture: add it to data/strings and run tools/gen_text.py",
                                       false});
        // A control that cannot act now is drawn faded, and so must the words on it: a label
        // left at full strength over a faded plate reads as live.
        for (std::size_t bi = 0; bi < o->behaviours.size(); ++bi) {
            auto* dim = dynamic_cast<const DimUntil*>(o->behaviours[bi].get());
            if (!dim) continue;
            auto listed = [&](const SceneObject* c) {
                return std::any_of(dim->Dim_Go.begin(), dim->Dim_Go.end(),
                                   [&](const ObjRef& r) { return r.get() == c; });
            };
            for (const ObjRef& r : dim->Dim_Go) {
                const SceneObject* d = r.get();
                if (!d) continue;
                for (const SceneObject* c : d->children)
                    if (std::any_of(c->behaviours.begin(), c->behaviours.end(),
                                    [](const auto& b) { return dynamic_cast<const TextLabel*>(b.get()); }) &&
                        !listed(c))
                        out.push_back({o->origin_file, o->origin_path + "/behaviours/" + std::to_string(bi),
                                       qt(d->name) + " is dimmed but its label " + qt(c->name) +
                                           " is not: add it to Dim_Go",
                                       false});
            }
        }
    }
}

namespace {

using State = std::uint64_t;
constexpr int kMaxFlags = 64;
constexpr std::size_t kMaxStates = 4'000'000;  // far above the game's; a bound on a runaway file
constexpr int kMaxReports = 3;                 // uncovered states reported, of each kind

struct Model {
    std::map<std::string, int> index;  // flag -> bit
    std::vector<std::string> names;
    int bit(const std::string& f) {
        auto [it, fresh] = index.try_emplace(f, static_cast<int>(names.size()));
        if (fresh) names.push_back(f);
        return it->second;
    }
    State mask(const std::vector<std::string>& flags) {
        State m = 0;
        // A flag past the 64th gets no bit: the model reports the count before any walk.
        for (const auto& f : flags)
            if (int b = bit(f); b < kMaxFlags) m |= State{1} << b;
        return m;
    }
    std::string describe(State s) const {
        std::string r;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (s >> i & 1) r += (r.empty() ? "" : ", ") + names[i];
        return r.empty() ? "none" : r;
    }
};

struct Step {
    State needs = 0, unless = 0, done = 0, sets = 0;
    bool ending = false;
    std::vector<std::string> places;  // the place its first layer names, then the others it names
    // The items its layers send the player to pick out in the bar, each with the later items of
    // its slot (k + 10, k + 20) that the walk can raise: the slot shows the highest found.
    struct Shown {
        int item;
        std::vector<std::pair<int, State>> later;  // item, its flag's bit
    };
    std::vector<Shown> shows;
};

// One flag of a step, raised by itself: while the step's needs hold and its unless flags are 0,
// and, where the scene's controls raise it, while a view holding one of them is reachable.
struct Rise {
    int bit = 0;
    State needs = 0, unless = 0;
    State any = 0;  // an item use's items: at least one of them is held (0: none asked)
    const std::set<std::string>* views = nullptr;  // nullptr: no control of the scene raises it
};

// The check over one hints file: its names first, then every state its steps reach.
class HintCheck {
  public:
    HintCheck(const player::HintData& data, const ViewGraph& graph, const Registry& registry,
              std::vector<LoadIssue>& out)
        : data_(data), graph_(graph), registry_(registry), out_(out) {}

    // Every view and flag the file names exists, and some hint is the ending's.
    bool names() {
        for (const auto& [view, fs] : data_.gates) {
            view_ok(view, "/gates/" + view);
            flags_ok(fs, "/gates/" + view);
        }
        bool ending = false;
        for (const player::Hint& h : data_.hints) {
            view_ok(h.place, h.path + "/place");
            for (std::size_t i = 0; i < h.names.size(); ++i)
                view_ok(h.names[i], h.path + "/names/" + std::to_string(i));
            flags_ok(h.needs, h.path + "/needs");
            flags_ok(h.unless, h.path + "/unless");
            flags_ok(h.sets, h.path + "/sets");
            if (!h.done.empty()) flag_ok(h.done, h.path + "/done");
            ending |= h.ending;
        }
        if (!ending)
            error("/hints", "no hint is the ending's (\"ending\": true): every state would need one more"),
                names_ok_ = false;
        return names_ok_;
    }

    // The model: the flags the hints and gates name, and the locks of the opened views; false when
    // they are more flags than the walk holds.
    bool model() {
        for (const player::Hint& h : data_.hints) {
            Step s;
            s.needs = m_.mask(h.needs);
            s.unless = m_.mask(h.unless);
            if (!h.done.empty()) s.done = m_.mask({h.done});
            s.sets = m_.mask(h.sets);
            s.ending = h.ending;
            s.places.push_back(h.place);
            s.places.insert(s.places.end(), h.names.begin(), h.names.end());
            steps_.push_back(s);
            std::vector<std::string> raised = h.sets;
            if (!h.done.empty()) raised.insert(raised.begin(), h.done);
            // An item the step picks up lies behind what the step opens or does (its lock, its
            // item use): it rises once the step's other flags are 1.
            auto pickup = [](const std::string& f) { return f.rfind("ItemManager.haveItem", 0) == 0; };
            State behind = 0;
            for (const std::string& f : raised)
                if (!pickup(f)) behind |= m_.mask({f});
            for (const std::string& f : raised) {
                Rise r{m_.bit(f), steps_.back().needs | (pickup(f) ? behind : 0), steps_.back().unless, 0,
                       nullptr};
                auto v = graph_.raised_in.find(f);
                if (v != graph_.raised_in.end()) r.views = &v->second;
                if (auto u = graph_.use_items.find(f); u != graph_.use_items.end())
                    r.any = m_.mask(u->second);
                rises_.push_back(r);
            }
        }
        for (const auto& [view, fs] : data_.gates) gate_[view] |= m_.mask(fs);
        for (const auto& [view, flag] : graph_.lock_view) gate_[view] |= m_.mask({flag});
        for (std::size_t i = 0; i < steps_.size(); ++i) shown_items(data_.hints[i], steps_[i]);
        if (m_.names.size() > static_cast<std::size_t>(kMaxFlags)) {
            error("/hints", "the hints name " + std::to_string(m_.names.size()) +
                                " flags; the check walks at most " + std::to_string(kMaxFlags));
            return false;
        }
        for (auto& [v, g] : gate_) gate_bits_ |= g;
        ever_.assign(steps_.size(), false);
        return true;
    }

    // Every state the hints' steps reach from the empty record, before the ending's step; false when
    // they are too many to walk.
    bool walk() {
        while (!todo_.empty()) {
            State s = todo_.back();
            todo_.pop_back();
            visit(s);
            if (seen_.size() > kMaxStates) {
                error("/hints", "more than " + std::to_string(kMaxStates) + " states; the check stops");
                return false;
            }
        }
        return true;
    }

    std::size_t states() const { return seen_.size(); }

    // A warning for each hint that applied in no state of the walk.
    void unused() {
        for (std::size_t i = 0; i < steps_.size(); ++i)
            if (!ever_[i])
                out_.push_back({player::kHintsFile, data_.hints[i].path,
                                "hint " + qt(data_.hints[i].id) + " applies in no reachable state", true});
    }

  private:
    void error(const std::string& path, const std::string& msg) {
        out_.push_back({player::kHintsFile, path, msg, false});
    }

    void view_ok(const std::string& view, const std::string& path) {
        if (atlas::find(view) < 0) error(path, qt(view) + " is no view"), names_ok_ = false;
    }

    void flag_ok(const std::string& f, const std::string& path) {
        auto dot = f.find('.');
        const TypeInfo* t = dot == std::string::npos ? nullptr : registry_.find(f.substr(0, dot));
        const FieldInfo* fi = t ? t->field(f.substr(dot + 1)) : nullptr;
        if (!fi || fi->kind != FieldKind::Int) {
            error(path, qt(f) + " is no integer field of a manager (\"MoveManager.t2open\")");
            names_ok_ = false;
        }
    }

    void flags_ok(const std::vector<std::string>& fs, const std::string& path) {
        for (std::size_t i = 0; i < fs.size(); ++i) flag_ok(fs[i], path + "/" + std::to_string(i));
    }

    // The views a player has been shown a way into, for the gate flags of a state.
    const std::set<std::string>& reachable(State s) {
        State key = s & gate_bits_;
        auto it = reach_cache_.find(key);
        if (it != reach_cache_.end()) return it->second;
        std::set<std::string>& r = reach_cache_[key];
        std::vector<std::string> todo(graph_.walls.begin(), graph_.walls.end());
        while (!todo.empty()) {
            std::string v = todo.back();
            todo.pop_back();
            auto g = gate_.find(v);
            if (g != gate_.end() && (g->second & ~s)) continue;
            if (!r.insert(v).second) continue;
            auto e = graph_.entered.find(v);
            if (e != graph_.entered.end()) todo.insert(todo.end(), e->second.begin(), e->second.end());
        }
        return r;
    }

    // A later item whose flag no step raises is never found in the walk, so it gets no bit.
    void shown_items(const player::Hint& h, Step& st) {
        for (int n : h.shows) {
            Step::Shown sh{n, {}};
            for (int later = n + 10; later <= 30; later += 10) {
                auto it = m_.index.find("ItemManager.haveItem" + std::to_string(later));
                if (it != m_.index.end() && it->second < kMaxFlags)
                    sh.later.push_back({later, State{1} << it->second});
            }
            st.shows.push_back(sh);
        }
    }

    // The hint the control offers in state `s` (the first that applies) sends the player only to
    // items the bar shows then: an item whose slot shows a later one is named by that slot.
    void shown_check(std::size_t offered, State s) {
        for (const Step::Shown& sh : steps_[offered].shows) {
            int showing = 0;
            for (const auto& [later, bit] : sh.later)
                if (s & bit) showing = later;
            if (!showing || !shown_reported_.insert({offered, sh.item * 100 + showing}).second) continue;
            error(data_.hints[offered].path + "/shows",
                  "hint " + qt(data_.hints[offered].id) + " sends the player to item " +
                      std::to_string(sh.item) +
                      " in the bar, but once these flags are 1 its slot shows item " +
                      std::to_string(showing) + ": " + m_.describe(s) +
                      " (offer first a hint that names the slot by the item it shows)");
        }
    }

    static bool applies(const Step& st, State s) {
        return (st.needs & ~s) == 0 && (st.unless & s) == 0 && (st.done == 0 || (st.done & s) == 0);
    }

    // One state: the steps that apply in it, the states they lead to, and whether some hint that
    // applies points only to places the player has a way into.
    void visit(State s) {
        bool covered = false;
        std::string hidden_places;
        bool offered = false;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& st = steps_[i];
            if (!applies(st, s)) continue;
            ever_[i] = true;
            if (!offered) shown_check(i, s), offered = true;
            std::string hidden;  // the views it names that the player has no way into yet
            for (const std::string& v : st.places)
                if (!reachable(s).count(v)) hidden += (hidden.empty() ? "" : " ") + v;
            if (hidden.empty())
                covered = true;
            else
                hidden_places +=
                    (hidden_places.empty() ? "" : ", ") + data_.hints[i].id + " (" + hidden + ")";
        }
        // Every flag that can rise now, each on its own: the player takes what they like first.
        for (const Rise& r : rises_) {
            if (r.bit >= kMaxFlags || (s >> r.bit & 1) || (r.needs & ~s) || (r.unless & s)) continue;
            if (r.any && !(r.any & s)) continue;
            if (r.views && std::none_of(r.views->begin(), r.views->end(),
                                        [&](const std::string& v) { return reachable(s).count(v) != 0; }))
                continue;
            State n = s | State{1} << r.bit;
            if (seen_.insert(n).second) todo_.push_back(n);
        }
        if (!covered && hidden_places.empty() && none_++ < kMaxReports)
            error("/hints",
                  "no hint applies once these flags are 1 (a state a player reaches before the "
                  "ending): " +
                      m_.describe(s));
        else if (!covered && !hidden_places.empty() && hidden_++ < kMaxReports)
            error("/hints",
                  "every hint that applies names a place the player has not been shown a way into, "
                  "once these flags are 1: " +
                      m_.describe(s) + "; the hints: " + hidden_places);
    }

    const player::HintData& data_;
    const ViewGraph& graph_;
    const Registry& registry_;
    std::vector<LoadIssue>& out_;
    bool names_ok_ = true;
    Model m_;
    std::vector<Step> steps_;
    std::vector<Rise> rises_;
    std::map<std::string, State> gate_;  // view -> flags it waits for
    State gate_bits_ = 0;
    std::unordered_map<State, std::set<std::string>> reach_cache_;
    std::unordered_set<State> seen_{0};
    std::vector<State> todo_{0};
    std::vector<bool> ever_;                                // each step, whether it applied in some state
    int none_ = 0, hidden_ = 0;                             // uncovered states reported, of each kind
    std::set<std::pair<std::size_t, int>> shown_reported_;  // hint, item * 100 + the item shown
};

}  // namespace

std::size_t check_hints(const player::HintData& data, const ViewGraph& graph, const Registry& registry,
                        std::vector<LoadIssue>& out) {
    HintCheck check(data, graph, registry, out);
    if (!check.names() || !check.model() || !check.walk()) return 0;
    check.unused();
    return check.states();
}

}  // namespace tatami
