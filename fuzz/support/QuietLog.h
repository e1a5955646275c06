#pragma once
// Refused input is the fuzzers' daily bread: its warnings would bury libFuzzer's own output,
// so a fuzz target prints errors only.

#include "engine/core/Log.h"

namespace Fuzz {

/// Lowers the log to errors, once per process; call at the top of LLVMFuzzerTestOneInput.
inline void QuietLog() {
    static const bool quiet = [] {
        Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
}

}  // namespace Fuzz
