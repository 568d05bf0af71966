/*
 * Plays a text script against an engine, frame by frame, and checks what happened. start splits
 * the text into lines; step executes lines until one makes frames due, then runs one frame per
 * call. exec_line cuts a line into words and exec finds its command in the ReplayCommands tables.
 * Errors travel as exceptions back to exec_line, which prints them with file and line and lets the
 * script go on. Sounds, addresses and advertising events reach the expectations through pending
 * lists, which sync_pending fills from the recorders and the expectations use up.
 */
#include "platform/replay/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "platform/scene/data_file.h"

namespace tatami {

// One script line cut into words, with its position for messages. Whether a word was quoted is
// kept because a quoted "5" is text, not a number.
struct Replay::Line {
    std::string file;
    int number = 0;
    struct Token {
        std::string text;
        bool quoted = false;
    };
    std::vector<Token> t;
};

namespace {

// The script itself is wrong: exec_line sets parse_error for it. Like a Failure, it ends only the
// current line.
struct ParseError {
    std::string msg;
};
// The script is well formed but the game is not as it says: exec_line adds one to failed.
struct Failure {
    std::string msg;
};

// One `frames` or `wait` runs at most ten minutes of play at 60 frames a second: a mistyped count
// is a clear error rather than a script that runs for hours (or a count that does not fit an int).
constexpr long long kMaxFrames = 36000;

// "MANAGER.FIELD" or "MANAGER.FIELD[i]": a reference not written as one is a parse error, one
// naming what is not there a failure.
FieldRef parse_field_ref(Engine& e, const std::string& s) {
    try {
        return find_field(e, s);
    } catch (const FieldRefError& r) {
        if (r.syntax) throw ParseError{r.msg};
        throw Failure{r.msg};
    }
}

}  // namespace

// The seen counters mark how far each recorder has been copied: with 5 clips played and 3 seen,
// clips 3 and 4 are appended. An entry is therefore copied once, even after an expectation has
// taken it off the pending list. This relies on the recorders' lists only growing; after a clear,
// new entries would be passed over until the list outgrew the old count.
void Replay::sync_pending() {
    for (; seen_sounds_ < audio_.played.size(); ++seen_sounds_)
        pending_sounds_.push_back(audio_.played[seen_sounds_]);
    for (; seen_urls_ < browser_.opened.size(); ++seen_urls_)
        pending_urls_.push_back(browser_.opened[seen_urls_]);
    for (; seen_ads_ < ads_.events.size(); ++seen_ads_) pending_ads_.push_back(ads_.events[seen_ads_]);
}

bool Replay::start_file(const std::string& path) {
    std::string text, why;
    if (!read_data_file(path, DataKind::Replay, text, why)) {
        // Starting an empty script drops the lines of an earlier one, so step ends at once. It has
        // to come before parse_error is set, because start resets the result.
        start(path, "");
        out_ << path << ": cannot read the replay file: " << why << "\n";
        result_.parse_error = true;
        return false;
    }
    start(path, text);
    return true;
}

ReplayResult Replay::run_file(const std::string& path) {
    // The return value can be ignored: after a failed read there are no lines to run, and the
    // result already carries parse_error.
    start_file(path);
    while (step()) {
    }
    return result_;
}

ReplayResult Replay::run(const std::string& name, const std::string& text) {
    start(name, text);
    while (step()) {
    }
    return result_;
}

// Resets the lines, the position and the result, but not dt_, the pending lists or the seen
// counters: those carry over from an earlier script on the same Replay.
void Replay::start(const std::string& name, const std::string& text) {
    name_ = name;
    lines_.clear();
    next_line_ = 0;
    frames_due_ = 0;
    result_ = {};
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) lines_.push_back(std::move(raw));
}

// Returns true after running one frame, and false once the lines are used up with no frame due.
// Lines that make no frames due run back to back within a single call.
bool Replay::step() {
    while (frames_due_ == 0) {
        if (next_line_ == lines_.size()) return false;
        // Advanced before the line runs, so it doubles as the line number counted from 1, while
        // the index is one less.
        ++next_line_;
        exec_line(lines_[next_line_ - 1], static_cast<int>(next_line_));
    }
    --frames_due_;
    // A frame hook replaces the engine's own frame call, so the hook has to advance the engine
    // itself if the game is to move.
    if (frame)
        frame(dt_);
    else
        e_.frame(dt_);
    return true;
}

// Splits the line into words, then runs it. For example, expect a.b "x y" # note gives three
// words: expect, a.b and the quoted x y.
void Replay::exec_line(const std::string& raw, int number) {
    ReplayResult& r = result_;
    const std::string& name = name_;
    Line l;
    l.file = name;
    l.number = number;
    bool bad_quote = false;
    for (std::size_t i = 0; i < raw.size();) {
        char c = raw[i];
        // Outside quotes a # ends the line even in the middle of a word: ab#c is just ab.
        if (c == '#') break;
        // A carriage return counts as a blank, so scripts with Windows line endings read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Line::Token tok;
        // A quote opens a quoted word only at the start of a word; in a"b it is an ordinary
        // character.
        if (c == '"') {
            tok.quoted = true;
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '"') {
                // A backslash takes the next character as it is, which lets a quoted word hold a
                // quote or a backslash. There are no other escapes: \n is the letter n.
                if (raw[j] == '\\' && j + 1 < raw.size()) ++j;
                tok.text += raw[j++];
            }
            if (j >= raw.size()) {
                bad_quote = true;
                break;
            }
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < raw.size() && raw[j] != ' ' && raw[j] != '\t' && raw[j] != '\r' && raw[j] != '#') ++j;
            tok.text = raw.substr(i, j - i);
            i = j;
        }
        l.t.push_back(std::move(tok));
    }
    std::string where = name + ":" + std::to_string(number) + ": ";
    if (bad_quote) {
        out_ << where << "cannot parse: a quote is not closed\n";
        r.parse_error = true;
        return;
    }
    // Blank and comment lines stop here, so exec and need can rely on a first word.
    if (l.t.empty()) return;
    // Catching here, per line, is what lets a script continue after a failed expectation and
    // report several in one run.
    try {
        exec(l);
    } catch (const ParseError& p) {
        out_ << where << "cannot parse: " << p.msg << "\n";
        r.parse_error = true;
    } catch (const Failure& f) {
        out_ << where << f.msg << "\n";
        ++r.failed;
    }
}

// The commands and the expectations, one small function each, found by their first word(s).
struct ReplayCommands {
    using Line = Replay::Line;
    using Fn = void (*)(Replay&, const Line&);
    struct Entry {
        const char* name;
        Fn fn;
    };
    static const Entry kCommands[];
    static const Entry kExpectations[];  // `expect WHAT ...`; a MANAGER.FIELD is `field`

    // --- arguments --------------------------------------------------------------------------
    static void need(const Line& l, std::size_t n) {
        // n counts the command word as well, so need(l, 3) asks for two arguments. On an expect
        // line the name of the expectation is one of the arguments.
        if (l.t.size() != n)
            throw ParseError{"\"" + l.t[0].text + "\" takes " + std::to_string(n - 1) + " argument(s)"};
    }
    static double number(const Line& l, std::size_t i) {
        auto v = word_number(l.t[i].text);
        if (!v || l.t[i].quoted) throw ParseError{"\"" + l.t[i].text + "\" is not a number"};
        return *v;
    }
    static bool boolean(const Line& l, std::size_t i) {
        if (l.t[i].text == "true") return true;
        if (l.t[i].text == "false") return false;
        throw ParseError{"\"" + l.t[i].text + "\" is not true or false"};
    }
    // OBJECT: a name, or a field holding an object, or a list entry.
    static SceneObject* object(Replay& rp, const std::string& s) {
        // The dot alone decides: a word without one is an object's name, a word with one must be a
        // field reference.
        if (s.find('.') == std::string::npos) {
            SceneObject* o = rp.e_.find(s);
            if (!o) throw Failure{"expected an object named \"" + s + "\", got none"};
            return o;
        }
        FieldRef f = parse_field_ref(rp.e_, s);
        void* p = f.info->ptr(*f.beh);
        ObjRef ref;
        // ptr gives an untyped address, so the kind has to be checked before the cast. A negative
        // index means that no [i] was written: a single object must not have one, a list must.
        if (f.info->kind == FieldKind::Object && f.index < 0)
            ref = *static_cast<ObjRef*>(p);
        else if (f.info->kind == FieldKind::ObjectList && f.index >= 0)
            ref = list_at(*static_cast<ObjectList*>(p), static_cast<std::size_t>(f.index));
        else
            throw ParseError{"\"" + s + "\" does not hold an object"};
        if (!ref.get()) throw Failure{"expected " + s + " to hold an object, got none"};
        return ref.get();
    }
    // PICTURE: "none", a picture id, or an entry of a picture list.
    static const Picture* picture(Replay& rp, const std::string& s) {
        // The null picture stands for none, so expect picture can match an image that has no
        // picture.
        if (s == "none") return nullptr;
        if (s.find('.') == std::string::npos) {
            const Picture* p = rp.e_.pictures().get(s);
            if (!p) throw Failure{"expected a picture \"" + s + "\", got none"};
            return p;
        }
        FieldRef f = parse_field_ref(rp.e_, s);
        // Only list entries are accepted here, and the check also guards the cast below.
        if (f.info->kind != FieldKind::PictureList || f.index < 0)
            throw ParseError{"\"" + s + "\" is not an entry of a picture list"};
        const auto& list = *static_cast<PictureList*>(f.info->ptr(*f.beh));
        return entry(list, f, s);
    }
    static SceneObject* with_image(Replay& rp, const std::string& s) {
        SceneObject* o = object(rp, s);
        if (!o->has_image) fail(s + " to have an image", "none");
        return o;
    }
    // The list entry a FieldRef names; a failure past the end.
    template <class List>
    static auto entry(List& list, const FieldRef& f, const std::string& s) -> decltype(list[0]) {
        auto i = static_cast<std::size_t>(f.index);
        if (i >= list.size()) fail(s + " to exist", "a list of " + std::to_string(list.size()));
        return list[i];
    }
    static std::string pic_name(const Picture* p) { return p ? p->name : std::string("none"); }
    // Throws and so does not return; callers go on to use what they have just checked without an
    // else.
    [[noreturn]] static void fail(const std::string& expected, const std::string& got) {
        throw Failure{"expected " + expected + ", got " + got};
    }
    // What is pending on a list of sounds, addresses or advertising events: "a, b" or `none`.
    template <class T>
    static std::string pending(const std::vector<T>& list, const char* none) {
        std::string got;
        for (const T& x : list) {
            if (!got.empty()) got += ", ";
            // Clips are held by pointer and listed by name; addresses and advertising events are
            // strings already.
            if constexpr (std::is_pointer_v<T>)
                got += x->name;
            else
                got += x;
        }
        return got.empty() ? none : got;
    }

    // --- commands ---------------------------------------------------------------------------
    static void load(Replay& rp, const Line& l) {
        need(l, 2);
        std::vector<LoadIssue> issues;
        if (rp.e_.load_scene(l.t[1].text, issues)) return;
        // Each problem gets its own line with the script's position, yet the load counts as a
        // single failure.
        for (auto& i : issues) rp.out_ << l.file << ":" << l.number << ": " << i.text() << "\n";
        throw Failure{"expected scene \"" + l.t[1].text + "\" to load, got " + std::to_string(issues.size()) +
                      " problem(s)"};
    }
    static void tap(Replay& rp, const Line& l) {
        // With two numbers the tap goes to that point as it is, with no check of what lies there.
        // Otherwise the word names an object.
        if (l.t.size() == 3 && word_number(l.t[1].text) && word_number(l.t[2].text)) {
            rp.e_.tap(static_cast<float>(number(l, 1)), static_cast<float>(number(l, 2)));
            rp.run_frames(1);
            return;
        }
        need(l, 2);
        const std::string& name = l.t[1].text;
        SceneObject* o = object(rp, name);
        if (!o->control) fail(name + " to have a control", "none");
        Vec3 c = rp.e_.control_centre(*o);
        SceneObject* hit = rp.e_.hit_test(c.x, c.y);
        // Tests who would take the tap before sending it. A control that is hidden or covered then
        // fails with the name of what is in the way, instead of the tap quietly reaching something
        // else.
        if (hit != o)
            fail(name + " to take the tap at (" + number_text(c.x) + ", " + number_text(c.y) + ")",
                 hit ? hit->name : std::string(o->visible() ? "nothing" : "nothing (hidden)"));
        rp.e_.tap(c.x, c.y);
        // The frame lets the game act on the tap before the next line checks the outcome.
        rp.run_frames(1);
    }
    static void call(Replay& rp, const Line& l) {
        need(l, 2);
        auto dot = l.t[1].text.find('.');
        if (dot == std::string::npos) throw ParseError{"call takes MANAGER.OPERATION"};
        std::string obj = l.t[1].text.substr(0, dot), op = l.t[1].text.substr(dot + 1);
        SceneObject* o = object(rp, obj);
        // Takes the first behaviour on the object with a public operation of that name; one where
        // the operation is not public is passed over. Unlike tap, it asks for no frame afterwards.
        for (auto& b : o->behaviours)
            if (const OpInfo* info = b->type().op(op); info && info->is_public) {
                (b.get()->*info->fn)();
                return;
            }
        fail("\"" + obj + "\" to have a public operation \"" + op + "\"", "none");
    }
    static void set(Replay& rp, const Line& l) {
        // These two words are matched before field references, since neither form names a field.
        if (l.t.size() >= 2 && l.t[1].text == "picture") return set_picture(rp, l);
        if (l.t.size() >= 2 && l.t[1].text == "store") return set_store(rp, l);
        need(l, 3);
        FieldRef f = parse_field_ref(rp.e_, l.t[1].text);
        const FieldType& t = *f.info->type;
        // A field type without a set function cannot be written from a script.
        if (!t.set) throw ParseError{l.t[1].text + " is " + t.name + "; set takes numbers and text"};
        void* at = f.info->ptr(*f.beh);
        // Two kinds of trouble are kept apart: a word of the wrong kind becomes a parse error
        // inside word, while a false result is reported as an entry the list does not have.
        if (!word([&] { return t.set(at, f.index, {l.t[2].text, l.t[2].quoted}); }))
            fail(l.t[1].text + " to exist", "a list of " + std::to_string(t.size(at)));
    }
    // What a field's kind makes of a word; a word of another kind is a parse error.
    template <class F>
    static auto word(F f) -> decltype(f()) {
        try {
            return f();
        } catch (const WordError& w) {
            throw ParseError{w.msg};
        }
    }
    static void set_picture(Replay& rp, const Line& l) {
        need(l, 4);
        SceneObject* o = object(rp, l.t[2].text);
        if (!o->has_image) fail(l.t[2].text + " to have an image", "none");
        o->set_picture(picture(rp, l.t[3].text));
    }
    static void set_store(Replay& rp, const Line& l) {
        need(l, 4);
        auto v = word_int(l.t[3].text);
        // Checked at full width before the cast: 2147483648 is refused rather than narrowed to
        // another number.
        if (!v || *v < INT32_MIN || *v > INT32_MAX) throw ParseError{"a store value is a 32-bit integer"};
        rp.e_.services().store.set(l.t[2].text, static_cast<std::int32_t>(*v));
    }
    static void dt(Replay& rp, const Line& l) {
        need(l, 2);
        double v = number(l, 1);
        // Zero is refused because wait divides by dt_. The new value holds until another dt line.
        if (v <= 0) throw ParseError{"dt must be greater than 0"};
        rp.dt_ = static_cast<float>(v);
    }
    static void frames(Replay& rp, const Line& l) {
        need(l, 2);
        auto n = word_int(l.t[1].text);
        if (!n || *n < 0) throw ParseError{"frames takes a whole number"};
        // Checked before the cast to int, so a huge count cannot overflow it.
        if (*n > kMaxFrames) throw ParseError{"frames takes at most " + std::to_string(kMaxFrames)};
        rp.run_frames(static_cast<int>(*n));
    }
    static void wait(Replay& rp, const Line& l) {
        need(l, 2);
        double s = number(l, 1);
        if (s < 0) throw ParseError{"wait takes seconds >= 0"};
        // Rounds up to whole frames; the small subtraction absorbs float error. With dt 0.7, held
        // as a float just under 0.7, wait 1.4 divides to about 2.00000003, which would round up to
        // 3 frames; less 1e-6 it gives 2.
        double n = std::ceil(s / rp.dt_ - 1e-6);
        // Compared as a double for the same reason as in frames: the cast comes only after the
        // limit holds.
        if (n > static_cast<double>(kMaxFrames))
            throw ParseError{"wait runs at most " + std::to_string(kMaxFrames) +
                             " frames; this one would run " + number_text(n)};
        rp.run_frames(static_cast<int>(n));
    }
    static void ad(Replay& rp, const Line& l) {
        if (l.t.size() != 2 || l.t[1].text != "close")
            throw ParseError{"the only ad command is \"ad close\""};
        rp.ads_.close_interstitial();
    }
    static void screenshot(Replay& rp, const Line& l) {
        need(l, 2);
        // Without a screenshot hook the line only prints a notice and is not a failure, so the
        // same script runs with or without a renderer.
        if (!rp.screenshot) {
            rp.out_ << l.file << ":" << l.number << ": screenshot skipped: no renderer in a headless run\n";
            return;
        }
        if (!rp.screenshot(l.t[1].text)) fail("a screenshot in " + l.t[1].text, "none");
    }
    static void expect(Replay& rp, const Line& l);
    static Fn lookup(const Entry* table, std::size_t n, const std::string& name) {
        for (std::size_t i = 0; i < n; ++i)
            if (name == table[i].name) return table[i].fn;
        // The caller decides what an unknown name means: exec reports it, while expect first tries
        // it as a field.
        return nullptr;
    }

    // --- expectations (each throws a Failure when it does not hold) ---------------------------
    static void shown(Replay& rp, const Line& l) {
        need(l, 4);
        SceneObject* o = object(rp, l.t[2].text);
        bool want = boolean(l, 3);
        // Serves two expectations: shown reads the object's own flag, visible asks visible().
        bool is = l.t[1].text == "shown" ? o->shown : o->visible();
        if (is != want) fail(l.t[2].text + " " + l.t[1].text + " " + l.t[3].text, is ? "true" : "false");
    }
    static void pos(Replay& rp, const Line& l) {
        need(l, 6);
        SceneObject* o = object(rp, l.t[2].text);
        Vec3 want{static_cast<float>(number(l, 3)), static_cast<float>(number(l, 4)),
                  static_cast<float>(number(l, 5))};
        // Each axis has its own tolerance of 0.001: against 10, a position of 10.0005 passes and
        // 10.002 fails.
        if (std::fabs(o->pos.x - want.x) > 1e-3 || std::fabs(o->pos.y - want.y) > 1e-3 ||
            std::fabs(o->pos.z - want.z) > 1e-3)
            fail("pos of " + l.t[2].text + " (" + l.t[3].text + ", " + l.t[4].text + ", " + l.t[5].text + ")",
                 "(" + number_text(o->pos.x) + ", " + number_text(o->pos.y) + ", " + number_text(o->pos.z) +
                     ")");
    }
    static void alpha(Replay& rp, const Line& l) {
        need(l, 4);
        SceneObject* o = with_image(rp, l.t[2].text);
        // Clamped before comparing, so a stored alpha of 1.3 matches 1.
        double a = std::clamp(static_cast<double>(o->image.color.a), 0.0, 1.0);
        if (std::fabs(a - number(l, 3)) > 1e-3)
            fail("alpha of " + l.t[2].text + " " + l.t[3].text, number_text(a));
    }
    static void picture_of(Replay& rp, const Line& l) {
        need(l, 4);
        SceneObject* o = with_image(rp, l.t[2].text);
        const Picture* want = picture(rp, l.t[3].text);
        // Compared by pointer, not by name.
        if (o->image.picture != want)
            fail("picture of " + l.t[2].text + " " + pic_name(want), pic_name(o->image.picture));
    }
    static void scene(Replay& rp, const Line& l) {
        need(l, 3);
        const std::string& now = rp.e_.scene_name();
        if (now != l.t[2].text) fail("scene " + l.t[2].text, now.empty() ? "none" : now);
    }
    static void store(Replay& rp, const Line& l) {
        need(l, 4);
        auto got = rp.e_.services().store.find(l.t[2].text);
        std::string gs = got ? std::to_string(*got) : "absent";
        // Absent is its own answer: a key that was never stored does not match 0.
        if (l.t[3].text == "absent") {
            if (got) fail("store " + l.t[2].text + " absent", gs);
            return;
        }
        auto v = word_int(l.t[3].text);
        if (!v) throw ParseError{"a store value is an integer or absent"};
        if (!got || *got != *v) fail("store " + l.t[2].text + " " + l.t[3].text, gs);
    }
    static void sound(Replay& rp, const Line& l) {
        need(l, 3);
        const std::string& label = l.t[2].text;
        const Clip* want = nullptr;
        // With a dot the label is a field holding a clip, otherwise a clip id. Either way it ends
        // as a clip pointer to look for among the pending sounds.
        if (label.find('.') != std::string::npos) {
            FieldRef f = parse_field_ref(rp.e_, label);
            if (f.info->kind != FieldKind::Sound) throw ParseError{label + " is not a sound clip field"};
            want = *static_cast<const Clip**>(f.info->ptr(*f.beh));
            if (!want) fail(label + " to hold a clip", "none");
        } else {
            want = rp.e_.clips().get(label);
            if (!want) fail("a sound clip \"" + label + "\"", "none");
        }
        take(rp.pending_sounds_, want, "sound " + want->name, "no pending sound");
    }
    static void url(Replay& rp, const Line& l) {
        need(l, 3);
        take(rp.pending_urls_, l.t[2].text, "url " + l.t[2].text, "none pending");
    }
    static void ad_event(Replay& rp, const Line& l) {
        need(l, 3);
        take(rp.pending_ads_, l.t[2].text, "ad " + l.t[2].text, "none pending");
    }
    // Takes the first pending `want` off the list; a failure naming what is pending when none.
    template <class T>
    static void take(std::vector<T>& list, const T& want, const std::string& expected, const char* none) {
        // Order does not matter and one match uses up one entry: with a, b, a pending, expecting a
        // leaves b, a. A sound played twice therefore needs two expectations.
        auto it = std::find(list.begin(), list.end(), want);
        if (it == list.end()) fail(expected, pending(list, none));
        list.erase(it);
    }
    // Empties the list; a failure naming what was on it.
    template <class T>
    static void nothing(std::vector<T>& list, const Line& l, const std::string& expected) {
        need(l, 2);
        std::string got = pending(list, "");
        // Cleared before the failure is thrown, so the same leftovers do not fail a later
        // expectation too.
        list.clear();
        if (!got.empty()) fail(expected, got);
    }
    static void nosound(Replay& rp, const Line& l) { nothing(rp.pending_sounds_, l, "no sound"); }
    // expect music CLIP|none: what loops now, as the output hears it (after the player's settings).
    static void music(Replay& rp, const Line& l) {
        need(l, 3);
        // Read straight from the recording rather than from a pending list, so checking it uses
        // nothing up and can be repeated.
        const Clip* got = rp.audio_.music;
        std::string name = got ? got->name : "none";
        if (name != l.t[2].text) fail("music " + l.t[2].text, name);
    }
    static void nourl(Replay& rp, const Line& l) { nothing(rp.pending_urls_, l, "no url"); }
    static void noad(Replay& rp, const Line& l) { nothing(rp.pending_ads_, l, "no ad event"); }

    // expect MANAGER.FIELD VALUE (FIELD[i] for a list entry).
    static void field(Replay& rp, const Line& l) {
        need(l, 3);
        const std::string& what = l.t[1].text;
        FieldRef f = parse_field_ref(rp.e_, what);
        const FieldType& t = *f.info->type;
        // An index is required for a list and refused for anything else, so i below fits the
        // field's type.
        if (t.list && f.index < 0) throw ParseError{what + " is a list: expect " + what + "[i]"};
        if (!t.list && f.index >= 0) throw ParseError{what + " is not a list"};
        const void* at = f.info->ptr(*f.beh);
        std::size_t i = 0;
        if (t.list) {
            i = static_cast<std::size_t>(f.index);
            // Has to come before holds and text, which are given the index.
            if (i >= t.size(at)) fail(what + " to exist", "a list of " + std::to_string(t.size(at)));
        }
        Names names{rp};
        if (word([&] { return t.holds(at, i, {l.t[2].text, l.t[2].quoted}, names); })) return;
        // Text is shown in quotes on both sides, which makes an empty value or a stray blank
        // visible in the message.
        if (t.quoted) fail(what + " \"" + l.t[2].text + "\"", "\"" + t.text(at, i) + "\"");
        fail(what + " " + l.t[2].text, t.text(at, i));
    }
    // A replay's words for pictures, as `expect picture` reads them.
    struct Names final : WordNames {
        explicit Names(Replay& r) : rp(r) {}
        const Picture* picture(const std::string& word) override { return ReplayCommands::picture(rp, word); }
        Replay& rp;
    };
};

const ReplayCommands::Entry ReplayCommands::kCommands[] = {
    {"load", load},     {"tap", tap}, {"call", call},
    {"set", set},       {"dt", dt},   {"frames", frames},
    {"wait", wait},     {"ad", ad},   {"screenshot", screenshot},
    {"expect", expect},
};

const ReplayCommands::Entry ReplayCommands::kExpectations[] = {
    {"shown", shown}, {"visible", shown}, {"pos", pos},     {"alpha", alpha},     {"picture", picture_of},
    {"scene", scene}, {"store", store},   {"sound", sound}, {"nosound", nosound}, {"music", music},
    {"url", url},     {"nourl", nourl},   {"ad", ad_event}, {"noad", noad},
};

void ReplayCommands::expect(Replay& rp, const Line& l) {
    if (l.t.size() < 2) throw ParseError{"expect what?"};
    // Brings in what the recorders gained since the last expectation, so that nosound, nourl and
    // noad also see the newest entries.
    rp.sync_pending();
    const std::string& what = l.t[1].text;
    Fn fn = lookup(kExpectations, std::size(kExpectations), what);
    // The table is tried first; a word that is not in it but has a dot is taken as a field
    // reference.
    if (!fn && what.find('.') != std::string::npos) fn = field;
    if (!fn) throw ParseError{"unknown expectation \"" + what + "\""};
    fn(rp, l);
    // Reached only when the expectation did not throw. Commands that succeed are not counted as
    // passed.
    ++rp.result_.passed;
}

void Replay::exec(const Line& l) {
    using C = ReplayCommands;
    C::Fn fn = C::lookup(C::kCommands, std::size(C::kCommands), l.t[0].text);
    if (!fn) throw ParseError{"unknown command \"" + l.t[0].text + "\""};
    fn(*this, l);
}

}  // namespace tatami
