/*
 * Runs ArticleTitle over a table of HTML strings and compares the plain text it returns. The rows
 * settle the order of choice: a closed title with text in it, then the first heading in the text,
 * then an empty string. They also settle how the chosen text is cleaned: tags go, known references
 * are decoded and blanks are joined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/article_title.h"

namespace vantrel {
namespace {

TEST(ArticleTitle, TheTitleElseTheFirstHeadingAsPlainText) {
    struct Case {
        const char* why;
        std::string html, title;
    };
    // Rows with two candidates settle precedence: an h2 ahead of an h1 wins, so position counts
    // and not level. A title holding one blank counts as empty.
    const std::vector<Case> cases{
        {"the title", "<html><head><title>A raised potential</title></head><h1>Other</h1>",
         "A raised potential"},
        {"any letter case, attributes", "<HEAD><TITLE lang=\"en\">Near unison</Title></HEAD>", "Near unison"},
        {"blanks made one, references decoded", "<title>\r\n  Beats &amp; envelopes&nbsp;(1) \t</title>",
         "Beats & envelopes (1)"},
        {"tags inside dropped", "<title>Two <b>bodies</b></title>", "Two bodies"},
        {"an empty title gives way to the first heading",
         "<title> </title><body><h2 class=\"x\">Second <em>level</em></h2><h1>Later</h1>", "Second level"},
        {"the first heading of any level", "<body><h3>Third</h3><h1>First level, later</h1>", "Third"},
        {"no title at all", "<body><h1>Only a heading</h1>", "Only a heading"},
        {"head, hr and header are no headings", "<head></head><hr><header>Top</header><h4>Found</h4>",
         "Found"},
        {"a title never closed", "<title>Open<h1>Closed</h1>", "Closed"},
        {"neither", "<html><body><p>Text</p></body></html>", ""},
        {"nothing", "", ""},
        {"numbers of characters", "<title>&#65;&#x42;&#X43; &#8211; end</title>", "ABC \xE2\x80\x93 end"},
        {"unknown references stay", "<title>Q &unknown; &#xZZ; &; & R</title>", "Q &unknown; &#xZZ; &; & R"},
        {"UTF-8 stays as it is", "<title>\xC3\x89nergie</title>", "\xC3\x89nergie"},
        // An article in a single-byte code page: references to Latin-1
        // letters become its bytes, others a question mark.
        {"a code page", "<title>\xC9nergie &#233; &#8211;</title>", "\xC9nergie \xE9 ?"},
    };
    // EXPECT lets the later rows run after a mismatch, and the reason printed tells which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(ArticleTitle(c.html), c.title) << c.why;
}

}  // namespace
}  // namespace vantrel
