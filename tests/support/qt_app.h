#pragma once

// One Qt application for the whole run of a test binary. It starts in the test environment
// rather than in main, because test discovery runs the binary without a display.

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

template <class App>
class QtAppEnvironment : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::function<void()> beforeStart = {}, std::function<void()> afterStart = {})
        : beforeStart_(std::move(beforeStart)), afterStart_(std::move(afterStart))
    {
    }

    void SetUp() override
    {
        // Offscreen unless the run asks for a real platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (beforeStart_) beforeStart_();
        app_ = std::make_unique<App>(argc_, argv_);
        if (afterStart_) afterStart_();
    }
    void TearDown() override { app_.reset(); }

private:
    std::function<void()> beforeStart_;
    std::function<void()> afterStart_;
    int argc_ = 1;
    char name_[8] = "pigmora";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<App> app_;
};

