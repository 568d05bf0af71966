/*
 * Interns names to dense ids that index three parallel arrays (names, hashes, slots), so after the
 * first lookup a key costs one array access. Changed ids gather in a pending list; flush() turns
 * that list into changes, hands them to persist() and clears the pending state only on success.
 */
#include "platform/store/store.h"

#include <cstdio>

namespace tatami {

KeyId Store::key(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it != index_.end()) return it->second;
    KeyId k = static_cast<KeyId>(names_.size());
    names_.emplace_back(name);
    hashes_.push_back(key_hash(name));
    slots_.push_back({});
    index_.emplace(names_.back(), k);
    // An id is listed at most once between flushes, so room for one entry per key keeps later sets
    // and flushes from growing either vector.
    dirty_.reserve(slots_.size());
    changes_.reserve(slots_.size());
    return k;
}

void Store::delete_all() {
    for (Slot& s : slots_) {
        // Names and ids survive, so ids callers hold stay valid.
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

Entries Store::entries() const {
    Entries out;
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].present) out.emplace_back(names_[k], slots_[k].value);
    return out;
}

void Store::tell(const std::string& message, SaveNotice notice) {
    if (on_message)
        on_message(message);
    else
        std::fprintf(stderr, "tatami: %s\n", message.c_str());
    if (on_notice) on_notice(notice);
}

void Store::flush() {
    if (!wiped_ && dirty_.empty()) {
        quiet_frame();
        return;
    }
    changes_.clear();
    for (KeyId k : dirty_) {
        const Slot& s = slots_[k];
        changes_.push_back({names_[k], s.present ? std::optional<std::int32_t>(s.value) : std::nullopt, k});
    }
    // A backend that reports its own commits is skipped here, or each would be told twice.
    const bool watched = watch_ && !reports_commits();
    if (watched) watch_->before_persist(entries(), wiped_);
    bool ok = persist(wiped_, changes_);
    if (watched) watch_->after_persist(ok);
    if (!ok) {  // kept pending; the next flush tries again
        ++failed_writes_;
        return;
    }
    // Flags go before the list that finds them: one left set would stop mark_dirty() listing that
    // key again.
    for (KeyId k : dirty_) slots_[k].dirty = false;
    dirty_.clear();
    wiped_ = false;
    ++writes_;
}

// FNV-1a over the key's bytes, then a 64-bit finaliser over that and the value.
std::uint64_t Store::key_hash(std::string_view key) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Store::mix(std::uint64_t kh, std::int32_t value) {
    // The value goes through 32 unsigned bits, so -1 counts as 4294967295 without sign extension;
    // the + 1 makes 0 contribute too.
    std::uint64_t z =
        kh + 0x9e3779b97f4a7c15ull * (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t Store::entry_hash(std::string_view key, std::int32_t value) {
    return mix(key_hash(key), value);
}

std::uint64_t Store::content_sum(std::uint64_t seed) const {
    // Unsigned addition wraps, and an empty store yields the seed itself.
    std::uint64_t sum = seed;
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].present) sum += mix(hashes_[k], slots_[k].value);
    return sum;
}

int Store::present_count() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.present ? 1 : 0;
    return n;
}

int Store::ones_count() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.present && s.value == 1 ? 1 : 0;
    return n;
}

}  // namespace tatami
