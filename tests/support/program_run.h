#pragma once
// The program as the widget tests run it: the application over a fake
// player, with the state files of $XDG_CONFIG_HOME, from start-up to close.

#include "app/application.h"
#include "lifecycle/state_files.h"
#include "support/fake_player.h"
#include "support/wait.h"
#include "ui/main_window.h"
#include "ui/secondary_windows.h"
#include "ui/welcome_window.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tracktide::test {

struct ProgramRun {
    explicit ProgramRun(const std::string& argument = {}) {
        auto fake = std::make_unique<FakePlayer>();
        player = fake.get();
        app = std::make_unique<Application>(std::move(fake), StateFiles(StateFiles::defaultFolder()));
        window = &app->window();
        app->startUp(argument);
        QSignalSpy firstShown(window, &MainWindow::firstShown);
        window->show();
        EXPECT_TRUE(firstShown.wait(5000)) << "the first activation";
    }
    // Closing the main window, as its title-bar button does.
    void close() {
        window->close();
        EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }, 2000));
    }
    bool welcomeShown() const { return app->windows().welcomeWindow() && app->windows().welcomeWindow()->isVisible(); }
    std::vector<std::string> opens() const { return player->callsStartingWith("open"); }

    FakePlayer* player;
    std::unique_ptr<Application> app;
    MainWindow* window;
};

}  // namespace tracktide::test
