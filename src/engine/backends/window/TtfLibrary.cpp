/*
 * Loads SDL2_ttf at run time and looks up by name the entry points that the rest of the engine
 * calls through this class's pointers.
 */
#include "engine/backends/window/TtfLibrary.h"

namespace {
// The name the library's runtime package installs (its ABI version), not the development link.
constexpr const char* LIBRARY_NAME = "libSDL2_ttf-2.0.so.0";
} // namespace

bool TtfLibrary::Open(std::string& error) {
    // The chain stops at the first step that fails, so later pointers stay null; call through them
    // only after this returned true. TTF_Init is looked up here, not run.
    return _library.Open(LIBRARY_NAME, error) && _library.Find("TTF_Init", init, error) &&
           _library.Find("TTF_Quit", quit, error) &&
           _library.Find("TTF_OpenFont", openFont, error) &&
           _library.Find("TTF_CloseFont", closeFont, error) &&
           _library.Find("TTF_SetFontHinting", setFontHinting, error) &&
           _library.Find("TTF_SetFontSize", setFontSize, error) &&
           _library.Find("TTF_FontLineSkip", fontLineSkip, error) &&
           _library.Find("TTF_SizeUTF8", sizeUtf8, error) &&
           _library.Find("TTF_SetFontWrappedAlign", setFontWrappedAlign, error) &&
           _library.Find("TTF_RenderUTF8_Blended", renderUtf8Blended, error) &&
           _library.Find("TTF_RenderUTF8_Blended_Wrapped", renderUtf8BlendedWrapped, error);
}
