// Build-time tool: renders the title picture and the faces with the drawing code (drawing.cpp)
// and writes them as stored picture files (stored_file.h) with a resource list for rcc, which
// packs them into the binary resource the game loads instead of drawing them at start-up.
//
//   pigmora_render_pictures <output folder> <device pixel ratio>...
//       writes <folder>/<name>@<ratio>x for every picture and ratio, and
//       <folder>/stored_pictures.qrc, written last, that lists them
//   pigmora_render_pictures --png <output folder> <device pixel ratio>...
//       writes the same pictures as PNG files for the web page, <name>@<ratio>x.png, with the
//       window icon (icon@<ratio>x.png) and the two brush cursors (brush-palette@<ratio>x.png,
//       brush-board@<ratio>x.png) besides

#include "pictures/drawing.h"
#include "pictures/stored_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

int render(const QString& folder, const std::vector<int>& ratios)
{
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"";
    list += pigmora::ui::kStoredPicturesPrefix;
    list += "\">\n";
    for (const pigmora::ui::Picture picture : pigmora::ui::kPictures) {
        for (const int ratio : ratios) {
            const QString name = pigmora::ui::storedPictureName(picture, ratio);
            const QImage image = pigmora::ui::drawPicture(picture, ratio);
            if (!writeFile(folder + QLatin1Char('/') + name, pigmora::ui::storedPictureFile(image)))
                return 1;
            list += "  <file>" + name.toUtf8() + "</file>\n";
        }
    }
    list += "</qresource>\n</RCC>\n";
    return writeFile(folder + QStringLiteral("/stored_pictures.qrc"), list) ? 0 : 1;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 9);
    return bytes;
}

int renderPng(const QString& folder, const std::vector<int>& ratios)
{
    const auto write = [&folder](const QString& name, int ratio, const QImage& image) {
        return writeFile(QStringLiteral("%1/%2@%3x.png").arg(folder, name).arg(ratio), png(image));
    };
    for (const int ratio : ratios) {
        for (const pigmora::ui::Picture picture : pigmora::ui::kPictures) {
            const QString name = pigmora::ui::storedPictureName(picture, ratio).section(u'@', 0, 0);
            if (!write(name, ratio, pigmora::ui::drawPicture(picture, ratio))) return 1;
        }
        const QCursor palette = pigmora::ui::paletteCursor(ratio);
        const QCursor board = pigmora::ui::boardCursor(ratio);
        if (!write(QStringLiteral("icon"), ratio, pigmora::ui::iconImage(32 * ratio)) ||
            !write(QStringLiteral("brush-palette"), ratio, palette.pixmap().toImage()) ||
            !write(QStringLiteral("brush-board"), ratio, board.pixmap().toImage()))
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A build step never has a display to talk to.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const bool asPng = argc > 1 && QByteArray(argv[1]) == "--png";
    const int first = asPng ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: pigmora_render_pictures [--png] <output folder> "
                             "<device pixel ratio>...\n");
        return 2;
    }
    std::vector<int> ratios;
    for (int i = first + 1; i < argc; ++i) {
        bool ok = false;
        const int ratio = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || ratio < 1 || ratio > 8) {
            std::fprintf(stderr, "not a device pixel ratio: %s\n", argv[i]);
            return 2;
        }
        ratios.push_back(ratio);
    }
    const QString folder = QString::fromLocal8Bit(argv[first]);
    return asPng ? renderPng(folder, ratios) : render(folder, ratios);
}
