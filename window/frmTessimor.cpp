#include "window/frmTessimor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "TessimorVersion.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/run/LoadedPreview.h"
#include "engine/text/TranslationChain.h"
#include "help/AboutText.h"
#include "platform/CheckBox.h"
#include "platform/CounterBox.h"
#include "platform/DesktopFontZoom.h"
#include "platform/FolderPaths.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/PlatformServices.h"
#include "platform/QueuedInputFilter.h"
#include "platform/RowGutter.h"
#include "platform/SessionEnd.h"
#include "platform/UpDown.h"
#include "settings/LifeCycle.h"
#include "settings/NumberBoxes.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredSettings.h"
#include "window/AccessibleNames.h"
#include "window/ChosenInput.h"
#include "window/ControlLayout.h"
#include "window/ControlLookup.h"
#include "window/FileDropFilter.h"
#include "window/GroupLinesMenu.h"
#include "window/LocalText.h"
#include "window/MenuBarClock.h"
#include "window/MergeRun.h"
#include "window/OptionControls.h"
#include "window/OptionsMenu.h"
#include "window/PreviewLists.h"
#include "window/RecentFilesMenu.h"
#include "window/ResizeRules.h"
#include "window/RunMessages.h"
#include "window/RunStopKeys.h"
#include "window/WindowGeometry.h"

namespace tessimor {
namespace {

// Names `object` and returns it, so a menu item is made, named and kept in one statement.
template <class T>
T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

using local_text::Sentence;
using local_text::ToLocal;

}  // namespace

frmTessimor::frmTessimor(PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent),
      platform_(platform),
      zoom_(DesktopFontZoom::ForApplication()),
      scale_(DesktopScale(zoom_)),
      geometry_(new WindowGeometry(*this, scale_, [this] { ApplyResizeRules(); })),
      inputFilter_(new QueuedInputFilter(this)),
      dlgWinDialog(platform, this) {
    setObjectName(QStringLiteral("frmTessimor"));
    setWindowTitle(QString::fromLatin1(version::kProductName));
    CreateControls();
    CreateMenus();
    AcceptFileDrops();
    ConnectHandlers();
    ControlLayout::SetTabCycle(centralWidget());
    resizeRules_->SetMinimumSize();
    // A change of the desktop's resolution lays the window out again, as one of its font does.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &frmTessimor::FollowDesktopFont);
    }
    AccessibleNames::Apply(this);
    //: The title of the file dialogs; "Quorvalen" is a made-up word, usually kept
    dlgWinDialog.SetDialogTitle(tr("Quorvalen File Dialog"));
    dlgWinDialog.SetInitDir(QStringLiteral("c:\\"));
}

frmTessimor::~frmTessimor() {
    // The controls outlive this class's part of the object by a little: QWidget's destructor
    // deletes them after ours has run. A box that has the focus then still sends
    // editingFinished on its way out; nothing from a control may reach this half-destroyed
    // window.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmTessimor::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    const ControlLayout layout(zoom_, scale_);
    client->setFont(layout.ClientFont());
    setCentralWidget(client);
    layout.MakeControls(client);

    txtTranChar = Control<QLineEdit>("txtTranChar");
    chkTranSpace = Control<CheckBox>("chkTranSpace");
    cmdExit = Control<QPushButton>("cmdExit");
    cmdHelp = Control<QPushButton>("cmdHelp");
    cmdStartTessimor = Control<QPushButton>("cmdStartTessimor");
    chkSpacePad = Control<CheckBox>("chkSpacePad");
    chkMinWidth = Control<CheckBox>("chkMinWidth");
    txtMinWidth = Control<QLineEdit>("txtMinWidth");
    chkTranTo = Control<CheckBox>("chkTranTo");
    lstOutputText = Control<ListBox>("lstOutputText");
    lstInputText = Control<ListBox>("lstInputText");
    txtTotalLinesOut = Control<CounterBox>("txtTotalLinesOut");
    cmdOutputFile = Control<QPushButton>("cmdOutputFile");
    txtLinesIn = Control<CounterBox>("txtLinesIn");
    txtLinesOut = Control<CounterBox>("txtLinesOut");
    chkAppendFile = Control<CheckBox>("chkAppendFile");
    txtOutputFileName = Control<QLineEdit>("txtOutputFileName");
    txtQuorvalens = Control<QLineEdit>("txtQuorvalens");
    cmdInputFile = Control<QPushButton>("cmdInputFile");
    updUpDownLines = Control<UpDown>("updUpDownLines");
    frmTranslate = Control<QGroupBox>("frmTranslate");
    lblTranChar = Control<QLabel>("lblTranChar");
    frmMinWidth = Control<QGroupBox>("frmMinWidth");
    pbTranSpace = Control<QProgressBar>("pbTranSpace");
    frmQuorvalen = Control<QGroupBox>("frmQuorvalen");
    lblTotalLinesOut = Control<QLabel>("lblTotalLinesOut");
    lblLinesOut = Control<QLabel>("lblLinesOut");
    lblLinesIn = Control<QLabel>("lblLinesIn");
    lblOutputLineNum = Control<RowGutter>("lblOutputLineNum");
    lblInputLineNum = Control<RowGutter>("lblInputLineNum");
    lblInputFileName = Control<PathLabel>("lblInputFileName");
    ColourOutputList();
    ControlLayout::RelateControls(client);
    resizeRules_ = std::make_unique<ResizeRules>(*this, *geometry_, scale_);
}

template <class T>
T* frmTessimor::Control(const char* name) const {
    return ControlLookup::Find<T>(this, name);
}

TwipsScale frmTessimor::DesktopScale(double zoom) {
    return TwipsScale::ForScreen(QGuiApplication::primaryScreen()).Zoomed(zoom);
}

void frmTessimor::FollowDesktopFont() {
    const double zoom = DesktopFontZoom::ForApplication();
    const TwipsScale scale = DesktopScale(zoom);
    if (zoom == zoom_ && scale == scale_) {
        return;
    }
    const double width = WindowWidth();  // in the twips of the old scale
    const double height = WindowHeight();
    zoom_ = zoom;
    scale_ = scale;
    geometry_->SetScale(scale_);
    const ControlLayout layout(zoom_, scale_);
    centralWidget()->setFont(layout.ClientFont());
    layout.PlaceControls(centralWidget());
    resizeRules_->SetMinimumSize();
    if (isMaximized() || isFullScreen() || isMinimized()) {
        ApplyResizeRules();  // the size is the window manager's: only the lists follow
    } else {
        SetWindowWidth(width);
        SetWindowHeight(height);
    }
}

void frmTessimor::ColourOutputList() {
    QPalette colours = QApplication::palette(lstOutputText);
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    lstOutputText->setPalette(colours);
    lstOutputText->viewport()->setPalette(colours);  // the rows are drawn on the viewport
}

void frmTessimor::CreateMenus() {
    mnuFile = Named(menuBar()->addMenu(tr("&File")), "mnuFile");
    mnuFileInput = Named(mnuFile->addAction(tr("&Input File...")), "mnuFileInput");
    mnuFileOutput = Named(mnuFile->addAction(tr("&Output File...")), "mnuFileOutput");
    mnuFileStart = Named(mnuFile->addAction(tr("&Start Merge")), "mnuFileStart");
    mnuFileInput->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileOutput->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // The start command is given like the start button, only while the button is enabled.
    mnuFileStart->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    mnuFileStart->setEnabled(false);
    recentFiles_ = new RecentFilesMenu(mnuFile);
    mnuFileExit = Named(mnuFile->addAction(tr("E&xit")), "mnuFileExit");
    mnuFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuHelp = Named(menuBar()->addMenu(tr("&Help")), "mnuHelp");
    mnuHelpTopics = Named(mnuHelp->addAction(tr("&Topics")), "mnuHelpTopics");
    mnuHelpUse = Named(mnuHelp->addAction(tr("How to &use")), "mnuHelpUse");
    mnuHelpUse->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpAbout = Named(mnuHelp->addAction(tr("&About")), "mnuHelpAbout");
    // Each change of a choice in it, by the user or by the program, raises its handler once.
    mnuOptions = new OptionsMenu(menuBar(), mnuHelp->menuAction(), this);
    // The date and time at the menu bar's end.
    clock_ = new MenuBarClock(
        menuBar(), [this] { return platform_.CurrentDateTime(); }, this);
    mnuDateTime = clock_->Label();
}

void frmTessimor::AcceptFileDrops() {
    // The file and start commands are disabled while a run lasts.
    fileDrops_ = std::make_unique<FileDropFilter>(
        this, [this] { return !blnBusy && cmdInputFile->isEnabled(); },
        [this](const QString& file) { OpenFile(file); });
    setAcceptDrops(true);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void frmTessimor::ConnectHandlers() {
    options_ = std::make_unique<OptionControls>(this, mnuOptions, recentFiles_);
    preview_ = std::make_unique<PreviewLists>(this, *options_);
    run_ = std::make_unique<MergeRun>(this, *options_);
    runMessages_ = std::make_unique<RunMessages>(platform_, this);
    connect(cmdInputFile, &QPushButton::clicked, this, &frmTessimor::cmdInputFile_Click);
    connect(mnuFileInput, &QAction::triggered, this, &frmTessimor::cmdInputFile_Click);
    connect(cmdOutputFile, &QPushButton::clicked, this, &frmTessimor::cmdOutputFile_Click);
    connect(mnuFileOutput, &QAction::triggered, this, &frmTessimor::cmdOutputFile_Click);
    connect(recentFiles_, &RecentFilesMenu::Chosen, this, &frmTessimor::mnuFileRecent_Chosen);
    connect(cmdStartTessimor, &QPushButton::clicked, this, &frmTessimor::cmdStartTessimor_Click);
    connect(mnuFileStart, &QAction::triggered, this, [this] {
        if (cmdStartTessimor->isEnabled()) {
            cmdStartTessimor_Click();
        }
    });
    stopKeys_ = new RunStopKeys(
        this, cmdStartTessimor, [this] { return Running(); }, [this] { StopCommand(); });
    // The program ending by another way (the session manager) stops a run first, too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmTessimor::StopRunForShutdown);
    connect(cmdExit, &QPushButton::clicked, this, &frmTessimor::cmdExit_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmTessimor::cmdExit_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpUse, &QAction::triggered, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpTopics, &QAction::triggered, this, &frmTessimor::mnuHelpTopics_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmTessimor::mnuHelpAbout_Click);
    connect(mnuOptions, &OptionsMenu::LineEndsChanged, this, &frmTessimor::mnuLineEnds_Click);
    connect(mnuOptions, &OptionsMenu::EncodingChanged, this, &frmTessimor::mnuCharacters_Click);
    // The limits change what loads and what the preview can show: it is built again.
    connect(mnuOptions, &OptionsMenu::ClassicLimitsChanged, this,
            &frmTessimor::mnuCharacters_Click);
    connect(mnuOptions, &OptionsMenu::AlignColumnsChanged, this, &frmTessimor::mnuCharacters_Click);
    connect(mnuOptions, &OptionsMenu::FillDownChanged, this, &frmTessimor::mnuCharacters_Click);
    connect(mnuOptions, &OptionsMenu::SeparatorRequested, this,
            &frmTessimor::mnuOptionsSeparator_Click);
    connect(mnuOptions->GroupLines(), &GroupLinesMenu::Changed, this,
            &frmTessimor::mnuGroupLines_Click);
    connect(mnuOptions->GroupLines(), &GroupLinesMenu::PatternRequested, this,
            &frmTessimor::mnuGroupLinesPattern_Click);
    connect(txtTranChar, &QLineEdit::textChanged, this, &frmTessimor::txtTranChar_Change);
    connect(updUpDownLines, &UpDown::Change, this, &frmTessimor::updUpDownLines_Change);
    connect(txtQuorvalens, &QLineEdit::textEdited, this, &frmTessimor::txtQuorvalens_Edited);
    connect(txtQuorvalens, &QLineEdit::editingFinished, this,
            &frmTessimor::txtQuorvalens_EditingFinished);
    connect(txtOutputFileName, &QLineEdit::textEdited, this, [this] { outputNameEdited_ = true; });
    connect(chkMinWidth, &CheckBox::Click, this, &frmTessimor::chkMinWidth_Click);
    connect(txtMinWidth, &QLineEdit::textChanged, this, &frmTessimor::txtMinWidth_Change);
    connect(chkSpacePad, &CheckBox::Click, this, &frmTessimor::chkSpacePad_Click);
    connect(chkTranTo, &CheckBox::Click, this, &frmTessimor::chkTranTo_Click);
    connect(chkTranSpace, &CheckBox::Click, this, &frmTessimor::chkTranSpace_Click);
    connect(chkAppendFile, &CheckBox::Click, this, &frmTessimor::chkAppendFile_Click);
    // mnuDateTime does nothing when clicked: it is a label.
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

void frmTessimor::Startup(SettingsStore& store) {
    store_ = &store;
    LifeCycle::Startup(*this, store);
    clock_->Start();
    cmdInputFile->setFocus();
}

void frmTessimor::Startup(const WindowSettings& settings) {
    StoredSettings::WriteGeometry(ownStore_, settings);
    StoredSettings::WriteOptions(ownStore_, settings.options);
    ownStore_.Write(QString::fromLatin1(keys::kPath), CurrentFolder());
    Startup(ownStore_);
}

void frmTessimor::ApplyOptions(const WindowSettings& settings) {
    appliedOptions_ = settings.options;
    appliedGeometry_ = settings;
    ForEachOption(
        [&](const auto& setting) { options_->Put(setting, settings.options.Get(setting)); });
}

void frmTessimor::mnuFileRecent_Chosen(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        recentFiles_->Remove(path);
        platform_.MsgBox(this,
                         tr("The file %1 no longer exists. It was removed from the "
                            "recent files.")
                             .arg(path),
                         MessageIcon::Exclamation);
        return;
    }
    OpenFile(path);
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
    strInputText.reset();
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
    shutDown_ = true;
    if (const std::optional<QString> failed = LifeCycle::Shutdown(*this, *store_)) {
        platform_.MsgBox(this,
                         *failed + QStringLiteral("\n\n") +
                             tr("The options, the window's place and the folder were not saved."),
                         MessageIcon::Exclamation);
    }
}

WindowSettings frmTessimor::CurrentSettings() const {
    WindowSettings settings;
    // A maximized window stores its normal place and size, to return to once un-maximized.
    const QRectF place = geometry_->StoredPlace();
    settings.top = place.top();
    settings.left = place.left();
    settings.height = place.height();
    settings.width = place.width();
    // Under Wayland a window cannot know its place: the place stored before is kept.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        settings.top = appliedGeometry_.top;
        settings.left = appliedGeometry_.left;
    }
    // A value the window cannot use (a line count the run refuses) is not stored: the one
    // start-up gave is kept.
    ForEachOption([&](const auto& setting) {
        auto value = options_->InControl(setting);
        settings.options.Set(
            setting, setting.Usable(value) ? std::move(value) : appliedOptions_.Get(setting));
    });
    settings.options.HoldToClassicLimits(appliedOptions_);
    return settings;
}

void frmTessimor::EndSession() {
    StopRunForShutdown();
    if (!shutDown_) {
        Shutdown();
    }
    platform_.EndProgram();  // every event loop ends, a modal dialog's too
}

void frmTessimor::closeEvent(QCloseEvent* event) {
    StopRunForShutdown();
    if (!shutDown_) {
        Shutdown();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Geometry and the resize rules

double frmTessimor::WindowTop() const {
    return geometry_->Top();
}
double frmTessimor::WindowLeft() const {
    return geometry_->Left();
}
double frmTessimor::WindowWidth() const {
    return geometry_->Width();
}
double frmTessimor::WindowHeight() const {
    return geometry_->Height();
}
void frmTessimor::SetWindowTop(double twips) {
    geometry_->SetTop(twips);
}
void frmTessimor::SetWindowLeft(double twips) {
    geometry_->SetLeft(twips);
}
void frmTessimor::SetWindowWidth(double twips) {
    geometry_->SetWidth(twips);
}
void frmTessimor::SetWindowHeight(double twips) {
    geometry_->SetHeight(twips);
}
bool frmTessimor::WindowMaximized() const {
    return geometry_->Maximized();
}
void frmTessimor::SetWindowMaximized(bool maximized) {
    geometry_->SetMaximized(maximized);
}
void frmTessimor::KeepOnScreen() {
    geometry_->KeepTitleBarOnScreen();
}

double frmTessimor::ScreenHeight() const {
    return resizeRules_->ScreenHeight();
}

void frmTessimor::ApplyResizeRules() {
    resizeRules_->Apply();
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
    LineCountChanged();
}

void frmTessimor::txtQuorvalens_Edited() {
    // While a count is typed, "" or "0" may be the start of a number: the box is set to "1"
    // only once editing ends. A count the run would refuse leaves no preview to show.
    const Expected<int> count =
        number_boxes::ReadLineCount(txtQuorvalens->text(), options_->ClassicLimits());
    countPending_ = !count || count.value() < 1;
    if (!countPending_) {
        LineCountChanged();
    } else if (!count && !blnBusy) {
        preview_->Clear();
    }
}

void frmTessimor::txtQuorvalens_EditingFinished() {
    if (countPending_) {
        countPending_ = false;
        LineCountChanged();
    }
}

void frmTessimor::LineCountChanged() {
    if (!blnBusy) {
        PreviewForOption();
    }
    FollowLineCount();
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
    resizeRules_->FitCounters();  // "Lines Out" may grow over the place of a hidden total
}

void frmTessimor::mnuLineEnds_Click() {
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::mnuCharacters_Click() {
    if (!blnBusy) {
        PreviewForOption();
    }
}

void frmTessimor::mnuOptionsSeparator_Click() {
    const std::optional<QString> edited =
        platform_.EditSeparator(this, mnuOptions->SeparatorText());
    if (edited && *edited != mnuOptions->SeparatorText()) {
        mnuOptions->SetSeparatorText(*edited);
        if (!blnBusy) {
            PreviewForOption();
        }
    }
}

void frmTessimor::mnuGroupLines_Click() {
    // The line count means nothing under a pattern or paragraph grouping.
    const bool byCount = mnuOptions->GroupLines()->ByLineCount();
    txtQuorvalens->setEnabled(byCount);
    updUpDownLines->setEnabled(byCount);
    mnuOptions->EnableFillDown(byCount);  // the columns filled down need a count
    if (!blnBusy) {
        PreviewForOption();
    }
    FollowLineCount();
}

void frmTessimor::mnuGroupLinesPattern_Click(GroupBy by) {
    GroupLinesMenu* menu = mnuOptions->GroupLines();
    const std::optional<QString> pattern =
        platform_.EditGroupPattern(this, menu->Pattern(), mnuOptions->EncodingChoice());
    if (pattern) {
        menu->SetGrouping(by, *pattern);
    }
}

void frmTessimor::ShowAutomaticLineEnds() {
    mnuOptions->ShowAutomaticReadAs(lngInputLength > 0 ? preview_->AutomaticReadAs()
                                                       : std::nullopt);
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
    Status filled = preview_->FillPreview(*strInputText);
    ShowAutomaticLineEnds();
    platform_.SetPointer(PointerShape::Default);
    blnBusy = false;
    return filled;
}

void frmTessimor::PreviewForOption() {
    if (Status shown = ShowPreview(); !shown) {
        ShowProblem(tr("The preview cannot be shown"), shown.error());
    }
}

// ---------------------------------------------------------------------------------------------
// The Input File command

void frmTessimor::InputFileCommand() {
    const bool startWasEnabled = cmdStartTessimor->isEnabled();
    cmdStartTessimor->setEnabled(false);
    dlgWinDialog.SetCancelError(true);
    dlgWinDialog.SetFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
    //: The file dialog's filter: the names before "|", the patterns after it
    dlgWinDialog.SetFilter(tr("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    if (!dlgWinDialog.ShowOpen()) {
        platform_.SetPointer(PointerShape::Default);
        return;
    }
    LoadConfirmedFile(dlgWinDialog.FileName(), startWasEnabled);
}

void frmTessimor::OpenFile(const QString& path) {
    const bool startWasEnabled = cmdStartTessimor->isEnabled();
    cmdStartTessimor->setEnabled(false);
    dlgWinDialog.Confirm(path);
    LoadConfirmedFile(path, startWasEnabled);
}

void frmTessimor::LoadConfirmedFile(const QString& path, bool startWasEnabled) {
    platform_.SetPointer(PointerShape::Hourglass);
    const Status loaded = LoadChosenFile(path);
    platform_.SetPointer(PointerShape::Default);
    if (!loaded) {
        // The window stays as it was before the command.
        cmdStartTessimor->setEnabled(startWasEnabled);
        InputError(loaded.error(), path);
    }
}

Status frmTessimor::LoadChosenFile(const QString& path) {
    const std::string localPath = ToLocal(path);
    // The new text is read beside the one loaded now, which stays until the new one is
    // known to be usable.
    Expected<ChosenInput> chosen = ChosenInput::Load(
        localPath, txtQuorvalens->text(), mnuOptions->GroupLines()->Choice(), *inputCalls_);
    if (!chosen) {
        return chosen.error();
    }
    if (chosen.value().empty) {
        lblInputFileName->setText(path);
        strInputText.reset();
        lngInputLength = 0;
        preview_->ForgetText();
        inputIdentity_.Forget();
        ShowAutomaticLineEnds();
        //: Follows the path of an empty input file
        platform_.MsgBox(this, path + tr(" input file has no data"));
        return {};
    }
    std::optional<LoadedPreview> preview;
    if (!blnBusy) {
        blnBusy = true;
        platform_.SetPointer(PointerShape::ArrowHourglass);
        bool boxesRead = true;
        Expected<LoadedPreview> built = preview_->PreviewOf(*chosen.value().text, boxesRead);
        platform_.SetPointer(PointerShape::Default);
        blnBusy = false;
        if (!built) {
            return built.error();
        }
        preview = std::move(built.value());
    }
    // Everything worked: the window takes the new text.
    strInputText = std::move(chosen.value().text);
    lngInputLength = static_cast<std::int64_t>(strInputText->Input().size());
    inputIdentity_.Remember(localPath);
    inputPath_ = path;
    recentFiles_->Add(QFileInfo(path).absoluteFilePath());
    lblInputFileName->setText(path);
    ShowAutomaticLineEnds();
    SetCaption(QString::fromLatin1(version::kProductName) + QStringLiteral(" - ") + path);
    ProposeOutputName(chosen.value().outputName);
    //: The start button once a file is loaded (bold, about 160 pixels)
    cmdStartTessimor->setText(tr("Start Merge"));
    cmdStartTessimor->setEnabled(true);
    dlgWinDialog.SetInitDir(QDir::toNativeSeparators(QDir::currentPath()));
    txtLinesIn->clear();
    txtLinesOut->clear();
    txtTotalLinesOut->clear();
    if (preview) {
        preview_->Clear();
        preview_->ShowRows(preview->preview);
    }
    return {};
}

std::int64_t frmTessimor::InputLength() const {
    if (strInputText && !strInputText->Translations().empty()) {
        return static_cast<std::int64_t>(InputText().size());
    }
    return lngInputLength;
}

std::string_view frmTessimor::InputText() const {
    inputCopy_.clear();
    if (strInputText) {
        bool whole = false;
        if (Expected<InputBuffer> text = strInputText->Prefix(strInputText->Input().size(), whole);
            text) {
            inputCopy_.assign(text.value().view());
        }
    }
    return inputCopy_;
}

void frmTessimor::InputError(const EngineError& error, const QString& path) {
    platform_.MsgBox(this,
                     Sentence(error.message) + QStringLiteral(".") +
                         RunMessages::LimitsHint(error) + QStringLiteral("\r\n") +
                         //: Followed by the path of the input file that could not be loaded
                         tr("Error Inputting ") + path + QStringLiteral("\r\n"),
                     MessageIcon::Exclamation, tr("Input Error"));
}

void frmTessimor::ProposeOutputName(const QString& name) {
    txtOutputFileName->setText(name);
    outputNameEdited_ = false;
}

void frmTessimor::FollowLineCount() {
    if (outputNameEdited_ || lngInputLength < 1) {
        return;
    }
    const Expected<QString> name = ChosenInput::OutputName(
        ToLocal(inputPath_), txtQuorvalens->text(), mnuOptions->GroupLines()->Choice());
    if (name) {
        ProposeOutputName(name.value());
    }
}

// ---------------------------------------------------------------------------------------------
// Dropping a file on the window

std::optional<QString> frmTessimor::DroppableFile(const QMimeData* data) const {
    return fileDrops_->DroppableFile(data);
}

bool frmTessimor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::ApplicationFontChange) {
        FollowDesktopFont();  // the desktop's font changed while the window is open
    } else if (watched == this && (event->type() == QEvent::ApplicationPaletteChange ||
                                   event->type() == QEvent::ThemeChange)) {
        // So did its theme: the tooltip colours are the new theme's, once the theme has
        // reached every control.
        QMetaObject::invokeMethod(this, &frmTessimor::ColourOutputList, Qt::QueuedConnection);
    }
    if (watched == cmdStartTessimor && event->type() == QEvent::EnabledChange) {
        mnuFileStart->setEnabled(cmdStartTessimor->isEnabled() && !Running());
    }
    // Events reach this filter from its installation on, before the stop keys exist (nothing
    // runs then).
    if ((stopKeys_ != nullptr && stopKeys_->HandleEvent(watched, event)) ||
        fileDrops_->HandleFileDrag(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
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
    outputNameEdited_ = true;  // a chosen name no longer follows the line count
}

// ---------------------------------------------------------------------------------------------
// The Start command

void frmTessimor::StartCommand() {
    if (Running()) {
        StopCommand();  // the button reads "Stop" during a run
        return;
    }
    if (lngInputLength < 1) {
        return;  // the button is enabled only while a text is loaded
    }
    if (!InputUnchanged()) {
        return;
    }
    if (!inputIdentity_.MayWrite(ToLocal(txtOutputFileName->text()), chkAppendFile->Value() != 0,
                                 platform_, this)) {
        return;  // the user keeps the input file
    }
    MergeLoadedText();
}

bool frmTessimor::Running() const {
    return run_ && run_->Running();
}

void frmTessimor::StopCommand() {
    if (Running()) {
        run_->Stop();
    }
}

bool frmTessimor::InputUnchanged() {
    if (!strInputText->Input().ChangedInPlace()) {
        return true;
    }
    if (runMessages_->AskLoadAgain(inputPath_)) {
        OpenFile(inputPath_);
    }
    return false;
}

void frmTessimor::MergeLoadedText() {
    const QString totalShown = txtTotalLinesOut->text();
    Expected<MergeOptions> read = run_->ReadOptions();
    if (!read) {
        ShowMergeFailure(read.error(), true, totalShown);
        return;
    }
    const MergeOptions options = std::move(read).value();
    // A run appending to the loaded file itself changes it: that change is the program's own.
    const bool appendsToInput = options.append && inputIdentity_.NamesInput(options.outputPath);
    // The run's translation is one of the loaded text from now on, as a translation of a copy
    // in memory would be (a stopped run takes it back).
    const TranslationChain translatedBefore = strInputText->Translations();
    if (options.translate) {
        strInputText->Translations().Add(TranslationChain::LayerOf(options));
    }
    if (Status begun = run_->Begin(*strInputText, options, intTotalOut); !begun) {
        ShowMergeFailure(begun.error(), true, totalShown);
        return;
    }
    // A SIGTERM while the run lasts undoes its output and ends the program; once it has ended,
    // one while its message is shown ends the session as usual (the settings saved).
    std::optional<SessionEnd::RunScope> running;
    running.emplace();
    // The window answers during the run, and Stop ends it: the arrow with the hourglass says
    // "working" where the hourglass alone would say the window does not answer.
    platform_.SetPointer(PointerShape::ArrowHourglass);
    SetFileCommandsEnabled(false);
    //: The start button while a run is under way: a click stops it (bold, about 160 pixels)
    SetStartCaption(tr("Stop"));
    stopKeys_->SetShortcutEnabled(true);
    bool outputIntact = true;
    const Expected<MergeResult> merged = run_->AwaitEnd(intTotalOut, outputIntact);
    running.reset();
    stopKeys_->SetShortcutEnabled(false);
    //: The start button after a run
    SetStartCaption(tr("Merge Again"));
    SetFileCommandsEnabled(true);
    platform_.SetPointer(PointerShape::Default);
    // Clicks and keys still queued from the run are not carried out now.
    inputFilter_->DiscardInputMadeUntilNow();
    const bool stopped = !merged && merged.error().kind == EngineError::Kind::Stopped;
    if (stopped) {
        strInputText->Translations() = translatedBefore;
    }
    if (appendsToInput && merged) {
        strInputText->Input().AcceptCurrentState();
    }
    if (shutDown_) {
        return;  // the window closed during the run, which was stopped first
    }
    if (options.translate && !stopped) {
        PreviewForOption();  // the lists show the text as it now reads
    }
    if (stopped) {
        run_->ForgetCounts(totalShown);
        runMessages_->Stopped(outputIntact, merged.error());
    } else if (!merged) {
        ShowMergeFailure(merged.error(), outputIntact, totalShown);
    } else if (merged.value().stoppedAtCap) {
        runMessages_->StoppedAtCap(merged.value().linesIn);
    }
}

void frmTessimor::StopRunForShutdown() {
    if (run_) {
        run_->StopAndWait();
    }
}

void frmTessimor::ShowMergeFailure(const EngineError& error, bool outputIntact,
                                   const QString& totalShown) {
    run_->ForgetCounts(totalShown);
    runMessages_->Failed(error, outputIntact);
}

void frmTessimor::SetFileCommandsEnabled(bool enabled) {
    for (QPushButton* button : {cmdInputFile, cmdOutputFile}) {
        button->setEnabled(enabled);
    }
    // The start menu item would start a second run: during a run Stop is the button's.
    mnuFileStart->setEnabled(enabled && cmdStartTessimor->isEnabled());
    mnuFileInput->setEnabled(enabled);
    mnuFileOutput->setEnabled(enabled);
    recentFiles_->MenuAction()->setEnabled(enabled);
}

void frmTessimor::SetStartCaption(const QString& caption) {
    cmdStartTessimor->setText(caption);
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
    runMessages_->Problem(what, error);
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
