#pragma once
// What the browser's picture cache (web_picture_cache.cpp) reports to the page's status.
namespace tatami {

struct WebPictureStats {
    int pending = 0;   // pictures asked of the browser that have not arrived yet
    int textures = 0;  // textures made so far
};
const WebPictureStats& web_picture_stats();

}  // namespace tatami
