// The key-script language: what each line means, and the keys each name stands for.
#include "console/runner/key_script.h"

#include <gtest/gtest.h>

namespace tsbox {
namespace {

// Parses a script that is expected to be valid and writes its steps out. A ScriptError is recorded
// as a test failure and gives an empty vector, since std::get on the wrong alternative would
// throw. The failure does not stop the caller, so callers check the size before they index.
std::vector<ScriptItem> items(std::string_view text) {
    auto parsed = parseKeyScript(text);
    EXPECT_TRUE(std::holds_alternative<KeyScript>(parsed));
    return std::holds_alternative<KeyScript>(parsed) ? std::get<KeyScript>(parsed).items()
                                                     : std::vector<ScriptItem>{};
}

TEST(KeyScript, NamedKeysStandForTheirKeystrokes) {
    struct Case {
        std::string text;
        std::vector<Key> keys;
    };
    // The codes do not run on evenly: F1 to F10 are 59 to 68, but F11 is 133, not 69. With a
    // modifier, F1 starts a new run (84, 94, 104), so Alt+F10 is 104 + 9 = 113. The last case
    // shows that blanks and tabs between characters are keystrokes themselves.
    const Case cases[] = {
        {"<Enter><Esc><Tab><BS><Ctrl+C>",
         {Key::character(13), Key::character(27), Key::character(9), Key::character(8),
          Key::character(3)}},
        {"<Del><Ins><Home><End><Left><Right><Up><Down>",
         {Key::extended(83), Key::extended(82), Key::extended(71), Key::extended(79),
          Key::extended(75), Key::extended(77), Key::extended(72), Key::extended(80)}},
        {"<Ctrl+Left><Ctrl+Right><Ctrl+End>",
         {Key::extended(115), Key::extended(116), Key::extended(117)}},
        {"<F1><F10><F11><F12>",
         {Key::extended(59), Key::extended(68), Key::extended(133), Key::extended(134)}},
        {"<Shift+F1><Ctrl+F1><Alt+F1><Alt+F10><Shift+F12>",
         {Key::extended(84), Key::extended(94), Key::extended(104), Key::extended(113),
          Key::extended(136)}},
        {"a<lt>b<Space>",
         {Key::character('a'), Key::character('<'), Key::character('b'), Key::character(' ')}},
        {"<Code 35><Code 255><Code 1>",
         {Key::character(35), Key::character(255), Key::character(1)}},
        {"1 2\t3",
         {Key::character('1'), Key::character(' '), Key::character('2'), Key::character(9),
          Key::character('3')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = items(c.text + "\n");
        // An ASSERT, because the lines below index the first step; a wrong count ends the whole
        // test, not just this case.
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0].kind, ScriptItem::Kind::kKeys);
        EXPECT_EQ(parsed[0].keys, c.keys);
    }
}

TEST(KeyScript, LinesCommentsAndDirectives) {
    const auto parsed = items("# comment\r\n\n   # indented comment\n  12  \r\n!snap a.b-c_1\n"
                              "\t!page 1 hidden\n<Code 35>x");
    ASSERT_EQ(parsed.size(), 4u);
    EXPECT_EQ(parsed[0].line, 4);
    EXPECT_EQ(parsed[0].keys, (std::vector<Key>{Key::character('1'), Key::character('2')}));
    EXPECT_EQ(parsed[1].kind, ScriptItem::Kind::kSnapVisible);
    EXPECT_EQ(parsed[1].name, "a.b-c_1");
    EXPECT_EQ(parsed[2].kind, ScriptItem::Kind::kSnapPage);
    EXPECT_EQ(parsed[2].page, 1);
    EXPECT_EQ(parsed[2].name, "hidden");
    EXPECT_EQ(parsed[3].keys, (std::vector<Key>{Key::character('#'), Key::character('x')}));
    EXPECT_TRUE(items("").empty());
}

TEST(KeyScript, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string text;
        int line;
    };
    for (const Case& c :
         {Case{"<F13>", 1}, Case{"ok\n<F0>", 2}, Case{"\n\n<Shift+Left>", 3}, Case{"<Code 256>", 1},
          Case{"<Code x>", 1}, Case{"<Ctrl+F1", 1}, Case{"!snap", 1}, Case{"!snap a b", 1},
          Case{"!page 0", 1}, Case{"!page x n", 1}, Case{"!shot n", 1}, Case{"!snap .", 1},
          Case{"!snap a\\b", 1}, Case{"!snap " + std::string("sp ace"), 1},
          Case{"\n!page 1 " + std::string(maxSnapshotNameLength() + 1, 'n'), 2}}) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseKeyScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
        EXPECT_EQ(std::get<ScriptError>(parsed).line, c.line);
    }
}

// Builds the script directly, because a step stores only where its keys or name end and the start
// comes from the steps before it. Mixing both kinds shows that the two positions advance
// separately: the names end at 1, 10 and 12, the batches at 2, 2 and 3.
TEST(KeyScript, StepsComeBackInOrderWithTheirKeysNamesAndPages) {
    KeyScript script;
    const std::vector<Key> first{Key::character('1'), Key::extended(scan::kF1)};
    script.addKeys(1, first);
    script.addSnapshot(2, "a");
    // An empty batch remains a step and must not shift the keys of the batch after it.
    script.addKeys(3, {});
    script.addSnapshot(4, "page-zero", 0);
    script.addSnapshot(5, "bc", 1);
    script.addKeys(9, std::vector<Key>{Key::character(13)});
    ASSERT_EQ(script.size(), 6u);
    const auto steps = script.items();
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].keys, first);
    EXPECT_EQ(steps[1].kind, ScriptItem::Kind::kSnapVisible);
    EXPECT_EQ(steps[1].name, "a");
    EXPECT_EQ(steps[2].kind, ScriptItem::Kind::kKeys);
    EXPECT_TRUE(steps[2].keys.empty());
    EXPECT_EQ(steps[3].kind, ScriptItem::Kind::kSnapPage);
    EXPECT_EQ(steps[3].page, 0);
    EXPECT_EQ(steps[3].name, "page-zero");
    EXPECT_EQ(steps[4].page, 1);
    EXPECT_EQ(steps[4].name, "bc");
    EXPECT_EQ(steps[5].keys, std::vector<Key>{Key::character(13)});
    // The last line number jumps to 9, so a line worked out from the step's index would fail here.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(steps[static_cast<std::size_t>(i)].line, i < 5 ? i + 1 : 9);
    // The longest name that still makes a file name with its extension is taken.
    const std::string longest(maxSnapshotNameLength(), 'n');
    const auto parsed = items("!snap " + longest + "\n");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].name, longest);
}

} // namespace
} // namespace tsbox
