#pragma once

// The right-hand column's bars, fields and Loop box on plain widgets, bound
// to a position model over a scripted player.
#include "playback/position_model.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/position_binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tracktide::test {

using Calls = std::vector<std::string>;

class PositionTest : public ::testing::Test {
protected:
    PositionTest() {
        player.opened = "/m/a.mp3";
        player.scriptedDuration = 60.0;
    }
    // Runs the event loop until the tick asked for has run and sleeps (the
    // player is not playing).
    void waitForTheTick() {
        ASSERT_TRUE(waitUntil([this] { return !positions.nextTickIn().has_value(); }, 2000))
            << "the tick did not run";
    }
    // Forgets what the construction and the first tick did.
    void settle() {
        waitForTheTick();
        player.calls.clear();
    }
    Calls seeks() const { return player.callsStartingWith("setPosition"); }
    void show(const char* progressText) { progressField.setText(progressText); }

    FakePlayer player;
    QScrollBar progress{Qt::Horizontal}, start{Qt::Horizontal}, end{Qt::Horizontal}, speed{Qt::Horizontal};
    QLineEdit progressField, startField, endField, speedField;
    QCheckBox loop;
    PositionModel positions{player};
    PositionBinding binding{
        positions, {{&progress, &progressField}, {&start, &startField}, {&end, &endField}, {&speed, &speedField}, &loop}};
};

}  // namespace tracktide::test
