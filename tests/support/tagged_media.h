#pragma once
// Generated media with tags, for the tag reader and tag cache tests.

#include "support/media.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <string>

namespace tracktide::test {

// A small picture in JPEG's framing, as a cover.
inline const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(600, 'j') + QByteArray("\xFF\xD9", 2);

// A writable copy of generated media in `dir`.
inline std::string copyOf(const QTemporaryDir& dir, const char* media, const char* name) {
    const QString target = dir.path() + "/" + name;
    QFile::copy(QString::fromStdString(mediaPath(media)), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target.toStdString();
}

// A tagged mp3, with a front cover when asked.
inline std::string taggedMp3(const QTemporaryDir& dir, const char* name, bool cover) {
    const std::string path = copyOf(dir, "short-b.mp3", name);
    TagLib::MPEG::File file(path.c_str());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    tag->setTitle(TagLib::String("Sea Trial", TagLib::String::UTF8));
    tag->setArtist(TagLib::String("The D\xC3\xB6" "cks", TagLib::String::UTF8));
    tag->setAlbum("Harbour");
    tag->setTrack(7);
    if (cover) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(kJpeg.constData(), static_cast<unsigned>(kJpeg.size())));
        tag->addFrame(frame);
    }
    file.save();
    return path;
}

}  // namespace tracktide::test
