#pragma once
// The caption band: one line of text in a dark band along the bottom of the canvas (the name of
// the accessible list's current button, docs/accessibility.md). The text is laid out by librsvg
// through fontconfig, rasterised once when it changes, never per frame. Desktop only: the browser
// has its HTML layer.
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace tatami {

class CaptionBand {
  public:
    explicit CaptionBand(SDL_Renderer* r) : renderer_(r) {}
    ~CaptionBand();
    CaptionBand(const CaptionBand&) = delete;
    CaptionBand& operator=(const CaptionBand&) = delete;

    // The text shown from now on, at `percent` of its size (the player's text size: 100, 130,
    // 160; the band grows with it); empty: no band. Returns whether it changed.
    bool set(const std::string& text, int percent = 100);
    const std::string& text() const { return text_; }
    // Draws the band over what is drawn (canvas units: the renderer's logical size).
    void draw();

    static constexpr int kWidth = 720, kHeight = 96;  // canvas units, along the bottom, at 100 %
    static constexpr int kMaxHeight = 118;            // at 160 %
    int height() const { return height_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* tex_ = nullptr;
    std::string text_;
    int percent_ = 100;
    int height_ = kHeight;
};

}  // namespace tatami
