#pragma once
// The registry: every behaviour type describes its public fields and operations once, beside its
// declaration, under the names that scene data, timed calls and replays use. Scene data can reach
// nothing else. A numbered family (haveItem1 ... haveItem30) is one array registered per name.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/field_type.h"
#include "platform/scene/key_action.h"

namespace tatami {

// The C++ type of each kind is named in TypeBuilder::kind_of; what each kind does, in field_type.cpp.
enum class FieldKind { Int, Float, Text, Object, ObjectList, PictureList, IntList, Sound, Bool };

using ObjectList = std::vector<ObjRef>;

// A boolean field that another thread may set, even after its behaviour has ended (the advertising
// client's closed notification): the flag lives in a block shared with every raiser() handed out,
// so a late raise stores into memory that is still there and touches nothing else. Scene data and
// replays read and write it as true or false (FieldKind::Bool).
class SharedFlag {
  public:
    bool get() const { return flag_->load(std::memory_order_acquire); }
    void set(bool v) const { flag_->store(v, std::memory_order_release); }
    // Sets the flag to true from any thread; keeps the flag alive while it is held.
    std::function<void()> raiser() const {
        return [f = flag_] { f->store(true, std::memory_order_release); };
    }

  private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

struct FieldOpts {
    bool scene = true;         // scene data may give it a value (false: only the code sets it)
    int reads = 0;             // lists: how many entries the code reads
    bool short_warns = false;  // a list shorter than `reads` is a warning, not a load error
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    const FieldType* type;  // how values of its kind are read, set, compared and written
    FieldOpts opts;
    std::function<void*(Behaviour&)> ptr;  // address of the field in a behaviour of this type
};

struct OpInfo {
    std::string name;
    OpFn fn = nullptr;
    bool is_public = true;  // private operations run only as timed calls of the code itself
};

// Problems a type finds in its own values once the scene data's fields are assigned (a fade needs a
// length above 0). Each names the field it is about, or "" for the behaviour as a whole.
struct ValueProblems {
    void add(std::string field, std::string message) {
        list.emplace_back(std::move(field), std::move(message));
    }
    std::vector<std::pair<std::string, std::string>> list;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;  // declaration order
    std::vector<OpInfo> ops;
    // Optional: the loader calls it on a behaviour holding the scene's values (object fields none).
    std::function<void(const Behaviour&, ValueProblems&)> validate;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    const OpInfo* op_by_fn(OpFn fn) const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*m, FieldOpts o = {}) {
        add(std::move(name), kind_of<M>(), o,
            [m](Behaviour& b) -> void* { return &(static_cast<T&>(b).*m); });
        return *this;
    }
    // One entry of an array member, registered under its own name.
    template <class M, std::size_t N>
    TypeBuilder& field(std::string name, M (T::*arr)[N], std::size_t i, FieldOpts o = {}) {
        add(std::move(name), kind_of<M>(), o,
            [arr, i](Behaviour& b) -> void* { return &(static_cast<T&>(b).*arr)[i]; });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)()) {
        t_.ops.push_back({std::move(name), static_cast<OpFn>(fn), true});
        return *this;
    }
    TypeBuilder& private_op(std::string name, void (T::*fn)()) {
        t_.ops.push_back({std::move(name), static_cast<OpFn>(fn), false});
        return *this;
    }
    // A check of the scene's values; what it reports is a load error at the behaviour's JSON path.
    TypeBuilder& validate(void (*fn)(const T&, ValueProblems&)) {
        t_.validate = [fn](const Behaviour& b, ValueProblems& p) { fn(static_cast<const T&>(b), p); };
        return *this;
    }

  private:
    template <class M>
    static constexpr FieldKind kind_of() {
        if constexpr (std::is_same_v<M, std::int32_t>)
            return FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>)
            return FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>)
            return FieldKind::Text;
        else if constexpr (std::is_same_v<M, ObjRef>)
            return FieldKind::Object;
        else if constexpr (std::is_same_v<M, ObjectList>)
            return FieldKind::ObjectList;
        else if constexpr (std::is_same_v<M, PictureList>)
            return FieldKind::PictureList;
        else if constexpr (std::is_same_v<M, IntList>)
            return FieldKind::IntList;
        else if constexpr (std::is_same_v<M, const Clip*>)
            return FieldKind::Sound;
        else if constexpr (std::is_same_v<M, SharedFlag>)
            return FieldKind::Bool;
        else
            static_assert(sizeof(M) == 0, "field type the registry does not know");
    }
    void add(std::string name, FieldKind k, FieldOpts o, std::function<void*(Behaviour&)> p) {
        t_.fields.push_back({std::move(name), k, &field_type(k), o, std::move(p)});
    }
    TypeInfo& t_;
};

class Registry {
  public:
    // Registers T under `name`; T::describe(TypeBuilder<T>&) lists its fields and operations.
    template <class T>
    void add(std::string name) {
        TypeInfo& t = types_[name];
        t.name = name;
        t.make = [] { return std::unique_ptr<Behaviour>(new T()); };
        TypeBuilder<T> b(t);
        T::describe(b);
    }
    void add_control(std::string name, std::function<std::unique_ptr<Control>()> make) {
        controls_[std::move(name)] = std::move(make);
    }
    const TypeInfo* find(std::string_view name) const;
    std::unique_ptr<Control> make_control(std::string_view name) const;  // "" is the plain button
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return types_; }

    // The game's key table: the binding ("OBJECT.OPERATION") whose control a key action taps.
    void bind_key(KeyAction a, std::string label) { keys_[static_cast<std::size_t>(a)] = std::move(label); }
    // "" for an action the game gives no control.
    const std::string& key_binding(KeyAction a) const { return keys_[static_cast<std::size_t>(a)]; }

  private:
    std::map<std::string, TypeInfo, std::less<>> types_;
    std::map<std::string, std::function<std::unique_ptr<Control>()>, std::less<>> controls_;
    std::array<std::string, kKeyActions> keys_;
};

// Bounds-checked list access: an entry past the end (or a null entry) reads as none.
template <class L>
inline auto list_at(const L& l, std::size_t i) -> typename L::value_type {
    return i < l.size() ? l[i] : typename L::value_type{};
}

}  // namespace tatami
