// Which files are a video's subtitles, and how their bytes become text.
#include "playback/subtitle_files.h"

#include <gtest/gtest.h>

#include <string>

using namespace tracktide;

namespace {

// The base name must match exactly, including case, then a dot. Middle parts such as "forced" or
// "en" may follow, each ending in a dot, and the last part must be a subtitle extension in any
// case. An empty part ("film..srt", "film.") or a longer base ("films") does not match.
TEST(SubtitleFiles, BelongToTheMediaByBaseNameAndExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool belongs;
    };
    for (const Case c : {Case{"film.srt", true}, Case{"film.SRT", true}, Case{"film.en.srt", true},
                         Case{"film.ass", true}, Case{"film.Ssa", true}, Case{"film.vtt", true},
                         Case{"film.sub", true}, Case{"film.forced.en.srt", true}, Case{"film.txt", false},
                         Case{"film.srt.bak", false}, Case{"films.srt", false}, Case{"film..srt", false},
                         Case{"film.", false}, Case{".srt", false}, Case{"Film.srt", false},
                         Case{"other.srt", false}, Case{"filmsrt", false}})
        EXPECT_EQ(isSubtitleFileFor(c.name, "film"), c.belongs) << c.name;
    // An empty base name matches nothing, even a name with a subtitle extension.
    EXPECT_FALSE(isSubtitleFileFor("film.srt", ""));
}

TEST(SubtitleFiles, BytesAreReadByTheirMarkElseAsUtf8ElseAsWindows1252) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;  // UTF-8; empty: refused
    };
    const std::string accents = "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D";  // café € “q”
    // The UTF-16 cases give their length, 14 bytes: a 2-byte mark and six 2-byte units. The length
    // is needed because the bytes contain zeros. The undefined byte 0x81 becomes U+0081. A UTF-8
    // mark commits to UTF-8, so invalid bytes after it are refused, not read as Windows-1252.
    const Case cases[] = {
        {"UTF-8 without a mark", accents, accents},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + accents, accents},
        {"UTF-16 little-endian", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0 \0\xAC\x20", 14), "caf\xC3\xA9 \xE2\x82\xAC"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0c\0a\0f\0\xE9\0 \x20\xAC", 14), "caf\xC3\xA9 \xE2\x82\xAC"},
        {"Windows-1252", "caf\xE9 \x80 \x93q\x94", accents},
        {"Latin-1 letters", "d\xE9j\xE0 \xFC", "d\xC3\xA9j\xC3\xA0 \xC3\xBC"},
        {"an undefined Windows-1252 byte", "a\x81z", "a\xC2\x81z"},
        {"a binary file", std::string("\0\x01\x02\x03", 4), ""},
        {"an empty file", "", ""},
        {"blank lines only", "\r\n\r\n  \n", ""},
        {"a mark of UTF-8 before invalid bytes", "\xEF\xBB\xBF" "caf\xE9", ""},
    };
    for (const Case& c : cases) {
        const SubtitleText read = decodeSubtitleBytes(c.bytes);
        EXPECT_EQ(read.text, c.text) << c.what;
        // A refusal always carries a reason, and a success never does.
        EXPECT_EQ(read.reason.empty(), !c.text.empty()) << c.what << ": " << read.reason;
    }
}

}  // namespace
