#include "engine/core/Log.h"
#include "engine/platform/HeadlessContext.h"

namespace Engine {

// A page always draws into its canvas: there is no surface without one, so no headless
// context is ever made and the members below are never reached.
std::unique_ptr<HeadlessContext> HeadlessContext::Create(int, int, int) {
    Log::Error("HeadlessContext: a browser has no headless surface; leave out headless");
    return nullptr;
}

HeadlessContext::~HeadlessContext() = default;

void HeadlessContext::Present() {}

void HeadlessContext::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void HeadlessContext::SetSamples(int samples) {
    samples_ = samples;
}

}  // namespace Engine
