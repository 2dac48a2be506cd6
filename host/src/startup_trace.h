#pragma once

// Start-up steps in the host's log, for ./bench host: "kelvo-dashmere: startup NAME EPOCH_MS",
// logged only when KELVO_TRACE_STARTUP is set. Costs one getenv the first time, nothing after.

#include <chrono>
#include <cstdlib>

#include "host_log.h"

namespace kelvo {

inline bool tracingStartup() {
    static const bool on = std::getenv("KELVO_TRACE_STARTUP") != nullptr;
    return on;
}

inline void traceStartup(const char* step, double epochMs = 0) {
    if (!tracingStartup()) return;
    if (epochMs == 0) {
        using namespace std::chrono;
        epochMs = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    }
    logLine("startup %s %.1f", step, epochMs);
}

}  // namespace kelvo
