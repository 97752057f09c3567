/*
 * Tests for the playlist search. Text is folded to lowercase without accents or ligatures and
 * split into unique words. EntryFilter is built from a playlist and a lookup of known tags, and it
 * returns the row indices whose file name or tags hold every typed word. Rows come back in
 * playlist order, and a row list passed in narrows the search.
 */
#include "core/entry_filter.h"
#include "core/playlist.h"
#include "core/playlist_file.h"
#include "core/tag_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tracktide;

TEST(EntryFilter, FoldsCaseAndAccents) {
    EXPECT_EQ(foldForMatching(QString::fromUtf8("Beyoncé")), "beyonce");
    EXPECT_EQ(foldForMatching(QString::fromUtf8("ÅNGSTRÖM")), "angstrom");
    EXPECT_EQ(foldForMatching(QString::fromUtf8("ﬁle")), "file");
    // Runs of spaces collapse, and a repeated word is kept once, at its first place.
    EXPECT_EQ(matchingWords(QString::fromUtf8("  Sigur   RÓS sigur ")), (QStringList{"sigur", "ros"}));
    EXPECT_TRUE(matchingWords("   ").isEmpty());
}

TEST(EntryFilter, MatchesEntriesHoldingEveryWordInTheNameOrTheKnownTags) {
    Playlist p;
    std::map<std::string, MediaTags> tags;
    const auto add = [&](const std::string& path, std::optional<MediaTags> known = std::nullopt) {
        ASSERT_TRUE(appendEntryFromPath(path, p));
        if (known) tags[path] = *known;
    };
    add("/m/01 Hoppípolla.ogg", MediaTags{QString::fromUtf8("Hoppípolla"), "Sigur Rós", "Takk...", 1, {}});
    add("/m/02 Glósóli.ogg", MediaTags{QString::fromUtf8("Glósóli"), QString::fromUtf8("Sigur Rós"), "Takk...", 2, {}});
    add("/m/Halo.mp3", MediaTags{"Halo", QString::fromUtf8("Beyoncé"), "I Am... Sasha Fierce", 3, {}});
    add("/m/sigur ros - untitled.mp3");  // tags not read yet: only its name counts
    add("/sigur/plain.mp3");             // the folder is not searched
    // nullptr stands for tags not read yet, which leaves only the entry's file name to search.
    const TagLookup lookup = [&](const std::string& path) -> const MediaTags* {
        const auto it = tags.find(path);
        return it == tags.end() ? nullptr : &it->second;
    };
    EntryFilter filter;
    filter.rebuild(p, lookup);
    ASSERT_EQ(filter.size(), 5);

    struct Case {
        const char* typed;
        std::vector<int> rows;
    };
    // Words may come from different fields of one entry: in "takk 02" the album gives takk and the
    // file name gives 02, and "ogg" matches the extension in the name.
    for (const Case& c : {Case{"", {0, 1, 2, 3, 4}},
                          Case{"sigur", {0, 1, 3}},
                          Case{"SIGUR ros", {0, 1, 3}},
                          Case{"ros sigur", {0, 1, 3}},
                          Case{"glosoli", {1}},
                          Case{"takk 02", {1}},
                          Case{"beyonce halo", {2}},
                          Case{"sasha", {2}},
                          Case{"fierce halo", {2}},
                          Case{"untitled", {3}},
                          Case{"rós takk", {0, 1}},
                          Case{"halo missing", {}},
                          Case{"plain", {4}},
                          Case{"ogg", {0, 1}}}) {
        EXPECT_EQ(filter.matching(matchingWords(QString::fromUtf8(c.typed))), c.rows) << c.typed;
    }
    // A longer query searches only what the shorter one kept.
    const std::vector<int> kept = filter.matching(matchingWords("sigur"));
    // Passing the earlier result restricts the search: "glo" matches as part of a word, and halo's
    // row 2 is not among the kept rows 0, 1 and 3.
    EXPECT_EQ(filter.matching(matchingWords("sigur glo"), kept), std::vector<int>{1});
    EXPECT_EQ(filter.matching(matchingWords("halo"), kept), std::vector<int>{});
    // With no words, every candidate row within the five entries is kept; 9 and -1 lie outside
    // them.
    EXPECT_EQ(filter.matching({}, {4, 9, -1}), std::vector<int>{4}) << "rows the index lacks are dropped";
}

TEST(EntryFilter, AWordNeverMatchesAcrossTwoFields) {
    Playlist p;
    ASSERT_TRUE(appendEntryFromPath("/m/ab.mp3", p));
    MediaTags known{"cd", "ef", "gh", 0, {}};
    EntryFilter filter;
    filter.rebuild(p, [&](const std::string&) { return &known; });
    EXPECT_EQ(filter.matching(matchingWords("cd")), std::vector<int>{0});
    // Name ab.mp3 and title cd would form mp3cd, and title and artist would form cdef, only if
    // fields were joined, so neither query matches.
    EXPECT_EQ(filter.matching(matchingWords("mp3cd")), std::vector<int>{});
    EXPECT_EQ(filter.matching(matchingWords("cdef")), std::vector<int>{});
}
