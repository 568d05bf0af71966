// The game-aware data checks of `tatami lint`. They run on a loaded scene (no frame is run), walk
// its tree and read the navigation's tables, so the rules follow the game's own code: a hotspot
// enters the views its operation opens, a fade hotspot the view its passage leads to, a lock's open
// control the lock's opened view.
//
// data/lint.json (optional) holds what is meant to be so, each with a reason:
//   {
//     "overlap": [{"objects": ["A_Spot", "B_Spot"], "reason": "..."}],   // may overlap each other
//     "unbound": [{"operation": "MoveManager.AAABack2", "reason": "..."}]  // bound by no control
//   }
//
// Last, every picture under data/pictures must be drawn by something: named by a scene (building
// a scene interns every picture it names) or drawn by the code itself (the advertising stand-in,
// the save's notices).
// One that nothing draws is dead weight, shipped and installed for nothing.
#include "lint/game_lint.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "access/access_lint.h"
#include "host/loading_sign.h"
#include "host/save_notices.h"
#include "inventory/item_manager.h"
#include "lint/player_lint.h"
#include "navigation/atlas.h"
#include "navigation/hotspot_table.h"
#include "navigation/move_manager.h"
#include "navigation/turning.h"
#include "platform/ads/local_ad_client.h"
#include "platform/scene/data_file.h"
#include "player/language.h"
#include "player/room_look.h"
#include "player/text_label.h"
#include "puzzles/button_pass_manager.h"
#include "puzzles/puzzle_table.h"
#include "sequences/lock_table.h"
#include "title/ignore_touch.h"

namespace tatami {

namespace {

using json = nlohmann::ordered_json;

constexpr float kCellW = 700, kCellH = 600;       // a view, around its cell's centre
constexpr float kCanvasW = 720, kCanvasH = 1280;  // around the canvas centre
constexpr float kMinTap = 64;
constexpr float kSlack = 0.01f;  // float sums of positions
const char* const kLintFile = "lint.json";

struct Box {
    float x0, y0, x1, y1;
    bool inside(float hw, float hh) const {
        return x0 >= -hw - kSlack && x1 <= hw + kSlack && y0 >= -hh - kSlack && y1 <= hh + kSlack;
    }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string num(float v) {
    float r = std::round(v);
    if (std::fabs(v - r) < 0.01f) return std::to_string(static_cast<long>(r));
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}
std::string span(const Box& b) {
    return "x " + num(b.x0) + " … " + num(b.x1) + ", y " + num(b.y0) + " … " + num(b.y1);
}
std::string qt(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// What data/lint.json allows, and whether each entry was needed.
struct Allowances {
    struct Group {
        std::set<std::string> objects;
        std::string path;
        bool used = false;
    };
    struct Unbound {
        std::string type, op, path;
        bool used = false;
    };
    std::vector<Group> overlap;
    std::vector<Unbound> unbound;
};

void read_allowances(const std::filesystem::path& data, Allowances& a, std::vector<LoadIssue>& out) {
    auto error = [&](const std::string& path, const std::string& msg) {
        out.push_back({kLintFile, path, msg, false});
    };
    std::string text, why;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(data / kLintFile, ec)))
        return;  // no file: nothing is allowed
    if (!read_data_file(data / kLintFile, DataKind::Lint, text, why)) return error("", why);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& ex) {
        error("", std::string("not valid JSON: ") + ex.what());
        return;
    }
    if (!j.is_object()) return error("", "data/lint.json holds a JSON object");
    // Every entry is an object with the given string keys and a non-empty "reason".
    auto entries = [&](const char* key, std::initializer_list<const char*> keys, auto&& take) {
        if (!j.contains(key)) return;
        const json& list = j[key];
        std::string lp = std::string("/") + key;
        if (!list.is_array()) return error(lp, "must be a list of entries");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string ep = lp + "/" + std::to_string(i);
            const json& e = list[i];
            if (!e.is_object()) {
                error(ep, "an entry is an object with a \"reason\"");
                continue;
            }
            bool ok = true;
            for (auto& [k, v] : e.items()) {
                bool known = k == "reason";
                for (const char* want : keys) known |= k == want;
                if (!known) error(ep + "/" + k, "unknown key \"" + k + "\""), ok = false;
            }
            if (!e.contains("reason") || !e["reason"].is_string() || e["reason"].get<std::string>().empty())
                error(ep + "/reason", "every entry gives its reason"), ok = false;
            for (const char* want : keys)
                if (!e.contains(want))
                    error(ep + "/" + want, std::string("needs \"") + want + "\""), ok = false;
            if (ok) take(e, ep);
        }
    };
    for (auto& [k, v] : j.items())
        if (k != "comment" && k != "overlap" && k != "unbound") error("/" + k, "unknown key \"" + k + "\"");
    entries("overlap", {"objects"}, [&](const json& e, const std::string& ep) {
        const json& names = e["objects"];
        if (!names.is_array() || names.size() < 2)
            return error(ep + "/objects", "must list at least two object names");
        Allowances::Group g{{}, ep};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string())
                return error(ep + "/objects/" + std::to_string(i), "must be an object name");
            g.objects.insert(names[i].get<std::string>());
        }
        a.overlap.push_back(std::move(g));
    });
    entries("unbound", {"operation"}, [&](const json& e, const std::string& ep) {
        std::string s = e["operation"].is_string() ? e["operation"].get<std::string>() : "";
        auto dot = s.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
            return error(ep + "/operation", "an operation is \"Type.Operation\"");
        a.unbound.push_back({s.substr(0, dot), s.substr(dot + 1), ep});
    });
}

LoadIssue issue_at(const SceneObject& o, std::string suffix, std::string msg) {
    return {o.origin_file, o.origin_path + suffix, std::move(msg), false};
}

bool tappable(const SceneObject& o) {
    return o.control && !o.control->bindings.empty() && !dynamic_cast<const IgnoreTouch*>(o.control.get());
}

std::string_view op_of(const Binding& b) {
    std::string_view l = b.label;
    auto dot = l.rfind('.');
    return dot == std::string_view::npos ? l : l.substr(dot + 1);
}

// The checks of one loaded scene, and what the whole game's checks gather from it.
class SceneLint {
  public:
    SceneLint(Engine& e, Allowances& allow, std::vector<LoadIssue>& out) : e_(e), allow_(allow), out_(out) {}

    void run() {
        for (SceneObject* r : e_.roots()) collect(r);
        for (SceneObject* o : objects_) {
            if (!mm_)
                if (MoveManager* m = o->find_behaviour<MoveManager>()) mm_ = m;
            if (!im_)
                if (ItemManager* i = o->find_behaviour<ItemManager>()) im_ = i;
        }
        if (mm_) mm_->find_neighbours();  // the hotspots' tests read the inventory through it
        if (mm_ && mm_->move) {
            for (SceneObject* c : mm_->move->children)
                if (atlas::find(c->name) >= 0) cells_[c->name] = c;
        }
        check_places();
        check_overlaps();
        if (!cells_.empty()) {
            gather_entries();
            check_back_map();
            check_items();
            check_panels();
        }
    }

    // The views and what enters them, for the hints' check; empty on a scene without the atlas.
    ViewGraph view_graph() const {
        ViewGraph g;
        if (cells_.empty()) return g;
        for (const char* w : {"WALL_FRONT", "WALL_RIGHT", "WALL_BACK", "WALL_LEFT"})
            if (cells_.count(w)) g.walls.emplace_back(w);
        g.entered = entered_;
        // A lock's opened view waits for the lock where opening it is the way in (not where the
        // open control lies behind that view, as the last lock's on the far shore).
        for (const auto& lk : sequences::lock_targets())
            if (lock_views_.count(std::string(lk.view)))
                g.lock_view[std::string(lk.view)] = "MoveManager.t" + std::to_string(lk.lock) + "open";
        g.ways = ways_;
        g.raises = raises_;
        for (std::size_t i : stand_raises_) g.raises[i].also = stand_views_;
        g.tests = tests_;
        if (mm_ && im_) {
            MoveManager* mm = mm_;
            ItemManager* im = im_;
            g.field = [mm, im](const std::string& flag) -> std::int32_t* {
                auto dot = flag.find('.');
                if (dot == std::string::npos) return nullptr;
                Behaviour* b = flag.substr(0, dot) == "MoveManager"   ? static_cast<Behaviour*>(mm)
                               : flag.substr(0, dot) == "ItemManager" ? static_cast<Behaviour*>(im)
                                                                      : nullptr;
                const FieldInfo* f = b ? b->type().field(flag.substr(dot + 1)) : nullptr;
                return f && f->kind == FieldKind::Int ? static_cast<std::int32_t*>(f->ptr(*b)) : nullptr;
            };
            g.slot = &im->item_Flame_Set;
        }
        return g;
    }

    // Every item-use target a hint's solution taps shows a sign there in the state the hint applies
    // in (its needs 1, the rest 0): a look of the player's layer (a glint, the pulls' arrows) that
    // overlaps the target's control and is shown then. The target itself draws nothing.
    void check_signs(const player::HintData& hints, std::vector<LoadIssue>& out) const {
        std::map<std::string, SceneObject*> by_name;
        std::vector<std::pair<const SceneObject*, const RoomLook*>> looks;
        for (SceneObject* o : objects_) {
            by_name.emplace(o->name, o);
            for (const auto& b : o->behaviours)
                if (auto* rl = dynamic_cast<const RoomLook*>(b.get()))
                    for (const ObjRef& r : rl->Look_Go)
                        if (r.get()) looks.push_back({r.get(), rl});
        }
        std::set<std::pair<std::string, std::string>> told;  // hint, target
        for (const player::Hint& h : hints.hints) {
            std::set<std::string> on(h.needs.begin(), h.needs.end());
            auto is = [&](const std::string& f) { return on.count(f) != 0; };
            for (const std::string& line : h.solution) {
                if (line.rfind("tap ", 0) != 0) continue;
                auto it = by_name.find(line.substr(4));
                if (it == by_name.end() || !it->second->control || it->second->image.picture) continue;
                const SceneObject& t = *it->second;
                bool use = false;
                for (const Binding& b : t.control->bindings)
                    use |= dynamic_cast<ItemManager*>(b.target) && op_of(b).size() > 4 &&
                           op_of(b).substr(op_of(b).size() - 4) == "_ari";
                SceneObject* cell = cell_of(&t);
                if (!use || !cell) continue;
                Box tb = box_of(t, cell);
                bool signed_ = false;
                for (auto& [o, rl] : looks) {
                    if (cell_of(o) != cell) continue;
                    if ((!rl->flag.empty() && !is(rl->flag)) || (!rl->also.empty() && !is(rl->also)) ||
                        (!rl->unless.empty() && is(rl->unless)))
                        continue;
                    float x = 0, y = 0;
                    for (const SceneObject* p = o; p && p != cell; p = p->parent)
                        x += p->pos.x, y += p->pos.y;
                    Box lb{x - o->image.w / 2, y - o->image.h / 2, x + o->image.w / 2, y + o->image.h / 2};
                    signed_ |= lb.overlaps(tb);
                }
                if (!signed_ && told.insert({h.id, t.name}).second)
                    out.push_back({player::kHintsFile, h.path + "/solution",
                                    "hint " + qt(h.id) + " sends the player to tap " + qt(t.name) + " on " +
                                        qt(cell->name) +
                                        ", where nothing is drawn to show that it takes a tap once these flags "
                                        "are 1: " +
                                        (h.needs.empty() ? std::string("none") : [&] {
                                            std::string r;
                                            for (const auto& f : h.needs) r += (r.empty() ? "" : ", ") + f;
                                            return r;
                                        }()) +
                                        " (add a sign over it: a look of tools/art/looks.py)",
                                    false});
            }
        }
    }

    // Public operations bound by some control of the scene, as "Type.Operation"; types present.
    std::set<std::string> bound;
    std::map<std::string, std::pair<const SceneObject*, std::size_t>> types;  // first carrier

  private:
    void collect(SceneObject* o) {
        objects_.push_back(o);
        for (std::size_t i = 0; i < o->behaviours.size(); ++i)
            types.try_emplace(o->behaviours[i]->type().name, o, i);
        if (o->control)
            for (const Binding& b : o->control->bindings)
                if (b.target) bound.insert(b.target->type().name + "." + std::string(op_of(b)));
        for (SceneObject* c : o->children) collect(c);
    }

    // The cell `o` lies in (at any depth), or nullptr.
    SceneObject* cell_of(const SceneObject* o) const {
        if (!mm_ || !mm_->move) return nullptr;
        for (; o && o->parent; o = o->parent)
            if (o->parent == mm_->move.get())
                return cells_.count(o->name) ? const_cast<SceneObject*>(o) : nullptr;
        return nullptr;
    }
    // The control's rectangle relative to `upto` (excluded), or to the canvas when it is nullptr.
    static Box box_of(const SceneObject& o, const SceneObject* upto, float dx = 0, float dy = 0) {
        float x = dx, y = dy;
        for (const SceneObject* p = &o; p && p != upto; p = p->parent) x += p->pos.x, y += p->pos.y;
        const Rect& r = o.control->rect;
        return {x + r.x - r.w / 2, y + r.y - r.h / 2, x + r.x + r.w / 2, y + r.y + r.h / 2};
    }
    bool under(const SceneObject* o, const SceneObject* anc) const {
        for (; o; o = o->parent)
            if (o == anc) return true;
        return false;
    }

    // Objects the code moves, with the places it puts them: the turn and back bar (wall view,
    // close-up) and the item close-up panel (open, closed).
    struct Moved {
        const SceneObject* obj;
        std::vector<std::pair<float, float>> places;
        std::vector<std::string> names;
    };
    std::vector<Moved> moved() const {
        std::vector<Moved> m;
        if (mm_ && mm_->LeftRightBack)
            m.push_back({mm_->LeftRightBack.get(),
                         {{MoveManager::kBarWallX, MoveManager::kBarY},
                          {MoveManager::kBarCloseX, MoveManager::kBarY}},
                         {"on a wall view", "on a close-up"}});
        if (im_ && im_->Item_Panel)
            m.push_back({im_->Item_Panel.get(),
                         {{ItemManager::kPanelOpen.x, ItemManager::kPanelOpen.y},
                          {ItemManager::kPanelClosed.x, ItemManager::kPanelClosed.y}},
                         {"open", "closed"}});
        return m;
    }

    // Every control in its view (700 x 600 around its cell), the others on the canvas (those on a
    // moving object in one of its places); tap targets of at least 64 x 64 where a tap does
    // something.
    void check_places() {
        std::vector<Moved> movers = moved();
        for (SceneObject* o : objects_) {
            if (!o->control) continue;
            const Moved* mover = nullptr;
            for (const Moved& m : movers)
                if (o != m.obj && under(o, m.obj)) mover = &m;
            if (SceneObject* cell = cell_of(o)) {
                Box b = box_of(*o, cell);
                if (!b.inside(kCellW / 2, kCellH / 2))
                    out_.push_back(issue_at(*o, "/control/rect",
                                            "the control of " + qt(o->name) + " reaches outside its view " +
                                                qt(cell->name) + ": it spans " + span(b) +
                                                ", the view x -350 … 350, y -300 … 300 around its centre"));
            } else if (mover) {
                // On screen in one of the places the code puts its object.
                float ax = 0, ay = 0;
                for (const SceneObject* p = mover->obj->parent; p; p = p->parent)
                    ax += p->pos.x, ay += p->pos.y;
                bool seen = false;
                std::string where;
                for (std::size_t i = 0; i < mover->places.size(); ++i) {
                    Box b = box_of(*o, mover->obj, ax + mover->places[i].first, ay + mover->places[i].second);
                    seen |= b.inside(kCanvasW / 2, kCanvasH / 2);
                    where += (i ? "; " : "") + mover->names[i] + " " + span(b);
                }
                if (!seen)
                    out_.push_back(issue_at(*o, "/control/rect",
                                            "the control of " + qt(o->name) +
                                                " is off the 720 × 1280 canvas in "
                                                "every place of " +
                                                qt(mover->obj->name) + " (" + where + ")"));
            } else {
                Box b = box_of(*o, nullptr);
                if (!b.inside(kCanvasW / 2, kCanvasH / 2))
                    out_.push_back(issue_at(*o, "/control/rect",
                                            "the control of " + qt(o->name) +
                                                " reaches off the 720 × 1280 canvas: it spans " + span(b)));
            }
            const Rect& r = o->control->rect;
            if (tappable(*o) && (r.w < kMinTap || r.h < kMinTap))
                out_.push_back(issue_at(*o, "/control/rect",
                                        "the tap target of " + qt(o->name) + " is " + num(r.w) + " × " +
                                            num(r.h) + "; a tap target is at least 64 × 64"));
        }
    }

    bool allowed_overlap(const std::string& a, const std::string& b) {
        bool any = false;
        for (auto& g : allow_.overlap)
            if (g.objects.count(a) && g.objects.count(b)) g.used = any = true;
        return any;
    }

    // Tappable controls of one view must not overlap unless data/lint.json says they are meant to;
    // nor those of one panel outside the views (the hint's, the settings', a dialog's): controls
    // under the same nearest object that has a control of its own, the panel's back.
    void check_overlaps() {
        std::map<const SceneObject*, std::vector<std::pair<const SceneObject*, Box>>> by_cell;
        for (SceneObject* o : objects_) {
            if (!tappable(*o)) continue;
            if (SceneObject* cell = cell_of(o)) {
                by_cell[cell].push_back({o, box_of(*o, cell)});
                continue;
            }
            const SceneObject* back = o->parent;
            while (back && !back->control) back = back->parent;
            if (back) by_cell[back].push_back({o, box_of(*o, back)});
        }
        for (auto& [cell, list] : by_cell) {
            for (std::size_t i = 0; i < list.size(); ++i)
                for (std::size_t k = 0; k < i; ++k) {
                    const SceneObject& a = *list[k].first;
                    const SceneObject& b = *list[i].first;
                    if (!list[i].second.overlaps(list[k].second) || allowed_overlap(a.name, b.name)) continue;
                    out_.push_back(
                        issue_at(b, "/control/rect",
                                 "the control of " + qt(b.name) + " overlaps that of " + qt(a.name) + " (" +
                                     a.origin_file + ": " + a.origin_path + ") on " + qt(cell->name) +
                                     "; move one, or list both under \"overlap\" in data/lint.json with "
                                     "the reason they are meant to"));
                }
        }
    }

    // Which views each view's controls enter, by the navigation's tables.
    void gather_entries() {
        auto hotspots = navigation::hotspot_targets();
        auto locks = sequences::lock_targets();
        auto passages = sequences::fade_passages();
        for (SceneObject* o : objects_) {
            if (!o->control) continue;
            SceneObject* cell = cell_of(o);
            for (const Binding& b : o->control->bindings) {
                if (!dynamic_cast<MoveManager*>(b.target)) continue;
                std::string_view op = op_of(b);
                std::vector<std::string> views;  // what this binding enters from the control's view
                bool navigates = false;
                for (const auto& h : hotspots) {
                    if (h.op != op) continue;
                    navigates = true;
                    if (!h.view.empty()) views.emplace_back(h.view);
                    if (!h.open_view.empty()) views.emplace_back(h.open_view);
                    if (h.fade && cell)
                        for (const auto& p : passages)
                            if (p.from == cell->name) views.emplace_back(p.to);
                    if (cell) note_hotspot(*o, *cell, h);
                }
                for (const auto& lk : locks) {
                    if (op != "AButton_Pass_Open" + std::to_string(lk.lock)) continue;
                    navigates = true;
                    views.emplace_back(lk.view);
                    if (cell) ways_.push_back({cell->name, std::string(lk.view), shown_tests(*o, *cell)});
                    // Opening the lock is a way into its opened view when the open control is
                    // reached without passing through that view.
                    if (cell && !behind(cell->name, lk.view)) lock_views_.insert(std::string(lk.view));
                }
                if (navigates && !cell)
                    out_.push_back(issue_at(*o, "/control",
                                            "the control of " + qt(o->name) + " runs " + std::string(op) +
                                                " but lies in no view, so it would take taps on every view; "
                                                "place it under the cell of its view"));
                if (cell) entered_[cell->name].insert(views.begin(), views.end());
            }
            if (cell) note_raises(*o, *cell);
        }
    }

    // A test of the game's, kept for the hints' walk: its index.
    int test(std::function<bool()> t) {
        tests_.push_back(std::move(t));
        return static_cast<int>(tests_.size()) - 1;
    }

    // The tests under which the control of `o` is shown: each object from it up to its view that
    // the inventory shows from the object flags, or the navigation from its progress flags.
    std::vector<int> shown_tests(const SceneObject& o, const SceneObject& cell) {
        std::vector<int> t;
        for (const SceneObject* p = &o; p && p != &cell; p = p->parent) {
            if (ItemManager* im = im_)
                for (std::size_t i = 0; i < std::size(im->flag_go); ++i)
                    if (im->flag_go[i].get() == p)
                        t.push_back(test([im, i] { return im->flag_object_shown(i); }));
            if (MoveManager* mm = mm_)
                for (const MoveManager::ShownObject& so : MoveManager::shown_objects())
                    if ((mm->*so.object).get() == p) t.push_back(test([mm, so] { return so.shown(*mm); }));
        }
        return t;
    }

    // A hotspot's ways out of its view: into its view while it acts and its opened form does not
    // hold, into the opened form while that holds; a fade hotspot into where the passage leads.
    void note_hotspot(const SceneObject& o, const SceneObject& cell, const navigation::HotspotTarget& h) {
        std::vector<int> base = shown_tests(o, cell);
        if (MoveManager* mm = mm_; mm && h.when) base.push_back(test([mm, w = h.when] { return w(*mm); }));
        auto way = [&](std::string_view to, int extra) {
            std::vector<int> t = base;
            if (extra >= 0) t.push_back(extra);
            ways_.push_back({cell.name, std::string(to), t});
        };
        int opened = -1, closed = -1;
        if (MoveManager* mm = mm_; mm && h.opened) {
            opened = test([mm, f = h.opened] { return f(*mm); });
            closed = test([mm, f = h.opened] { return !f(*mm); });
        }
        if (!h.view.empty()) way(h.view, closed);
        if (!h.open_view.empty()) way(h.open_view, opened);
        if (h.fade)
            for (const auto& p : sequences::fade_passages())
                if (p.from == cell.name) way(p.to, -1);
        if (!h.raises.empty())
            raises_.push_back({"MoveManager." + std::string(h.raises), cell.name, base, {}, {}});
    }

    // The slot's three items, any one of which the player has found.
    static std::vector<std::string> slot_items(int slot, int required = 0) {
        std::vector<std::string> items;
        for (int k = slot; k <= 30; k += 10)
            if (required == 0 || required == k) items.push_back("ItemManager.haveItem" + std::to_string(k));
        return items;
    }

    // The progress flags a control raises where it lies: a pickup its item's (item 3 only with
    // its reaching slot selected), a lock's open control its lock's (with the lock's further test,
    // the doll stands set as the lock wants where it reads them), an item use its block's.
    void note_raises(const SceneObject& o, const SceneObject& cell) {
        for (const Binding& b : o.control->bindings) {
            std::string_view op = op_of(b);
            std::string flag;
            if (dynamic_cast<ItemManager*>(b.target) && op.size() > 12 && op.substr(0, 9) == "Push_Item" &&
                op.substr(op.size() - 3) == "Get") {
                int n = std::stoi(std::string(op.substr(9, op.size() - 12)));
                ViewGraph::Raise r{
                    "ItemManager.haveItem" + std::to_string(n), cell.name, shown_tests(o, cell), {}, {}};
                if (int slot = ItemManager::reaching_slot(n)) r.held.push_back(slot_items(slot));
                raises_.push_back(std::move(r));
            } else if (dynamic_cast<MoveManager*>(b.target) && op.substr(0, 17) == "AButton_Pass_Open") {
                note_lock(o, cell, std::stoi(std::string(op.substr(17))));
            }
            if (auto* im = dynamic_cast<ItemManager*>(b.target)) note_uses(*im, op, o, cell);
        }
    }

    void note_lock(const SceneObject& o, const SceneObject& cell, int n) {
        ViewGraph::Raise r{
            "MoveManager.t" + std::to_string(n) + "open", cell.name, shown_tests(o, cell), {}, {}};
        for (const auto& lk : sequences::lock_targets()) {
            if (lk.lock != n || !lk.further || !mm_ || !im_) continue;
            MoveManager* mm = mm_;
            ItemManager* im = im_;
            std::vector<std::int32_t> answer = sequences::doll_answer();
            // The stands hold what the player puts on them: the lock's answer, once the doll of
            // each stand is in a slot the player has found something in.
            auto with_dolls = [im, answer](auto&& f) {
                IntList kept = im->Kokesi_In;
                for (std::size_t s = 0; s < answer.size() && s < im->Kokesi_In.size(); ++s)
                    im->Kokesi_In[s] = answer[s];
                bool r = f();
                im->Kokesi_In = kept;
                return r;
            };
            r.tests.push_back(test(
                [mm, im, with_dolls, f = lk.further] { return with_dolls([&] { return f(*mm, *im); }); }));
            if (reads_stands(lk.further)) {
                for (std::int32_t v : answer) r.held.push_back(slot_items(ItemManager::doll_item(v)));
                stand_raises_.push_back(raises_.size());
            }
        }
        // The lock's puzzle is worked by taps that act only on some inventories (the candles
        // light with slot 7 selected): the lock opens only where they do, with one of the items
        // of a slot they act with found (a slot is selected only while it shows an item).
        if (im_)
            for (const puzzles::PuzzleControls& p : puzzles::puzzle_controls())
                if (p.lock == n && p.acts) {
                    ItemManager* im = im_;
                    r.tests.push_back(test([im, acts = p.acts] { return acts(*im); }));
                    std::vector<std::string> held;
                    for (int slot : acting_slots(p.acts))
                        for (const std::string& item : slot_items(slot)) held.push_back(item);
                    r.held.push_back(held);
                }
        raises_.push_back(std::move(r));
    }

    // The slots a puzzle's taps act with, on an inventory with every flag 1.
    std::vector<int> acting_slots(bool (*acts)(const ItemManager&)) {
        std::vector<std::pair<std::int32_t*, std::int32_t>> kept;
        for (const FieldInfo& f : im_->type().fields)
            if (f.kind == FieldKind::Int) {
                auto* p = static_cast<std::int32_t*>(f.ptr(*im_));
                kept.push_back({p, *p});
                *p = 1;
            }
        std::vector<int> slots;
        for (int slot = 1; slot <= 10; ++slot) {
            im_->item_Flame_Set = slot;
            if (acts(*im_)) slots.push_back(slot);
        }
        for (auto& [p, v] : kept) *p = v;
        return slots;
    }

    // Whether a lock's further test reads the doll stands: with every flag 1 it answers otherwise
    // with the stands empty than with its answer on them.
    bool reads_stands(bool (*further)(const MoveManager&, const ItemManager&)) {
        std::vector<std::pair<std::int32_t*, std::int32_t>> kept;
        for (Behaviour* b : {static_cast<Behaviour*>(mm_), static_cast<Behaviour*>(im_)})
            for (const FieldInfo& f : b->type().fields)
                if (f.kind == FieldKind::Int) {
                    auto* p = static_cast<std::int32_t*>(f.ptr(*b));
                    kept.push_back({p, *p});
                    *p = 1;
                }
        IntList stands = im_->Kokesi_In;
        for (auto& v : im_->Kokesi_In) v = 0;
        bool empty = further(*mm_, *im_);
        std::vector<std::int32_t> answer = sequences::doll_answer();
        for (std::size_t s = 0; s < answer.size() && s < im_->Kokesi_In.size(); ++s)
            im_->Kokesi_In[s] = answer[s];
        bool placed = further(*mm_, *im_);
        im_->Kokesi_In = stands;
        for (auto& [p, v] : kept) *p = v;
        return empty != placed;
    }

    // An item use raises its block's flag where its target lies, with the slot holding its item
    // (the item the block names; for "whatever the slot shows", any of the slot's three), and the
    // items the block gives as well.
    void note_uses(ItemManager& im, std::string_view op, const SceneObject& o, const SceneObject& cell) {
        if (op.substr(0, 13) == "APush_Kokesi_") stand_views_.push_back(cell.name);
        for (const ItemManager::UseTarget& u : ItemManager::use_targets()) {
            if (u.op != op) continue;
            const void* at = &(im.*u.flag);
            std::string flag;
            for (const FieldInfo& f : im.type().fields)
                if (f.kind == FieldKind::Int && f.ptr(im) == at) flag = "ItemManager." + f.name;
            if (flag.empty()) continue;
            ViewGraph::Raise r{flag, cell.name, shown_tests(o, cell), {slot_items(u.slot, u.required)}, {}};
            raises_.push_back(r);
            for (int k : u.frees)
                if (k) r.flag = "ItemManager.haveItem" + std::to_string(k), raises_.push_back(r);
        }
    }

    // Whether `view` is `v` or one of the views its back arrows lead through.
    static bool behind(std::string_view v, std::string_view view) {
        for (int steps = 0; !v.empty() && steps <= static_cast<int>(turning::kBackMap.size()); ++steps) {
            if (v == view) return true;
            v = turning::back_of(v);
        }
        return false;
    }

    // Every close-up of the back map is entered by a hotspot on the view its back arrow returns
    // to, or on a close-up that returns there too (the opened form of a thing is entered from its
    // closed form, the boat's steps one from the other); a lock's opened view may be reached only
    // by opening the lock.
    void check_back_map() {
        for (const turning::Back& b : turning::kBackMap) {
            std::string from(b.from), to(b.to);
            auto cell = cells_.find(to);
            if (cell == cells_.end()) continue;
            if (entered_[to].count(from) || lock_views_.count(from)) continue;
            bool sibling = false;
            for (const turning::Back& s : turning::kBackMap)
                if (s.to == b.to && s.from != b.from && entered_[std::string(s.from)].count(from))
                    sibling = true;
            if (sibling) continue;
            out_.push_back(
                issue_at(*cell->second, "",
                         qt(from) + " is entered by no hotspot on " + qt(to) +
                             ", the view its back arrow returns to, nor on a close-up that returns there"));
        }
    }

    // Every item lying in a view lies on one the player can reach: from the walls through
    // hotspots, turns and the back arrow.
    // The views the player reaches from the walls through hotspots, turns and the back arrow.
    std::set<std::string> reached_views() {
        std::set<std::string> reached;
        std::vector<std::string> todo;
        for (const atlas::Cell& c : atlas::kCells)
            if (c.column == 0) todo.emplace_back(c.name);
        while (!todo.empty()) {
            std::string v = todo.back();
            todo.pop_back();
            if (!reached.insert(v).second) continue;
            for (const std::string& n : entered_[v]) todo.push_back(n);
            std::string_view back = turning::back_of(v);
            if (!back.empty()) todo.emplace_back(back);
        }
        return reached;
    }

    void check_items() {
        if (!im_) return;
        std::set<std::string> reached = reached_views();
        auto item = [&](const ObjRef& r, const std::string& field) {
            const SceneObject* o = r.get();
            if (!o) return;
            const SceneObject* cell = cell_of(o);
            if (!cell)
                out_.push_back(
                    issue_at(*o, "", "item " + qt(o->name) + " (ItemManager." + field + ") lies in no view"));
            else if (!reached.count(cell->name))
                out_.push_back(issue_at(*o, "",
                                        "item " + qt(o->name) + " (ItemManager." + field + ") lies on " +
                                            qt(cell->name) + ", which no hotspot reaches"));
        };
        for (int n = 1; n <= 30; ++n) item(im_->Item_Ari[n], "Item" + std::to_string(n) + "_Ari");
        item(im_->Item3_Ari2, "Item3_Ari2");
        item(im_->Item11_Ari2, "Item11_Ari2");
        item(im_->Item17_Ari2, "Item17_Ari2");
    }

    // A lock's panel shows one puzzle, the one its lock judges: every control of the board in a view
    // the player reaches belongs to the same puzzle (a confirm or reset with the puzzle it judges),
    // and where the view holds a lock's open control, that puzzle is the one the lock's flag guards
    // (or has no guard). A spare cell, which no operation enters, may hold the others.
    void check_panels() {
        std::set<std::string> reached = reached_views();
        struct Panel {
            std::vector<std::pair<const SceneObject*, const puzzles::PuzzleControls*>> controls;
            std::set<int> locks;  // N of the AButton_Pass_OpenN controls in the view
        };
        std::map<const SceneObject*, Panel> panels;
        for (SceneObject* o : objects_) {
            if (!o->control) continue;
            SceneObject* cell = cell_of(o);
            if (!cell || !reached.count(cell->name)) continue;
            for (const Binding& b : o->control->bindings) {
                std::string_view op = op_of(b);
                if (dynamic_cast<ButtonPassManager*>(b.target)) {
                    if (const puzzles::PuzzleControls* p = puzzles::puzzle_of(op))
                        panels[cell].controls.push_back({o, p});
                } else if (dynamic_cast<MoveManager*>(b.target)) {
                    constexpr std::string_view kOpen = "AButton_Pass_Open";
                    if (op.substr(0, kOpen.size()) == kOpen)
                        panels[cell].locks.insert(std::stoi(std::string(op.substr(kOpen.size()))));
                }
            }
        }
        for (auto& [cell, panel] : panels) {
            if (panel.controls.empty()) continue;
            const puzzles::PuzzleControls* home = panel.controls.front().second;
            for (auto it = panel.controls.rbegin(); it != panel.controls.rend(); ++it)
                if (panel.locks.count(it->second->lock)) home = it->second;  // the first of its lock
            const SceneObject* first = nullptr;
            std::set<const puzzles::PuzzleControls*> told;
            for (auto& [o, p] : panel.controls) {
                if (p == home && !first) first = o;
                if (p != home && told.insert(p).second)
                    out_.push_back(
                        issue_at(*o, "/control",
                                 "the control of " + qt(o->name) + " on " + qt(cell->name) +
                                     " belongs to the puzzle " + std::string(p->puzzle) +
                                     (p->lock ? " (lock " + std::to_string(p->lock) + ")" : "") +
                                     ", beside those of " + std::string(home->puzzle) +
                                     ": a panel shows the controls of its own lock's puzzle only"));
            }
            if (home->lock && !panel.locks.empty() && !panel.locks.count(home->lock) && first)
                out_.push_back(issue_at(*first, "/control",
                                        "the control of " + qt(first->name) + " on " + qt(cell->name) +
                                            " belongs to the puzzle " + std::string(home->puzzle) +
                                            ", which lock " + std::to_string(home->lock) +
                                            " judges, but the view holds the open control of lock " +
                                            std::to_string(*panel.locks.begin()) +
                                            ": a panel shows the controls of its own lock's puzzle only"));
        }
    }

    Engine& e_;
    Allowances& allow_;
    std::vector<LoadIssue>& out_;
    std::vector<SceneObject*> objects_;
    MoveManager* mm_ = nullptr;
    ItemManager* im_ = nullptr;
    std::map<std::string, SceneObject*> cells_;
    std::map<std::string, std::set<std::string>> entered_;
    std::set<std::string> lock_views_;
    std::vector<ViewGraph::Way> ways_;
    std::vector<ViewGraph::Raise> raises_;
    std::vector<std::function<bool()>> tests_;
    std::vector<std::string> stand_views_;   // the views of the doll stands
    std::vector<std::size_t> stand_raises_;  // the raises that want the stands reachable too
};

// Every SVG under the picture folder that no scene built so far named and the code does not draw.
void unused_pictures(Engine& e, std::vector<LoadIssue>& out) {
    namespace fs = std::filesystem;
    std::set<std::string> used(LocalAdClient::kPictures.begin(), LocalAdClient::kPictures.end());
    used.insert(TapLook::kRipplePicture);
    used.insert(SaveNotices::kPlatePicture);  // the save's notices, drawn by the host (host/save_notices.h)
    used.insert(LoadingSign::kPictures.begin(), LoadingSign::kPictures.end());  // host/loading_sign.h
    for (const char* key : SaveNotices::kKeys)
        for (int l = 0; l < player::kLanguages; ++l)
            for (int s = 0; s < player::kTextSizes; ++s)
                if (*key)
                    used.insert(player::text_picture_name(key, static_cast<player::Language>(l),
                                                          static_cast<player::TextSize>(s)));
    for (const Picture& p : e.pictures().all()) used.insert(p.name);
    const fs::path& dir = e.pictures().dir();
    std::vector<std::string> unused;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".svg" || !it->is_regular_file(ec)) continue;
        std::string name = it->path().lexically_relative(dir).replace_extension().generic_string();
        if (!used.count(name)) unused.push_back(name);
    }
    std::sort(unused.begin(), unused.end());
    for (const std::string& name : unused)
        out.push_back({"pictures/" + name + ".svg", "",
                       "no scene names this picture and no code draws it; remove it, or what writes it",
                       false});
}

}  // namespace

std::vector<LoadIssue> lint_hints(Engine& e, const player::HintData& hints, std::size_t* states, bool walk) {
    std::vector<LoadIssue> out, load;
    Allowances allow;
    if (!e.build_scene_for_check("GameScene", load)) return load;
    std::vector<LoadIssue> scene;  // the scene's own checks: lint_game reports them
    SceneLint s(e, allow, scene);
    s.run();
    std::size_t n = walk ? check_hints(hints, s.view_graph(), e.registry(), out) : 0;
    s.check_signs(hints, out);
    if (states) *states = n;
    return out;
}

std::vector<LoadIssue> lint_game(Engine& e, const std::vector<std::string>& scenes) {
    std::vector<LoadIssue> out;
    Allowances allow;
    read_allowances(e.data_dir(), allow, out);
    std::set<std::string> bound;
    std::map<std::string, std::pair<std::string, std::string>> types;  // type -> where it is
    std::set<std::string> objects;
    bool all_built = true;
    access::Words words;
    if (std::string why; !words.load(e.data_dir(), why))
        out.push_back({"strings", "", "the accessible list's words: " + why, false});
    access::lint_words(words, out);
    for (const std::string& scene : scenes) {
        std::vector<LoadIssue> load;  // the loader's own problems: check_scene reports them
        if (!e.build_scene_for_check(scene, load)) {
            all_built = false;  // its pictures are unknown: none can be called unused
            continue;
        }
        SceneLint s(e, allow, out);
        s.run();
        lint_scene_texts(e, out);
        access::lint_names(e, words, out);
        // The hints, against the game scene's views and tests, while its record is there to ask.
        if (ViewGraph g = s.view_graph(); !g.walls.empty()) {
            player::HintData hints;
            if (player::read_hints(e.data_dir(), hints, out)) {
                check_hints(hints, g, e.registry(), out);
                s.check_signs(hints, out);
            }
        }
        bound.insert(s.bound.begin(), s.bound.end());
        for (auto& [t, where] : s.types) {
            const SceneObject& o = *where.first;
            types.try_emplace(t, o.origin_file,
                              o.origin_path + "/behaviours/" + std::to_string(where.second));
        }
        for (SceneObject* r : e.roots()) {
            std::vector<const SceneObject*> todo{r};
            while (!todo.empty()) {
                const SceneObject* o = todo.back();
                todo.pop_back();
                objects.insert(o->name);
                todo.insert(todo.end(), o->children.begin(), o->children.end());
            }
        }
    }
    // Every public operation of every type in the game is bound, or listed as meant to be unbound.
    for (auto& [name, where] : types) {
        const TypeInfo* t = e.registry().find(name);
        if (!t) continue;
        for (const OpInfo& op : t->ops) {
            if (!op.is_public || bound.count(name + "." + op.name)) continue;
            bool listed = false;
            for (auto& u : allow.unbound)
                if (u.type == name && u.op == op.name) listed = u.used = true;
            if (!listed)
                out.push_back(
                    {where.first, where.second,
                     name + "." + op.name +
                         " is bound by no control; bind it, or list it under \"unbound\" in data/lint.json "
                         "with the reason",
                     false});
        }
    }
    // Entries that no longer say anything are stale: an unknown name is an error, an unneeded entry
    // a warning.
    for (auto& g : allow.overlap) {
        for (const std::string& n : g.objects)
            if (!objects.count(n))
                out.push_back({kLintFile, g.path + "/objects", "no object named " + qt(n), false});
        if (!g.used)
            out.push_back({kLintFile, g.path, "these controls overlap nowhere; the entry can go", true});
    }
    for (auto& u : allow.unbound) {
        const TypeInfo* t = e.registry().find(u.type);
        const OpInfo* op = t ? t->op(u.op) : nullptr;
        if (!op || !op->is_public)
            out.push_back(
                {kLintFile, u.path + "/operation", u.type + "." + u.op + " is no public operation", false});
        else if (!u.used)
            out.push_back({kLintFile, u.path,
                           u.type + "." + u.op + " is bound or in no scene; the entry can go", true});
    }
    if (all_built) unused_pictures(e, out);
    return out;
}

}  // namespace tatami
