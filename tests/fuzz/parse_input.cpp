// The body of the fuzz target for the article parser, the text helpers and
// the parameter table: the input is an article text followed, after a NUL
// byte, by a script of table operations and typed reads whose names and
// values come from the input. Every check that fails traps, so libFuzzer
// keeps the input; the core tests feed the kept inputs through it too.
#include "fuzz/parse_input.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/numbers.h"
#include "params/parameter_table.h"
#include "params/problem_parser.h"
#include "params/text_helpers.h"
#include "platform/app_error.h"
#include "platform/desktop.h"

namespace {

using namespace vantrel;

void (*g_checkFailed)(const char*, int) = nullptr;

void Check(bool condition, const char* what, int line) {
    if (condition) return;
    if (g_checkFailed) g_checkFailed(what, line);
    __builtin_trap();
}
#define CHECK(condition) Check((condition), #condition, __LINE__)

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

// The plain replacement the yielding one must agree with.
std::string ReferenceReplace(const std::string& text, const std::string& find, const std::string& with) {
    if (find.empty()) return text;
    std::string out;
    std::size_t scan = 0;
    for (;;) {
        std::size_t at = text.find(find, scan);
        if (at == std::string::npos) break;
        out.append(text, scan, at - scan);
        out += with;
        scan = at + find.size();
    }
    out.append(text, scan);
    return out;
}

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

std::string Shown(const std::string& value) { return value.empty() ? std::string(" ") : value; }

bool HasAny(const std::string& s, std::string_view chars) { return s.find_first_of(chars) != std::string::npos; }
bool Trimmed(const std::string& s) { return s.empty() || (s.front() != ' ' && s.back() != ' '); }

// What the parser may put into the table: names never empty; no field with
// a line end or a tab (a block is one line) or with blanks around it; no ';'
// anywhere, no '=' in a name, no ',' in a value.
void CheckParsedEntries(const ParameterTable& table) {
    for (int k = 1; k <= table.Count(); ++k) {
        const std::string& name = table.Name(k);
        const std::string& value = table.Value(k);
        const std::string& units = table.Units(k);
        CHECK(!name.empty());
        CHECK(!HasAny(name, "\r\n\t;="));
        CHECK(!HasAny(value, "\r\n\t;,"));
        CHECK(!HasAny(units, "\r\n\t;"));
        CHECK(Trimmed(name) && Trimmed(value) && Trimmed(units));
    }
}

// The typed reads agree with each other: a value that reads as a 16-bit
// integer reads as the same 32-bit integer, and that one as the double it
// rounds from; every double read is finite. Failures are AppErrors only.
void CheckTypedReads(const ParameterTable& table, const std::string& name) {
    bool haveD = false, haveL = false;
    double d = 0;
    std::int32_t l = 0;
    try {
        d = table.par_DValueOf(name);
        haveD = true;
        CHECK(std::isfinite(d));
    } catch (const AppError&) {
    }
    try {
        l = table.par_LValueOf(name);
        haveL = true;
        CHECK(haveD && CLng(d) == l);
    } catch (const AppError&) {
    }
    try {
        std::int16_t i = table.par_IValueOf(name);
        CHECK(haveL && i == l);
    } catch (const AppError&) {
    }
    if (table.par_ValueOf(name).empty()) CHECK(!haveD);
}

void RunScript(std::string_view script, ParameterTable& table, Desktop& desktop) {
    int steps = 0;
    while (!script.empty() && steps++ < 64) {
        unsigned char op = static_cast<unsigned char>(script.front()) % 12;
        script.remove_prefix(1);
        std::string name = Take(script);
        // Names already in the table are the interesting ones.
        if (!name.empty() && table.Count() > 0 && (name[0] & 1))
            name = table.Name(1 + static_cast<unsigned char>(name[0]) % table.Count());
        const bool known = !table.par_ValueOf(name).empty();
        const int before = table.Count();
        try {
            switch (op) {
            case 0: {
                // The index agrees with a scan for the last entry of the name.
                std::string expected;
                for (int k = 1; k <= table.Count(); ++k)
                    if (table.Name(k) == name) expected = Shown(table.Value(k));
                CHECK(table.par_ValueOf(name) == expected);
                break;
            }
            case 1:
            case 2:
            case 3: CheckTypedReads(table, name); break;
            case 4: {
                std::string value = Take(script), units = Take(script);
                table.par_Set(name, value, units);
                CHECK(table.Count() == before);
                CHECK(table.par_ValueOf(name) == (known ? Shown(value) : ""));
                break;
            }
            case 5: {
                std::string value = Take(script);
                table.par_Add(name, value, Take(script));
                CHECK(table.Count() == before + 1);
                CHECK(table.Name(table.Count()) == name && table.par_ValueOf(name) == Shown(value));
                break;
            }
            case 6: {
                std::string value = Take(script);
                table.par_ChangeIfExist_AddIfNot(name, value, Take(script));
                CHECK(table.Count() == before + (known ? 0 : 1));
                CHECK(table.par_ValueOf(name) == Shown(value));
                break;
            }
            case 7: {
                const std::string old = table.par_ValueOf(name);
                std::string value = Take(script);
                table.par_CheckAndAdd(name, value, Take(script));
                CHECK(table.Count() == before + (known ? 0 : 1));
                CHECK(table.par_ValueOf(name) == (old.empty() || old == " " ? Shown(value) : old));
                break;
            }
            case 8:
                if (table.Count() > 0) {
                    // An entry of the table copied onto its own end.
                    int k = 1 + static_cast<int>(name.size()) % table.Count();
                    table.par_Add(table.Name(k), table.Value(k), table.Units(k));
                    CHECK(table.Name(table.Count()) == table.Name(k));
                    CHECK(table.Value(table.Count()) == table.Value(k));
                }
                break;
            case 9:
                table.par_Clear();
                CHECK(table.Count() == 0 && table.par_ValueOf(name).empty());
                break;
            case 10: {
                std::string find = Take(script), with = Take(script);
                CHECK(ReplaceAll(name, find, with, desktop) == ReferenceReplace(name, find, with));
                break;
            }
            case 11: {
                std::string expected = ReferenceReplace(name, "&amp;", "&");
                expected = ReferenceReplace(expected, "&lt;", "<");
                expected = ReferenceReplace(expected, "&gt;", ">");
                expected = ReferenceReplace(expected, "&nbsp;", " ");
                CHECK(HtmlToText(name, desktop) == expected);
                break;
            }
            }
        } catch (const AppError&) {
            // Conversion failures are the expected outcome of bad values;
            // nothing but AppError may leave a table operation.
        }
    }
    // Entries past either end are refused, not read.
    for (int k : {-1, table.Count() + 1}) {
        bool refused = false;
        try {
            (void)table.Name(k);
        } catch (const AppError& e) {
            refused = e.Number() == err::kSubscriptOutOfRange;
        }
        CHECK(refused);
    }
}

bool SameTables(const ParameterTable& a, const ParameterTable& b) {
    if (a.Count() != b.Count()) return false;
    for (int k = 1; k <= a.Count(); ++k)
        if (a.Name(k) != b.Name(k) || a.Value(k) != b.Value(k) || a.Units(k) != b.Units(k)) return false;
    return true;
}

// Everything the target checks for one input.
void ParseAndRun(std::string_view input) {
    std::size_t split = input.find('\0');
    std::string article(input.substr(0, split));
    std::string_view script = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    QuietDesktop desktop;
    ParameterTable table;
    std::string word = ParseProblem(article, table, desktop);
    CHECK(word == (article.find("<!computer:>") == std::string::npos ? "empty" : "TRUE"));
    if (word == "empty") CHECK(table.Count() == 0);
    CheckParsedEntries(table);
    // Reading back every entry must give its value, or " " for an empty one,
    // and the typed reads agree (on the first entries: a failed read throws,
    // and throwing is what costs most under the sanitizers).
    for (int k = 1; k <= table.Count(); ++k) {
        CHECK(!table.par_ValueOf(table.Name(k)).empty());
        if (k <= 8) CheckTypedReads(table, table.Name(k));
    }
    // The parse is repeatable: the same text again gives the same entries,
    // no more.
    {
        ParameterTable again;
        ParseProblem(article, again, desktop);
        ParseProblem(article, again, desktop);
        CHECK(SameTables(table, again));
    }
    RunScript(script, table, desktop);
}

}  // namespace

namespace vantrel::fuzz {

void OnCheckFailed(void (*failed)(const char* what, int line)) { g_checkFailed = failed; }

void ParseInput(std::string_view input) { ParseAndRun(input); }

}  // namespace vantrel::fuzz
