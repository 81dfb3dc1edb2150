// Display: the SDL2 window with its OpenGL 3.3 core context. Windowed mode opens a real,
// resizable window (F11 toggles fullscreen, F12 writes a screenshot); offscreen mode selects
// SDL's offscreen video driver (EGL + Mesa, no display server) and draws the same frames
// unseen. Headless runs make no Display at all. Depends on SDL2 video and a GL driver; it
// cannot run without one (the constructor throws).
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct DisplayOptions {
    enum class Mode { Windowed, Offscreen };
    Mode mode = Mode::Windowed;
    int width = 1280, height = 720;
    int fpsCap = 60; ///< frames per second present() waits for; 0 or less: no cap
    std::string title = "Curbside";
};

class Display {
  public:
    /// Opens the window and its GL context and makes it current. Throws std::runtime_error
    /// with SDL's reason when no window or context can be made.
    explicit Display(const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Pumps SDL events: hands each to the handlers, handles F11, F12 and resizing. Returns
    /// false once the player closed the window. Call once per frame, before the frame.
    bool pollEvents();
    /// Shows the drawn frame (writing a requested screenshot first), waits until the frame
    /// before it is drawn (one frame in flight), and sleeps to hold the frame cap. Call once
    /// per frame, after drawing.
    void present();
    /// Drawable size in pixels.
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool offscreen() const { return m_offscreen; }
    /// Keeps the screen from sleeping (true) or lets it (false).
    void setKeepAwake(bool on);
    /// Writes the next presented frame to PATH as a PNG.
    void requestScreenshot(const std::string& path);
    /// Adds a handler that sees every SDL event pollEvents() pumps (input backends).
    void addEventHandler(std::function<void(const SDL_Event&)> handler);
    /// Switches between a window and desktop fullscreen.
    void toggleFullscreen();
    /// Changes the window (or offscreen surface) to W x H pixels, as a player dragging the
    /// window's edge would; leaves fullscreen first.
    void resize(int w, int h);
    /// Changes the frame cap (frames per second; 0 or less: none).
    void setFpsCap(int fps) { m_fpsCap = fps; }
    SDL_Window* window() const { return m_window; }
    /// Frames presented so far.
    long long presentCount() const { return m_presented; }

  private:
    void refreshSize();
    void waitForPreviousFrame();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    int m_width = 0, m_height = 0;
    int m_fpsCap = 60;
    bool m_offscreen = false;
    bool m_fullscreen = false;
    long long m_presented = 0;
    Uint64 m_nextFrame = 0;
    void* m_frameFence = nullptr; ///< GLsync of the last presented frame
    std::string m_screenshotPath;
    std::vector<std::function<void(const SDL_Event&)>> m_handlers;
};

} // namespace eng
