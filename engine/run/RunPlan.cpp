#include "engine/run/RunPlan.h"

#include "engine/base/Encoding.h"
#include "engine/base/GroupBy.h"
#include "engine/base/MergeLimits.h"
#include "engine/base/MessageText.h"
#include "engine/grouping/Grouping.h"
#include "engine/run/BuildPreview.h"

namespace tessimor {
namespace {

// The checks every pass makes before it touches its input or its output.
Status CheckCountAndPattern(const MergeOptions& options) {
    if (options.fillDown && options.groupBy != GroupBy::Lines) {
        return EngineError{EngineError::Kind::OptionsConflict,
                           Gettext("columns filled down need a count of lines, not a grouping"),
                           {}};
    }
    if (options.groupBy == GroupBy::Lines) {
        const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;
        return CheckLineCount(n, options.classicLimits);
    }
    return CheckPattern(options.groupBy, options.groupPattern, options.encoding);
}

// Whether a pass for `purpose` translates its input as it passes: a buffer was translated by
// its owner before (the window's loaded text), a stream is translated on its way.
bool TranslatesAsItPasses(RunPurpose purpose) {
    return purpose == RunPurpose::Stream || purpose == RunPurpose::StreamPreview ||
           purpose == RunPurpose::Background;
}

}  // namespace

Expected<RunPlan> PlanRun(const MergeOptions& options, RunPurpose purpose, std::size_t inputSize,
                          CoreOutput rows) {
    if (Status checked = CheckCountAndPattern(options); !checked) {
        return checked.error();
    }
    RunPlan plan;
    plan.options = options;
    plan.setup.expectedInput = inputSize;
    if (purpose == RunPurpose::Preview || purpose == RunPurpose::StreamPreview) {
        plan.setup.mode = ScanMode::Stop;
        plan.setup.maxLines = kPreviewRows;
    }
    if (purpose == RunPurpose::StreamPreview) {
        plan.setup.output = rows;
    }
    plan.options.translate = options.translate && TranslatesAsItPasses(purpose);
    if (plan.options.translate) {
        // Under UTF-8 the core translates each block before it cuts it, whatever the
        // replacement; under Bytes it translates as it copies, which a line-end byte would undo.
        const bool makesLineEnds = options.encoding == Encoding::Bytes &&
                                   (options.translateChar == '\r' || options.translateChar == '\n');
        plan.setup.translate = !makesLineEnds;
        if (makesLineEnds) {
            plan.translateBlocks = options.translateChar;
        }
    }
    return plan;
}

}  // namespace tessimor
