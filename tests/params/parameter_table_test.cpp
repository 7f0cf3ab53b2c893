/*
 * Checks a table of name, value and units entries, numbered from 1 behind a blank element 0,
 * through its writers and its text and numeric reads. A text read tells three cases apart: a
 * missing name gives an empty string, an entry with an empty value gives one blank, and otherwise
 * the stored text comes back. The conditional writers follow the same distinction. Tests mostly
 * compare the whole table as a list, so a stray or moved entry is noticed as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "platform/app_error.h"
#include "support/table_entries.h"

namespace vantrel {
namespace {

using test::Entries;
using test::Entry;

// A table filled through par_Add, duplicates included.
void Fill(ParameterTable& t, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) t.par_Add(e.name, e.value, e.units);
}

TEST(ParameterTable, ValueOfTellsMissingFromEmptyFromSet) {
    ParameterTable t;
    // The names dup and tail have several entries. The last one decides even when it is empty: dup
    // ends with a text and gives it, tail ends with an empty value and gives one blank, not the
    // earlier x.
    Fill(t, {{"speed", "12.5", "m/s"},
             {"Model ID", "BEATS", ""},
             {"title", "", ""},
             {"dup", "first", "a"},
             {"dup", "", "b"},
             {"dup", "last", "c"},
             {"tail", "x", ""},
             {"tail", "", ""}});
    struct Case {
        const char* name;
        const char* value;
    };
    for (Case c : {Case{"speed", "12.5"},
                   {"Model ID", "BEATS"},
                   {"title", " "},   // present with an empty value
                   {"nothing", ""},  // no entry of that name
                   {"", ""},
                   {"SPEED", ""},  // names are case-sensitive
                   {"Speed", ""},
                   {"speed ", ""},  // and not trimmed at lookup
                   {"model id", ""},
                   {"dup", "last"},  // the last of several entries
                   {"tail", " "}}) {
        EXPECT_EQ(t.par_ValueOf(c.name), c.value) << '"' << c.name << '"';
    }
}

TEST(ParameterTable, AnEmptyTableHasOnlyElementZero) {
    ParameterTable t;
    EXPECT_EQ(t.Count(), 0);
    // Element 0 can be read although Count is 0. It is not an entry, so loops over entries run
    // from 1 to Count inclusive.
    EXPECT_EQ(t.Name(0), "");
    EXPECT_EQ(t.Value(0), "");
    EXPECT_EQ(t.Units(0), "");
    EXPECT_EQ(t.par_ValueOf("speed"), "");
}

TEST(ParameterTable, AddAppendsAsEntryNPlusOneWithoutLookingForTheName) {
    ParameterTable t;
    t.par_Add("a", "1", "m");
    t.par_Add("b", "", "");
    t.par_Add("a", "3", "s");
    EXPECT_EQ(t.Count(), 3);
    // Both entries named a stay, in the order they were added. A caller that wants one entry per
    // name needs one of the conditional writers.
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"a", "1", "m"}, {"b", "", ""}, {"a", "3", "s"}}));
    EXPECT_EQ(t.Name(0), "");
}

TEST(ParameterTable, SetChangesEveryEntryOfTheNameAndNothingElse) {
    ParameterTable t;
    Fill(t, {{"a", "1", "m"}, {"b", "2", "kg"}, {"a", "3", "s"}});
    t.par_Set("a", "9", "N");
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"a", "9", "N"}, {"b", "2", "kg"}, {"a", "9", "N"}}));

    t.par_Set("c", "5", "J");  // no such entry: nothing happens
    t.par_Set("A", "5", "J");
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"a", "9", "N"}, {"b", "2", "kg"}, {"a", "9", "N"}}));

    t.par_Set("b", "", "");
    // Setting an empty value keeps the entry, so the read gives one blank and not the empty string
    // of a missing name.
    EXPECT_EQ(t.par_ValueOf("b"), " ");
    EXPECT_EQ(t.Units(2), "");
}

// The two conditional writers, each on a table holding "set" = "1" and
// "blank" = "" (read as " ").
TEST(ParameterTable, ConditionalWritersDecideOnTheValueRead) {
    struct Case {
        const char* writer;
        const char* name;
        std::vector<Entry> after;
    };
    const std::vector<Entry> before{{"set", "1", "m"}, {"blank", "", ""}};
    // The writers differ only where the name already has a text: ChangeIfExist_AddIfNot turns 1
    // into 7, CheckAndAdd keeps 1. Both fill the blank entry in place, units included, and both
    // append an unknown name.
    const std::vector<Case> cases{
        {"ChangeIfExist_AddIfNot", "set", {{"set", "7", "u"}, {"blank", "", ""}}},
        {"ChangeIfExist_AddIfNot", "blank", {{"set", "1", "m"}, {"blank", "7", "u"}}},
        {"ChangeIfExist_AddIfNot", "new", {{"set", "1", "m"}, {"blank", "", ""}, {"new", "7", "u"}}},
        {"CheckAndAdd", "set", {{"set", "1", "m"}, {"blank", "", ""}}},
        {"CheckAndAdd", "blank", {{"set", "1", "m"}, {"blank", "7", "u"}}},
        {"CheckAndAdd", "new", {{"set", "1", "m"}, {"blank", "", ""}, {"new", "7", "u"}}},
    };
    for (const Case& c : cases) {
        ParameterTable t;
        Fill(t, before);
        // Made a std::string because comparing two character pointers would compare addresses and
        // not the texts.
        if (std::string(c.writer) == "CheckAndAdd")
            t.par_CheckAndAdd(c.name, "7", "u");
        else
            t.par_ChangeIfExist_AddIfNot(c.name, "7", "u");
        EXPECT_EQ(Entries(t), c.after) << c.writer << " " << c.name;
    }
}

TEST(ParameterTable, ClearLeavesElementZeroAloneAndForgetsTheNames) {
    ParameterTable t;
    Fill(t, {{"a", "1", "m"}, {"b", "2", "kg"}, {"a", "3", "s"}});
    t.par_Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Name(0), "");
    EXPECT_EQ(t.par_ValueOf("a"), "");
    t.par_Set("a", "5", "");  // nothing left to set
    EXPECT_EQ(t.Count(), 0);

    // The name b was entry 2 before the clear. It must now be appended as entry 1, with nothing
    // left of its old position.
    t.par_ChangeIfExist_AddIfNot("b", "4", "J");
    EXPECT_EQ(Entries(t), (std::vector<Entry>{{"b", "4", "J"}}));
}

TEST(ParameterTable, EntriesOfTheTableItselfCanBeWrittenBack) {
    ParameterTable t;
    // Below, the writers receive texts read from the very table they change. If those are
    // references into the columns, growth or an early overwrite would spoil them, so a writer must
    // secure its arguments before it touches the table.
    t.par_Add("speed", "12.5", "m/s");
    // Copying an entry while the columns grow many times over.
    for (int i = 0; i < 100; ++i) t.par_Add(t.Name(1), t.Value(1), t.Units(1));
    // One entry from before the loop and 100 copies from it.
    EXPECT_EQ(t.Count(), 101);
    EXPECT_EQ(Entries(t).back(), (Entry{"speed", "12.5", "m/s"}));

    t.par_Add("unit", "kg", "");
    // Every "speed" gets the texts that entry 1 had before the change began.
    t.par_Set("speed", t.Units(1), t.Value(1));
    // The call swaps value and units of entry 1. A writer that stored the value first and then
    // read the units through a reference would end up with m/s in both.
    EXPECT_EQ(Entries(t)[0], (Entry{"speed", "m/s", "12.5"}));
    // The list counts from 0 and the table from 1, so index 100 is entry 101, the last speed. The
    // entry named unit comes after it.
    EXPECT_EQ(Entries(t)[100], (Entry{"speed", "m/s", "12.5"}));
}

TEST(ParameterTable, EntryIndexOutsideTheTableIsAnError) {
    ParameterTable t;
    t.par_Add("a", "1", "");
    // With one entry the valid indexes are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (int k : {-1, 2}) {
        try {
            (void)t.Name(k);
            // Reached only if the read did not throw.
            ADD_FAILURE() << k;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), err::kSubscriptOutOfRange) << k;
        }
    }
}

// ---- typed reads

TEST(ParameterTable, TypedReadsConvertOnEveryRead) {
    ParameterTable t;
    Fill(t, {{"half", "2.5", ""},
             {"threeHalves", "3.5", ""},
             {"minusHalf", "-2.5", ""},
             {"big", "40000", ""},
             {"padded", "   7   ", ""},
             {"exp", "1.5e3", ""},
             {"small", "-0.4", ""},
             {"limit", "32767", ""}});
    struct Case {
        const char* name;
        double d;
        int i;
        long l;
    };
    // Whole-number reads round, and a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4
    // and -2.5 gives -2. Blanks around the number are ignored, and 32767 is the largest value that
    // par_IValueOf takes.
    for (Case c : {Case{"half", 2.5, 2, 2},
                   {"threeHalves", 3.5, 4, 4},
                   {"minusHalf", -2.5, -2, -2},
                   {"padded", 7, 7, 7},
                   {"exp", 1500, 1500, 1500},
                   {"small", -0.4, 0, 0},
                   {"limit", 32767, 32767, 32767}}) {
        EXPECT_DOUBLE_EQ(t.par_DValueOf(c.name), c.d) << c.name;
        EXPECT_EQ(t.par_IValueOf(c.name), c.i) << c.name;
        EXPECT_EQ(t.par_LValueOf(c.name), c.l) << c.name;
    }
    // Kept out of the loop, which also reads each name with par_IValueOf: 40000 is above 32767 and
    // would overflow there.
    EXPECT_EQ(t.par_LValueOf("big"), 40000);
    EXPECT_DOUBLE_EQ(t.par_DValueOf("big"), 40000);

    t.par_Set("half", "0.5", "");
    EXPECT_EQ(t.par_IValueOf("half"), 0);  // read anew, not remembered
}

// Builds the text that a failed typed read adds to the error. It is compared exactly, so the
// blanks before the line breaks matter.
std::string Context(const std::string& type, const std::string& name) {
    return "exception when reading and converting to type \"" + type + "\" \r\n" + name +
           " ... \r\npossibly from user input ... ";
}

TEST(ParameterTable, FailedTypedReadsKeepTheNumberAndNameTypeAndParameter) {
    ParameterTable t;
    Fill(t, {{"big", "40000", ""},
             {"empty", "", ""},
             {"word", "fast", ""},
             {"broken", "1  2", ""},
             {"huge", "1e999", ""},
             {"tooLong", "2147483648", ""}});
    using Read = std::function<void(const std::string&)>;
    // The three reads return different types. Wrapping them in one signature that drops the result
    // lets a single table cover them, as only the exception matters.
    const Read readD = [&](const std::string& n) { t.par_DValueOf(n); };
    const Read readI = [&](const std::string& n) { t.par_IValueOf(n); };
    const Read readL = [&](const std::string& n) { t.par_LValueOf(n); };
    struct Case {
        Read read;
        const char* type;
        const char* name;
        int number;
        const char* description;  // of the conversion failure
    };
    // The limits are tight: 2147483648 is one above the largest 32-bit signed number, and 1e999 is
    // beyond a double, so it overflows even when an Integer is wanted. A missing name and an empty
    // value are mismatches and do not count as zero. Big is missing because the stored name is
    // big.
    const std::vector<Case> cases{
        {readI, "Integer", "big", err::kOverflow, "Overflow"},
        {readL, "Long", "tooLong", err::kOverflow, "Overflow"},
        {readD, "Double", "huge", err::kOverflow, "Overflow"},
        {readI, "Integer", "huge", err::kOverflow, "Overflow"},
        {readD, "Double", "missing", err::kTypeMismatch, "Type mismatch"},
        {readI, "Integer", "missing", err::kTypeMismatch, "Type mismatch"},
        {readL, "Long", "missing", err::kTypeMismatch, "Type mismatch"},
        {readD, "Double", "empty", err::kTypeMismatch, "Type mismatch"},
        {readL, "Long", "empty", err::kTypeMismatch, "Type mismatch"},
        {readD, "Double", "word", err::kTypeMismatch, "Type mismatch"},
        {readD, "Double", "broken", err::kTypeMismatch, "Type mismatch"},
        {readD, "Double", "Big", err::kTypeMismatch, "Type mismatch"},
    };
    for (const Case& c : cases) {
        try {
            c.read(c.name);
            ADD_FAILURE() << c.type << " " << c.name << " was read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.type << " " << c.name;
            // The conversion's own description stays in front and the context follows on a new
            // line, so neither hides the other.
            EXPECT_EQ(e.Description(), std::string(c.description) + "\r\n" + Context(c.type, c.name))
                << c.type << " " << c.name;
        }
    }
}

}  // namespace
}  // namespace vantrel
