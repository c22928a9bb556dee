// The help engine's files. A help file is a text source (UTF-8) that the program ships and
// installs under the name modules ask for ("control.hlp"); WinHelp (win16/winhelp.h) shows its
// topics.
//
// The source, line by line: "#" begins a comment line; "@topic NUMBER TITLE" begins the topic
// of that context number; every other line is text of the current topic, shown as it stands
// and wrapped to the window (an empty line is an empty line).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user/text_layout.h"
#include "win16/types.h"

namespace win16::help {

struct Topic {
    DWORD context = 0;
    std::string title;  // CP932
    std::string text;   // CP932, lines joined by CR LF
};

// The topics of a source; a line without a CP932 form, a topic line without a number and text
// before the first topic are left out.
std::vector<Topic> ParseHelpSource(std::string_view utf8);

// Installs a help file for every session of the process (a later one of the same name replaces
// it). Names match without regard to ASCII case, and the folder a caller gives is ignored:
// "C:\WINDOWS\CONTROL.HLP" finds "control.hlp". The source's bytes must outlive the process's
// use of them (embedded data does).
void InstallHelpFile(std::string_view name, std::string_view utf8Source);

// The topics of an installed help file, or null.
const std::vector<Topic>* FindHelpFile(std::string_view name);

// The file part of a help file's name, in lower case: what FindHelpFile matches.
std::string HelpFileKey(std::string_view name);

// The lines the open help window shows its topic's text in, as wrapped at its width; none
// while no help window is open.
std::vector<user::TextLine> ShownTopicLines();

}  // namespace win16::help
