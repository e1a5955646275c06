#pragma once
// Small helpers shared by the decoder and the writer; FFmpeg stays inside engine/video.

#include <memory>
#include <string>

#include "engine/core/FreeWith.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine::Ffmpeg {

/// Opens FFmpeg on first use and keeps it to printing errors (our own warnings say what
/// failed); false with the reason in `error` when it cannot be opened.
bool Ready(std::string& error);
/// Starts opening FFmpeg on a thread of its own, so that a clip about to be asked for does
/// not wait for it.
void LoadSoon();
std::string ErrorText(int code);

// How each FFmpeg object is given back (the containers close their files too).
void CloseInput(AVFormatContext* context);
void CloseOutput(AVFormatContext* context);
void FreeCodec(AVCodecContext* context);
void FreeFrame(AVFrame* frame);
void FreePacket(AVPacket* packet);
void FreeScaler(SwsContext* scaler);

/// A container opened for reading.
using InputFormat = std::unique_ptr<AVFormatContext, FreeWith<&CloseInput>>;
/// A container being written.
using OutputFormat = std::unique_ptr<AVFormatContext, FreeWith<&CloseOutput>>;
using CodecContext = std::unique_ptr<AVCodecContext, FreeWith<&FreeCodec>>;
using Frame = std::unique_ptr<AVFrame, FreeWith<&FreeFrame>>;
using Packet = std::unique_ptr<AVPacket, FreeWith<&FreePacket>>;
using Scaler = std::unique_ptr<SwsContext, FreeWith<&FreeScaler>>;

/// Null when FFmpeg is out of memory.
Frame MakeFrame();
Packet MakePacket();

}  // namespace Engine::Ffmpeg
