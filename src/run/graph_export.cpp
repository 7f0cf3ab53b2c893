/*
 * Copies or saves the picture of a graph and saves the numbers behind it as CSV tables. Choose
 * passes a menu item to one of three actions; for the given target SurfaceOf finds the surface to
 * picture and DataTables the writers of its tables, which produce text only when called. Both
 * saves ask for a name, then check the free room and confirm an overwrite before they write. A
 * cancelled dialog ends an action quietly, while a lack of room or a failed write is told through
 * Report.
 */
#include "run/graph_export.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "app/char_constants.h"
#include "platform/app_error.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/graph_pictures.h"
#include "run/enlarged_boxes.h"
#include "run/run_record.h"
#include "run/run_tables.h"
#include "run/slide_replay.h"

namespace vantrel {

namespace {

// Only the letters A to Z of `text` are lowered, so `end` must be given in lower case: "PLOT.PNG"
// ends with ".png", but nothing would match ".PNG".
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

}  // namespace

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

// The data item appears only when HasData finds something to write; SaveDataAs and DataTables make
// the same check again, so a call that did not come from the menu writes nothing either.
std::vector<std::string> GraphExport::MenuItems(const GraphTarget& target) const {
    std::vector<std::string> items{kCopyPicture, kSavePictureAs};
    if (HasData(target)) items.emplace_back(kSaveDataAs);
    return items;
}

void GraphExport::Choose(const GraphTarget& target, const std::string& item) {
    if (item == kCopyPicture) CopyPicture(target);
    if (item == kSavePictureAs) SavePictureAs(target);
    if (item == kSaveDataAs) SaveDataAs(target);
}

// The name carries the kind of graph, and for an enlarged one its index, so that pictures of one
// problem do not propose the same file: problem "abc" with enlarged graph 2 gives
// "abc-enlarged-2.png".
std::string GraphExport::ProposedName(const GraphTarget& target, const std::string& extension) const {
    // The graphs are the last run's; before any run, the shown problem's.
    std::string problem = m_record.ProblemFolderName();
    if (problem.empty()) problem = m_state.CurrentProblem.FolderName;
    if (problem.empty()) problem = "vantrel";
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

bool GraphExport::HasData(const GraphTarget& target) const {
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            return m_record.HasData();
        case GraphTarget::Kind::Slide:
            return !m_replay.GraphsOnSlide().empty();
        case GraphTarget::Kind::Enlarged:
            // An enlarged box has data when a recorded graph carries its index as function number,
            // so the two numberings must stay in step.
            for (const RunRecord::Graph& g : m_record.Graphs())
                if (g.function_number == target.index) return true;
            return false;
    }
    return false;
}

// Returns one writer for each table, and none without data. The writers hold references to the
// record and the replay and read them when called, so they must be used before either goes away or
// changes.
std::vector<GraphExport::DataTable> GraphExport::DataTables(const GraphTarget& target) const {
    std::vector<DataTable> tables;
    if (!HasData(target)) return tables;
    const RunRecord& record = m_record;
    switch (target.kind) {
        case GraphTarget::Kind::Main:
            if (!m_record.Graphs().empty()) {
                for (std::int16_t n : QuantitiesKept(m_record)) {
                    // The quantity's word becomes part of the file name even when there is just
                    // one quantity; the single tables of the other cases keep the chosen name
                    // unchanged.
                    std::string suffix = "-";
                    suffix += QuantityOf(n).word;
                    tables.push_back({std::move(suffix), [&record, n](const TableSink& sink) {
                                          WriteGraphTable(record, GraphsOf(record, n), sink);
                                      }});
                }
            } else if (m_record.HasBeats()) {
                tables.push_back({"", [&record](const TableSink& sink) { WriteBeatsTable(record, sink); }});
            } else {
                tables.push_back({"", [&record](const TableSink& sink) { WriteBodiesTable(record, sink); }});
            }
            break;
        case GraphTarget::Kind::Slide: {
            // A local reference is captured in place of `this`, so the writer does not depend on
            // the GraphExport object. The slide's graphs are looked up when the table is written,
            // not here.
            const SlideReplay& replay = m_replay;
            tables.push_back({"", [&record, &replay](const TableSink& sink) {
                                  WriteGraphTable(record, replay.GraphsOnSlide(), sink);
                              }});
            break;
        }
        case GraphTarget::Kind::Enlarged: {
            const auto n = static_cast<std::int16_t>(target.index);
            tables.push_back(
                {"", [&record, n](const TableSink& sink) { WriteGraphTable(record, GraphsOf(record, n), sink); }});
            break;
        }
    }
    return tables;
}

// Builds each table whole in memory and without the comment block, unlike SaveDataAs, which
// streams the same writers to disk.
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
            // An index without a box gives null, which the callers take as nothing to do; indexing
            // m_enlarged directly would raise the subscript error.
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
        // The size of a PNG is known only once it is encoded, so the check for room comes after
        // this and, unlike in SaveDataAs, after the overwrite question.
        const std::string png = m_pictures->PngBytes(*surface);
        if (!Fits("The picture takes ", "The picture could not be saved.", {path}, png.size())) return;
        files::WriteFileAtomic(path, png);
    } catch (const AppError& e) {
        Report("The picture could not be saved.", path, e.Description());
    }
}

// Each line becomes "# line" with CR LF, placed ahead of the table in each saved file. Without a
// source of lines the block is empty and the file starts with the table.
std::string GraphExport::CommentBlock() const {
    // A run still going has no report of its own yet.
    if (!m_commentLines || m_record.Recording()) return {};
    std::string block;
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
    // The ending is kept as the user typed it: "run.CSV" with the suffix "-x" becomes "run-x.CSV".
    const std::string extension = chosen.substr(stem.size());
    std::vector<std::string> paths, existing;
    for (const DataTable& table : tables) {
        paths.push_back(stem + table.suffix + extension);
        if (files::IsFile(paths.back())) existing.push_back(paths.back());
    }
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    const std::string comments = CommentBlock();
    try {
        for (const DataTable& table : tables) {
            // The comment block is repeated in each file, so it counts towards each size.
            std::uint64_t size = comments.size();
            // First pass: the pieces are counted and dropped. The second pass below must produce
            // the same bytes, because the size found here is announced to WriteFileAtomic.
            table.write([&](std::string_view piece) { size += piece.size(); });
            sizes.push_back(size);
            total += size;
        }
    } catch (const std::bad_alloc&) {
        Report("The data could not be saved.", chosen, "Out of memory");
        return;
    }
    // The total of all tables is compared, not each alone, so that a set is not begun when its
    // last files would lack room. The paths differ only in their suffix and so share one folder.
    if (!Fits(tables.size() == 1 ? "The table takes " : "The tables take ", "The data could not be saved.", paths,
              total))
        return;
    // One question covers all the files that exist; a refusal writes none of the tables, not even
    // the new ones.
    if (!existing.empty() && !ConfirmOverwrite(existing)) return;
    // The first failure ends the loop. If the second of three tables fails, the first stays on
    // disk and the third is not tried.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        try {
            files::WriteFileAtomic(paths[i], sizes[i], [&](files::ByteSink& file) {
                file.Write(comments);
                tables[i].write([&](std::string_view piece) { file.Write(piece); });
            });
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

// Below 1024 the plain count is enough; above it the exact count follows the rounded one, so 1536
// gives "1.5 KiB (1536 bytes)".
std::string SizeText(std::uint64_t bytes) {
    const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    if (unit == 0) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    char text[64];
    // The largest 64-bit count gives "16777216.0 TiB" and twenty digits, 43 characters in all, so
    // the buffer holds any result.
    std::snprintf(text, sizeof text, "%.1f %s (%llu bytes)", value, units[unit],
                  static_cast<unsigned long long>(bytes));
    return text;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(files::kSeparators);
    // A bare name means the current folder, and a slash at the very start is kept so that "/a.csv"
    // gives "/" and not an empty path.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

// `what` brings its own trailing space: "The table takes " with 1536 needed and 1 free reads "The
// table takes 1.5 KiB (1536 bytes), and only 1 byte is free there."
std::string GraphExport::TooLargeReason(const char* what, std::uint64_t needed, std::uint64_t room) {
    return what + SizeText(needed) + ", and only " + SizeText(room) + " " + (room == 1 ? "is" : "are") +
           " free there.";
}

bool GraphExport::Fits(const char* what, const std::string& report, const std::vector<std::string>& paths,
                       std::uint64_t needed) {
    if (paths.empty()) return true;
    const std::optional<std::uint64_t> room = files::RoomForFileIn(FolderOf(paths.front()));
    // When the room cannot be found out the save goes ahead, and a write that fails is reported by
    // the caller. A file that fills the room exactly still fits.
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
    dialog.CancelError = true;
    dialog.Filter = filter;
    try {
        m_desktop.ShowSave(dialog);
    } catch (const AppError& e) {
        // A cancel arrives as an error too, but is the user's choice and gets no message. Either
        // way the empty result tells the caller to stop.
        if (e.Number() != err::kCancel)
            Report("The file could not be chosen.", dialog.FileName, e.Description());
        return {};
    }
    std::string path = dialog.FileName;
    if (path.empty()) return {};
    // A different ending is kept and added to: "plot.txt" becomes "plot.txt.png". The name can
    // thus differ from the one the dialog saw, so the callers look for an existing file only after
    // this.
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
    m_desktop.MsgBox(what + std::string(kCrLf) + path + std::string(kCrLf) + reason);
}

}  // namespace vantrel
