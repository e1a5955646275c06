#include "engine/video/VideoComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Resources.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

void RegisterVideoComponents() {
    ComponentRegistry::Instance().Register<VideoPlayer>();
    // The file is only looked at when a player prepares the clip.
    Resources::RegisterLoader<VideoClip>(
        {"mp4", "webm", "mkv", "avi"},
        [](const ResourceFile& file) { return std::make_shared<VideoClip>(file.file); });
}

}  // namespace Engine
