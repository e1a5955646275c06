#pragma once

namespace Tavi {

/// Makes the sound manager nameable in templates and scenes (the boot scene may hold it).
void RegisterSoundComponents();

}  // namespace Tavi
