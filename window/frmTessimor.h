#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/run/LoadedPreview.h"
#include "engine/sys/SystemCalls.h"
#include "platform/CommonDialog.h"
#include "platform/TwipsScale.h"
#include "settings/LifeCycleWindow.h"
#include "settings/MemorySettingsStore.h"
#include "settings/WindowSettings.h"
#include "window/LoadedDocument.h"
#include "window/WindowControls.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tessimor {

class CheckBox;
class CounterBox;
class EditMenu;
class FileDropFilter;
class MergeCommand;
class ListBox;
class OutputCopy;
class MenuBarClock;
class OptionControls;
class OptionsMenu;
class PathLabel;
class PlatformServices;
class PreviewLists;
class QueuedInputFilter;
class RecentFilesMenu;
class ResizeRules;
class RowGutter;
class RunMessages;
class TableMeasure;
class SettingsStore;
class UpDown;
class WindowGeometry;

// The program's one window: it loads an input file (or the clipboard's text), previews the
// first output lines as the options change, and merges every N lines of the input into one line
// of the output file (or onto the clipboard). It routes events: what is loaded is its
// LoadedDocument, the options live in its controls (read whenever a preview or a run starts),
// and one function (UpdateCommands) sets every command's enabled state from the document and
// the run. Every control has its name as its object name. The loaded text is the input file kept
// open (LoadedText): a load and a preview read only the start of it, except for a table's
// preview, which a large text has measured on a thread of its own (TableMeasure, its end a
// signal). A run (MergeCommand) merges it on a thread of its own while the window goes on
// painting and answering; the start button reads "Stop" meanwhile, and Escape does the same.
class frmTessimor : public QMainWindow, public LifeCycleWindow {
    Q_OBJECT

  public:
    // Builds the controls and menus in their initial state; `platform` gives the dialogs,
    // message boxes, pointer and process services and must outlive the window.
    explicit frmTessimor(PlatformServices& platform, QWidget* parent = nullptr);
    ~frmTessimor() override;

    // Start-up, before the window is first shown: the place, size, options and working folder
    // from `store` (LifeCycle::Startup), then the focus on cmdInputFile. Shut-down writes them
    // back to `store`, which must outlive the window.
    void Startup(SettingsStore& store);
    // Start-up with `settings` in the current folder, from a store of the window's own that
    // nothing outlives.
    void Startup(const WindowSettings& settings = WindowSettings());
    // Shut-down, when the user exits (Exit button, File menu, closing the window): writes the
    // settings to the store (LifeCycle::Shutdown); a store that cannot be written is reported
    // in a message box. The window then closes, and with it the program.
    void Shutdown();
    // The end of the desktop session (an idle SIGTERM): shut-down as on Exit, unless it ran
    // already, then the program ends, leaving any modal dialog.
    void EndSession();
    // The place, size and options as they stand, for storing.
    WindowSettings CurrentSettings() const override;

    // The window's outer (frame) place and size in twips. Setting the width or the height
    // applies the resize rules.
    double WindowTop() const;
    double WindowLeft() const;
    double WindowWidth() const;
    double WindowHeight() const;
    void SetWindowTop(double twips) override;
    void SetWindowLeft(double twips) override;
    void SetWindowWidth(double twips) override;
    void SetWindowHeight(double twips) override;
    bool WindowMinimized() const override { return isMinimized(); }
    bool WindowMaximized() const override;
    void SetWindowMaximized(bool maximized) override;
    // Moves the window onto the nearest screen when its title bar lies on none (size kept).
    void KeepOnScreen() override;
    // The screen's height in twips.
    double ScreenHeight() const;

    // The commands, as the buttons and menu items give them.
    void InputFileCommand();
    void OutputFileCommand();
    // The start button's command: starts a merge run (Stop while one is under way) and returns;
    // RunFinished is emitted once the run's end has been shown.
    void StartCommand();
    // Edit > Paste as Input: the clipboard's text becomes the loaded input.
    void PasteInputCommand();
    // Edit > Copy Output: a run onto the clipboard instead of the output file.
    void CopyOutputCommand();
    // Stops the run under way (Stop, Escape): its output is left as it was before the run and
    // the total does not change. Nothing when no run is under way.
    void StopCommand();
    // Whether a run is under way (from its start until its end has been shown).
    bool Running() const;
    // The Input File command for `path` as though the dialog had confirmed it (a dropped file,
    // the file named on the command line): the start button is disabled, the dialog holds the
    // path, the current folder moves to the file's folder, then the file is loaded as a chosen
    // one is, the "Input Error" path included.
    void OpenFile(const QString& path);
    // The file a drop of `data` would open: exactly one URL, of a local regular file, while the
    // Input File command can be given (not during a run). Nothing otherwise.
    std::optional<QString> DroppableFile(const QMimeData* data) const;
    // Rebuilds both lists from the loaded text and the options, unless a preview is being
    // built already or nothing is loaded (then nothing changes). Corrects a line count or width
    // below 1 to "1" in its box first. Returns the failure of reading a box (the lists are then
    // as they were) or of building the preview (the lists are then empty). The busy flag is
    // clear again on return.
    [[nodiscard]] Status ShowPreview();
    // Keeps the window within its limits and fits the two lists to it (nothing while
    // minimized; a maximized window keeps its size and only the lists follow).
    void ApplyResizeRules() override;

    // The start-up steps of LifeCycleWindow.
    void ApplyOptions(const WindowSettings& settings) override;
    void SetDialogStartFolder(const QString& folder) override;
    void ResetWorkingState() override;
    void SetFolderCaption(const QString& folder) override;
    void SetHelpFile(const QString& path) override;
    void SetDateTimeCaption(const QString& caption) override;

    // The system calls through which the files loaded from now on are read; `calls` must
    // outlive the window (tests give calls that fail or wait).
    void SetInputCalls(SystemCalls& calls) { inputCalls_ = &calls; }
    // The most bytes Copy Output puts on the clipboard (OutputCopy::kLimit; tests take less).
    void SetClipboardLimit(std::uint64_t bytes);
    // The largest text whose table (Align Columns, Fill Columns Down) the preview measures at
    // once (PreviewLists::kMeasureAtOnce; tests take less): a larger one is measured on a
    // thread of its own, and PreviewMeasured is emitted once its rows are shown.
    void SetMeasureAtOnceLimit(std::uint64_t bytes);
    // Whether the preview's table is being measured (its rows are still to come).
    bool Measuring() const;

    // The working state, for checks.
    bool Busy() const { return blnBusy; }
    const LoadedDocument& Document() const { return document_; }
    // The length of the loaded text as it reads now (a translation under UTF-8 may change it;
    // the whole text is then read: for checks on small files only).
    std::int64_t InputLength() const;
    // The whole loaded text as it reads now (read from the file and translated: for checks on
    // small files only).
    std::string_view InputText() const;
    std::int64_t TotalOut() const { return document_.TotalOut(); }
    CommonDialog& Dialog() { return dlgWinDialog; }

  signals:
    // A run's end has been shown (its counts, its message): emitted once for each run begun.
    void RunFinished();
    // A table's measure on its own thread has ended and its rows (or its failure) are shown.
    void PreviewMeasured();

  protected:
    // A drag of files over any control goes to the window: one local regular file is accepted
    // (see DroppableFile) and opened when dropped, anything else with URLs is refused. Other
    // drags (text) go to the control as usual.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void cmdInputFile_Click() { InputFileCommand(); }
    void cmdOutputFile_Click() { OutputFileCommand(); }
    void cmdStartTessimor_Click() { StartCommand(); }
    void cmdExit_Click() { close(); }
    void cmdHelp_Click() { ShowHelpTopic(kHowToUseTopic); }
    void txtTranChar_Change();
    void txtQuorvalens_Edited();
    void txtQuorvalens_EditingFinished();
    void chkMinWidth_Click();
    void chkTranTo_Click() { ApplyTranslationVisibility(); }
    void chkTranSpace_Click();
    void chkAppendFile_Click();
    // Any option that the preview or the proposed output name depends on changed (a box, a
    // check box, an item of the Options menu): the preview is built again, the proposed name
    // and the grouping shown follow.
    void OptionChanged();
    void mnuOptionsSeparator_Click();
    // Asks for the pattern of `by` (Start or End); a confirmed one becomes the grouping.
    void mnuGroupLinesPattern_Click(GroupBy by);
    // A recent file was chosen: it is loaded as a chosen input file is; one that no longer
    // exists is removed from the list, with a message.
    void mnuFileRecent_Chosen(const QString& path);
    void mnuHelpTopics_Click() { ShowHelpTopic(kTopicsTopic); }
    void mnuHelpAbout_Click() { ShowAbout(); }
    // The preview's table has been measured: its rows are shown.
    void TableMeasured();

  private:
    static constexpr int kTopicsTopic = 1;
    static constexpr int kHowToUseTopic = 4;

    // Makes every control of the control table with its caption, place, font and tooltip, then
    // binds the members to them and gives them the properties the table does not hold.
    void CreateControls();
    // The primary screen's scale, grown by `zoom`.
    static TwipsScale DesktopScale(double zoom);
    // Lays the window out again when the desktop's font or resolution changed the zoom or the
    // scale: every control's place and font, the smallest size, and the window's size, which
    // keeps its twips (the pixels follow; a maximized window keeps its pixels). The window
    // stays where it is.
    void FollowDesktopFont();
    // Gives the output list the tooltip colours of the application's palette.
    void ColourOutputList();
    // Makes the File, Edit, Options and Help menus and the DateTime text at the menu bar's end.
    void CreateMenus();
    // Makes the window and every control in it pass drags of files to eventFilter, where the
    // file-drop filter handles them.
    void AcceptFileDrops();
    // Binds the option controls, the preview lists and the merge run to their controls, then
    // each control's Click or Change to its handler.
    void ConnectHandlers();

    // The Input File command after a confirmed dialog: loads `path` (LoadChosenFile), the
    // pointer showing the hourglass; a failure is reported in the "Input Error" message. Unless
    // the file was taken, the window stays exactly as it was before the command. True when the
    // file was taken.
    bool LoadConfirmedFile(const QString& path);
    // Loads `path` beside the document loaded now and builds its preview; only when both work
    // does the window take it (ShowLoaded). An empty file is reported here and is no failure:
    // nothing changes then. Returns the failure of loading, of deriving the output name or of
    // the preview, with the window unchanged.
    Status LoadChosenFile(const QString& path, bool& taken);
    // The preview of `text` for a load, without touching the lists; nothing while a preview is
    // being built.
    Expected<std::optional<LoadedPreview>> PreviewForLoad(const LoadedText& text);
    // The document just taken is shown: input label, caption, proposed output name, start
    // button, counters and `preview` in the lists (when there is one).
    void ShowLoaded(std::optional<LoadedPreview> preview);
    // Shows the "Input Error" message for `error` and `path`. The program goes on.
    void InputError(const EngineError& error, const QString& path);
    // Puts the document's proposed name into the output name box: it follows the line count
    // until the user edits it or chooses another output file.
    void ShowProposedName();
    // Proposes the output name for the line count in its box, unless the user edited the name
    // or nothing is loaded (or no name can be derived).
    void FollowLineCount();
    // ShowPreview for an option handler: a failure is shown in a message box.
    void PreviewForOption();
    // The run asks first when the loaded file was changed in place since it was loaded: "The
    // input file ... has changed since it was loaded. Load it again and merge it?". True when
    // the run may go on: the file is unchanged, or Yes loaded it again; No merges nothing.
    bool InputUnchanged();
    // The window is closing or the session ends: a run under way is stopped, and its output
    // undone, before anything else; so is the preview's measure.
    void StopRunForShutdown();
    // The caption of the "Automatic" item: with the convention the loaded text is read with
    // ("Automatic (Unix, LF)") while a text is loaded, plain "Automatic" otherwise.
    void ShowAutomaticLineEnds();
    // "Space", the character box and its label show exactly when "Tran to" is 1; then the
    // character box and label follow "Space".
    void ApplyTranslationVisibility();
    // Sets every command's enabled state from the document, the run and the Input File
    // command under way: the start button (which reads "Stop" during a run), the file buttons
    // and menu items, the recent files, and the Edit menu's commands.
    void UpdateCommands();
    // Under a pattern, paragraph or other grouping than Every N Lines, the line count's frame
    // shows which one in place of the count box ("Start: ^\d{4}-"); under Every N Lines the box
    // and its arrows show.
    void ShowGrouping();
    // Sets the window's caption to `text` exactly.
    void SetCaption(const QString& text);
    // Shows "<what>:" and the engine's message in a message box with the exclamation icon.
    void ShowProblem(const QString& what, const EngineError& error);
    // Opens the help file at topic `context`.
    void ShowHelpTopic(int context);
    // Shows the About box with the version record.
    void ShowAbout();
    PlatformServices& platform_;
    MenuBarClock* clock_ = nullptr;
    SettingsStore* store_ = nullptr;  // where shut-down writes; set by Startup
    MemorySettingsStore ownStore_;    // the store of Startup(const WindowSettings&)
    double zoom_;               // the layout's growth with the desktop's font (DesktopFontZoom)
    TwipsScale scale_;          // twips to pixels, grown by zoom_
    WindowGeometry* geometry_;  // the outer place and size in twips
    std::unique_ptr<ResizeRules> resizeRules_;  // the lists and counters follow the size
    QueuedInputFilter* inputFilter_;            // drops the input queued during a run

    WindowControls c_;  // the controls, filled once by the layout
    CommonDialog dlgWinDialog;

    QMenu* mnuFile;
    QAction* mnuFileInput;
    QAction* mnuFileOutput;
    QAction* mnuFileStart;
    RecentFilesMenu* recentFiles_;
    QAction* mnuFileExit;
    QMenu* mnuHelp;
    QAction* mnuHelpTopics;
    QAction* mnuHelpUse;
    QAction* mnuHelpAbout;
    OptionsMenu* mnuOptions;  // Line Ends, Characters, Separator...
    EditMenu* mnuEdit;        // Paste as Input, Copy Output, Copy, Select All
    QLabel* mnuDateTime;      // the date and time, at the menu bar's end

    std::unique_ptr<OptionControls> options_;   // the options as the controls hold them
    std::unique_ptr<PreviewLists> preview_;     // the preview in the two lists
    TableMeasure* measure_ = nullptr;           // the preview's table, on its own thread
    MergeCommand* merge_ = nullptr;             // Start Merge and Copy Output, begun to shown
    std::unique_ptr<RunMessages> runMessages_;  // the messages and the question of a run
    std::unique_ptr<FileDropFilter> fileDrops_;

    LoadedDocument document_;        // what is loaded, its total and its translations
    mutable std::string inputCopy_;  // InputText's copy
    SystemCalls* inputCalls_ = &RealSystemCalls();
    bool blnBusy = false;   // a preview is being built
    bool loading_ = false;  // the Input File command (its dialog, its load) is under way

    bool outputNameEdited_ = false;   // the user edited or chose the output name
    bool countPending_ = false;       // a typed count waits for the end of editing
    bool shutDown_ = false;           // shut-down has run
    OptionValues appliedOptions_;     // the options start-up put into the controls
    WindowSettings appliedGeometry_;  // the place and size start-up read
};

}  // namespace tessimor
