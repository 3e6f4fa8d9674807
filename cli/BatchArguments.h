#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessimor {

// The arguments of one call of the batch command, as parsed.
struct BatchArguments {
    std::string linesText = "2";
    bool linesGiven = false;  // -n was given
    // The grouping other than by line count, when one was asked for: --start, --end,
    // --paragraphs or --all, each given in `groupings` in the order typed (at most one is valid).
    std::vector<std::string> groupings;
    std::string groupPattern;
    std::optional<std::string> widthText;
    bool align = false;  // -A, --align: columns that line up
    bool down = false;   // --down: columns filled downwards
    bool noSpace = false;
    std::optional<std::string> separator;
    std::string lineEnds = "auto";
    std::string encoding = "utf-8";
    std::optional<std::string> translateText;
    bool append = false;
    std::optional<std::string> output;
    std::optional<std::string> preview;
    bool quiet = false;
    bool noWait = false;
    bool classicLimits = false;       // --classic-limits
    std::vector<std::string> inputs;  // at least one ("-" when none was given); "-" at most once
};

}  // namespace tessimor
