/*
 * Turns the save's commit callbacks into text lines on a file descriptor; before_persist numbers a
 * commit and after_persist repeats that number, so the two must run in that order.
 */
#include "flush_report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace tatami {

void FlushReport::put(const std::string& line) {
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        // Interrupted before any byte went out: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the harness went away; play on
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void FlushReport::before_persist(const Entries& content, bool wiped) {
    // Counts up first, so a first commit holding only KEY_DATE2 at 1 gives "begin 1 wiped=0
    // KEY_DATE2=1".
    std::string line = "begin " + std::to_string(++seq_) + (wiped ? " wiped=1" : " wiped=0");
    for (auto& [k, v] : content) line += " " + k + "=" + std::to_string(v);
    put(line + "\n");
}

void FlushReport::after_persist(bool ok) {
    put("done " + std::to_string(seq_) + (ok ? " ok\n" : " failed\n"));
}

// Leaves seq_ alone, so a done line after it still matches its begin.
void FlushReport::housekeeping(const char* what, bool done) {
    put(std::string("house ") + what + (done ? " end\n" : " begin\n"));
}

}  // namespace tatami
