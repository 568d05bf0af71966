#pragma once
// The preferences store: integers under text keys. Reads and writes are in memory and cheap; a
// backend persists the keys that changed during a frame when the engine calls flush() at the end
// of that frame, and writes nothing on a frame where nothing changed.
//
// Keys are interned to dense ids once (at scene start), so the per-frame writes of the progress
// record do no string lookups.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/store/save_notice.h"

namespace tatami {

using KeyId = int;

class Store;

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// Watches the commits of the save from outside (the crash harness's child reports each one). A
// backend that commits on a thread of its own calls it from that thread.
class FlushWatch {
  public:
    virtual ~FlushWatch() = default;
    // Before a commit: the whole content it makes durable (the store's content after the last
    // frame it holds), and whether it deletes every key first.
    virtual void before_persist(const Entries& content, bool wiped) = 0;
    // After it: `ok` when it is durable.
    virtual void after_persist(bool ok) = 0;
    // Backend housekeeping ("checkpoint", "backup"), before and after.
    virtual void housekeeping(const char* what, bool done) = 0;
};

class Store {
  public:
    virtual ~Store() = default;

    KeyId key(std::string_view name);
    const std::string& key_name(KeyId k) const { return names_[k]; }
    std::size_t key_count() const { return names_.size(); }

    std::int32_t get(KeyId k, std::int32_t def) const {
        const Slot& s = slots_[k];
        return s.present ? s.value : def;
    }
    std::optional<std::int32_t> find(KeyId k) const {
        const Slot& s = slots_[k];
        return s.present ? std::optional<std::int32_t>(s.value) : std::nullopt;
    }
    void set(KeyId k, std::int32_t v) {
        Slot& s = slots_[k];
        if (s.present && s.value == v) return;
        s.present = true;
        s.value = v;
        mark_dirty(k);
    }
    // Removes every key; persisted as one atomic step with the frame's other changes.
    void delete_all();

    // By name, for code outside the frame loop (the title, tools, replays).
    std::int32_t get(std::string_view name, std::int32_t def) { return get(key(name), def); }
    void set(std::string_view name, std::int32_t v) { set(key(name), v); }
    std::optional<std::int32_t> find(std::string_view name) { return find(key(name)); }

    // Every present key and value, in key order of first use.
    Entries entries() const;

    // End of frame: persist what changed since the last flush. Nothing changed: nothing happens.
    void flush();
    bool dirty() const { return wiped_ || !dirty_.empty(); }
    // Number of flushes that wrote something (for the count that a quiet frame writes nothing).
    std::uint64_t writes() const { return writes_; }
    // Number of flushes whose persist failed (kept pending, retried later).
    std::uint64_t failed_writes() const { return failed_writes_; }

    // What a backend has to say during play (the disk failing and recovering, the browser's
    // database cleared), on the game thread: the message for the terminal (stderr unless set),
    // and the notice the game shows (none unless set).
    // Closes the backend (on the game thread): what was handed in is written, with one more try
    // for what the disk refused; changes it still cannot write are lost, and that is said through
    // on_message and on_notice (SaveNotice::Lost): false then. Memory has nothing to write.
    virtual bool close() { return true; }
    // Whether changes handed in are not written yet because the disk refuses them, once the
    // backend has tried what it was given (a close now would lose them).
    virtual bool unwritten() { return false; }
    std::function<void(const std::string&)> on_message;
    std::function<void(SaveNotice)> on_notice;

    // The watch is called until the store is closed (the writer's last commit comes from its
    // destructor): it must outlive the store.
    void watch_flushes(FlushWatch* w) { watch_ = w; }
    FlushWatch* flush_watch() const { return watch_; }

    // The integrity sum of a set of entries: order-independent, so the loader can check the rows
    // in any order. `seed` is the save's own number.
    static std::uint64_t entry_hash(std::string_view key, std::int32_t value);
    static std::uint64_t key_hash(std::string_view key);
    static std::uint64_t mix(std::uint64_t key_hash, std::int32_t value);
    // The same sum over what the store holds now; no allocation.
    std::uint64_t content_sum(std::uint64_t seed) const;
    int present_count() const;
    // How many present keys hold 1 (the flags that are set): backups are made when it changes.
    int ones_count() const;

  protected:
    struct Change {
        std::string_view key;  // stays valid for the store's life, on any thread
        std::optional<std::int32_t> value;
        KeyId id = -1;
    };
    // Persist: if `wiped`, every stored key is removed first; then each change. One atomic step.
    // Returns false when the backend could not persist; the changes stay pending and are retried.
    virtual bool persist(bool wiped, const std::vector<Change>& changes) = 0;
    // End of a frame that changed nothing (a backend retrying later counts these).
    virtual void quiet_frame() {}
    // True when the backend reports its commits to the watch itself (it commits later, elsewhere).
    virtual bool reports_commits() const { return false; }
    // Says `message` and shows `notice` through on_message and on_notice (game thread only).
    void tell(const std::string& message, SaveNotice notice);
    // For a backend restoring a saved store at open: put a value without marking it changed.
    void load_value(std::string_view name, std::int32_t v);

  private:
    struct Slot {
        bool present = false;
        bool dirty = false;
        std::int32_t value = 0;
    };
    void mark_dirty(KeyId k) {
        Slot& s = slots_[k];
        if (!s.dirty) {
            s.dirty = true;
            dirty_.push_back(k);
        }
    }
    std::deque<std::string> names_;      // a deque: a name never moves once interned
    std::vector<std::uint64_t> hashes_;  // key_hash of each name
    std::vector<Slot> slots_;
    std::unordered_map<std::string, KeyId> index_;
    std::vector<KeyId> dirty_;
    std::vector<Change> changes_;
    bool wiped_ = false;
    std::uint64_t writes_ = 0;
    std::uint64_t failed_writes_ = 0;
    FlushWatch* watch_ = nullptr;
};

// Keeps everything in memory only: headless replays and tests.
class MemoryStore : public Store {
  protected:
    bool persist(bool, const std::vector<Change>&) override { return true; }
};

}  // namespace tatami
