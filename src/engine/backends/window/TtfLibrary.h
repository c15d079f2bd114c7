#pragma once

#include "engine/backends/window/SharedLibrary.h"

#include <SDL_ttf.h>

#include <string>

// SDL2_ttf, opened when text is first needed rather than at start-up: it brings FreeType and the
// text shaper with their own dependencies. The functions the text cache uses, once Open succeeded.
class TtfLibrary {
public:
    bool Open(std::string& error);

    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
    decltype(&TTF_SetFontSize) setFontSize = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped = nullptr;

private:
    SharedLibrary _library;
};
