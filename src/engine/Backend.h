#pragma once

#include "base/Vec3.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;
class World;

// What a platform supplies to the engine. The headless backend implements every operation
// with data only; window and browser backends draw, sound and talk to the system.
class Backend {
public:
    virtual ~Backend() = default;

    // First thing in a frame: feed input events into Input.
    virtual void PollInput() {}
    // When a scene is about to be built: gives the logical screen the shape of the area the
    // game is shown in now (Screen::FitTo). By default the screen keeps its size.
    virtual void FitScreen() {}
    // After the GUI pass: draw the world and present it.
    virtual void Present(World& world) { (void)world; }
    virtual void PlayClip(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
        (void)clip;
        (void)position;
        (void)volume;
    }
    // Once, when the game has made the clips it plays, before its first scene: a backend that
    // plays sound may make them ready off the frames, so that no first play renders and converts
    // a clip inside its frame. By default a clip is made when it is first played.
    virtual void PrepareClips(std::vector<std::shared_ptr<AudioClip>> clips) { (void)clips; }
    // The address of a page shipped with the game (a bare file name such as "privacy.html",
    // checked to name nothing but a file), as the platform's browser opens it: here the file in
    // the asset folder; empty when it is not there.
    virtual std::string ShippedPageAddress(const std::string& name);
    // The URL has been checked: http or https, the address of a shipped page, or for the store
    // page the store's details link (Application::OpenStoreUrl).
    virtual bool OpenUrl(const std::string& url) {
        (void)url;
        return false;
    }
    // Writes the last presented frame to a PNG file; false with a reason when it cannot.
    virtual bool CaptureScreen(const std::string& path, std::string& error) {
        (void)path;
        error = "screen capture needs a window";
        return false;
    }
    // A short buzz of the device, where it has one; nothing elsewhere.
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
    virtual bool IsAndroid() const { return false; }
    // False once the user asked the app to end (window closed).
    virtual bool KeepRunning() const { return true; }
};
