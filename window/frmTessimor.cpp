#include "window/frmTessimor.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "TessimorVersion.h"
#include "help/AboutText.h"
#include "platform/CheckBox.h"
#include "platform/DeferredProgressBar.h"
#include "platform/FolderPaths.h"
#include "platform/ListBox.h"
#include "platform/PlatformServices.h"
#include "platform/RepaintThrottle.h"
#include "platform/StandInFonts.h"
#include "platform/UpDown.h"
#include "settings/LifeCycle.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredSettings.h"
#include "window/MergeCounters.h"

namespace tessimor {
namespace {

// The window never gets narrower or lower than this (outer size, twips).
constexpr double kMinWindowWidth = 10000;
constexpr double kMinWindowHeight = 6500;
// The lists are this much narrower than the window; the output list this much lower.
constexpr double kListWidthMargin = 600;
constexpr double kOutputListHeightMargin = 4400;

constexpr double kSmallPoints = 8.25;
constexpr double kStartButtonPoints = 9.75;

// Translation progress is reported every 100 characters; read the clock every 64 reports.
constexpr int kReportsPerClockRead = 64;

const QString kInputFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
const QString kGutterCaption = QStringLiteral(" 1 2 3 4 5 6 7 8 9");

// Names `object` and returns it, so a control is made, named and kept in one statement.
template <class T>
T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The path or message bytes of the engine as text, read in the local 8-bit encoding.
QString FromLocal(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string ToLocal(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// An engine message as a sentence: first letter capital.
QString Sentence(const std::string& message) {
    QString text = FromLocal(message);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

}  // namespace

frmTessimor::frmTessimor(PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent),
      platform_(platform),
      scale_(TwipsScale::ForScreen(QGuiApplication::primaryScreen())),
      dlgWinDialog(platform, this) {
    setObjectName(QStringLiteral("frmTessimor"));
    setWindowTitle(QString::fromLatin1(version::kProductName));
    CreateControls();
    CreateMenus();
    ConnectHandlers();
    SetTabCycle();
    dlgWinDialog.SetDialogTitle(QStringLiteral("Quorvalen File Dialog"));
    dlgWinDialog.SetInitDir(QStringLiteral("c:\\"));
}

frmTessimor::~frmTessimor() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void frmTessimor::Place(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(scale_.ToPixels(left, top, width, height));
}

void frmTessimor::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(StandInFonts::SansSerif(kSmallPoints));
    setCentralWidget(client);
    const QFont fixedPitch = StandInFonts::FixedPitch(kSmallPoints);

    // A text box for a counter: no border, right-aligned, on the menu colour.
    auto counterBox = [client](const char* name) {
        auto* box = Named(new QLineEdit(QStringLiteral("0"), client), name);
        box->setFrame(false);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setTextMargins(0, 0, 0, 0);
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
        box->setPalette(colours);
        return box;
    };
    auto label = [](const QString& caption, QWidget* parent, const char* name) {
        auto* made = Named(new QLabel(caption, parent), name);
        made->setTextFormat(Qt::PlainText);
        made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return made;
    };

    txtTranChar = Named(new QLineEdit(QStringLiteral("#"), client), "txtTranChar");
    Place(txtTranChar, 4680, 360, 255, 285);
    txtTranChar->setToolTip(QStringLiteral("Translate non-printing characters to this Char"));

    chkTranSpace = Named(new CheckBox(QStringLiteral("Space"), client), "chkTranSpace");
    Place(chkTranSpace, 4680, 120, 855, 255);
    chkTranSpace->setToolTip(QStringLiteral("Translate non-printing characters to spaces"));

    cmdExit = Named(new QPushButton(QStringLiteral("Exit"), client), "cmdExit");
    Place(cmdExit, 9120, 240, 615, 375);
    cmdExit->setToolTip(QStringLiteral("Close all files - save environment -  then exit"));

    cmdHelp = Named(new QPushButton(QStringLiteral("Help"), client), "cmdHelp");
    Place(cmdHelp, 8400, 240, 615, 375);
    cmdHelp->setToolTip(QStringLiteral("How to use Quorvalen"));

    cmdStartTessimor =
        Named(new QPushButton(QStringLiteral("Tessimor"), client), "cmdStartTessimor");
    Place(cmdStartTessimor, 5880, 240, 2415, 375);
    cmdStartTessimor->setFont(StandInFonts::SansSerif(kStartButtonPoints, true));
    cmdStartTessimor->setToolTip(
        QStringLiteral("Start the Quorvalen/Append operation - write output file."));

    chkSpacePad = Named(new CheckBox(QStringLiteral("Space Pad"), client), "chkSpacePad");
    Place(chkSpacePad, 960, 210, 855, 435);
    chkSpacePad->setToolTip(
        QStringLiteral("Insert a Space between the Quorvalen segments of the output line"));

    chkMinWidth = Named(new CheckBox(QStringLiteral("Width"), client), "chkMinWidth");
    Place(chkMinWidth, 2160, 240, 735, 315);
    chkMinWidth->setToolTip(QStringLiteral("Pad short lines with spaces"));

    txtMinWidth = Named(new QLineEdit(QStringLiteral("128"), client), "txtMinWidth");
    Place(txtMinWidth, 2880, 240, 495, 285);
    txtMinWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtMinWidth->setToolTip(QStringLiteral("Lines shorter than this are padded with spaces"));

    chkTranTo = Named(new CheckBox(QStringLiteral("Tran to"), client), "chkTranTo");
    Place(chkTranTo, 3720, 240, 1095, 315);
    chkTranTo->setToolTip(QStringLiteral("Translate non-printing characters to ..."));

    lstOutputText = Named(new ListBox(client), "lstOutputText");
    Place(lstOutputText, 360, 3720, 9375, 1710);
    lstOutputText->setFont(fixedPitch);
    {
        QPalette colours = lstOutputText->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
        lstOutputText->setPalette(colours);
    }

    lstInputText = Named(new ListBox(client), "lstInputText");
    Place(lstInputText, 360, 1200, 9375, 1920);
    lstInputText->setFont(fixedPitch);
    lstInputText->AddItem("lstInputText");

    txtTotalLinesOut = counterBox("txtTotalLinesOut");
    Place(txtTotalLinesOut, 9240, 3360, 495, 195);
    txtTotalLinesOut->setToolTip(
        QStringLiteral("Total number of lines output to an appended file"));

    cmdOutputFile = Named(new QPushButton(QStringLiteral("OutputFile"), client), "cmdOutputFile");
    Place(cmdOutputFile, 240, 3360, 975, 375);
    cmdOutputFile->setToolTip(QStringLiteral("File selection dialog for Output File"));

    txtLinesIn = counterBox("txtLinesIn");
    Place(txtLinesIn, 7800, 840, 495, 195);

    txtLinesOut = counterBox("txtLinesOut");
    Place(txtLinesOut, 7800, 3360, 495, 195);

    chkAppendFile = Named(new CheckBox(QStringLiteral("Append"), client), "chkAppendFile");
    Place(chkAppendFile, 5880, 3360, 855, 195);
    chkAppendFile->setToolTip(QStringLiteral(
        "Append the Output File to a previous Output File - Else write a new Output File"));

    txtOutputFileName =
        Named(new QLineEdit(QStringLiteral("OutputFileName"), client), "txtOutputFileName");
    Place(txtOutputFileName, 1320, 3360, 4455, 285);
    txtOutputFileName->setToolTip(QStringLiteral("Edit the path and filename for the Output File"));

    txtQuorvalens = Named(new QLineEdit(QStringLiteral("2"), client), "txtQuorvalens");
    Place(txtQuorvalens, 480, 300, 375, 315);
    txtQuorvalens->setToolTip(
        QStringLiteral("Number of Quorvalens from input file to merge into 1 line of output file"));

    cmdInputFile = Named(new QPushButton(QStringLiteral("InputFile"), client), "cmdInputFile");
    Place(cmdInputFile, 240, 840, 975, 375);
    cmdInputFile->setToolTip(QStringLiteral("File selection dialog for Input File"));

    updUpDownLines = Named(new UpDown(client), "updUpDownLines");
    Place(updUpDownLines, 240, 240, 240, 375);
    updUpDownLines->SetBuddy(txtQuorvalens);
    updUpDownLines->SetRange(1, 99);

    frmTranslate = Named(new QGroupBox(QStringLiteral("Non-Printing"), client), "frmTranslate");
    Place(frmTranslate, 3600, 0, 2055, 735);

    lblTranChar = label(QStringLiteral(" Char"), frmTranslate, "lblTranChar");
    Place(lblTranChar, 1320, 360, 375, 255);
    lblTranChar->setToolTip(QStringLiteral("Translate non-printing characters to this Char"));

    frmMinWidth = Named(new QGroupBox(QStringLiteral("Minimum Line"), client), "frmMinWidth");
    Place(frmMinWidth, 2040, 0, 1455, 735);

    pbTranSpace = Named(new QProgressBar(client), "pbTranSpace");
    Place(pbTranSpace, 5880, 0, 3855, 135);
    pbTranSpace->setRange(0, 100);
    pbTranSpace->setValue(0);
    pbTranSpace->setTextVisible(false);
    pbTranSpace->hide();

    frmQuorvalen = Named(new QGroupBox(QStringLiteral("Quorvalens"), client), "frmQuorvalen");
    Place(frmQuorvalen, 120, 0, 1815, 735);

    lblTotalLinesOut = label(QStringLiteral("Total Out "), client, "lblTotalLinesOut");
    Place(lblTotalLinesOut, 8520, 3360, 735, 255);
    lblTotalLinesOut->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblTotalLinesOut->setToolTip(
        QStringLiteral("Total number of lines output to an appended file"));

    lblLinesOut = label(QStringLiteral("Lines Out "), client, "lblLinesOut");
    Place(lblLinesOut, 6960, 3360, 735, 255);
    lblLinesOut->setAlignment(Qt::AlignRight | Qt::AlignTop);

    lblLinesIn = label(QStringLiteral("Lines In "), client, "lblLinesIn");
    Place(lblLinesIn, 7080, 840, 615, 255);
    lblLinesIn->setAlignment(Qt::AlignRight | Qt::AlignTop);

    // The row-number gutters: the caption wraps at its spaces, one number under the other,
    // level with the rows of the list beside it.
    for (QLabel** gutter : {&lblOutputLineNum, &lblInputLineNum}) {
        const bool output = gutter == &lblOutputLineNum;
        *gutter = label(kGutterCaption, client, output ? "lblOutputLineNum" : "lblInputLineNum");
        Place(*gutter, 0, output ? 3720 : 1200, 255, 1935);
        (*gutter)->setFont(fixedPitch);
        (*gutter)->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (*gutter)->setWordWrap(true);
        const int listFrame = lstInputText->frameWidth();
        (*gutter)->setContentsMargins(0, listFrame, 0, 0);
    }

    lblInputFileName = label(QStringLiteral("InputFileName"), client, "lblInputFileName");
    Place(lblInputFileName, 1320, 840, 4455, 375);
    lblInputFileName->setWordWrap(true);

    // The frames are drawn behind the option controls within them, with the caption set into
    // their top line.
    for (QGroupBox* frame : {frmTranslate, frmMinWidth, frmQuorvalen}) {
        frame->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 1ex; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                           " padding: 0px 2px; }"));
        frame->lower();
    }
}

void frmTessimor::CreateMenus() {
    mnuFile = Named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuFileInput = Named(mnuFile->addAction(QStringLiteral("&Input File...")), "mnuFileInput");
    mnuFileOutput = Named(mnuFile->addAction(QStringLiteral("&Output File...")), "mnuFileOutput");
    mnuFileExit = Named(mnuFile->addAction(QStringLiteral("E&xit")), "mnuFileExit");
    mnuHelp = Named(menuBar()->addMenu(QStringLiteral("&Help")), "mnuHelp");
    mnuHelpTopics = Named(mnuHelp->addAction(QStringLiteral("Topics")), "mnuHelpTopics");
    mnuHelpUse = Named(mnuHelp->addAction(QStringLiteral("How to use")), "mnuHelpUse");
    mnuHelpUse->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpAbout = Named(mnuHelp->addAction(QStringLiteral("&About")), "mnuHelpAbout");
    mnuDateTime = Named(menuBar()->addAction(QStringLiteral("DateTime")), "mnuDateTime");
}

void frmTessimor::ConnectHandlers() {
    connect(cmdInputFile, &QPushButton::clicked, this, &frmTessimor::cmdInputFile_Click);
    connect(mnuFileInput, &QAction::triggered, this, &frmTessimor::cmdInputFile_Click);
    connect(cmdOutputFile, &QPushButton::clicked, this, &frmTessimor::cmdOutputFile_Click);
    connect(mnuFileOutput, &QAction::triggered, this, &frmTessimor::cmdOutputFile_Click);
    connect(cmdStartTessimor, &QPushButton::clicked, this, &frmTessimor::cmdStartTessimor_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTessimor::cmdExit_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmTessimor::cmdExit_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpUse, &QAction::triggered, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpTopics, &QAction::triggered, this, &frmTessimor::mnuHelpTopics_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmTessimor::mnuHelpAbout_Click);
    connect(txtTranChar, &QLineEdit::textChanged, this, &frmTessimor::txtTranChar_Change);
    connect(updUpDownLines, &UpDown::Change, this, &frmTessimor::updUpDownLines_Change);
    connect(chkMinWidth, &CheckBox::Click, this, &frmTessimor::chkMinWidth_Click);
    connect(txtMinWidth, &QLineEdit::textChanged, this, &frmTessimor::txtMinWidth_Change);
    connect(chkSpacePad, &CheckBox::Click, this, &frmTessimor::chkSpacePad_Click);
    connect(chkTranTo, &CheckBox::Click, this, &frmTessimor::chkTranTo_Click);
    connect(chkTranSpace, &CheckBox::Click, this, &frmTessimor::chkTranSpace_Click);
    connect(chkAppendFile, &CheckBox::Click, this, &frmTessimor::chkAppendFile_Click);
    // mnuDateTime does nothing when clicked.
}

void frmTessimor::SetTabCycle() {
    const std::vector<QWidget*> tabStops = {cmdInputFile, txtOutputFileName, txtMinWidth,
                                            cmdStartTessimor};
    for (QWidget* child : centralWidget()->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus) {
            child->setFocusPolicy(Qt::ClickFocus);
        }
    }
    for (QWidget* stop : tabStops) {
        stop->setFocusPolicy(Qt::StrongFocus);
    }
    for (std::size_t i = 0; i + 1 < tabStops.size(); ++i) {
        setTabOrder(tabStops[i], tabStops[i + 1]);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

void frmTessimor::Startup(SettingsStore& store) {
    store_ = &store;
    LifeCycle::Startup(*this, store);
    cmdInputFile->setFocus();
}

void frmTessimor::Startup(const WindowSettings& settings) {
    StoredSettings::WriteGeometry(ownStore_, settings);
    StoredSettings::WriteOptions(ownStore_, settings);
    ownStore_.Write(QString::fromLatin1(keys::kPath), CurrentFolder());
    Startup(ownStore_);
}

void frmTessimor::ApplyOptions(const WindowSettings& settings) {
    txtQuorvalens->setText(settings.txtQuorvalens);
    (void)chkSpacePad->SetValue(settings.chkSpacePad);
    (void)chkMinWidth->SetValue(settings.chkMinWidth);
    txtMinWidth->setText(settings.txtMinWidth);
    (void)chkAppendFile->SetValue(settings.chkAppendFile);
    (void)chkTranTo->SetValue(settings.chkTranTo);
    (void)chkTranSpace->SetValue(settings.chkTranSpace);
    txtTranChar->setText(settings.txtTranChar);
}

void frmTessimor::SetDialogStartFolder(const QString& folder) {
    dlgWinDialog.SetInitDir(folder);
}

void frmTessimor::ResetWorkingState() {
    txtOutputFileName->setText(QStringLiteral("OutputFileName"));
    txtMinWidth->setVisible(chkMinWidth->Value() != 0);
    lblTotalLinesOut->setVisible(chkAppendFile->Value() != 0);
    txtTotalLinesOut->setVisible(chkAppendFile->Value() != 0);
    intTotalOut = 0;
    ApplyTranslationVisibility();
    strInputText.Release();
    lngInputLength = 0;
    lstInputText->Clear();
    lstOutputText->Clear();
    cmdStartTessimor->setEnabled(false);
    blnBusy = false;
    pbTranSpace->hide();
}

void frmTessimor::SetFolderCaption(const QString& folder) {
    SetCaption(QString::fromLatin1(version::kProductName) + QStringLiteral(" - ") + folder);
}

void frmTessimor::SetHelpFile(const QString& path) {
    dlgWinDialog.SetHelpFile(path);
}

void frmTessimor::SetDateTimeCaption(const QString& caption) {
    mnuDateTime->setText(caption);
}

void frmTessimor::Shutdown() {
    if (store_ == nullptr) {
        return;  // Startup never ran: there is nothing to store
    }
    if (const std::optional<QString> failed = LifeCycle::Shutdown(*this, *store_)) {
        platform_.MsgBox(this,
                         *failed + QStringLiteral("\n\nThe options, the window's place and "
                                                  "the folder were not saved."),
                         MessageIcon::Exclamation);
    }
}

WindowSettings frmTessimor::CurrentSettings() const {
    WindowSettings settings;
    settings.top = WindowTop();
    settings.left = WindowLeft();
    settings.height = WindowHeight();
    settings.width = WindowWidth();
    settings.txtQuorvalens = txtQuorvalens->text();
    settings.chkSpacePad = chkSpacePad->Value();
    settings.chkMinWidth = chkMinWidth->Value();
    settings.txtMinWidth = txtMinWidth->text();
    settings.chkAppendFile = chkAppendFile->Value();
    settings.chkTranTo = chkTranTo->Value();
    settings.chkTranSpace = chkTranSpace->Value();
    settings.txtTranChar = txtTranChar->text();
    return settings;
}

void frmTessimor::closeEvent(QCloseEvent* event) {
    Shutdown();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Geometry and the resize rules

double frmTessimor::WindowTop() const {
    return scale_.ToTwipsY(frameGeometry().y());
}
double frmTessimor::WindowLeft() const {
    return scale_.ToTwipsX(frameGeometry().x());
}
// A size in twips rarely is a whole number of pixels: while the window still has the pixel size
// that the twips last asked for round to, it reports those twips, so that 10000 by 6500 stays
// 10000 by 6500 (not 10005 by 6495) and the resize rules see their own limits.
double frmTessimor::WindowWidth() const {
    const int pixels = frameGeometry().width();
    return pixels == scale_.ToPixelsX(askedWidth_) ? askedWidth_ : scale_.ToTwipsX(pixels);
}
double frmTessimor::WindowHeight() const {
    const int pixels = frameGeometry().height();
    return pixels == scale_.ToPixelsY(askedHeight_) ? askedHeight_ : scale_.ToTwipsY(pixels);
}

void frmTessimor::SetWindowTop(double twips) {
    move(frameGeometry().x(), scale_.ToPixelsY(twips));
}

void frmTessimor::SetWindowLeft(double twips) {
    move(scale_.ToPixelsX(twips), frameGeometry().y());
}

void frmTessimor::SetWindowWidth(double twips) {
    unframedWidth_ = twips;
    askedWidth_ = twips;
    const int frame = frameGeometry().width() - width();
    resize(std::max(1, scale_.ToPixelsX(twips) - frame), height());
    ApplyResizeRules();
}

void frmTessimor::SetWindowHeight(double twips) {
    unframedHeight_ = twips;
    askedHeight_ = twips;
    const int frame = frameGeometry().height() - height();
    resize(width(), std::max(1, scale_.ToPixelsY(twips) - frame));
    ApplyResizeRules();
}

double frmTessimor::ScreenHeight() const {
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return shown != nullptr ? scale_.ToTwipsY(shown->geometry().height()) : kMinWindowHeight;
}

void frmTessimor::ApplyResizeRules() {
    if (isMinimized()) {
        return;
    }
    // A maximized window may be larger or smaller than the limits; only the lists follow it.
    const bool sizeFixed = isMaximized() || isFullScreen();
    double width = WindowWidth();
    double height = WindowHeight();
    if (!sizeFixed) {
        width = std::max(width, kMinWindowWidth);
        // On a screen lower than the limit the screen's height wins, so the rules settle.
        height = std::min(std::max(height, kMinWindowHeight), ScreenHeight());
    }
    lstInputText->resize(std::max(0, scale_.ToPixelsX(width - kListWidthMargin)),
                         lstInputText->height());
    lstOutputText->resize(lstInputText->width(),
                          std::max(0, scale_.ToPixelsY(height - kOutputListHeightMargin)));
    if (!sizeFixed) {
        RequestOuterSize(width, height);
    }
}

void frmTessimor::RequestOuterSize(double width, double height) {
    askedWidth_ = width;
    askedHeight_ = height;
    const QSize frame = frameGeometry().size() - size();
    const QSize wanted(scale_.ToPixelsX(width) - frame.width(),
                       scale_.ToPixelsY(height) - frame.height());
    if (wanted == size()) {
        lastRequest_ = QSize();
        return;
    }
    // A window manager that refuses the size is not asked again and again.
    if (wanted == lastRequest_) {
        return;
    }
    lastRequest_ = wanted;
    resize(wanted);
}

bool frmTessimor::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!frameKnown_ && isVisible() && frameGeometry().size() != size()) {
        frameKnown_ = true;
        if (!isMaximized() && !isFullScreen() && !isMinimized()) {
            SetWindowHeight(unframedHeight_);
            SetWindowWidth(unframedWidth_);
        }
    }
    return handled;
}

void frmTessimor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyResizeRules();
}

void frmTessimor::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        ApplyResizeRules();
    }
}

// ---------------------------------------------------------------------------------------------
// Option handlers

void frmTessimor::txtTranChar_Change() {
    const QString text = txtTranChar->text();
    const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    if (text.size() > first) {
        txtTranChar->setText(text.left(first));
    }
}

void frmTessimor::updUpDownLines_Change() {
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::chkMinWidth_Click() {
    txtMinWidth->setVisible(chkMinWidth->Value() != 0);
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::txtMinWidth_Change() {
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::chkSpacePad_Click() {
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::chkTranSpace_Click() {
    const bool charShown = chkTranSpace->Value() != 1;
    txtTranChar->setVisible(charShown);
    lblTranChar->setVisible(charShown);
}

void frmTessimor::chkAppendFile_Click() {
    const bool totalShown = chkAppendFile->Value() != 0;
    txtTotalLinesOut->setVisible(totalShown);
    lblTotalLinesOut->setVisible(totalShown);
}

void frmTessimor::ApplyTranslationVisibility() {
    const bool on = chkTranTo->Value() == 1;
    chkTranSpace->setVisible(on);
    txtTranChar->setVisible(on);
    lblTranChar->setVisible(on);
    if (on) {
        chkTranSpace_Click();
    }
}

// ---------------------------------------------------------------------------------------------
// The preview

Status frmTessimor::ShowPreview() {
    if (blnBusy || lngInputLength < 1) {
        return {};
    }
    blnBusy = true;
    platform_.SetPointer(PointerShape::ArrowHourglass);
    Status filled = FillPreview();
    platform_.SetPointer(PointerShape::Default);
    blnBusy = false;
    return filled;
}

Status frmTessimor::FillPreview() {
    const Expected<std::int16_t> n = CountAtLeastOne(txtQuorvalens);
    if (!n) {
        return n.error();
    }
    const Expected<std::int16_t> w = CountAtLeastOne(txtMinWidth);
    if (!w) {
        return w.error();
    }
    lstInputText->Clear();
    lstOutputText->Clear();
    const Expected<Preview> preview =
        BuildPreview(strInputText.view(), ReadMergeOptions(n.value(), w.value()));
    if (!preview) {
        return preview.error();
    }
    lstInputText->AddItems(preview.value().inputRows, [](const PreviewRow& row) {
        return ListRow{row.text, row.padding};
    });
    lstOutputText->AddItems(preview.value().outputRows, [](const std::string& row) {
        return ListRow{row, 0};
    });
    return {};
}

void frmTessimor::PreviewForOption() {
    if (Status shown = ShowPreview(); !shown) {
        ShowProblem(QStringLiteral("The preview cannot be shown"), shown.error());
    }
}

Expected<std::int16_t> frmTessimor::CountAtLeastOne(QLineEdit* box) {
    Expected<std::int16_t> value = TextToInt16(box->text().toLatin1().toStdString());
    if (value && value.value() < 1) {
        box->setText(QStringLiteral("1"));
        return std::int16_t{1};
    }
    return value;
}

MergeOptions frmTessimor::ReadMergeOptions(std::int16_t linesPerOutput,
                                           std::int16_t minWidth) const {
    MergeOptions options;
    options.linesPerOutput = linesPerOutput;
    options.minWidth = minWidth;
    options.padToWidth = chkMinWidth->Value() != 0;
    options.spaceBetween = chkSpacePad->Value() != 0;
    options.translate = chkTranTo->Value() != 0;
    options.translateChar = TranslateChar();
    options.append = chkAppendFile->Value() != 0;
    options.outputPath = ToLocal(txtOutputFileName->text());
    return options;
}

char frmTessimor::TranslateChar() const {
    const QString text = txtTranChar->text();
    if (chkTranSpace->Value() == 1 || text.isEmpty()) {
        return ' ';
    }
    // The replacement is one 8-bit character: a character beyond Latin-1 becomes "?".
    const char16_t first = text[0].unicode();
    return first <= 0xFF ? static_cast<char>(first) : '?';
}

// ---------------------------------------------------------------------------------------------
// The Input File command

void frmTessimor::InputFileCommand() {
    cmdStartTessimor->setEnabled(false);
    dlgWinDialog.SetCancelError(true);
    dlgWinDialog.SetFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
    dlgWinDialog.SetFilter(kInputFilter);
    if (!dlgWinDialog.ShowOpen()) {
        platform_.SetPointer(PointerShape::Default);
        return;
    }
    const QString path = dlgWinDialog.FileName();
    lblInputFileName->setText(path);
    platform_.SetPointer(PointerShape::Hourglass);
    if (Status loaded = LoadChosenFile(path); !loaded) {
        InputError(loaded.error(), path);
        return;
    }
    platform_.SetPointer(PointerShape::Default);
}

Status frmTessimor::LoadChosenFile(const QString& path) {
    const std::string localPath = ToLocal(path);
    const Expected<LoadOutcome> loaded = LoadInputFile(localPath, strInputText);
    lngInputLength = static_cast<std::int32_t>(strInputText.size());
    if (!loaded) {
        return loaded.error();
    }
    if (loaded.value() == LoadOutcome::Empty) {
        platform_.MsgBox(this, path + QStringLiteral(" input file has no data"));
        return {};
    }
    SetCaption(QString::fromLatin1(version::kProductName) + QStringLiteral(" - ") + path);
    const Expected<std::string> outputName =
        DeriveOutputName(localPath, txtQuorvalens->text().toLatin1().toStdString());
    if (!outputName) {
        return outputName.error();
    }
    txtOutputFileName->setText(FromLocal(outputName.value()));
    cmdStartTessimor->setText(QStringLiteral("Start Merge"));
    cmdStartTessimor->setEnabled(true);
    dlgWinDialog.SetInitDir(QDir::toNativeSeparators(QDir::currentPath()));
    txtLinesIn->clear();
    txtLinesOut->clear();
    txtTotalLinesOut->clear();
    if (!blnBusy) {
        return ShowPreview();
    }
    return {};
}

void frmTessimor::InputError(const EngineError& error, const QString& path) {
    platform_.MsgBox(this,
                     FromLocal(error.message) + QStringLiteral("\r\nError Inputting ") + path +
                         QStringLiteral("\r\n"),
                     MessageIcon::Exclamation, QStringLiteral("Input Error"));
    platform_.EndProgram();
}

// ---------------------------------------------------------------------------------------------
// The Output File command

void frmTessimor::OutputFileCommand() {
    dlgWinDialog.SetFileName(txtOutputFileName->text());
    dlgWinDialog.SetFlags(CommonDialog::kHideReadOnly);
    if (!dlgWinDialog.ShowOpen()) {
        return;  // cancelling ends the command silently
    }
    txtOutputFileName->setText(dlgWinDialog.FileName());
}

// ---------------------------------------------------------------------------------------------
// The Start command

void frmTessimor::StartCommand() {
    if (lngInputLength < 1) {
        return;  // the button is enabled only while a text is loaded
    }
    platform_.SetPointer(PointerShape::Hourglass);
    SetFileCommandsEnabled(false);
    const char translateChar = TranslateChar();
    if (chkTranTo->Value() != 0) {
        TranslateInput(translateChar);
    }
    SetStartCaption(QStringLiteral("Merging"));
    const QString totalShown = txtTotalLinesOut->text();
    bool outputIntact = true;
    const Expected<MergeResult> merged = MergeInput(outputIntact);
    SetStartCaption(QStringLiteral("Merge Again"));
    SetFileCommandsEnabled(true);
    platform_.SetPointer(PointerShape::Default);
    if (!merged) {
        ShowMergeFailure(merged.error(), outputIntact, totalShown);
    } else if (merged.value().stoppedAtCap) {
        platform_.MsgBox(this,
                         QStringLiteral("The output stopped at %1 lines: %2 input lines were "
                                        "taken, and the rest of the input was not written.")
                             .arg(kMaxOutputLines)
                             .arg(merged.value().linesIn),
                         MessageIcon::Exclamation);
    }
}

void frmTessimor::TranslateInput(char translateChar) {
    SetStartCaption(QStringLiteral("Translating"));
    pbTranSpace->setVisible(true);
    pbTranSpace->setMaximum(lngInputLength);
    pbTranSpace->repaint();
    DeferredProgressBar bar(pbTranSpace);
    RepaintThrottle throttle(50, kReportsPerClockRead);
    TranslateNonPrinting(strInputText.bytes(), translateChar, [&](std::int64_t position) {
        bar.Set(position);
        if (throttle.Due()) {
            bar.Flush();
        }
    });
    bar.Flush();
    pbTranSpace->setVisible(false);
}

Expected<MergeResult> frmTessimor::MergeInput(bool& outputIntact) {
    outputIntact = true;
    const Expected<std::int16_t> n = CountAtLeastOne(txtQuorvalens);
    if (!n) {
        return n.error();
    }
    const Expected<std::int16_t> w = TextToInt16(txtMinWidth->text().toLatin1().toStdString());
    if (!w) {
        return w.error();
    }
    const MergeOptions options = ReadMergeOptions(n.value(), w.value());
    if (Status checked = CheckLineCount(options.linesPerOutput); !checked) {
        return checked.error();
    }
    // The window cannot wait: a file another run holds, or a pipe without a reader, is
    // reported before anything is written.
    OutputOpenOptions open;
    open.lock = LockPolicy::Fail;
    open.refuseSpecialFiles = true;
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append, open);
    if (!file) {
        return file.error();
    }
    MergeCounters counters(txtLinesIn, txtLinesOut, txtTotalLinesOut);
    Expected<MergeResult> merged =
        RunMerge(strInputText.view(), options, file.value(), intTotalOut, counters);
    if (!merged) {
        outputIntact = file.value().LeftAsItWas();
        return file.value().WithRestoreFailure(merged.error());
    }
    return merged;
}

void frmTessimor::ShowMergeFailure(const EngineError& error, bool outputIntact,
                                   const QString& totalShown) {
    // A failed run's counts describe no output: they go, and the total is what it was.
    txtLinesIn->clear();
    txtLinesOut->clear();
    txtTotalLinesOut->setText(totalShown);
    if (error.kind == EngineError::Kind::OutputBusy) {
        platform_.MsgBox(this, FromLocal(error.message), MessageIcon::Exclamation);
        return;
    }
    ShowProblem(outputIntact
                    ? QStringLiteral("The merge failed; the output file was left as it was")
                    : QStringLiteral("The merge failed"),
                error);
}

void frmTessimor::SetFileCommandsEnabled(bool enabled) {
    for (QPushButton* button : {cmdStartTessimor, cmdInputFile, cmdOutputFile}) {
        button->setEnabled(enabled);
        button->repaint();
    }
    mnuFileInput->setEnabled(enabled);
    mnuFileOutput->setEnabled(enabled);
}

void frmTessimor::SetStartCaption(const QString& caption) {
    cmdStartTessimor->setText(caption);
    cmdStartTessimor->repaint();
}

// ---------------------------------------------------------------------------------------------
// Captions, messages, help

void frmTessimor::SetCaption(const QString& text) {
    // "[*]" marks where Qt shows a modified window; a path holding it is shown as it is.
    QString caption = text;
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void frmTessimor::ShowProblem(const QString& what, const EngineError& error) {
    platform_.MsgBox(this,
                     what + QStringLiteral(":\r\n") + Sentence(error.message) + QLatin1Char('.'),
                     MessageIcon::Exclamation);
}

void frmTessimor::ShowHelpTopic(int context) {
    dlgWinDialog.SetHelpContext(context);
    dlgWinDialog.SetHelpCommand(CommonDialog::kHelpContext);
    dlgWinDialog.ShowHelp();
}

void frmTessimor::ShowAbout() {
    platform_.MsgBox(this, AboutText(), MessageIcon::None, AboutTitle());
}

}  // namespace tessimor
