/* The plain-Xlib floor of tools/measure-window.sh: the least a program does to show the screen on
   X. One window, one XPutImage of the picture (a 720 x 348 PGM, lit above half, scaled 2 x 3 in
   amber on black); each key press echoes one text cell (9 x 14 screen pixels, the next one to the
   right) with one XPutImage of that cell; F10 ends it.
       floor_xlib PICTURE.pgm */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kW = 720, kH = 348, kSx = 2, kSy = 3 };

static int readPicture(const char* name, unsigned char* lit) {
    FILE* f = fopen(name, "rb");
    int w = 0, h = 0, max = 0;
    if (!f || fscanf(f, "P5 %d %d %d", &w, &h, &max) != 3 || w != kW || h != kH) return 0;
    fgetc(f);
    unsigned char row[kW];
    for (int y = 0; y < kH; ++y) {
        if (fread(row, 1, kW, f) != kW) return 0;
        for (int x = 0; x < kW; ++x) lit[y * kW + x] = row[x] * 2 > max;
    }
    fclose(f);
    return 1;
}

static void fill(XImage* image, const unsigned char* lit, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        unsigned int* row = (unsigned int*)(image->data + (size_t)y * image->bytes_per_line);
        for (int x = x0; x < x0 + w; ++x) row[x] = lit[(y / kSy) * kW + x / kSx] ? 0xFFB000u : 0;
    }
}

int main(int argc, char** argv) {
    static unsigned char lit[kW * kH];
    if (argc != 2 || !readPicture(argv[1], lit)) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    const int s = DefaultScreen(d);
    if (DefaultDepth(d, s) != 24) return 1;
    const int w = kW * kSx, h = kH * kSy;
    Window win = XCreateSimpleWindow(d, RootWindow(d, s), 80, 78, w, h, 0, 0, BlackPixel(d, s));
    XStoreName(d, win, "floor_xlib");
    XSelectInput(d, win, ExposureMask | KeyPressMask);
    XImage* image = XCreateImage(d, DefaultVisual(d, s), 24, ZPixmap, 0,
                                 malloc((size_t)w * h * 4), w, h, 32, 0);
    fill(image, lit, 0, 0, w, h);
    GC gc = XCreateGC(d, win, 0, NULL);
    XMapWindow(d, win);
    int column = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XPutImage(d, win, gc, image, 0, 0, 0, 0, w, h);
        } else if (e.type == KeyPress) {
            if (XLookupKeysym(&e.xkey, 0) == XK_F10) break;
            /* The next cell of row 20 lit: a typed character's echo. */
            const int cx = (column++ % 80) * 9, cy = 19 * 14;
            for (int y = cy; y < cy + 14; ++y) memset(lit + y * kW + cx, 1, 9);
            fill(image, lit, cx * kSx, cy * kSy, 9 * kSx, 14 * kSy);
            XPutImage(d, win, gc, image, cx * kSx, cy * kSy, cx * kSx, cy * kSy, 9 * kSx, 14 * kSy);
            XFlush(d);
        }
    }
    XCloseDisplay(d);
    return 0;
}
