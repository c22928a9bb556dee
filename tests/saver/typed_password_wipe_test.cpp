// Typed password text leaves no copy behind: after a wrong try in the unlock dialog, no block of
// memory given back held the typed text, in the case typed or upper-cased. The program's
// operator new and delete are replaced here so that every freed block can be read before it
// goes; only while a test names the text to look for.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace {

const char* g_needles[2] = {nullptr, nullptr};
std::size_t g_needleLength = 0;
std::atomic<int> g_hits{0};

void Inspect(void* block) {
    if (!block || g_needleLength == 0) return;
    const std::size_t size = malloc_usable_size(block);
    for (const char* needle : g_needles)
        if (needle && memmem(block, size, needle, g_needleLength)) ++g_hits;
}

void* Allocate(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept {
    Inspect(block);
    std::free(block);
}
void operator delete[](void* block) noexcept {
    Inspect(block);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Inspect(block);
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Inspect(block);
    std::free(block);
}

namespace zanto::test {
namespace {

using namespace win16;

class TypedPasswordWipe : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
    }
    void TearDown() override {
        g_needleLength = 0;
        SaverTest::TearDown();
    }
    // Looks for `typed` and `upper` in every block freed from now on.
    void lookFor(const char* typed, const char* upper) {
        g_needles[0] = typed;
        g_needles[1] = upper;
        g_hits = 0;
        g_needleLength = std::strlen(typed);
    }
};

TEST_F(TypedPasswordWipe, TheLookoutSeesAFreedCopy) {
    lookFor("Zq8xWv3pLx7k", "ZQ8XWV3PLX7K");
    auto* copy = new std::vector<char>(std::begin("..Zq8xWv3pLx7k.."), std::end("..Zq8xWv3pLx7k.."));
    delete copy;
    EXPECT_EQ(g_hits, 1);
}

TEST_F(TypedPasswordWipe, AWrongTryLeavesNoCopyOfTheTypedText) {
    writeControlIni("[ScreenSaver.Zanto]\r\nPWProtected=1\r\n[スクリーン セーバー]\r\nパスワード=" + scrambled("secret") +
                    "\r\n");
    // "Zq8xWv3pLx7k", key by key, as a keyboard gives it.
    struct Key {
        WPARAM vk;
        bool shift;
    };
    for (const Key& k : {Key{'Z', true}, Key{'Q', false}, Key{'8', false}, Key{'X', false}, Key{'W', true},
                         Key{'V', false}, Key{'3', false}, Key{'P', false}, Key{'L', true}, Key{'X', false},
                         Key{'7', false}, Key{'K', false}})
        key(k.vk, false, k.shift);
    key(VK_RETURN);  // OK: the notice
    key(VK_RETURN);  // the notice's OK
    lookFor("Zq8xWv3pLx7k", "ZQ8XWV3PLX7K");
    HWND window = startSaver();
    SendMessage(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "2001 0")), std::string::npos) << trace();
    DestroyWindow(window);
    runUntil(backend().now() + 100);
    EXPECT_EQ(g_hits, 0) << "a freed block held the typed password";
}

}  // namespace
}  // namespace zanto::test
