#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace tessimor {

class PlatformServices;

// Guards the loaded input file against being replaced by a run by mistake: when the output
// path names the input file itself (the same file through any path: a link, "..", another
// name of it) and the run would replace rather than append, the user is asked first.
class OutputOverInput {
  public:
    // Remembers `path` as the loaded input file (its device and inode as it is now).
    void Remember(const std::string& path);
    // Forgets the input: nothing is loaded.
    void Forget();

    // Whether `outputPath` names the remembered input file now: the same file as the one
    // loaded, or the same file as the input path names now. False when either cannot be found.
    bool NamesInput(const std::string& outputPath) const;

    // Whether a run into `outputPath` may go on: always when `append` is set or the path does
    // not name the input; otherwise only when the user answers Yes to "Replace the input file
    // <path> with the merged lines?" (No is the default).
    bool MayWrite(const std::string& outputPath, bool append, PlatformServices& platform,
                  QWidget* parent) const;

  private:
    struct FileId {
        dev_t device;
        ino_t inode;
        friend bool operator==(const FileId&, const FileId&) = default;
    };
    static std::optional<FileId> IdOf(const std::string& path);

    std::string inputPath_;
    std::optional<FileId> input_;
};

}  // namespace tessimor
