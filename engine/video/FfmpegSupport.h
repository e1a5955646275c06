#pragma once
// Small helpers shared by the decoder and the writer; FFmpeg stays inside engine/video.

#include <string>

namespace Engine::Ffmpeg {

/// FFmpeg prints only errors; our own warnings say what failed.
void QuietLogsOnce();
std::string ErrorText(int code);

}  // namespace Engine::Ffmpeg
