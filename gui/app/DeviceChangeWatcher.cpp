#include "app/DeviceChangeWatcher.h"

#include "app/Trace.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <libudev.h>

namespace korvel::gui {

namespace {
// The folder itself when it exists, else the nearest ancestor that does: a folder created later
// shows up as a change there.
QString nearestExistingFolder(QString path) {
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.isDir())
            return info.absoluteFilePath();
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        path = parent;
    }
    return {};
}
} // namespace

DeviceChangeWatcher::DeviceChangeWatcher(const std::vector<std::string>& portPaths,
                                         const std::vector<std::string>& mediaRoots, QObject* parent)
    : QObject(parent), paths_(portPaths, mediaRoots) {
    for (const auto& port : portPaths)
        folders_.append(QFileInfo(QString::fromStdString(port)).absolutePath());
    for (const auto& root : mediaRoots)
        folders_.append(QFileInfo(QString::fromStdString(root)).absoluteFilePath());
    folders_.removeDuplicates();
    watchFolders();
    connect(&files_, &QFileSystemWatcher::directoryChanged, this, &DeviceChangeWatcher::onFolderChanged);
    startUdevMonitor();
}

DeviceChangeWatcher::~DeviceChangeWatcher() {
    delete udevNotifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

void DeviceChangeWatcher::startUdevMonitor() {
    udev_ = udev_new();
    if (!udev_)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        // Without udev (a container, say) only the watched folders tell of changes.
        trace("udev monitor unavailable\n");
        return;
    }
    udevNotifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    connect(udevNotifier_, &QSocketNotifier::activated, this, &DeviceChangeWatcher::onUdevEvent);
}

void DeviceChangeWatcher::onUdevEvent() {
    // Drain what is there; each batch counts as one change.
    bool any = false;
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit deviceChanged();
}

void DeviceChangeWatcher::onFolderChanged() {
    // A watched folder that was removed and made again needs watching anew.
    watchFolders();
    // Other files coming and going in these folders are no device change.
    if (paths_.changed())
        emit deviceChanged();
}

void DeviceChangeWatcher::watchFolders() {
    QStringList wanted;
    for (const QString& folder : folders_) {
        const QString existing = nearestExistingFolder(folder);
        if (!existing.isEmpty())
            wanted.append(existing);
    }
    wanted.removeDuplicates();
    const QStringList watched = files_.directories();
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            files_.removePath(folder);
    for (const QString& folder : wanted)
        if (!watched.contains(folder))
            files_.addPath(folder);
}

} // namespace korvel::gui
