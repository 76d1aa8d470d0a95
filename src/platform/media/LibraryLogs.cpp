#include "platform/media/LibraryLogs.h"

#include <fluidsynth.h>

#include <algorithm>
#include <dlfcn.h>
#include <mutex>
#include <utility>
#include <vector>

namespace teien::media {
namespace {

std::mutex fluidMutex;
std::vector<const Warn*> fluidListeners; // guarded by fluidMutex; the last one hears

extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

FluidSynthLog::FluidSynthLog(Warn hear) : hear_(std::move(hear)) {
    std::lock_guard lock(fluidMutex);
    if (fluidListeners.empty()) {
        for (int level : {FLUID_PANIC, FLUID_ERR})
            fluid_set_log_function(level, &FluidSynthLog::log, nullptr);
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    }
    fluidListeners.push_back(&hear_);
}

FluidSynthLog::~FluidSynthLog() {
    std::lock_guard lock(fluidMutex);
    fluidListeners.erase(std::find(fluidListeners.begin(), fluidListeners.end(), &hear_));
}

void FluidSynthLog::log(int, const char* message, void*) {
    std::lock_guard lock(fluidMutex);
    if (!fluidListeners.empty() && *fluidListeners.back()) (*fluidListeners.back())(message);
}

void quietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The same library SDL opens later, so the handler set here is the one it uses. Kept
        // loaded for the life of the program; without libasound there is nothing to quiet.
        void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&dropAlsaMessage);
    });
}

} // namespace teien::media
