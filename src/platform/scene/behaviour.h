#pragma once
// Behaviour: the base of every manager record. The engine calls awake() when its object is
// created, start() once before the first update it gets (when its scene starts, or the first time
// its object is visible), and update(dt) every frame while its object is visible. A behaviour of
// an object that survives a scene load gets scene_loaded() once the new scene's objects exist and
// have awoken, before any of them starts: there it finds its new neighbours.
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/scene/object.h"

namespace tatami {

class Engine;
struct Services;
struct TypeInfo;

class Behaviour {
  public:
    virtual ~Behaviour() = default;
    virtual void awake() {}
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void scene_loaded() {}

    SceneObject* object() const { return object_; }
    Engine& engine() const { return *engine_; }
    // What the game uses beyond its scene (the record, the player's settings, sound, links,
    // advertising, ...), the host's, as the engine was given them.
    const Services& services() const;
    const TypeInfo& type() const { return *type_; }

    // Run one of this behaviour's own operations `delay` seconds of game time from now, on the
    // first frame whose clock has passed the due time. Never cancelled; ends with the scene.
    template <class T>
    void invoke(void (T::*fn)(), double delay) {
        schedule(static_cast<OpFn>(fn), delay);
    }
    // The same by the operation's registered name (slower: a lookup; for data-driven calls).
    bool invoke(std::string_view op_name, double delay);

    // The sound source of the behaviour's own object.
    AudioSource own_audio_source() const;
    // Looks up an object of the running scenes by name (a string search: scene start only).
    SceneObject* find_object(std::string_view name) const;
    template <class T>
    T* find_behaviour(std::string_view object_name) const {
        SceneObject* o = find_object(object_name);
        return o ? o->find_behaviour<T>() : nullptr;
    }

  private:
    friend class Engine;
    void schedule(OpFn fn, double delay);
    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool started_ = false;
};

// A checked reference to a behaviour: reads as none once its object has ended.
template <class T>
class BehaviourRef {
  public:
    BehaviourRef() = default;
    explicit BehaviourRef(SceneObject* o) : obj_(o), beh_(o ? o->find_behaviour<T>() : nullptr) {
        if (!beh_) obj_ = ObjRef();
    }
    T* get() const { return obj_.get() ? beh_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const ObjRef& object() const { return obj_; }

  private:
    ObjRef obj_;
    T* beh_ = nullptr;
};

}  // namespace tatami
