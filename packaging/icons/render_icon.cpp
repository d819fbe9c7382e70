// Renders the program's SVG icon into the PNG sizes that desktops look for:
//   korvel-render-icon SVG OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/apps/korvel-manager.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // This is set before QGuiApplication is built, because the platform plugin is chosen then;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: korvel-render-icon SVG OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "korvel-render-icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // Sizes start at the fourth argument and are written in order, so a bad size exits with 2 only
    // after the earlier sizes are already on disk.
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "korvel-render-icon: bad size %s\n", qPrintable(args[i]));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts fully transparent so that areas the SVG leaves unpainted stay
        // see-through in the PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        // With OUTPUT_FOLDER "icons" and size 48 this gives icons/48x48/apps; mkpath also succeeds
        // when the folder already exists.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/korvel-manager.png"))) {
            std::fprintf(stderr, "korvel-render-icon: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
