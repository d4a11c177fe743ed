// The end-of-game dialogs' own caption bar as the game draws it on Wayland, drawn offscreen for
// the tests to find in a compositor's screenshot: both dialogs, active and inactive, as PPM files.
//   caption_bar_picture <folder>   writes win-active.ppm, win-inactive.ppm, lose-active.ppm, ...

#include "common/layout.h"
#include "dialogs/caption_bar.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: caption_bar_picture <folder>\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using pigmora::layout::kLoseDialogRect;
    using pigmora::layout::kWinDialogRect;
    const struct {
        const char* name;
        const char* caption;
        int width;
    } dialogs[] = {{"win", "Congratulations - You're A Winner!", kWinDialogRect.width},
                   {"lose", "Sorry, You Lose!", kLoseDialogRect.width}};
    for (const auto& d : dialogs) {
        for (const bool active : {true, false}) {
            QImage picture(d.width, pigmora::ui::captionBarHeight(), QImage::Format_RGB32);
            QPainter painter(&picture);
            pigmora::ui::paintCaptionBar(painter, picture.rect(), QString::fromUtf8(d.caption), active);
            painter.end();
            const QString file = QStringLiteral("%1/%2-%3.ppm")
                                     .arg(QString::fromLocal8Bit(argv[1]), QLatin1String(d.name),
                                          active ? QLatin1String("active") : QLatin1String("inactive"));
            if (!picture.save(file, "PPM")) return 1;
        }
    }
    return 0;
}
