#pragma once
#include <cstdint>
#include <string>

struct SDL_Texture;

namespace engine {

struct UiDrawContext;

/// One line of text the engine itself shows over the whole frame, at the top of the screen on a dark
/// band (a fault the player must know about, such as progress that cannot be saved). Not part of any
/// scene: it is drawn after the UI and takes no taps.
class NoticeLine {
  public:
    NoticeLine() = default;
    ~NoticeLine();
    NoticeLine(const NoticeLine&) = delete;
    NoticeLine& operator=(const NoticeLine&) = delete;

    /// Draws `text` (UTF-8, one line) into the frame; an empty text draws nothing.
    void Draw(const std::string& text, UiDrawContext& ctx);

  private:
    void Release();

    SDL_Texture* texture_ = nullptr;
    std::string text_;
    int px_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint64_t generation_ = 0;
    uint64_t version_ = 0;  ///< counts the texts drawn: a new one may get a freed texture's address
};

}  // namespace engine
