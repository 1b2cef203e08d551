/* The SDL2 floor of tools/measure-window.sh: the least an SDL2 program does to show the screen
   the way SDL programs usually do. One window, a renderer (SDL's choice: OpenGL where there is
   one), one frame of a 720 x 348 streaming texture (a PGM, lit above half, amber on black) scaled
   2 x 3; each key press echoes one text cell (the next one to the right) and presents again; F10
   ends it.
       floor_sdl2 PICTURE.pgm */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

enum { kW = 720, kH = 348 };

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

static void show(SDL_Renderer* r, SDL_Texture* t, const unsigned char* lit) {
    void* pixels;
    int pitch;
    if (SDL_LockTexture(t, NULL, &pixels, &pitch) == 0) {
        for (int y = 0; y < kH; ++y) {
            Uint32* row = (Uint32*)((Uint8*)pixels + y * pitch);
            for (int x = 0; x < kW; ++x) row[x] = lit[y * kW + x] ? 0xFFFFB000u : 0xFF000000u;
        }
        SDL_UnlockTexture(t);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect picture = {0, 0, 2 * kW, 3 * kH};
    SDL_RenderCopy(r, t, NULL, &picture);
    SDL_RenderPresent(r);
}

int main(int argc, char** argv) {
    static unsigned char lit[kW * kH];
    if (argc != 2 || !readPicture(argv[1], lit)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor_sdl2", 80, 78, 2 * kW, 3 * kH, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, kW, kH)
                       : NULL;
    if (!t) return 1;
    show(r, t, lit);
    int column = 0;
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            show(r, t, lit);
        } else if (e.type == SDL_KEYDOWN) {
            if (e.key.keysym.sym == SDLK_F10) break;
            const int cx = (column++ % 80) * 9, cy = 19 * 14;
            for (int y = cy; y < cy + 14; ++y) memset(lit + y * kW + cx, 1, 9);
            show(r, t, lit);
        }
    }
    SDL_Quit();
    return 0;
}
