// Every item's picture lies whole inside its own picture, as librsvg draws it: the bar's slot
// picture, the item as it lies in a view and the close-up, for all thirty items and the three
// second pictures (the watered ladle, the knife's back, the open fan). A drawing that runs past
// its edge is cut off on screen (the open fan's panels once were).
#ifdef TATAMI_HAVE_WINDOW
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tatami {
namespace {

struct Extent {
    bool ok = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ink of the whole drawing (strokes included) in the units of its own width and height.
Extent ink_of(const std::filesystem::path& file, double w, double h) {
    Extent e;
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (handle == nullptr) {
        if (err != nullptr) g_error_free(err);
        return e;
    }
    RsvgRectangle viewport{0, 0, w, h}, ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &err)) {
        e = {true, ink.x, ink.y, ink.x + ink.width, ink.y + ink.height};
    }
    if (err != nullptr) g_error_free(err);
    g_object_unref(handle);
    return e;
}

TEST(ItemPictures, EveryItemPictureLiesInsideItsFrame) {
    const std::filesystem::path art = std::filesystem::path(TATAMI_SOURCE_DATA) / "pictures" / "art";
    struct Kind {
        const char* folder;
        const char* stem;
        double size;
    };
    const Kind kinds[] = {{"items", "item", 64}, {"items/lying", "item", 100}, {"about", "about", 400}};
    // Half the widest outline may stand over the edge: the frames are drawn on the picture's edge.
    const double slack = 2.5;
    std::vector<int> entries;
    for (int n = 1; n <= 30; ++n) entries.push_back(n);
    int checked = 0;
    for (const Kind& k : kinds) {
        std::vector<int> list = entries;
        if (std::string(k.folder) == "about") list.insert(list.end(), {37, 38, 39});
        for (int n : list) {
            auto file = art / k.folder / (std::string(k.stem) + std::to_string(n) + ".svg");
            SCOPED_TRACE(file.string());
            Extent e = ink_of(file, k.size, k.size);
            ASSERT_TRUE(e.ok) << "librsvg cannot read it";
            EXPECT_GE(e.x0, -slack);
            EXPECT_GE(e.y0, -slack);
            EXPECT_LE(e.x1, k.size + slack);
            EXPECT_LE(e.y1, k.size + slack);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 30 + 30 + 33);
}

}  // namespace
}  // namespace tatami
#endif
