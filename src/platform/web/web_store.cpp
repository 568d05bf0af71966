#include "platform/web/web_store.h"

#include <cstdlib>

#include "platform/web/save_record.h"

// platform/web/library_tatami.js
extern "C" {
// The record the page's start-up read from IndexedDB: its text (malloc'd, the caller frees it), or
// null when there was none. *state is 1 when IndexedDB could not be opened or read.
char* tatami_save_take(int* state);
char* tatami_save_error();                           // why, then (malloc'd)
void tatami_save_aside(const char* why);             // copy the stored record aside
void tatami_save_write(const char* text, int size);  // one transaction, whole record
double tatami_save_random();                         // 32 random bits, for a new save's seed
// The player's settings, a record of their own beside the save in the same database.
char* tatami_settings_take();                            // its text (malloc'd), or null
void tatami_settings_write(const char* text, int size);  // one transaction, whole record
}

namespace tatami {
namespace {

std::string taken(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

WebStore::OpenResult WebStore::open() {
    OpenResult r;
    r.store.reset(new WebStore);
    int state = 0;
    char* text = tatami_save_take(&state);
    if (state == 1) {
        r.message = "the browser's storage cannot be used (" + taken(tatami_save_error()) +
                    "): progress will not be saved this time";
        r.notice = SaveNotice::NoBrowserStorage;
        return r;
    }
    auto fresh = [&] {
        auto hi = static_cast<std::uint64_t>(tatami_save_random()),
             lo = static_cast<std::uint64_t>(tatami_save_random());
        r.store->seed_ = hi << 32 | lo;
    };
    if (!text) {
        fresh();
        return r;
    }
    std::string record = taken(text);
    SaveRecord saved;
    std::string error;
    if (!decode_save_record(record, saved, error)) {
        tatami_save_aside(error.c_str());
        r.message = "the saved game in this browser is damaged (" + error +
                    "): it was kept aside in the browser's storage and a new game starts";
        r.notice = SaveNotice::StartedAfresh;
        fresh();
        return r;
    }
    r.store->seed_ = saved.seed;
    for (auto& [k, v] : saved.keys) r.store->load_value(k, v);
    return r;
}

WebStore::OpenResult WebStore::open_settings() {
    OpenResult r;
    r.store.reset(new WebStore);
    r.store->settings_ = true;
    char* text = tatami_settings_take();
    if (!text) return r;  // none yet (or no storage: the settings last for this visit)
    std::string record = taken(text);
    SaveRecord saved;
    std::string error;
    if (!decode_save_record(record, saved, error)) {
        r.message = "the settings stored in this browser are damaged (" + error + "): they start afresh";
        return r;
    }
    for (auto& [k, v] : saved.keys) r.store->load_value(k, v);
    return r;
}

bool WebStore::persist(bool, const std::vector<Change>&) {
    // The whole record, whatever changed: one put, all or nothing.
    encode_save_record(*this, seed_, text_);
    if (settings_)
        tatami_settings_write(text_.data(), static_cast<int>(text_.size()));
    else
        tatami_save_write(text_.data(), static_cast<int>(text_.size()));
    return true;
}

}  // namespace tatami
