// The controls' part in a session's start: they give USER their classes (BUTTON, EDIT, STATIC,
// LISTBOX, COMBOBOX) and the pressing of a button, which USER's dialog manager uses.
#pragma once

namespace win16::controls {

void RegisterControlClasses();

}  // namespace win16::controls
