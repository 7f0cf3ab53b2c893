/*
 * Gives out what a target (main window, slide or enlarged tab) shows, as clipboard content, files
 * or a printed page. Pictures start from SurfaceOf. Values start from DataTables, whose entries
 * are closures that write a table piece by piece into a sink. Since a table can be written more
 * than once, a copy or save of values first counts its bytes, checks them against the room there
 * is, and only then writes. Saving to a file starts with AskFileName, where an empty name ends it,
 * and an existing file is replaced only after a question.
 */
#include "graphs/graph_export.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "app/char_constants.h"
#include "params/guarded_write.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/graph_pictures.h"
#include "platform/surface.h"
#include "graphs/enlarged_boxes.h"
#include "graphs/graph_svg.h"
#include "graphs/run_record.h"
#include "graphs/run_tables.h"
#include "graphs/slide_replay.h"
#include "graphs/tab_separated.h"
#include "graphs/worksheet_caption.h"

namespace vantrel {

namespace {

// Only `text` is folded to lower case, and only A to Z, so `end` must be given in lower case:
// "A.CSV" ends with ".csv", but nothing ends with ".CSV".
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char a = text[text.size() - end.size() + i], b = end[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string WithoutExtension(const std::string& path, const std::string& extension) {
    return EndsWithNoCase(path, extension) ? path.substr(0, path.size() - extension.size()) : path;
}

// Returns the empty text when the clock cannot be converted. strftime's 0 must be tested, since
// the buffer's content is then undefined.
std::string LocalDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local) == 0) return {};
    return buffer;
}

}  // namespace

// m_pictures, m_today, m_commentLines and m_available are no arguments here. The methods that use
// them test them first, and fall back or do less when they are not set.
GraphExport::GraphExport(const RunRecord& record, const SlideReplay& replay, Surface& frmMain,
                         Surface& picSnapShot, EnlargedBoxes& enlarged, const AppState& state,
                         Desktop& desktop)
    : m_record(record),
      m_replay(replay),
      m_frmMain(frmMain),
      m_picSnapShot(picSnapShot),
      m_enlarged(enlarged),
      m_state(state),
      m_desktop(desktop) {}

// The picture items need no run, while the other three read recorded values and so appear only
// when HasData finds some for this target.
std::vector<std::string> GraphExport::MenuItems(const GraphTarget& target) const {
    std::vector<std::string> items{kCopyPicture, kSavePictureAs};
    if (HasData(target)) {
        items.emplace_back(kSavePictureAsSvg);
        items.emplace_back(kSaveDataAs);
        items.emplace_back(kCopyValues);
    }
    return items;
}

// Items are told apart by their text, so `item` must be exactly one that MenuItems gave; any other
// text does nothing.
void GraphExport::Choose(const GraphTarget& target, const std::string& item) {
    if (item == kCopyPicture) CopyPicture(target);
    if (item == kSavePictureAs) SavePictureAs(target);
    if (item == kSaveDataAs) SaveDataAs(target);
    if (item == kSavePictureAsSvg) SavePictureAsSvg(target);
    if (item == kCopyValues) CopyValues(target);
}

// The clock can be replaced through m_today. The report lines are asked for only once recording
// has ended.
PictureCaption GraphExport::Caption() const {
    PictureCaption caption = MakeWorksheetCaption(m_record, m_state, m_today ? m_today() : LocalDate());
    if (m_commentLines && !m_record.Recording()) caption.report = m_commentLines();
    return caption;
}

// Each table gets a converter of its own, finished before the next one starts, so no state passes
// from table to table. The separating newline goes straight to the sink: three tables get two of
// them.
void GraphExport::WriteValuesText(const GraphTarget& target, const TableSink& sink) const {
    bool first = true;
    for (const DataTable& table : DataTables(target)) {
        if (!first) sink("\n");
        first = false;
        TabSeparated text(sink);
        table.write([&text](std::string_view piece) { text.Feed(piece); });
        text.Finish();
    }
}

// Runs the full conversion but keeps only the lengths. The count matches the later text because
// both take the same path, provided that the record does not change in between.
std::uint64_t GraphExport::ValuesBytes(const GraphTarget& target) const {
    std::uint64_t bytes = 0;
    WriteValuesText(target, [&bytes](std::string_view piece) { bytes += piece.size(); });
    return bytes;
}

// Holds the whole text in memory without the check for room that CopyValues makes.
std::string GraphExport::ValuesText(const GraphTarget& target) const {
    std::string text;
    WriteValuesText(target, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

// The surface lends only its size and back colour; the content comes from the record and the
// replay. Without a surface the text is empty.
std::string GraphExport::SvgText(const GraphTarget& target) const {
    Surface* surface = SurfaceOf(target);
    if (!surface) return {};
    return GraphSvg(m_record, m_replay, target, surface->Width(), surface->Height(), surface->BackColor(),
                    m_projector);
}

void GraphExport::CopyValues(const GraphTarget& target) {
    if (!m_pictures || !HasData(target)) return;
    const char* what = "The values could not be copied.";
    try {
        // Counted first: a text that would not fit is never made, since
        // beyond the program's memory the kernel ends it, run and all.
        const std::uint64_t bytes = ValuesBytes(target);
        // The text and what the clipboard needs for it must together fit in half of the available
        // memory. With 1000 bytes available the room is 500: a text of 200 that needs 250 more
        // passes with 450, one that needs 350 more is refused.
        const std::uint64_t needed = bytes + m_pictures->ClipboardBytes(bytes);
        const std::uint64_t room = (m_available ? m_available() : AvailableMemoryBytes()) / 2;
        if (needed > room) {
            Report(what, "", TooLargeToCopyReason(bytes, needed, room));
            return;
        }
        std::string text;
        // Reserving the counted size avoids regrowth, during which the old and the new buffer
        // would exist together and exceed the estimate.
        text.reserve(static_cast<std::size_t>(bytes));
        WriteValuesText(target, [&text](std::string_view piece) { text.append(piece); });
        m_pictures->CopyText(text);
    } catch (const std::bad_alloc&) {
        Report(what, "", "Out of memory");
    } catch (const std::length_error&) {
        // reserve throws this, not bad_alloc, when the count is beyond the longest possible
        // string.
        Report(what, "", "Out of memory");
    }
}

void GraphExport::SavePictureAsSvg(const GraphTarget& target) {
    if (!HasData(target) || !SurfaceOf(target)) return;
    // The SVG is composed as text and does not need m_pictures; without it only the proposed
    // folder is lost.
    const std::string folder = m_pictures ? m_pictures->PicturesFolder() : std::string();
    const std::string path = AskFileName(folder, ProposedName(target, ".svg"), "SVG picture (*.svg)", ".svg");
    if (path.empty()) return;
    // AskFileName may have added the extension after the dialog closed, so the final path is
    // tested here and not left to the dialog.
    if (files::IsFile(path) && !ConfirmOverwrite({path})) return;
    try {
        WriteAskingFirst(m_desktop, path, SvgText(target), nullptr);
    } catch (const AppError& e) {
        Report("The picture could not be saved.", path, e.Description());
    } catch (const std::bad_alloc&) {
        Report("The picture could not be saved.", path, "Out of memory");
    }
}

void GraphExport::ExportPdf(const GraphTarget& target) {
    Surface* surface = SurfaceOf(target);
    if (!m_pictures || !surface) return;
    const std::string path = AskFileName(m_pictures->DocumentsFolder(), ProposedName(target, ".pdf"),
                                         "PDF document (*.pdf)", ".pdf");
    if (path.empty()) return;
    if (files::IsFile(path) && !ConfirmOverwrite({path})) return;
    try {
        // The PDF is complete before the write is entered, so an error while making it leaves an
        // existing file as it was.
        WriteAskingFirst(m_desktop, path, m_pictures->PdfBytes(*surface, Caption()), nullptr);
    } catch (const AppError& e) {
        Report("The PDF could not be saved.", path, e.Description());
    }
}

void GraphExport::Print(const GraphTarget& target) {
    Surface* surface = SurfaceOf(target);
    if (!m_pictures || !surface) return;
    try {
        m_pictures->PrintPage(*surface, Caption());
    } catch (const AppError& e) {
        // The empty path leaves out the middle line of the box, as no file is involved.
        Report("The graphs could not be printed.", "", e.Description());
    }
}

std::string GraphExport::ProposedName(const GraphTarget& target, const std::string& extension) const {
    // The graphs are the last run's; before any run, the shown problem's.
    std::string problem = m_record.ProblemFolderName();
    if (problem.empty()) problem = m_state.CurrentProblem.FolderName;
    if (problem.empty()) problem = "vantrel";
    // For the problem "coil", tab 3 and ".svg" the name is "coil-enlarged-3.svg".
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            return problem + "-main" + extension;
        case GraphTarget::Kind::Slide:
            return problem + "-slide" + extension;
        case GraphTarget::Kind::Enlarged:
            return problem + "-enlarged-" + std::to_string(target.index) + extension;
    }
    return problem + extension;
}

// Each kind has its own source: the main window takes anything the record holds, the slide the
// graphs now on it, and a tab only graphs that bear its number. A run that kept just a series or a
// trail thus has data for the main window but for no tab.
bool GraphExport::HasData(const GraphTarget& target) const {
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            return m_record.HasData();
        case GraphTarget::Kind::Slide:
            return !m_replay.GraphsOnSlide().empty();
        case GraphTarget::Kind::Enlarged:
            for (const RunRecord::Graph& g : m_record.Graphs())
                if (g.function_number == target.index) return true;
            return false;
    }
    return false;
}

// Building the list writes nothing. The closures read the record and the replay when they are run,
// so they must be used before either changes; counting and writing on different states would give
// different bytes.
std::vector<GraphExport::DataTable> GraphExport::DataTables(const GraphTarget& target) const {
    std::vector<DataTable> tables;
    if (!HasData(target)) return tables;
    // Capturing this local reference by reference binds the closures to the record itself, so they
    // stay valid after the function returns.
    const RunRecord& record = m_record;
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            // One kind is written, the first present: graphs, else series, else the trail. The
            // last branch needs no test because HasData has already found something.
            if (!m_record.Graphs().empty()) {
                for (std::int16_t n : QuantitiesKept(m_record)) {
                    std::string suffix = "-";
                    // The quantity's word keeps the file names apart: "charge" turns
                    // "coil-main.csv" into "coil-main-charge.csv".
                    suffix += m_record.QuantityOf(n).word;
                    tables.push_back({std::move(suffix), [&record, n](const TableSink& sink) {
                                          WriteGraphTable(record, GraphsOf(record, n), sink);
                                      }});
                }
            } else if (!m_record.SeriesKept().empty()) {
                tables.push_back({"", [&record](const TableSink& sink) { WriteSeriesTable(record, sink); }});
            } else {
                tables.push_back({"", [&record](const TableSink& sink) { WriteTrailTable(record, sink); }});
            }
            break;
        case GraphTarget::Kind::Slide: {
            const SlideReplay& replay = m_replay;
            tables.push_back({"", [&record, &replay](const TableSink& sink) {
                                  WriteGraphTable(record, replay.GraphsOnSlide(), sink);
                              }});
            break;
        }
        case GraphTarget::Kind::Enlarged: {
            // The cast loses nothing: HasData has matched the index with a recorded graph number,
            // which is 16 bits wide.
            const auto n = static_cast<std::int16_t>(target.index);
            tables.push_back(
                {"", [&record, n](const TableSink& sink) { WriteGraphTable(record, GraphsOf(record, n), sink); }});
            break;
        }
    }
    return tables;
}

// Builds each table whole in memory and without the comment block, unlike SaveDataAs.
std::vector<GraphExport::DataFile> GraphExport::DataFiles(const GraphTarget& target) const {
    std::vector<DataFile> files;
    for (const DataTable& table : DataTables(target)) {
        std::string text;
        table.write([&](std::string_view piece) { text.append(piece); });
        files.push_back({table.suffix, std::move(text)});
    }
    return files;
}

Surface* GraphExport::SurfaceOf(const GraphTarget& target) const {
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            return &m_frmMain;
        case GraphTarget::Kind::Slide:
            return &m_picSnapShot;
        case GraphTarget::Kind::Enlarged:
            // Tested here because the boxes' own operator raises an error; a null result lets the
            // callers simply do nothing.
            if (target.index < 0 || target.index >= m_enlarged.Count()) return nullptr;
            return &m_enlarged[target.index];
    }
    return nullptr;
}

void GraphExport::CopyPicture(const GraphTarget& target) {
    Surface* surface = SurfaceOf(target);
    if (!m_pictures || !surface) return;
    m_pictures->CopyPicture(*surface);
}

void GraphExport::SavePictureAs(const GraphTarget& target) {
    Surface* surface = SurfaceOf(target);
    if (!m_pictures || !surface) return;
    const std::string path =
        AskFileName(m_pictures->PicturesFolder(), ProposedName(target, ".png"), "PNG image (*.png)", ".png");
    if (path.empty()) return;
    if (files::IsFile(path) && !ConfirmOverwrite({path})) return;
    try {
        // The PNG is made before the check for room, since its size is known only then. When Fits
        // refuses, it has already told the user why.
        const std::string png = m_pictures->CaptionedPngBytes(*surface, Caption());
        if (!Fits("The picture takes ", "The picture could not be saved.", {path}, png.size())) return;
        WriteAskingFirst(m_desktop, path, png, nullptr);
    } catch (const AppError& e) {
        Report("The picture could not be saved.", path, e.Description());
    }
}

std::string GraphExport::CommentBlock() const {
    // A run still going has no report of its own yet.
    if (!m_commentLines || m_record.Recording()) return {};
    std::string block;
    // Every line gets its own mark and line end: "a" and "b" become "# a\r\n# b\r\n".
    for (const std::string& line : m_commentLines()) block += "# " + line + "\r\n";
    return block;
}

void GraphExport::SaveDataAs(const GraphTarget& target) {
    if (!HasData(target)) return;
    const std::string folder = m_pictures ? m_pictures->DocumentsFolder() : std::string();
    const std::string chosen = AskFileName(folder, ProposedName(target, ".csv"), "CSV table (*.csv)", ".csv");
    if (chosen.empty()) return;

    // The tables are never built whole: each is written a row at a time
    // through the file's bounded buffer, after counting its bytes so that
    // one that would not fit is refused before anything is written.
    const std::vector<DataTable> tables = DataTables(target);
    // The tables of several quantities are named after the chosen name.
    const std::string stem = WithoutExtension(chosen, ".csv");
    // Keeps the extension as the user typed it: "run.CSV" splits into "run" and ".CSV", and the
    // suffix "-charge" gives "run-charge.CSV".
    const std::string extension = chosen.substr(stem.size());
    std::vector<std::string> paths, existing;
    for (const DataTable& table : tables) {
        paths.push_back(stem + table.suffix + extension);
        if (files::IsFile(paths.back())) existing.push_back(paths.back());
    }
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    // Fetched once, so that the block counted and the block written are the same text.
    const std::string comments = CommentBlock();
    try {
        for (const DataTable& table : tables) {
            // Every file repeats the block, so every size includes it: tables of 300 and 500 bytes
            // with a block of 40 give 340 and 540, 880 in total.
            std::uint64_t size = comments.size();
            table.write([&](std::string_view piece) { size += piece.size(); });
            sizes.push_back(size);
            total += size;
        }
    } catch (const std::bad_alloc&) {
        Report("The data could not be saved.", chosen, "Out of memory");
        return;
    }
    // Comes before the overwrite question, so that nobody agrees to replace files for a save that
    // is then refused.
    if (!Fits(tables.size() == 1 ? "The table takes " : "The tables take ", "The data could not be saved.", paths,
              total))
        return;
    // One question names all the files in the way; a No ends the save before the first of them is
    // touched.
    if (!existing.empty() && !ConfirmOverwrite(existing)) return;
    // Any failure ends the loop: tables already written stay on disk and later ones are not begun.
    // The box names the path that failed.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        try {
            // A link that leads out and is not to be followed stops the save.
            if (!WriteAskingFirst(
                    m_desktop, paths[i], sizes[i],
                    [&](files::ByteSink& file) {
                        file.Write(comments);
                        tables[i].write([&](std::string_view piece) { file.Write(piece); });
                    },
                    nullptr))
                return;
        } catch (const AppError& e) {
            Report("The data could not be saved.", paths[i], e.Description());
            return;
        } catch (const std::bad_alloc&) {
            Report("The data could not be saved.", paths[i], "Out of memory");
            return;
        }
    }
}

namespace {

// "a.csv" gives ".", "/a.csv" gives "/" and "/x/a.csv" gives "/x". The root keeps its separator,
// as it would otherwise become the empty text.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(files::kSeparators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

// `what` must end with a blank, because the size follows it directly.
std::string GraphExport::TooLargeReason(const char* what, std::uint64_t needed, std::uint64_t room) {
    return what + files::SizeText(needed) + ", and only " + files::SizeText(room) + " " + (room == 1 ? "is" : "are") +
           " free there.";
}

// The menu item is named through its constant, so the advice keeps matching the menu.
std::string GraphExport::TooLargeToCopyReason(std::uint64_t text, std::uint64_t needed, std::uint64_t room) {
    return "The values take " + files::SizeText(text) + " as text, and copying them needs " + files::SizeText(needed) +
           " of memory; the program may take only " + files::SizeText(room) +
           " more now. " + kSaveDataAs + " writes them to files instead.";
}

// Only the first path's folder is asked for its room, so all paths must lie in one folder, as
// those built from one stem do. Exactly enough room passes. Room that cannot be found out counts
// as enough, and the write itself then decides.
bool GraphExport::Fits(const char* what, const std::string& report, const std::vector<std::string>& paths,
                       std::uint64_t needed) {
    if (paths.empty()) return true;
    const std::optional<std::uint64_t> room = files::RoomForFileIn(FolderOf(paths.front()));
    if (!room || needed <= *room) return true;
    std::string shown;
    for (const std::string& path : paths) shown += (shown.empty() ? "" : std::string(kCrLf)) + path;
    Report(report, shown, TooLargeReason(what, needed, *room));
    return false;
}

std::string GraphExport::AskFileName(const std::string& folder, const std::string& name,
                                     const std::string& filter, const std::string& extension) {
    CommonDialog dialog;
    dialog.FileName = folder.empty() ? name : folder + files::kSeparator + name;
    // Makes a cancelled dialog arrive as the kCancel error, which the handler below tells apart
    // from a real failure. Both return the empty text, but only the failure shows a box.
    dialog.CancelError = true;
    dialog.Filter = filter;
    try {
        m_desktop.ShowSave(dialog);
    } catch (const AppError& e) {
        if (e.Number() != err::kCancel)
            Report("The file could not be chosen.", dialog.FileName, e.Description());
        return {};
    }
    std::string path = dialog.FileName;
    if (path.empty()) return {};
    // "run" becomes "run.csv", while "run.CSV" stays as it is.
    if (!EndsWithNoCase(path, extension)) path += extension;
    return path;
}

bool GraphExport::ConfirmOverwrite(const std::vector<std::string>& paths) {
    std::string question = "File ";
    for (const std::string& p : paths) question += std::string(kCrLf) + p;
    question += std::string(kCrLf) + "is already exist ... Overwrite?";
    // Any answer other than Yes counts as a refusal.
    return m_desktop.MsgBox(question, vbYesNo) == vbYes;
}

void GraphExport::Report(const std::string& what, const std::string& path, const std::string& reason) {
    const std::string crlf(kCrLf);
    m_desktop.MsgBox(path.empty() ? what + crlf + reason : what + crlf + path + crlf + reason);
}

}  // namespace vantrel
