#include "desktop/beep.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>

#include <dlfcn.h>

#include <cstdint>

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

// Loaded on the first beep and kept to the end: opening the sound server costs more than a
// beep should, and start-up maps nothing of it.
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
    if (const Canberra* ca = canberra()) {
        // The sound theme's bell; a theme without the window system's own bell falls back to it.
        ca->play(ca->context, 0, "event.id", "bell-window-system", "event.description", "Beep",
                 static_cast<const char*>(nullptr));
    }
}

}  // namespace pigmora::ui
