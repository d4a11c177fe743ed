#include "desktop/beep.h"

#include "platform/desktop.h"

#include <QGuiApplication>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pigmora::ui {

namespace {

// The few entry points of libcanberra.so.0 that are used, as its header declares them.
struct Canberra {
    using CreateFn = int (*)(void** context);
    using ChangePropsFn = int (*)(void* context, ...);
    using FinishFn = void (*)(void* context, std::uint32_t id, int error, void* data);
    using PlayFullFn = int (*)(void* context, std::uint32_t id, void* props, FinishFn finished,
                               void* data);
    using PropsCreateFn = int (*)(void** props);
    using PropsSetsFn = int (*)(void* props, const char* key, const char* value);
    using PropsDestroyFn = int (*)(void* props);

    void* context = nullptr;
    PlayFullFn playFull = nullptr;
    void* props = nullptr;  // the bell event, made once
};

template <class Fn>
Fn symbol(void* lib, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(lib, name));
}

// Loaded on the first sound and kept to the end: opening the sound server costs more than a
// beep should, and start-up maps nothing of it. Only the sound thread calls it.
const Canberra* canberra()
{
    static const Canberra* const loaded = []() -> const Canberra* {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) return nullptr;
        auto create = symbol<Canberra::CreateFn>(lib, "ca_context_create");
        auto changeProps = symbol<Canberra::ChangePropsFn>(lib, "ca_context_change_props");
        auto playFull = symbol<Canberra::PlayFullFn>(lib, "ca_context_play_full");
        auto propsCreate = symbol<Canberra::PropsCreateFn>(lib, "ca_proplist_create");
        auto propsSets = symbol<Canberra::PropsSetsFn>(lib, "ca_proplist_sets");
        void* context = nullptr;
        void* props = nullptr;
        if (create == nullptr || changeProps == nullptr || playFull == nullptr ||
            propsCreate == nullptr || propsSets == nullptr || create(&context) != 0 ||
            propsCreate(&props) != 0) {
            return nullptr;
        }
        changeProps(context, "application.name", "Pigmora", "application.id",
                    "io.github.pigmora.pigmora", static_cast<const char*>(nullptr));
        // The sound theme's bell; a theme without the window system's own bell falls back to it.
        propsSets(props, "event.id", "bell-window-system");
        propsSets(props, "event.description", "Beep");
        return new Canberra{context, playFull, props};
    }();
    return loaded;
}

// One thread plays the sounds, one at a time, each to its end, so that a sound server that
// stalls holds up no click. Beeps asked for while a sound plays wait as one; a sound that took
// the server far longer than a beep lasts means that it stood still, and the beeps asked for
// meanwhile are dropped: a server that wakes up plays no backlog of bells.
class SoundThread {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kStalled = std::chrono::seconds(2);
    // A server that never tells the end of a sound holds up the bell no longer than this.
    static constexpr auto kGiveUp = std::chrono::seconds(10);

    void ask()
    {
        {
            const std::lock_guard lock(mutex_);
            waiting_ = true;
            if (!started_) {
                started_ = true;
                // It lives to the end of the program; a hung server may keep it waiting.
                std::thread([this] { run(); }).detach();
            }
        }
        wake_.notify_all();
    }

private:
    static void finished(void*, std::uint32_t id, int, void* data)
    {
        auto* self = static_cast<SoundThread*>(data);
        {
            const std::lock_guard lock(self->mutex_);
            if (id == self->playing_) self->playing_ = 0;
        }
        self->wake_.notify_all();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        std::uint32_t sounds = 0;
        for (;;) {
            wake_.wait(lock, [this] { return waiting_; });
            waiting_ = false;
            lock.unlock();
            const Canberra* ca = canberra();
            lock.lock();
            if (ca == nullptr) continue;
            // The server tells when the sound has played, or that it could not; a server that
            // stands still tells nothing, and the next bell waits.
            const std::uint32_t id = ++sounds;
            playing_ = id;
            const Clock::time_point start = Clock::now();
            lock.unlock();
            const bool started = ca->playFull(ca->context, id, ca->props, &finished, this) == 0;
            lock.lock();
            if (!started && playing_ == id) playing_ = 0;
            wake_.wait_for(lock, kGiveUp, [this] { return playing_ == 0; });
            if (Clock::now() - start > kStalled) waiting_ = false;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool waiting_ = false;
    std::uint32_t playing_ = 0;  // the sound that the server has yet to finish, or 0
    bool started_ = false;
};

SoundThread& soundThread()
{
    // Never destroyed: its thread may still wait on the sound server at exit.
    static SoundThread* const thread = new SoundThread;
    return *thread;
}

}  // namespace

void systemBeep()
{
    if (platform::ringBell(QGuiApplication::focusWindow())) return;
    soundThread().ask();
}

}  // namespace pigmora::ui
