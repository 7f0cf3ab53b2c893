// Fuzz target for the article parser and the parameter table: the input is
// an article text followed, after a NUL byte, by a script of table
// operations and typed reads whose names and values come from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "platform/app_error.h"
#include "platform/desktop.h"

namespace {

using namespace vantrel;

// A desktop that answers every box with OK and whose yield does nothing.
class QuietDesktop : public Desktop {
public:
    int MsgBox(const std::string&, int style) override { return style == vbYesNo ? vbYes : vbOK; }
    void DoEvents() override {}
    std::string ProgramFolder() override { return "/nonexistent"; }
    [[noreturn]] void EndProgram() override { throw ProgramEnded(); }
    void ShowOpen(CommonDialog&) override {}
    void ShowSave(CommonDialog&) override {}
    void ShowFolderDialog(FolderDialog&) override {}
};

// Takes a short text from the script: a length byte, then that many bytes.
std::string Take(std::string_view& script) {
    if (script.empty()) return {};
    std::size_t n = static_cast<unsigned char>(script.front()) % 24;
    script.remove_prefix(1);
    n = std::min(n, script.size());
    std::string out(script.substr(0, n));
    script.remove_prefix(n);
    return out;
}

void RunScript(std::string_view script, ParameterTable& table) {
    int steps = 0;
    while (!script.empty() && steps++ < 64) {
        unsigned char op = static_cast<unsigned char>(script.front()) % 10;
        script.remove_prefix(1);
        std::string name = Take(script);
        // Names already in the table are the interesting ones.
        if (!name.empty() && table.Count() > 0 && (name[0] & 1))
            name = table.Name(1 + static_cast<unsigned char>(name[0]) % table.Count());
        try {
            switch (op) {
            case 0: (void)table.par_ValueOf(name); break;
            case 1: (void)table.par_DValueOf(name); break;
            case 2: (void)table.par_IValueOf(name); break;
            case 3: (void)table.par_LValueOf(name); break;
            case 4: table.par_Set(name, Take(script), Take(script)); break;
            case 5: table.par_Add(name, Take(script), Take(script)); break;
            case 6: table.par_ChangeIfExist_AddIfNot(name, Take(script), Take(script)); break;
            case 7: table.par_CheckAndAdd(name, Take(script), Take(script)); break;
            case 8:
                if (table.Count() > 0) {
                    int k = 1 + static_cast<int>(name.size()) % table.Count();
                    table.par_Add(table.Name(k), table.Value(k), table.Units(k));
                }
                break;
            case 9: table.par_Clear(); break;
            }
        } catch (const AppError&) {
            // Conversion failures are the expected outcome of bad values.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string article(input.substr(0, split));
    std::string_view script = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    QuietDesktop desktop;
    ParameterTable table;
    std::string word = ParseProblem(article, table, desktop);
    if (word != "TRUE" && word != "empty") __builtin_trap();
    if (word == "empty" && table.Count() != 0) __builtin_trap();
    // Reading back every entry must give its value, or " " for an empty one.
    for (int k = 1; k <= table.Count(); ++k) {
        std::string v = table.par_ValueOf(table.Name(k));
        if (v.empty()) __builtin_trap();
    }
    // The parse is repeatable: the same text again changes no count.
    int n = table.Count();
    ParseProblem(article, table, desktop);
    if (table.Count() != n) __builtin_trap();
    RunScript(script, table);
    return 0;
}
