// Telling the user of profile writes that stored nothing. The writes of one window (one dialog's
// save) are gathered, and a single box owned by that window tells which of its entries were
// stored and which were not, once the writes are done: when its modal loop ends, before the
// dialog goes, or when the module next asks for a message.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16::kernel {

// A write of `key` (null: the whole section) in `section` was stored.
void NoteStored(LPCSTR section, LPCSTR key);
// A write stored nothing: `file` as the module named it (a DOS path) and the system's reason,
// in English as stderr has it.
void NoteFailed(LPCSTR section, LPCSTR key, const std::string& file, const std::string& reason);
// Shows the box for the writes gathered, if one of them failed; nothing else.
void TellFailedWrites();

// The reason of a failed write in Japanese (CP932), for the box: the system's error texts and
// the profile's own reasons, whatever stays unknown unchanged.
std::string ReasonInJapanese(const std::string& reason);

}  // namespace win16::kernel
