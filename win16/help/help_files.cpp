/*
 * Holds help sources in one map for the process and turns them into topics on demand. Installing
 * stores just a view of the source; the first lookup parses it and leaves the result in the map
 * entry, so later lookups do no parsing. Both sides build their key with HelpFileKey, which is why
 * a path and a bare name meet. A pointer from FindHelpFile points into the entry and holds until
 * that name is installed again.
 */
#include <charconv>
#include <map>

#include "help/help.h"
#include "common/cp932.h"

namespace win16::help {
namespace {

struct Installed {
    std::string_view source;
    std::optional<std::vector<Topic>> topics;  // parsed on first use
};

// A static inside the function is built on the first call, so a file can be installed even while
// other globals are still being initialized.
std::map<std::string, Installed>& Files() {
    static std::map<std::string, Installed> files;
    return files;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<Topic> ParseHelpSource(std::string_view utf8) {
    std::vector<Topic> topics;
    bool inTopic = false;
    auto finish = [&] {
        if (!inTopic) return;
        // Empty lines at the end of a topic show nothing.
        std::string& t = topics.back().text;
        while (t.size() >= 2 && t.ends_with("\r\n")) t.resize(t.size() - 2);
    };
    while (!utf8.empty()) {
        std::size_t end = utf8.find('\n');
        std::string_view line = TrimEnd(utf8.substr(0, end));
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (line.starts_with("#")) continue;
        if (line.starts_with("@topic")) {
            finish();
            // Cleared before the header is checked: if the number or title is bad, the lines below
            // it are dropped instead of joining the previous topic.
            inTopic = false;
            std::string_view rest = line.substr(6);
            while (rest.starts_with(" ")) rest.remove_prefix(1);
            DWORD context = 0;
            auto [after, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), context);
            // A number too large for a DWORD also ends here, since from_chars reports it as out of
            // range.
            if (ec != std::errc() || after == rest.data()) continue;
            rest.remove_prefix(static_cast<std::size_t>(after - rest.data()));
            while (rest.starts_with(" ")) rest.remove_prefix(1);
            auto title = win16::Utf8ToCp932(rest);
            if (!title) continue;
            topics.push_back(Topic{context, *title, {}});
            inTopic = true;
            continue;
        }
        if (!inTopic) continue;
        auto text = win16::Utf8ToCp932(line);
        if (!text) continue;
        std::string& t = topics.back().text;
        // Empty lines before the first text show nothing either.
        if (t.empty() && text->empty()) continue;
        // The break goes before a line, not after it, so "A", an empty line and "B" give
        // "A\r\n\r\nB".
        if (!t.empty()) t += "\r\n";
        t += *text;
    }
    finish();
    return topics;
}

std::string HelpFileKey(std::string_view name) {
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<std::uint8_t>(name[i]);
        // The second byte of a double-byte character can be 0x5C, the code of a backslash, so it
        // is skipped and never taken for a separator.
        if (win16::IsCp932Lead(c)) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':') cut = i + 1;
    }
    std::string key(name.substr(std::min(cut, name.size())));
    win16::Cp932AsciiLower(key);
    return key;
}

void InstallHelpFile(std::string_view name, std::string_view utf8Source) {
    Files()[HelpFileKey(name)] = Installed{utf8Source, std::nullopt};
}

const std::vector<Topic>* FindHelpFile(std::string_view name) {
    auto it = Files().find(HelpFileKey(name));
    if (it == Files().end()) return nullptr;
    if (!it->second.topics) it->second.topics = ParseHelpSource(it->second.source);
    return &*it->second.topics;
}

}  // namespace win16::help
