/*
 * Keeps the loaded input and everything that depends on its source. A file load records the path,
 * the local path and the identity used to guard the input against being overwritten. A clipboard
 * load clears all of these, so every guard answers as for a source nothing else can reach. Output
 * names come from ChosenInput::OutputName; for the clipboard, a path standing for Clipboard.txt in
 * the current folder is passed in. A run brackets its translation with BeginTranslation and, if
 * stopped, TakeBackTranslation.
 */
#include "window/LoadedDocument.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>

#include "TessimorVersion.h"
#include "window/ChosenInput.h"
#include "window/LocalText.h"

namespace tessimor {

QString LoadedDocument::ShownName() const {
    if (source_ == Source::Clipboard) {
        //: What the caption and the input label show for a text pasted as the input
        return QCoreApplication::translate("LoadedDocument", "Clipboard");
    }
    return path_;
}

QString LoadedDocument::Caption() const {
    return QString::fromLatin1(version::kProductName) + QStringLiteral(" - ") + ShownName();
}

std::int64_t LoadedDocument::Length() const {
    return text_ ? static_cast<std::int64_t>(text_->Input().size()) : 0;
}

void LoadedDocument::TakeFile(std::unique_ptr<LoadedText> text, const QString& path,
                              const std::string& localPath, const QString& outputName) {
    source_ = Source::File;
    text_ = std::move(text);
    path_ = path;
    localPath_ = localPath;
    // The identity remembered here is what NamesInput and MayWrite check later.
    identity_.Remember(localPath);
    proposedName_ = outputName;
}

void LoadedDocument::TakeClipboard(std::unique_ptr<LoadedText> text, const QString& outputName) {
    source_ = Source::Clipboard;
    text_ = std::move(text);
    path_.clear();
    localPath_.clear();
    // Forgetting the identity leaves no file for the guards to match.
    identity_.Forget();
    proposedName_ = outputName;
}

Expected<QString> LoadedDocument::ClipboardOutputName(const QString& lineCount, GroupBy by) {
    // Named as a file "Clipboard.txt" in the folder last worked in would be.
    const QString stand = QDir(QDir::currentPath()).filePath(QStringLiteral("Clipboard.txt"));
    return ChosenInput::OutputName(local_text::ToLocal(QDir::toNativeSeparators(stand)), lineCount,
                                   by);
}

Expected<QString> LoadedDocument::ProposeFor(const QString& lineCount, GroupBy by) {
    Expected<QString> name = source_ == Source::Clipboard ? ClipboardOutputName(lineCount, by)
                             : source_ == Source::File
                                 ? ChosenInput::OutputName(localPath_, lineCount, by)
                                 : Expected<QString>(EngineError{
                                       EngineError::Kind::InputFailed, "nothing is loaded", {}});
    // Only a derived name replaces the proposal, and a failure keeps the one before.
    if (name) {
        proposedName_ = name.value();
    }
    return name;
}

bool LoadedDocument::ChangedInPlace() const {
    return source_ == Source::File && text_ && text_->Input().ChangedInPlace();
}

bool LoadedDocument::NamesInput(const std::string& outputPath) const {
    return source_ == Source::File && identity_.NamesInput(outputPath);
}

bool LoadedDocument::MayWrite(const std::string& outputPath, bool append,
                              PlatformServices& platform, QWidget* parent) const {
    // The clipboard's text, or nothing loaded, never blocks a run.
    return source_ != Source::File || identity_.MayWrite(outputPath, append, platform, parent);
}

void LoadedDocument::AcceptOwnAppend() {
    if (text_) {
        text_->Input().AcceptCurrentState();
    }
}

TranslationChain LoadedDocument::BeginTranslation(const MergeOptions& options) {
    // Needs a loaded text. The chain is copied before the layer is added, so the caller can
    // restore it exactly.
    TranslationChain before = text_->Translations();
    if (options.translate) {
        text_->Translations().Add(TranslationChain::LayerOf(options));
    }
    return before;
}

void LoadedDocument::TakeBackTranslation(TranslationChain before) {
    text_->Translations() = std::move(before);
}

}  // namespace tessimor
