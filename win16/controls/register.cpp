/*
 * Hands USER a table pairing five window class names with their procedures, together with the
 * function that clicks a button.
 */
#include "controls/register.h"

#include "controls/control.h"

namespace win16::controls {

void RegisterControlClasses() {
    static constexpr user::ControlClass kClasses[] = {
        {"BUTTON", ButtonProc}, {"EDIT", EditProc}, {"STATIC", StaticProc},
        {"LISTBOX", ListBoxProc}, {"COMBOBOX", ComboBoxProc},
    };
    user::SetControlClasses({kClasses, &ClickButton});
}

}  // namespace win16::controls
