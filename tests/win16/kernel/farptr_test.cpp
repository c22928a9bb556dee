// Far pointers in LPARAMs: a selector nobody keeps goes to another pointer once the table has
// been round, least recently used first; a selector that a window long, a dialog's init
// parameter, a list item or a timer keeps stays its pointer's whatever else is converted, and is
// handed out again only after the last holder let it go.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kernel/farptr.h"
#include "support/layer_fixture.h"
#include "user/dialog.h"
#include "win16/listbox.h"
#include "win16/user.h"

namespace zanto::test {
namespace {

using namespace win16;
using kernel::KeptLong;
using kernel::KeptSelectorCount;

// The high word of the LPARAM is the selector and the low word the offset.
WORD SelectorOf(LPARAM l) { return HIWORD(static_cast<DWORD>(l)); }

class FarPtrTest : public LayerTest {
protected:
    // Converts `n` pointers that were never converted before (as a message loop passes text
    // buffers, records and structures) and returns the selectors they got.
    std::set<WORD> churn(std::size_t n) {
        // Only addresses are converted; the bytes behind them are never read. The set holds each
        // selector once, so its size is the number of different selectors handed out, however
        // large `n` is.
        std::set<WORD> selectors;
        for (std::size_t i = 0; i < n; ++i) {
            // `next_` runs on from call to call, so later calls bring new pointers too. They
            // repeat only after 300,000 conversions in one test.
            if (next_ == pool_.size()) next_ = 0;
            selectors.insert(SelectorOf(PtrToLParam(&pool_[next_++])));
        }
        return selectors;
    }

    // `extraBytes` is the room for window longs, four bytes each: 8 gives the offsets 0 and 4.
    HWND window(SHORT extraBytes) {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.cbWndExtra = extraBytes;
        wc.lpszClassName = "FarPtrTest";
        RegisterClass(&wc);
        return CreateWindow("FarPtrTest", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }

    int a = 0, b = 0;

private:
    // One char for each address, which gives 300,000 different pointers.
    std::vector<char> pool_ = std::vector<char>(300000);
    std::size_t next_ = 0;
};

// The offset starts at 0, so adding 3 to the LPARAM moves three bytes on and leaves the selector
// alone. Null and 0 stand for each other in both directions.
TEST_F(FarPtrTest, APointerKeepsItsSelectorAndTheOffsetAddsToIt) {
    LPARAM l = PtrToLParam(&a);
    EXPECT_EQ(PtrToLParam(&a), l);
    EXPECT_NE(PtrToLParam(&b), l);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(l)), 0);
    EXPECT_EQ(SelectorOf(l) & 7, 7) << "a selector of a local descriptor table";
    EXPECT_EQ(LParamToPtr(l), &a);
    EXPECT_EQ(LParamToPtr(l + 3), reinterpret_cast<char*>(&a) + 3);
    EXPECT_EQ(PtrToLParam(nullptr), 0);
    // Values that name no selector in use.
    for (DWORD none : {0x00000000u, 0x00080000u, 0x00070000u, 0xFFFF0000u, 0x12340000u})
        EXPECT_EQ(LParamToPtr(static_cast<LPARAM>(none)), nullptr) << std::hex << none;
}

// The table serves 8,191 pointers at once: `a` and 8,190 others fit. Reading a pointer back counts
// as a use, like converting it, so each successful check here also renews `a`.
TEST_F(FarPtrTest, AnUnkeptSelectorGoesToAnotherPointerLeastRecentlyUsedFirst) {
    LPARAM l = PtrToLParam(&a);
    churn(8190);
    EXPECT_EQ(LParamToPtr(l), &a) << "8,190 others fill the rest of the table";
    // 8,000 is less than the 8,190 selectors now ahead of this one, so its turn does not come.
    churn(8000);
    EXPECT_EQ(LParamToPtr(l), &a) << "its use just now moved it to the back";
    // The other 8,190 go first and the last conversion takes the selector of `a`.
    churn(8191);
    EXPECT_NE(LParamToPtr(l), &a) << "a whole round of the table gives it away";
    EXPECT_NE(SelectorOf(PtrToLParam(&a)), 0);
}

// 100,000 conversions go round the 8,190 free selectors about twelve times, so a kept one that
// could be handed out would show up in `given`.
TEST_F(FarPtrTest, AKeptSelectorSurvivesAnyNumberOfConversions) {
    KeptLong kept;
    ASSERT_TRUE(kept.set(PtrToLParam(&a)));
    EXPECT_TRUE(kept.keeps());
    EXPECT_EQ(KeptSelectorCount(), 1u);
    std::set<WORD> given = churn(100000);
    EXPECT_EQ(given.count(SelectorOf(kept.value())), 0u) << "no conversion got the kept selector";
    EXPECT_EQ(given.size(), 8190u) << "every other selector was used";
    EXPECT_EQ(LParamToPtr(kept.value()), &a);
    EXPECT_EQ(PtrToLParam(&a), kept.value());
}

// The count is of selectors, not of holders. Copying a KeptLong adds a holder, moving hands the
// hold on, and setting a number or leaving the scope gives it up.
TEST_F(FarPtrTest, ASelectorIsRecycledOnlyAfterItsLastHolderLetsGo) {
    LPARAM l = PtrToLParam(&a);
    {
        KeptLong first;
        ASSERT_TRUE(first.set(l));
        KeptLong second = first;
        EXPECT_EQ(KeptSelectorCount(), 1u) << "two holders, one selector";
        ASSERT_TRUE(first.set(42));
        EXPECT_FALSE(first.keeps()) << "a number keeps nothing";
        churn(20000);
        EXPECT_EQ(LParamToPtr(l), &a) << "the copy still keeps it";
        KeptLong moved = std::move(second);
        churn(20000);
        EXPECT_EQ(LParamToPtr(l), &a);
        EXPECT_EQ(moved.value(), l);
    }
    EXPECT_EQ(KeptSelectorCount(), 0u);
    // This check is itself a use and puts the selector at the back, so a whole round of 8,191 is
    // needed to lose it.
    EXPECT_EQ(LParamToPtr(l), &a) << "let go, it still names its pointer until it is needed";
    churn(8191);
    EXPECT_NE(LParamToPtr(l), &a);
}

// At most 7,167 selectors can be kept, which leaves 8,191 - 7,167 = 1,024 for passing conversions.
// `kept` has one slot more than the limit, for the refusal.
TEST_F(FarPtrTest, KeptSelectorsStopShortOfTheWholeTable) {
    std::vector<char> targets(7200);
    std::vector<KeptLong> kept(7168);
    for (std::size_t i = 0; i < 7167; ++i) ASSERT_TRUE(kept[i].set(PtrToLParam(&targets[i]))) << i;
    EXPECT_EQ(KeptSelectorCount(), 7167u);
    LPARAM refused = PtrToLParam(&targets[7167]);
    EXPECT_FALSE(kept[7167].set(refused)) << "the 1,024 selectors left serve the conversions";
    EXPECT_EQ(kept[7167].value(), 0) << "a refused value is not taken";
    KeptLong again;
    // Allowed at the limit because it adds a holder and no further selector.
    EXPECT_TRUE(again.set(kept[0].value())) << "a selector already kept can be kept once more";

    std::set<WORD> given = churn(20000);
    EXPECT_EQ(given.size(), 1024u) << "the conversions go on over the selectors nobody keeps";
    for (std::size_t i = 0; i < 7167; ++i) {
        ASSERT_EQ(given.count(SelectorOf(kept[i].value())), 0u) << i;
        ASSERT_EQ(LParamToPtr(kept[i].value()), &targets[i]) << i;
    }
    // A holder that takes another pointer lets its own selector go as it keeps the new one.
    LPARAM swapped = PtrToLParam(&targets[7199]);
    // Works with the table at its limit: the selector given up makes room for the new one, and the
    // count stays at 7,167.
    EXPECT_TRUE(kept[2].set(swapped));
    EXPECT_EQ(LParamToPtr(kept[2].value()), &targets[7199]);
    EXPECT_EQ(KeptSelectorCount(), 7167u);
    // One let go makes room for one more.
    ASSERT_TRUE(kept[1].set(0));
    // The pointer is converted anew, because the 20,000 conversions have long since given the
    // selector of `refused` to others.
    EXPECT_TRUE(kept[7167].set(PtrToLParam(&targets[7167])));
    EXPECT_EQ(KeptSelectorCount(), 7167u);
}

TEST_F(FarPtrTest, AWindowLongKeepsItsPointerUntilTheWindowGoes) {
    HWND w = window(8);
    ASSERT_TRUE(w);
    LPARAM l = PtrToLParam(&a);
    SetWindowLong(w, 4, l);
    churn(20000);
    EXPECT_EQ(LParamToPtr(GetWindowLong(w, 4)), &a);
    EXPECT_EQ(KeptSelectorCount(), 1u);
    // SetWindowLong returns the previous value, here the far pointer whose hold ends.
    EXPECT_EQ(SetWindowLong(w, 4, 7), l) << "a number in its place lets it go";
    EXPECT_EQ(KeptSelectorCount(), 0u);
    SetWindowLong(w, 0, PtrToLParam(&b));
    SetWindowLong(w, 4, PtrToLParam(&b));
    // Two longs with one pointer share a selector, so the count is 1 and not 2.
    EXPECT_EQ(KeptSelectorCount(), 1u);
    EXPECT_EQ(SetWindowLong(w, 12, PtrToLParam(&a)), 0) << "past the window's bytes";
    EXPECT_EQ(KeptSelectorCount(), 1u);
    // The selector is still kept, so this gives the same LPARAM as in the window; it is taken now
    // to be tested once the window is gone.
    LPARAM lb = PtrToLParam(&b);
    DestroyWindow(w);
    EXPECT_EQ(KeptSelectorCount(), 0u) << "the window's longs went with it";
    churn(8191);
    EXPECT_NE(LParamToPtr(lb), &b);
}

LPARAM g_initParam = 0;
// Saves the LPARAM in a plain variable, which holds no selector. Whether it stays valid depends on
// the dialog alone.
BOOL CALLBACK KeepNothingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) g_initParam = lParam;
    return FALSE;
}

TEST_F(FarPtrTest, ADialogKeepsItsInitParameterWhileItLives) {
    user::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 100, t.cy = 50;
    // WM_INITDIALOG arrives during this call, so g_initParam is set when it returns.
    HWND dialog = user::CreateDialogFrom(HINSTANCE(), t, HWND(), KeepNothingProc, PtrToLParam(&a), false);
    ASSERT_TRUE(dialog);
    churn(20000);
    EXPECT_EQ(LParamToPtr(g_initParam), &a) << "the procedure kept the LPARAM where the layer cannot see";
    EXPECT_EQ(KeptSelectorCount(), 1u);
    DestroyWindow(dialog);
    EXPECT_EQ(KeptSelectorCount(), 0u);
    // A number as the parameter keeps nothing.
    dialog = user::CreateDialogFrom(HINSTANCE(), t, HWND(), KeepNothingProc, 0x00051234, false);
    ASSERT_TRUE(dialog);
    // The high word 5 is no selector of this table, whose selectors have their low three bits set,
    // so the value arrives unchanged as a number.
    EXPECT_EQ(g_initParam, 0x00051234);
    EXPECT_EQ(KeptSelectorCount(), 0u);
    DestroyWindow(dialog);
}

struct ItemCase {
    const char* name;
    UINT message;  // what ends the item's hold (0: destroying the list)
    WPARAM wParam;
    LPARAM lParam;
};

// The two LB_ADDSTRING texts are passed as far pointers too, but the count of 1 shows that only
// the item data is kept. Each case then ends that hold in another way.
TEST_F(FarPtrTest, ListItemDataKeepsItsPointerWhileTheItemHoldsIt) {
    const ItemCase cases[] = {
        {"deleting the item", LB_DELETESTRING, 0, 0},
        {"emptying the list", LB_RESETCONTENT, 0, 0},
        {"a number in its place", LB_SETITEMDATA, 0, 99},
        {"destroying the list", 0, 0, 0},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(list);
        SendMessage(list, LB_ADDSTRING, 0, PtrToLParam("one"));
        SendMessage(list, LB_ADDSTRING, 0, PtrToLParam("two"));
        LPARAM l = PtrToLParam(&a);
        ASSERT_EQ(SendMessage(list, LB_SETITEMDATA, 0, l), LB_OKAY);
        churn(20000);
        EXPECT_EQ(LParamToPtr(SendMessage(list, LB_GETITEMDATA, 0, 0)), &a);
        EXPECT_EQ(KeptSelectorCount(), 1u);
        if (c.message) SendMessage(list, c.message, c.wParam, c.lParam);
        else DestroyWindow(list);
        EXPECT_EQ(KeptSelectorCount(), 0u);
        // The last case has destroyed the list already.
        if (IsWindow(list)) DestroyWindow(list);
    }
    // A combo box must hold its item data in the same way through its own messages.
    HWND combo = CreateWindow("COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    ASSERT_TRUE(combo);
    SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam("one"));
    ASSERT_EQ(SendMessage(combo, CB_SETITEMDATA, 0, PtrToLParam(&b)), CB_OKAY);
    churn(20000);
    EXPECT_EQ(LParamToPtr(SendMessage(combo, CB_GETITEMDATA, 0, 0)), &b);
    DestroyWindow(combo);
    EXPECT_EQ(KeptSelectorCount(), 0u);
}

int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT, DWORD) { ++g_ticks; }

TEST_F(FarPtrTest, ATimerKeepsItsProcedureForTheMessagesItSends) {
    // The counter is a global and would carry over from an earlier run of the test.
    g_ticks = 0;
    // With no window and the id 0, the timer gets a new id, which KillTimer needs later.
    UINT id = SetTimer(HWND(), 0, 10, CountTick);
    ASSERT_NE(id, 0u);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    ASSERT_EQ(m.message, WM_TIMER);
    // Between taking the message and dispatching it a program may convert any number of pointers.
    churn(20000);
    EXPECT_EQ(LParamToPtr(m.lParam), reinterpret_cast<void*>(CountTick));
    // The procedure is reached through the far pointer in lParam, so a recycled selector would
    // lead the call elsewhere.
    DispatchMessage(&m);
    EXPECT_EQ(g_ticks, 1);
    // One tick does not end the hold: the timer goes on until KillTimer.
    EXPECT_EQ(KeptSelectorCount(), 1u);
    KillTimer(HWND(), id);
    EXPECT_EQ(KeptSelectorCount(), 0u);
}

// With every selector that may be kept taken, each holder refuses a new far pointer and says so,
// and still takes numbers and the pointers whose selectors are kept already.
TEST_F(FarPtrTest, WhenNoMoreCanBeKeptEachHolderRefusesCleanly) {
    HWND w = window(4);
    HWND list = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(w && list);
    SendMessage(list, LB_ADDSTRING, 0, PtrToLParam("one"));
    std::vector<char> targets(7167);
    std::vector<KeptLong> kept(7167);
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_TRUE(kept[i].set(PtrToLParam(&targets[i])));
    // Converting still works at the limit; only keeping the result is refused.
    LPARAM fresh = PtrToLParam(&a);

    user::DialogTemplate t;
    t.style = WS_POPUP;
    // The whole dialog is refused, as it could not keep its parameter valid.
    EXPECT_FALSE(user::CreateDialogFrom(HINSTANCE(), t, HWND(), KeepNothingProc, fresh, false));
    // A value other than 0 has to be there first: the refused call returns 0, and the 5 read back
    // shows that nothing was overwritten.
    SetWindowLong(w, 0, 5);
    EXPECT_EQ(SetWindowLong(w, 0, fresh), 0);
    EXPECT_EQ(GetWindowLong(w, 0), 5) << "the old value stays";
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 0, fresh), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SetTimer(HWND(), 0, 10, CountTick), 0u);
    EXPECT_EQ(KeptSelectorCount(), 7167u);

    // The return value is the 5 from before, so this call was accepted.
    EXPECT_EQ(SetWindowLong(w, 0, kept[0].value()), 5) << "a selector kept already";
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 0, 77), LB_OKAY);
    HWND dialog = user::CreateDialogFrom(HINSTANCE(), t, HWND(), KeepNothingProc, 0, false);
    EXPECT_TRUE(dialog);
    DestroyWindow(dialog);
    // Without a procedure there is no pointer to keep, so the timer starts even now.
    EXPECT_NE(SetTimer(HWND(), 0, 10, nullptr), 0u);
    EXPECT_EQ(KeptSelectorCount(), 7167u);
}

}  // namespace
}  // namespace zanto::test
