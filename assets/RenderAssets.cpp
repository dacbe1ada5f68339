// Writes every picture to PNG files, and the program's icon in the sizes
// desktops and installers want: render-assets OUTDIR
//   OUTDIR/*.png                  every picture at 100 % and 200 %
//   OUTDIR/icon-N.png             the icon, N x N, N = 16 ... 256
//   OUTDIR/icon.ico               the icon for Windows
//   OUTDIR/icon.svg               the icon as a vector, for Linux desktops
#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#ifdef VT_SVG_ICON
#include <QSvgGenerator>
#endif

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-assets OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    bool ok = true;
    auto save = [&](const QImage& img, const QString& name) {
        ok = img.save(out.filePath(name)) && ok;
    };
    for (qreal dpr : {1.0, 2.0}) {
        const QString sfx = dpr == 1.0 ? QString() : QStringLiteral("@2x");
        for (int k = 0; k < 8; ++k)
            save(Artwork::Cell(PictureNumbered(k), dpr),
                 QStringLiteral("cell%1%2.png").arg(k).arg(sfx));
        for (int n = 1; n <= Artwork::GlyphCount; ++n)
            save(Artwork::DigitGlyph(n, dpr), QStringLiteral("digit%1%2.png").arg(n).arg(sfx));
        // Inside the keyboard frame's four logical pixels, as the board draws it.
        save(Artwork::HintMark(dpr, 4 * int(dpr)), QStringLiteral("hint-mark%1.png").arg(sfx));
        save(Artwork::Clock(dpr), QStringLiteral("clock%1.png").arg(sfx));
        save(Artwork::Footprints(dpr), QStringLiteral("footprints%1.png").arg(sfx));
        save(Artwork::Startup(dpr), QStringLiteral("startup%1.png").arg(sfx));
        save(Artwork::AboutBackground(dpr), QStringLiteral("about%1.png").arg(sfx));
        save(Artwork::AboutOk(dpr), QStringLiteral("about-ok%1.png").arg(sfx));
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        save(Artwork::AppIcon(size), QStringLiteral("icon-%1.png").arg(size));

#ifdef VT_SVG_ICON
    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("icon.svg")));
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Ворлен Тиск"));
    {
        QPainter p(&svg);
        Artwork::PaintAppIcon(p);
        ok = p.end() && ok;
    }
#endif

    QImageWriter ico(out.filePath(QStringLiteral("icon.ico")), "ico");
    ok = ico.write(Artwork::AppIcon(256).scaled(256, 256)) && ok;
    return ok ? 0 : 1;
}
