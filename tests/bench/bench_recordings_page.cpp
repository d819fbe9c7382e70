// The Recordings page on a volume of 10,000 recordings in the page cache, sorted by duration: the
// time from the storage-attached event to the fully detailed and sorted list, the longest stretch
// for which the user-interface thread was busy meanwhile (a 1 ms timer's longest gap), and the
// process's peak resident set. The window runs on the offscreen platform against the virtual
// recorder; the files are made in the system's temporary folder and deleted at the end.
// Run on demand: korvel_bench_recordings_page [--benchmark_filter=...]
#include "DemoContent.h"
#include "GuiTestSupport.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingsLocation.h"
#include "recordings/RecordingsModel.h"
#include "recordings/RecordingsPage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sys/resource.h>

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr int RECORDING_COUNT = 10000;

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Recordings of 8000 Hz mono A-Law, each with a duration of its own, 1 KiB of audio in the file.
void writeRecordings(const std::filesystem::path& records) {
    std::filesystem::create_directories(records);
    const sim::Bytes audio(1024, 0xD5);
    for (int i = 0; i < RECORDING_COUNT; ++i) {
        const uint32_t seconds = static_cast<uint32_t>(i) * 7919u % 36000u;
        const sim::Bytes header =
            sim::wavHeader({6, 1, 8000, 8}, {static_cast<uint8_t>(i % 8), 0x02}, seconds * 8000u);
        char name[32];
        std::snprintf(name, sizeof name, "REC%05d.WAV", i);
        std::ofstream out(records / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
    }
}

// The longest gap between the ticks of a 1 ms timer: how long the event loop was kept from running.
class BusyProbe {
public:
    BusyProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed());
            clock_.restart();
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    // Includes the stretch still running.
    double stopMs() {
        longest_ = std::max(longest_, clock_.nsecsElapsed());
        timer_.stop();
        return static_cast<double>(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

struct Fixture {
    PrivateSettings store;
    RecorderSetup setup;
    std::unique_ptr<Device> device;
    std::unique_ptr<gui::MainDlg> window;
    gui::RecordingsPage* page = nullptr;

    Fixture() {
        {
            gui::SettingsSection settings(QString::fromLatin1(FILE_LIST_SECTION));
            settings->setValue(QString::fromLatin1(SORT_COLUMN_VALUE), COLUMN_DURATION);
        }
        writeRecordings(setup.options.mediaRoot / "KRVL2_00417" / RECORDS_FOLDER);
        setup.start();
        device = std::make_unique<Device>(setup.config());
        window = std::make_unique<gui::MainDlg>(*device);
        page = static_cast<gui::RecordingsPage*>(window->page(RECORDINGS_PAGE));
        window->showPage(RECORDINGS_PAGE);
        window->show();
        // The first listing, as the window connects, brings every header into the page cache.
        if (!QTest::qWaitFor([this] { return page->detailsDone(); }, 120000))
            std::abort();
    }
};

Fixture* fixture = nullptr;

void BM_ListingToSortedDetails(benchmark::State& state) {
    gui::RecordingsPage* page = fixture->page;
    BusyProbe probe;
    double longestMs = 0;
    for (auto _ : state) {
        QEventLoop loaded;
        const QMetaObject::Connection done =
            QObject::connect(page, &gui::RecordingsPage::detailsLoaded, &loaded, &QEventLoop::quit);
        probe.start();
        QElapsedTimer clock;
        clock.start();
        page->deliverDeviceEvent(STORAGE_ATTACHED);
        if (!page->detailsDone())
            loaded.exec();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        longestMs = std::max(longestMs, probe.stopMs());
        QObject::disconnect(done);
        if (page->model()->rowCount() != RECORDING_COUNT || page->sortColumn() != COLUMN_DURATION)
            state.SkipWithError("the list is not the volume's");
    }
    state.counters["longest_busy_ms"] = longestMs;
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKiB()) / 1024;
}

} // namespace

BENCHMARK(BM_ListingToSortedDetails)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture = new Fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete fixture;
    return 0;
}
