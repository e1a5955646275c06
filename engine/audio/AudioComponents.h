#pragma once

namespace Engine {

/// Makes AudioSource nameable in templates and scenes, and WAV/OGG files loadable as
/// AudioClip resources ("Audio/success").
void RegisterAudioComponents();

}  // namespace Engine
