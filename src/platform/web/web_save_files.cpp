#include "platform/web/web_save_files.h"

#include <cstdlib>

// platform/web/library_tatami.js
extern "C" {
void tatami_file_keep(const char* text);
void tatami_file_ask();
// The chosen file's text (malloc'd), or its error (malloc'd) in *error; null when none has come.
char* tatami_file_take(char** error);
}

namespace tatami {

bool WebSaveFiles::keep(const std::string& text) {
    tatami_file_keep(text.c_str());
    return true;
}

void WebSaveFiles::ask() {
    tatami_file_ask();
}

bool WebSaveFiles::take(std::string& text, std::string& error) {
    char* why = nullptr;
    char* got = tatami_file_take(&why);
    if (!got && !why) return false;
    text = got ? got : "";
    error = why ? why : "";
    std::free(got);
    std::free(why);
    return true;
}

}  // namespace tatami
