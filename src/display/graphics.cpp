// STUB: to be replaced by the real graphics layer.
#include "display/graphics.h"
#include "display/platform.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
static Platform* the_platform = nullptr;
static uint8_t pixels[SCREEN_HEIGHT * SCREEN_WIDTH];
static void (*break_handler)() = nullptr;
void set_platform(Platform* p) { the_platform = p; }
Platform* current_platform() { return the_platform; }
void registerbgidriver() {}
void initgraph(int16_t*, int16_t*, const char*) {}
int16_t graphresult() { return 0; }
const char* grapherrormsg(int16_t) { return ""; }
void closegraph() {}
void setcolor(int16_t) {}
void setfillstyle(int16_t, int16_t) {}
void bar(int16_t, int16_t, int16_t, int16_t) {}
void settextstyle(int16_t, int16_t, int16_t) {}
void outtextxy(int16_t, int16_t, const char*) {}
void moveto(int16_t, int16_t) {}
void outtext(const char*) {}
int16_t textheight(const char*) { return 8; }
void putpixel(int16_t, int16_t, int16_t) {}
void transcript_line_end() {}
int16_t getch() { return 13; }
int16_t bioskey(int16_t) { return 0; }
void text_printf(const char* format, ...) { va_list a; va_start(a, format); vfprintf(stderr, format, a); va_end(a); }
void clrscr() {}
int32_t clock_seconds() { return static_cast<int32_t>(std::time(nullptr)); }
void ctrlbrk(void (*handler)()) { break_handler = handler; }
void raise_ctrl_break() { if (break_handler) break_handler(); std::exit(0); }
void end_program(int status) { std::exit(status); }
const uint8_t* framebuffer() { return pixels; }
int16_t pixel_at(int16_t x, int16_t y) { return pixels[y * SCREEN_WIDTH + x]; }
uint32_t palette_rgb(int16_t) { return 0; }
