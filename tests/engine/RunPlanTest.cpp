/*
 * Checks PlanRun, which turns MergeOptions and a RunPurpose into a RunPlan or an EngineError.
 * Three tables of cases each go through PlanRun and have fields of the answer compared: which
 * counts and patterns are refused, where translation happens, and how the pass is set up for each
 * purpose. Each case carries a name that is printed with any failed expectation.
 */
#include "engine/run/RunPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Encoding.h"
#include "engine/base/EngineError.h"
#include "engine/base/GroupBy.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"

namespace tessimor {
namespace {

// The checks every caller relies on: what is refused, before any input or output is touched.
TEST(RunPlan, RefusesCountsAndPatternsThatCannotBeUsed) {
    // One refusal case: a line count, whether the classic limits hold, a grouping with its
    // pattern, the error kind expected (none when the plan must be made), and whether columns are
    // filled down.
    struct Case {
        const char* name;
        int n;
        bool classic;
        GroupBy by;
        std::string pattern;
        std::optional<EngineError::Kind> refused;
        // Defaults to false, so only the filled-down cases at the end of the table need to give
        // it.
        bool down = false;
    };
    const Case cases[] = {
        {"the most lines the classic limits join", 32766, true, GroupBy::Lines, "", std::nullopt},
        {"one more under the classic limits", 32767, true, GroupBy::Lines, "",
         EngineError::Kind::LineCountTooLarge},
        {"any count without them", 2147483647, false, GroupBy::Lines, "", std::nullopt},
        {"a count below 1 counts as 1", -5, true, GroupBy::Lines, "", std::nullopt},
        {"a pattern that compiles", 2, true, GroupBy::Start, "^>", std::nullopt},
        {"a pattern that does not", 2, true, GroupBy::End, "(", EngineError::Kind::InvalidPattern},
        {"a count is not looked at under a pattern", 32767, true, GroupBy::Start, "^x",
         std::nullopt},
        {"paragraphs need no pattern", 2, true, GroupBy::Paragraphs, "(", std::nullopt},
        {"columns filled down with a count", 3, true, GroupBy::Lines, "", std::nullopt, true},
        {"columns filled down with too large a count", 32767, true, GroupBy::Lines, "",
         EngineError::Kind::LineCountTooLarge, true},
        {"columns filled down with a grouping", 3, true, GroupBy::Start, "^x",
         EngineError::Kind::OptionsConflict, true},
        {"columns filled down with every line into one", 3, true, GroupBy::All, "",
         EngineError::Kind::OptionsConflict, true},
    };
    for (const Case& c : cases) {
        MergeOptions options;
        options.linesPerOutput = c.n;
        options.classicLimits = c.classic;
        options.groupBy = c.by;
        options.groupPattern = c.pattern;
        options.fillDown = c.down;
        // Every purpose is asked for every case, so a check that only some purposes reach would
        // fail here: a refusal must not depend on what the plan is for.
        for (const RunPurpose purpose : {RunPurpose::Run, RunPurpose::Preview, RunPurpose::Stream,
                                         RunPurpose::StreamPreview, RunPurpose::Background}) {
            const Expected<RunPlan> plan = PlanRun(options, purpose);
            // Stopping on a mismatch means error() is read only from a plan that was refused.
            ASSERT_EQ(plan.ok(), !c.refused) << c.name;
            if (c.refused) {
                EXPECT_EQ(plan.error().kind, *c.refused) << c.name;
            }
        }
    }
}

// Who translates, and how: a buffer is translated by its owner before; a stream as it passes,
// in the core unless the replacement is a line-end byte of the byte rules.
TEST(RunPlan, TranslatesWhereThePurposeSays) {
    // inCore is what setup.translate must be. blocks is the byte that translateBlocks must carry,
    // or none when the blocks are not translated.
    struct Case {
        const char* name;
        RunPurpose purpose;
        Encoding encoding;
        char byteChar;
        std::string utf8Char;
        bool inCore;
        std::optional<char> blocks;
    };
    const Case cases[] = {
        {"a run's buffer is translated already", RunPurpose::Run, Encoding::Bytes, '#', "", false,
         std::nullopt},
        {"a preview's buffer too", RunPurpose::Preview, Encoding::Utf8, ' ', "#", false,
         std::nullopt},
        {"a stream under bytes, in the core", RunPurpose::Stream, Encoding::Bytes, '#', "", true,
         std::nullopt},
        {"a CR under bytes makes line ends", RunPurpose::Stream, Encoding::Bytes, '\r', "", false,
         '\r'},
        {"an LF under bytes too", RunPurpose::Background, Encoding::Bytes, '\n', "", false, '\n'},
        {"a preview of a stream", RunPurpose::StreamPreview, Encoding::Bytes, '\r', "", false,
         '\r'},
        {"under UTF-8 the core translates any replacement", RunPurpose::Stream, Encoding::Utf8, ' ',
         "\n", true, std::nullopt},
        // The byte replacement is not the one UTF-8 uses: a line-end byte there is no reason
        // to translate the blocks by the byte rules.
        {"a byte CR left over under UTF-8", RunPurpose::Background, Encoding::Utf8, '\r', "x", true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        MergeOptions options;
        // Translation is on in every case, so only the purpose, the encoding and the two
        // replacements decide where it happens.
        options.translate = true;
        options.encoding = c.encoding;
        options.translateChar = c.byteChar;
        options.translateCharUtf8 = c.utf8Char;
        // PlanRun is called without its optional arguments here; the pass-setup test below passes
        // an input size and a row kind.
        const Expected<RunPlan> plan = PlanRun(options, c.purpose);
        ASSERT_TRUE(plan.ok()) << c.name;
        EXPECT_EQ(plan.value().setup.translate, c.inCore) << c.name;
        EXPECT_EQ(plan.value().translateBlocks, c.blocks) << c.name;
        // The plan's own options keep translate on only while someone still translates, either the
        // core or the blocks. For example, Run with Bytes and '#' gives inCore false and no
        // blocks, so translate goes off; the owner has already translated that buffer.
        EXPECT_EQ(plan.value().options.translate, c.inCore || c.blocks) << c.name;
    }
    // With translate left off, a CR replacement alone must make neither the core nor the blocks
    // translate.
    MergeOptions off;
    off.translateChar = '\r';
    const Expected<RunPlan> untranslated = PlanRun(off, RunPurpose::Stream);
    ASSERT_TRUE(untranslated.ok());
    EXPECT_FALSE(untranslated.value().setup.translate);
    EXPECT_FALSE(untranslated.value().translateBlocks);
}

TEST(RunPlan, SetsThePassUpForItsPurpose) {
    // rows is the output the caller asks of the pass, and output is the one the plan must set.
    // InputRows is asked in every case, but only a stream's preview keeps it.
    struct Case {
        const char* name;
        RunPurpose purpose;
        CoreOutput rows;
        ScanMode mode;
        std::int64_t maxLines;
        CoreOutput output;
    };
    const Case cases[] = {
        {"a run writes every line", RunPurpose::Run, CoreOutput::InputRows, ScanMode::Remainder,
         kNoLineCap, CoreOutput::Lines},
        {"a preview stops at its rows", RunPurpose::Preview, CoreOutput::InputRows, ScanMode::Stop,
         kPreviewRows, CoreOutput::Lines},
        {"a stream's preview writes the rows asked for", RunPurpose::StreamPreview,
         CoreOutput::InputRows, ScanMode::Stop, kPreviewRows, CoreOutput::InputRows},
        {"a background run as a run", RunPurpose::Background, CoreOutput::InputRows,
         ScanMode::Remainder, kNoLineCap, CoreOutput::Lines},
    };
    for (const Case& c : cases) {
        // 1234 is passed as the expected input size. It must come through unchanged into
        // setup.expectedInput for every purpose.
        const Expected<RunPlan> plan = PlanRun(MergeOptions{}, c.purpose, 1234, c.rows);
        ASSERT_TRUE(plan.ok()) << c.name;
        EXPECT_EQ(plan.value().setup.mode, c.mode) << c.name;
        EXPECT_EQ(plan.value().setup.maxLines, c.maxLines) << c.name;
        EXPECT_EQ(plan.value().setup.output, c.output) << c.name;
        EXPECT_EQ(plan.value().setup.expectedInput, 1234u) << c.name;
    }
}

}  // namespace
}  // namespace tessimor
