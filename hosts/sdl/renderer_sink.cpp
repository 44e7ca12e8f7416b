/*
 * Keeps the picture in a surface in memory and a streaming texture of the same size and format.
 * Surface hands out the memory copy for drawing, and Send copies the changed rectangles to the
 * texture and presents it. The two are made and freed together, so a texture always has its
 * surface behind it.
 */
#include "hosts/sdl/renderer_sink.h"

namespace {

// 32-bit RGB, which every renderer of SDL's takes as a texture.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_RGB888;

}  // namespace

std::unique_ptr<RendererSink> RendererSink::Make(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  return std::make_unique<RendererSink>(window, renderer);
}

RendererSink::~RendererSink() {
  // The texture goes before its renderer, which would otherwise destroy it first and leave
  // texture_ dangling.
  Free();
  SDL_DestroyRenderer(renderer_);
}

void RendererSink::Free() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
  texture_ = nullptr;
  surface_ = nullptr;
}

void RendererSink::Size(int& width, int& height) {
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SurfaceSink::Size(width, height);
}

SDL_Surface* RendererSink::Surface(int width, int height) {
  if (surface_ && surface_->w == width && surface_->h == height) return surface_;
  // A new size invalidates the surface handed out earlier, and its contents are not carried over.
  Free();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPictureFormat);
  texture_ =
      SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
  // If either is missing both go, and the caller gets null.
  if (!surface_ || !texture_) Free();
  return surface_;
}

// The texture takes the changed rectangles; the renderer's next picture is drawn whole from it.
void RendererSink::Send(const std::vector<SDL_Rect>& rects) {
  if (!texture_ || rects.empty()) return;
  for (const SDL_Rect& r : rects) {
    const auto* pixels =
        static_cast<const Uint8*>(surface_->pixels) + r.y * surface_->pitch + r.x * 4;
    SDL_UpdateTexture(texture_, &r, pixels, surface_->pitch);
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}
