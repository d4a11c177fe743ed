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
    using PlayFn = int (*)(void* context, std::uint32_t id, ...);

    void* context = nullptr;
    PlayFn play = nullptr;
};

// Loaded on the first sound and kept to the end: opening the sound server costs more than a
// beep should, and start-up maps nothing of it. Only the sound thread calls it.
const Canberra* canberra()
{
    static const Canberra* const loaded = []() -> const Canberra* {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) return nullptr;
        auto create = reinterpret_cast<Canberra::CreateFn>(dlsym(lib, "ca_context_create"));
        auto changeProps =
            reinterpret_cast<Canberra::ChangePropsFn>(dlsym(lib, "ca_context_change_props"));
        auto play = reinterpret_cast<Canberra::PlayFn>(dlsym(lib, "ca_context_play"));
        void* context = nullptr;
        if (create == nullptr || changeProps == nullptr || play == nullptr || create(&context) != 0)
            return nullptr;
        changeProps(context, "application.name", "Pigmora", "application.id",
                    "io.github.pigmora.pigmora", static_cast<const char*>(nullptr));
        return new Canberra{context, play};
    }();
    return loaded;
}

void playThemeBell()
{
    if (const Canberra* ca = canberra()) {
        // The sound theme's bell; a theme without the window system's own bell falls back to it.
        ca->play(ca->context, 0, "event.id", "bell-window-system", "event.description", "Beep",
                 static_cast<const char*>(nullptr));
    }
}

// One thread plays the sounds, one at a time, so that a sound server that stalls holds up no
// click. A beep waits there at most one at a time, and one that has waited longer than a beep's
// moment is dropped: a server that wakes up plays no backlog of bells.
class SoundThread {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kStale = std::chrono::milliseconds(300);

    void ask()
    {
        {
            const std::lock_guard lock(mutex_);
            askedAt_ = Clock::now();
            waiting_ = true;
            if (!started_) {
                started_ = true;
                // It lives to the end of the program; a hung server may keep it in a call.
                std::thread([this] { run(); }).detach();
            }
        }
        wake_.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return waiting_; });
            waiting_ = false;
            const bool fresh = Clock::now() - askedAt_ <= kStale;
            lock.unlock();
            if (fresh) playThemeBell();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point askedAt_;
    bool waiting_ = false;
    bool started_ = false;
};

SoundThread& soundThread()
{
    // Never destroyed: its thread may still be inside the sound server's library at exit.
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
