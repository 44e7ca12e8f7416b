// The window's icon, which window managers and task bars show: the program's icon picture
// (quadrivo.ico) at 64 x 64, made at build time and compiled in, so it needs no file at run time.
#pragma once

struct SDL_Window;

void SetWindowIcon(SDL_Window* window);
