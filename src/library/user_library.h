#pragma once

#include <string>
#include <vector>

namespace vantrel {

// What decides the library folder the program works on, as plain values: the
// Qt binding fills it from the running process, a test from anything.
struct LibraryRequest {
    std::string executableFolder;        // the folder that holds the executable
    std::vector<std::string> arguments;  // the command line after the program's name
    std::string libraryVariable;         // VANTREL_LIBRARY; empty when not set
    std::string xdgDataHome;             // XDG_DATA_HOME; empty when not set
    std::string home;                    // HOME; empty when not set
    std::string programVersion;          // recorded in the per-user library's manifest
};

// The library folder in use (Models and Readme inside), and how it came to be.
struct LibraryChoice {
    enum class Source {
        Given,    // --library or VANTREL_LIBRARY, used as it is
        Shipped,  // the library installed with the program
        PerUser,  // the user's own copy of it
    };
    std::string folder;  // without a trailing separator
    Source source = Source::Shipped;
    std::string shippedFolder;
    // The user's own library folder, when one was wanted (also when it failed).
    std::string userFolder;
    // Why the user's own folder could not be made or filled; the shipped one
    // is in use then. Empty when nothing went wrong.
    std::string error;
    int errorNumber = 0;
    // The files copied into the user's folder at this start, relative to it.
    std::vector<std::string> copied;
};

// The file in the user's library that records the version that last filled
// it (first line) and every shipped file already offered (one relative path
// a line, "/" between folders).
inline constexpr const char kLibraryManifest[] = ".vantrel-library";

// The library installed with the program: the executable's folder when it
// holds Models; else <executable folder>/../share/vantrel when that does (a
// program in /usr/bin, its library in /usr/share/vantrel); else the
// executable's folder.
std::string ShippedLibraryFolder(const std::string& executableFolder);

// Decides the library in use. A folder given with --library (or
// --library=...) wins, else one in VANTREL_LIBRARY; either is used as it is.
// Otherwise the shipped library, when the user may write into it; else the
// user's own library ($XDG_DATA_HOME/vantrel, or ~/.local/share/vantrel),
// made on first start and given every shipped file it was not offered yet
// that the user has no file of. A file the user has is never overwritten and
// one the user deleted is not brought back. When the user's folder cannot be
// made or filled, the shipped library is used and `error` says why. Raises
// nothing.
LibraryChoice ChooseLibrary(const LibraryRequest& request);

// The sentence the program shows once at start when the user's own library
// could not be set up; empty when there is nothing to tell.
std::string LibraryWarning(const LibraryChoice& choice);

}  // namespace vantrel
