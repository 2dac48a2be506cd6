#pragma once

// Start-up steps on standard error, for ./bench host: "kelvo-dashmere: startup NAME EPOCH_MS",
// printed only when KELVO_TRACE_STARTUP is set. Costs one getenv the first time, nothing after.

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
    std::fprintf(stderr, "kelvo-dashmere: startup %s %.1f\n", step, epochMs);
}

}  // namespace kelvo
