// Build-time tool: renders the application icon for the hicolor theme from the same drawing as
// the window icon, and checks an installed icon against that drawing.
//
//   pigmora_render_icons write <theme dir> <icon name> <size>...
//       writes <theme dir>/<size>x<size>/apps/<icon name>.png for every size
//   pigmora_render_icons compare <png file> <size>
//       exits 0 when the file holds exactly iconImage(size), 1 otherwise

#include "pictures/drawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

constexpr int kMaxSize = 1024;

std::optional<int> parseSize(const char* text)
{
    bool ok = false;
    const int size = QString::fromLocal8Bit(text).toInt(&ok);
    if (!ok || size < 1 || size > kMaxSize) {
        std::fprintf(stderr, "not an icon size: %s\n", text);
        return std::nullopt;
    }
    return size;
}

int write(const QString& themeDir, const QString& name, int sizeCount, char** sizes)
{
    for (int i = 0; i < sizeCount; ++i) {
        const auto size = parseSize(sizes[i]);
        if (!size)
            return 2;
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(*size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !pigmora::ui::iconImage(*size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

int compare(const QString& file, const char* sizeText)
{
    const auto size = parseSize(sizeText);
    if (!size)
        return 2;
    const QImage installed(file);
    if (installed.isNull()) {
        std::fprintf(stderr, "%s: not a readable image\n", qPrintable(file));
        return 1;
    }
    const QImage expected = pigmora::ui::iconImage(*size).convertToFormat(QImage::Format_ARGB32);
    const QImage actual = installed.convertToFormat(QImage::Format_ARGB32);
    if (actual.size() != expected.size()) {
        std::fprintf(stderr, "%s: %d x %d pixels, expected %d x %d\n", qPrintable(file),
                     actual.width(), actual.height(), expected.width(), expected.height());
        return 1;
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                std::fprintf(stderr, "%s: pixel (%d, %d) is #%08x, expected #%08x\n",
                             qPrintable(file), x, y, actual.pixel(x, y), expected.pixel(x, y));
                return 1;
            }
        }
    }
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: pigmora_render_icons write <theme dir> <icon name> <size>...\n"
                         "       pigmora_render_icons compare <png file> <size>\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A build step never has a display to talk to.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("write") && argc >= 5)
        return write(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc - 4,
                     argv + 4);
    if (command == QLatin1String("compare") && argc == 4)
        return compare(QString::fromLocal8Bit(argv[2]), argv[3]);
    return usage();
}
