/*
 * Ties each SDL handle type to its release call: the aliases share one deleter, and the pointer's
 * type picks the overload.
 */
#pragma once

#include <SDL.h>

#include <memory>

// Frees whichever SDL object a unique_ptr holds, so every SDL resource has one owner.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    // SDL frees a renderer's textures along with it, so texture pointers have to be reset before
    // their renderer, and the renderer before its window.
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlGameControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;
