#pragma once

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tessimor {

class CheckBox;
class CounterBox;
class ListBox;
class PathLabel;
class RowGutter;
class UpDown;

// The window's controls as typed pointers, filled once by the layout that makes them
// (ControlLayout::MakeControls) and handed to the pieces that need them. Each control also has
// its name as object name, for tests and screen readers. The controls belong to the window's
// client area; these pointers own nothing.
struct WindowControls {
    QLineEdit* txtTranChar = nullptr;
    CheckBox* chkTranSpace = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdStartTessimor = nullptr;
    CheckBox* chkSpacePad = nullptr;
    CheckBox* chkMinWidth = nullptr;
    QLineEdit* txtMinWidth = nullptr;
    CheckBox* chkTranTo = nullptr;
    ListBox* lstOutputText = nullptr;
    ListBox* lstInputText = nullptr;
    CounterBox* txtTotalLinesOut = nullptr;
    QPushButton* cmdOutputFile = nullptr;
    CounterBox* txtLinesIn = nullptr;
    CounterBox* txtLinesOut = nullptr;
    CheckBox* chkAppendFile = nullptr;
    QLineEdit* txtOutputFileName = nullptr;
    QLineEdit* txtQuorvalens = nullptr;
    QPushButton* cmdInputFile = nullptr;
    UpDown* updUpDownLines = nullptr;
    QGroupBox* frmTranslate = nullptr;
    QLabel* lblTranChar = nullptr;
    QGroupBox* frmMinWidth = nullptr;
    QProgressBar* pbTranSpace = nullptr;
    QGroupBox* frmQuorvalen = nullptr;
    QLabel* lblTotalLinesOut = nullptr;
    QLabel* lblLinesOut = nullptr;
    QLabel* lblLinesIn = nullptr;
    RowGutter* lblOutputLineNum = nullptr;
    RowGutter* lblInputLineNum = nullptr;
    PathLabel* lblInputFileName = nullptr;
    // Made by the window beside the table's controls: the grouping under a pattern or a
    // paragraph grouping, shown in the line count's frame in place of the count box.
    QLabel* lblGrouping = nullptr;
};

}  // namespace tessimor
