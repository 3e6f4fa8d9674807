#pragma once

#include <array>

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

// One control of the window: its object name, kind, caption or initial text, place and size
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
inline constexpr std::array<ControlRow, 31> kControlTable{{
    {"txtTranChar", ControlKind::TextBox, "#", 4680, 360, 255, 285,
     "Translate non-printing characters to this Char", ControlFont::Window, kAboveTranToBox},
    {"chkTranSpace", ControlKind::CheckBox, "Space", 4680, 120, 855, 255,
     "Translate non-printing characters to spaces", ControlFont::Window, kAboveTranToBox},
    {"cmdExit", ControlKind::Button, "Exit", 9120, 240, 615, 375,
     "Close all files - save environment -  then exit", ControlFont::Window, kNoFlags},
    {"cmdHelp", ControlKind::Button, "Help", 8400, 240, 615, 375, "How to use Quorvalen",
     ControlFont::Window, kNoFlags},
    {"cmdStartTessimor", ControlKind::Button, "Tessimor", 5880, 240, 2415, 375,
     "Start the Quorvalen/Append operation - write output file.", ControlFont::StartButton,
     kSingleClick},
    {"chkSpacePad", ControlKind::CheckBox, "Space Pad", 960, 210, 855, 435,
     "Insert a Space between the Quorvalen segments of the output line", ControlFont::Window,
     kNoFlags},
    {"chkMinWidth", ControlKind::CheckBox, "Width", 2160, 240, 735, 315,
     "Pad short lines with spaces", ControlFont::Window, kNoFlags},
    {"txtMinWidth", ControlKind::TextBox, "128", 2880, 240, 495, 285,
     "Lines shorter than this are padded with spaces", ControlFont::Window, kRightAligned},
    {"chkTranTo", ControlKind::CheckBox, "Tran to", 3720, 240, 1095, 315,
     "Translate non-printing characters to ...", ControlFont::Window, kNoFlags},
    {"lstOutputText", ControlKind::ListBox, "", 360, 3720, 9375, 1710, "", ControlFont::FixedPitch,
     kNoFlags},
    {"lstInputText", ControlKind::ListBox, "lstInputText", 360, 1200, 9375, 1920, "",
     ControlFont::FixedPitch, kNoFlags},
    {"txtTotalLinesOut", ControlKind::CounterBox, "0", 9240, 3360, 495, 195,
     "Total number of lines output to an appended file", ControlFont::Window, kRightAligned},
    {"cmdOutputFile", ControlKind::Button, "OutputFile", 240, 3360, 975, 375,
     "File selection dialog for Output File", ControlFont::Window, kNoFlags},
    {"txtLinesIn", ControlKind::CounterBox, "0", 7800, 840, 495, 195, "", ControlFont::Window,
     kRightAligned},
    {"txtLinesOut", ControlKind::CounterBox, "0", 7800, 3360, 495, 195, "", ControlFont::Window,
     kRightAligned},
    {"chkAppendFile", ControlKind::CheckBox, "Append", 5880, 3360, 855, 195,
     "Append the Output File to a previous Output File - Else write a new Output File",
     ControlFont::Window, kFitCaptionHeight},
    {"txtOutputFileName", ControlKind::TextBox, "OutputFileName", 1320, 3360, 4455, 285,
     "Edit the path and filename for the Output File", ControlFont::Window, kNoFlags},
    {"txtQuorvalens", ControlKind::TextBox, "2", 480, 300, 375, 315,
     "Number of Quorvalens from input file to merge into 1 line of output file",
     ControlFont::Window, kNoFlags},
    {"cmdInputFile", ControlKind::Button, "InputFile", 240, 840, 975, 375,
     "File selection dialog for Input File", ControlFont::Window, kNoFlags},
    {"updUpDownLines", ControlKind::UpDown, "", 240, 240, 240, 375, "", ControlFont::Window,
     kNoFlags},
    {"frmTranslate", ControlKind::Frame, "Non-Printing", 3600, 0, 2055, 735, "",
     ControlFont::Window, kNoFlags},
    {"lblTranChar", ControlKind::Label, " Char", 1320, 360, 375, 255,
     "Translate non-printing characters to this Char", ControlFont::Window, kInTranslateFrame},
    {"frmMinWidth", ControlKind::Frame, "Minimum Line", 2040, 0, 1455, 735, "", ControlFont::Window,
     kNoFlags},
    {"pbTranSpace", ControlKind::ProgressBar, "", 5880, 0, 3855, 135, "", ControlFont::Window,
     kHidden},
    {"frmQuorvalen", ControlKind::Frame, "Quorvalens", 120, 0, 1815, 735, "", ControlFont::Window,
     kNoFlags},
    {"lblTotalLinesOut", ControlKind::Label, "Total Out ", 8520, 3360, 735, 255,
     "Total number of lines output to an appended file", ControlFont::Window, kRightAligned},
    {"lblLinesOut", ControlKind::Label, "Lines Out ", 6960, 3360, 735, 255, "", ControlFont::Window,
     kRightAligned},
    {"lblLinesIn", ControlKind::Label, "Lines In ", 7080, 840, 615, 255, "", ControlFont::Window,
     kRightAligned},
    {"lblOutputLineNum", ControlKind::RowGutter, " 1 2 3 4 5 6 7 8 9", 0, 3720, 255, 1935, "",
     ControlFont::FixedPitch, kRightAligned},
    {"lblInputLineNum", ControlKind::RowGutter, " 1 2 3 4 5 6 7 8 9", 0, 1200, 255, 1935, "",
     ControlFont::FixedPitch, kRightAligned},
    {"lblInputFileName", ControlKind::PathLabel, "InputFileName", 1320, 840, 4455, 375, "",
     ControlFont::Window, kNoFlags},
}};

}  // namespace tessimor
