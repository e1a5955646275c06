#include "engine/platform/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

EGLDisplay OpenDisplay(bool& surfaceless) {
    surfaceless = false;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
            surfaceless = true;
            return display;
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        return display;
    return EGL_NO_DISPLAY;
}
int SupportedSamples(int requested) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    return std::clamp(requested, 0, static_cast<int>(maxSamples));
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(int width, int height, int samples) {
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    if (!context->Init(width, height, samples))
        return nullptr;
    return context;
}

bool HeadlessContext::Init(int width, int height, int samples) {
    bool surfaceless = false;
    EGLDisplay display = OpenDisplay(surfaceless);
    if (display == EGL_NO_DISPLAY) {
        Log::Error("HeadlessContext: no EGL display");
        return false;
    }
    display_ = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error("HeadlessContext: cannot create a GLES 3 context (EGL error " +
                   std::to_string(eglGetError()) + ")");
        return false;
    }
    context_ = context;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless && config) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        pbuffer_ = surface;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        Log::Error("HeadlessContext: cannot make the context current");
        return false;
    }
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    samples_ = SupportedSamples(samples);
    CreateSurface();
    return true;
}

HeadlessContext::~HeadlessContext() {
    if (!display_)
        return;
    if (context_) {
        DestroySurface();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    if (pbuffer_)
        eglDestroySurface(display_, pbuffer_);
    // The display is one per process and is left initialised: terminating it unloads the GL
    // driver, whose start-up allocations the leak checker then reports as lost.
    eglReleaseThread();
}

void HeadlessContext::CreateSurface() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_,
                                     height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("HeadlessContext: the off-screen framebuffer is incomplete");
    if (samples_ > 0)
        CreateResolveTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void HeadlessContext::CreateResolveTarget() {
    // A multisampled framebuffer cannot be read back; screenshots read this copy instead.
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glGenRenderbuffers(1, &resolveColorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolveColorBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("HeadlessContext: the resolve framebuffer is incomplete");
}

void HeadlessContext::DestroySurface() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteFramebuffers(1, &framebuffer_);
    if (resolveFramebuffer_) {
        glDeleteRenderbuffers(1, &resolveColorBuffer_);
        glDeleteFramebuffers(1, &resolveFramebuffer_);
    }
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    resolveFramebuffer_ = resolveColorBuffer_ = 0;
}

void HeadlessContext::Resize(int width, int height) {
    DestroySurface();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    CreateSurface();
}

void HeadlessContext::SetSamples(int samples) {
    DestroySurface();
    samples_ = SupportedSamples(samples);
    CreateSurface();
}

void HeadlessContext::Present() {
    // Nothing to show, and no swap to hold the game back: without a wait the driver queues
    // frame after frame for its rasterising threads, each queued frame holding its binned
    // draws, and memory grows with how far the threads fall behind. The frame is finished
    // before the next one is drawn: a frame in flight beside the one being drawn would hold a
    // second set of binned draws, over ten megabytes in a level with long piped strokes, for
    // an overlap that only makes headless runs a little faster.
    glFinish();
}

}  // namespace Engine
