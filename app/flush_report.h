#pragma once
// --report-flushes FD (hidden, for the crash harness): one line per end-of-frame flush on FD,
// written with a single write() so a killed game never leaves half a line:
//   begin N wiped=0|1 KEY=VALUE ...   before flush N persists; the store's whole content after it
//   done N ok|failed                  after it returned
//   house WHAT begin|end              the save's housekeeping inside a flush (checkpoint, backup)
#include <string>

#include "platform/store/store.h"

namespace tatami {

class FlushReport : public FlushWatch {
  public:
    explicit FlushReport(int fd) : fd_(fd) {}
    void before_persist(const Store& s, bool wiped) override;
    void after_persist(const Store& s, bool ok) override;
    void housekeeping(const char* what, bool done) override;

  private:
    void put(const std::string& line);
    int fd_;
    unsigned long seq_ = 0;
};

}  // namespace tatami
