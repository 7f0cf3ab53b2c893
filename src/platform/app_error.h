#pragma once

#include <stdexcept>
#include <string>

namespace vantrel {

// The program's numbered errors. The numbers follow the classic runtime's
// numbering so that messages read the same as users' notes about them.
namespace err {
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidArgument = 5;
inline constexpr int kCancel = 32755;
}  // namespace err

// A failure: a number and a description. Context lines are appended to the
// description on the way up; the number never changes.
class AppError : public std::exception {
public:
    AppError(int number, std::string description)
        : m_number(number), m_description(std::move(description)) {}

    int Number() const noexcept { return m_number; }
    const std::string& Description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    int m_number;
    std::string m_description;
};

// Thrown by EndProgram of a desktop that must not end the process (the
// tests' scripted desktop, the fuzz target's), so that no further code of
// the caller runs. It is not an AppError, so no handler of the program
// catches it; it unwinds to whoever dispatched the event. The Qt desktop
// never throws it: its EndProgram ends the process at once (_exit). Should a
// handler still let one escape into the Qt binding, its event guard ends the
// process there.
class ProgramEnded : public std::exception {
public:
    const char* what() const noexcept override { return "program ended"; }
};

}  // namespace vantrel
