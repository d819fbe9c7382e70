/*
 * Packs local paths into one new QMimeData: each path becomes a file URL in the URL list, and the
 * same URLs, after a "copy" line, make up the gnome-copied-files entry.
 */
#include "recordings/FileListMime.h"

#include <QList>
#include <QUrl>

namespace korvel::gui {

QMimeData* fileListMimeData(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    QByteArray copied("copy");
    for (const std::string& path : paths) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        urls.append(url);
        copied += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    return data;
}

} // namespace korvel::gui
