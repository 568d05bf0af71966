#pragma once
// The scene tree: objects with parents and ordered children, local positions, a shown flag, an
// optional image, an optional control and an optional clip rectangle for their descendants.
// Positions are canvas units: origin at the centre of the 720 x 1280 canvas, y up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/picture.h"

namespace tatami {

class Behaviour;
class SceneObject;
class World;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Color {
    // Kept as set, unclamped: a fade may drive alpha past 0 or 1; drawing clamps.
    float r = 1, g = 1, b = 1, a = 1;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // centre offset from the object's position, and size
    // Half-open: the left and bottom edges belong to the rectangle, the right and top edges to the
    // neighbour, so two rectangles that share an edge never both take a point on it.
    bool contains(float px, float py) const {
        return px >= x - w / 2 && px < x + w / 2 && py >= y - h / 2 && py < y + h / 2;
    }
};

// What changed in a world since someone last looked: the setters of SceneObject count every change
// of what is drawn, so a frame that changes nothing can skip drawing and the hit test can keep its
// list of tappable controls. Counters only grow.
struct Changes {
    std::uint64_t layout = 0;  // shown or hidden, moved, objects made or ended: where things are
    std::uint64_t look = 0;    // a picture given, a colour or a drawn alpha changed
};
// Objects built outside an engine (tests) count here.
inline Changes g_detached_changes;

struct Image {
    const Picture* picture = nullptr;
    Color color;
    float w = 0, h = 0;  // drawn size, centred on the object
};

// A checked handle to a scene object: reads as none once the object has ended.
class ObjRef {
  public:
    ObjRef() = default;
    explicit ObjRef(SceneObject* o);
    SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return p_ == o.p_ && gen_ == o.gen_; }

  private:
    SceneObject* p_ = nullptr;
    std::uint32_t gen_ = 0;
};

using OpFn = void (Behaviour::*)();

// One entry of a control's tap list: an operation of a behaviour.
struct Binding {
    Behaviour* target = nullptr;  // lives exactly as long as its object
    ObjRef owner;                 // the object carrying `target`, to check it is still there
    OpFn fn = nullptr;
    std::string label;  // "MoveManager.PushButtonBack", for messages
};

class Control {
  public:
    virtual ~Control() = default;
    Rect rect;
    std::vector<Binding> bindings;
    // Whether a canvas point, given relative to the object's position, is on the control.
    virtual bool hit(float lx, float ly) const { return rect.contains(lx, ly); }
};

class SceneObject {
  public:
    // pos, shown and image are read freely but written only through the setters below (the loader
    // fills a new object directly: a new object counts as a change already).
    std::string name;
    Vec3 pos;
    bool shown = true;
    bool survives = false;  // kept when another scene is loaded
    bool on_top = false;    // a top-level object drawn and tapped above every other (the ads overlay)
    bool has_image = false;
    Image image;
    std::unique_ptr<Control> control;
    bool has_clip = false;
    Rect clip;                    // descendants are drawn and tappable only inside it
    const Clip* music = nullptr;  // plays while the object is visible
    // Where the scene data made it (file under data/scenes, JSON path), for lint; empty for code's.
    std::string origin_file, origin_path;

    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Behaviour>> behaviours;

    // Change the picture through these, never by writing the fields: they count what changed (and
    // are cheap when nothing does: the per-frame upkeep sets a hundred states every frame).
    void set_shown(bool s) {
        if (shown == s) return;
        shown = s;
        ++changes->layout;
    }
    void set_pos(float x, float y, float z) {
        Vec3 p{x, y, z};
        if (pos == p) return;
        pos = p;
        ++changes->layout;
    }
    void set_picture(const Picture* p) {
        if (image.picture == p) return;
        image.picture = p;
        ++changes->look;
    }
    // Alpha is kept unclamped (a fade runs past 0 and 1); only a change of the drawn, clamped
    // value counts.
    void set_alpha(float a) {
        float was = image.color.a;
        image.color.a = a;
        if (clamp01(was) != clamp01(a)) ++changes->look;
    }
    void set_color(const Color& c) {
        const Color& o = image.color;
        if (o.r == c.r && o.g == c.g && o.b == c.b && clamp01(o.a) == clamp01(c.a)) {
            image.color = c;
            return;
        }
        image.color = c;
        ++changes->look;
    }
    // Drawn and tappable: it and all its parents are shown.
    bool visible() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (!o->shown) return false;
        return true;
    }
    Vec3 world_pos() const {
        Vec3 w;
        for (const SceneObject* o = this; o; o = o->parent) {
            w.x += o->pos.x;
            w.y += o->pos.y;
            w.z += o->pos.z;
        }
        return w;
    }
    template <class T>
    T* find_behaviour() const {
        for (auto& b : behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Slot bookkeeping of the world's object pool.
    std::uint32_t generation = 1;
    bool alive = false;
    Changes* changes = &g_detached_changes;  // the engine's, for objects it made

  private:
    static float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
};

inline ObjRef::ObjRef(SceneObject* o) : p_(o), gen_(o ? o->generation : 0) {}
inline SceneObject* ObjRef::get() const {
    return p_ && p_->alive && p_->generation == gen_ ? p_ : nullptr;
}

}  // namespace tatami
