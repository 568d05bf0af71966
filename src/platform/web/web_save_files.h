#pragma once
// The browser's save files for the settings' rows: "Save to a file" downloads tatami-save.txt,
// "Load from a file" opens the file picker; both from the handler of the tap's end, where every
// browser allows them (library_tatami.js). The chosen file's text arrives on a later frame.
#include <string>

#include "platform/store/save_file.h"

namespace tatami {

class WebSaveFiles : public SaveFilePort {
  public:
    bool keep(const std::string& text) override;
    void ask() override;
    bool take(std::string& text, std::string& error) override;
};

}  // namespace tatami
