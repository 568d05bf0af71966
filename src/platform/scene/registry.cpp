/*
 * Lookups over the registered types, fields, operations and controls; a miss gives null.
 */
#include "platform/scene/registry.h"

namespace tatami {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Registration doesn't reject duplicates, so the first entry with a name wins.
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}
const OpInfo* TypeInfo::op_by_fn(OpFn fn) const {
    for (const OpInfo& o : ops)
        if (o.fn == fn) return &o;
    return nullptr;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    // Map nodes don't move, so this pointer survives later registrations.
    return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Control> Registry::make_control(std::string_view name) const {
    // Tested before the table, so a factory registered under "" never runs.
    if (name.empty()) return std::make_unique<Control>();
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second();
}

}  // namespace tatami
