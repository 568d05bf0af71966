// The scene framework: loading, bindings, hit testing, timed calls, handles and survivors.
#include <gtest/gtest.h>

#include <fstream>

#include "support/test_game.h"

namespace tatami {
namespace {

// Where a Probe writes its calls, so a test can compare their order with one list. It points into
// the running Fixture's own log and is null otherwise; the loader tests build a game without a
// Fixture, so a Probe there records nothing.
std::vector<std::string>* g_log = nullptr;

// A behaviour that does nothing but record: its fields take the kinds of value a scene file can
// give, its operations write "Object.Op" to the log, and its counters tell how often the engine
// called each hook.
class Probe : public Behaviour {
  public:
    // The options here are what the loader tests lean on. A pics list shorter than 2 is an error,
    // a soft list shorter than 8 only warns, secret is refused in scene data, and Later, being a
    // private operation, is refused as a tap binding although Chain can still schedule it.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("others", &Probe::others)
            .field("pics", &Probe::pics, {.reads = 2})
            .field("soft", &Probe::soft, {.reads = 8, .short_warns = true})
            .field("clip", &Probe::clip)
            .field("secret", &Probe::secret, {.scene = false})
            .field("flag", &Probe::flag)
            .op("Hit", &Probe::Hit)
            .op("Hit2", &Probe::Hit2)
            .op("Chain", &Probe::Chain)
            .private_op("Later", &Probe::Later);
    }
    std::int32_t count = 0;
    std::string label, secret;
    ObjRef target;
    ObjectList others;
    PictureList pics, soft;
    const Clip* clip = nullptr;
    SharedFlag flag;
    // Kept by the object itself, not by the scene, so a survivor's counts run on across loads.
    int starts = 0, updates = 0, awakes = 0, reloads = 0;
    std::string seen;  // what scene_loaded found under the name "Lonely"

    void awake() override { ++awakes; }
    void scene_loaded() override {
        // Looking up an object of the new scene from inside the hook shows whether that scene's
        // objects can already be found when survivors are told of it.
        ++reloads;
        seen = find_object("Lonely") ? "Lonely" : "";
    }

    void start() override { ++starts; }
    void update(float) override { ++updates; }
    void Hit() { log(object()->name + ".Hit"); }
    void Hit2() { log(object()->name + ".Hit2"); }
    // Three calls: two due at the same time keep their scheduling order; the earlier due runs first.
    void Chain() {
        // Scheduled first but due last, so an engine that ran calls purely in scheduling order
        // would log Later ahead of the other two.
        invoke(&Probe::Later, 0.5);
        invoke(&Probe::Hit2, 0.2);
        invoke(&Probe::Hit, 0.2);
    }
    void Later() {
        log("Later");
        invoke(&Probe::Hit, 0);  // scheduled while calls run: waits for the next frame
    }
    void log(const std::string& s) {
        if (g_log) g_log->push_back(s);
    }
};

// Points the log at this test's own list and makes the Probe type known before any test loads a
// scene that names it. The destructor clears the pointer before the members go, so no Probe can
// write to a list that has ended.
struct Fixture : ::testing::Test {
    std::vector<std::string> log;
    test::TestGame g{test::fixture_data()};
    Fixture() {
        g_log = &log;
        g.engine->registry().add<Probe>("Probe");
    }
    ~Fixture() override { g_log = nullptr; }
    // Dereferences without a check: the name must belong to a loaded object that carries a Probe.
    // The reference lasts only as long as that object, so fetch it again after a load.
    Probe& probe(const std::string& n) { return *g.engine->find(n)->find_behaviour<Probe>(); }
};

TEST_F(Fixture, LoadsFieldsAndAttachesFragments) {
    g.load("Basic");
    Probe& p = probe("Probe");
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.target.get(), g.engine->find("Button"));
    ASSERT_EQ(p.others.size(), 2u);
    // An entry without an object keeps its place in the list as an empty handle, so later indexes
    // do not shift. The null third picture below follows the same rule.
    EXPECT_FALSE(p.others[1]);
    ASSERT_EQ(p.pics.size(), 3u);
    EXPECT_EQ(p.pics[0], g.engine->pictures().find("a"));
    EXPECT_EQ(p.pics[2], nullptr);
    EXPECT_EQ(p.clip->name, "beep");
    EXPECT_TRUE(p.flag.get());
    SceneObject* attached = g.engine->find("Attached");
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->parent, g.engine->find("Window"));
    EXPECT_EQ(g.engine->scene_name(), "Basic");
}

// Four taps leave three log lines: the Button's two bindings in their listed order, then
// Attached's single one. The taps at (300, 100) and (0, -400) add nothing.
TEST_F(Fixture, TapsRunBindingsInOrderOnlyInsideClipsAndOnVisibleControls) {
    g.load("Basic");
    g.engine->tap(50, 100);   // Button, inside the window's clip
    g.engine->tap(300, 100);  // Outside: its control is there but clipped away
    g.engine->tap(-50, 100);  // Attached
    g.engine->tap(0, -400);   // only the hidden object's control would cover it
    g.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Probe.Hit", "Probe.Hit2", "Probe.Hit"}));
    EXPECT_EQ(g.engine->hit_test(300, 100), nullptr);
    // Hiding the parent must take the Button out of the hit test too, although the Button's own
    // shown state is not touched.
    g.engine->find("Window")->set_shown(false);
    EXPECT_EQ(g.engine->hit_test(50, 100), nullptr);
}

TEST_F(Fixture, TimedCallsRunInDueOrderTiesInSchedulingOrder) {
    g.load("Basic");
    g.frames(1);
    probe("Probe").Chain();
    // Far longer than the 0.5 s of the last call in Chain, which leaves frames over for the Hit
    // that Later schedules.
    g.frames(12, 0.1f);  // 1.2 s
    EXPECT_EQ(log, (std::vector<std::string>{"Probe.Hit2", "Probe.Hit", "Later", "Probe.Hit"}));
    // The call Later scheduled with no delay ran on the frame after it, not in the same pass.
    EXPECT_EQ(g.engine->pending_calls(), 0u);
}

// Both objects have the same three calls waiting when the scene changes. Later logs no object
// name, so it is the single "Later" in the list that shows the Probe's calls were dropped: had
// they lived on, there would be two.
TEST_F(Fixture, CallsEndWithTheirSceneButSurvivorsKeepTheirs) {
    g.load("Basic");
    g.frames(1);
    probe("Probe").Chain();
    probe("Keeper").Chain();
    g.load("Other");
    g.frames(12, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"Keeper.Hit2", "Keeper.Hit", "Later", "Keeper.Hit"}));
}

TEST_F(Fixture, HandlesToEndedObjectsReadAsNoneAndSurvivorsAreNotDoubled) {
    g.load("Basic");
    ObjRef button(g.engine->find("Button"));
    BehaviourRef<Probe> keeper(g.engine->find("Keeper"));
    ASSERT_TRUE(button);
    g.load("Other");
    EXPECT_FALSE(button);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->count, 0);  // the data's second copy (count 99) was skipped
    // The kept one awoke once, and hears of the new scene once its objects exist.
    EXPECT_EQ(keeper->awakes, 1);
    // One, not two: the load that created the Keeper did not count, only the move to Other did.
    EXPECT_EQ(keeper->reloads, 1);
    EXPECT_EQ(keeper->seen, "Lonely");
    int keepers = 0;
    // Adds one for each root of that name. Looking it up by name would return a single object and
    // could not reveal a double.
    for (SceneObject* r : g.engine->roots()) keepers += r->name == "Keeper";
    EXPECT_EQ(keepers, 1);
    // A new object may reuse the old one's slot; the old handle still reads as none.
    g.load("Basic");
    // Basic has just created a new Button, so this fails if a handle finds its object again by
    // name or by slot alone.
    EXPECT_FALSE(button);
    EXPECT_TRUE(ObjRef(g.engine->find("Button")));
    // An ordinary object may not take a survivor's name: the kept one would become unreachable.
    std::vector<LoadIssue> issues;
    EXPECT_FALSE(g.engine->load_scene("Clash", issues));
    ASSERT_FALSE(issues.empty());
    EXPECT_NE(issues[0].message.find("kept from the previous scene"), std::string::npos);
}

TEST_F(Fixture, StartWaitsUntilVisibleAndUpdateRunsOnlyWhileVisible) {
    g.load("Basic");
    g.frames(2);
    Probe& hidden = probe("Hidden");
    EXPECT_EQ(hidden.starts, 0);
    EXPECT_EQ(probe("Probe").starts, 1);
    // Two updates in two frames, with one start: the first frame runs both start and update.
    EXPECT_EQ(probe("Probe").updates, 2);
    g.engine->find("Hidden")->set_shown(true);
    g.frames(2);
    EXPECT_EQ(hidden.starts, 1);
    EXPECT_EQ(hidden.updates, 2);
    g.engine->find("Hidden")->set_shown(false);
    g.frames(3);
    // Hiding the object stops its updates at 2 through three more frames, and its start is not run
    // again.
    EXPECT_EQ(hidden.starts, 1);
    EXPECT_EQ(hidden.updates, 2);
}

// Bad scene data: every problem is reported with its file and JSON path; nothing crashes and the
// running scene stays as it was.
struct BadCase {
    // The whole text of Bad.json, so a case can also be broken JSON or something other than an
    // object.
    const char* json;
    const char* path;     // expected JSON path in the message
    const char* message;  // expected part of the message
};

class LoaderErrors : public ::testing::TestWithParam<BadCase> {};

// Loads a good scene first, then the bad one into the same engine. The load must fail with the
// expected issue and leave Good and its object in place.
TEST_P(LoaderErrors, AreReportedWithFileAndPath) {
    // The process id keeps test processes running side by side out of each other's folder. Cases
    // in one process share the name, and each removes the folder at its end.
    auto dir = std::filesystem::temp_directory_path() / ("tatami-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "pictures");
    std::filesystem::create_directories(dir / "sounds");
    // Gives picture "a" a real file, so the case with a one-entry pics list fails on its length
    // and not on a missing picture. Overwriting matters when a case that stopped early left its
    // copy behind, since a plain copy fails on an existing file.
    std::filesystem::copy_file(test::fixture_data() / "pictures" / "a.svg", dir / "pictures" / "a.svg",
                               std::filesystem::copy_options::overwrite_existing);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(dir / "scenes" / "Bad.json") << GetParam().json;
    std::ofstream(dir / "scenes" / "Good.json") << R"({"objects": [{"name": "Fine"}]})";
    test::TestGame g(dir);
    // Without this, cases about a Probe's fields would stop at an unknown behaviour type instead
    // of the mistake they are for.
    g.engine->registry().add<Probe>("Probe");
    g.load("Good");
    std::vector<LoadIssue> issues;
    EXPECT_FALSE(g.engine->load_scene("Bad", issues));
    ASSERT_FALSE(issues.empty());
    bool found = false;
    std::string all;
    for (auto& i : issues) {
        all += i.text() + "\n";
        // One mistake may bring further issues, so any of them may match. File and path must be
        // equal, while the message need only contain the expected part.
        if (i.file == "Bad.json" && i.path == GetParam().path &&
            i.text().find(GetParam().message) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << all;
    EXPECT_EQ(g.engine->scene_name(), "Good");
    EXPECT_TRUE(g.engine->find("Fine"));
    std::filesystem::remove_all(dir);
}

// Paths count from zero and point at the value at fault: the misspelt "A.Hti" is the first tap of
// the first object, hence /objects/0/control/tap/0. A missing key is named where it should stand,
// as with control/rect, and an empty path means the document as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadCase{R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
                "/objects/0/behaviours/0/fields/cuont", "has no field"},
        BadCase{R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"flag": 1}}]}]})",
                "/objects/0/behaviours/0/fields/flag", "flag must be true or false"},
        BadCase{
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
            "/objects/0/behaviours/0/fields/count", "must be an integer"},
        BadCase{
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"target": "Nope"}}]}]})",
            "/objects/0/behaviours/0/fields/target", "no object named \"Nope\""},
        BadCase{
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"secret": "x"}}]}]})",
            "/objects/0/behaviours/0/fields/secret", "set only by the game"},
        BadCase{R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}],
                    "control": {"rect": [1, 1], "tap": ["A.Hti"]}}]})",
                "/objects/0/control/tap/0", "has no operation \"Hti\""},
        BadCase{R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}],
                    "control": {"rect": [1, 1], "tap": ["A.Later"]}}]})",
                "/objects/0/control/tap/0", "not a tap operation"},
        BadCase{R"({"objects": [{"name": "A", "image": {"picture": "missing", "size": [1, 1]}}]})",
                "/objects/0/image/picture", "no picture \"missing\""},
        BadCase{
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"clip": "nope"}}]}]})",
            "/objects/0/behaviours/0/fields/clip", "no sound clip"},
        BadCase{
            R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"pics": ["a"]}}]}]})",
            "/objects/0/behaviours/0/fields/pics", "the game reads 2"},
        BadCase{R"({"objects": [{"name": "A", "behaviours": [{"type": "Prob"}]}]})",
                "/objects/0/behaviours/0/type", "unknown behaviour type"},
        BadCase{R"({"objects": [{"name": "A"}, {"name": "A"}]})", "/objects/1/name", "a second object named"},
        BadCase{R"({"objects": [{"name": "A", "poss": [1, 2]}]})", "/objects/0/poss", "unknown key"},
        BadCase{R"({"objects": [{"name": "A", "pos": [1]}]})", "/objects/0/pos", "list of 2 to 3 numbers"},
        BadCase{R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
                "/objects/0/parent", "makes a loop"},
        BadCase{R"({"objects": [{"name": "A", "control": {"rect": [1, 1], "tap": ["Ghost.Hit"]}}]})",
                "/objects/0/control/tap/0", "no object named \"Ghost\""},
        // An unknown parent further up a chain stays unknown to the bindings after it.
        BadCase{
            R"({"objects": [{"name": "P", "behaviours": [{"type": "Probe"}]}, {"name": "A", "parent": "Ghost"},
                    {"name": "B", "parent": "A", "control": {"rect": [1, 1], "tap": ["Ghost.Hit"]}}]})",
            "/objects/2/control/tap/0", "no object named \"Ghost\""},
        BadCase{R"({"objects": [{"name": "A", "children": [{"name": "B", "control": {"tap": []}}]}]})",
                "/objects/0/children/0/control/rect", "needs a tap rectangle"},
        BadCase{R"({"include": ["missing.json"]})", "/include/0", "cannot read scene file"},
        BadCase{R"({"objects": [{"name": "A",)", "", "not valid JSON"},
        BadCase{R"([1, 2, 3])", "", "holds a JSON object"}));

TEST_F(Fixture, ShortListThatOnlyWarnsStillLoadsAndReadsAsNone) {
    // A check hands back the warnings that a load keeps to itself, which is why the same scene is
    // put through both here.
    auto issues = g.engine->check_scene("Soft");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_TRUE(issues[0].warning);
    EXPECT_EQ(issues[0].path, "/objects/0/behaviours/0/fields/soft");
    EXPECT_EQ(g.engine->find("S"), nullptr);  // a check loads nothing
    // A load that only warns hands nothing back: the warning is lint's, a start stays quiet.
    std::vector<LoadIssue> loaded;
    ASSERT_TRUE(g.engine->load_scene("Soft", loaded));
    // The message is built only when the expectation fails, so loaded[0] is never read from an
    // empty list.
    EXPECT_TRUE(loaded.empty()) << loaded[0].text();
    g.load("Soft");
    // Index 7 is the last of the 8 entries the field declares it reads. The list in the data is
    // shorter, and list_at answers null there instead of reading past the end.
    EXPECT_EQ(list_at(probe("S").soft, 7), nullptr);
    EXPECT_EQ(list_at(probe("S").soft, 1), g.engine->pictures().find("b"));
}

}  // namespace
}  // namespace tatami
