/*
 * Passes a link to the page's script only once is_safe_https_url() accepts it.
 */
#include "platform/web/web_browser.h"

extern "C" void tatami_open_link(const char* url);  // platform/web/library_tatami.js

namespace tatami {

bool WebBrowser::open(const std::string& url) {
    if (!is_safe_https_url(url)) return false;
    tatami_open_link(url.c_str());
    return true;
}

}  // namespace tatami
