// Profile writes that stored nothing, gathered by window and told in one box.
#include "kernel/write_failures.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/cp932.h"
#include "host/platform.h"
#include "host/reset.h"
#include "kernel/window_calls.h"
#include "win16/user.h"

namespace win16::kernel {
namespace {

// The writes made while one window was active, since it was last told.
struct WindowWrites {
    HWND window;
    std::vector<std::string> stored;  // entry names (CP932), in order, each once
    std::vector<std::string> lost;
    std::string file;    // of the first failure
    std::string reason;  // of the first failure, in English
};

WindowWrites g_writes;
HWND g_toldWindow;  // each window is told once
bool g_telling = false;
host::ResetHook reset([] {
    g_writes = WindowWrites();
    g_toldWindow = HWND();
    g_telling = false;
});

std::string EntryName(LPCSTR section, LPCSTR key) {
    if (key != nullptr) return key;
    return "[" + std::string(section != nullptr ? section : "") + "]";
}

void AddOnce(std::vector<std::string>& names, std::string name) {
    for (const std::string& n : names)
        if (n == name) return;
    names.push_back(std::move(name));
}

// The window whose writes these are: the active one. Another window starts a new gathering;
// what the last one gathered and was not told is told first.
WindowWrites* WritesOfActiveWindow() {
    const WindowCalls& user = CurrentWindowCalls();
    if (!host::SessionActive() || g_telling || !user.activeWindow) return nullptr;
    const HWND active = user.activeWindow();
    if (!active) return nullptr;
    if (g_writes.window != active) {
        TellFailedWrites();
        g_writes = WindowWrites{active, {}, {}, {}, {}};
    }
    return &g_writes;
}

std::string Joined(const std::vector<std::string>& names) {
    const std::string comma = win16::Utf8ToCp932("、").value_or(",");
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : comma) + n;
    return out;
}

std::string Cp932(std::string_view utf8) { return win16::Utf8ToCp932(utf8).value_or(""); }

}  // namespace

void NoteStored(LPCSTR section, LPCSTR key) {
    if (WindowWrites* w = WritesOfActiveWindow()) AddOnce(w->stored, EntryName(section, key));
}

void NoteFailed(LPCSTR section, LPCSTR key, const std::string& file, const std::string& reason) {
    WindowWrites* w = WritesOfActiveWindow();
    if (!w) return;
    if (w->lost.empty()) {
        w->file = file;
        w->reason = reason;
    }
    AddOnce(w->lost, EntryName(section, key));
}

void TellFailedWrites() {
    if (g_writes.lost.empty() || g_telling) return;
    WindowWrites told = std::move(g_writes);
    g_writes = WindowWrites{told.window, {}, {}, {}, {}};
    const WindowCalls& user = CurrentWindowCalls();
    if (!host::SessionActive() || !user.isWindow || !user.messageBox || !user.isWindow(told.window) ||
        told.window == g_toldWindow)
        return;
    g_toldWindow = told.window;

    // An entry stored by one write and refused by a later one is not as the dialog showed it.
    std::vector<std::string> stored;
    for (const std::string& name : told.stored) {
        bool lost = false;
        for (const std::string& l : told.lost) lost = lost || l == name;
        if (!lost) stored.push_back(name);
    }
    std::string text = stored.empty() ? Cp932("設定を保存できませんでした。\n\n")
                                      : Cp932("設定の一部を保存できませんでした。\n\n");
    text += told.file + ": " + ReasonInJapanese(told.reason) + "\n\n";
    if (stored.empty()) {
        text += Cp932("変更は保存されず、パスワードとパスワードによる保護も前のままです。");
    } else {
        text += Cp932("保存した項目: ") + Joined(stored) + "\n" + Cp932("保存できなかった項目: ") + Joined(told.lost);
    }
    g_telling = true;
    user.messageBox(told.window, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    g_telling = false;
}

std::string ReasonInJapanese(const std::string& reason) {
    struct Phrase {
        std::string english;
        std::string_view japanese;
    };
    // The system's texts of the errors a write meets, as strerror gives them here, and the
    // profile's own sentences.
    static const std::vector<Phrase> kPhrases = [] {
        std::vector<Phrase> p = {
            {"the name or value cannot be stored (a line break, a NUL, or a name that would not read back)",
             "改行や NUL を含む値、または読み戻せない名前は保存できません"},
            {"its folder does not exist", "フォルダーがありません"},
            {"it is UTF-8 text, and a profile must be Shift-JIS (convert it with iconv -f UTF-8 -t CP932)",
             "UTF-8 のテキストです。プロファイルは Shift-JIS でなければなりません (iconv -f UTF-8 -t CP932 で変換してください)"},
            {"not a regular file", "通常のファイルではありません"},
            {"cannot make a temporary file beside it", "同じフォルダーに一時ファイルを作れません"},
            {"cannot make the lock", "ロック ファイルを作れません"},
            {"cannot lock", "ロックできません"},
        };
        const std::pair<int, std::string_view> errors[] = {
            {EACCES, "アクセスが拒否されました"},
            {EPERM, "許可されていない操作です"},
            {ENOENT, "そのようなファイルやフォルダーはありません"},
            {EISDIR, "フォルダーです"},
            {ENOTDIR, "フォルダーではありません"},
            {ENOSPC, "ディスクに空きがありません"},
            {EDQUOT, "ディスクの割り当てを超えました"},
            {EROFS, "読み取り専用のファイル システムです"},
            {EIO, "入出力エラーです"},
            {ELOOP, "シンボリック リンクが多すぎます"},
            {ENAMETOOLONG, "ファイル名が長すぎます"},
            {EFBIG, "ファイルが大きすぎます"},
            {EBUSY, "使用中です"},
            {ETXTBSY, "使用中です"},
        };
        for (const auto& [code, japanese] : errors) p.push_back({std::strerror(code), japanese});
        return p;
    }();
    // The reason is UTF-8 (host paths among it); the phrases are ASCII, so they are found in
    // its CP932 form too.
    std::string out = win16::Utf8ToCp932(reason).value_or("?");
    for (const Phrase& phrase : kPhrases) {
        if (phrase.english.empty()) continue;
        const std::string japanese = Cp932(phrase.japanese);
        for (std::size_t at = out.find(phrase.english); at != std::string::npos;
             at = out.find(phrase.english, at + japanese.size()))
            out.replace(at, phrase.english.size(), japanese);
    }
    return out;
}

}  // namespace win16::kernel
