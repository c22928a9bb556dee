/*
 * Puts the settings given on the command line in the place of the profile's entries for one run.
 * OverrideSettings loads the section and file names from the module, then overrides one key for
 * each setting that is present; an absent one is left alone. The formation's name first goes
 * through FormationSetting, which turns it into the CP932 text the saver reads.
 */
#include "app/saver_settings.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "resources/ids.h"
#include "saver/public.h"
#include "session/drive_c.h"
#include "session/profiles.h"
#include "win16/kernel.h"

namespace zanto::app {

std::optional<std::string> FormationSetting(const char* option, const std::string& name, std::string* error) {
    std::string text = name;
    // A colon in second place is enough: C:/CARS/A.ZND passes unchanged, while cars/a.znd is made
    // absolute.
    const bool dos = text.find('\\') != std::string::npos || (text.size() >= 2 && text[1] == ':');
    if (!dos && text.find('/') != std::string::npos)
        text = std::filesystem::absolute(text).lexically_normal().string();
    std::optional<std::string> cp932 = win16::host::drive_c::Cp932(text);
    if (!cp932) {
        if (error) *error = std::string(option) + ": \"" + name + "\" has no Shift-JIS form";
        return std::nullopt;
    }
    // One byte is kept for the ending NUL. The length is that of the CP932 text after the path was
    // made absolute, so a short relative name can still be too long.
    if (cp932->size() > ZND_PATH_BYTES - 1) {
        if (error) *error = std::string(option) + ": the formation's path is longer than 259 bytes";
        return std::nullopt;
    }
    return cp932;
}

bool OverrideSettings(const SaverSettings& settings, win16::HINSTANCE instance, std::string* error) {
    // The section and the file as WinMain and GetIniEntries load them.
    char section[APP_NAME_BYTES] = {};
    char file[INI_FILE_BYTES] = {};
    win16::LoadString(instance, IDS_APPNAME, section, sizeof section);
    win16::LoadString(instance, IDS_INIFILE, file, sizeof file);
    bool ok = true;
    auto set = [&](const char* key, const std::string& value) {
        // After the first failure the remaining overrides are skipped and ok stays false.
        ok = ok && win16::host::profiles::Override(file, section, key, value);
    };
    if (settings.tick) set(szTimerName, std::to_string(*settings.tick));
    if (settings.speed) set(szXSpeedName, std::to_string(*settings.speed));
    if (settings.units) set(szUnit_NumName, std::to_string(*settings.units));
    if (settings.sound) set(szSOUNDOKName, *settings.sound ? "1" : "0");
    if (settings.formation) {
        std::optional<std::string> name = FormationSetting("--formation", *settings.formation, error);
        // FormationSetting has already set the error, which the general message at the end would
        // replace.
        if (!name) return false;
        set(szZNDName, *name);
        // The saver falls back to its built-in formation without a word, as it must for the
        // setting of control.ini; a name given on the command line was meant, and is told.
        win16::OFSTRUCT of;
        // OF_EXIST only tests the file. A failure here is a warning and leaves ok as it is.
        if (!name->empty() && win16::OpenFile(name->c_str(), &of, win16::OF_EXIST) == win16::HFILE_ERROR) {
            std::cerr << "zanto: --formation: " << *settings.formation
                      << (of.nErrCode == 2 || of.nErrCode == 3 ? ": no such file" : ": cannot be opened as a file")
                      << "; the built-in formation runs\n";
        }
    }
    if (!ok && error) *error = "the saver's settings cannot be set for this run";
    return ok;
}

}  // namespace zanto::app
