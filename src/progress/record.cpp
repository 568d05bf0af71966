/*
 * Ties a manager's integer fields to store keys and copies values between them. bind() resolves a
 * table of names into pairs of key and pointer, and load(), save() and clear() then just walk
 * those pairs, so they do nothing until bind() has run. The tables at the end are built on first
 * use and shared afterwards.
 */
#include "progress/record.h"

#include <stdexcept>

#include "platform/scene/behaviour.h"
#include "platform/scene/registry.h"
#include "progress/keys.h"

namespace tatami::progress {

void BoundRecord::bind(const RecordTable& table, Behaviour& manager, Store& s) {
    entries_.clear();
    entries_.reserve(table.size());
    for (const StoredField& f : table) {
        const FieldInfo* info = manager.type().field(f.field);
        if (!info || info->kind != FieldKind::Int)
            throw std::logic_error(manager.type().name + " has no integer field \"" + f.field + "\" for " +
                                   f.key);
        // The pointer leads straight into the manager, so the manager must outlive this binding.
        // The Int check above is what makes the cast valid.
        entries_.emplace_back(s.key(f.key), static_cast<std::int32_t*>(info->ptr(manager)));
    }
}

void BoundRecord::load(const Store& s) const {
    // A key that was never stored reads as 0. A stored 0 does not lower a flag that is already 1,
    // so the fields must be 0 beforehand if they are to match the record.
    for (auto [key, field] : entries_)
        if (s.get(key, 0) == 1) *field = 1;
}

void BoundRecord::save(Store& s) const {
    for (auto [key, field] : entries_) s.set(key, *field);
}

void BoundRecord::clear() const {
    for (const auto& e : entries_) *e.second = 0;
}

const RecordTable& move_record() {
    static const RecordTable t = [] {
        RecordTable r;
        // With the two flags below this makes 25 + 2 = 27 entries, and bind() throws unless the
        // manager registers a field for each.
        for (int i = 1; i <= kLockFlags; ++i) r.push_back({"t" + std::to_string(i) + "open", lock_key(i)});
        r.push_back({"kakure_In", kKakureKey});
        r.push_back({"huneOk_In", kHuneOkKey});
        return r;
    }();
    return t;
}

const RecordTable& item_record() {
    static const RecordTable t = [] {
        RecordTable r;
        // The items come first, then the object flags: 30 + 33 = 63 entries.
        for (int n = 1; n <= kItems; ++n) r.push_back({"haveItem" + std::to_string(n), have_item_key(n)});
        for (const ObjectFlagKey& f : kItemObjectFlags) r.push_back({f.field, f.key});
        return r;
    }();
    return t;
}

const RecordTable& title_record() {
    static const RecordTable t{{"Date2", kDate2Key}};
    return t;
}

}  // namespace tatami::progress
