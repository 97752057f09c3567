#pragma once
// The program as the widget tests run it: the main window over a fake
// player, with the state files of $XDG_CONFIG_HOME, from start-up to close.

#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/main_window.h"
#include "ui/welcome_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tracktide::test {

struct ProgramRun {
    explicit ProgramRun(const std::string& argument = {}) {
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        window = std::make_unique<MainWindow>(std::move(fake), StateFiles(StateFiles::defaultFolder()));
        window->startUp(argument);
        window->show();
        EXPECT_TRUE(settle());  // the first activation, queued by the first show, and what it starts
    }
    // Closing the main window, as its title-bar button does.
    void close() {
        window->close();
        EXPECT_TRUE(settle());
    }
    bool welcomeShown() const { return window->welcomeWindow() && window->welcomeWindow()->isVisible(); }
    std::vector<std::string> opens() const { return player->callsStartingWith("open"); }

    FakePlayer* player;
    std::unique_ptr<MainWindow> window;
};

}  // namespace tracktide::test
