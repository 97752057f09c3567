// The cover in the picture: while media without video plays, the picture
// area shows its cover (embedded, else cover.jpg beside the file), fitted
// with its proportions and black bars; without one it stays black.
#include "app/application.h"
#include "core/playlist.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/tagged_media.h"
#include "support/wait.h"
#include "ui/command_runner.h"
#include "ui/main_window.h"
#include "ui/video_widget.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace tracktide;
using tracktide::test::FakePlayer;

namespace {

// A plain picture of one colour, twice as wide as high, as JPEG bytes.
QByteArray jpegOf(QColor colour) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

void embedCover(const std::string& path, const QByteArray& jpeg) {
    TagLib::MPEG::File file(path.c_str());
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType("image/jpeg");
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setPicture(TagLib::ByteVector(jpeg.constData(), static_cast<unsigned>(jpeg.size())));
    file.ID3v2Tag(true)->addFrame(frame);
    file.save();
}

bool near(QColor seen, QColor wanted) {
    return std::abs(seen.red() - wanted.red()) < 40 && std::abs(seen.green() - wanted.green()) < 40 &&
           std::abs(seen.blue() - wanted.blue()) < 40;
}

TEST(AudioCover, AnAudioEntryShowsItsCoverFittedAndOneWithoutShowsBlack) {
    struct Case {
        const char* what;
        const char* folder;
        bool embedded;     // a red cover inside the file
        bool besideFile;   // a green cover.jpg beside it
        QColor centre;     // what the middle of the picture area shows
    };
    const Case cases[] = {
        {"embedded cover", "embedded", true, false, Qt::red},
        {"cover.jpg beside the file", "beside", false, true, Qt::green},
        {"embedded before cover.jpg", "both", true, true, Qt::red},
        {"no cover", "none", false, false, Qt::black},
    };
    QTemporaryDir state, media;
    StateFiles files(state.path().toStdString() + "/");
    files.writeMarker();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(state.path()));
    Application program(std::make_unique<FakePlayer>(), files);
    program.show();
    auto* area = program.window().findChild<VideoWidget*>("videoArea");
    ASSERT_TRUE(area);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(media.path()).mkdir(c.folder);
        const std::string name = std::string(c.folder) + "/song.mp3";
        const std::string path = test::copyOf(media, "short-b.mp3", name.c_str());
        if (c.embedded) embedCover(path, jpegOf(Qt::red));
        if (c.besideFile) {
            QFile cover(media.path() + "/" + c.folder + "/cover.jpg");
            ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
            cover.write(jpegOf(Qt::green));
        }
        program.playlist().clear();
        program.playlist().append("song.mp3", media.path().toStdString() + "/" + c.folder + "/");
        program.commands().run(Command::Play);

        const QPoint centre = area->rect().center();
        const auto shows = [&](QColor colour) { return near(area->grab().toImage().pixelColor(centre), colour); };
        ASSERT_TRUE(test::waitUntil([&] { return shows(c.centre); }, 5000))
            << "the centre shows " << area->grab().toImage().pixelColor(centre).name().toStdString();
        if (c.centre != Qt::black) {
            // 2:1 in a taller area: fitted to its width, black above and below.
            const QImage seen = area->grab().toImage();
            EXPECT_TRUE(near(seen.pixelColor(2, centre.y()), c.centre)) << "not fitted to the width";
            EXPECT_TRUE(near(seen.pixelColor(centre.x(), 2), Qt::black)) << "no bar above";
            EXPECT_TRUE(near(seen.pixelColor(centre.x(), seen.height() - 3), Qt::black)) << "no bar below";
        }
        // Stopped, the area is black again.
        program.commands().run(Command::Stop);
        ASSERT_TRUE(test::waitUntil([&] { return shows(Qt::black); }, 5000));
    }
}

}  // namespace
