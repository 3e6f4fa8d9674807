#pragma once

#include <array>

#include <QtGlobal>

namespace tessimor {

// What a row of the control table makes.
enum class ControlKind {
    TextBox,      // a one-line text box
    CounterBox,   // a borderless, right-aligned number box that grows to show every digit
    CheckBox,     // a check box with the values 0, 1 and 2
    Button,       // a push button
    ListBox,      // a list of 8-bit rows
    Label,        // a plain-text label
    RowGutter,    // the row numbers beside a list, level with its rows
    PathLabel,    // a one-line label that elides a long path in the middle
    ElidedLabel,  // a one-line label that elides a long text at its end
    Frame,        // a frame with a caption, drawn behind the controls within it
    ProgressBar,  // a progress bar without text
    UpDown,       // the up-down arrows of a number box
};

// The font a control is given.
enum class ControlFont {
    Window,       // the window's font: the sans-serif stand-in at 8.25 points
    StartButton,  // the sans-serif stand-in at 9.75 points, bold
    FixedPitch,   // the fixed-pitch stand-in at 8.25 points
};

// Further properties of a control, as bits.
enum ControlFlag : unsigned {
    kNoFlags = 0,
    kRightAligned = 1u << 0,      // its text is right-aligned
    kHidden = 1u << 1,            // hidden until the program shows it
    kInTranslateFrame = 1u << 2,  // placed within frmTranslate, measured from the frame
    kAboveTranToBox = 1u << 3,    // stacked above chkTranTo, whose rectangle reaches under it
    kFitCaptionHeight = 1u << 4,  // at least as high as its caption and check mark need
    kSingleClick = 1u << 5,       // a button that takes a double click as one click
};

// One control of the window: its object name, kind, caption or initial text (marked for
// translation where it is a text, translated when the control is made), place and size
// in twips (left and top from the window's client area, or from the frame), tooltip, font and
// further properties.
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* caption;
    double left;
    double top;
    double width;
    double height;
    const char* tooltip;
    ControlFont font;
    unsigned flags;
};

// Every control of the window, in the order they are made (a later control is stacked above
// an earlier one unless a flag says otherwise).
inline constexpr std::array<ControlRow, 32> kControlTable{{
    {"txtTranChar", ControlKind::TextBox, "#", 4680, 360, 255, 285,
     QT_TRANSLATE_NOOP("ControlTable", "Translate non-printing characters to this Char"),
     ControlFont::Window, kAboveTranToBox},
    //: Check box: replace non-printing characters with spaces rather than with the typed character
    {"chkTranSpace", ControlKind::CheckBox, QT_TRANSLATE_NOOP("ControlTable", "Space"), 4680, 120,
     855, 255, QT_TRANSLATE_NOOP("ControlTable", "Translate non-printing characters to spaces"),
     ControlFont::Window, kAboveTranToBox},
    //: Button about 40 pixels wide: keep it as short as the English
    {"cmdExit", ControlKind::Button, QT_TRANSLATE_NOOP("ControlTable", "Exit"), 9120, 240, 615, 375,
     QT_TRANSLATE_NOOP("ControlTable", "Close all files - save environment -  then exit"),
     ControlFont::Window, kNoFlags},
    //: Button about 40 pixels wide
    {"cmdHelp", ControlKind::Button, QT_TRANSLATE_NOOP("ControlTable", "Help"), 8400, 240, 615, 375,
     QT_TRANSLATE_NOOP("ControlTable", "How to use Quorvalen"), ControlFont::Window, kNoFlags},
    //: The start button before a file is loaded: the program's name
    {"cmdStartTessimor", ControlKind::Button, QT_TRANSLATE_NOOP("ControlTable", "Tessimor"), 5880,
     240, 2415, 375,
     QT_TRANSLATE_NOOP("ControlTable", "Start the Quorvalen/Append operation - write output file."),
     ControlFont::StartButton, kSingleClick},
    //: Check box, two short lines: put a space between the joined lines
    {"chkSpacePad", ControlKind::CheckBox, QT_TRANSLATE_NOOP("ControlTable", "Space Pad"), 960, 210,
     855, 435,
     QT_TRANSLATE_NOOP("ControlTable",
                       "Insert a Space between the Quorvalen segments of the output line"),
     ControlFont::Window, kNoFlags},
    //: Check box in the frame "Minimum Line": pad short lines to the width beside it
    {"chkMinWidth", ControlKind::CheckBox, QT_TRANSLATE_NOOP("ControlTable", "Width"), 2160, 240,
     735, 315, QT_TRANSLATE_NOOP("ControlTable", "Pad short lines with spaces"),
     ControlFont::Window, kNoFlags},
    {"txtMinWidth", ControlKind::TextBox, "128", 2880, 240, 495, 285,
     QT_TRANSLATE_NOOP("ControlTable", "Lines shorter than this are padded with spaces"),
     ControlFont::Window, kRightAligned},
    //: Check box, short for "translate to": replace non-printing characters with a space or with
    //: the character beside it; about 70 pixels
    {"chkTranTo", ControlKind::CheckBox, QT_TRANSLATE_NOOP("ControlTable", "Tran to"), 3720, 240,
     1095, 315, QT_TRANSLATE_NOOP("ControlTable", "Translate non-printing characters to ..."),
     ControlFont::Window, kNoFlags},
    {"lstOutputText", ControlKind::ListBox, "", 360, 3720, 9375, 1710, "", ControlFont::FixedPitch,
     kNoFlags},
    {"lstInputText", ControlKind::ListBox, "lstInputText", 360, 1200, 9375, 1920, "",
     ControlFont::FixedPitch, kNoFlags},
    {"txtTotalLinesOut", ControlKind::CounterBox, "0", 9240, 3360, 495, 195,
     QT_TRANSLATE_NOOP("ControlTable", "Total number of lines output to an appended file"),
     ControlFont::Window, kRightAligned},
    //: Button that opens the dialog to choose the output file; one short word
    {"cmdOutputFile", ControlKind::Button, QT_TRANSLATE_NOOP("ControlTable", "OutputFile"), 240,
     3360, 975, 375, QT_TRANSLATE_NOOP("ControlTable", "File selection dialog for Output File"),
     ControlFont::Window, kNoFlags},
    {"txtLinesIn", ControlKind::CounterBox, "0", 7800, 840, 495, 195, "", ControlFont::Window,
     kRightAligned},
    {"txtLinesOut", ControlKind::CounterBox, "0", 7800, 3360, 495, 195, "", ControlFont::Window,
     kRightAligned},
    //: Check box: append to the output file instead of replacing it
    {"chkAppendFile", ControlKind::CheckBox, QT_TRANSLATE_NOOP("ControlTable", "Append"), 5880,
     3360, 855, 195,
     QT_TRANSLATE_NOOP(
         "ControlTable",
         "Append the Output File to a previous Output File - Else write a new Output File"),
     ControlFont::Window, kFitCaptionHeight},
    {"txtOutputFileName", ControlKind::TextBox, "OutputFileName", 1320, 3360, 4455, 285,
     QT_TRANSLATE_NOOP("ControlTable", "Edit the path and filename for the Output File"),
     ControlFont::Window, kNoFlags},
    {"txtQuorvalens", ControlKind::TextBox, "2", 480, 300, 375, 315,
     QT_TRANSLATE_NOOP("ControlTable",
                       "Number of Quorvalens from input file to merge into 1 line of output file"),
     ControlFont::Window, kNoFlags},
    //: Button that opens the dialog to choose the input file; one short word
    {"cmdInputFile", ControlKind::Button, QT_TRANSLATE_NOOP("ControlTable", "InputFile"), 240, 840,
     975, 375, QT_TRANSLATE_NOOP("ControlTable", "File selection dialog for Input File"),
     ControlFont::Window, kNoFlags},
    {"updUpDownLines", ControlKind::UpDown, "", 240, 240, 240, 375, "", ControlFont::Window,
     kNoFlags},
    //: Frame title over the translation of non-printing characters
    {"frmTranslate", ControlKind::Frame, QT_TRANSLATE_NOOP("ControlTable", "Non-Printing"), 3600, 0,
     2055, 735, "", ControlFont::Window, kNoFlags},
    //: Label after the replacement character's box, about 25 pixels; keep the leading space
    {"lblTranChar", ControlKind::Label, QT_TRANSLATE_NOOP("ControlTable", " Char"), 1320, 360, 375,
     255, QT_TRANSLATE_NOOP("ControlTable", "Translate non-printing characters to this Char"),
     ControlFont::Window, kInTranslateFrame},
    //: Frame title over the minimum line width
    {"frmMinWidth", ControlKind::Frame, QT_TRANSLATE_NOOP("ControlTable", "Minimum Line"), 2040, 0,
     1455, 735, "", ControlFont::Window, kNoFlags},
    {"pbTranSpace", ControlKind::ProgressBar, "", 5880, 0, 3855, 135, "", ControlFont::Window,
     kHidden},
    //: Frame title over the number of lines joined into one ("Quorvalen" is a made-up word for such
    //: a line)
    {"frmQuorvalen", ControlKind::Frame, QT_TRANSLATE_NOOP("ControlTable", "Quorvalens"), 120, 0,
     1815, 735, "", ControlFont::Window, kNoFlags},
    //: Label of the running total of output lines; keep the trailing space
    {"lblTotalLinesOut", ControlKind::Label, QT_TRANSLATE_NOOP("ControlTable", "Total Out "), 8520,
     3360, 735, 255,
     QT_TRANSLATE_NOOP("ControlTable", "Total number of lines output to an appended file"),
     ControlFont::Window, kRightAligned},
    //: Label of the count of output lines; keep the trailing space
    {"lblLinesOut", ControlKind::Label, QT_TRANSLATE_NOOP("ControlTable", "Lines Out "), 6960, 3360,
     735, 255, "", ControlFont::Window, kRightAligned},
    //: Label of the count of input lines; keep the trailing space
    {"lblLinesIn", ControlKind::Label, QT_TRANSLATE_NOOP("ControlTable", "Lines In "), 7080, 840,
     615, 255, "", ControlFont::Window, kRightAligned},
    {"lblOutputLineNum", ControlKind::RowGutter, " 1 2 3 4 5 6 7 8 9", 0, 3720, 255, 1935, "",
     ControlFont::FixedPitch, kRightAligned},
    {"lblInputLineNum", ControlKind::RowGutter, " 1 2 3 4 5 6 7 8 9", 0, 1200, 255, 1935, "",
     ControlFont::FixedPitch, kRightAligned},
    {"lblInputFileName", ControlKind::PathLabel, "InputFileName", 1320, 840, 4455, 375, "",
     ControlFont::Window, kNoFlags},
    // In place of the line count's arrows and box while a pattern or a paragraph grouping
    // decides where an output line ends: which one ("Start: ^\d{4}-").
    {"lblGrouping", ControlKind::ElidedLabel, "", 240, 270, 700, 375, "", ControlFont::Window,
     kHidden},
}};

}  // namespace tessimor
