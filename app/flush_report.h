#pragma once
// --report-flushes FD (hidden, for the crash harness): one line per commit of the save on FD,
// written with a single write() so a killed game never leaves half a line:
//   begin N wiped=0|1 KEY=VALUE ...   before commit N; the whole content it makes durable
//   done N ok|failed                  after it
//   house WHAT begin|end              the save's housekeeping (checkpoint, backup)
// The save's writer commits the frames it was handed, coalesced, from a thread of its own; the
// lines come from that thread, each in one write().
#include <string>

#include "platform/store/store.h"

namespace tatami {

class FlushReport : public FlushWatch {
  public:
    explicit FlushReport(int fd) : fd_(fd) {}
    void before_persist(const Entries& content, bool wiped) override;
    void after_persist(bool ok) override;
    void housekeeping(const char* what, bool done) override;

  private:
    void put(const std::string& line);
    int fd_;
    unsigned long seq_ = 0;
};

}  // namespace tatami
