#pragma once
// The engine: owns the scene tree, the registry, the picture and clip tables, the timed calls and
// the frame. One frame, in this order: load a scene that was asked for, start what is due to
// start, deliver the taps that arrived, run the timed calls that are due, start what became
// visible, update every visible behaviour in scene order, pick the music. The host flushes the
// stores after it (GameHost::step); drawing happens after the frame (the window reads draw_list()).
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/picture.h"
#include "platform/scene/registry.h"
#include "platform/services.h"

namespace tatami {

// One problem found while loading scene data: the file, the JSON path in it, and what is wrong.
struct LoadIssue {
    std::string file;
    std::string path;
    std::string message;
    bool warning = false;
    std::string text() const;  // "GameScene.json: /objects/3/control/tap/0: no operation ..."
};

// One image to draw, in draw order, with its place on the canvas and the clip that applies.
struct DrawItem {
    const SceneObject* obj = nullptr;
    float x = 0, y = 0;  // centre on the canvas
    bool clipped = false;
    Rect clip;  // canvas rectangle (centre and size) when clipped
};

class Engine {
  public:
    // `services` are the host's, handed to every behaviour (Behaviour::services()); they outlive
    // the engine.
    Engine(std::filesystem::path data_dir, const Services& services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() { return registry_; }
    const Registry& registry() const { return registry_; }
    PictureTable& pictures() { return pictures_; }
    ClipTable& clips() { return clips_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    const Services& services() const { return services_; }

    // Loads data/scenes/<name>.json now: ends every object and pending call of the running scene
    // except survivors. Returns false with the problems in `issues` when the data is bad; then the
    // running scene is left as it was. Warnings are not handed back: check_scene gives them.
    bool load_scene(std::string_view name, std::vector<LoadIssue>& issues);
    // Checks a scene's data without running it (lint): every problem and warning.
    std::vector<LoadIssue> check_scene(std::string_view name);
    // Checks a scene's data as check_scene does and builds its tree as far as the data allows, for
    // checks that walk it (the game's lint): everything else ends first, survivors too; what does
    // not resolve is left out; nothing awakes or starts. False when no tree could be built (a file
    // that does not read, a parent loop).
    bool build_scene_for_check(std::string_view name, std::vector<LoadIssue>& issues);
    // Asks for a scene load at the start of the next frame (from inside game code).
    void request_scene(std::string_view name) { pending_scene_ = std::string(name); }
    const std::string& scene_name() const { return scene_name_; }
    // How many scenes have loaded so far (the window rechecks pictures and keys when it moves).
    std::uint64_t scene_loads() const { return scene_loads_; }
    // Problems of the last scene load the engine did by itself (a requested one); empty if fine.
    const std::vector<LoadIssue>& last_issues() const { return last_issues_; }

    void frame(float dt);
    double clock() const { return clock_; }
    std::uint64_t frame_count() const { return frames_; }

    // What the picture depends on moved on: compare with the value of the last drawn frame. Counts
    // objects shown, hidden, moved, made or ended, pictures given and drawn colours changed (the
    // setters of SceneObject), and scene loads.
    std::uint64_t revision() const { return changes_.layout + changes_.look; }
    // The last frame changed nothing: no scene load, no start, no tap, no timed call, nothing drawn
    // differently and no store key. With no tap queued and no call due, the next frame would change
    // nothing either (every update is a function of state that only taps, calls and starts
    // change; a fade past its end no longer changes what is drawn), so a loop may skip frames.
    bool still() const { return still_ && taps_.empty() && pending_scene_.empty(); }
    // Seconds of game time until the next timed call is due (0 when one is due now), or a negative
    // value when none is pending.
    double next_call_in() const;
    // Lets `seconds` of game time pass without frames while still() holds and no call falls due in
    // them: the frames skipped would have changed nothing, so only the clock moves.
    void pass_idle(double seconds) { clock_ += seconds; }

    // Queues a tap at a canvas point, delivered at the start of the next frame.
    void tap(float x, float y);
    // Where the last tap landed and when (game time), whatever took it (the window draws its
    // ripple there, TapLook). `at` < 0: no tap yet.
    struct TapMark {
        float x = 0, y = 0;
        double at = -1;
    };
    const TapMark& last_tap() const { return last_tap_; }
    // The object whose control takes a tap at the canvas point now, or nullptr.
    SceneObject* hit_test(float x, float y) const;
    // Where a tap on `o`'s control lands: the centre of its tap rectangle on the canvas.
    Vec3 control_centre(const SceneObject& o) const;
    // Runs the bindings of an object's control, in order, as a tap does.
    void run_bindings(SceneObject& o);

    SceneObject* find(std::string_view name) const;
    // Objects built by code rather than scene data (the advertising stand-in's overlay): a new
    // object under `parent` (nullptr: top level), and a behaviour of a registered type on it, which
    // awakes at once and starts like any other. nullptr when the type is not registered.
    SceneObject* add_object(std::string name, SceneObject* parent);
    Behaviour* add_behaviour(SceneObject& o, std::string_view type);
    // How the scene loader builds a scene: each object new and detached (in no tree, found by name),
    // given its behaviours, which do not awake yet; then attached under its parent (nullptr: top
    // level, after the others) in file order.
    SceneObject* create_detached(std::string name);
    Behaviour& add_unawoken_behaviour(SceneObject& o, const TypeInfo& type);
    void attach(SceneObject& o, SceneObject* parent);
    void schedule(Behaviour* b, OpFn fn, double delay);
    std::size_t pending_calls() const { return calls_.size(); }

    // Every visible image in draw order, with its canvas centre and clip. Reuses its storage.
    const std::vector<DrawItem>& draw_list();
    // The hit test's own list: the controls that can take a tap now, in tap order (front-most
    // last), each with its canvas place. The accessible list reads it, so it names exactly what a
    // tap could reach.
    const std::vector<DrawItem>& tappable() const {
        if (tappable_rev_ != changes_.layout) rebuild_tappable();
        return tappable_;
    }
    // Every visible control that can take a tap now, for the debugging outline.
    void controls_on_screen(std::vector<DrawItem>& out) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }

  private:
    friend class SceneLoader;
    SceneObject* create_object(std::string name, SceneObject* parent);
    void end_object(SceneObject* o);
    void end_scene();
    void end_all();     // survivors too
    bool start_pass();  // whether anything started
    void rebuild_order();
    void rebuild_tappable() const;
    void refresh_visible();

    std::filesystem::path data_dir_;
    Services services_;
    Registry registry_;
    PictureTable pictures_;
    ClipTable clips_;

    std::deque<SceneObject> pool_;  // stable slots; ended objects are reused with a new generation
    std::vector<SceneObject*> free_;
    std::vector<SceneObject*> roots_;                  // tree order
    std::vector<Behaviour*> order_;                    // every behaviour in scene (tree) order
    std::size_t unstarted_ = 0;                        // behaviours in order_ not started yet
    std::uint64_t start_checked_ = ~std::uint64_t{0};  // changes_.layout at the last start pass
    std::vector<char> visible_;                        // whether each of order_'s objects is visible, at...
    std::uint64_t visible_rev_ = ~std::uint64_t{0};    // ...this changes_.layout
    std::vector<SceneObject*> music_;  // objects with music, in tree order: the first visible plays
    std::unordered_map<std::string, SceneObject*> by_name_;

    struct Call {
        double due;
        std::uint64_t seq;
        Behaviour* target;
        ObjRef owner;
        OpFn fn;
    };
    std::vector<Call> calls_;  // sorted by (due, seq)
    std::uint64_t seq_ = 0;
    struct Tap {
        float x, y;
    };
    std::vector<Tap> taps_;
    TapMark last_tap_;
    std::vector<DrawItem> draw_;
    std::uint64_t draw_rev_ = ~std::uint64_t{0};  // revision() draw_ was built at

    // The controls that can take a tap now, in tap order (front-most last), with their canvas place
    // and clip: every visible control but those wholly outside their clip. Built on the first hit
    // test after the layout changed, so a tap tests a few dozen rectangles, not the whole tree.
    mutable std::vector<DrawItem> tappable_;
    mutable std::uint64_t tappable_rev_ = ~std::uint64_t{0};  // changes_.layout it was built at
    Changes changes_;
    bool still_ = false;

    std::string scene_name_;
    std::string pending_scene_;
    std::vector<LoadIssue> last_issues_;
    double clock_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t scene_loads_ = 0;
};

}  // namespace tatami
