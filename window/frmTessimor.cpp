#include "window/frmTessimor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "TessimorVersion.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/run/LoadedPreview.h"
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
#include "platform/UpDown.h"
#include "settings/LifeCycle.h"
#include "settings/NumberBoxes.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredSettings.h"
#include "window/AccessibleNames.h"
#include "window/ChosenInput.h"
#include "window/ControlLayout.h"
#include "window/EditMenu.h"
#include "window/FileDropFilter.h"
#include "window/GroupLinesMenu.h"
#include "window/LocalText.h"
#include "window/MenuBarClock.h"
#include "window/MergeCommand.h"
#include "window/OptionControls.h"
#include "window/OptionsMenu.h"
#include "window/PastedInput.h"
#include "window/PreviewLists.h"
#include "window/RecentFilesMenu.h"
#include "window/ResizeRules.h"
#include "window/RunMessages.h"
#include "window/TableMeasure.h"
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
    ControlLayout::SetTabCycle(centralWidget(), c_);
    resizeRules_->SetMinimumSize();
    // A change of the desktop's resolution lays the window out again, as one of its font does.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &frmTessimor::FollowDesktopFont);
    }
    AccessibleNames::Apply(c_);
    UpdateCommands();
    //: The title of the file dialogs; "Quorvalen" is a made-up word, usually kept
    dlgWinDialog.SetDialogTitle(tr("Quorvalen File Dialog"));
    dlgWinDialog.SetInitDir(QStringLiteral("c:\\"));
}

frmTessimor::~frmTessimor() {
    // The preview's measure reads the loaded text, which goes before the measure does.
    preview_->CancelMeasure();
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
    c_ = layout.MakeControls(client);

    ColourOutputList();
    ControlLayout::RelateControls(c_);
    resizeRules_ = std::make_unique<ResizeRules>(*this, c_, *geometry_, scale_);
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
    QPalette colours = QApplication::palette(c_.lstOutputText);
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    c_.lstOutputText->setPalette(colours);
    c_.lstOutputText->viewport()->setPalette(colours);  // the rows are drawn on the viewport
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
    mnuEdit = new EditMenu(menuBar(), menuBar()->actions().at(1), c_.lstInputText, c_.lstOutputText,
                           this);
    // The date and time at the menu bar's end.
    clock_ = new MenuBarClock(
        menuBar(), [this] { return platform_.CurrentDateTime(); }, this);
    mnuDateTime = clock_->Label();
}

void frmTessimor::AcceptFileDrops() {
    // The file and start commands are disabled while a run lasts.
    fileDrops_ = std::make_unique<FileDropFilter>(
        this, [this] { return !blnBusy && !Running() && !loading_; },
        [this](const QString& file) { OpenFile(file); });
    setAcceptDrops(true);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void frmTessimor::ConnectHandlers() {
    options_ = std::make_unique<OptionControls>(c_, mnuOptions, recentFiles_);
    measure_ = new TableMeasure(this);
    preview_ = std::make_unique<PreviewLists>(c_, *options_, *measure_);
    runMessages_ = std::make_unique<RunMessages>(platform_, this);
    MergeCommand::WindowHooks hooks;
    hooks.commandsChanged = [this] { UpdateCommands(); };
    hooks.previewAgain = [this] { PreviewForOption(); };
    hooks.textChanging = [this] { preview_->CancelMeasure(); };
    hooks.shutDown = [this] { return shutDown_; };
    merge_ = new MergeCommand(this, platform_, c_, *options_, document_, *runMessages_,
                              *inputFilter_, std::move(hooks));
    connect(merge_, &MergeCommand::Finished, this, &frmTessimor::RunFinished);
    // A table's rows measured on the measure's thread come into the output list.
    connect(measure_, &TableMeasure::Measured, this, &frmTessimor::TableMeasured);
    connect(c_.cmdInputFile, &QPushButton::clicked, this, &frmTessimor::cmdInputFile_Click);
    connect(mnuFileInput, &QAction::triggered, this, &frmTessimor::cmdInputFile_Click);
    connect(c_.cmdOutputFile, &QPushButton::clicked, this, &frmTessimor::cmdOutputFile_Click);
    connect(mnuFileOutput, &QAction::triggered, this, &frmTessimor::cmdOutputFile_Click);
    connect(recentFiles_, &RecentFilesMenu::Chosen, this, &frmTessimor::mnuFileRecent_Chosen);
    connect(c_.cmdStartTessimor, &QPushButton::clicked, this, &frmTessimor::cmdStartTessimor_Click);
    // The start menu item is enabled only while a run can be started (not for Stop).
    connect(mnuFileStart, &QAction::triggered, this, [this] {
        if (!Running()) {
            cmdStartTessimor_Click();
        }
    });
    connect(mnuEdit, &EditMenu::PasteInputRequested, this, &frmTessimor::PasteInputCommand);
    connect(mnuEdit, &EditMenu::CopyOutputRequested, this, &frmTessimor::CopyOutputCommand);
    // The program ending by another way (the session manager) stops a run first, too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmTessimor::StopRunForShutdown);
    connect(c_.cmdExit, &QPushButton::clicked, this, &frmTessimor::cmdExit_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmTessimor::cmdExit_Click);
    connect(c_.cmdHelp, &QPushButton::clicked, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpUse, &QAction::triggered, this, &frmTessimor::cmdHelp_Click);
    connect(mnuHelpTopics, &QAction::triggered, this, &frmTessimor::mnuHelpTopics_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmTessimor::mnuHelpAbout_Click);
    // Every option of the Options menu (line ends, characters, the separator, the grouping and
    // every check item) and of the controls comes to one slot.
    connect(mnuOptions, &OptionsMenu::OptionChanged, this, &frmTessimor::OptionChanged);
    connect(mnuOptions, &OptionsMenu::SeparatorRequested, this,
            &frmTessimor::mnuOptionsSeparator_Click);
    connect(mnuOptions->GroupLines(), &GroupLinesMenu::PatternRequested, this,
            &frmTessimor::mnuGroupLinesPattern_Click);
    connect(c_.updUpDownLines, &UpDown::Change, this, &frmTessimor::OptionChanged);
    connect(c_.txtMinWidth, &QLineEdit::textChanged, this, &frmTessimor::OptionChanged);
    connect(c_.chkSpacePad, &CheckBox::Click, this, &frmTessimor::OptionChanged);
    connect(c_.txtQuorvalens, &QLineEdit::textEdited, this, &frmTessimor::txtQuorvalens_Edited);
    connect(c_.txtQuorvalens, &QLineEdit::editingFinished, this,
            &frmTessimor::txtQuorvalens_EditingFinished);
    connect(c_.txtTranChar, &QLineEdit::textChanged, this, &frmTessimor::txtTranChar_Change);
    connect(c_.txtOutputFileName, &QLineEdit::textEdited, this,
            [this] { outputNameEdited_ = true; });
    connect(c_.chkMinWidth, &CheckBox::Click, this, &frmTessimor::chkMinWidth_Click);
    connect(c_.chkTranTo, &CheckBox::Click, this, &frmTessimor::chkTranTo_Click);
    connect(c_.chkTranSpace, &CheckBox::Click, this, &frmTessimor::chkTranSpace_Click);
    connect(c_.chkAppendFile, &CheckBox::Click, this, &frmTessimor::chkAppendFile_Click);
    // mnuDateTime does nothing when clicked: it is a label.
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

void frmTessimor::Startup(SettingsStore& store) {
    store_ = &store;
    LifeCycle::Startup(*this, store);
    clock_->Start();
    c_.cmdInputFile->setFocus();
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
    c_.txtOutputFileName->setText(QStringLiteral("OutputFileName"));
    c_.txtMinWidth->setVisible(c_.chkMinWidth->Value() != 0);
    c_.lblTotalLinesOut->setVisible(c_.chkAppendFile->Value() != 0);
    c_.txtTotalLinesOut->setVisible(c_.chkAppendFile->Value() != 0);
    document_.SetTotalOut(0);
    ApplyTranslationVisibility();
    c_.lstInputText->Clear();
    c_.lstOutputText->Clear();
    blnBusy = false;
    c_.pbTranSpace->hide();
    ShowGrouping();
    UpdateCommands();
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
    const QString text = c_.txtTranChar->text();
    const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    if (text.size() > first) {
        c_.txtTranChar->setText(text.left(first));
    }
}

void frmTessimor::txtQuorvalens_Edited() {
    // While a count is typed, "" or "0" may be the start of a number: the box is set to "1"
    // only once editing ends. A count the run would refuse leaves no preview to show.
    const Expected<int> count =
        number_boxes::ReadLineCount(c_.txtQuorvalens->text(), options_->ClassicLimits());
    countPending_ = !count || count.value() < 1;
    if (!countPending_) {
        OptionChanged();
    } else if (!count && !blnBusy) {
        preview_->Clear();
    }
}

void frmTessimor::txtQuorvalens_EditingFinished() {
    if (countPending_) {
        countPending_ = false;
        OptionChanged();
    }
}

void frmTessimor::OptionChanged() {
    if (!blnBusy) {
        PreviewForOption();
    }
    FollowLineCount();
    ShowGrouping();
}

void frmTessimor::chkMinWidth_Click() {
    c_.txtMinWidth->setVisible(c_.chkMinWidth->Value() != 0);
    OptionChanged();
}

void frmTessimor::chkTranSpace_Click() {
    const bool charShown = c_.chkTranSpace->Value() != 1;
    c_.txtTranChar->setVisible(charShown);
    c_.lblTranChar->setVisible(charShown);
}

void frmTessimor::chkAppendFile_Click() {
    const bool totalShown = c_.chkAppendFile->Value() != 0;
    c_.txtTotalLinesOut->setVisible(totalShown);
    c_.lblTotalLinesOut->setVisible(totalShown);
    resizeRules_->FitCounters();  // "Lines Out" may grow over the place of a hidden total
}

void frmTessimor::mnuOptionsSeparator_Click() {
    const std::optional<QString> edited =
        platform_.EditSeparator(this, mnuOptions->SeparatorText());
    if (edited) {
        mnuOptions->SetSeparatorText(*edited);  // a change comes to OptionChanged
    }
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
    mnuOptions->ShowAutomaticReadAs(document_.Loaded() ? preview_->AutomaticReadAs()
                                                       : std::nullopt);
}

void frmTessimor::ApplyTranslationVisibility() {
    const bool on = c_.chkTranTo->Value() == 1;
    c_.chkTranSpace->setVisible(on);
    c_.txtTranChar->setVisible(on);
    c_.lblTranChar->setVisible(on);
    if (on) {
        chkTranSpace_Click();
    }
}

// ---------------------------------------------------------------------------------------------
// The preview

Status frmTessimor::ShowPreview() {
    if (blnBusy || !document_.Loaded()) {
        return {};
    }
    blnBusy = true;
    platform_.SetPointer(PointerShape::ArrowHourglass);
    Status filled = preview_->FillPreview(document_.Text());
    ShowAutomaticLineEnds();
    platform_.SetPointer(PointerShape::Default);
    blnBusy = false;
    return filled;
}

void frmTessimor::TableMeasured() {
    if (Status shown = preview_->TakeMeasured(); !shown) {
        ShowProblem(tr("The preview cannot be shown"), shown.error());
    }
    emit PreviewMeasured();
}

bool frmTessimor::Measuring() const {
    return preview_->Measuring();
}

void frmTessimor::SetMeasureAtOnceLimit(std::uint64_t bytes) {
    preview_->SetMeasureAtOnceLimit(bytes);
}

void frmTessimor::PreviewForOption() {
    if (Status shown = ShowPreview(); !shown) {
        ShowProblem(tr("The preview cannot be shown"), shown.error());
    }
}

// ---------------------------------------------------------------------------------------------
// The Input File command

void frmTessimor::InputFileCommand() {
    if (Running()) {
        return;
    }
    // The start button is disabled while the command lasts; a load that does not succeed
    // leaves it as it was.
    loading_ = true;
    UpdateCommands();
    dlgWinDialog.SetCancelError(true);
    dlgWinDialog.SetFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
    //: The file dialog's filter: the names before "|", the patterns after it
    dlgWinDialog.SetFilter(tr("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    if (dlgWinDialog.ShowOpen()) {
        (void)LoadConfirmedFile(dlgWinDialog.FileName());
    } else {
        platform_.SetPointer(PointerShape::Default);  // a cancel changes nothing
    }
    loading_ = false;
    UpdateCommands();
}

void frmTessimor::OpenFile(const QString& path) {
    if (Running()) {
        return;
    }
    loading_ = true;
    UpdateCommands();
    dlgWinDialog.Confirm(path);
    (void)LoadConfirmedFile(path);
    loading_ = false;
    UpdateCommands();
}

bool frmTessimor::LoadConfirmedFile(const QString& path) {
    platform_.SetPointer(PointerShape::Hourglass);
    bool taken = false;
    const Status loaded = LoadChosenFile(path, taken);
    platform_.SetPointer(PointerShape::Default);
    if (!loaded) {
        InputError(loaded.error(), path);
    }
    return taken;
}

Status frmTessimor::LoadChosenFile(const QString& path, bool& taken) {
    taken = false;
    const std::string localPath = ToLocal(path);
    // The new text is read beside the one loaded now, which stays until the new one is
    // known to be usable.
    Expected<ChosenInput> chosen = ChosenInput::Load(
        localPath, c_.txtQuorvalens->text(), mnuOptions->GroupLines()->Choice(), *inputCalls_);
    if (!chosen) {
        return chosen.error();
    }
    if (chosen.value().empty) {
        // Nothing is loaded from an empty file: the window keeps what it had.
        //: Follows the path of an empty input file
        platform_.MsgBox(this, path + tr(" input file has no data"));
        return {};
    }
    Expected<std::optional<LoadedPreview>> preview = PreviewForLoad(*chosen.value().text);
    if (!preview) {
        return preview.error();
    }
    // Everything worked: the document is the new file.
    taken = true;
    preview_->CancelMeasure();  // the measure reads the text loaded until now
    document_.TakeFile(std::move(chosen.value().text), path, localPath, chosen.value().outputName);
    recentFiles_->Add(QFileInfo(path).absoluteFilePath());
    dlgWinDialog.SetInitDir(QDir::toNativeSeparators(QDir::currentPath()));
    ShowLoaded(std::move(preview).value());
    return {};
}

Expected<std::optional<LoadedPreview>> frmTessimor::PreviewForLoad(const LoadedText& text) {
    if (blnBusy) {
        return std::optional<LoadedPreview>();
    }
    blnBusy = true;
    platform_.SetPointer(PointerShape::ArrowHourglass);
    bool boxesRead = true;
    Expected<LoadedPreview> built = preview_->PreviewOf(text, boxesRead);
    platform_.SetPointer(PointerShape::Default);
    blnBusy = false;
    if (!built) {
        return built.error();
    }
    return std::optional<LoadedPreview>(std::move(built).value());
}

void frmTessimor::ShowLoaded(std::optional<LoadedPreview> preview) {
    c_.lblInputFileName->SetPath(document_.ShownName());
    ShowAutomaticLineEnds();
    SetCaption(document_.Caption());
    ShowProposedName();
    //: The start button once a file is loaded (bold, about 160 pixels)
    c_.cmdStartTessimor->setText(tr("Start Merge"));
    c_.txtLinesIn->clear();
    c_.txtLinesOut->clear();
    c_.txtTotalLinesOut->clear();
    UpdateCommands();
    if (preview) {
        if (Status shown = preview_->Show(document_.Text(), std::move(*preview)); !shown) {
            ShowProblem(tr("The preview cannot be shown"), shown.error());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The Edit menu: the clipboard as the input, the merged text onto the clipboard

void frmTessimor::PasteInputCommand() {
    if (Running() || loading_) {
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QByteArray bytes;
    if (data != nullptr && data->hasText()) {
        bytes = data->text().toUtf8();
    }
    if (bytes.isEmpty()) {
        platform_.MsgBox(this, tr("The clipboard holds no text to take as the input."));
        return;
    }
    platform_.SetPointer(PointerShape::Hourglass);
    Status loaded = [&]() -> Status {
        Expected<std::unique_ptr<LoadedText>> kept = PastedInput::Keep(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            ToLocal(QDir::tempPath()), *inputCalls_);
        if (!kept) {
            return kept.error();
        }
        const Expected<QString> name = LoadedDocument::ClipboardOutputName(
            c_.txtQuorvalens->text(), mnuOptions->GroupLines()->Choice());
        if (!name) {
            return name.error();
        }
        Expected<std::optional<LoadedPreview>> preview = PreviewForLoad(*kept.value());
        if (!preview) {
            return preview.error();
        }
        preview_->CancelMeasure();
        document_.TakeClipboard(std::move(kept).value(), name.value());
        ShowLoaded(std::move(preview).value());
        return {};
    }();
    platform_.SetPointer(PointerShape::Default);
    if (!loaded) {
        ShowProblem(tr("The clipboard's text cannot be taken as the input"), loaded.error());
    }
}

void frmTessimor::CopyOutputCommand() {
    if (Running() || loading_ || !document_.Loaded() || !InputUnchanged()) {
        return;
    }
    merge_->Begin(MergeCommand::Kind::Clipboard);
}

std::int64_t frmTessimor::InputLength() const {
    if (document_.Loaded() && !document_.Text().Translations().empty()) {
        return static_cast<std::int64_t>(InputText().size());
    }
    return document_.Length();
}

std::string_view frmTessimor::InputText() const {
    inputCopy_.clear();
    if (document_.Loaded()) {
        const LoadedText& text = document_.Text();
        bool whole = false;
        if (Expected<InputBuffer> read = text.Prefix(text.Input().size(), whole); read) {
            inputCopy_.assign(read.value().view());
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

void frmTessimor::ShowProposedName() {
    c_.txtOutputFileName->setText(document_.ProposedName());
    outputNameEdited_ = false;
}

void frmTessimor::FollowLineCount() {
    if (outputNameEdited_ || !document_.Loaded()) {
        return;
    }
    if (document_.ProposeFor(c_.txtQuorvalens->text(), mnuOptions->GroupLines()->Choice())) {
        ShowProposedName();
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
    // Events reach this filter from its installation on, before the stop keys exist (nothing
    // runs then).
    if ((merge_ != nullptr && merge_->HandleEvent(watched, event)) ||
        fileDrops_->HandleFileDrag(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The Output File command

void frmTessimor::OutputFileCommand() {
    dlgWinDialog.SetFileName(c_.txtOutputFileName->text());
    dlgWinDialog.SetFlags(CommonDialog::kHideReadOnly);
    if (!dlgWinDialog.ShowOpen()) {
        return;  // cancelling ends the command silently
    }
    c_.txtOutputFileName->setText(dlgWinDialog.FileName());
    outputNameEdited_ = true;  // a chosen name no longer follows the line count
}

// ---------------------------------------------------------------------------------------------
// The Start command and the run

void frmTessimor::StartCommand() {
    if (Running()) {
        StopCommand();  // the button reads "Stop" during a run
        return;
    }
    if (!document_.Loaded() || loading_) {
        return;  // the button is enabled only while a text is loaded
    }
    if (!InputUnchanged()) {
        return;
    }
    if (!document_.MayWrite(ToLocal(c_.txtOutputFileName->text()), c_.chkAppendFile->Value() != 0,
                            platform_, this)) {
        return;  // the user keeps the input file
    }
    merge_->Begin(MergeCommand::Kind::File);
}

bool frmTessimor::Running() const {
    return merge_ != nullptr && merge_->Running();
}

void frmTessimor::StopCommand() {
    merge_->Stop();
}

bool frmTessimor::InputUnchanged() {
    if (!document_.ChangedInPlace()) {
        return true;
    }
    if (!runMessages_->AskLoadAgain(document_.Path())) {
        return false;
    }
    // Loaded again, the file is merged as it now reads.
    const QString path = document_.Path();
    loading_ = true;
    UpdateCommands();
    dlgWinDialog.Confirm(path);
    const bool taken = LoadConfirmedFile(path);
    loading_ = false;
    UpdateCommands();
    return taken;
}

void frmTessimor::SetClipboardLimit(std::uint64_t bytes) {
    merge_->SetClipboardLimit(bytes);
}

void frmTessimor::StopRunForShutdown() {
    merge_->StopForShutdown();
    preview_->CancelMeasure();  // it reads the loaded text, which goes with the window
}

void frmTessimor::UpdateCommands() {
    const bool running = Running();
    const bool loaded = document_.Loaded();
    const bool idle = !running && !loading_;
    // During a run the start button reads "Stop" and stays enabled; the start menu item would
    // start a second run.
    c_.cmdStartTessimor->setEnabled(running || (loaded && idle));
    mnuFileStart->setEnabled(loaded && idle);
    for (QPushButton* button : {c_.cmdInputFile, c_.cmdOutputFile}) {
        button->setEnabled(!running);
    }
    mnuFileInput->setEnabled(!running);
    mnuFileOutput->setEnabled(!running);
    recentFiles_->MenuAction()->setEnabled(!running);
    mnuEdit->SetEnabled(idle, loaded && idle);
}

void frmTessimor::ShowGrouping() {
    GroupLinesMenu* grouping = mnuOptions->GroupLines();
    const bool byCount = grouping->ByLineCount();
    // The line count means nothing under another grouping: its frame says which one decides.
    c_.txtQuorvalens->setEnabled(byCount);
    c_.updUpDownLines->setEnabled(byCount);
    mnuOptions->CheckItem(options::kFillDown.Control())->setEnabled(byCount);
    c_.txtQuorvalens->setVisible(byCount);
    c_.updUpDownLines->setVisible(byCount);
    const QString shown = byCount ? QString() : grouping->Description();
    c_.lblGrouping->setText(shown);
    c_.lblGrouping->setAccessibleName(shown);
    c_.lblGrouping->setVisible(!byCount);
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
