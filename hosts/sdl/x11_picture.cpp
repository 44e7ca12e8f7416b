// The X library's calls are kept in this file: its headers define names (None, Status) that
// the rest of the host uses.
#include "hosts/sdl/x11_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }
XImage* Image(void* image) { return static_cast<XImage*>(image); }
XShmSegmentInfo* Segment(void* segment) { return static_cast<XShmSegmentInfo*>(segment); }

// An 8-bit component's mask: one run of eight bits.
bool EightBits(unsigned long mask) {
  if (mask == 0) return false;
  while (!(mask & 1)) mask >>= 1;
  return mask == 0xFF;
}

// The depth's pixels are 32 bits in the server's image format.
bool ThirtyTwoBitPixels(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  return found;
}

// Attaching shared memory fails with an error (not a reply) on a server that cannot reach it.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

// The library would free a shared image's memory and its segment's record as its own.
void DestroyShared(XImage* image) {
  image->data = nullptr;
  image->obdata = nullptr;
  XDestroyImage(image);
}

bool NativeByteOrder(const XImage& image) {
  const int native = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  return image.byte_order == native;
}

}  // namespace

bool X11Picture::Attach(SDL_Window* window) {
  Detach();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
  const Visual* visual = attributes.visual;
  // The colours of a direct-colour visual pass through the colour map SDL gives the window.
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      !EightBits(visual->red_mask) || !EightBits(visual->green_mask) ||
      !EightBits(visual->blue_mask) || !ThirtyTwoBitPixels(display, attributes.depth))
    return false;
  display_ = display;
  window_ = info.info.x11.window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  gc_ = XCreateGC(display, window_, 0, nullptr);
  canShare_ = XShmQueryExtension(display);
  return true;
}

void X11Picture::Detach() {
  if (!display_) return;
  Free();
  XFreeGC(X(display_), static_cast<GC>(gc_));
  XFlush(X(display_));
  display_ = nullptr;
  gc_ = nullptr;
}

SDL_Surface* X11Picture::Surface(int width, int height) {
  if (!surface_ || surface_->w != width || surface_->h != height) {
    Free();
    if (!Make(width, height)) return nullptr;
  }
  WaitUntilRead();
  return surface_;
}

// An image in shared memory that the server has attached.
bool X11Picture::MakeShared(int width, int height) {
  Display* display = X(display_);
  auto* segment = new XShmSegmentInfo{};
  XImage* image = XShmCreateImage(display, static_cast<Visual*>(visual_), depth_, ZPixmap, nullptr,
                                  segment, width, height);
  segment->shmid = image ? shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                                  IPC_CREAT | 0600)
                         : -1;
  void* memory = segment->shmid >= 0 ? shmat(segment->shmid, nullptr, 0) : nullptr;
  if (memory == reinterpret_cast<void*>(-1)) memory = nullptr;
  if (memory) {
    segment->shmaddr = image->data = static_cast<char*>(memory);
    segment->readOnly = False;
    XSync(display, False);
    attachFailed = false;
    const auto previous = XSetErrorHandler(NoteAttachError);
    XShmAttach(display, segment);
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  if (segment->shmid >= 0) shmctl(segment->shmid, IPC_RMID, nullptr);  // gone once detached
  if (memory && !attachFailed) {
    image_ = image;
    segment_ = segment;
    return true;
  }
  if (memory) shmdt(memory);
  if (image) DestroyShared(image);
  delete segment;
  return false;
}

// An image in the program's memory, which the X library copies into each request.
bool X11Picture::MakeOwn(int width, int height) {
  XImage* image = XCreateImage(X(display_), static_cast<Visual*>(visual_), depth_, ZPixmap, 0,
                               nullptr, width, height, 32, 0);
  if (!image) return false;
  image->data =
      static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
  image_ = image;
  return true;
}

// Shared memory where the server can attach it, else the program's own.
bool X11Picture::Make(int width, int height) {
  if (canShare_ && !MakeShared(width, height)) canShare_ = false;  // a remote server
  if (!image_ && !MakeOwn(width, height)) return false;
  const Visual& v = *static_cast<Visual*>(visual_);
  XImage& image = *Image(image_);
  const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(v.red_mask),
                                                   static_cast<Uint32>(v.green_mask),
                                                   static_cast<Uint32>(v.blue_mask), 0);
  if (image.data && image.bits_per_pixel == 32 && NativeByteOrder(image))
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image.data, width, height, 32,
                                                  image.bytes_per_line, format);
  if (!surface_) Free();
  return surface_ != nullptr;
}

void X11Picture::Free() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (segment_) {
    XShmDetach(X(display_), Segment(segment_));
    XSync(X(display_), False);  // the server lets go of the memory first
    shmdt(Segment(segment_)->shmaddr);
    DestroyShared(Image(image_));
    delete Segment(segment_);
    segment_ = nullptr;
  } else if (image_) {
    XDestroyImage(Image(image_));  // and the program's memory it points to
  }
  image_ = nullptr;
  sent_ = false;
}

// The server has read the last picture once it has handled the request that sent it; each
// event or reply it sent since says which requests it has handled.
void X11Picture::WaitUntilRead() {
  if (segment_ && sent_ && LastKnownRequestProcessed(X(display_)) < lastSent_)
    XSync(X(display_), False);
}

void X11Picture::Send(const SDL_Rect* rects, int count) {
  if (!image_) return;
  Display* display = X(display_);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    if (r.w <= 0 || r.h <= 0) continue;
    if (segment_)
      XShmPutImage(display, window_, static_cast<GC>(gc_), Image(image_), r.x, r.y, r.x, r.y, r.w,
                   r.h, False);
    else
      XPutImage(display, window_, static_cast<GC>(gc_), Image(image_), r.x, r.y, r.x, r.y, r.w,
                r.h);
  }
  if (segment_) {
    lastSent_ = NextRequest(display) - 1;
    sent_ = true;
  }
  XFlush(display);
}
