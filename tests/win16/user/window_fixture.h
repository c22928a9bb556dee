// Plain windows of a class of the test's own, whose procedure leaves everything to
// DefWindowProc, and a log of the messages they get.
#pragma once

#include <memory>
#include <string>

#include "support/layer_fixture.h"
#include "win16/user/message_log.h"
#include "win16/windows.h"

namespace zanto::test {

class WindowTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        win16::WNDCLASS wc;
        wc.lpfnWndProc = win16::DefWindowProc;
        wc.hbrBackground = win16::HBRUSH(win16::GetStockObject(win16::WHITE_BRUSH));
        wc.lpszClassName = "ConformanceWindow";
        ASSERT_TRUE(win16::RegisterClass(&wc));
        log_ = std::make_unique<MessageLog>();
    }
    void TearDown() override {
        log_.reset();
        LayerTest::TearDown();
    }

    MessageLog& log() { return *log_; }

    // A window of the class, named `name` in the log before its first message.
    win16::HWND make(const std::string& name, win16::DWORD style, int x, int y, int width,
                     int height, win16::HWND parent = win16::HWND(), win16::WORD id = 0) {
        log_->nameNext(name);
        win16::HWND window = win16::CreateWindow(
            "ConformanceWindow", name.c_str(), style, static_cast<win16::SHORT>(x),
            static_cast<win16::SHORT>(y), static_cast<win16::SHORT>(width),
            static_cast<win16::SHORT>(height), parent, win16::HMENU(id), win16::HINSTANCE(),
            nullptr);
        EXPECT_TRUE(window) << name;
        return window;
    }

private:
    std::unique_ptr<MessageLog> log_;
};

}  // namespace zanto::test
