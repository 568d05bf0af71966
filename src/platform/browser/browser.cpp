/*
 * Judges an address by its text alone; RecordingBrowser::open and SystemBrowser::open both refuse
 * what fails here.
 */
#include "platform/browser/browser.h"

namespace tatami {

bool is_safe_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The length test guarantees a character after the scheme for the next line.
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    if (url[scheme.size()] == '/' || url[scheme.size()] == '-') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    return true;
}

}  // namespace tatami
