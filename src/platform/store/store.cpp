#include "platform/store/store.h"

namespace tatami {

KeyId Store::key(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it != index_.end()) return it->second;
    KeyId k = static_cast<KeyId>(names_.size());
    names_.emplace_back(name);
    slots_.push_back({});
    index_.emplace(names_.back(), k);
    dirty_.reserve(slots_.size());
    changes_.reserve(slots_.size());
    return k;
}

void Store::delete_all() {
    for (Slot& s : slots_) {
        s.present = false;
        s.dirty = false;
        s.value = 0;
    }
    dirty_.clear();
    wiped_ = true;
}

void Store::load_value(std::string_view name, std::int32_t v) {
    Slot& s = slots_[key(name)];
    s.present = true;
    s.value = v;
}

std::vector<std::pair<std::string, std::int32_t>> Store::entries() const {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].present) out.emplace_back(names_[k], slots_[k].value);
    return out;
}

void Store::flush() {
    if (!wiped_ && dirty_.empty()) return;
    changes_.clear();
    for (KeyId k : dirty_) {
        const Slot& s = slots_[k];
        changes_.push_back({names_[k], s.present ? std::optional<std::int32_t>(s.value) : std::nullopt});
    }
    if (!persist(wiped_, changes_)) return;  // kept pending; the next flush tries again
    for (KeyId k : dirty_) slots_[k].dirty = false;
    dirty_.clear();
    wiped_ = false;
    ++writes_;
}

}  // namespace tatami
