/*
 * Registers the source component by its type and a clip loader for two file extensions; a failed
 * load is passed on as null, and a clip that did load is given its resource path.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Resources.h"

namespace Engine {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<AudioSource>();
    Resources::RegisterLoader<AudioClip>(
        {"wav", "ogg"}, [](const ResourceFile& file) -> std::shared_ptr<AudioClip> {
            auto clip = AudioClip::LoadFile(file.file);
            if (clip)
                clip->SetResourcePath(file.path);
            return clip;
        });
}

}  // namespace Engine
