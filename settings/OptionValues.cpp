/*
 * Holds one value for each option, in a slot at that option's position in options::kAll. Get and
 * Set find the slot by key through IndexOf, and the Hold methods then repair combinations that the
 * run cannot use.
 */
#include "settings/OptionValues.h"

#include <string>

#include <QtGlobal>

#include "engine/grouping/Grouping.h"

namespace tessimor {

OptionValues::OptionValues() {
    std::size_t index = 0;
    // ForEachOption visits in kAll order, so the counter makes slot i hold the default of kAll[i].
    ForEachOption([&](const auto& setting) { values_[index++] = setting.Default(); });
}

void OptionValues::HoldToClassicLimits(const OptionValues& fallback) {
    if (!Get(options::kClassicLimits).checked) {
        return;
    }
    // A line count the classic limits refuse, such as "40000", is replaced by the fallback's
    // value.
    if (!number_boxes::ReadLineCount(Get(options::kTxtQuorvalens), true)) {
        Set(options::kTxtQuorvalens, fallback.Get(options::kTxtQuorvalens));
    }
    if (!number_boxes::ReadMinWidth(Get(options::kTxtMinWidth), true)) {
        Set(options::kTxtMinWidth, fallback.Get(options::kTxtMinWidth));
    }
}

void OptionValues::HoldToValidGrouping() {
    const GroupBy by = Get(options::kGroupBy);
    if (by != GroupBy::Start && by != GroupBy::End) {
        return;
    }
    const std::string pattern = Get(options::kGroupPattern).text.toStdString();
    if (!PatternProblem(pattern, Get(options::kEncoding)).empty()) {
        Set(options::kGroupBy, GroupBy::Lines);
    }
}

std::size_t OptionValues::IndexOf(const QString& key) {
    // The search is linear over the 24 options, and every Get and Set runs it.
    for (std::size_t i = 0; i < options::kAll.size(); ++i) {
        const bool found =
            std::visit([&](const auto& setting) { return setting.Key() == key; }, options::kAll[i]);
        if (found) {
            return i;
        }
    }
    qFatal("no stored option %s", qPrintable(key));
}

}  // namespace tessimor
