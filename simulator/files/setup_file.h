// The setup file setupfile.bin in the program folder: reading and writing the whole
// setup record, its defaults, the program's start values and the deletions of a
// first run after an installation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "simulator/shared/setup_record.h"

namespace kesto {

inline constexpr const char* kSetupFileName = "setupfile.bin";
inline constexpr const char* kFirstRunMarkerName = "ini.tmp";

// A full-HD screen, for callers that have no screen to ask.
inline constexpr std::int32_t kFallbackScreenWidthTwips = 1920 * 15;
inline constexpr std::int32_t kFallbackScreenHeightTwips = 1080 * 15;

std::filesystem::path SetupFilePath();
std::filesystem::path FirstRunMarkerPath();

// Fills `setup` from the setup file. A missing file is created from the defaults;
// a damaged one (too short, larger than 1 MiB, a colour tag other than 2 or 3, a
// text running past the end) is rebuilt from the defaults after an information
// message. A money amount, rate or balance that is not a finite number takes its
// default, in the file too, after the same message (once for the whole record). A
// read-only file loses that attribute. Any other failure reports the error and
// ends the program.
void ReadSetupFile(SetupRecord& setup, const std::string& dataFolder);

// Writes `setup` whole over the start of the setup file. The new file replaces the
// old one in one step and keeps the old file's bytes beyond the new record (not
// those of a file larger than 1 MiB). A failure reports the error and ends the
// program.
void WriteSetupFile(const SetupRecord& setup);

// The defaults of every setting. Window tops and lefts (except the control panel's
// left) and the two reserved texts keep the values they hold.
void SetDefaultSetup(SetupRecord& setup, const std::string& dataFolder);

// The program's start values; the screen size comes from the main window's screen.
void SetStartupDefaults(StartupValues& values,
                        std::int32_t screenWidthTwips = kFallbackScreenWidthTwips,
                        std::int32_t screenHeightTwips = kFallbackScreenHeightTwips);

// Delete the setup file or the first-run marker when it exists, read-only or not.
// Throw std::filesystem::filesystem_error when a file cannot be deleted.
void DeleteSetupFile();
void DeleteFirstRunMarker();

// The setup record as the file holds it, and back. `decodeSetupRecord` throws
// DamagedSetupFile when the bytes end early or hold an unknown colour tag; bytes
// beyond the record are not read. A text longer than 65535 bytes is stored cut to
// that length, the most its byte count can say.
std::string encodeSetupRecord(const SetupRecord& setup);
SetupRecord decodeSetupRecord(const std::string& bytes);

struct DamagedSetupFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace kesto
