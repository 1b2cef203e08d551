// Messages show script text harmlessly: which bytes pass as they are and which are escaped.
#include "console/frontend/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace tsbox {
namespace {

// Each case compares the whole output, so a byte wrongly passed and a letter wrongly escaped both
// fail.
TEST(Printable, ControlBytesAndBrokenUtf8AreEscapedLettersAreNot) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string shown;
    };
    // The s suffix keeps the null byte and what follows it in the string; a plain literal would
    // end there. Literals are split after \x9b because a hex escape would otherwise take the
    // following 2 as another digit.
    const Case cases[] = {
        {"plain <F1> text ~!", "plain <F1> text ~!"},
        {"a\x1b]0;title\x07z", "a\\x1b]0;title\\x07z"},
        {"nul\0here"s, "nul\\x00here"},
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a"},
        {"\xc2\xa0\xc2\x9f\xc2\x80", "\xc2\xa0\\xc2\\x9f\\xc2\\x80"}, // C1 controls in UTF-8
        {"\x9b"
         "2J",
         "\\x9b"
         "2J"},                                                         // a C1 control as a byte
        {"\xff\xfe\xc0\xaf", "\\xff\\xfe\\xc0\\xaf"},                   // never in UTF-8
        {"\xe0\x80\xaf\xed\xa0\x80", "\\xe0\\x80\\xaf\\xed\\xa0\\x80"}, // overlong, surrogate
        {"\xf4\x90\x80\x80\xf5\x80", "\\xf4\\x90\\x80\\x80\\xf5\\x80"}, // past U+10FFFF
        {"cut \xe2\x82", "cut \\xe2\\x82"},                             // a character cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.text), c.shown);
    }
}

TEST(Printable, AsciiOnlyEscapesEveryByteBeyondAsciiAndNothingElse) {
    // printable lets the two UTF-8 characters through and escapes only 0x1b; asciiOnly then
    // escapes their five bytes and leaves that escape alone.
    EXPECT_EQ(asciiOnly(printable("caf\xc3\xa9 \xe2\x80\xa6 \x1b~")),
              "caf\\xc3\\xa9 \\xe2\\x80\\xa6 \\x1b~");
    EXPECT_EQ(asciiOnly("plain ASCII, \\x41 kept"), "plain ASCII, \\x41 kept");
}

TEST(Printable, TheLocaleIsUtf8AsTheFirstVariableSetNamesIt) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    };
    // False is reached in three ways: another codeset, a name without a dot, and no variable set.
    // In the row with C in LC_ALL, the search ends there although LANG names UTF-8.
    const Case cases[] = {
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "de_DE.utf8@euro", true},
        {"", "", "en_GB.UTF-8", true},        // empty counts as unset
        {"C", nullptr, "en_GB.UTF-8", false}, // LC_ALL before LANG
        {nullptr, "C.UTF-8", "POSIX", true},  // LC_CTYPE before LANG
        {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Answers from the current case instead of the real environment, so the result does not
        // depend on the machine running the test. A null means unset.
        const auto env = [&](const char* name) -> const char* {
            const std::string n(name);
            return n == "LC_ALL"     ? c.lcAll
                   : n == "LC_CTYPE" ? c.lcCtype
                   : n == "LANG"     ? c.lang
                                     : nullptr;
        };
        // The message prints a dash for an unset variable, which keeps it distinct from an empty
        // one.
        EXPECT_EQ(localeIsUtf8(env), c.utf8)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// The expected texts fix how the kept characters are divided between head and tail, as well as
// where a cut may fall.
TEST(Printable, ALongTextIsShortenedInTheMiddleNeverInAnEscape) {
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    };
    // The path is 5012 characters long. At most 40 leaves 39 beside the mark: 20 at the front, and
    // 19 at the back, which are 15 letters and the 4 of /end.
    const std::string path = "/home/u/" + std::string(5000, 'p') + "/end";
    // The first text has exactly 12 characters and stays whole, while the second has 12 against a
    // limit of 11 and loses two for the mark. The escape case counts nine pieces, of which three
    // and two are kept.
    const Case cases[] = {
        {"short enough", 12, "short enough"},
        {"one too many", 11, "one t\u2026 many"},
        {"0123456789", 5, "01\u202689"},
        {"ab\x1b\x07"
         "cdef\x1b",
         6, "ab\\x1b\u2026f\\x1b"}, // escapes count as one, stay whole
        {"caf\xc3\xa9\xc3\xa9\xc3\xa9s", 5, "ca\u2026\xc3\xa9s"}, // so do letters of two bytes
        {path, 40, path.substr(0, 20) + "\u2026" + std::string(15, 'p') + "/end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printableShortened(c.text, c.most), c.shown);
    }
    // A mark given by the caller replaces the default ellipsis, and the division around it stays
    // the same.
    EXPECT_EQ(printableShortened("0123456789", 5, "~"), "01~89");
}

} // namespace
} // namespace tsbox
