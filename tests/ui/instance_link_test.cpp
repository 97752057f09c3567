// What a hand-off from a second start may carry: its paths split at NUL
// bytes with empty ones dropped, no more than a full playlist of them, and a
// call larger than the cap refused with its reason before anything is split.
#include "support/wait.h"
#include "ui/instance_link.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tracktide;
using Paths = std::vector<std::string>;

TEST(InstanceLink, AHandOffIsSplitIntoItsPathsWithEmptyOnesDropped) {
    const struct {
        const char* what;
        QByteArray joined;
        Paths paths;
    } cases[] = {
        {"one", "/m/a.mp3", {"/m/a.mp3"}},
        {"two", QByteArray("/m/a.mp3\0b.ogg", 14), {"/m/a.mp3", "b.ogg"}},
        {"empty_ones_around_and_between", QByteArray("\0\0/m/a.mp3\0\0\0b.ogg\0", 20), {"/m/a.mp3", "b.ogg"}},
        {"only_separators", QByteArray(1000, '\0'), {}},
        {"nothing", QByteArray(), {}},
        {"bytes_that_are_not_utf8", QByteArray("/m/\xff\xfe.mp3"), {"/m/\xff\xfe.mp3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(InstanceLink::splitPaths(c.joined), c.paths) << c.what;
}

TEST(InstanceLink, AHandOffKeepsAtMostAFullPlaylistOfPaths) {
    QByteArray joined;
    for (int i = 0; i < InstanceLink::kMostPaths + 5000; ++i) joined += QByteArray::number(i) + '\0' + '\0';
    const Paths paths = InstanceLink::splitPaths(joined);
    ASSERT_EQ(paths.size(), size_t(InstanceLink::kMostPaths));
    EXPECT_EQ(paths.front(), "0");
    EXPECT_EQ(paths.back(), std::to_string(InstanceLink::kMostPaths - 1));
}

TEST(InstanceLink, AnOpenWithinTheCapIsSplitOffTheEventLoopAndArrivesInOrder) {
    InstanceLink link;
    QSignalSpy opened(&link, &InstanceLink::openRequested);
    QSignalSpy raised(&link, &InstanceLink::raiseRequested);
    link.Open(QByteArray(4'000'000, '\0') + "/m/a.mp3", "/home");
    link.Open(QByteArray("b.ogg"), "/elsewhere");
    EXPECT_EQ(opened.count(), 0) << "told only once split, from the event loop";
    ASSERT_TRUE(test::waitUntil([&] { return opened.count() == 2; }, 5000));
    EXPECT_EQ(opened[0][0].value<Paths>(), Paths{"/m/a.mp3"});
    EXPECT_EQ(opened[0][1].value<std::string>(), "/home");
    EXPECT_EQ(opened[1][0].value<Paths>(), Paths{"b.ogg"});
    EXPECT_EQ(raised.count(), 2);
}

TEST(InstanceLink, AnOpenOverTheCapIsRefusedUnsplit) {
    InstanceLink link;
    QSignalSpy opened(&link, &InstanceLink::openRequested);
    QSignalSpy raised(&link, &InstanceLink::raiseRequested);
    link.Open(QByteArray(InstanceLink::kMostBytes + 1, '\0') + "/m/a.mp3", "/home");
    link.Open(QByteArray("b.ogg"), "/home");  // hand-offs are taken in order: once this one came, the other would have
    ASSERT_TRUE(test::waitUntil([&] { return opened.count() == 1; }, 5000));
    EXPECT_EQ(opened[0][0].value<Paths>(), Paths{"b.ogg"});
    EXPECT_EQ(raised.count(), 1);
}
