// The pointer's cursors made from its picture, kept for the offsets within a block.
#include "hosts/sdl/server_pointer.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kPointerSize = 16;

}  // namespace

// Returns null when SDL cannot make the surface or the cursor; otherwise the caller owns the
// cursor and must free it.
SDL_Cursor* ServerPointer::Make(const Look& look) {
  const int size = kPointerSize * look.scale;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < size; ++x) {
      // Integer division maps each scale x scale block to one picture pixel: at scale 3, x = 7 and
      // y = 4 read index 1 * 16 + 2 = 18.
      const int8_t index =
          look.picture
              .pixels[static_cast<std::size_t>(y / look.scale * kPointerSize + x / look.scale)];
      // A negative index leaves the pixel wholly transparent, as its alpha is 0 too.
      row[x] = index < 0 ? 0 : look.colours[static_cast<std::size_t>(index)];
    }
  }
  // With hotX 5, scale 3 and offsetX 2 the hot spot is at 17, the last column of its block (15 to
  // 17).
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, look.picture.hotX * look.scale + look.offsetX,
                                             look.picture.hotY * look.scale + look.offsetY);
  SDL_FreeSurface(surface);
  return cursor;
}

bool ServerPointer::Show(const PointerPicture& picture, const std::array<uint32_t, 16>& colours,
                         int scale, int offsetX, int offsetY) {
  // The hot spot must lie within the cursor's picture.
  if (picture.hotX < 0 || picture.hotX >= kPointerSize || picture.hotY < 0 ||
      picture.hotY >= kPointerSize) {
    Hide();
    return false;
  }
  Look look{picture, colours, scale, offsetX, offsetY};
  // The position takes part in the comparison of looks, so left in it would make a new cursor for
  // each move.
  look.picture.x = look.picture.y = 0;
  const auto found =
      std::find_if(made_.begin(), made_.end(), [&](const Made& m) { return m.look == look; });
  SDL_Cursor* cursor = found != made_.end() ? found->cursor : Make(look);
  if (!cursor) {
    Hide();
    return false;
  }
  // Tested before push_back, which may invalidate `found`.
  if (found == made_.end()) made_.push_back(Made{look, cursor});
  if (cursor != current_) SDL_SetCursor(cursor);
  current_ = cursor;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  if (!shown_) SDL_ShowCursor(SDL_ENABLE);
  shown_ = true;
  // Another picture, other colours or another scale: now that this one is the window's, the
  // cursors of the last one go.
  std::erase_if(made_, [&](const Made& m) {
    // The look just shown matches itself, so the cursor in use is never freed here.
    if (m.look.SameButOffsets(look)) return false;
    SDL_FreeCursor(m.cursor);
    return true;
  });
  return true;
}

// Keeps current_, so showing the same cursor again needs only SDL_ShowCursor.
void ServerPointer::Hide() {
  if (!shown_) return;
  SDL_ShowCursor(SDL_DISABLE);
  shown_ = false;
}

void ServerPointer::Clear() {
  Hide();
  for (const Made& m : made_) SDL_FreeCursor(m.cursor);
  made_.clear();
  // A later cursor may get a freed one's address; a stale current_ would then make Show skip
  // SDL_SetCursor.
  current_ = nullptr;
}
