#pragma once
// Where Korvane keeps its files. Portable: the program folder holds the marker file
// "korvane.portable" and everything (settings, help documents, the drop folder of the monitoring)
// lives beside the program, as it always has. Installed: settings in the user's configuration
// folder, help documents in the installed data folder, the drop folder in the user's data folder
// (or where the user chose); nothing is written beside the program.
#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// The folders the desktop names; the platform seam fills them in.
struct ProgramFolders {
    std::filesystem::path program;        // the executable's folder
    std::filesystem::path userConfig;     // e.g. ~/.config/korvane
    std::filesystem::path userData;       // e.g. ~/.local/share/korvane
    std::filesystem::path installedData;  // e.g. /usr/share/korvane
};

class ProgramPaths {
public:
    enum class Mode { Portable, Installed };
    static constexpr const char *kPortableMarker = "korvane.portable";
    static constexpr const char *kDropFolderFile = "DropFolder.txt";
    static constexpr const char *kIncomingFolder = "incoming";

    // Reads the marker and, when there is one, the remembered drop folder. A remembered folder
    // that is no longer a folder leaves the default in force (see missingDropFolder).
    static ProgramPaths resolve(const ProgramFolders &folders);

    Mode mode() const { return mode_; }
    bool portable() const { return mode_ == Mode::Portable; }
    const std::filesystem::path &programFolder() const { return folders_.program; }
    // Where the settings files are read and written.
    const std::filesystem::path &settingsFolder() const;
    // Where ReadMe.txt and the help pictures are read.
    const std::filesystem::path &documentsFolder() const;
    std::filesystem::path settingsFile(const std::string &name) const
    {
        return settingsFolder() / name;
    }
    std::filesystem::path document(const std::string &name) const
    {
        return documentsFolder() / name;
    }

    // The folder the monitoring watches, and the one it watches unless the user chose another.
    const std::filesystem::path &dropFolder() const { return dropFolder_; }
    std::filesystem::path defaultDropFolder() const;
    // A remembered drop folder that was not found at start-up; empty when there was none.
    const std::filesystem::path &missingDropFolder() const { return missingDropFolder_; }

    // Makes the settings folder when it does not exist yet (installed mode, first run); the
    // reason when that fails.
    std::optional<std::string> makeSettingsFolder() const;
    // Makes the drop folder and its archive "OldCSVs" where missing. True when the archive was
    // there already (the folder has been monitored before). The reason when they cannot be made.
    std::optional<std::string> makeDropFolder(bool *archiveExisted = nullptr) const;

    // Takes `folder` as the drop folder and remembers it in the settings folder. Refused, with
    // the text to show, when it is not a folder, when it is the program folder of an installed
    // program, or when its archive cannot be made there; then nothing changes.
    std::optional<std::string> chooseDropFolder(const std::filesystem::path &folder);

private:
    ProgramFolders folders_;
    Mode mode_ = Mode::Portable;
    std::filesystem::path dropFolder_;
    std::filesystem::path missingDropFolder_;
};

} // namespace korvane
