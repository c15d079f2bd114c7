// Linked into the window program only, beside SDL's static archive (see CMakeLists.txt): SDL
// finds its video and audio drivers through tables of entries named by each driver, and the
// entries defined here stand for the drivers this game leaves out. The archive's own entries,
// and with them the drivers' code and the libraries they link (Wayland and its window
// decorations, direct rendering through gbm, the sound server's client and its codecs), are
// then never linked, so a window start loads none of them. An entry's create or init call
// answers that the driver is not available, as SDL's own do where the system lacks it: SDL then
// moves on to the next driver (X11 for video; PipeWire, which SDL loads only when asked, or
// ALSA for sound). The layouts are those of the entries in the SDL 2 archive the program links;
// both are three pointers and a flag at most, kept since SDL 2.0.
#include "engine/backends/window/WindowBackdrop.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {
struct VideoDriverEntry {
    const char* name;
    const char* description;
    void* (*create)();
};

struct AudioDriverEntry {
    const char* name;
    const char* description;
    SDL_bool (*init)(void* implementation);
    SDL_bool demandOnly;
};

void* NoVideoDevice() {
    return nullptr;
}

SDL_bool NoAudioDriver(void*) {
    return SDL_FALSE;
}

// The atoms SDL 2.26 asks the X server for as its video starts and its window opens, one round
// trip each. A name missing here costs its own round trip as before; one SDL does not ask for
// is an atom the server makes and keeps, as any client's.
constexpr const char* SDL_START_ATOMS[] = {"WM_PROTOCOLS",
                                           "WM_DELETE_WINDOW",
                                           "WM_TAKE_FOCUS",
                                           "WM_NAME",
                                           "WM_LOCALE_NAME",
                                           "_NET_WM_STATE",
                                           "_NET_WM_STATE_HIDDEN",
                                           "_NET_WM_STATE_FOCUSED",
                                           "_NET_WM_STATE_MAXIMIZED_VERT",
                                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                                           "_NET_WM_STATE_FULLSCREEN",
                                           "_NET_WM_STATE_ABOVE",
                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                           "_NET_WM_STATE_SKIP_PAGER",
                                           "_NET_WM_ALLOWED_ACTIONS",
                                           "_NET_WM_ACTION_FULLSCREEN",
                                           "_NET_WM_NAME",
                                           "_NET_WM_ICON_NAME",
                                           "_NET_WM_ICON",
                                           "_NET_WM_PING",
                                           "_NET_WM_WINDOW_OPACITY",
                                           "_NET_WM_USER_TIME",
                                           "_NET_ACTIVE_WINDOW",
                                           "_NET_FRAME_EXTENTS",
                                           "_NET_SUPPORTING_WM_CHECK",
                                           "_NET_WM_WINDOW_TYPE",
                                           "_NET_WM_WINDOW_TYPE_NORMAL",
                                           "_NET_WM_PID",
                                           "_SDL_WAKEUP",
                                           "UTF8_STRING",
                                           "STRING",
                                           "PRIMARY",
                                           "EDID",
                                           "XKLAVIER_STATE",
                                           "XdndAware",
                                           "XdndEnter",
                                           "XdndPosition",
                                           "XdndStatus",
                                           "XdndTypeList",
                                           "XdndActionCopy",
                                           "XdndDrop",
                                           "XdndFinished",
                                           "XdndSelection"};

// The framebuffer image SDL made last and its display, until it is read ahead.
XImage* lastFramebuffer = nullptr;
Display* lastFramebufferDisplay = nullptr;

// Has the server copy a column of the framebuffer, which reads every row and so every page, into
// a pixmap of its own freed at once: nothing waits for it, nothing of it reaches the screen, and
// the server maps the pages while the game makes its first frame. Asked after the window's fill,
// the server comes to it once this program has made the pages present (PrefaultWindowPixels),
// rather than both faulting the same pages in at once.
void ReadFramebufferAhead() {
    XImage* image = lastFramebuffer;
    Display* display = lastFramebufferDisplay;
    lastFramebuffer = nullptr;
    // A pixmap of the screen's own depth is one every server makes.
    if (!image || image->bits_per_pixel < 8 || image->width <= 0 || image->height <= 0 ||
        image->depth != DefaultDepth(display, DefaultScreen(display)))
        return;
    const auto rows = static_cast<unsigned>(image->height);
    const Pixmap column = XCreatePixmap(display, DefaultRootWindow(display), 1, rows,
                                        static_cast<unsigned>(image->depth));
    GC context = XCreateGC(display, column, 0, nullptr);
    // One column every page's width of pixels reads every page of the image.
    const int pageWidth = 4096 / (image->bits_per_pixel / 8);
    for (int x = 0; x < image->width; x += pageWidth)
        XShmPutImage(display, column, context, image, x, 0, 0, 0, 1, rows, False);
    XFreeGC(display, context);
    XFreePixmap(display, column);
}

const bool READS_FRAMEBUFFER_AHEAD =
    (WindowBackdrop::readFramebufferAhead = ReadFramebufferAhead, true);

bool InTheCLocale() {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    return locale && (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0);
}

// Printable ASCII: the same bytes in the C locale's encoding, in STRING and in UTF8_STRING.
bool PlainAscii(char** list, int count) {
    for (int i = 0; i < count; ++i)
        for (const char* c = list[i]; *c; ++c)
            if (*c < 0x20 || *c > 0x7e)
                return false;
    return count > 0;
}

// A text property of the strings as they are, each ended by a zero byte but the last, in memory
// the caller frees with XFree, as Xlib's own conversions leave it.
int PropertyOfBytes(char** list, int count, Atom encoding, XTextProperty* property) {
    size_t bytes = 0;
    for (int i = 0; i < count; ++i)
        bytes += std::strlen(list[i]) + 1;
    auto* value = static_cast<char*>(std::malloc(bytes));
    if (!value)
        return XNoMemory;
    char* at = value;
    for (int i = 0; i < count; ++i) {
        const size_t length = std::strlen(list[i]) + 1;
        std::memcpy(at, list[i], length);
        at += length;
    }
    property->value = reinterpret_cast<unsigned char*>(value);
    property->encoding = encoding;
    property->format = 8;
    property->nitems = bytes - 1;
    return Success;
}
} // namespace

// The names are SDL's own: they replace the archive's entries of the same names.
extern "C" {
extern VideoDriverEntry Wayland_bootstrap;
extern VideoDriverEntry KMSDRM_bootstrap;
extern AudioDriverEntry PULSEAUDIO_bootstrap;

VideoDriverEntry Wayland_bootstrap = {"wayland", "left out of this program", NoVideoDevice};
VideoDriverEntry KMSDRM_bootstrap = {"KMSDRM", "left out of this program", NoVideoDevice};
AudioDriverEntry PULSEAUDIO_bootstrap = {"pulseaudio", "left out of this program", NoAudioDriver,
                                         SDL_FALSE};
}

// Two of SDL's start-up calls are routed here (the linker's --wrap, CMakeLists.txt):
// - the input method service (IBus or Fcitx, over D-Bus) that composes text typed in other
//   scripts: the game reads keys and never text, so none is asked for, as where the desktop has
//   none (SDL's input method calls then do nothing);
// - SDL's D-Bus session, opened as its video starts: where no session bus can be reached the
//   window backend names none ("disabled:", WindowBackend.cpp), and loading the D-Bus library
//   and the eight it links only to be told so was a tenth of a window's start. A sound thread
//   that asks for its priority through D-Bus later still opens it.
extern "C" {
SDL_bool __wrap_SDL_IME_Init();
void __real_SDL_DBus_Init();
void __wrap_SDL_DBus_Init();

SDL_bool __wrap_SDL_IME_Init() {
    return SDL_FALSE;
}

void __wrap_SDL_DBus_Init() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && std::strcmp(address, "disabled:") == 0)
        return;
    __real_SDL_DBus_Init();
}
}

// Xlib calls of SDL's video start and window, routed here the same way:
// - SDL opens an X input method to compose typed text. The game reads keys, never text, so none
//   is opened (SDL then reads keys without one, as on a display that offers none); with it go
//   the locale modifiers, which only choose the input method. Opening one parsed the locale's
//   whole compose table.
// - The window's title goes to the X server as text properties, which Xlib converts from the
//   locale's encoding once it has read the X locale database (thousands of lines of files). The
//   game runs in the C locale with a title of printable ASCII, whose bytes are the same in every
//   encoding involved, so such a title is handed over as it is; any other text still goes
//   through Xlib. The C locale is always one Xlib supports.
// - SDL interns its atoms (the names of properties and messages) one at a time, a round trip to
//   the server each: the first one asked on a connection asks for all of them in one request,
//   and Xlib answers the rest from its own cache of atoms.
// - The software renderer's framebuffer is memory shared with the X server, which maps each page
//   of it the first time it reads the page: that was in the first present, which waited for the
//   server's ~500 page faults (half of its 1.8 ms under Xvfb). The image SDL makes of it is
//   noted, and the window backdrop's fill has the server read it ahead (ReadFramebufferAhead).
extern "C" {
XIM __wrap_XOpenIM(Display*, _XrmHashBucketRec*, char*, char*);
char* __wrap_XSetLocaleModifiers(const char*);
Bool __real_XSupportsLocale();
Bool __wrap_XSupportsLocale();
int __real_XmbTextListToTextProperty(Display*, char**, int, XICCEncodingStyle, XTextProperty*);
int __wrap_XmbTextListToTextProperty(Display*, char**, int, XICCEncodingStyle, XTextProperty*);
int __real_Xutf8TextListToTextProperty(Display*, char**, int, XICCEncodingStyle, XTextProperty*);
int __wrap_Xutf8TextListToTextProperty(Display*, char**, int, XICCEncodingStyle, XTextProperty*);
Atom __real_XInternAtom(Display*, const char*, Bool);
Atom __wrap_XInternAtom(Display*, const char*, Bool);
XImage* __real_XShmCreateImage(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                               unsigned);
XImage* __wrap_XShmCreateImage(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                               unsigned);
Bool __real_XShmDetach(Display*, XShmSegmentInfo*);
Bool __wrap_XShmDetach(Display*, XShmSegmentInfo*);

XIM __wrap_XOpenIM(Display*, _XrmHashBucketRec*, char*, char*) {
    return nullptr;
}

char* __wrap_XSetLocaleModifiers(const char*) {
    static char none[] = "";
    return none;
}

Bool __wrap_XSupportsLocale() {
    return InTheCLocale() ? True : __real_XSupportsLocale();
}

int __wrap_XmbTextListToTextProperty(Display* display, char** list, int count,
                                     XICCEncodingStyle style, XTextProperty* property) {
    if ((style == XStringStyle || style == XTextStyle) && InTheCLocale() && PlainAscii(list, count))
        return PropertyOfBytes(list, count, XA_STRING, property);
    return __real_XmbTextListToTextProperty(display, list, count, style, property);
}

int __wrap_Xutf8TextListToTextProperty(Display* display, char** list, int count,
                                       XICCEncodingStyle style, XTextProperty* property) {
    if (style == XUTF8StringStyle && PlainAscii(list, count))
        return PropertyOfBytes(list, count, XInternAtom(display, "UTF8_STRING", False), property);
    return __real_Xutf8TextListToTextProperty(display, list, count, style, property);
}

Atom __wrap_XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
    // SDL opens two connections; each thread keeps its own note, so none waits on another.
    thread_local std::array<Display*, 2> primed{};
    if (display && display != primed[0] && display != primed[1]) {
        primed[1] = primed[0];
        primed[0] = display;
        std::array<Atom, std::size(SDL_START_ATOMS)> atoms{};
        XInternAtoms(display, const_cast<char**>(SDL_START_ATOMS), static_cast<int>(atoms.size()),
                     False, atoms.data());
    }
    return __real_XInternAtom(display, name, onlyIfExists);
}

XImage* __wrap_XShmCreateImage(Display* display, Visual* visual, unsigned depth, int format,
                               char* data, XShmSegmentInfo* segment, unsigned width,
                               unsigned height) {
    XImage* image =
        __real_XShmCreateImage(display, visual, depth, format, data, segment, width, height);
    // SDL makes the image once the server has attached the segment.
    lastFramebuffer = image && segment && segment->shmseg != 0 ? image : nullptr;
    lastFramebufferDisplay = display;
    return image;
}

// SDL detaches the segment as it frees the image (a window of another size gets another).
Bool __wrap_XShmDetach(Display* display, XShmSegmentInfo* segment) {
    if (lastFramebuffer && lastFramebuffer->obdata == reinterpret_cast<char*>(segment))
        lastFramebuffer = nullptr;
    return __real_XShmDetach(display, segment);
}
}
