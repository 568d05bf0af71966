#include "platform/scene/engine.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

namespace tatami {

std::string LoadIssue::text() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    s += warning ? ": warning: " : ": ";
    s += message;
    return s;
}

Engine::Engine(std::filesystem::path data_dir, const Services& services)
    : data_dir_(std::move(data_dir)),
      services_(services),
      pictures_(data_dir_ / "pictures", ".svg"),
      clips_(data_dir_ / "sounds", ".json") {
    calls_.reserve(512);
    taps_.reserve(64);
    draw_.reserve(1024);
    order_.reserve(512);
}

Engine::~Engine() {
    // End everything, survivors too, so behaviours go before the services they may hold.
    end_all();
}

void Engine::end_all() {
    for (SceneObject* r : std::vector<SceneObject*>(roots_)) end_object(r);
    roots_.clear();
    calls_.clear();
    taps_.clear();
}

SceneObject* Engine::create_detached(std::string name) {
    SceneObject* o;
    if (!free_.empty()) {
        o = free_.back();
        free_.pop_back();
    } else {
        o = &pool_.emplace_back();
    }
    std::uint32_t gen = o->generation;
    *o = SceneObject();
    o->generation = gen;
    o->alive = true;
    o->changes = &changes_;
    ++changes_.layout;
    o->name = std::move(name);
    by_name_[o->name] = o;
    return o;
}

void Engine::attach(SceneObject& o, SceneObject* parent) {
    o.parent = parent;
    if (parent)
        parent->children.push_back(&o);
    else
        roots_.push_back(&o);
}

SceneObject* Engine::create_object(std::string name, SceneObject* parent) {
    SceneObject* o = create_detached(std::move(name));
    attach(*o, parent);
    return o;
}

SceneObject* Engine::add_object(std::string name, SceneObject* parent) {
    SceneObject* o = create_object(std::move(name), parent);
    rebuild_order();
    return o;
}

Behaviour& Engine::add_unawoken_behaviour(SceneObject& o, const TypeInfo& t) {
    auto beh = t.make();
    beh->object_ = &o;
    beh->engine_ = this;
    beh->type_ = &t;
    o.behaviours.push_back(std::move(beh));
    return *o.behaviours.back();
}

Behaviour* Engine::add_behaviour(SceneObject& o, std::string_view type) {
    const TypeInfo* t = registry_.find(type);
    if (!t) return nullptr;
    Behaviour& b = add_unawoken_behaviour(o, *t);
    rebuild_order();
    b.awake();
    return &b;
}

void Engine::end_object(SceneObject* o) {
    for (SceneObject* c : o->children) end_object(c);
    o->children.clear();
    o->behaviours.clear();
    o->control.reset();
    auto it = by_name_.find(o->name);
    if (it != by_name_.end() && it->second == o) by_name_.erase(it);
    o->alive = false;
    ++o->generation;
    ++changes_.layout;
    o->parent = nullptr;
    free_.push_back(o);
}

void Engine::end_scene() {
    std::vector<SceneObject*> keep;
    for (SceneObject* r : roots_) {
        if (r->survives)
            keep.push_back(r);
        else
            end_object(r);
    }
    roots_ = std::move(keep);
    // Pending calls end with their scene; those of survivors go on.
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.owner.get(); }),
                 calls_.end());
    taps_.clear();
    rebuild_order();
}

void Engine::rebuild_order() {
    order_.clear();
    music_.clear();
    struct Walk {
        std::vector<Behaviour*>& out;
        std::vector<SceneObject*>& music;
        void operator()(SceneObject* o) {
            for (auto& b : o->behaviours) out.push_back(b.get());
            if (o->music) music.push_back(o);
            for (SceneObject* c : o->children) (*this)(c);
        }
    } walk{order_, music_};
    for (SceneObject* r : roots_) walk(r);
    unstarted_ = static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [](const Behaviour* b) { return !b->started_; }));
    visible_.reserve(order_.size());
    ++changes_.layout;  // the tree itself changed (a scene load, code's objects)
}

SceneObject* Engine::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

void Engine::schedule(Behaviour* b, OpFn fn, double delay) {
    Call c{clock_ + delay, seq_++, b, ObjRef(b->object()), fn};
    auto at = std::upper_bound(calls_.begin(), calls_.end(), c, [](const Call& a, const Call& x) {
        return a.due < x.due || (a.due == x.due && a.seq < x.seq);
    });
    calls_.insert(at, c);
}

void Engine::tap(float x, float y) {
    taps_.push_back({x, y});
    last_tap_ = {x, y, clock_};
}

bool Engine::start_pass() {
    // The usual frame: everything started long ago, or what has not (a closed panel's behaviours)
    // is still hidden: only a change of the layout can show it.
    if (unstarted_ == 0 || changes_.layout == start_checked_) return false;
    const std::uint64_t at = changes_.layout;  // a start that shows something makes the next pass look
    bool any = false;
    // Index loop: a start may not add behaviours, but stay safe if order_ is rebuilt.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Behaviour* b = order_[i];
        if (!b->started_ && b->object_->visible()) {
            b->started_ = true;
            --unstarted_;
            b->start();
            any = true;
        }
    }
    start_checked_ = at;
    return any;
}

void Engine::refresh_visible() {
    visible_rev_ = changes_.layout;
    visible_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) visible_[i] = order_[i]->object_->visible();
}

double Engine::next_call_in() const {
    if (calls_.empty()) return -1;
    return std::max(0.0, calls_.front().due - clock_);  // sorted by due time
}

void Engine::run_bindings(SceneObject& o) {
    if (!o.control) return;
    ObjRef self(&o);
    // Bindings run in order; one of them may end the object (never in this game, but be safe).
    for (std::size_t i = 0; self.get() && o.control && i < o.control->bindings.size(); ++i) {
        const Binding& b = o.control->bindings[i];
        if (b.owner.get()) (b.target->*b.fn)();
    }
}

void Engine::frame(float dt) {
    const std::uint64_t rev = revision();
    bool busy = !taps_.empty();
    if (!pending_scene_.empty()) {
        busy = true;
        std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        last_issues_.clear();
        if (!load_scene(name, last_issues_))
            for (const LoadIssue& i : last_issues_) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
    }
    clock_ += dt;
    ++frames_;
    busy |= start_pass();

    for (std::size_t i = 0; i < taps_.size(); ++i) {
        if (SceneObject* o = hit_test(taps_[i].x, taps_[i].y)) run_bindings(*o);
        if (!pending_scene_.empty()) break;  // the rest of the frame's taps belong to the old scene
    }
    taps_.clear();

    // Calls due now, in due order; a call scheduled while these run waits for a later frame.
    std::uint64_t limit = seq_;
    for (std::size_t i = 0; i < calls_.size();) {
        if (calls_[i].due > clock_) break;
        if (calls_[i].seq >= limit) {
            ++i;
            continue;
        }
        Call c = calls_[i];
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
        if (c.owner.get()) (c.target->*c.fn)();
        busy = true;
    }

    busy |= start_pass();
    // Whether each behaviour's object is visible, worked out again only when the layout changed
    // (an update that hides or shows an object is seen by every later update of the frame).
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (changes_.layout != visible_rev_) refresh_visible();
        Behaviour* b = order_[i];
        if (b->started_ && visible_[i]) b->update(dt);
    }

    // The first visible music object in tree order plays.
    const Clip* music = nullptr;
    for (const SceneObject* o : music_)
        if (o->visible()) {
            music = o->music;
            break;
        }
    services_.audio.set_music(music);

    // A key the frame changed counts as a change; the host hands it to the save after the frame.
    busy |= services_.store.dirty();
    // A frame that moved something builds the list of tappable controls now, so the next frame's
    // taps (delivered before anything else of it runs) read the list instead of walking the tree.
    if (tappable_rev_ != changes_.layout) rebuild_tappable();
    still_ = !busy && revision() == rev;
}

namespace {

// Intersection of two canvas rectangles given by centre and size.
Rect intersect(const Rect& a, const Rect& b) {
    float l = std::max(a.x - a.w / 2, b.x - b.w / 2), r = std::min(a.x + a.w / 2, b.x + b.w / 2);
    float d = std::max(a.y - a.h / 2, b.y - b.h / 2), u = std::min(a.y + a.h / 2, b.y + b.h / 2);
    if (r < l) r = l;
    if (u < d) u = d;
    return {(l + r) / 2, (d + u) / 2, r - l, u - d};
}

template <class Fn>
void walk_visible(const SceneObject* o, float px, float py, bool clipped, Rect clip, Fn& fn) {
    if (!o->shown) return;
    float x = px + o->pos.x, y = py + o->pos.y;
    fn(o, x, y, clipped, clip);
    if (o->has_clip) {
        Rect mine{x + o->clip.x, y + o->clip.y, o->clip.w, o->clip.h};
        clip = clipped ? intersect(clip, mine) : mine;
        clipped = true;
    }
    for (const SceneObject* c : o->children) walk_visible(c, x, y, clipped, clip, fn);
}

// Top-level objects in drawing order: the ordinary ones first, then those marked on_top.
template <class Fn>
void for_each_root(const std::vector<SceneObject*>& roots, Fn&& fn) {
    for (const SceneObject* r : roots)
        if (!r->on_top) fn(r);
    for (const SceneObject* r : roots)
        if (r->on_top) fn(r);
}

}  // namespace

void Engine::rebuild_tappable() const {
    tappable_.clear();
    // A plain control takes a tap only inside its rectangle: one wholly outside its clip (the
    // controls of every view but the one in the view window) can take none. The margin keeps any
    // control that float rounding could still let a point reach. Other controls (IgnoreTouch) have
    // their own hit tests and always stay.
    constexpr float kMargin = 0.01f;
    auto fn = [&](const SceneObject* o, float x, float y, bool clipped, const Rect& clip) {
        if (!o->control) return;
        const Control& control = *o->control;  // typeid of a named object: no call inside it
        if (clipped && typeid(control) == typeid(Control)) {
            const Rect& r = o->control->rect;
            float cx = x + r.x, cy = y + r.y;
            float w =
                std::min(cx + r.w / 2, clip.x + clip.w / 2) - std::max(cx - r.w / 2, clip.x - clip.w / 2);
            float h =
                std::min(cy + r.h / 2, clip.y + clip.h / 2) - std::max(cy - r.h / 2, clip.y - clip.h / 2);
            if (w < -kMargin || h < -kMargin) return;
        }
        tappable_.push_back({o, x, y, clipped, clip});
    };
    for_each_root(roots_, [&](const SceneObject* r) { walk_visible(r, 0, 0, false, Rect{}, fn); });
    tappable_rev_ = changes_.layout;
}

SceneObject* Engine::hit_test(float x, float y) const {
    if (tappable_rev_ != changes_.layout) rebuild_tappable();
    // The front-most control whose hit test accepts the point: the last in tap order.
    for (auto it = tappable_.rbegin(); it != tappable_.rend(); ++it) {
        if (it->clipped && !it->clip.contains(x, y)) continue;
        if (it->obj->control->hit(x - it->x, y - it->y)) return const_cast<SceneObject*>(it->obj);
    }
    return nullptr;
}

Vec3 Engine::control_centre(const SceneObject& o) const {
    Vec3 w = o.world_pos();
    if (o.control) {
        w.x += o.control->rect.x;
        w.y += o.control->rect.y;
    }
    return w;
}

const std::vector<DrawItem>& Engine::draw_list() {
    if (draw_rev_ == revision()) return draw_;
    draw_rev_ = revision();
    draw_.clear();
    auto fn = [&](const SceneObject* o, float x, float y, bool clipped, const Rect& clip) {
        if (o->has_image && o->image.picture) draw_.push_back({o, x, y, clipped, clip});
    };
    for_each_root(roots_, [&](const SceneObject* r) { walk_visible(r, 0, 0, false, Rect{}, fn); });
    return draw_;
}

void Engine::controls_on_screen(std::vector<DrawItem>& out) const {
    out.clear();
    auto fn = [&](const SceneObject* o, float x, float y, bool clipped, const Rect& clip) {
        if (!o->control) return;
        Rect r{x + o->control->rect.x, y + o->control->rect.y, o->control->rect.w, o->control->rect.h};
        if (clipped) {
            Rect c = intersect(clip, r);
            if (c.w <= 0 || c.h <= 0) return;
        }
        // A control that refuses its own centre (a touch-through control) never takes a tap.
        if (!o->control->hit(o->control->rect.x, o->control->rect.y)) return;
        out.push_back({o, x, y, clipped, clip});
    };
    for_each_root(roots_, [&](const SceneObject* r) { walk_visible(r, 0, 0, false, Rect{}, fn); });
}

// Behaviour helpers that need the engine.
void Behaviour::schedule(OpFn fn, double delay) {
    engine_->schedule(this, fn, delay);
}

bool Behaviour::invoke(std::string_view op_name, double delay) {
    const OpInfo* op = type_->op(op_name);
    if (!op) return false;
    engine_->schedule(this, op->fn, delay);
    return true;
}

const Services& Behaviour::services() const {
    return engine_->services();
}

AudioSource Behaviour::own_audio_source() const {
    return AudioSource{&engine_->services().audio};
}

SceneObject* Behaviour::find_object(std::string_view name) const {
    return engine_->find(name);
}

}  // namespace tatami
