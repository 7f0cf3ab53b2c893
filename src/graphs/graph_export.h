#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graph_pictures.h"
#include "platform/memory.h"
#include "graphs/run_tables.h"

namespace vantrel {

struct AppState;
class Desktop;
class EnlargedBoxes;
class GraphPictures;
class RunRecord;
class SlideReplay;
class Surface;

// A graph surface: the main window's own, the slide, or enlarged box i.
struct GraphTarget {
    enum class Kind { Main, Slide, Enlarged };
    Kind kind = Kind::Main;
    int index = 0;
};

inline constexpr const char* kCopyPicture = "Copy Picture";
inline constexpr const char* kSavePictureAs = "Save Picture As...";
inline constexpr const char* kSaveDataAs = "Save Data As...";
inline constexpr const char* kSavePictureAsSvg = "Save Picture as SVG...";
inline constexpr const char* kCopyValues = "Copy Values";

// What the context menu of a graph surface offers and does: the picture to
// the clipboard or to a PNG file, and, where the surface shows quantities of
// the last run, their data to CSV tables. Every file is written atomically; a
// failure is reported with its reason.
class GraphExport {
public:
    // One table to write: its name is the chosen name with `suffix` before
    // the extension.
    struct DataFile {
        std::string suffix;
        std::string text;
    };
    // The same, written a row at a time wherever it goes.
    struct DataTable {
        std::string suffix;
        std::function<void(const TableSink&)> write;
    };

    GraphExport(const RunRecord& record, const SlideReplay& replay, Surface& frmMain, Surface& picSnapShot,
                EnlargedBoxes& enlarged, const AppState& state, Desktop& desktop);

    // The toolkit's pictures; without them the picture items do nothing.
    void SetPictures(GraphPictures* pictures) { m_pictures = pictures; }
    // Lines written above each saved table as comments ("# " before each):
    // the last run's report.
    void SetCommentLines(std::function<std::vector<std::string>()> lines) { m_commentLines = std::move(lines); }
    // The comment block a saved table begins with; empty without lines.
    std::string CommentBlock() const;

    std::vector<std::string> MenuItems(const GraphTarget& target) const;
    // Runs the item with that caption.
    void Choose(const GraphTarget& target, const std::string& item);

    // "<problem folder name>-main", "-slide" or "-enlarged-<i>", then the extension.
    std::string ProposedName(const GraphTarget& target, const std::string& extension) const;
    bool HasData(const GraphTarget& target) const;
    // The tables of what the surface shows: one for the slide, a tab, a
    // run's series or its trail; one per quantity for a main window of
    // graphs over a space, each named with "-<quantity>".
    std::vector<DataFile> DataFiles(const GraphTarget& target) const;
    std::vector<DataTable> DataTables(const GraphTarget& target) const;

    // "The tables take 1.5 GiB (1610612736 bytes), and only 1.0 GiB
    // (1073741824 bytes) are free there."
    static std::string TooLargeReason(const char* what, std::uint64_t needed, std::uint64_t room);

    void CopyPicture(const GraphTarget& target);
    void SavePictureAs(const GraphTarget& target);
    void SaveDataAs(const GraphTarget& target);
    // The surface's graphs drawn again from the kept data as SVG.
    void SavePictureAsSvg(const GraphTarget& target);
    // What Save Data As writes, with tabs between the fields, on the
    // clipboard; refused, with the sizes, when the text and the clipboard's
    // copies of it would take more than half of the memory the program may
    // use now (the other half is the window's).
    void CopyValues(const GraphTarget& target);
    std::string ValuesText(const GraphTarget& target) const;
    // The same text a piece at a time, and its length, counted without
    // making it.
    void WriteValuesText(const GraphTarget& target, const TableSink& sink) const;
    std::uint64_t ValuesBytes(const GraphTarget& target) const;
    // What the program may use now; AvailableMemoryBytes() unless set.
    void SetAvailableMemory(MemoryBudget::Measure available) { m_available = std::move(available); }
    // "The values take 1.2 GiB (1288490188 bytes) as text, and copying them
    // needs 4.8 GiB (5153960752 bytes) of memory; the program may take only
    // 1.0 GiB (1073741824 bytes) more now. ..."
    static std::string TooLargeToCopyReason(std::uint64_t text, std::uint64_t needed, std::uint64_t room);
    std::string SvgText(const GraphTarget& target) const;
    // The surface's picture on a worksheet page: to a PDF file, or printed.
    void ExportPdf(const GraphTarget& target);
    void Print(const GraphTarget& target);

    // The caption of every exported picture, dated today.
    PictureCaption Caption() const;
    // Pictures drawn from the kept data follow the view's projector colours.
    void SetProjectorColours(bool on) { m_projector = on; }
    // Today's date as the caption writes it; the clock of the machine unless set.
    void SetToday(std::function<std::string()> today) { m_today = std::move(today); }

private:
    Surface* SurfaceOf(const GraphTarget& target) const;
    // The name chosen in the save dialog, ending in the extension; empty
    // when the user cancelled.
    std::string AskFileName(const std::string& folder, const std::string& name, const std::string& filter,
                            const std::string& extension);
    bool ConfirmOverwrite(const std::vector<std::string>& paths);
    void Report(const std::string& what, const std::string& path, const std::string& reason);
    // Refuses, with the size, a file or files that the folder has no room
    // for; true when they fit (or the room is not known).
    bool Fits(const char* what, const std::string& report, const std::vector<std::string>& paths,
              std::uint64_t needed);

    const RunRecord& m_record;
    const SlideReplay& m_replay;
    Surface& m_frmMain;
    Surface& m_picSnapShot;
    EnlargedBoxes& m_enlarged;
    const AppState& m_state;
    Desktop& m_desktop;
    GraphPictures* m_pictures = nullptr;
    std::function<std::vector<std::string>()> m_commentLines;
    std::function<std::string()> m_today;
    MemoryBudget::Measure m_available;
    bool m_projector = false;
};

}  // namespace vantrel
