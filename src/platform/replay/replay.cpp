#include "platform/replay/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace tatami {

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

struct ParseError {
    std::string msg;
};
struct Failure {
    std::string msg;
};

// One `frames` or `wait` runs at most ten minutes of play at 60 frames a second: a mistyped count
// is a clear error rather than a script that runs for hours (or a count that does not fit an int).
constexpr long long kMaxFrames = 36000;

std::string fmt_float(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v == 0 ? 0.0 : v);  // never "-0"
    return b;
}

std::optional<double> to_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> to_int(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// "MANAGER.FIELD" or "MANAGER.FIELD[i]".
struct FieldRef {
    Behaviour* beh = nullptr;
    const FieldInfo* info = nullptr;
    long long index = -1;
    std::string text;
};

std::optional<FieldRef> parse_field_ref(Engine& e, const std::string& s, bool must) {
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0) {
        if (must) throw ParseError{"\"" + s + "\" is not MANAGER.FIELD"};
        return std::nullopt;
    }
    std::string obj = s.substr(0, dot), field = s.substr(dot + 1);
    long long index = -1;
    if (auto lb = field.find('['); lb != std::string::npos) {
        if (field.back() != ']') throw ParseError{"\"" + s + "\": a list entry is FIELD[i]"};
        auto i = to_int(field.substr(lb + 1, field.size() - lb - 2));
        if (!i || *i < 0) throw ParseError{"\"" + s + "\": the index must be a whole number"};
        index = *i;
        field = field.substr(0, lb);
    }
    SceneObject* o = e.find(obj);
    if (!o) throw Failure{"expected an object named \"" + obj + "\", got none"};
    for (auto& b : o->behaviours)
        if (const FieldInfo* f = b->type().field(field)) return FieldRef{b.get(), f, index, s};
    throw Failure{"expected \"" + obj + "\" to carry a field \"" + field + "\", got none"};
}

bool is_list(FieldKind k) {
    return k == FieldKind::ObjectList || k == FieldKind::PictureList || k == FieldKind::IntList;
}

}  // namespace

void Replay::sync_pending() {
    for (; seen_sounds_ < audio_.played.size(); ++seen_sounds_) pending_sounds_.push_back(audio_.played[seen_sounds_]);
    for (; seen_urls_ < browser_.opened.size(); ++seen_urls_) pending_urls_.push_back(browser_.opened[seen_urls_]);
    for (; seen_ads_ < ads_.events.size(); ++seen_ads_) pending_ads_.push_back(ads_.events[seen_ads_]);
}

bool Replay::start_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        start(path, "");
        out_ << path << ": cannot read the replay file\n";
        result_.parse_error = true;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    start(path, ss.str());
    return true;
}

ReplayResult Replay::run_file(const std::string& path) {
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

void Replay::start(const std::string& name, const std::string& text) {
    name_ = name;
    lines_.clear();
    next_line_ = 0;
    frames_due_ = 0;
    result_ = {};
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) lines_.push_back(std::move(raw));
}

bool Replay::step() {
    while (frames_due_ == 0) {
        if (next_line_ == lines_.size()) return false;
        ++next_line_;
        exec_line(lines_[next_line_ - 1], static_cast<int>(next_line_));
    }
    --frames_due_;
    if (frame)
        frame(dt_);
    else
        e_.frame(dt_);
    return true;
}

void Replay::exec_line(const std::string& raw, int number) {
    ReplayResult& r = result_;
    const std::string& name = name_;
    Line l;
    l.file = name;
    l.number = number;
    bool bad_quote = false;
    for (std::size_t i = 0; i < raw.size();) {
        char c = raw[i];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Line::Token tok;
        if (c == '"') {
            tok.quoted = true;
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '"') {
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
    if (l.t.empty()) return;
    try {
        exec(l, r);
    } catch (const ParseError& p) {
        out_ << where << "cannot parse: " << p.msg << "\n";
        r.parse_error = true;
    } catch (const Failure& f) {
        out_ << where << f.msg << "\n";
        ++r.failed;
    }
}

void Replay::exec(const Line& l, ReplayResult& r) {
    const auto& t = l.t;
    const std::string& cmd = t[0].text;
    auto need = [&](std::size_t n) {
        if (t.size() != n) throw ParseError{"\"" + cmd + "\" takes " + std::to_string(n - 1) + " argument(s)"};
    };
    auto need_num = [&](std::size_t i) {
        auto v = to_number(t[i].text);
        if (!v || t[i].quoted) throw ParseError{"\"" + t[i].text + "\" is not a number"};
        return *v;
    };
    auto need_bool = [&](std::size_t i) {
        if (t[i].text == "true") return true;
        if (t[i].text == "false") return false;
        throw ParseError{"\"" + t[i].text + "\" is not true or false"};
    };
    // OBJECT: a name, or a field holding an object, or a list entry.
    auto object = [&](const std::string& s) -> SceneObject* {
        if (s.find('.') != std::string::npos) {
            FieldRef f = *parse_field_ref(e_, s, true);
            void* p = f.info->ptr(*f.beh);
            ObjRef ref;
            if (f.info->kind == FieldKind::Object && f.index < 0)
                ref = *static_cast<ObjRef*>(p);
            else if (f.info->kind == FieldKind::ObjectList && f.index >= 0)
                ref = list_at(*static_cast<ObjectList*>(p), static_cast<std::size_t>(f.index));
            else
                throw ParseError{"\"" + s + "\" does not hold an object"};
            if (!ref.get()) throw Failure{"expected " + s + " to hold an object, got none"};
            return ref.get();
        }
        SceneObject* o = e_.find(s);
        if (!o) throw Failure{"expected an object named \"" + s + "\", got none"};
        return o;
    };
    auto picture = [&](const std::string& s) -> const Picture* {
        if (s == "none") return nullptr;
        if (s.find('.') != std::string::npos) {
            FieldRef f = *parse_field_ref(e_, s, true);
            if (f.info->kind != FieldKind::PictureList || f.index < 0)
                throw ParseError{"\"" + s + "\" is not an entry of a picture list"};
            const auto& l2 = *static_cast<PictureList*>(f.info->ptr(*f.beh));
            if (static_cast<std::size_t>(f.index) >= l2.size())
                throw Failure{"expected " + s + " to exist, got a list of " + std::to_string(l2.size())};
            return l2[static_cast<std::size_t>(f.index)];
        }
        const Picture* p = e_.pictures().get(s);
        if (!p) throw Failure{"expected a picture \"" + s + "\", got none"};
        return p;
    };
    auto pic_name = [](const Picture* p) { return p ? p->name : std::string("none"); };

    if (cmd == "load") {
        need(2);
        std::vector<LoadIssue> issues;
        if (!e_.load_scene(t[1].text, issues)) {
            for (auto& i : issues) out_ << l.file << ":" << l.number << ": " << i.text() << "\n";
            throw Failure{"expected scene \"" + t[1].text + "\" to load, got " + std::to_string(issues.size()) +
                          " problem(s)"};
        }
    } else if (cmd == "tap") {
        if (t.size() == 3 && to_number(t[1].text) && to_number(t[2].text)) {
            e_.tap(static_cast<float>(need_num(1)), static_cast<float>(need_num(2)));
            run_frames(1);
            return;
        }
        need(2);
        SceneObject* o = object(t[1].text);
        if (!o->control) throw Failure{"expected " + t[1].text + " to have a control, got none"};
        Vec3 c = e_.control_centre(*o);
        SceneObject* hit = e_.hit_test(c.x, c.y);
        if (hit != o)
            throw Failure{"expected " + t[1].text + " to take the tap at (" + fmt_float(c.x) + ", " + fmt_float(c.y) +
                          "), got " + (hit ? hit->name : std::string(o->visible() ? "nothing" : "nothing (hidden)"))};
        e_.tap(c.x, c.y);
        run_frames(1);
    } else if (cmd == "call") {
        need(2);
        auto dot = t[1].text.find('.');
        if (dot == std::string::npos) throw ParseError{"call takes MANAGER.OPERATION"};
        std::string obj = t[1].text.substr(0, dot), op = t[1].text.substr(dot + 1);
        SceneObject* o = object(obj);
        for (auto& b : o->behaviours)
            if (const OpInfo* info = b->type().op(op); info && info->is_public) {
                (b.get()->*info->fn)();
                return;
            }
        throw Failure{"expected \"" + obj + "\" to have a public operation \"" + op + "\", got none"};
    } else if (cmd == "set") {
        if (t.size() >= 2 && t[1].text == "picture") {
            need(4);
            SceneObject* o = object(t[2].text);
            if (!o->has_image) throw Failure{"expected " + t[2].text + " to have an image, got none"};
            o->image.picture = picture(t[3].text);
        } else if (t.size() >= 2 && t[1].text == "store") {
            need(4);
            auto v = to_int(t[3].text);
            if (!v || *v < INT32_MIN || *v > INT32_MAX) throw ParseError{"a store value is a 32-bit integer"};
            e_.store().set(t[2].text, static_cast<std::int32_t>(*v));
        } else {
            need(3);
            FieldRef f = *parse_field_ref(e_, t[1].text, true);
            void* p = f.info->ptr(*f.beh);
            const std::string& v = t[2].text;
            switch (f.info->kind) {
                case FieldKind::Int: {
                    auto i = to_int(v);
                    if (!i || t[2].quoted) throw ParseError{"\"" + v + "\" is not an integer"};
                    *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(*i);
                    break;
                }
                case FieldKind::Float: *static_cast<float*>(p) = static_cast<float>(need_num(2)); break;
                case FieldKind::Text:
                    if (!t[2].quoted) throw ParseError{"text values are written in double quotes"};
                    *static_cast<std::string*>(p) = v;
                    break;
                case FieldKind::IntList: {
                    auto& list = *static_cast<IntList*>(p);
                    auto i = to_int(v);
                    if (f.index < 0 || !i) throw ParseError{"set LIST[i] INTEGER"};
                    if (static_cast<std::size_t>(f.index) >= list.size())
                        throw Failure{"expected " + t[1].text + " to exist, got a list of " + std::to_string(list.size())};
                    list[static_cast<std::size_t>(f.index)] = static_cast<std::int32_t>(*i);
                    break;
                }
                default: throw ParseError{t[1].text + " is " + kind_name(f.info->kind) + "; set takes numbers and text"};
            }
        }
    } else if (cmd == "dt") {
        need(2);
        double v = need_num(1);
        if (v <= 0) throw ParseError{"dt must be greater than 0"};
        dt_ = static_cast<float>(v);
    } else if (cmd == "frames") {
        need(2);
        auto n = to_int(t[1].text);
        if (!n || *n < 0) throw ParseError{"frames takes a whole number"};
        if (*n > kMaxFrames) throw ParseError{"frames takes at most " + std::to_string(kMaxFrames)};
        run_frames(static_cast<int>(*n));
    } else if (cmd == "wait") {
        need(2);
        double s = need_num(1);
        if (s < 0) throw ParseError{"wait takes seconds >= 0"};
        double n = std::ceil(s / dt_ - 1e-6);
        if (n > static_cast<double>(kMaxFrames))
            throw ParseError{"wait runs at most " + std::to_string(kMaxFrames) + " frames; this one would run " +
                             fmt_float(n)};
        run_frames(static_cast<int>(n));
    } else if (cmd == "ad") {
        if (t.size() != 2 || t[1].text != "close") throw ParseError{"the only ad command is \"ad close\""};
        ads_.close_interstitial();
    } else if (cmd == "screenshot") {
        need(2);
        if (screenshot) {
            if (!screenshot(t[1].text)) throw Failure{"expected a screenshot in " + t[1].text + ", got none"};
        } else {
            out_ << l.file << ":" << l.number << ": screenshot skipped: no renderer in a headless run\n";
        }
    } else if (cmd == "expect") {
        if (t.size() < 2) throw ParseError{"expect what?"};
        sync_pending();
        const std::string& what = t[1].text;
        auto pass = [&] { ++r.passed; };
        auto fail = [&](const std::string& expected, const std::string& got) {
            throw Failure{"expected " + expected + ", got " + got};
        };
        if (what == "shown" || what == "visible") {
            need(4);
            SceneObject* o = object(t[2].text);
            bool want = need_bool(3);
            bool is = what == "shown" ? o->shown : o->visible();
            if (is != want) fail(t[2].text + " " + what + " " + t[3].text, is ? "true" : "false");
            pass();
        } else if (what == "pos") {
            need(6);
            SceneObject* o = object(t[2].text);
            Vec3 want{static_cast<float>(need_num(3)), static_cast<float>(need_num(4)), static_cast<float>(need_num(5))};
            if (std::fabs(o->pos.x - want.x) > 1e-3 || std::fabs(o->pos.y - want.y) > 1e-3 ||
                std::fabs(o->pos.z - want.z) > 1e-3)
                fail("pos of " + t[2].text + " (" + t[3].text + ", " + t[4].text + ", " + t[5].text + ")",
                     "(" + fmt_float(o->pos.x) + ", " + fmt_float(o->pos.y) + ", " + fmt_float(o->pos.z) + ")");
            pass();
        } else if (what == "alpha") {
            need(4);
            SceneObject* o = object(t[2].text);
            if (!o->has_image) fail(t[2].text + " to have an image", "none");
            double a = std::clamp(static_cast<double>(o->image.color.a), 0.0, 1.0);
            double want = need_num(3);
            if (std::fabs(a - want) > 1e-3) fail("alpha of " + t[2].text + " " + t[3].text, fmt_float(a));
            pass();
        } else if (what == "picture") {
            need(4);
            SceneObject* o = object(t[2].text);
            if (!o->has_image) fail(t[2].text + " to have an image", "none");
            const Picture* want = picture(t[3].text);
            if (o->image.picture != want)
                fail("picture of " + t[2].text + " " + pic_name(want), pic_name(o->image.picture));
            pass();
        } else if (what == "scene") {
            need(3);
            if (e_.scene_name() != t[2].text) fail("scene " + t[2].text, e_.scene_name().empty() ? "none" : e_.scene_name());
            pass();
        } else if (what == "store") {
            need(4);
            auto got = e_.store().find(t[2].text);
            std::string gs = got ? std::to_string(*got) : "absent";
            if (t[3].text == "absent") {
                if (got) fail("store " + t[2].text + " absent", gs);
            } else {
                auto v = to_int(t[3].text);
                if (!v) throw ParseError{"a store value is an integer or absent"};
                if (!got || *got != *v) fail("store " + t[2].text + " " + t[3].text, gs);
            }
            pass();
        } else if (what == "sound") {
            need(3);
            const Clip* want = nullptr;
            std::string label = t[2].text;
            if (label.find('.') != std::string::npos) {
                FieldRef f = *parse_field_ref(e_, label, true);
                if (f.info->kind != FieldKind::Sound) throw ParseError{label + " is not a sound clip field"};
                want = *static_cast<const Clip**>(f.info->ptr(*f.beh));
                if (!want) fail(label + " to hold a clip", "none");
            } else {
                want = e_.clips().get(label);
                if (!want) fail("a sound clip \"" + label + "\"", "none");
            }
            auto it = std::find(pending_sounds_.begin(), pending_sounds_.end(), want);
            if (it == pending_sounds_.end()) {
                std::string got;
                for (const Clip* c : pending_sounds_) got += (got.empty() ? "" : ", ") + c->name;
                fail("sound " + want->name, got.empty() ? "no pending sound" : got);
            }
            pending_sounds_.erase(it);
            pass();
        } else if (what == "nosound") {
            need(2);
            std::string got;
            for (const Clip* c : pending_sounds_) got += (got.empty() ? "" : ", ") + c->name;
            pending_sounds_.clear();
            if (!got.empty()) fail("no sound", got);
            pass();
        } else if (what == "url" || what == "ad") {
            need(3);
            auto& pend = what == "url" ? pending_urls_ : pending_ads_;
            auto it = std::find(pend.begin(), pend.end(), t[2].text);
            if (it == pend.end()) {
                std::string got;
                for (auto& s : pend) got += (got.empty() ? "" : ", ") + s;
                fail(what + " " + t[2].text, got.empty() ? "none pending" : got);
            }
            pend.erase(it);
            pass();
        } else if (what == "nourl" || what == "noad") {
            need(2);
            auto& pend = what == "nourl" ? pending_urls_ : pending_ads_;
            std::string got;
            for (auto& s : pend) got += (got.empty() ? "" : ", ") + s;
            pend.clear();
            if (!got.empty()) fail(what == "nourl" ? "no url" : "no ad event", got);
            pass();
        } else if (what.find('.') != std::string::npos) {
            need(3);
            FieldRef f = *parse_field_ref(e_, what, true);
            void* p = f.info->ptr(*f.beh);
            const std::string& v = t[2].text;
            if (is_list(f.info->kind) && f.index < 0) throw ParseError{what + " is a list: expect " + what + "[i]"};
            if (!is_list(f.info->kind) && f.index >= 0) throw ParseError{what + " is not a list"};
            auto idx = static_cast<std::size_t>(f.index);
            switch (f.info->kind) {
                case FieldKind::Int:
                case FieldKind::IntList: {
                    std::int32_t got;
                    if (f.info->kind == FieldKind::Int) {
                        got = *static_cast<std::int32_t*>(p);
                    } else {
                        auto& list = *static_cast<IntList*>(p);
                        if (idx >= list.size()) fail(what + " to exist", "a list of " + std::to_string(list.size()));
                        got = list[idx];
                    }
                    long long want;
                    if (v == "true" || v == "false")
                        want = v == "true";
                    else if (auto i = to_int(v); i && !t[2].quoted)
                        want = *i;
                    else
                        throw ParseError{"\"" + v + "\" is not an integer"};
                    if (got != want) fail(what + " " + v, std::to_string(got));
                    break;
                }
                case FieldKind::Float: {
                    float got = *static_cast<float*>(p);
                    if (std::fabs(got - need_num(2)) > 1e-4) fail(what + " " + v, fmt_float(got));
                    break;
                }
                case FieldKind::Text: {
                    if (!t[2].quoted) throw ParseError{"text values are written in double quotes"};
                    const std::string& got = *static_cast<std::string*>(p);
                    if (got != v) fail(what + " \"" + v + "\"", "\"" + got + "\"");
                    break;
                }
                case FieldKind::Object:
                case FieldKind::ObjectList: {
                    ObjRef ref;
                    if (f.info->kind == FieldKind::Object) {
                        ref = *static_cast<ObjRef*>(p);
                    } else {
                        auto& list = *static_cast<ObjectList*>(p);
                        if (idx >= list.size()) fail(what + " to exist", "a list of " + std::to_string(list.size()));
                        ref = list[idx];
                    }
                    std::string got = ref.get() ? ref->name : "none";
                    if (got != v) fail(what + " " + v, got);
                    break;
                }
                case FieldKind::PictureList: {
                    auto& list = *static_cast<PictureList*>(p);
                    if (idx >= list.size()) fail(what + " to exist", "a list of " + std::to_string(list.size()));
                    if (list[idx] != picture(v)) fail(what + " " + v, pic_name(list[idx]));
                    break;
                }
                case FieldKind::Sound: {
                    const Clip* got = *static_cast<const Clip**>(p);
                    std::string gs = got ? got->name : "none";
                    if (gs != v) fail(what + " " + v, gs);
                    break;
                }
            }
            pass();
        } else {
            throw ParseError{"unknown expectation \"" + what + "\""};
        }
    } else {
        throw ParseError{"unknown command \"" + cmd + "\""};
    }
}

}  // namespace tatami
