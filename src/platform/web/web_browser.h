#pragma once
// Links in the browser: a new tab with no opener, for safe https addresses only. The tab opens on
// the tap that asked for it: at once when the browser allows a new tab then, else from the end of
// the same touch or click (platform/web/library_tatami.js); never later than a second after.
#include "platform/browser/browser.h"

namespace tatami {

class WebBrowser : public Browser {
  public:
    bool open(const std::string& url) override;
};

}  // namespace tatami
