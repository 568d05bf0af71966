#include "lint/player_lint.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "lint/decision_diagram.h"
#include "navigation/atlas.h"
#include "player/dim_until.h"
#include "player/hint_manager.h"
#include "player/item_caption.h"
#include "player/settings_panel.h"
#include "player/text_label.h"
#include "player/text_size_layout.h"

namespace tatami {

namespace {

std::string qt(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The string keys a behaviour draws.
std::vector<std::string> keys_of(const Behaviour& b, const player::HintData* hints) {
    std::vector<std::string> k;
    if (auto* t = dynamic_cast<const TextLabel*>(&b)) k.push_back(t->text);
    if (dynamic_cast<const ItemCaption*>(&b))
        for (std::string& key : ItemCaption::keys()) k.push_back(std::move(key));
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
        for (const char* s : {"settings.on", "settings.off", "settings.language_name", "settings.size.100",
                              "settings.size.130", "settings.size.160"})
            k.push_back(s);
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
                for (int l = 0; l < player::kLanguages; ++l) {
                    // The larger sizes' pictures, where the string has them, count as drawn too.
                    for (int s = 1; s < player::kTextSizes; ++s)
                        player::text_picture(e, key, static_cast<player::Language>(l),
                                             static_cast<player::TextSize>(s));
                    if (!player::text_picture(e, key, static_cast<player::Language>(l)))
                        out.push_back({o->origin_file, o->origin_path + "/behaviours/" + std::to_string(bi),
                                       qt(o->name) + " draws the string " + qt(key) + ", which has no " +
                                           player::kLanguageCode[l] +
                                           " picture: add it to data/strings and run tools/gen_text.py",
                                       false});
                }
        // Each text size's place must read, and its pictures count as drawn.
        for (std::size_t bi = 0; bi < o->behaviours.size(); ++bi) {
            auto* lay = dynamic_cast<const TextSizeLayout*>(o->behaviours[bi].get());
            if (!lay) continue;
            for (const std::string* at : {&lay->At130, &lay->At160}) {
                TextSizeLayout::Place place;
                std::string why;
                if (!at->empty() && !TextSizeLayout::parse(e, *at, place, why))
                    out.push_back({o->origin_file, o->origin_path + "/behaviours/" + std::to_string(bi),
                                   qt(o->name) + ": TextSizeLayout: " + why, false});
            }
        }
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
using Ref = DecisionDiagram::Ref;
constexpr std::size_t kMaxNodes = 20'000'000;  // far above the game's; a bound on a runaway file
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
    std::vector<int> places;  // the place its first layer names, then the others it names
    // The items its layers send the player to pick out in the bar, each with the later items of
    // its slot (k + 10, k + 20) that the walk can raise: the slot shows the highest found.
    struct Shown {
        int item;
        std::vector<std::pair<int, State>> later;  // item, its flag's bit
    };
    std::vector<Shown> shows;
};

// A way out of a view, taken while its tests hold.
struct Way {
    int to;
    std::vector<int> tests;
};

// One flag raised by a control of the game in its view, on the game's own conditions.
struct Raise {
    int bit = 0;
    int view = 0;
    std::vector<int> also;    // views that must be reachable too
    std::vector<int> tests;   // the game's tests that must hold (with some slot selected)
    std::vector<State> held;  // each: one of these items found
};

// One flag raised by itself, whenever one of the game's controls raises it (on a graph of views
// alone, without the game's controls: while its step's needs hold and its unless flags are 0).
struct Rise {
    int bit = 0;
    State needs = 0, unless = 0;
};

using Views = std::vector<bool>;

// The check over one hints file: its names first, then every state the game lets a player reach.
class HintCheck {
  public:
    HintCheck(const player::HintData& data, const ViewGraph& graph, const Registry& registry,
              std::vector<LoadIssue>& out)
        : data_(data), graph_(graph), registry_(registry), out_(out) {}

    ~HintCheck() {
        for (auto& [p, v] : kept_) *p = v;  // the record as it was before the walk
        if (graph_.slot) *graph_.slot = kept_slot_;
    }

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

    // The model: the flags the hints and gates name, the items a control wants found, and each flag
    // the game raises that one of its tests reads; false when they are more than the walk holds.
    bool model() {
        for (const player::Hint& h : data_.hints) {
            Step s;
            s.needs = m_.mask(h.needs);
            s.unless = m_.mask(h.unless);
            if (!h.done.empty()) s.done = m_.mask({h.done});
            s.sets = m_.mask(h.sets);
            s.ending = h.ending;
            s.places.push_back(view(h.place));
            for (const std::string& n : h.names) s.places.push_back(view(n));
            steps_.push_back(s);
        }
        for (const auto& [v, fs] : data_.gates) gate_[view(v)] |= m_.mask(fs);
        for (const auto& [v, flag] : graph_.lock_view) gate_[view(v)] |= m_.mask({flag});
        model_read_flags();
        // The later items of a slot a hint sends the player to, where the game lets them be found:
        // each may hide the item the hint names.
        for (const player::Hint& h : data_.hints)
            for (int item : h.shows)
                for (int later = item + 10; later <= 30; later += 10) {
                    std::string f = "ItemManager.haveItem" + std::to_string(later);
                    if (std::any_of(graph_.raises.begin(), graph_.raises.end(),
                                    [&](const ViewGraph::Raise& r) { return r.flag == f; }))
                        m_.bit(f);
                }
        for (std::size_t b = 0; b < m_.names.size() && b < static_cast<std::size_t>(kMaxFlags); ++b)
            named_ |= State{1} << b;
        // The items a modelled flag's control wants found, until no more are added.
        for (std::size_t n = 0; n != m_.names.size();) {
            n = m_.names.size();
            for (const ViewGraph::Raise& r : graph_.raises)
                if (m_.index.count(r.flag))
                    for (const auto& group : r.held) m_.mask(group);
        }
        if (m_.names.size() > static_cast<std::size_t>(kMaxFlags)) {
            error("/hints", "the hints name " + std::to_string(m_.names.size()) +
                                " flags; the check walks at most " + std::to_string(kMaxFlags));
            return false;
        }
        for (std::size_t i = 0; i < steps_.size(); ++i) shown_items(data_.hints[i], steps_[i]);
        for (const std::string& w : graph_.walls) walls_.push_back(view(w));
        for (const auto& [from, tos] : graph_.entered)
            for (const std::string& to : tos) way(view(from), view(to), {});
        for (const ViewGraph::Way& w : graph_.ways) way(view(w.from), view(w.to), w.tests);
        for (const ViewGraph::Raise& r : graph_.raises) {
            auto it = m_.index.find(r.flag);
            if (it == m_.index.end()) continue;  // a flag nothing reads
            Raise x{it->second, view(r.view), {}, r.tests, {}};
            for (const std::string& v : r.also) x.also.push_back(view(v));
            for (const auto& group : r.held) x.held.push_back(m_.mask(group));
            raises_.push_back(std::move(x));
        }
        raises_of_.resize(static_cast<std::size_t>(kMaxFlags));
        for (std::size_t i = 0; i < raises_.size(); ++i)
            if (raises_[i].bit < kMaxFlags) raises_of_[static_cast<std::size_t>(raises_[i].bit)].push_back(i);
        hint_rises();
        for (const ViewGraph::Raise& r : graph_.raises) {
            auto it = m_.index.find(r.flag);
            if (it == m_.index.end()) continue;
            for (const auto& group : r.held) {
                State g = m_.mask(group);
                for (int b = 0; b < kMaxFlags; ++b)
                    if (g >> b & 1) wanted_by_[b] |= State{1} << it->second;
            }
        }
        bind_record();
        ever_.assign(steps_.size(), false);
        return true;
    }

    // Every record the game's controls reach from the empty one, flag by flag in any order, held
    // at once as one set (a decision diagram over the flags); then the records of that set where
    // the hints fall short, each read again on its own for the report. False when the game's
    // tests read the record in a way the set cannot follow, or the set grows past its bound.
    bool walk() {
        dd_ = std::make_unique<DecisionDiagram>(static_cast<int>(m_.names.size()));
        DecisionDiagram& d = *dd_;
        const std::size_t n = m_.names.size();
        // The views the player has a way into, each as the set of records where they have.
        std::vector<std::vector<std::pair<int, Ref>>> into(view_names_.size());
        for (std::size_t from = 0; from < ways_.size(); ++from)
            for (const Way& w : ways_[from])
                into[static_cast<std::size_t>(w.to)].push_back({static_cast<int>(from), hold_set(w.tests)});
        if (!tests_ok_) return false;
        std::vector<bool> wall(view_names_.size(), false);
        for (int v : walls_) wall[static_cast<std::size_t>(v)] = true;
        in_.assign(view_names_.size(), DecisionDiagram::kNone);
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t v = 0; v < view_names_.size(); ++v) {
                Ref r = wall[v] ? DecisionDiagram::kAll : DecisionDiagram::kNone;
                for (const auto& [from, h] : into[v])
                    r = d.either(r, d.both(in_[static_cast<std::size_t>(from)], h));
                if (auto g = gate_.find(static_cast<int>(v)); g != gate_.end())
                    r = d.both(r, all_of(g->second));
                if (r != in_[v]) in_[v] = r, grew = true;
            }
        }
        // Where each flag's controls raise it, and where it can rise now (0, and its rise's own
        // conditions: the hints' needs only on a graph of views without the game's controls).
        std::vector<Ref> raised(n, raises_.empty() ? DecisionDiagram::kAll : DecisionDiagram::kNone);
        for (const Raise& r : raises_) {
            Ref f = d.both(in_[static_cast<std::size_t>(r.view)], hold_set(r.tests));
            for (int v : r.also) f = d.both(f, in_[static_cast<std::size_t>(v)]);
            for (State h : r.held) f = d.both(f, any_of(h));
            raised[static_cast<std::size_t>(r.bit)] = d.either(raised[static_cast<std::size_t>(r.bit)], f);
        }
        if (!tests_ok_) return false;
        can_.assign(n, DecisionDiagram::kNone);
        for (const Rise& r : rises_) {
            if (r.bit >= kMaxFlags) continue;
            Ref f = d.both(d.no(d.bit(r.bit)), d.both(all_of(r.needs), d.no(any_of(r.unless))));
            f = d.both(f, raised[static_cast<std::size_t>(r.bit)]);
            can_[static_cast<std::size_t>(r.bit)] = d.either(can_[static_cast<std::size_t>(r.bit)], f);
        }
        // Which step applies, and which is offered (the first that applies).
        applies_.clear();
        first_.clear();
        Ref before = DecisionDiagram::kNone, at_end = DecisionDiagram::kNone;
        for (const Step& st : steps_) {
            Ref a = d.both(all_of(st.needs), d.no(any_of(st.unless | st.done)));
            applies_.push_back(a);
            first_.push_back(d.both(a, d.no(before)));
            if (st.ending) at_end = d.either(at_end, first_.back());
            before = d.either(before, a);
        }
        // Past the ending's hint the player walks out: nothing rises any more. An item wanted
        // only by controls whose flags are all 1 changes nothing: it is left where it lies.
        std::vector<Ref> step(n, DecisionDiagram::kNone);
        for (std::size_t b = 0; b < n; ++b) {
            Ref allow = named_ >> b & 1 ? DecisionDiagram::kAll : d.no(all_of(wanted_by_[b]));
            step[b] = d.both(can_[b], d.both(allow, d.no(at_end)));
        }
        reach_ = d.one(0);
        for (Ref was = DecisionDiagram::kNone; was != reach_;) {
            was = reach_;
            for (std::size_t b = 0; b < n; ++b) {
                if (step[b] == DecisionDiagram::kNone) continue;
                Ref from = d.both(reach_, step[b]);
                if (from == DecisionDiagram::kNone) continue;
                reach_ = d.either(
                    reach_, d.both(d.bit(static_cast<int>(b)), d.fixed(from, static_cast<int>(b), false)));
            }
            if (d.nodes() > kMaxNodes) {
                error("/hints", "the set of reachable records outgrew " + std::to_string(kMaxNodes) +
                                    " nodes; the check stops");
                return false;
            }
        }
        report();
        return true;
    }

    std::size_t states() { return static_cast<std::size_t>(dd_->count(reach_)); }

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

    void view_ok(const std::string& v, const std::string& path) {
        if (atlas::find(v) < 0) error(path, qt(v) + " is no view"), names_ok_ = false;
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

    int view(const std::string& v) {
        auto [it, fresh] = view_index_.try_emplace(v, static_cast<int>(view_names_.size()));
        if (fresh) view_names_.push_back(v), ways_.emplace_back();
        return it->second;
    }

    void way(int from, int to, std::vector<int> tests) { ways_[from].push_back({to, std::move(tests)}); }

    // The flags the game's controls raise, each whenever its control's own tests let it (the
    // hints' order plays no part: a player takes things in any order the game allows). On a graph
    // of views alone, without the game's controls, a flag a step raises rises once the step's
    // needs hold.
    void hint_rises() {
        State stepped = 0;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const player::Hint& h = data_.hints[i];
            std::vector<std::string> raised = h.sets;
            if (!h.done.empty()) raised.insert(raised.begin(), h.done);
            for (const std::string& f : raised) {
                if (raises_.empty())
                    rises_.push_back({m_.bit(f), steps_[i].needs, steps_[i].unless});
                else
                    rises_.push_back({m_.bit(f), 0, 0});
                stepped |= State{1} << rises_.back().bit;
            }
        }
        for (const Raise& r : raises_)
            if (!(stepped >> r.bit & 1)) rises_.push_back({r.bit, 0, 0}), stepped |= State{1} << r.bit;
    }

    // Whether one of the game's controls raises flag `bit` in state `s`: in a view the player
    // reaches, with the views it also wants, the items found and its tests holding. Without any
    // of the game's controls (a graph of views only) every flag a step raises does.
    bool game_raises(int bit, State s, const Views& reach) {
        if (raises_.empty()) return true;
        auto in = [&](int v) { return reach[static_cast<std::size_t>(v)]; };
        for (std::size_t i : raises_of_[static_cast<std::size_t>(bit)]) {
            const Raise& r = raises_[i];
            if (!in(r.view) || !std::all_of(r.also.begin(), r.also.end(), in)) continue;
            if (!std::all_of(r.held.begin(), r.held.end(), [&](State h) { return (h & s) != 0; })) continue;
            if (hold(r.tests, s)) return true;
        }
        return false;
    }

    // --- the record the game's tests read ---

    // Every flag the game raises that one of its tests reads is modelled: a test reads a flag when
    // raising it alone changes the test's answer, on the empty record or on one with every other
    // such flag raised (the game's tests are plain conditions on flags).
    void model_read_flags() {
        if (!graph_.field || graph_.tests.empty()) return;
        std::vector<std::string> raised;
        for (const ViewGraph::Raise& r : graph_.raises)
            if (graph_.field(r.flag)) raised.push_back(r.flag);
        for (const auto& [f, b] : m_.index)
            if (graph_.field(f)) raised.push_back(f);
        std::sort(raised.begin(), raised.end());
        raised.erase(std::unique(raised.begin(), raised.end()), raised.end());
        std::vector<std::int32_t*> ptrs;
        for (const std::string& f : raised) ptrs.push_back(keep(graph_.field(f)));
        auto answers = [&] {
            std::vector<bool> a;
            for (int slot = 0; slot <= 10; ++slot) {
                if (graph_.slot) *graph_.slot = slot;
                for (const auto& t : graph_.tests) a.push_back(t());
            }
            return a;
        };
        for (int base : {0, 1}) {
            for (std::int32_t* p : ptrs) *p = base;
            std::vector<bool> before = answers();
            for (std::size_t i = 0; i < ptrs.size(); ++i) {
                *ptrs[i] = 1 - base;
                if (answers() != before) m_.bit(raised[i]);
                *ptrs[i] = base;
            }
        }
        for (std::int32_t* p : ptrs) *p = 0;
    }

    std::int32_t* keep(std::int32_t* p) {
        if (p && std::none_of(kept_.begin(), kept_.end(), [p](const auto& k) { return k.first == p; }))
            kept_.push_back({p, *p});
        return p;
    }

    // Which integer of the record each bit is, which bits the ways' tests read, and which items
    // make a slot selectable.
    void bind_record() {
        if (graph_.slot) kept_slot_ = *graph_.slot;
        record_.assign(m_.names.size(), nullptr);
        for (std::size_t b = 0; b < m_.names.size(); ++b)
            if (graph_.field) record_[b] = keep(graph_.field(m_.names[b]));
        for (int k = 1; k <= 10; ++k) {
            for (int n = k; n <= 30; n += 10)
                if (auto it = m_.index.find("ItemManager.haveItem" + std::to_string(n)); it != m_.index.end())
                    slot_items_[k] |= State{1} << it->second;
        }
    }

    void write(State s) {
        for (std::size_t b = 0; b < record_.size(); ++b)
            if (record_[b]) *record_[b] = static_cast<std::int32_t>(s >> b & 1);
    }

    // Whether the tests hold with some slot the player can select: nothing, or one holding an item.
    bool hold(const std::vector<int>& tests, State s) {
        if (tests.empty()) return true;
        auto all = [&] {
            for (int t : tests)
                if (!graph_.tests[static_cast<std::size_t>(t)]()) return false;
            return true;
        };
        if (!graph_.slot) return all();
        bool ok = false;
        for (int slot = 0; slot <= 10 && !ok; ++slot) {
            if (slot && !(s & slot_items_[slot])) continue;
            *graph_.slot = slot;
            ok = all();
        }
        *graph_.slot = 0;
        return ok;
    }

    // --- the same tests, as sets of records ---

    Ref all_of(State m) {
        Ref f = DecisionDiagram::kAll;
        for (int b = 0; b < kMaxFlags; ++b)
            if (m >> b & 1) f = dd_->both(f, dd_->bit(b));
        return f;
    }

    Ref any_of(State m) {
        Ref f = DecisionDiagram::kNone;
        for (int b = 0; b < kMaxFlags; ++b)
            if (m >> b & 1) f = dd_->either(f, dd_->bit(b));
        return f;
    }

    // The records where the game's test `t` holds with slot `slot` selected. The flags it reads
    // are those whose change alone changes its answer, from the empty record, the full one or a
    // few others; the set built on them must then agree with the test on many more records, or
    // the check stops (a test the set would get wrong).
    Ref test_set(int t, int slot) {
        auto [it, fresh] = test_sets_.try_emplace({t, slot}, DecisionDiagram::kNone);
        if (!fresh) return it->second;
        const State every = m_.names.size() >= 64 ? ~State{0} : (State{1} << m_.names.size()) - 1;
        auto ask = [&](State s) {
            write(s);
            if (graph_.slot) *graph_.slot = slot;
            bool r = graph_.tests[static_cast<std::size_t>(t)]();
            if (graph_.slot) *graph_.slot = 0;
            return r;
        };
        State mix = 0x9e3779b97f4a7c15ULL;
        auto next = [&mix, every] {
            mix ^= mix << 13, mix ^= mix >> 7, mix ^= mix << 17;
            return mix & every;
        };
        std::vector<State> bases{0, every};
        for (int i = 0; i < 8; ++i) bases.push_back(next());
        State reads = 0;
        for (State base : bases) {
            bool a = ask(base);
            for (std::size_t b = 0; b < m_.names.size(); ++b)
                if (ask(base ^ State{1} << b) != a) reads |= State{1} << b;
        }
        std::vector<int> bits;
        for (std::size_t b = 0; b < m_.names.size(); ++b)
            if (reads >> b & 1) bits.push_back(static_cast<int>(b));
        if (bits.size() > 16) {
            error("/hints", "one of the game's tests reads " + std::to_string(bits.size()) +
                                " flags; the check follows at most 16");
            tests_ok_ = false;
            return it->second;
        }
        Ref f = dd_->build(bits, ask);
        for (int i = 0; i < 256; ++i)
            if (State s = next(); ask(s) != dd_->holds(f, s)) {
                error("/hints",
                      "one of the game's tests answers on these flags otherwise than on the flags "
                      "it was seen to read: " +
                          m_.describe(s));
                tests_ok_ = false;
                break;
            }
        return it->second = f;
    }

    // The records where every test of `tests` holds with some slot the player can select:
    // nothing, or one holding an item.
    Ref hold_set(const std::vector<int>& tests) {
        if (tests.empty()) return DecisionDiagram::kAll;
        auto [it, fresh] = hold_sets_.try_emplace(tests, DecisionDiagram::kNone);
        if (!fresh) return it->second;
        Ref any = DecisionDiagram::kNone;
        for (int slot = 0; slot <= (graph_.slot ? 10 : 0); ++slot) {
            Ref f = slot ? any_of(slot_items_[slot]) : DecisionDiagram::kAll;
            for (int t : tests) f = dd_->both(f, test_set(t, slot));
            any = dd_->either(any, f);
        }
        return it->second = any;
    }

    // The records of the walk where the hints fall short, a few of each kind, each read again
    // on its own (`check`), which says what is wrong there; and the hints that apply nowhere.
    void report() {
        DecisionDiagram& d = *dd_;
        Ref covered = DecisionDiagram::kNone, some = DecisionDiagram::kNone, stuck = DecisionDiagram::kNone;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& st = steps_[i];
            Ref placed = applies_[i];
            for (int v : st.places) placed = d.both(placed, in_[static_cast<std::size_t>(v)]);
            covered = d.either(covered, placed);
            some = d.either(some, applies_[i]);
            ever_[i] = d.both(reach_, applies_[i]) != DecisionDiagram::kNone;
            if (!st.ending) {
                Ref moves = DecisionDiagram::kNone;
                for (int b = 0; b < kMaxFlags; ++b)
                    if ((st.done | st.sets) >> b & 1)
                        moves = d.either(moves, can_[static_cast<std::size_t>(b)]);
                stuck = d.either(stuck, d.both(first_[i], d.no(moves)));
            }
        }
        Ref bare = d.both(reach_, d.no(covered));
        std::vector<Ref> faults{d.both(bare, d.no(some)), d.both(bare, some), d.both(reach_, stuck)};
        std::vector<int> most{kMaxReports, kMaxReports, kMaxReports};
        // An item the offered hint names, while its slot shows a later one: once for each.
        for (std::size_t i = 0; i < steps_.size(); ++i)
            for (const Step::Shown& sh : steps_[i].shows)
                for (std::size_t k = 0; k < sh.later.size(); ++k) {
                    Ref f = d.both(d.both(reach_, first_[i]), all_of(sh.later[k].second));
                    for (std::size_t j = k + 1; j < sh.later.size(); ++j)
                        f = d.both(f, d.no(all_of(sh.later[j].second)));
                    faults.push_back(f);
                    most.push_back(1);
                }
        for (std::size_t k = 0; k < faults.size(); ++k)
            for (int m = 0; m < most[k]; ++m) {
                State s = 0;
                if (!d.first(faults[k], s)) break;
                if (!check(s))
                    error("/hints", "the walk's set of records and its check of one record disagree on " +
                                        m_.describe(s));
                faults[k] = d.both(faults[k], d.no(d.one(s)));
            }
    }

    // The views a player has a way into in state `s` (the record written for it).
    Views reachable(State s) {
        Views r(view_names_.size(), false);
        std::vector<int> todo(walls_.begin(), walls_.end());
        while (!todo.empty()) {
            int v = todo.back();
            todo.pop_back();
            if (r[static_cast<std::size_t>(v)]) continue;
            auto g = gate_.find(v);
            if (g != gate_.end() && (g->second & ~s)) continue;
            r[static_cast<std::size_t>(v)] = true;
            for (const Way& w : ways_[static_cast<std::size_t>(v)])
                if (!r[static_cast<std::size_t>(w.to)] && hold(w.tests, s)) todo.push_back(w.to);
        }
        return r;
    }

    // A later item the game never lets the player find gets no bit.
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
    bool shown_check(std::size_t offered, State s) {
        bool wrong = false;
        for (const Step::Shown& sh : steps_[offered].shows) {
            int showing = 0;
            for (const auto& [later, bit] : sh.later)
                if (s & bit) showing = later;
            wrong |= showing != 0;
            if (!showing || !shown_reported_.insert({offered, sh.item * 100 + showing}).second) continue;
            error(data_.hints[offered].path + "/shows",
                  "hint " + qt(data_.hints[offered].id) + " sends the player to item " +
                      std::to_string(sh.item) +
                      " in the bar, but once these flags are 1 its slot shows item " +
                      std::to_string(showing) + ": " + m_.describe(s) +
                      " (offer first a hint that names the slot by the item it shows)");
        }
        return wrong;
    }

    static bool applies(const Step& st, State s) {
        return (st.needs & ~s) == 0 && (st.unless & s) == 0 && (st.done == 0 || (st.done & s) == 0);
    }

    // One record on its own: the flags the game lets rise in it, the steps that apply, and whether
    // some hint that applies points only to places the player has a way into, the offered one to
    // something the player can do now and to items the bar shows. True when something is wrong
    // there (reported, up to a few of each kind).
    bool check(State s) {
        write(s);
        const Views reach = reachable(s);
        auto in = [&](int v) { return reach[static_cast<std::size_t>(v)]; };
        State can = 0;
        for (const Rise& r : rises_) {
            if (r.bit >= kMaxFlags || (s >> r.bit & 1) || (can >> r.bit & 1) || (r.needs & ~s) ||
                (r.unless & s))
                continue;
            write(s);
            if (game_raises(r.bit, s, reach)) can |= State{1} << r.bit;
        }
        write(s);
        bool covered = false, wrong = false;
        std::string hidden_places;
        bool offered = false;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& st = steps_[i];
            if (!applies(st, s)) continue;
            if (!offered) {
                offered = true;
                wrong |= shown_check(i, s);
                if (!st.ending && !((st.done | st.sets) & can)) {
                    wrong = true;
                    if (stuck_++ < kMaxReports)
                        error(data_.hints[i].path,
                              "hint " + qt(data_.hints[i].id) +
                                  " is offered once these flags are 1: " + m_.describe(s) +
                                  "; but the game lets none of its flags rise then (what else does it wait "
                                  "for?)");
                }
            }
            std::string hidden;  // the views it names that the player has no way into yet
            for (int v : st.places)
                if (!in(v)) hidden += (hidden.empty() ? "" : " ") + view_names_[static_cast<std::size_t>(v)];
            if (hidden.empty())
                covered = true;
            else
                hidden_places +=
                    (hidden_places.empty() ? "" : ", ") + data_.hints[i].id + " (" + hidden + ")";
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
        return wrong || !covered;
    }

    const player::HintData& data_;
    const ViewGraph& graph_;
    const Registry& registry_;
    std::vector<LoadIssue>& out_;
    bool names_ok_ = true;
    Model m_;
    std::vector<Step> steps_;
    std::vector<Rise> rises_;
    std::vector<Raise> raises_;
    std::vector<std::vector<std::size_t>> raises_of_;  // bit -> its raises
    std::map<std::string, int> view_index_;
    std::vector<std::string> view_names_;
    std::vector<std::vector<Way>> ways_;  // view -> its ways out
    std::vector<int> walls_;
    std::map<int, State> gate_;          // view -> flags it waits for
    std::vector<std::int32_t*> record_;  // bit -> the record's integer (nullptr: none)
    std::vector<std::pair<std::int32_t*, std::int32_t>> kept_;
    std::int32_t kept_slot_ = 0;
    State slot_items_[11] = {};
    State named_ = 0;                  // the bits hints name or the game's tests read
    State wanted_by_[kMaxFlags] = {};  // bit -> the flags whose controls want it found
    std::unique_ptr<DecisionDiagram> dd_;
    bool tests_ok_ = true;
    std::map<std::pair<int, int>, Ref> test_sets_;  // test, slot -> the records where it holds
    std::map<std::vector<int>, Ref> hold_sets_;
    std::vector<Ref> in_;                                   // view -> the records where it is reachable
    std::vector<Ref> can_;                                  // bit -> the records where it can rise now
    std::vector<Ref> applies_, first_;                      // step -> where it applies, is offered
    Ref reach_ = DecisionDiagram::kNone;                    // every record the player can reach
    std::vector<bool> ever_;                                // each step, whether it applied in some state
    int none_ = 0, hidden_ = 0, stuck_ = 0;                 // states reported, of each kind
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
