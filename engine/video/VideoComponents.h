#pragma once
// Makes the video types nameable in templates and loadable by resource path:
// "Engine.VideoPlayer" components and clips ("XPromo/Mini/cake" is an .mp4, .webm, .mkv or
// .avi file below the assets folder).

namespace Engine {

void RegisterVideoComponents();

}  // namespace Engine
