// pointer_shot OUT.ppm: the X screen as a person sees it, the pointer included: the root
// window's pixels with the X server's current cursor laid over them where it is. A screenshot
// of the root window alone leaves the cursor out, and the game's pointer may be that cursor.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <vector>

namespace {

// One channel of a premultiplied cursor pixel over the screen's.
unsigned Over(unsigned cursor, unsigned alpha, unsigned screen) {
  return cursor + screen * (255 - alpha) / 255;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pointer_shot OUT.ppm\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int event = 0, error = 0;
  if (!display || !XFixesQueryExtension(display, &event, &error)) {
    std::fputs("pointer_shot: no display with the X fixes extension\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  const int width = attributes.width, height = attributes.height;
  XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (!image || !cursor) {
    std::fputs("pointer_shot: cannot read the screen or the cursor\n", stderr);
    return 1;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      out[0] = static_cast<unsigned char>(pixel >> 16);
      out[1] = static_cast<unsigned char>(pixel >> 8);
      out[2] = static_cast<unsigned char>(pixel);
    }
  const int left = cursor->x - cursor->xhot, top = cursor->y - cursor->yhot;
  for (int row = 0; row < cursor->height; ++row)
    for (int col = 0; col < cursor->width; ++col) {
      const int x = left + col, y = top + row;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const unsigned long argb = cursor->pixels[row * cursor->width + col];
      const unsigned alpha = argb >> 24 & 0xFF;
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<unsigned char>(Over(argb >> (16 - 8 * c) & 0xFF, alpha, out[c]));
    }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  std::fwrite(rgb.data(), 1, rgb.size(), file);
  std::fclose(file);
  XFree(cursor);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
