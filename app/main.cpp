#include "bus_probe.h"
#include "platform/atspi_guard.h"
#include "platform/desktop.h"
#include "startup.h"
#include "window/main_window.h"

#include <QApplication>
#include <QList>
#include <QString>

#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// While the toolkit starts, its messages are held back: when it cannot start, it would print a
// few lines ending in advice to reinstall and then abort with a core dump. Instead the player
// reads one line saying what is missing, and the program ends with exit code 1.
class StartupMessages {
public:
    StartupMessages() { previous_ = qInstallMessageHandler(&StartupMessages::hold); }
    ~StartupMessages() { release(); }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // The toolkit has started: what it had to say is said now.
    void release()
    {
        if (released_) return;
        released_ = true;
        qInstallMessageHandler(previous_);
        QList<std::pair<QtMsgType, QString>> held;
        {
            const std::lock_guard lock(mutex_);
            held = std::exchange(held_, {});
        }
        for (const auto& [type, text] : held) {
            qt_message_output(type, QMessageLogContext(), text);
        }
    }

private:
    static void hold(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtFatalMsg) {
            const std::string line = pigmora::app::noDisplayMessage() + "\n";
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
            // Nothing has been built that could be lost; the half-started toolkit is not torn down.
            ::_exit(1);
        }
        const std::lock_guard lock(mutex_);  // the toolkit's threads may speak as well
        held_.append({type, text});
    }

    static inline std::mutex mutex_;
    static inline QList<std::pair<QtMsgType, QString>> held_;
    QtMessageHandler previous_ = nullptr;
    bool released_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    // The game takes no command line: arguments are ignored, the toolkit's own included, so that
    // none of them can stop it from starting.
    static char fallbackName[] = "pigmora";
    char* toolkitArgs[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int toolkitArgc = 1;

    if (!pigmora::app::enoughAddressSpace()) {
        std::fputs((pigmora::app::addressSpaceMessage() + "\n").c_str(), stderr);
        return 1;
    }
    pigmora::app::keepToExistingSessionBus();
    pigmora::app::replaceSilentSessionBus();
    if (pigmora::app::platformLeftToToolkit()) {
        if (!pigmora::app::xServerAnswers()) {
            if (!pigmora::app::waylandCompositorAnswers()) {
                std::fputs((pigmora::app::noDisplayMessage() + "\n").c_str(), stderr);
                return 1;
            }
            // A compositor and no X server: the toolkit would try X alone unless told the
            // session is a Wayland one.
            qputenv("QT_QPA_PLATFORM", "wayland");
        }
    }
    // The menus belong in the window, where the layout puts them, and not in a desktop's global
    // menu bar; asking the session bus for one is not needed either.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

    StartupMessages messages;
    QApplication app(toolkitArgc, toolkitArgs);
    messages.release();
    pigmora::app::replaceSilentAccessibilityBus();
    const pigmora::ui::AccessibilityBusGuard busGuard;

    // Lets the desktop match the window to its launcher entry and icon: the desktop file's name
    // is the Wayland app id, and the application name the X11 class (StartupWMClass there).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pigmora.pigmora"));
    QCoreApplication::setApplicationName(QStringLiteral("pigmora"));
    pigmora::ui::MainWindow window;
    window.show();
    // The program never outlives its window: destroyed from outside, it ends as by Game > Exit.
    const auto watch =
        pigmora::ui::platform::watchDestruction(window, [&window] { window.endProgram(); });
    return QApplication::exec();
}
