#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QString>

#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/text/TranslationChain.h"
#include "window/OutputOverInput.h"

class QWidget;

namespace tessimor {

class PlatformServices;

// What the window has loaded, apart from any widget: the input (a file by the path it was chosen
// with, or the clipboard's text kept in an unnamed temporary file), the loaded text with the
// translations runs made to it, the file's identity (guarded against a run that would replace
// it), the output name proposed for it and the running total of output lines over the runs.
// Only a load that succeeded changes what is loaded (TakeFile, TakeClipboard); a run changes the
// total and commits or takes back its translation. The window shows the document; it never keeps
// a copy of any of this.
class LoadedDocument {
  public:
    // Where the loaded text came from.
    enum class Source {
        None,       // nothing loaded yet
        File,       // an input file
        Clipboard,  // the clipboard's text
    };

    [[nodiscard]] bool Loaded() const { return text_ != nullptr; }
    [[nodiscard]] Source From() const { return source_; }
    // The input file's path as chosen; empty unless a file is loaded.
    [[nodiscard]] const QString& Path() const { return path_; }
    // What the window's caption and the path label show for it: the path, or "Clipboard".
    [[nodiscard]] QString ShownName() const;
    // The window's caption: "Tessimor - <path>" or "Tessimor - Clipboard".
    [[nodiscard]] QString Caption() const;

    // The loaded text; only while Loaded().
    [[nodiscard]] LoadedText& Text() { return *text_; }
    [[nodiscard]] const LoadedText& Text() const { return *text_; }
    // The loaded length in bytes (0 while nothing is loaded).
    [[nodiscard]] std::int64_t Length() const;

    // Takes the file `text`, chosen as `path` (the bytes the engine takes as a path in
    // `localPath`), as the loaded document with `outputName` proposed; the total stays.
    void TakeFile(std::unique_ptr<LoadedText> text, const QString& path,
                  const std::string& localPath, const QString& outputName);
    // Takes the clipboard's text, kept in `text`, as the loaded document with `outputName`
    // proposed; the total stays.
    void TakeClipboard(std::unique_ptr<LoadedText> text, const QString& outputName);

    // The output name proposed at the load, or since for another line count or grouping.
    [[nodiscard]] const QString& ProposedName() const { return proposedName_; }
    // The name proposed for the loaded document under `lineCount` (the line count box's text)
    // and `by`: derived from the file's path ("listMerge2.txt"), or for the clipboard
    // "ClipboardMerge2.txt" in the current folder (the folder last worked in). Fails when no
    // name can be derived (a file name without "."); nothing changes then. Nothing is proposed
    // while nothing is loaded (a failure too).
    [[nodiscard]] Expected<QString> ProposeFor(const QString& lineCount, GroupBy by);
    // The name proposed for the clipboard's text in the current folder.
    [[nodiscard]] static Expected<QString> ClipboardOutputName(const QString& lineCount,
                                                               GroupBy by);

    // Whether the loaded file was changed in place since it was loaded (never for the
    // clipboard's text, which nothing else can reach).
    [[nodiscard]] bool ChangedInPlace() const;
    // Whether `outputPath` names the loaded input file (never for the clipboard's text).
    [[nodiscard]] bool NamesInput(const std::string& outputPath) const;
    // Whether a run into `outputPath` may go on (OutputOverInput::MayWrite).
    [[nodiscard]] bool MayWrite(const std::string& outputPath, bool append,
                                PlatformServices& platform, QWidget* parent) const;
    // A run of the program's own appended to the loaded file: that change is no change since
    // the load.
    void AcceptOwnAppend();

    // The running total of output lines over the runs since the last new-mode run.
    [[nodiscard]] std::int64_t TotalOut() const { return totalOut_; }
    void SetTotalOut(std::int64_t total) { totalOut_ = total; }

    // A run with `options` begins: its translation, when it translates, becomes one of the
    // loaded text (the run reads it as the text). Returns the translations before, for
    // TakeBackTranslation.
    TranslationChain BeginTranslation(const MergeOptions& options);
    // A run that was stopped, or did not begin, takes its translation back.
    void TakeBackTranslation(TranslationChain before);

  private:
    Source source_ = Source::None;
    QString path_;
    std::string localPath_;
    std::unique_ptr<LoadedText> text_;
    OutputOverInput identity_;
    QString proposedName_;
    std::int64_t totalOut_ = 0;
};

}  // namespace tessimor
