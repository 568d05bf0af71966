// A change the disk will not take just before the game ends (a short session, a quit): closing
// the save tries once more, and when that fails too it says that the last changes are lost (the
// message and the notice), never nothing. With the writer on its own thread and inside the
// flush, with the disk full from the first frame on and running out at the end.
#include <gtest/gtest.h>

#include "platform/store/sqlite/sqlite_store.h"
#include "store/child.h"
#include "store/fault_vfs.h"

namespace tatami {
namespace {

using test::faults;

TEST(UnsavedAtTheEnd, ChangesTheDiskRefusedAreSaidLostWhenTheSaveCloses) {
    struct Case {
        const char* what;
        bool writer_thread;
        int good_frames;  // frames saved before the disk fills; 0: full from the first frame
        bool full_at_end;
    };
    const Case cases[] = {
        {"full from the start, the writer on its thread", true, 0, true},
        {"full from the start, committing inside the flush", false, 0, true},
        {"full at the end, the writer on its thread", true, 5, true},
        {"full at the end, committing inside the flush", false, 5, true},
        {"room at the end, the writer on its thread", true, 5, false},
        {"room at the end, committing inside the flush", false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir("unsaved");
        test::install_fault_vfs();
        faults().off();
        SqliteStore::Options o;
        o.vfs = "fault";
        o.writer_thread = c.writer_thread;
        o.backup = false;
        auto r = SqliteStore::open(dir / "save.db", o);
        ASSERT_TRUE(r.store) << r.message;
        SqliteStore& s = *r.store;
        std::vector<std::string> said;
        std::vector<SaveNotice> shown;
        s.on_message = [&said](const std::string& m) { said.push_back(m); };
        s.on_notice = [&shown](SaveNotice n) { shown.push_back(n); };
        for (int i = 0; i < c.good_frames; ++i) {
            s.set("KEY_KAKURE", i + 1);
            s.flush();
        }
        s.wait_for_writer();
        faults().full = c.full_at_end;
        s.set("KEY_T1OPEN", 1);  // the last change, in the game's last frame
        s.flush();
        const bool kept = s.close();
        faults().off();
        std::string all;
        for (auto& m : said) all += m + "\n";
        EXPECT_EQ(kept, !c.full_at_end) << all;
        if (c.full_at_end) {
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.back(), "the last changes could not be saved (the disk is full); they are lost")
                << all;
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), SaveNotice::Lost);
        } else {
            EXPECT_EQ(all.find("lost"), std::string::npos) << all;
        }
        EXPECT_EQ(s.close(), kept);  // a second close only answers again
        r.store.reset();
        auto again = SqliteStore::open(dir / "save.db");
        ASSERT_TRUE(again.store) << again.message;
        EXPECT_EQ(again.store->get("KEY_KAKURE", 0), c.good_frames);
        EXPECT_EQ(again.store->get("KEY_T1OPEN", 0), c.full_at_end ? 0 : 1);
    }
}

}  // namespace
}  // namespace tatami
