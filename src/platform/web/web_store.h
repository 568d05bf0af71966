#pragma once
// The save in the browser: the store's keys as one record (platform/web/save_record.h) in
// IndexedDB, read before the game starts (tatami_pre.js) and written whole by one strict-durability
// transaction at the end of every frame that changed something. A write counts as durable only
// when its transaction has completed (the page reads it from tatamiStatus().durable); one that
// fails is tried again with the newest record, so nothing is lost while later writes go through.
//
// A stored record that cannot be read or fails its check is copied aside in the database (object
// store "aside", key "damaged-<time>") before the game starts afresh; web/CONTRACT.md gives the
// layout.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/store/store.h"

namespace tatami {

class WebStore : public Store {
  public:
    struct OpenResult {
        std::unique_ptr<WebStore> store;
        std::string message;                   // for the player (stderr); empty when all is well
        SaveNotice notice = SaveNotice::None;  // what the game shows of it
    };
    // Takes the record that the page's start-up read from IndexedDB.
    static OpenResult open();
    // The player's settings (language, music, ...): their own record in the same database, read
    // with the save before the game starts and written whole, as durably, at the end of every
    // frame that changed one (and when the page is hidden or left). A damaged one starts afresh.
    static OpenResult open_settings();

  protected:
    bool persist(bool wiped, const std::vector<Change>& changes) override;

  private:
    WebStore() = default;
    std::uint64_t seed_ = 0;
    bool settings_ = false;  // the settings' record, not the save's
    std::string text_;       // the record being written, its storage reused
};

}  // namespace tatami
