/* The watcher of tools/measure-window.sh: starts a program on the X display and measures it from
   outside, as a user sees it.
       watch [--rest SECONDS] [--row Y] OUT PROGRAM [ARG...]
   - first frame: from just before the program is started to the first drawing into its window
     (the X server's damage report, read the moment it arrives) after which pixel row Y of the
     window (default 271: the 0 dB line of the screen at 2 x 3) holds a lit pixel;
   - peak memory (VmHWM) and CPU (all its threads) at that moment;
   - key to screen: F1, then twenty times a digit key sent through XTEST, each timed to the first
     drawing into the window after it (median and most);
   - CPU for a whole vented design typed in (Esc, 2, Enter, .4, Enter, 30, Enter and three more
     Enters), until nothing has been drawn for a second;
   - with --rest, how often its threads were switched in SECONDS of waiting after that;
   - peak memory over the run, then F10 and the time until the process has ended, and its CPU
     over the whole run.
   OUT gets one line: first_ns first_kb first_cpu_ns key_median_ns key_most_ns design_cpu_ns
   wakeups exit_ns peak_kb cpu_ns. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display* d;
static int damageBase;
static pid_t child;
enum { kMostWindows = 16 };
static struct {
    Window window;
    Damage damage;
    int mapped;
} windows[kMostWindows];
static int windowCount;
static Window shown; /* the window that showed the first frame */

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The CPU time of every thread of the child, in ns. */
static long long childCpuNs(void) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR* dir = opendir(path);
    long long sum = 0;
    struct dirent* entry;
    while (dir && (entry = readdir(dir)) != NULL) {
        if (entry->d_name[0] == '.') continue;
        char file[384];
        snprintf(file, sizeof file, "%s/%s/schedstat", path, entry->d_name);
        FILE* f = fopen(file, "r");
        long long ns = 0;
        if (f && fscanf(f, "%lld", &ns) == 1) sum += ns;
        if (f) fclose(f);
    }
    if (dir) closedir(dir);
    return sum;
}

/* A field of /proc/PID/status (kB), or the sum of a field over every thread's status. */
static long long statusField(const char* name, int allThreads) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)child);
    DIR* dir = allThreads ? opendir(path) : NULL;
    long long sum = 0;
    struct dirent* entry = NULL;
    for (;;) {
        char file[384];
        if (allThreads) {
            if (!dir || (entry = readdir(dir)) == NULL) break;
            if (entry->d_name[0] == '.') continue;
            snprintf(file, sizeof file, "%s/%s/status", path, entry->d_name);
        } else {
            snprintf(file, sizeof file, "/proc/%d/status", (int)child);
        }
        FILE* f = fopen(file, "r");
        char line[256];
        const size_t n = strlen(name);
        while (f && fgets(line, sizeof line, f)) {
            if (strncmp(line, name, n) == 0 && line[n] == ':') sum += atoll(line + n + 1);
        }
        if (f) fclose(f);
        if (!allThreads) break;
    }
    if (dir) closedir(dir);
    return sum;
}

static int find(Window w) {
    for (int i = 0; i < windowCount; ++i) {
        if (windows[i].window == w) return i;
    }
    return -1;
}

static int rowLit(Window w, int row) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || row >= a.height) return 0;
    XImage* image = XGetImage(d, w, 0, row, (unsigned)a.width, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    int lit = 0;
    for (int x = 0; x < a.width && !lit; ++x) lit = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return lit;
}

/* Takes in the events that have come; the arrival time of the first damage among them into
   *damaged (when not yet set). */
static void takeEvents(long long* damaged, Window* where) {
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        const long long t = nowNs();
        if (e.type == CreateNotify && !e.xcreatewindow.override_redirect &&
            windowCount < kMostWindows) {
            windows[windowCount].window = e.xcreatewindow.window;
            windows[windowCount].damage =
                XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
            windows[windowCount].mapped = 0;
            ++windowCount;
        } else if (e.type == MapNotify) {
            const int i = find(e.xmap.window);
            if (i >= 0) windows[i].mapped = 1;
        } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
            const int i = find(e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window);
            if (i >= 0) windows[i].mapped = 0;
        } else if (e.type == damageBase + XDamageNotify) {
            const XDamageNotifyEvent* n = (const XDamageNotifyEvent*)&e;
            XDamageSubtract(d, n->damage, None, None);
            const int i = find(n->drawable);
            if (i >= 0 && windows[i].mapped && *damaged < 0) {
                *damaged = t;
                if (where) *where = n->drawable;
            }
        }
    }
}

/* Waits up to timeoutMs for a drawing into a mapped window; its arrival time, or -1. */
static long long nextDamage(int timeoutMs, Window* where) {
    const long long deadline = nowNs() + (long long)timeoutMs * 1000000LL;
    long long damaged = -1;
    for (;;) {
        takeEvents(&damaged, where);
        if (damaged >= 0) return damaged;
        const long long left = deadline - nowNs();
        if (left <= 0) return -1;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, (int)(left / 1000000LL) + 1);
    }
}

/* Waits until nothing has been drawn for quietMs (at most 20 s). */
static void settle(int quietMs) {
    const long long deadline = nowNs() + 20000000000LL;
    while (nextDamage(quietMs, NULL) >= 0 && nowNs() < deadline) {
    }
}

static void press(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(d, symbol);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

static int compare(const void* a, const void* b) {
    const long long x = *(const long long*)a, y = *(const long long*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    int rest = 0, row = 271, i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--rest") == 0) rest = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--row") == 0) row = atoi(argv[i + 1]);
    }
    if (argc - i < 2) {
        fprintf(stderr, "usage: watch [--rest SECONDS] [--row Y] OUT PROGRAM [ARG...]\n");
        return 2;
    }
    const char* out = argv[i];
    d = XOpenDisplay(NULL);
    int damageError = 0, opcode = 0, event = 0, error = 0;
    if (!d || !XDamageQueryExtension(d, &damageBase, &damageError) ||
        !XQueryExtension(d, "XTEST", &opcode, &event, &error)) {
        fprintf(stderr, "watch: no display with the DAMAGE and XTEST extensions\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const long long start = nowNs();
    child = fork();
    if (child == 0) {
        execv(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    /* The first frame. */
    long long first = -1;
    for (;;) {
        Window w = 0;
        const long long t = nextDamage(20000, &w);
        if (t < 0) {
            fprintf(stderr, "watch: no first frame from %s\n", argv[i + 1]);
            kill(child, SIGKILL);
            return 1;
        }
        if (rowLit(w, row)) {
            first = t - start;
            shown = w;
            break;
        }
    }
    const long long firstKb = statusField("VmHWM", 0);
    const long long firstCpu = childCpuNs();

    /* Key to screen, at an entry line. */
    settle(1000);
    XSetInputFocus(d, shown, RevertToParent, CurrentTime);
    XSync(d, False);
    press(XK_F1);
    settle(300);
    enum { kKeys = 20 };
    long long latency[kKeys];
    for (int k = 0; k < kKeys; ++k) {
        settle(50);
        const long long sent = nowNs();
        press(XK_1);
        const long long t = nextDamage(2000, NULL);
        latency[k] = t < 0 ? 2000000000LL : t - sent;
    }
    qsort(latency, kKeys, sizeof latency[0], compare);

    /* A whole vented design typed in. */
    settle(300);
    const long long designFrom = childCpuNs();
    const KeySym design[] = {XK_Escape, XK_2,      XK_Return, XK_period, XK_4,      XK_Return,
                             XK_3,      XK_0,      XK_Return, XK_Return, XK_Return, XK_Return};
    for (size_t k = 0; k < sizeof design / sizeof design[0]; ++k) press(design[k]);
    settle(1000);
    const long long designCpu = childCpuNs() - designFrom;

    /* At rest. */
    long long wakeups = -1;
    if (rest > 0) {
        usleep(500000);
        const long long before = statusField("voluntary_ctxt_switches", 1) +
                                 statusField("nonvoluntary_ctxt_switches", 1);
        sleep((unsigned)rest);
        wakeups = statusField("voluntary_ctxt_switches", 1) +
                  statusField("nonvoluntary_ctxt_switches", 1) - before;
    }

    /* F10 to the end of the process. */
    const long long peakKb = statusField("VmHWM", 0);
    const long long sent = nowNs();
    press(XK_F10);
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) return 1;
    const long long exitNs = nowNs() - sent;
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
    FILE* f = fopen(out, "w");
    if (!f) return 1;
    fprintf(f, "%lld %lld %lld %lld %lld %lld %lld %lld %lld %lld\n", first, firstKb, firstCpu,
            (latency[kKeys / 2 - 1] + latency[kKeys / 2]) / 2, latency[kKeys - 1], designCpu,
            wakeups, exitNs, peakKb, cpu);
    fclose(f);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
