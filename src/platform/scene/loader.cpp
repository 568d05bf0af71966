// The scene loader. A scene is data/scenes/<Name>.json; the files it includes are read as part of
// it. Every name is resolved at load; any problem is reported with its file and JSON path, and a
// scene with problems is not started.
//
// File shape:
//   {
//     "include": ["GameScene/atlas.json", ...],   // paths under data/scenes, read after this file
//     "objects": [ OBJECT, ... ]
//   }
//   OBJECT:
//   {
//     "name": "move",                        // required, unique in the scene
//     "parent": "ViewWindow",                // top-level objects only: attach under that object
//     "pos": [x, y] | [x, y, z],             // local position, canvas units, y up (default 0)
//     "shown": true,                         // default true
//     "survives": false,                     // top-level only: kept across scene loads; if an object
//                                            // of that name already survives, this one is skipped
//     "image": {"picture": "views/DESK", "size": [w, h], "color": [r, g, b, a]},
//     "control": {"type": "IgnoreTouch", "rect": [w, h] | [x, y, w, h], "tap": ["MoveManager.Display"]},
//     "clip": [w, h] | [x, y, w, h],         // descendants drawn and tappable only inside
//     "music": "bgm1",                       // a clip that loops while the object is visible
//     "behaviours": [{"type": "MoveManager", "fields": {"move": "move", "Fade_Sp": ["fade/1", null]}}],
//     "children": [ OBJECT, ... ]
//   }
//   Field values by kind: integer; number; "text"; "object name" or null; ["names" or null];
//   ["picture ids" or null]; [integers]; "clip id" or null; true or false.
//   A type may also check its own values (a fade's "fadetime" must be above 0); what it finds is a
//   load error at the behaviour's path.
#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/data_file.h"
#include "platform/scene/engine.h"

namespace tatami {

using json = nlohmann::ordered_json;

class SceneLoader {
  public:
    SceneLoader(Engine& e, std::vector<LoadIssue>& issues) : e_(e), issues_(issues) {}

    bool run(std::string_view scene, bool apply);
    // Builds the tree despite problems, leaving out what does not resolve (lint); false when it
    // cannot (a file that does not read, a parent loop).
    bool build_for_check(std::string_view scene);

  private:
    struct FieldSet {
        const FieldInfo* info;
        FieldValue value;
    };
    struct BehPlan {
        const TypeInfo* type;
        std::vector<FieldSet> fields;
        std::string file, path;
    };
    struct BindPlan {
        std::string object, op, file, path;
    };
    struct ObjPlan {
        std::string name;
        int parent = -1;          // index into plans_
        std::string parent_name;  // attach under an object by name (fragments, survivors)
        bool skip = false;
        Vec3 pos;
        bool shown = true, survives = false;
        bool has_image = false;
        Image image;
        bool has_control = false;
        std::string control_type;
        Rect rect;
        std::vector<BindPlan> binds;
        bool has_clip = false;
        Rect clip;
        const Clip* music = nullptr;
        std::vector<BehPlan> behs;
        std::string file, path;
    };

    void error(const std::string& file, const std::string& path, std::string msg) {
        issues_.push_back({file, path, std::move(msg), false});
    }
    void warn(const std::string& file, const std::string& path, std::string msg) {
        issues_.push_back({file, path, std::move(msg), true});
    }
    bool errors() const {
        for (auto& i : issues_)
            if (!i.warning) return true;
        return false;
    }

    void read_file(const std::string& rel, const std::string& from_file, const std::string& from_path);
    void read_object(const json& j, const std::string& file, const std::string& path, int parent);
    bool read_rect(const json& j, const std::string& file, const std::string& path, Rect& r);
    bool read_vec(const json& j, const std::string& file, const std::string& path, float* out, std::size_t lo,
                  std::size_t hi, std::size_t& n);
    // One key of an object: its plan, the key and its JSON path.
    struct Key {
        ObjPlan& p;
        const std::string& name;
        std::string path;
    };
    struct ObjectKey {
        const char* name;
        void (SceneLoader::*read)(const json& v, Key& k);
    };
    static const ObjectKey kObjectKeys[];
    void read_parent(const json& v, Key& k);
    void read_pos(const json& v, Key& k);
    void read_flag(const json& v, Key& k);
    void read_image(const json& v, Key& k);
    void read_control(const json& v, Key& k);
    void read_bindings(const json& v, ObjPlan& p, const std::string& path);
    void read_clip(const json& v, Key& k);
    void read_music(const json& v, Key& k);
    void read_behaviours(const json& v, Key& k);
    void read_behaviour(const json& b, ObjPlan& p, const std::string& path);

    // One field value of a behaviour, read by its kind.
    void read_field(const json& v, const FieldInfo& f, BehPlan& b, const std::string& file,
                    const std::string& path);
    struct Value {
        const json& v;
        const FieldInfo& f;
        const std::string& file;
        const std::string& path;
    };
    void wrong(const Value& in);
    void check_length(const Value& in, std::size_t n);
    const std::vector<const TypeInfo*>* types_of(const std::string& object);
    void resolve();
    void validate(const BehPlan& b);
    void assign(const FieldSet& f, Behaviour& beh, bool objects);
    void apply(bool lenient = false);

    Engine& e_;
    std::vector<LoadIssue>& issues_;
    std::set<std::string> files_seen_;
    std::vector<ObjPlan> plans_;
    std::map<std::string, int> names_;
    std::map<std::string, std::vector<const TypeInfo*>> types_cache_;
    bool loop_ = false;        // a parent chain that loops: no tree can be built
    bool unreadable_ = false;  // a file that does not read: its objects are all missing
};

void SceneLoader::read_file(const std::string& rel, const std::string& from_file,
                            const std::string& from_path) {
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/' ||
        rel.find('\0') != std::string::npos) {
        error(from_file, from_path, "include \"" + rel + "\" must be a path under data/scenes");
        return;
    }
    if (!files_seen_.insert(rel).second) {
        error(from_file, from_path, "\"" + rel + "\" is included twice");
        return;
    }
    std::filesystem::path p = e_.data_dir() / "scenes" / rel;
    // Only a regular file, looked at before it is read (a pipe would hang the load), and only up
    // to a size no scene file comes near.
    std::string text, why;
    if (!read_data_file(p, DataKind::Scene, text, why)) {
        error(from_file.empty() ? rel : from_file, from_path,
              "cannot read scene file " + p.string() + ": " + why);
        unreadable_ = true;
        return;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& ex) {  // a syntax error, or a number too large to hold
        error(rel, "", std::string("not valid JSON: ") + ex.what());
        unreadable_ = true;
        return;
    }
    if (nests_deeper(j, kMaxSceneJsonDepth)) {  // objects are read recursively: refused before
        error(rel, "",
              "nests deeper than " + std::to_string(kMaxSceneJsonDepth) + " levels (objects inside objects)");
        unreadable_ = true;
        return;
    }
    if (!j.is_object()) {
        error(rel, "", "a scene file holds a JSON object");
        unreadable_ = true;
        return;
    }
    for (auto& [k, v] : j.items())
        if (k != "include" && k != "objects" && k != "comment")
            error(rel, "/" + k, "unknown key \"" + k + "\"");
    if (j.contains("objects")) {
        const json& objs = j["objects"];
        if (!objs.is_array()) {
            error(rel, "/objects", "must be a list of objects");
        } else {
            for (std::size_t i = 0; i < objs.size(); ++i)
                read_object(objs[i], rel, "/objects/" + std::to_string(i), -1);
        }
    }
    if (j.contains("include")) {
        const json& inc = j["include"];
        if (!inc.is_array()) {
            error(rel, "/include", "must be a list of file names");
        } else {
            for (std::size_t i = 0; i < inc.size(); ++i) {
                std::string ip = "/include/" + std::to_string(i);
                if (!inc[i].is_string())
                    error(rel, ip, "must be a file name");
                else
                    read_file(inc[i].get<std::string>(), rel, ip);
            }
        }
    }
}

bool SceneLoader::read_vec(const json& j, const std::string& file, const std::string& path, float* out,
                           std::size_t lo, std::size_t hi, std::size_t& n) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) {
        error(file, path,
              "must be a list of " + std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi)) +
                  " numbers");
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error(file, path + "/" + std::to_string(i), "must be a number");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    n = j.size();
    return true;
}

bool SceneLoader::read_rect(const json& j, const std::string& file, const std::string& path, Rect& r) {
    float v[4] = {0, 0, 0, 0};
    std::size_t n = 0;
    if (!read_vec(j, file, path, v, 2, 4, n)) return false;
    if (n == 3) {
        error(file, path, "a rectangle is [w, h] or [x, y, w, h]");
        return false;
    }
    r = n == 2 ? Rect{0, 0, v[0], v[1]} : Rect{v[0], v[1], v[2], v[3]};
    if (r.w < 0 || r.h < 0) {
        error(file, path, "width and height must not be negative");
        return false;
    }
    return true;
}

// The keys of an object, each read by its own function into the object's plan.
const SceneLoader::ObjectKey SceneLoader::kObjectKeys[] = {
    {"parent", &SceneLoader::read_parent},
    {"pos", &SceneLoader::read_pos},
    {"shown", &SceneLoader::read_flag},
    {"survives", &SceneLoader::read_flag},
    {"image", &SceneLoader::read_image},
    {"control", &SceneLoader::read_control},
    {"clip", &SceneLoader::read_clip},
    {"music", &SceneLoader::read_music},
    {"behaviours", &SceneLoader::read_behaviours},
};

void SceneLoader::read_object(const json& j, const std::string& file, const std::string& path, int parent) {
    if (!j.is_object()) {
        error(file, path, "an object must be a JSON object");
        return;
    }
    ObjPlan p;
    p.file = file;
    p.path = path;
    p.parent = parent;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error(file, path + "/name", "every object needs a name");
        return;
    }
    p.name = j["name"].get<std::string>();
    for (auto& [k, v] : j.items()) {
        if (k == "name" || k == "comment" || k == "children") continue;
        Key key{p, k, path + "/" + k};
        const std::string& name = k;  // clang 14 captures no structured binding in a lambda
        auto it = std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                               [&](const ObjectKey& x) { return name == x.name; });
        if (it == std::end(kObjectKeys))
            error(file, key.path, "unknown key \"" + k + "\"");
        else
            (this->*(it->read))(v, key);
    }
    if (names_.count(p.name)) {
        const ObjPlan& other = plans_[names_[p.name]];
        error(file, path + "/name",
              "a second object named \"" + p.name + "\" (the first is at " + other.file + ": " + other.path +
                  ")");
        return;
    }
    int idx = static_cast<int>(plans_.size());
    names_[p.name] = idx;
    plans_.push_back(std::move(p));
    if (!j.contains("children")) return;
    const json& ch = j["children"];
    if (!ch.is_array()) {
        error(file, path + "/children", "must be a list of objects");
        return;
    }
    for (std::size_t i = 0; i < ch.size(); ++i)
        read_object(ch[i], file, path + "/children/" + std::to_string(i), idx);
}

void SceneLoader::read_parent(const json& v, Key& k) {
    if (k.p.parent >= 0)
        error(k.p.file, k.path, "only a top-level object names its parent");
    else if (!v.is_string())
        error(k.p.file, k.path, "must be an object name");
    else
        k.p.parent_name = v.get<std::string>();
}

void SceneLoader::read_pos(const json& v, Key& k) {
    float f[3] = {0, 0, 0};
    std::size_t n = 0;
    if (read_vec(v, k.p.file, k.path, f, 2, 3, n)) k.p.pos = {f[0], f[1], f[2]};
}

// "shown" and "survives".
void SceneLoader::read_flag(const json& v, Key& k) {
    if (!v.is_boolean())
        error(k.p.file, k.path, "must be true or false");
    else
        (k.name == "shown" ? k.p.shown : k.p.survives) = v.get<bool>();
    if (k.name == "survives" && k.p.parent >= 0)
        error(k.p.file, k.path, "only a top-level object can survive scene loads");
}

void SceneLoader::read_image(const json& v, Key& k) {
    const std::string& file = k.p.file;
    if (!v.is_object()) return error(file, k.path, "must be an object with picture, size and color");
    Image& image = k.p.image;
    k.p.has_image = true;
    for (auto& [ik, iv] : v.items()) {
        std::string ip = k.path + "/" + ik;
        float f[4] = {1, 1, 1, 1};
        std::size_t n = 0;
        if (ik == "picture") {
            if (iv.is_null()) continue;
            if (!iv.is_string()) {
                error(file, ip, "must be a picture id");
            } else if (!(image.picture = e_.pictures().get(iv.get<std::string>()))) {
                error(file, ip,
                      "no picture \"" + iv.get<std::string>() + "\" (data/pictures/" + iv.get<std::string>() +
                          ".svg)");
            }
        } else if (ik == "size") {
            if (read_vec(iv, file, ip, f, 2, 2, n)) image.w = f[0], image.h = f[1];
        } else if (ik == "color") {
            if (read_vec(iv, file, ip, f, 3, 4, n)) image.color = {f[0], f[1], f[2], f[3]};
        } else {
            error(file, ip, "unknown image key \"" + ik + "\"");
        }
    }
    if (image.picture && (image.w <= 0 || image.h <= 0))
        error(file, k.path + "/size", "an image with a picture needs a size [w, h]");
}

void SceneLoader::read_control(const json& v, Key& k) {
    const std::string& file = k.p.file;
    if (!v.is_object()) return error(file, k.path, "must be an object with rect and tap");
    k.p.has_control = true;
    bool have_rect = false;
    for (auto& [ck, cv] : v.items()) {
        std::string cp = k.path + "/" + ck;
        if (ck == "type") {
            if (!cv.is_string() || !e_.registry().make_control(cv.get<std::string>()))
                error(file, cp, "unknown control type " + cv.dump());
            else
                k.p.control_type = cv.get<std::string>();
        } else if (ck == "rect") {
            have_rect = read_rect(cv, file, cp, k.p.rect);
        } else if (ck == "tap") {
            read_bindings(cv, k.p, cp);
        } else {
            error(file, cp, "unknown control key \"" + ck + "\"");
        }
    }
    if (!have_rect && !v.contains("rect")) error(file, k.path + "/rect", "a control needs a tap rectangle");
}

void SceneLoader::read_bindings(const json& v, ObjPlan& p, const std::string& path) {
    if (!v.is_array()) return error(p.file, path, "must be a list of \"Object.Operation\"");
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string bp = path + "/" + std::to_string(i);
        std::string s = v[i].is_string() ? v[i].get<std::string>() : "";
        auto dot = s.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
            error(p.file, bp, "a binding is \"Object.Operation\"");
        else
            p.binds.push_back({s.substr(0, dot), s.substr(dot + 1), p.file, bp});
    }
}

void SceneLoader::read_clip(const json& v, Key& k) {
    k.p.has_clip = read_rect(v, k.p.file, k.path, k.p.clip);
}

void SceneLoader::read_music(const json& v, Key& k) {
    if (!v.is_string() || !(k.p.music = e_.clips().get(v.get<std::string>())))
        error(k.p.file, k.path, "no sound clip " + v.dump() + " in data/sounds");
}

void SceneLoader::read_behaviours(const json& v, Key& k) {
    if (!v.is_array()) return error(k.p.file, k.path, "must be a list of {\"type\", \"fields\"}");
    for (std::size_t i = 0; i < v.size(); ++i) read_behaviour(v[i], k.p, k.path + "/" + std::to_string(i));
}

void SceneLoader::read_behaviour(const json& b, ObjPlan& p, const std::string& bp) {
    const std::string& file = p.file;
    if (!b.is_object() || !b.contains("type") || !b["type"].is_string())
        return error(file, bp + "/type", "a behaviour needs a type");
    const TypeInfo* t = e_.registry().find(b["type"].get<std::string>());
    if (!t) return error(file, bp + "/type", "unknown behaviour type " + b["type"].dump());
    BehPlan bh{t, {}, file, bp};
    for (auto& [bk, bv] : b.items()) {
        if (bk == "type") continue;
        if (bk != "fields") {
            error(file, bp + "/" + bk, "unknown behaviour key \"" + bk + "\"");
            continue;
        }
        if (!bv.is_object()) {
            error(file, bp + "/fields", "must be an object of field values");
            continue;
        }
        for (auto& [fk, fv] : bv.items()) {
            std::string fp = bp + "/fields/" + fk;
            const FieldInfo* f = t->field(fk);
            if (!f)
                error(file, fp, t->name + " has no field \"" + fk + "\"");
            else if (!f->opts.scene)
                error(file, fp, t->name + "." + fk + " is set only by the game, not by scene data");
            else
                read_field(fv, *f, bh, file, fp);
        }
    }
    p.behs.push_back(std::move(bh));
}

// A field's value, read as its kind reads scene data.
void SceneLoader::read_field(const json& v, const FieldInfo& f, BehPlan& b, const std::string& file,
                             const std::string& path) {
    Value in{v, f, file, path};
    FieldSet s{&f, {}};
    EntryProblems problems;
    const bool ok = f.type->from_json(v, f.name, e_, s.value, problems);
    for (auto& [entry, message] : problems.list) error(file, path + entry, message);
    if (!ok) {
        if (problems.list.empty()) wrong(in);
        return;
    }
    if (f.type->list) check_length(in, v.size());
    b.fields.push_back(std::move(s));
}

void SceneLoader::wrong(const Value& in) {
    error(in.file, in.path, in.f.name + " must be " + in.f.type->name + ", got " + in.v.dump());
}

// A list shorter than the game reads: an error, or only a warning where the type allows it.
void SceneLoader::check_length(const Value& in, std::size_t n) {
    const FieldInfo& f = in.f;
    if (f.opts.reads <= 0 || n >= static_cast<std::size_t>(f.opts.reads)) return;
    std::string msg =
        f.name + " has " + std::to_string(n) + " entries; the game reads " + std::to_string(f.opts.reads);
    if (f.opts.short_warns)
        warn(in.file, in.path, msg + " (the missing ones never match)");
    else
        error(in.file, in.path, msg);
}

// The behaviour types an object will carry: from the plan, or from a survivor.
const std::vector<const TypeInfo*>* SceneLoader::types_of(const std::string& object) {
    auto c = types_cache_.find(object);
    if (c != types_cache_.end()) return &c->second;
    std::vector<const TypeInfo*> t;
    auto it = names_.find(object);
    if (it != names_.end() && !plans_[it->second].skip) {
        for (auto& b : plans_[it->second].behs) t.push_back(b.type);
    } else if (SceneObject* o = e_.find(object); o && o->survives) {
        for (auto& b : o->behaviours) t.push_back(&b->type());
    } else {
        return nullptr;
    }
    return &(types_cache_[object] = std::move(t));
}

void SceneLoader::resolve() {
    // Survivors stand in for the data's copy of themselves.
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        ObjPlan& p = plans_[i];
        if (p.parent >= 0 && plans_[p.parent].skip) p.skip = true;
        if (p.parent < 0 && p.survives) {
            SceneObject* o = e_.find(p.name);
            if (o && o->survives) p.skip = true;
        }
    }
    for (ObjPlan& p : plans_) {
        if (p.skip) continue;
        SceneObject* o = e_.find(p.name);
        if (o && o->survives)
            error(p.file, p.path + "/name",
                  "\"" + p.name +
                      "\" is the name of an object kept from the previous scene (mark this one "
                      "\"survives\": true at top level to let the kept one stand for it)");
    }
    auto known = [&](const std::string& n) {
        auto it = names_.find(n);
        if (it != names_.end()) return true;
        SceneObject* o = e_.find(n);
        return o && o->survives;
    };
    for (ObjPlan& p : plans_) {
        if (p.skip) continue;
        if (!p.parent_name.empty()) {
            auto it = names_.find(p.parent_name);
            if (it == names_.end()) {
                error(p.file, p.path + "/parent", "no object named \"" + p.parent_name + "\" to attach to");
            } else {
                // No cycles: the chain of parents must end at a root.
                int at = it->second, steps = 0;
                while (at >= 0 && steps++ <= static_cast<int>(plans_.size())) {
                    const ObjPlan& q = plans_[at];
                    if (q.name == p.name) break;
                    // an unknown parent further up ends the chain (it is reported for its own object)
                    auto up = q.parent_name.empty() ? names_.end() : names_.find(q.parent_name);
                    at = q.parent >= 0 ? q.parent : (up == names_.end() ? -1 : up->second);
                }
                if (at >= 0) {
                    loop_ = true;
                    error(p.file, p.path + "/parent", "attaching to \"" + p.parent_name + "\" makes a loop");
                }
            }
        }
        for (BehPlan& b : p.behs) {
            validate(b);
            for (FieldSet& f : b.fields) {
                std::string fp = b.path + "/fields/" + f.info->name;
                if (auto* n = std::get_if<ObjectName>(&f.value); n && !n->none) {
                    if (!known(n->name)) error(b.file, fp, "no object named \"" + n->name + "\"");
                } else if (auto* l = std::get_if<ObjectNames>(&f.value)) {
                    for (std::size_t i = 0; i < l->names.size(); ++i)
                        if (!l->names[i].empty() && !known(l->names[i]))
                            error(b.file, fp + "/" + std::to_string(i),
                                  "no object named \"" + l->names[i] + "\"");
                }
            }
        }
        for (BindPlan& bp : p.binds) {
            const auto* types = types_of(bp.object);
            if (!types) {
                error(bp.file, bp.path, "no object named \"" + bp.object + "\"");
                continue;
            }
            const OpInfo* op = nullptr;
            for (const TypeInfo* t : *types)
                if (const OpInfo* o = t->op(bp.op); o && !op) op = o;
            if (!op)
                error(bp.file, bp.path, "\"" + bp.object + "\" has no operation \"" + bp.op + "\"");
            else if (!op->is_public)
                error(bp.file, bp.path, bp.op + " is not a tap operation (it runs only as a timed step)");
        }
    }
}

// Gives a behaviour one field value of the plan; object fields only when `objects` (they need the
// new scene's objects to exist).
void SceneLoader::assign(const FieldSet& f, Behaviour& beh, bool objects) {
    f.info->type->assign(f.info->ptr(beh), f.value, objects ? &e_ : nullptr);
}

// A type's own check of its values, on a scratch behaviour holding what the scene gives (lint runs
// it too, without building the scene).
void SceneLoader::validate(const BehPlan& b) {
    if (!b.type->validate) return;
    std::unique_ptr<Behaviour> scratch = b.type->make();
    for (const FieldSet& f : b.fields) assign(f, *scratch, false);
    ValueProblems problems;
    b.type->validate(*scratch, problems);
    for (auto& [field, message] : problems.list)
        error(b.file, field.empty() ? b.path : b.path + "/fields/" + field, message);
}

void SceneLoader::apply(bool lenient) {
    e_.end_scene();
    std::vector<SceneObject*> made(plans_.size(), nullptr);
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        ObjPlan& p = plans_[i];
        if (p.skip) continue;
        SceneObject* o = e_.create_detached(p.name);  // attached below, in file order
        made[i] = o;
        o->pos = p.pos;
        o->shown = p.shown;
        o->survives = p.survives;
        o->has_image = p.has_image;
        o->image = p.image;
        o->has_clip = p.has_clip;
        o->clip = p.clip;
        o->music = p.music;
        o->origin_file = p.file;
        o->origin_path = p.path;
        if (p.has_control) {
            o->control = e_.registry().make_control(p.control_type);
            o->control->rect = p.rect;
        }
        for (BehPlan& b : p.behs) e_.add_unawoken_behaviour(*o, *b.type);
    }
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        SceneObject* o = made[i];
        if (!o) continue;
        ObjPlan& p = plans_[i];
        e_.attach(
            *o, p.parent >= 0 ? made[p.parent] : (p.parent_name.empty() ? nullptr : e_.find(p.parent_name)));
    }
    // Field values and bindings, now that every object exists.
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        SceneObject* o = made[i];
        if (!o) continue;
        ObjPlan& p = plans_[i];
        for (std::size_t bi = 0; bi < p.behs.size(); ++bi) {
            Behaviour& beh = *o->behaviours[bi];
            for (FieldSet& f : p.behs[bi].fields) assign(f, beh, true);
        }
        for (BindPlan& bp : p.binds) {
            SceneObject* target = e_.find(bp.object);
            if (!target) continue;  // only when lenient: reported already
            for (auto& b : target->behaviours) {
                if (const OpInfo* op = b->type().op(bp.op)) {
                    o->control->bindings.push_back(
                        {b.get(), ObjRef(target), op->fn, bp.object + "." + bp.op});
                    break;
                }
            }
        }
    }
    e_.rebuild_order();
    if (lenient) return;
    // Awake in tree order, for the new objects only; then the survivors hear of the new scene.
    std::vector<Behaviour*> kept;
    for (Behaviour* b : std::vector<Behaviour*>(e_.order_)) {
        bool fresh = false;
        for (SceneObject* m : made)
            if (m == b->object()) fresh = true;
        if (fresh)
            b->awake();
        else
            kept.push_back(b);
    }
    for (Behaviour* b : kept) b->scene_loaded();
}

bool SceneLoader::run(std::string_view scene, bool do_apply) {
    std::string name(scene);
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        error(name, "", "not a scene name");
        return false;
    }
    read_file(name + ".json", "", "");
    if (!errors()) resolve();
    if (errors()) return false;
    if (do_apply) {
        apply();
        e_.scene_name_ = name;
    }
    return true;
}

bool SceneLoader::build_for_check(std::string_view scene) {
    e_.end_all();
    std::string name(scene);
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        error(name, "", "not a scene name");
        return false;
    }
    read_file(name + ".json", "", "");
    if (unreadable_) return false;
    resolve();
    if (loop_) return false;
    apply(true);
    e_.scene_name_ = name;
    return true;
}

bool Engine::build_scene_for_check(std::string_view name, std::vector<LoadIssue>& issues) {
    SceneLoader l(*this, issues);
    return l.build_for_check(name);
}

bool Engine::load_scene(std::string_view name, std::vector<LoadIssue>& issues) {
    const std::size_t before = issues.size();
    SceneLoader l(*this, issues);
    bool ok = l.run(name, true);
    // Warnings belong to lint (and a --verbose start): a load hands back only what stops it, so a
    // player's start stays quiet unless something is wrong.
    issues.erase(std::remove_if(issues.begin() + static_cast<std::ptrdiff_t>(before), issues.end(),
                                [](const LoadIssue& i) { return i.warning; }),
                 issues.end());
    if (ok) ++scene_loads_;
    return ok;
}

std::vector<LoadIssue> Engine::check_scene(std::string_view name) {
    std::vector<LoadIssue> issues;
    SceneLoader l(*this, issues);
    l.run(name, false);
    return issues;
}

}  // namespace tatami
