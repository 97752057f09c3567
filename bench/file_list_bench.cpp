// The file list's listing of folders of 1,000, 10,000 and 30,000 files: CPU
// time in the program's own code (the Add Files window's list, shown on the
// offscreen platform), next to a sorted `ls` of the same folder.
// usage: tracktide-file-list-bench WORK_DIR
#include "bench/measure.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/playlist_parser.h"
#include "ui/file_windows.h"
#include "ui/folder_browser.h"

#include <QListView>
#include <QMainWindow>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using tracktide::FileList;
using tracktide::bench::cpuSeconds;
using tracktide::bench::median;

namespace {


// Sums user and system time of every child reaped so far; lsSeconds takes the difference around
// one child.
double childrenCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A sorted `ls` of the folder, its output discarded; its CPU seconds.
double lsSeconds(const QString& folder) {
    const double before = childrenCpuSeconds();
    std::fflush(stdout);  // the child must not write our buffer again
    const pid_t child = fork();
    if (child == 0) {
        // ls's listing goes to /dev/null so it stays out of the benchmark's output.
        if (!freopen("/dev/null", "w", stdout)) _exit(1);
        // `ls -1` sorts by name by default; the folder is encoded with QFile::encodeName, as
        // setPath is given it.
        execlp("ls", "ls", "-1", QFile::encodeName(folder).constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // A child's usage counts in RUSAGE_CHILDREN only once it has been waited for, so this wait
    // must come before the second reading.
    waitpid(child, &status, 0);
    return childrenCpuSeconds() - before;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication has already removed the Qt options it recognises from argc, so `-platform
    // offscreen` can come before WORK_DIR.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORK_DIR\n", argv[0]);
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    std::vector<double> listing;
    for (int n : {1000, 10000, 30000}) {
        const QString folder = QStringLiteral("%1/files-%2").arg(work).arg(n);
        // Files are created only where missing, so a second run reuses the folders built by the
        // first.
        QDir().mkpath(folder);
        for (int i = 0; i < n; ++i) {
            QFile f(QStringLiteral("%1/Track %2.mp3").arg(folder).arg(i));
            // Opening for writing creates an empty file, closed when f leaves scope.
            if (!f.exists()) f.open(QIODevice::WriteOnly);
        }
        std::vector<double> ours, ls;
        // Five rounds, each with a fresh FileList; median() of five takes the third smallest.
        for (int round = 0; round < 5; ++round) {
            FileList list;
            list.setPattern("*.mp3");
            // The list is shown before the clock starts, so the time covers setPath alone.
            list.show();
            const double before = cpuSeconds();
            list.setPath(QFile::encodeName(folder).toStdString());
            ours.push_back(cpuSeconds() - before);
            // A short count is reported, but the round's time is still kept.
            if (list.count() != n) std::fprintf(stderr, "listed %d of %d\n", list.count(), n);
            ls.push_back(lsSeconds(folder));
        }
        listing.push_back(median(ours));
        std::printf("files %d list-cpu-s %.4f ls-cpu-s %.4f\n", n, median(ours), median(ls));
    }
    // The 30,000-file median over the 10,000-file one: medians of 0.02 and 0.06 seconds print
    // 3.00, the growth of a listing whose cost is proportional to the file count.
    std::printf("growth %.2f\n", listing[2] / listing[1]);

    // A full playlist through the Load window, into a shown list view, against
    // the parser alone on the same bytes.
    const QString lists = work + "/lists";
    QDir().mkpath(lists);
    QByteArray text;
    // One line per entry, each ending in CRLF, up to kMaxEntries, so the loaded playlist is full.
    for (int i = 0; i < tracktide::Playlist::kMaxEntries; ++i)
        text += QStringLiteral("/home/someone/Music/Some Artist/Some Album/%1 A Fairly Long Title.mp3\r\n").arg(i).toUtf8();
    QFile out(lists + "/full.ttp");
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    std::vector<double> loads, parses;
    for (int round = 0; round < 5; ++round) {
        tracktide::Playlist playlist;
        tracktide::PlaylistLocation location;
        QMainWindow owner;
        auto* view = new QListView(&owner);
        view->setUniformItemSizes(true);
        view->setModel(&playlist);
        owner.setCentralWidget(view);
        owner.show();
        auto* load = new tracktide::LoadWindow(playlist, location, [&owner](const std::string& name) {
            owner.setWindowTitle("Tracktide - " + QString::fromLocal8Bit(name));
        }, &owner);
        load->show();
        // The window is pointed at the folder and the file name is set before timing, so only the
        // load itself is measured.
        load->pointAt(QFile::encodeName(lists).toStdString());
        load->files()->setFileName("full.ttp");
        const double before = cpuSeconds();
        load->loadPlaylist();
        // Events posted while loading are handled inside the timed span.
        QCoreApplication::processEvents();
        loads.push_back(cpuSeconds() - before);
        if (playlist.count() != tracktide::Playlist::kMaxEntries) std::fprintf(stderr, "loaded %d\n", playlist.count());

        const double parseStart = cpuSeconds();
        QFile in(lists + "/full.ttp");
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // Reading the file is inside the parse time too; the callback does nothing, so only
        // parsing is measured beside the read.
        tracktide::PlaylistParser parser(tracktide::Playlist::kMaxEntries);
        parser.feed(std::string_view(bytes.constData(), size_t(bytes.size())), [] {});
        parses.push_back(cpuSeconds() - parseStart);
    }
    // load-ratio says how many times the parser's time the full load through the window takes.
    std::printf("load-window-cpu-s %.4f parser-cpu-s %.4f load-ratio %.2f\n", median(loads), median(parses),
                median(loads) / median(parses));
    return 0;
}
