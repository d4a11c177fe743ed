#include "desktop/beep.h"

#include "desktop/desktop_bell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>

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
// stalls holds up no click. A beep waits there at most one at a time, and one that has waited
// longer than a beep's moment is dropped: a server that wakes up plays no backlog of bells.
class SoundThread {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kStale = std::chrono::milliseconds(500);

    void ask()
    {
        {
            const std::lock_guard lock(mutex_);
            askedAt_ = Clock::now();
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
    static void finished(void*, std::uint32_t, int, void* data)
    {
        auto* self = static_cast<SoundThread*>(data);
        {
            const std::lock_guard lock(self->mutex_);
            self->playing_ = false;
        }
        self->wake_.notify_all();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return waiting_; });
            waiting_ = false;
            if (Clock::now() - askedAt_ > kStale) continue;
            lock.unlock();
            const Canberra* ca = canberra();
            lock.lock();
            if (ca == nullptr) continue;
            // The server tells when the sound has played, or that it could not; a server that
            // stands still tells nothing, and the next bell waits.
            playing_ = true;
            lock.unlock();
            const bool started = ca->playFull(ca->context, 0, ca->props, &finished, this) == 0;
            lock.lock();
            if (!started) playing_ = false;
            wake_.wait(lock, [this] { return !playing_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point askedAt_;
    bool waiting_ = false;
    bool playing_ = false;
    bool started_ = false;
};

SoundThread& soundThread()
{
    // Never destroyed: its thread may still wait on the sound server at exit.
    static SoundThread* const thread = new SoundThread;
    return *thread;
}

bool platformHasBell()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void systemBeep()
{
    if (platformHasBell()) {
        QApplication::beep();
        return;
    }
    if (ringDesktopBell(QGuiApplication::focusWindow())) return;
    soundThread().ask();
}

}  // namespace pigmora::ui
