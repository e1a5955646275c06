/*
 * Owns an SDL window and its OpenGL ES context, from start-up to teardown. Create runs Init, which
 * sets the context attributes, opens the window through OpenWindow, then makes the context current
 * and reads vsync and screen density. After that, PumpEvents drains the event queue, handing each
 * event first to SdlInputBridge and then to the listener, and Present swaps the buffers.
 */
#include "engine/platform/SdlWindowContext.h"

#include "engine/platform/SdlInputBridge.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const std::string& title, int width,
                                                           int height, int samples) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlWindowContext> context(new SdlWindowContext());
    if (!context->Init(title, width, height, samples))
        return nullptr;
    return context;
}

bool SdlWindowContext::Init(const std::string& title, int width, int height, int samples) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SdlWindowContext: SDL cannot start video: ") + SDL_GetError());
        return false;
    }
    // Controllers are optional: without them vibration is only recorded.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
        Log::Info(std::string("SdlWindowContext: no game controllers: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before OpenWindow. The colour, depth and stencil sizes are minimums.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A display without multisampled configurations still gets a window, only with hard edges.
    if (!OpenWindow(title, width, height, samples) &&
        (samples == 0 || !OpenWindow(title, width, height, 0)))
        return false;
    SDL_Window* window = static_cast<SDL_Window*>(window_);
    SDL_GLContext context = static_cast<SDL_GLContext>(context_);
    // The swap interval belongs to the current context, so this has to come before vsync is asked
    // for.
    SDL_GL_MakeCurrent(window, context);
    // Adaptive vsync first, then plain vsync; without either the frame pacer sleeps.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // When the display reports no density, dpi_ keeps its default of 160.
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0)
        dpi_ = ddpi;
    return true;
}

// Stores the two handles only once both exist, and destroys the window if the context fails. A
// failed attempt therefore leaves nothing behind, and Init can call again with 0 samples.
bool SdlWindowContext::OpenWindow(const std::string& title, int width, int height, int samples) {
    // Set on each attempt, because attributes persist and a retry would otherwise ask for the
    // multisampling that has just failed.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        Log::Error(std::string("SdlWindowContext: cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("SdlWindowContext: cannot create a GLES 3 context: ") +
                   SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    window_ = window;
    context_ = context;
    return true;
}

SdlWindowContext::~SdlWindowContext() {
    // The context goes before the window it was made for. Both handles are null when Init failed
    // before opening a window.
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2Int SdlWindowContext::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {w, h};
}

Vector2Int SdlWindowContext::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {w, h};
}

void SdlWindowContext::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool SdlWindowContext::PumpEvents() {
    // A quit event does not end the loop: the events behind it are still delivered, and false is
    // returned once the queue is empty.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            open = false;
        // The sizes and origin are read anew for each event, as the window may be resized while
        // the queue drains.
        SdlInputBridge::Feed(event, WindowSize(), DrawableSize(), GameOrigin());
        if (listener_)
            listener_(event);
    }
    return open;
}

}  // namespace Engine
