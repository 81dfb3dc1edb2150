#include "engine/render/display.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/render/gl.h"
#include "engine/render/png_writer.h"
#include "engine/ui/ui_layout.h"

namespace eng {

Display::Display(const DisplayOptions& o)
    : m_fpsCap(o.fpsCap), m_offscreen(o.mode == DisplayOptions::Mode::Offscreen) {
    // The driver hint outlives a display; a window after an offscreen one needs it cleared.
    if (m_offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_offscreen) flags = SDL_WINDOW_OPENGL;
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
    if (!m_window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                                 " window: " + why);
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(0);
    refreshSize();
}

Display::~Display() {
    if (m_frameFence) glDeleteSync(static_cast<GLsync>(m_frameFence));
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::refreshSize() {
    if (m_offscreen)
        SDL_GetWindowSize(m_window, &m_width, &m_height);
    else
        SDL_GL_GetDrawableSize(m_window, &m_width, &m_height);
    m_width = std::max(m_width, 1);
    m_height = std::max(m_height, 1);
    UiLayout::setScreenSize(m_width, m_height);
}

bool Display::pollEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        for (auto& h : m_handlers)
            h(e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            refreshSize();
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
            if (e.key.keysym.sym == SDLK_F12) {
                long long frame = Runtime::exists() ? Runtime::get().time().frameCount : m_presented;
                requestScreenshot("curbside-" + std::to_string(frame) + ".png");
            }
        }
    }
    return open;
}

void Display::toggleFullscreen() {
    if (m_offscreen) return;
    m_fullscreen = !m_fullscreen;
    if (SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logEngine(std::string("cannot switch fullscreen: ") + SDL_GetError());
        m_fullscreen = !m_fullscreen;
    }
    refreshSize();
}

void Display::resize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (m_offscreen) {
        // An offscreen surface keeps the size it was made with: make a new one of the new size
        // and move the GL context (with everything uploaded to it) over.
        SDL_Window* next = SDL_CreateWindow(SDL_GetWindowTitle(m_window), 0, 0, w, h, SDL_WINDOW_OPENGL);
        if (!next || SDL_GL_MakeCurrent(next, m_context) != 0) {
            logEngine(std::string("cannot resize the offscreen surface: ") + SDL_GetError());
            if (next) SDL_DestroyWindow(next);
            SDL_GL_MakeCurrent(m_window, m_context);
            return;
        }
        SDL_DestroyWindow(m_window);
        m_window = next;
    } else {
        if (m_fullscreen) toggleFullscreen();
        SDL_SetWindowSize(m_window, w, h);
    }
    refreshSize();
}

void Display::present() {
    if (!m_screenshotPath.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        if (writePng(m_screenshotPath, m_width, m_height, readFramebufferRgba(m_width, m_height)))
            logEngine("screenshot written to " + m_screenshotPath);
        m_screenshotPath.clear();
    }
    // Offscreen, the swap may do nothing: flush so the frame is drawn, as a window's swap would.
    glFlush();
    SDL_GL_SwapWindow(m_window);
    ++m_presented;
    waitForPreviousFrame();
    if (m_fpsCap <= 0) return;
    // Sleep-based cap: aim at a fixed schedule, and start afresh after a long stall.
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 period = freq / static_cast<Uint64>(m_fpsCap);
    Uint64 now = SDL_GetPerformanceCounter();
    if (m_nextFrame == 0 || now > m_nextFrame + period * 4) m_nextFrame = now;
    m_nextFrame += period;
    if (m_nextFrame > now) {
        double secs = static_cast<double>(m_nextFrame - now) / static_cast<double>(freq);
        std::this_thread::sleep_for(std::chrono::duration<double>(secs));
    }
}

void Display::waitForPreviousFrame() {
    // Keep one frame in flight: the frame just swapped may still be drawing while the next is
    // built, but no further. Without this a software rasterizer queues frame after frame,
    // each holding its own buffers, and the game runs ahead of what is shown.
    GLsync previous = static_cast<GLsync>(m_frameFence);
    m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!previous) return;
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000); // 1 s: never hang on a lost frame
    glDeleteSync(previous);
}

void Display::setKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Display::requestScreenshot(const std::string& path) {
    m_screenshotPath = path;
}

void Display::addEventHandler(std::function<void(const SDL_Event&)> handler) {
    m_handlers.push_back(std::move(handler));
}

} // namespace eng
