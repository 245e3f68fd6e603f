/*
 * resolve sets the mode by whether the marker is a regular file in the program folder. It then
 * takes the drop folder from the first line of DropFolder.txt in the settings folder when that
 * line is an absolute path to an existing folder, and otherwise records the line as missing. The
 * folder getters choose among the ProgramFolders by mode. chooseDropFolder checks the folder,
 * makes its archive and writes the setting before it changes any member.
 */
#include "common/ProgramPaths.h"

#include <system_error>

#include "common/TextFile.h"

namespace korvane {
namespace fs = std::filesystem;

ProgramPaths ProgramPaths::resolve(const ProgramFolders &folders)
{
    ProgramPaths p;
    p.folders_ = folders;
    std::error_code ec;
    p.mode_ = fs::is_regular_file(folders.program / kPortableMarker, ec) ? Mode::Portable
                                                                          : Mode::Installed;
    p.dropFolder_ = p.defaultDropFolder();
    // settingsFile depends on mode_, so the mode has to be set first.
    const auto lines = readTextLines(p.settingsFile(kDropFolderFile).string());
    // An unreadable or empty file, or a blank first line, keeps the default without recording a
    // missing folder.
    if (lines && !lines->empty() && !lines->front().empty()) {
        const fs::path chosen(lines->front());
        // A relative path is recorded as missing too, even when it names an existing folder.
        if (chosen.is_absolute() && fs::is_directory(chosen, ec))
            p.dropFolder_ = chosen;
        else
            p.missingDropFolder_ = chosen;
    }
    return p;
}

const fs::path &ProgramPaths::settingsFolder() const
{
    return portable() ? folders_.program : folders_.userConfig;
}

const fs::path &ProgramPaths::documentsFolder() const
{
    return portable() ? folders_.program : folders_.installedData;
}

fs::path ProgramPaths::defaultDropFolder() const
{
    return portable() ? folders_.program : folders_.userData / kIncomingFolder;
}

std::optional<std::string> ProgramPaths::makeSettingsFolder() const
{
    std::error_code ec;
    fs::create_directories(settingsFolder(), ec);
    if (ec)
        return ec.message();
    return std::nullopt;
}

std::optional<std::string> ProgramPaths::makeDropFolder(bool *archiveExisted) const
{
    std::error_code ec;
    const fs::path archive = dropFolder_ / "OldCSVs";
    const bool existed = fs::is_directory(archive, ec);
    if (archiveExisted)
        *archiveExisted = existed;
    if (existed)
        return std::nullopt;
    // create_directories makes the drop folder and its archive in one call.
    fs::create_directories(archive, ec);
    if (ec)
        return ec.message();
    return std::nullopt;
}

std::optional<std::string> ProgramPaths::chooseDropFolder(const fs::path &folder)
{
    std::error_code ec;
    // weakly_canonical resolves links and "." or ".." parts, so the equivalence test and the
    // remembered text use the resolved path.
    const fs::path chosen = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const auto refused = [&](const std::string &why) -> std::optional<std::string> {
        return "The folder '" + folder.string() + "' can not be the drop folder: " + why;
    };
    if (ec || !fs::is_directory(chosen, ec))
        return refused("it is not a folder.");
    // equivalent catches the program folder reached under another name, such as through a link.
    if (!portable() && fs::equivalent(chosen, folders_.program, ec))
        return refused("nothing is written into the folder of an installed program.");
    const fs::path archive = chosen / "OldCSVs";
    if (!fs::is_directory(archive, ec)) {
        fs::create_directory(archive, ec);
        if (ec)
            return refused("its archive folder \"OldCSVs\" could not be made (" + ec.message() +
                           ").");
    }
    if (auto failure = makeSettingsFolder())
        return "The drop folder could not be remembered in '" + settingsFolder().string() +
               "': " + *failure;
    const std::string remembered = settingsFile(kDropFolderFile).string();
    // Written with CRLF; readTextLines splits on both CR and LF, so resolve reads the path back
    // intact.
    if (auto failure = writeTextFile(remembered, chosen.string() + "\r\n"))
        return "The drop folder could not be remembered in '" + remembered + "': " + *failure;
    // The members change only here, after the setting is written, so a refusal leaves the current
    // drop folder in force.
    dropFolder_ = chosen;
    missingDropFolder_.clear();
    return std::nullopt;
}

} // namespace korvane
