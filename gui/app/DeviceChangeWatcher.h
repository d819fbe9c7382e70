// Tells when a device may have come or gone: the kernel's tty and block device events (through a
// libudev monitor), and the named ports (--port, KORVEL_PORTS) and the volume folders of the media
// roots (--media-root, KORVEL_MEDIA_ROOTS) coming and going, where a virtual recorder appears.
#pragma once

#include "platform/WatchedPaths.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <string>
#include <vector>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace korvel::gui {

class DeviceChangeWatcher : public QObject {
    Q_OBJECT
public:
    DeviceChangeWatcher(const std::vector<std::string>& portPaths, const std::vector<std::string>& mediaRoots,
                        QObject* parent = nullptr);
    ~DeviceChangeWatcher() override;

    // The folders watched for files (ports and volumes) that come and go.
    QStringList watchedFolders() const { return files_.directories(); }

signals:
    void deviceChanged();

private:
    void startUdevMonitor();
    void onUdevEvent();
    void onFolderChanged();
    void watchFolders();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* udevNotifier_ = nullptr;
    QFileSystemWatcher files_; // the folders that hold the paths
    WatchedPaths paths_;
    QStringList folders_; // as configured; each watched at its nearest existing ancestor
};

} // namespace korvel::gui
