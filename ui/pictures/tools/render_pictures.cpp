// Build-time tool: renders the title picture and the faces with the drawing code (drawing.cpp)
// and writes them as stored picture files (stored_file.h) with a resource list for rcc, which
// packs them into the binary resource the game loads instead of drawing them at start-up.
//
//   pigmora_render_pictures <output folder> <device pixel ratio>...
//       writes <folder>/<name>@<ratio>x for every picture and ratio, and
//       <folder>/stored_pictures.qrc, written last, that lists them

#include "pictures/drawing.h"
#include "pictures/stored_file.h"

#include <QByteArray>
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

}  // namespace

int main(int argc, char* argv[])
{
    // A build step never has a display to talk to.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: pigmora_render_pictures <output folder> <device pixel ratio>...\n");
        return 2;
    }
    std::vector<int> ratios;
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int ratio = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || ratio < 1 || ratio > 8) {
            std::fprintf(stderr, "not a device pixel ratio: %s\n", argv[i]);
            return 2;
        }
        ratios.push_back(ratio);
    }
    return render(QString::fromLocal8Bit(argv[1]), ratios);
}
