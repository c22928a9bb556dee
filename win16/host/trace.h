// The trace: one line per platform event, for tests, scripts and whoever wants to see what a run
// did. A line is the backend's time in ms, the event's word, then its fields, separated by single
// blanks and ended by a newline ("400 dialog-end 2001 1"). A text field is quoted by TraceText.
// The words are below, one for each event; scripts read them, so a word once written is kept.
#pragma once

#include <string>
#include <string_view>

namespace win16::host {

enum class TraceEvent {
    WindowCreate,        // window-create CLASS TEXT: a window was made
    WindowDestroy,       // window-destroy CLASS TEXT: a window went, after its WM_NCDESTROY
    DialogOpen,          // dialog-open ID: a modal dialog starts
    DialogEnd,           // dialog-end ID RESULT: it ended with EndDialog's result
    DialogFail,          // dialog-fail ID: its template is missing or its window was not made
    MessageBox,          // message-box CAPTION TEXT
    TimerSet,            // timer-set ID ELAPSE
    TimerKill,           // timer-kill ID
    SoundStart,          // sound-start BYTES: the size of the sound's image in memory
    SoundStop,           // sound-stop BYTES: the size of the last sound started, 0 for none
    ProfileWrite,        // profile-write SECTION KEY VALUE: an entry was stored
    ProfileWriteFailed,  // profile-write-failed SECTION KEY REASON: nothing was stored
    HelpOpen,            // help-open FILE CONTEXT: the help window shows a topic
    HelpQuit,            // help-quit: the help window was asked to close
    ScreenResize,        // screen-resize WIDTHxHEIGHT: the screen took a new size
    Beep,                // beep: MessageBeep (a field refused a character, a key did nothing)
    Exit,                // exit CODE: the host program's exit code
};

// The word an event is written with.
constexpr std::string_view TraceWord(TraceEvent event) {
    switch (event) {
        case TraceEvent::WindowCreate: return "window-create";
        case TraceEvent::WindowDestroy: return "window-destroy";
        case TraceEvent::DialogOpen: return "dialog-open";
        case TraceEvent::DialogEnd: return "dialog-end";
        case TraceEvent::DialogFail: return "dialog-fail";
        case TraceEvent::MessageBox: return "message-box";
        case TraceEvent::TimerSet: return "timer-set";
        case TraceEvent::TimerKill: return "timer-kill";
        case TraceEvent::SoundStart: return "sound-start";
        case TraceEvent::SoundStop: return "sound-stop";
        case TraceEvent::ProfileWrite: return "profile-write";
        case TraceEvent::ProfileWriteFailed: return "profile-write-failed";
        case TraceEvent::HelpOpen: return "help-open";
        case TraceEvent::HelpQuit: return "help-quit";
        case TraceEvent::ScreenResize: return "screen-resize";
        case TraceEvent::Beep: return "beep";
        case TraceEvent::Exit: return "exit";
    }
    return "?";
}

// Writes one line of the session's trace, if it has one: the backend's time, the event's word,
// then `fields` as given (already formatted; see TraceText for texts).
void Trace(TraceEvent event, std::string_view fields = {});
// A text field for the trace: CP932 turned into UTF-8, in double quotes, with \" \\ \n \r and
// \xNN escapes.
std::string TraceText(std::string_view cp932);
// Whether the session writes a trace (so that a writer can skip formatting its fields).
bool TraceEnabled();
// Why the trace stopped: a line could not be written (the disk full, the device gone). Empty
// while every line has reached the file.
std::string TraceFailure();

}  // namespace win16::host
